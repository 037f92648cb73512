/*
 * Appends values to one growing buffer in the layout ValueReader takes apart: a tag byte, then the
 * raw bytes. value() walks a whole JSON tree depth first through the same piecewise calls that are
 * open to callers. Headers are written before their entries and are not checked against them.
 */
#include "net/value_writer.h"

#include "net/value_tag.h"

#include <boost/json.hpp>
#include <cstring>

namespace json = boost::json;

template <class T>
void ValueWriter::_put(T number)
{
    char bytes[sizeof(T)];
    // The bytes go out in the machine's own order, and the reader copies them back the same way.
    std::memcpy(bytes, &number, sizeof(T));
    _out.append(bytes, qsizetype(sizeof(T)));
}

template <class T>
void ValueWriter::_tagged(char tag, T number)
{
    _out.append(tag);
    // The argument's type sets the width written, so counts must stay quint32 to match what
    // _count() takes.
    _put<T>(number);
}

void ValueWriter::_text(json::string_view text)
{
    // The text "ab" takes four length bytes and two characters, with no terminator.
    _put<quint32>(quint32(text.size()));
    _out.append(text.data(), qsizetype(text.size()));
}

void ValueWriter::list(quint32 count)
{
    _tagged(ValueTag::LIST, count);
}

void ValueWriter::map(quint32 count)
{
    _tagged(ValueTag::MAP, count);
}

void ValueWriter::integer(qint64 number)
{
    _tagged(ValueTag::INT, number);
}

void ValueWriter::real(double number)
{
    _tagged(ValueTag::REAL, number);
}

void ValueWriter::text(json::string_view text)
{
    _out.append(ValueTag::TEXT);
    _text(text);
}

void ValueWriter::value(const json::value& value)
{
    switch (value.kind()) {
    case json::kind::null:
        _out.append(ValueTag::NUL);
        break;
    case json::kind::bool_:
        _out.append(value.get_bool() ? ValueTag::TRUE : ValueTag::FALSE);
        break;
    case json::kind::int64:
        integer(value.get_int64());
        break;
    case json::kind::uint64:
        // Kept apart from INT so that numbers above the qint64 range survive.
        _tagged(ValueTag::UINT, value.get_uint64());
        break;
    case json::kind::double_:
        real(value.get_double());
        break;
    case json::kind::string:
        text(value.get_string());
        break;
    case json::kind::array:
        list(quint32(value.get_array().size()));
        for (const json::value& entry : value.get_array())
            this->value(entry);
        break;
    case json::kind::object:
        map(quint32(value.get_object().size()));
        for (const json::key_value_pair& member : value.get_object()) {
            // A key carries no tag, since only a text can stand here.
            key(member.key());
            this->value(member.value());
        }
        break;
    }
}
