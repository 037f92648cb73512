#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <boost/json/string_view.hpp>
#include <boost/json/value.hpp>

// Writes the value store's bytes one piece at a time, so a large value can be stored from
// records without first being made into a JSON tree. A list or map header gives the number of
// entries that must follow it; a map's entries are each a key and then a value.
class ValueWriter {
public:
    const QByteArray& bytes() const { return _out; }
    QByteArray take() { return std::move(_out); }
    void reserve(qsizetype size) { _out.reserve(size); }
    // Room for bytes the caller fills in later, in place (a header over what follows).
    void room(qsizetype size) { _out.append(size, '\0'); }

    void value(const boost::json::value& value);
    void list(quint32 count);
    void map(quint32 count);
    void key(boost::json::string_view key) { _text(key); }
    void integer(qint64 number);
    void real(double number);
    void text(boost::json::string_view text);

private:
    template <class T>
    void _put(T number);
    template <class T>
    void _tagged(char tag, T number);
    void _text(boost::json::string_view text);

    QByteArray _out;
};
