/*
 * Signal handlers and finished requests append to the same list, so the order of its lines is the
 * order in which the link's news arrived.
 */
#include "link_trace.h"

#include "net/net_client.h"

#include <boost/json/serialize.hpp>

void LinkTrace::watch(NetClient& link)
{
    // The link is the context object, so these connections end with it; the lambdas hold this, so
    // the trace has to stay alive while the link can still emit.
    QObject::connect(&link, &NetClient::opened, &link, [this] { lines << QStringLiteral("opened"); });
    QObject::connect(&link, &NetClient::closed, &link, [this](bool clean, const QString& reason) {
        lines << QStringLiteral("closed %1 %2").arg(clean ? QStringLiteral("clean") : QStringLiteral("drop"), reason);
    });
    QObject::connect(&link, &NetClient::event, &link, [this](const QString& method, const boost::json::object& params) {
        lines << QStringLiteral("event %1 %2").arg(method, json(params));
    });
}

QCoro::Task<> LinkTrace::ask(NetClient& link, QString method, boost::json::object params)
{
    NetAnswer answer = co_await link.request(method, std::move(params));
    // The line is built first, because the move below may leave the answer's texts empty.
    lines << QStringLiteral("answer %1 %2 %3").arg(answer.id).arg(answer.ok() ? QStringLiteral("ok") : answer.code, answer.message);
    answers.push_back(std::move(answer));
}

// Every single quote is replaced, apostrophes inside texts too: {'a':1} becomes {"a":1}.
QByteArray LinkTrace::q(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

QString LinkTrace::json(const boost::json::value& value)
{
    return QString::fromStdString(boost::json::serialize(value));
}
