#pragma once

#include <QString>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

// The outcome of one request, whatever happened to it. `result` keeps the storage it was
// parsed into alive, so it stays readable after the frame that carried it has gone.
class NetAnswer {
public:
    int id = 0;
    boost::json::value result;
    QString code; // the fault code; empty on success
    QString message; // the fault's message, for logs
    boost::json::object args; // the fault's arguments: "reason" and what its text needs

    bool ok() const { return code.isEmpty(); }
    // The args' "reason" when it is a text, else empty.
    QString reason() const;

    static NetAnswer of(int id, boost::json::value value);
    static NetAnswer fault(int id, const QString& code, const QString& text, boost::json::object args = {});
};
