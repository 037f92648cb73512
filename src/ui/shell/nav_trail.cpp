#include "ui/shell/nav_trail.h"

void NavTrail::record(int from, int to)
{
    if (to == from)
        return;
    const qsizetype at = _trail.indexOf(to);
    if (at >= 0) {
        // Going to a screen already behind us is a jump back: what lay beyond it goes.
        _trail.resize(at);
        return;
    }
    _trail.append(from);
}

int NavTrail::back(int fallback)
{
    if (_trail.isEmpty())
        return fallback;
    return _trail.takeLast();
}
