#pragma once

#include "net/net_answer.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QStringList>
#include <boost/json/object.hpp>
#include <vector>

class NetClient;

// What a link's callers and signals saw, as lines in the order they saw it:
// "opened", "closed clean|drop <reason>", "event <method> <params>", "answer <id> ok|<code> <message>".
class LinkTrace {
public:
    QStringList lines;
    std::vector<NetAnswer> answers;

    void watch(NetClient& link);
    // Sends a request and notes its answer when it comes.
    QCoro::Task<> ask(NetClient& link, QString method, boost::json::object params = {});

    // Test frames are written with single quotes; this gives the JSON with double quotes.
    static QByteArray q(const char* text);
    static QString json(const boost::json::value& value);
};
