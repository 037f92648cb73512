#pragma once

#include "net/value_tag.h"

#include <QByteArrayView>
#include <QtGlobal>
#include <boost/json/string_view.hpp>
#include <boost/json/value.hpp>

// Reads the value store's bytes, a whole value or one list or map header at a time, so a large
// file can be taken entry by entry without a JSON tree of all of it. Every length is checked
// against the bytes left and nothing is reserved from a count, so damaged bytes give false and
// never a large allocation.
class ValueReader {
public:
    static constexpr int DEPTH_MAX = 64;

    explicit ValueReader(QByteArrayView bytes)
        : _at(bytes.data())
        , _end(bytes.data() + bytes.size())
    {
    }

    bool done() const { return _at == _end; }
    // One whole value into `out`, in `out`'s storage.
    bool value(boost::json::value& out, int depth = 0);
    // One value that is neither a list nor a map, its text at most `text_max` bytes; false,
    // reading nothing, otherwise.
    bool scalar(boost::json::value& out, qsizetype text_max);
    // Steps over one whole value, holding nothing of it.
    bool skip(int depth = 0);
    bool at_list() const { return _at != _end && *_at == ValueTag::LIST; }
    bool at_map() const { return _at != _end && *_at == ValueTag::MAP; }
    // The header of a list or a map; false, reading nothing, when the next value is not one.
    bool list(quint32& count);
    bool map(quint32& count);
    bool key(boost::json::string_view& key) { return _text(key); }

private:
    qsizetype _left() const { return _end - _at; }
    template <class T>
    bool _take(T& number);
    bool _text(boost::json::string_view& text);
    bool _count(char tag, qsizetype bytes_per_entry, quint32& count);
    bool _list(boost::json::value& out, int depth);
    bool _map(boost::json::value& out, int depth);

    const char* _at;
    const char* _end;
};
