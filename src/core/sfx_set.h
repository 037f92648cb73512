#pragma once

#include "core/sfx_take.h"

#include <QList>
#include <QString>

// The sound table: for each interface event, its takes in the order they sound. A slot may be
// empty (no stream); such slots stay silent.
class SfxSet {
public:
    enum Event { CLICK = 0, WIDE_OPEN = 1, WIDE_CLOSE = 2, SELECT = 3 };
    static constexpr int EVENT_COUNT = 4;

    QList<SfxTake> click;
    QList<SfxTake> wide_open;
    QList<SfxTake> wide_close;
    QList<SfxTake> select;

    // Reads a table such as data/sfx/sfx.json: one list per event ("click", "wide_open",
    // "wide_close", "select"), each entry null (an empty slot) or {"stream": path below
    // the data folder, "volume_db": number}. Problems are logged and leave the slot empty.
    static SfxSet load(const QString& path);
    static SfxSet from_json(const QByteArray& text, const QString& origin);

    QList<SfxTake> list_of(int event) const;
    QList<SfxTake> playable(int event) const;
};
