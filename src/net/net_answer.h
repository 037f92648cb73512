#pragma once

#include <QString>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <memory>

// The outcome of one request, whatever happened to it.
//
// An answer's result stays in the memory of the frame it was parsed from, so a large state view
// is never copied on its way to the caller: `document` keeps that memory alive for as long as
// any copy of the answer lives, and the result can be read long after the frame. To keep a part
// of the result beyond the answer, assign it into a value of your own (`_view = *fields;`), which
// copies into that value's storage; a value copy-constructed from it (`json::value v = result;`)
// shares the frame's memory and must not outlive the answer. To keep the whole result without a
// copy, take it out with take_result().
class NetAnswer {
public:
    int id = 0;
    std::shared_ptr<const void> document; // before result, so it outlives it
    boost::json::value result;
    QString code; // the fault code; empty on success
    QString message; // the fault's message, for logs
    boost::json::object args; // the fault's arguments: "reason" and what its text needs

    NetAnswer() = default;
    NetAnswer(const NetAnswer& other) = default;
    NetAnswer(NetAnswer&& other) noexcept = default;
    NetAnswer& operator=(const NetAnswer& other);
    NetAnswer& operator=(NetAnswer&& other) noexcept;

    bool ok() const { return code.isEmpty(); }
    // The args' "reason" when it is a text, else empty.
    QString reason() const;
    // The result moved out, still in the frame's memory, which the pointer keeps alive for as
    // long as it is held; the answer's result is null afterwards.
    std::shared_ptr<const boost::json::value> take_result();

    // A success; value keeps its own storage, or that of document when one is given.
    static NetAnswer of(int id, boost::json::value value, std::shared_ptr<const void> document = {});
    static NetAnswer fault(int id, const QString& code, const QString& text, boost::json::object args = {});

private:
    NetAnswer(int id, boost::json::value&& value, std::shared_ptr<const void> document);
};
