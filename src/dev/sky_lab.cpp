/*
 * Shows a row of sky presets in a grid of tiles, one view for each, and keeps them all aimed at
 * the same point of the belt. Presets come in through set_skies, either from the folder by _read
 * or from a caller, which drops the old grid, listens to the new looks and builds again. Whatever
 * changes afterwards ends in _aim, which sets each view's camera and scrolls each sky. The views
 * are found through the tiles, so tiles and presets must stay in the same order.
 */
#include "dev/sky_lab.h"

#include "dev/lab_files.h"
#include "dev/project_root.h"
#include "dev/sky_stage.h"

#include "planetgen/profile_read.h"

#include "ui/looks/belt_sky.h"

#include <boost/json.hpp>

#include <QDir>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

#include <algorithm>

SkyLab::SkyLab(QObject* parent) : Bench(parent) { }

QQuickItem* SkyLab::_area() const { return property("preview").value<QQuickItem*>(); }

void SkyLab::ready()
{
    // Presets handed over before the scene was ready are kept instead of being replaced from the
    // folder. Their earlier rebuild could not build anything yet, so it is made up for here.
    if (_skies.isEmpty()) {
        _read();
    } else {
        _listen();
        _rebuild();
    }
}

void SkyLab::knob_changed(const QString& knob)
{
    // Only these two knobs touch the grid itself. The chosen index is read when sending and needs
    // no redraw, and each remaining knob only moves the cameras or the point above the belt.
    if (knob == QLatin1String("columns") || knob == QLatin1String("captions"))
        _rebuild();
    else if (knob != QLatin1String("chosen"))
        _aim();
}

void SkyLab::set_skies(const QList<BeltSky*>& skies)
{
    // The frames go first: they draw with the looks that leave.
    _drop_grid();
    // Only looks that this lab owns and that are not in the new list are freed. A look owned by
    // someone else, or one that stays in the row, survives.
    for (const QPointer<BeltSky>& old : _skies) {
        if (old && old->parent() == this && !skies.contains(old.data()))
            old->deleteLater();
    }
    _skies.clear();
    for (BeltSky* sky : skies)
        _skies.append(sky);
    _listen();
    _rebuild();
}

void SkyLab::_listen()
{
    for (const QPointer<BeltSky>& sky : _skies) {
        if (sky) {
            // Disconnecting first keeps a single connection for each look, although this runs
            // again for the same looks in ready and a look may stand in the list twice. Otherwise
            // one change would aim several times.
            disconnect(sky, &BeltSky::changed, this, &SkyLab::_aim);
            connect(sky, &BeltSky::changed, this, &SkyLab::_aim);
        }
    }
}

QString SkyLab::name_of(const BeltSky* sky)
{
    if (!sky)
        return QStringLiteral("—");
    const QString path = LabFiles::path_of(sky);
    return path.isEmpty() ? QStringLiteral("a copy, tied to no file") : QFileInfo(path).completeBaseName();
}

void SkyLab::_read()
{
    const QDir folder(ProjectRoot::file(QString::fromLatin1(SKIES_DIR)));
    QList<BeltSky*> read;
    // By path: the folder's listing sorted by name.
    for (const QString& file : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        // The lab is the parent, which is what lets set_skies free these looks when the next
        // reading replaces them. A file that cannot be read is left out and the rest still load.
        auto* sky = new BeltSky(this);
        if (sky->read(folder.filePath(file)))
            read.append(sky);
        else
            delete sky;
    }
    set_skies(read);
    qInfo("sky_lab: %d presets read from %s", int(read.size()), SKIES_DIR);
}

