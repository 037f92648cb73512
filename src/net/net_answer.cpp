#include "net/net_answer.h"

#include "core/wire_read.h"

#include <new>

NetAnswer::NetAnswer(int id, boost::json::value&& value, std::shared_ptr<const void> document)
    : id(id)
    , document(std::move(document))
    , result(std::move(value))
{
}

NetAnswer& NetAnswer::operator=(const NetAnswer& other)
{
    if (this != &other)
        *this = NetAnswer(other);
    return *this;
}

NetAnswer& NetAnswer::operator=(NetAnswer&& other) noexcept
{
    if (this == &other)
        return *this;
    // A JSON value keeps the storage it was made with, and assigning into it would copy into
    // the old frame's memory; so the result is made again on the other's storage, while the
    // old frame is still held.
    const std::shared_ptr<const void> old_document = std::move(document);
    result.~value();
    ::new (&result) boost::json::value(std::move(other.result));
    document = std::move(other.document);
    id = other.id;
    code = std::move(other.code);
    message = std::move(other.message);
    args = std::move(other.args);
    return *this;
}

QString NetAnswer::reason() const
{
    return WireRead::id_at(args, "reason");
}

std::shared_ptr<const boost::json::value> NetAnswer::take_result()
{
    struct Held {
        std::shared_ptr<const void> document; // before value, so it outlives it
        boost::json::value value;
    };
    // Moving a JSON value keeps its storage, so the held value still lives in the frame's
    // memory, and leaves the source null.
    const auto held = std::make_shared<Held>(Held { document, std::move(result) });
    return std::shared_ptr<const boost::json::value>(held, &held->value);
}

NetAnswer NetAnswer::of(int id, boost::json::value value, std::shared_ptr<const void> document)
{
    return NetAnswer(id, std::move(value), std::move(document));
}

NetAnswer NetAnswer::fault(int id, const QString& code, const QString& text, boost::json::object args)
{
    NetAnswer answer;
    answer.id = id;
    answer.code = code;
    answer.message = text;
    answer.args = std::move(args);
    return answer;
}
