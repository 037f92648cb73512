#pragma once

#include <QByteArray>
#include <QString>

// An action of a bench's inspector: a label, an icon ("save", "add", "reload", "forward", "play",
// "stop"), the group it stands at the head of and the bench's invokable method it calls.
struct BenchButton {
    QString label;
    QString icon;
    QString group;
    QByteArray method;
};