void SkyLab::_rebuild()
{
    QQuickItem* area = _area();
    if (!scene_ready() || !area)
        return;
    const QList<QQuickItem*> kept = frames();
    // Frames are reused only when there is one for each preset. set_skies drops the grid first, so
    // a new list with the same count never lands in frames that draw the old looks.
    if (_grid && !kept.isEmpty() && kept.size() == _skies.size()) {
        // The same presets: their frames stay where they are and the grid lays them out anew. A
        // sky's material serves every view it dresses, and a view moved or freed while another
        // draws with that material takes the renderer down.
        _grid->setProperty("columns", std::max(columns, 1));
        qsizetype i = 0;
        for (QQuickItem* tile : _grid->childItems()) {
            // Children without a frame are passed over without advancing i, so captions stay
            // matched to their presets.
            if (!tile->property("frame").value<QQuickItem*>() || i >= _skies.size())
                continue;
            tile->setProperty("caption", name_of(_skies[i++]));
            tile->setProperty("captioned", captions);
        }
    } else {
        _drop_grid();
        QQmlEngine* engine = qmlEngine(area);
        QQmlComponent grid(engine);
        grid.setData(QStringLiteral("import QtQuick\nimport QtQuick.Layouts\nGridLayout { objectName: \"%1\"; anchors.fill: parent;"
                                    " anchors.margins: 8; columns: %2; rowSpacing: 8; columnSpacing: 8 }")
                         .arg(QString::fromLatin1(GRID))
                         .arg(std::max(columns, 1))
                         .toUtf8(),
                     QUrl(QStringLiteral("qrc:/Quivern/Dev/dev/SkyGrid.qml")));
        _grid = qobject_cast<QQuickItem*>(grid.create());
        if (!_grid) {
            qCritical().noquote() << "sky_lab: the grid does not build:" << grid.errorString();
            return;
        }
        // The object parent settles who frees the grid, the item parent puts it on screen. Tiles
        // and views below need both as well.
        _grid->setParent(area);
        _grid->setParentItem(area);
        QQmlComponent tile(engine, QUrl(QString::fromLatin1(TILE)));
        for (BeltSky* sky : std::as_const(_skies)) {
            auto* made = qobject_cast<QQuickItem*>(tile.create());
            if (!made) {
                qCritical().noquote() << "sky_lab: a tile does not build:" << tile.errorString();
                return;
            }
            made->setParent(_grid);
            made->setParentItem(_grid);
            made->setProperty("caption", name_of(sky));
            made->setProperty("captioned", captions);
            auto* frame = made->property("frame").value<QQuickItem*>();
            // An empty entry still gets a view, so the frame count matches the preset count. The
            // view becomes the frame's first child item, which is where frames looks for it.
            if (QQuickItem* view = SkyStage::stand(made, sky)) {
                view->setParent(frame);
                view->setParentItem(frame);
            }
        }
    }
    _aim();
    // The sizes are known once the grid has been laid out.
    QTimer::singleShot(0, this, [this, area = QPointer<QQuickItem>(area)] {
        const QList<QQuickItem*> seen = frames();
        if (!_grid || !area || seen.isEmpty())
            return;
        // Forces the pending layout now, so the sizes logged below are the final ones.
        _grid->ensurePolished();
        const QQuickItem* first = seen.first()->parentItem();
        qInfo("sky_lab: %d presets, %d columns, frame %.0f x %.0f in %.0f x %.0f", int(seen.size()), columns, first->width(),
              first->height(), area->width(), area->height());
    });
}

void SkyLab::_drop_grid()
{
    if (!_grid)
        return;
    // Out of the scene at once; freed once the render thread is done with its views' work.
    _grid->setVisible(false);
    _grid->setParentItem(nullptr);
    _grid->deleteLater();
    // Deletion is deferred, so the pointer is cleared by hand; until then frames would still find
    // the old views.
    _grid = nullptr;
}

// Tiles whose frame holds no view are left out, so the list can be shorter than the row.
QList<QQuickItem*> SkyLab::frames() const
{
    QList<QQuickItem*> out;
    if (!_grid)
        return out;
    for (QQuickItem* tile : _grid->childItems()) {
        auto* frame = tile->property("frame").value<QQuickItem*>();
        if (frame && !frame->childItems().isEmpty())
            out.append(frame->childItems().first());
    }
    return out;
}

// Along runs from the belt's start, across from its middle line. On a belt of 1000 by 200, along
// 0.5 and across 0.5 give (500, 0), and across 1 gives y = 100. The belt's size must be known
// first, which _aim sees to.
QPointF SkyLab::focus() const { return QPointF(along * _belt.width(), (across - 0.5) * _belt.height()); }

void SkyLab::_aim()
{
    const QList<QQuickItem*> seen = frames();
    if (seen.isEmpty())
        return;
    // The table is read on the first aim that has frames, and again on later ones for as long as
    // it yields no positive size. For example, 40 sectors of size 25 make 1000 units.
    if (_belt.isEmpty()) {
        // The table names its size in sectors: "sectors_x" and "sectors_y", or "width" and "height".
        const boost::json::object table = LabFiles::layer_table();
        const double sector = ProfileRead::real(table, "sector_size", 0.0);
        const double across_x = table.contains("sectors_x") ? ProfileRead::real(table, "sectors_x", 0.0) : ProfileRead::real(table, "width", 0.0);
        const double across_y = table.contains("sectors_y") ? ProfileRead::real(table, "sectors_y", 0.0) : ProfileRead::real(table, "height", 0.0);
        _belt = QSizeF(across_x * sector, across_y * sector);
    }
    const QPointF at = focus();
    for (qsizetype i = 0; i < seen.size(); ++i) {
        SkyStage::aim(seen[i], pitch, yaw, fov);
        // Without a belt width the cameras are still aimed and only the scrolling is skipped.
        if (i < _skies.size() && _skies[i] && _belt.width() > 0.0)
            _skies[i]->follow(QVector2D(float(at.x()), float(at.y())), _belt.width());
    }
}

void SkyLab::_save()
{
    for (const QPointer<BeltSky>& sky : _skies)
        LabFiles::save(sky, QStringLiteral("sky_lab: %1").arg(name_of(sky)));
}

void SkyLab::_send()
{
    // The knob's range does not depend on how many presets are loaded. With five in the row, 5 is
    // refused and nothing is pushed.
    if (chosen < 0 || chosen >= _skies.size()) {
        qCritical("sky_lab: there is no preset %d to send — the row holds %d", chosen, int(_skies.size()));
        return;
    }
    LabFiles::push(_skies[chosen], BeltSky::shared(), QStringLiteral("sky_lab: the belt's backdrop"));
}
