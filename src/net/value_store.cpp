#include "net/value_store.h"

#include <boost/json.hpp>
#include <cstring>

namespace json = boost::json;

namespace {
enum Tag : char {
    NUL = 'n',
    FALSE = 'f',
    TRUE = 't',
    INT = 'i',
    UINT = 'u',
    REAL = 'd',
    TEXT = 's',
    LIST = 'a',
    MAP = 'o',
};

template <class T>
void put(QByteArray& out, T number)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &number, sizeof(T));
    out.append(bytes, qsizetype(sizeof(T)));
}

void put_text(QByteArray& out, json::string_view text)
{
    put<quint32>(out, quint32(text.size()));
    out.append(text.data(), qsizetype(text.size()));
}

void put_value(QByteArray& out, const json::value& value)
{
    switch (value.kind()) {
    case json::kind::null:
        out.append(NUL);
        break;
    case json::kind::bool_:
        out.append(value.get_bool() ? TRUE : FALSE);
        break;
    case json::kind::int64:
        out.append(INT);
        put<qint64>(out, value.get_int64());
        break;
    case json::kind::uint64:
        out.append(UINT);
        put<quint64>(out, value.get_uint64());
        break;
    case json::kind::double_:
        out.append(REAL);
        put<double>(out, value.get_double());
        break;
    case json::kind::string:
        out.append(TEXT);
        put_text(out, value.get_string());
        break;
    case json::kind::array:
        out.append(LIST);
        put<quint32>(out, quint32(value.get_array().size()));
        for (const json::value& entry : value.get_array())
            put_value(out, entry);
        break;
    case json::kind::object:
        out.append(MAP);
        put<quint32>(out, quint32(value.get_object().size()));
        for (const json::key_value_pair& member : value.get_object()) {
            put_text(out, member.key());
            put_value(out, member.value());
        }
        break;
    }
}

class Reader {
public:
    explicit Reader(QByteArrayView bytes)
        : _at(bytes.data())
        , _end(bytes.data() + bytes.size())
    {
    }

    bool done() const { return _at == _end; }

    bool value(json::value& out, int depth)
    {
        if (depth > ValueStore::DEPTH_MAX || _at == _end)
            return false;
        switch (*_at++) {
        case NUL:
            out = nullptr;
            return true;
        case FALSE:
            out = false;
            return true;
        case TRUE:
            out = true;
            return true;
        case INT: {
            qint64 number = 0;
            if (!take(number))
                return false;
            out = number;
            return true;
        }
        case UINT: {
            quint64 number = 0;
            if (!take(number))
                return false;
            out = number;
            return true;
        }
        case REAL: {
            double number = 0.0;
            if (!take(number))
                return false;
            out = number;
            return true;
        }
        case TEXT: {
            json::string_view text;
            if (!take_text(text))
                return false;
            out = text;
            return true;
        }
        case LIST:
            return list(out, depth);
        case MAP:
            return map(out, depth);
        default:
            return false;
        }
    }

private:
    qsizetype left() const { return _end - _at; }

    template <class T>
    bool take(T& number)
    {
        if (left() < qsizetype(sizeof(T)))
            return false;
        std::memcpy(&number, _at, sizeof(T));
        _at += sizeof(T);
        return true;
    }

    bool take_text(json::string_view& text)
    {
        quint32 size = 0;
        if (!take(size) || left() < qsizetype(size))
            return false;
        text = json::string_view(_at, size);
        _at += size;
        return true;
    }

    // Each entry takes at least one byte, so a count beyond the bytes left is damage. Nothing is
    // reserved from a count: an entry in memory is many times its stored byte, and nested lists
    // would each reserve from the same bytes left, so the entries grow as they are read.
    bool list(json::value& out, int depth)
    {
        quint32 count = 0;
        if (!take(count) || left() < qsizetype(count))
            return false;
        json::array& entries = out.emplace_array();
        for (quint32 i = 0; i < count; ++i) {
            if (!value(entries.emplace_back(nullptr), depth + 1))
                return false;
        }
        return true;
    }

    bool map(json::value& out, int depth)
    {
        quint32 count = 0;
        if (!take(count) || left() / 5 < qsizetype(count))
            return false;
        json::object& members = out.emplace_object();
        for (quint32 i = 0; i < count; ++i) {
            json::string_view key;
            if (!take_text(key))
                return false;
            if (!value(members[key], depth + 1))
                return false;
        }
        return true;
    }

    const char* _at;
    const char* _end;
};
}

QByteArray ValueStore::encode(const json::value& value)
{
    QByteArray out;
    put_value(out, value);
    return out;
}

std::optional<json::value> ValueStore::decode(QByteArrayView bytes, json::storage_ptr storage)
{
    // A file too big for the memory at hand is as unreadable as a damaged one.
    try {
        Reader reader(bytes);
        json::value value(std::move(storage));
        if (!reader.value(value, 0) || !reader.done())
            return std::nullopt;
        return value;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}
