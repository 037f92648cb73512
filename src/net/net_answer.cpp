#include "net/net_answer.h"

QString NetAnswer::reason() const
{
    const auto* found = args.if_contains("reason");
    if (!found || !found->is_string())
        return QString();
    const auto& text = found->get_string();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

NetAnswer NetAnswer::of(int id, boost::json::value value)
{
    NetAnswer answer;
    answer.id = id;
    answer.result = std::move(value);
    return answer;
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
