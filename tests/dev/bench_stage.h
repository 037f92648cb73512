#pragma once

#include "dev/bench.h"
#include "ui/looks/planet_look.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuick3DObject>
#include <QTest>

#include <memory>

// A bench's scene made headless, without a window: the nodes exist and the bench builds into
// them, nothing is drawn. One engine serves the whole run, since the looks' shared materials
// are made with it.
class BenchStage {
public:
    explicit BenchStage(Bench& bench)
    {
        QQmlComponent scene(engine(), QUrl(QStringLiteral("qrc:/Quivern/Dev/dev/") + bench.scene()));
        _root.reset(qobject_cast<QQuick3DObject*>(scene.create()));
        QVERIFY2(_root, qPrintable(scene.errorString()));
        bench.attach(_root.get());
    }

    QQuick3DObject* root() const { return _root.get(); }

    static QQmlEngine* engine()
    {
        static QQmlEngine* kept = [] {
            auto* made = new QQmlEngine;
            made->addImportPath(QStringLiteral("qrc:/"));
            PlanetLook::set_engine(made);
            return made;
        }();
        return kept;
    }

private:
    std::unique_ptr<QQuick3DObject> _root;
};
