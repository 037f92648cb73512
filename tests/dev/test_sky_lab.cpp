/*
 * Runs a SkyLab over a small project of sky files and checks which presets it reads, what it sends
 * to the belt's sky and what it saves. Before a test, init() writes the files and points
 * QUIVERN_DATA_DIR at them; cleanup() undoes both. The tests call _send() and _save() directly and
 * then read the files back from disk.
 */
#include "dev/sky_lab.h"

#include "bench_stage.h"
#include "lab_log.h"
#include "lab_project.h"

#include "dev/lab_files.h"
#include "ui/looks/belt_sky.h"

#include <boost/json.hpp>

#include <QFile>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_DevPlugin)

namespace {
QByteArray sky_text(double red) { return QStringLiteral(R"({"deep_color": [%1, 0.05, 0.1], "cloud_seed": 4})").arg(red).toUtf8(); }

// Gives -1.0 when the file is not a JSON object, a red that no test writes, so the comparison
// fails with a clear number.
double red_of(const QString& path)
{
    boost::json::object fields;
    if (!LabFiles::parse_object(LabFiles::read_text(path), fields))
        return -1.0;
    return fields.at("deep_color").as_array().at(0).to_number<double>();
}
}

class TestSkyLab : public QObject {
    Q_OBJECT
    std::unique_ptr<LabProject> _project;

private slots:
    void init()
    {
        // A fresh project for each test, because sending and saving change the files.
        _project = std::make_unique<LabProject>();
        QDir().mkpath(_project->path(QStringLiteral("data/skies")));
        // The belt's own sky of this project, so a send writes here and nowhere else.
        _project->write(QStringLiteral("data/belt_sky.json"), sky_text(0.01));
        qputenv("QUIVERN_DATA_DIR", _project->path(QStringLiteral("data")).toLocal8Bit());
        // Written out of order so that a sorted result cannot come from the order of creation. The
        // array in broken.json and the .txt file must both be left out of the count of 3.
        _project->write(QStringLiteral("data/skies/b.json"), sky_text(0.2));
        _project->write(QStringLiteral("data/skies/a.json"), sky_text(0.1));
        _project->write(QStringLiteral("data/skies/c.json"), sky_text(0.3));
        _project->write(QStringLiteral("data/skies/broken.json"), "[1, 2]");
        _project->write(QStringLiteral("data/skies/notes.txt"), "not a preset");
    }

    void cleanup()
    {
        qunsetenv("QUIVERN_DATA_DIR");
        _project.reset();
    }

    void reads_the_presets_in_order_of_their_files()
    {
        LabLog log;
        SkyLab lab;
        BenchStage stage(lab);
        QStringList names;
        for (const auto& sky : lab.skies())
            names.append(SkyLab::name_of(sky));
        QCOMPARE(names, (QStringList {"a", "b", "c"}));
        QVERIFY(LabLog::of("info").contains(QStringLiteral("sky_lab: 3 presets read from data/skies")));
        // A null sky and one that was not read from a file still get a name that can be shown.
        QCOMPARE(SkyLab::name_of(nullptr), QStringLiteral("—"));
        BeltSky copy;
        QCOMPARE(SkyLab::name_of(&copy), QStringLiteral("a copy, tied to no file"));
    }

    void sends_the_chosen_preset_into_the_belts_own_sky()
    {
        LabLog log;
        SkyLab lab;
        BenchStage stage(lab);
        const QString belt = _project->path(QStringLiteral("data/belt_sky.json"));
        // A choice beyond the row sends nothing.
        QVERIFY(lab.set_knob(QStringLiteral("chosen"), 5));
        lab._send();
        QCOMPARE(LabLog::of("error"), QStringList {QStringLiteral("sky_lab: there is no preset 5 to send — the row holds 3")});
        // The refused send must leave the belt's file as init() wrote it.
        QCOMPARE(red_of(belt), 0.01);
        QVERIFY(lab.set_knob(QStringLiteral("chosen"), 1));
        lab._send();
        // Compared with a tolerance because the colour passes through a float, where 0.2 becomes
        // about 0.200000003.
        QVERIFY(std::abs(red_of(belt) - 0.2) < 1e-6);
        QVERIFY(std::abs(BeltSky::shared()->property("deep_color").value<QVector3D>().x() - 0.2f) < 1e-6f);
        // Saving writes every preset back into its own file, which keeps its other keys.
        lab.skies()[0]->setProperty("deep_color", QVector3D(0.4f, 0.05f, 0.1f));
        lab._save();
        QVERIFY(std::abs(red_of(_project->path(QStringLiteral("data/skies/a.json"))) - 0.4) < 1e-6);
        QVERIFY(LabFiles::read_text(_project->path(QStringLiteral("data/skies/a.json"))).contains("\"cloud_seed\": 4"));
    }
};

QTEST_MAIN(TestSkyLab)
#include "test_sky_lab.moc"
