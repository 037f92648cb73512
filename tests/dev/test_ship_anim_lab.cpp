/*
 * Checks how the animation lab lines up the ship classes of a project: their order, spacing,
 * labels and idle motion. Each test writes its files first, then builds the lab, puts it on a
 * BenchStage and reads the result from the scene by object name. Knob changes may reach the scene
 * only once the event loop runs, so the checks after them retry.
 */
#include "dev/ship_anim_lab.h"

#include "bench_stage.h"
#include "lab_log.h"
#include "lab_project.h"

#include <QAbstractAnimation>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_DevPlugin)

class TestShipAnimLab : public QObject {
    Q_OBJECT
private slots:
    void stands_every_class_centred_and_rocking()
    {
        LabProject project;
        QDir().mkpath(project.path(QStringLiteral("data/ships")));
        // The long hull is written first and also sorts first by name, so the order checked below
        // can only come from the lengths.
        project.write(QStringLiteral("data/ships/long.json"), R"({"id": "long", "hull_length": 5.0})");
        project.write(QStringLiteral("data/ships/short.json"), R"({"id": "short", "hull_length": 1.0})");
        ShipAnimLab lab;
        BenchStage stage(lab);
        QQuick3DObject* row = lab.node("Row");
        QCOMPARE(row->childItems().size(), 2);
        // Shortest first, spaced by the longest hull × gap, centred on the row's middle.
        QCOMPARE(row->childItems()[0]->objectName(), QStringLiteral("Stand_short"));
        // The stands are 3.0 apart, the longest hull's 5.0 times a default gap of 0.6, with half
        // of that on each side of the middle.
        QCOMPARE(row->childItems()[0]->property("position").value<QVector3D>(), QVector3D(0.0f, 0.0f, -1.5f));
        QCOMPARE(row->childItems()[1]->property("position").value<QVector3D>(), QVector3D(0.0f, 0.0f, 1.5f));
        for (QQuick3DObject* stand : row->childItems()) {
            // The box is centred on its stand; the idle rock plays beside the model.
            QObject* model = stand->findChild<QObject*>(QStringLiteral("Model"));
            QVERIFY(model && model->parent()->objectName() == QLatin1String("Idle"));
            QCOMPARE(model->property("position").value<QVector3D>(), QVector3D());
            QObject* breath = stand->findChild<QObject*>(QStringLiteral("Breath"));
            auto* idle = breath ? breath->property("idle").value<QObject*>() : nullptr;
            QVERIFY(idle && idle->property("running").toBool());
        }
        // Each stand says its class and hull length, above the longest hull's middle.
        QObject* says = row->childItems()[0]->findChild<QObject*>(QStringLiteral("Says"));
        QVERIFY(says);
        QCOMPARE(says->property("text").toString(), QStringLiteral("short — 1.0"));
        // Even the short ship's label takes its height from the longest hull, 5.0 × 0.35 = 1.75,
        // so the labels stand level.
        QCOMPARE(says->property("y").toDouble(), 5.0 * 0.35);
        QVERIFY(lab.set_knob(QStringLiteral("named"), false));
        QTRY_VERIFY(!row->childItems()[0]->findChild<QObject*>(QStringLiteral("Says")));
        QVERIFY(lab.set_knob(QStringLiteral("gap"), 1.0));
        QTRY_COMPARE(row->childItems().size(), 2);
        // A gap of 1.0 makes the step the full 5.0, hence 2.5 from the middle. The child list is
        // fetched anew, as a knob change may have rebuilt the stands.
        QCOMPARE(row->childItems()[1]->property("position").value<QVector3D>(), QVector3D(0.0f, 0.0f, 2.5f));
    }

    void says_when_there_is_no_class()
    {
        LabProject project;
        LabLog log;
        ShipAnimLab lab;
        BenchStage stage(lab);
        QVERIFY(lab.node("Row")->childItems().isEmpty());
        // Comparing the whole list also shows that the warning is given just once.
        QCOMPARE(LabLog::of("warning"), QStringList {QStringLiteral("ship_anim_lab: no classes in data/ships/")});
    }
};

QTEST_MAIN(TestShipAnimLab)
#include "test_ship_anim_lab.moc"
