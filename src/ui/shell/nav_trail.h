#pragma once

#include <QList>

// The screens a player can step back to, oldest first. Fed with the screen shown at each move,
// it never holds the shown screen nor any screen twice.
class NavTrail {
public:
    void record(int from, int to);
    int back(int fallback);
    void clear() { _trail.clear(); }
    int depth() const { return int(_trail.size()); }
    QList<int> screens() const { return _trail; }

private:
    QList<int> _trail;
};
