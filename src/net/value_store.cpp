#include "net/value_store.h"

#include "net/value_reader.h"
#include "net/value_writer.h"

#include <boost/json.hpp>

namespace json = boost::json;

QByteArray ValueStore::encode(const json::value& value)
{
    ValueWriter writer;
    writer.value(value);
    return writer.take();
}

std::optional<json::value> ValueStore::decode(QByteArrayView bytes, json::storage_ptr storage)
{
    // A file too big for the memory at hand is as unreadable as a damaged one.
    try {
        ValueReader reader(bytes);
        json::value value(std::move(storage));
        if (!reader.value(value, 0) || !reader.done())
            return std::nullopt;
        return value;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}
