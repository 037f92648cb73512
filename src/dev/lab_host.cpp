/*
 * Creates a bench by name, shows it in a window and drives its frames. open() restores the state,
 * builds the inspector, loads the window and then the bench's scene, joins the two and only then
 * attaches the scene to the bench. After that a timer calls frame() while the bench says it is
 * moving; it stops itself at rest, and a knob change can start it again. The state is written back
 * when the host is destroyed.
 */
#include "dev/lab_host.h"

#include "dev/asteroid_lab.h"
#include "dev/bench.h"
#include "dev/inspector.h"
#include "dev/planet_lab.h"
#include "dev/project_root.h"
#include "dev/ring_lab.h"
#include "dev/sfx_lab.h"
#include "dev/sky_lab.h"
#include "dev/ship_anim_lab.h"
#include "dev/ship_fx_lab.h"
#include "dev/ship_lab.h"

#include "ui/looks/planet_look.h"

#include <QDebug>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuick3DObject>
#include <QQuickItem>
#include <QQuickView>

// Each name here has its branch in make_bench(), and a new bench needs an entry in both.
QStringList LabHost::bench_names()
{
    return {QStringLiteral("planet"), QStringLiteral("asteroid"), QStringLiteral("sfx"), QStringLiteral("ship_anim"),
            QStringLiteral("ship_fx"), QStringLiteral("ship"), QStringLiteral("ring"), QStringLiteral("sky")};
}

// Names are compared whole, so "ship" does not catch "ship_fx". An unknown name gives null, which
// the caller must check.
std::unique_ptr<Bench> LabHost::make_bench(const QString& name)
{
    if (name == QLatin1String("planet"))
        return std::make_unique<PlanetLab>();
    if (name == QLatin1String("asteroid"))
        return std::make_unique<AsteroidLab>();
    if (name == QLatin1String("sfx"))
        return std::make_unique<SfxLab>();
    if (name == QLatin1String("ship_anim"))
        return std::make_unique<ShipAnimLab>();
    if (name == QLatin1String("ship_fx"))
        return std::make_unique<ShipFxLab>();
    if (name == QLatin1String("ship"))
        return std::make_unique<ShipLab>();
    if (name == QLatin1String("ring"))
        return std::make_unique<RingLab>();
    if (name == QLatin1String("sky"))
        return std::make_unique<SkyLab>();
    return nullptr;
}

LabHost::LabHost(Bench* bench, QObject* parent) : QObject(parent), _bench(bench)
{
    // An interval of 16 ms is about 60 frames a second. The timer is only prepared here; _wake()
    // starts it.
    _frames.setInterval(16);
    connect(&_frames, &QTimer::timeout, this, &LabHost::_tick);
}

LabHost::~LabHost()
{
    if (_bench)
        _bench->save_state();
}

// Needs a running QGuiApplication. The project's fonts are registered before the default is set,
// so the family can be found among them.
void LabHost::load_fonts()
{
    const QDir fonts(ProjectRoot::file(QStringLiteral("assets/fonts")));
    for (const QString& file : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
    QGuiApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 10));
}

// Null until the window's root object exists, or when it has no item of that name.
QQuickItem* LabHost::preview() const
{
    return _view && _view->rootObject() ? _view->rootObject()->findChild<QQuickItem*>(QStringLiteral("preview")) : nullptr;
}

bool LabHost::open()
{
    if (!_bench)
        return false;
    // Comes before attach(), so that ready() already sees the restored knob values.
    _bench->load_state();
    _inspector = new Inspector(_bench, this);
    _view = std::make_unique<QQuickView>();
    _view->setTitle(QStringLiteral("quivern-lab · %1").arg(_bench->name()));
    _view->setResizeMode(QQuickView::SizeRootObjectToView);
    _view->resize(1500, 900);
    QQmlEngine* engine = _view->engine();
    engine->addImportPath(QStringLiteral("qrc:/"));
    // Set before the source is loaded, because the window's bindings look up "inspector" while it
    // is being created.
    _view->rootContext()->setContextProperty(QStringLiteral("inspector"), _inspector);
    _view->setSource(QUrl(QStringLiteral("qrc:/Quivern/Dev/dev/LabWindow.qml")));
    if (_view->status() != QQuickView::Ready) {
        qCritical().noquote() << "lab: the lab window does not load:" << _view->errors();
        return false;
    }
    PlanetLook::set_engine(engine);
    QQmlComponent scene(engine, QUrl(QStringLiteral("qrc:/Quivern/Dev/dev/%1").arg(_bench->scene())));
    // The cast gives null both when creation fails and when the scene's root is not a 3D object.
    _scene = qobject_cast<QQuick3DObject*>(scene.create());
    QQuickItem* view3d = preview();
    if (!_scene || !view3d) {
        qCritical().noquote() << "lab: the bench's scene does not load:" << scene.errorString();
        return false;
    }
    auto* holder = view3d->property("scene").value<QQuick3DObject*>();
    // The two parents do different work: the parent item places the scene in the 3D tree so that
    // it is drawn, and the object parent owns it and deletes it with the holder.
    _scene->setParentItem(holder);
    _scene->setParent(holder);
    if (QObject* camera = _scene->findChild<QObject*>(QStringLiteral("Camera")))
        view3d->setProperty("camera", QVariant::fromValue(camera));
    // If a scene has both, "World" is set last and wins. With neither, the view keeps the
    // environment it has.
    for (const char* name : {"Environment", "World"}) {
        if (QObject* environment = _scene->findChild<QObject*>(QString::fromLatin1(name)))
            view3d->setProperty("environment", QVariant::fromValue(environment));
    }
    // Benches that dress the view itself (its sky, its camera, a grid over it) find it here.
    _bench->setProperty("preview", QVariant::fromValue<QObject*>(view3d));
    _bench->attach(_scene);
    connect(_bench, &Bench::knobs_changed, this, &LabHost::_wake);
    _view->show();
    // The signal was connected only after attach(), so a bench that is already moving by then
    // needs this first call.
    _wake();
    return true;
}

void LabHost::_wake()
{
    // The clock is started afresh so that the time spent at rest does not count in the first
    // frame. A running timer is left alone, or each knob change would throw away the time elapsed
    // since the last tick.
    if (_bench && _bench->moving() && !_frames.isActive()) {
        _clock.start();
        _frames.start();
    }
}

void LabHost::_tick()
{
    if (!_bench || !_bench->moving()) {
        _frames.stop();
        return;
    }
    const double seconds = double(_clock.restart()) / 1000.0;
    // restart() returns the milliseconds since the last tick and begins the next measurement, so
    // 16 ms becomes 0.016 s. After a stall of 2.5 s the bench advances by 0.1 s only, which avoids
    // a visible jump.
    _bench->frame(std::min(seconds, 0.1));
}
