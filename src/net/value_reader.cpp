/*
 * Moves one cursor, _at, through bytes it does not own, up to _end. value() chooses by tag, and
 * _list() and _map() call it again one level deeper for their entries; skip() follows the same
 * layout without building a tree. Failure is passed up at once and can leave the cursor in the
 * middle of a value, though list() and map() put it back. The bytes must outlive the reader and
 * the keys it gives out.
 */
#include "net/value_reader.h"

#include "net/value_tag.h"

#include <boost/json.hpp>
#include <cstring>

namespace json = boost::json;

template <class T>
bool ValueReader::_take(T& number)
{
    if (_left() < qsizetype(sizeof(T)))
        return false;
    // A number can start at any offset, so it is copied bytewise instead of being read through a
    // possibly misaligned pointer.
    std::memcpy(&number, _at, sizeof(T));
    _at += sizeof(T);
    return true;
}

bool ValueReader::_text(json::string_view& text)
{
    quint32 size = 0;
    if (!_take(size) || _left() < qsizetype(size))
        return false;
    // The view points into the source bytes; nothing is copied here.
    text = json::string_view(_at, size);
    _at += size;
    return true;
}

// Each list entry takes at least one byte and each map entry five (a key's length and a tag),
// so a count beyond the bytes left is damage.
bool ValueReader::_count(char tag, qsizetype bytes_per_entry, quint32& count)
{
    if (_at == _end || *_at != tag)
        return false;
    // Kept so that a refused header leaves the cursor on its tag, which lets skip() try list() and
    // then map() on the same value.
    const char* start = _at++;
    // Dividing the bytes left avoids a product that could overflow. With 14 bytes left a map can
    // hold 14 / 5 = 2 entries, so a count of 3 is refused.
    if (!_take(count) || _left() / bytes_per_entry < qsizetype(count)) {
        _at = start;
        return false;
    }
    return true;
}

bool ValueReader::list(quint32& count)
{
    return _count(ValueTag::LIST, 1, count);
}

bool ValueReader::map(quint32& count)
{
    return _count(ValueTag::MAP, 5, count);
}

bool ValueReader::value(json::value& out, int depth)
{
    // The outermost value has depth 0, so a list at depth 64 is still opened but an entry in it is
    // refused. This bounds the recursion, and with it the stack.
    if (depth > DEPTH_MAX || _at == _end)
        return false;
    // Lists and maps are sent on before the tag is consumed, because _count() checks and steps
    // over the tag itself.
    switch (*_at) {
    case ValueTag::LIST:
        return _list(out, depth);
    case ValueTag::MAP:
        return _map(out, depth);
    default:
        break;
    }
    switch (*_at++) {
    case ValueTag::NUL:
        out = nullptr;
        return true;
    case ValueTag::FALSE:
        out = false;
        return true;
    case ValueTag::TRUE:
        out = true;
        return true;
    case ValueTag::INT: {
        qint64 number = 0;
        if (!_take(number))
            return false;
        out = number;
        return true;
    }
    case ValueTag::UINT: {
        quint64 number = 0;
        if (!_take(number))
            return false;
        out = number;
        return true;
    }
    case ValueTag::REAL: {
        double number = 0.0;
        if (!_take(number))
            return false;
        out = number;
        return true;
    }
    case ValueTag::TEXT: {
        json::string_view text;
        if (!_text(text))
            return false;
        // The assignment copies the characters, so the value does not depend on the source bytes.
        out = text;
        return true;
    }
    default:
        return false;
    }
}

bool ValueReader::scalar(json::value& out, qsizetype text_max)
{
    if (_at == _end || at_list() || at_map())
        return false;
    if (*_at == ValueTag::TEXT) {
        quint32 size = 0;
        if (_left() < 1 + qsizetype(sizeof(size)))
            return false;
        // The length is only peeked at, past the tag, so a text that is too long is refused before
        // value() copies it.
        std::memcpy(&size, _at + 1, sizeof(size));
        if (qsizetype(size) > text_max)
            return false;
    }
    return value(out);
}

bool ValueReader::skip(int depth)
{
    if (depth > DEPTH_MAX || _at == _end)
        return false;
    quint32 count = 0;
    if (list(count)) {
        for (quint32 i = 0; i < count; ++i) {
            if (!skip(depth + 1))
                return false;
        }
        return true;
    }
    if (map(count)) {
        json::string_view name;
        for (quint32 i = 0; i < count; ++i) {
            if (!key(name) || !skip(depth + 1))
                return false;
        }
        return true;
    }
    if (*_at == ValueTag::TEXT) {
        ++_at;
        json::string_view text;
        return _text(text);
    }
    // Texts are handled above, so the limit of 0 never matters. A list or map whose header was
    // refused also arrives here, and scalar() turns it down by its tag.
    json::value number;
    return scalar(number, 0);
}

// Nothing is reserved from a count: an entry in memory is many times its stored byte, and nested
// lists would each reserve from the same bytes left, so the entries grow as they are read.
bool ValueReader::_list(json::value& out, int depth)
{
    quint32 count = 0;
    if (!list(count))
        return false;
    json::array& entries = out.emplace_array();
    for (quint32 i = 0; i < count; ++i) {
        // The entry is added as null and then filled in place, so on failure the entries read so
        // far stay in the array.
        if (!value(entries.emplace_back(nullptr), depth + 1))
            return false;
    }
    return true;
}

bool ValueReader::_map(json::value& out, int depth)
{
    quint32 count = 0;
    if (!map(count))
        return false;
    json::object& members = out.emplace_object();
    for (quint32 i = 0; i < count; ++i) {
        json::string_view name;
        if (!key(name))
            return false;
        // A repeated key finds the member already made, so its later value replaces the earlier
        // one.
        if (!value(members[name], depth + 1))
            return false;
    }
    return true;
}
