#pragma once

#include "ui/battle/battle_mesh.h"

#include <QQuick3DGeometry>
#include <vector>

// Uploads one surface of the replay's effects: triangles of colour, uv and position, refilled
// every drawn moment. Lives on the GUI thread.
class BattleGeometry : public QQuick3DGeometry {
    Q_OBJECT
public:
    explicit BattleGeometry(QQuick3DObject* parent = nullptr);

    void set_corners(const std::vector<BattleMesh::Corner>& corners);
    int corner_count() const { return _count; }

private:
    int _count = 0;
};
