#pragma once

#include <QByteArray>
#include "net/value_reader.h"

#include <QByteArrayView>
#include <boost/json/storage_ptr.hpp>
#include <boost/json/value.hpp>
#include <optional>

// A compact, self-describing binary form of a JSON value, for files the client writes for
// itself (the belt copy). Every value carries a one-byte tag, numbers keep their exact bits and
// texts and containers their lengths, so reading back needs no number parsing. A read checks
// every length against the bytes left and the nesting depth, so a cut or damaged file gives
// nothing instead of a partial value.
class ValueStore {
public:
    ValueStore() = delete;

    static constexpr int DEPTH_MAX = ValueReader::DEPTH_MAX;

    static QByteArray encode(const boost::json::value& value);
    // Nothing when the bytes are not exactly one stored value, or when memory runs out while
    // reading them.
    static std::optional<boost::json::value> decode(QByteArrayView bytes, boost::json::storage_ptr storage = {});
};
