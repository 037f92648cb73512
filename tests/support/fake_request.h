#pragma once

#include <QByteArray>
#include <QString>
#include <boost/json/object.hpp>

// One request frame as the fake server received it.
struct FakeRequest {
    int client = 0; // which connection sent it, counted from 1 in the order they opened
    qint64 id = 0;
    QString method;
    boost::json::object params;
    bool has_params = false; // the frame carried a "params" key
    QByteArray text; // the frame exactly as it came
};
