/*
 * Checks the sky behind the belt: its fields, the scroll that follows the focus, the baked cloud
 * map and the dressing of 3D views. Fields are Qt properties, set singly or read from a JSON file,
 * and a change passes on to what has been made so far: the material, its cloud map and the frame
 * passes of the dressed views. Material and map are made on first demand, so several tests depend
 * on what was asked for first. The views are bare scenes without a window, and the checks read
 * properties, not pixels.
 */
#include "ui/looks/belt_sky.h"

#include <QFile>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuick3DObject>
#include <QQuick3DTextureData>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cmath>
#include <memory>

// Pulls the statically linked QML module into the program. No code here refers to its symbols, so
// the linker could otherwise leave it out.
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/ui/looks/fixtures/sky/") + QLatin1String(name);
}

// Frame fields are told from the others by their NOTIFY signal alone, so a new frame setting has
// to be declared with frame_field_changed to count as one.
bool is_frame(const QMetaProperty& p)
{
    return p.notifySignal() == QMetaMethod::fromSignal(&BeltSky::frame_field_changed);
}

} // namespace

class TestBeltSky : public QObject {
    Q_OBJECT

    QQmlEngine _engine;

    // Makes a bare 64 by 64 scene from inline QML for a sky to dress. The caller owns it, and it
    // is null when the QML does not load. It is not a slot, so QtTest does not run it as a test.
    std::unique_ptr<QQuickItem> _view()
    {
        QQmlComponent component(&_engine);
        component.setData("import QtQuick3D\nView3D { width: 64; height: 64 }", QUrl());
        return std::unique_ptr<QQuickItem>(qobject_cast<QQuickItem*>(component.create()));
    }

private slots:
    // A sample of the fields across their value types. A property name the class lacks reads as an
    // invalid QVariant, so a renamed field fails here.
    void defaults_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("deep_color") << "deep_color" << QVariant(QVector3D(0.039f, 0.055f, 0.11f));
        QTest::newRow("laps") << "laps" << QVariant(1);
        QTest::newRow("pattern_span") << "pattern_span" << QVariant(6.0);
        QTest::newRow("cells_fine") << "cells_fine" << QVariant(1400);
        QTest::newRow("star_warm") << "star_warm" << QVariant(QVector3D(1.0f, 0.86f, 0.68f));
        QTest::newRow("cloud_seed") << "cloud_seed" << QVariant(7);
        QTest::newRow("cloud_lacunarity") << "cloud_lacunarity" << QVariant(2.0);
        QTest::newRow("hue_turns") << "hue_turns" << QVariant(5);
        QTest::newRow("band_center") << "band_center" << QVariant(-0.32);
        QTest::newRow("dither") << "dither" << QVariant(0.0015);
        QTest::newRow("tone_enabled") << "tone_enabled" << QVariant(false);
        QTest::newRow("tonemap") << "tonemap" << QVariant(3);
        QTest::newRow("glow_blend") << "glow_blend" << QVariant(1);
        QTest::newRow("debanding") << "debanding" << QVariant(false);
    }
    void defaults()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        BeltSky sky;
        QCOMPARE(sky.property(field.toUtf8().constData()), value);
    }

    // The project's look file holds every field, and at the defaults.
    void the_look_file_holds_the_defaults()
    {
        BeltSky defaults;
        BeltSky read;
        QVERIFY(read.read(QStringLiteral(QUIVERN_TEST_DATA_DIR "/belt_sky.json")));
        const QMetaObject* meta = read.metaObject();
        // QObject's own properties are taken off, which leaves the look's 68. A new field has to
        // raise this number, and also the 51 further down if it goes to the material.
        QCOMPARE(meta->propertyCount() - QObject::staticMetaObject.propertyCount(), 68);
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
            QCOMPARE(meta->property(i).read(&read), meta->property(i).read(&defaults));
    }

    // The scroll is focus * pattern_span * laps / length; x wraps at the span and y does not. With
    // the default span 6, one lap and length 1200, x 300 gives 1.5, and -300 gives -1.5, wrapped
    // to 4.5. With three laps, 400 gives exactly 6, which is 0 again.
    void follow_data()
    {
        QTest::addColumn<int>("laps");
        QTest::addColumn<QVector2D>("focus");
        QTest::addColumn<double>("length");
        QTest::addColumn<QVector2D>("drift");
        QTest::newRow("a quarter along") << 1 << QVector2D(300, 50) << 1200.0 << QVector2D(1.5f, 0.25f);
        QTest::newRow("behind the start wraps") << 1 << QVector2D(-300, 50) << 1200.0 << QVector2D(4.5f, 0.25f);
        QTest::newRow("the belt's end is its start") << 1 << QVector2D(1200, 0) << 1200.0 << QVector2D(0, 0);
        QTest::newRow("three laps: a third is a whole repeat") << 3 << QVector2D(400, 0) << 1200.0 << QVector2D(0, 0);
        QTest::newRow("three laps: a sixth is half one") << 3 << QVector2D(200, -20) << 1200.0 << QVector2D(3.0f, -0.3f);
        // (9, 9) is a marker and no real scroll: follow() must leave the drift as it was, and the
        // test swaps in the earlier value.
        QTest::newRow("no belt yet: nothing") << 1 << QVector2D(300, 50) << 0.0 << QVector2D(9, 9);
        QTest::newRow("negative length: nothing") << 1 << QVector2D(300, 50) << -5.0 << QVector2D(9, 9);
    }
    void follow()
    {
        QFETCH(int, laps);
        QFETCH(QVector2D, focus);
        QFETCH(double, length);
        QFETCH(QVector2D, drift);
        BeltSky sky;
        sky.setProperty("laps", laps);
        // Dividing by laps makes y come to 1 for each lap count: with three laps, 66.67 * 6 * 3 /
        // 1200.
        sky.follow(QVector2D(0, 200.0f / laps), 1200.0); // a known drift first: (0, 1)
        sky.follow(focus, length);
        const QVector2D expected = drift == QVector2D(9, 9) ? QVector2D(0, 1) : drift;
        // Compared within a fixed distance, because QCOMPARE's relative comparison of floats is
        // too strict around 0, which some rows expect.
        QVERIFY2(qAbs(sky.drift().x() - expected.x()) < 1e-5f && qAbs(sky.drift().y() - expected.y()) < 1e-5f,
                 qPrintable(QStringLiteral("%1, %2").arg(sky.drift().x()).arg(sky.drift().y())));
    }

    // The first follow() comes before the material exists and the second after it, so the drift
    // must be taken up at creation and also passed on later.
    void follow_moves_the_material()
    {
        BeltSky sky;
        sky.follow(QVector2D(300, 50), 1200.0);
        QVERIFY(sky.material());
        QCOMPARE(sky.material()->property("drift").value<QVector2D>(), QVector2D(1.5f, 0.25f));
        sky.follow(QVector2D(-300, 50), 1200.0);
        QCOMPARE(sky.material()->property("drift").value<QVector2D>(), QVector2D(4.5f, 0.25f));
    }

    void a_file_with_all_five_noise_fields_bakes_once()
    {
        BeltSky sky;
        QSignalSpy changed(&sky, &BeltSky::changed);
        QVERIFY(sky.read(fixture("all_noise.json")));
        // One signal per changed field: the five noise fields and band_center.
        QCOMPARE(changed.count(), 6);
        // Nothing has asked for the map yet, so reading the file costs no bake. material() causes
        // the first, and cloud_map() then returns the same map.
        QCOMPARE(sky.bakes(), 0);
        QVERIFY(sky.material());
        QCOMPARE(sky.bakes(), 1);
        QCOMPARE(sky.material()->property("band_center").toDouble(), 0.1);
        sky.cloud_map();
        QCOMPARE(sky.bakes(), 1);
        // With the material made, a noise change bakes at once; a whole file still bakes once.
        sky.setProperty("cloud_seed", 12);
        QCOMPARE(sky.bakes(), 2);
        // Setting the value already held is no change and costs no bake.
        sky.setProperty("cloud_seed", 12);
        QCOMPARE(sky.bakes(), 2);
        // The seed goes back from 12 to the file's own value, and the whole read costs one bake.
        QVERIFY(sky.read(fixture("all_noise.json")));
        QCOMPARE(sky.bakes(), 3);
        // A field outside the noise bakes nothing.
        sky.setProperty("cloud_tiles", 3);
        QCOMPARE(sky.bakes(), 3);
    }

    // Walks the properties by reflection, so a new field fails here until it is on the material or
    // belongs to a group that stays off it. Laps acts through the drift, and the noise fields act
    // through the baked map.
    void every_field_but_the_frame_and_laps_reaches_the_material()
    {
        BeltSky sky;
        QObject* material = sky.material();
        QVERIFY(material);
        const QMetaObject* meta = sky.metaObject();
        int pushed = 0;
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            const bool on_material = material->metaObject()->indexOfProperty(p.name()) >= 0;
            // The cloud_ prefix covers two kinds of field: the six named exceptions go to the
            // material, the rest shape the baked map.
            const bool noise = QByteArray(p.name()).startsWith("cloud_") && QByteArray(p.name()) != "cloud_tiles"
                && QByteArray(p.name()) != "cloud_base" && QByteArray(p.name()) != "cloud_detail"
                && QByteArray(p.name()) != "cloud_contrast" && QByteArray(p.name()) != "cloud_floor"
                && QByteArray(p.name()) != "cloud_edge";
            QCOMPARE(on_material, !is_frame(p) && !noise && QByteArray(p.name()) != "laps");
            if (on_material) {
                ++pushed;
                QCOMPARE(material->property(p.name()), p.read(&sky));
            }
        }
        // Of the 68 fields, 17 stay off the material. The fixed count also keeps the loop from
        // passing when fields drop out of both sides unnoticed.
        QCOMPARE(pushed, 51);
        QVERIFY(material->property("cloud_data").value<QQuick3DTextureData*>() == sky.cloud_map());
        // Edits of every group reach it at once, the arm's too.
        QSignalSpy changed(&sky, &BeltSky::changed);
        sky.setProperty("band_center", 0.25);
        sky.setProperty("core_color", QVector3D(1, 0, 0));
        sky.setProperty("star_gain", 2.0);
        sky.setProperty("pattern_span", 12.0);
        QCOMPARE(material->property("band_center").toDouble(), 0.25);
        QCOMPARE(material->property("core_color").value<QVector3D>(), QVector3D(1, 0, 0));
        QCOMPARE(material->property("star_gain").toDouble(), 2.0);
        QCOMPARE(material->property("pattern_span").toDouble(), 12.0);
        QCOMPARE(changed.count(), 4);
        // A frame field is not on the material, but it still emits changed() once, like the four
        // edits before it.
        sky.setProperty("tone_enabled", true);
        QCOMPARE(changed.count(), 5);
    }

    void the_cloud_map_is_normalised_and_tiles()
    {
        // The arguments are seed, features, octaves, gain and lacunarity. They have to equal the
        // defaults, because the last line compares this result with the map of an untouched sky.
        const std::vector<float> values = BeltSky::cloud_values(7, 2.5, 6, 0.55, 2.0);
        const int n = BeltSky::CLOUD_MAP_SIZE;
        QCOMPARE(values.size(), std::size_t(n * n));
        // The lowest and highest values must be exactly 0 and 1, so the noise is stretched over
        // the whole range before it is turned into bytes.
        QCOMPARE(*std::min_element(values.begin(), values.end()), 0.0f);
        QCOMPARE(*std::max_element(values.begin(), values.end()), 1.0f);
        // Across the wrap the image steps no more than between any two inner neighbours.
        float inner = 0, seam = 0;
        // inner collects the largest step between horizontal neighbours. seam collects the largest
        // step between the first and last column and between the first and last row; for the rows,
        // y serves as the column index.
        for (int y = 0; y < n; ++y) {
            for (int x = 1; x < n; ++x)
                inner = std::max(inner, std::abs(values[y * n + x] - values[y * n + x - 1]));
            seam = std::max(seam, std::abs(values[y * n] - values[y * n + n - 1]));
            seam = std::max(seam, std::abs(values[y] - values[(n - 1) * n + y]));
        }
        QVERIFY2(seam <= inner * 1.5f, qPrintable(QStringLiteral("seam %1, inner %2").arg(seam).arg(inner)));
        BeltSky sky;
        QQuick3DTextureData* map = sky.cloud_map();
        QCOMPARE(map->size(), QSize(n, n));
        QCOMPARE(map->format(), QQuick3DTextureData::R8);
        QCOMPARE(map->textureData(), BeltSky::cloud_bytes(values));
    }

    // A bake begun on a worker gives the map the fields read when the map is made: its own when
    // they held, a fresh bake when a noise field changed meanwhile.
    void a_bake_ahead_serves_only_the_fields_it_began_with()
    {
        // Bakes afresh from the fields the sky holds now, which gives the bytes its map must have
        // whichever way it was made.
        const auto baked = [](const BeltSky& sky) {
            return BeltSky::cloud_bytes(BeltSky::cloud_values(sky.property("cloud_seed").toInt(),
                sky.property("cloud_features").toDouble(), sky.property("cloud_octaves").toInt(),
                sky.property("cloud_gain").toDouble(), sky.property("cloud_lacunarity").toDouble()));
        };
        BeltSky kept;
        kept.bake_ahead();
        QCOMPARE(kept.cloud_map()->textureData(), baked(kept));
        // The count stays at 1, so the map took over the worker's result and did not bake a second
        // time.
        QCOMPARE(kept.bakes(), 1);
        kept.bake_ahead(); // the map is current: nothing begins
        QVERIFY(kept.material());
        QCOMPARE(kept.bakes(), 1);

        BeltSky changed;
        changed.bake_ahead();
        // The worker began with the old seed and octaves, so its result no longer fits and must
        // not end up in the map.
        changed.setProperty("cloud_seed", changed.property("cloud_seed").toInt() + 5);
        changed.setProperty("cloud_octaves", 3);
        QCOMPARE(changed.cloud_map()->textureData(), baked(changed));
        QVERIFY(changed.cloud_map()->textureData() != kept.cloud_map()->textureData());
    }

    // A field that cannot be used costs only itself: read() warns, keeps the default and still
    // returns true, while star_warm and pattern_span are taken from the same file.
    void a_damaged_file_keeps_defaults_field_by_field()
    {
        BeltSky sky;
        // ignoreMessage() also demands the message: the test fails if one of these four warnings
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("belt_sky: .*damaged.json: field \"laps\" .*"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("belt_sky: .*damaged.json: field \"star_cool\" .*"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("belt_sky: .*damaged.json: field \"nebula_far\" .*"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("belt_sky: .*damaged.json: field \"tone_enabled\" .*"));
        QVERIFY(sky.read(fixture("damaged.json")));
        QCOMPARE(sky.property("laps").toInt(), 1);
        QCOMPARE(sky.property("star_cool").value<QVector3D>(), QVector3D(0.62f, 0.74f, 1.0f));
        QCOMPARE(sky.property("star_warm").value<QVector3D>(), QVector3D(0.9f, 0.8f, 0.7f));
        QCOMPARE(sky.property("nebula_far").value<QVector3D>(), QVector3D(0.12f, 0.2f, 0.36f));
        QCOMPARE(sky.property("tone_enabled").toBool(), false);
        QCOMPARE(sky.property("pattern_span").toDouble(), 8.0);
        // Not an object, or no file: nothing changes and the caller words the line.
        BeltSky other;
        QVERIFY(!other.read(fixture("list.json")));
        QVERIFY(!other.read(fixture("missing.json")));
        // 6.0 is the default, so neither failed read left a trace.
        QCOMPARE(other.property("pattern_span").toDouble(), 6.0);
    }

    // Numbers that would blank or stop the sky are held to what the look's editor allows.
    void numbers_that_break_the_sky_are_held_to_their_ranges()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("broken_sky.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Four values are too low and one is too high. In file order they end at 0.5, 64, 32 and
        // 1, and star_gain is cut to 4.
        file.write(R"({"pattern_span": 0, "cells_fine": -4, "cells_mid": 0, "laps": 0, "star_gain": 1e300})");
        // Closed before the sky opens the same path, so that the buffered text has reached the
        // disk.
        file.close();
        for (const char* field : {"pattern_span", "cells_fine", "cells_mid", "laps", "star_gain"})
            QTest::ignoreMessage(QtWarningMsg,
                QRegularExpression(QStringLiteral("^belt_sky: .*broken_sky\\.json: field \"%1\" is .*held to").arg(QLatin1String(field))));
        BeltSky sky;
        QVERIFY(sky.read(path));
        QCOMPARE(sky.property("pattern_span").toDouble(), 0.5);
        QCOMPARE(sky.property("cells_fine").toInt(), 64);
        QCOMPARE(sky.property("cells_mid").toInt(), 32);
        QCOMPARE(sky.property("laps").toInt(), 1);
        QCOMPARE(sky.property("star_gain").toDouble(), 4.0);
        // The scroll stays a number and still wraps at the pattern's span.
        sky.follow(QVector2D(300.0f, 50.0f), 1200.0);
        QQuick3DObject* material = sky.material();
        QVERIFY(material);
        const QVector2D drift = material->property("drift").value<QVector2D>();
        QVERIFY(std::isfinite(drift.x()) && std::isfinite(drift.y()));
        // The span is now 0.5, so x is 300 * 0.5 / 1200 = 0.125. A span of 0 would leave no width
        // to wrap at.
        QCOMPARE(drift.x(), 0.125f);
        QVERIFY(std::abs(drift.y() - 50.0f * 0.5f / 1200.0f) < 1e-6f);
    }

    // Takes one view from no passes to passes with tone and glow off, then to both on, and back to
    // none. The switches tone_enabled, glow_enabled and debanding decide whether the view has a
    // frame; the numbers beside them do not.
    void apply_dresses_each_view_once_with_the_frame_settings()
    {
        BeltSky sky;
        auto view = _view();
        QVERIFY(view);
        QObject* environment = view->property("environment").value<QObject*>();
        QVERIFY(environment);
        for (int i = 0; i < 10; ++i)
            sky.apply(view.get());
        // apply() may be repeated on a view that is already dressed: ten calls leave one entry,
        // and one dome with one material.
        QCOMPARE(sky.dressed_count(), 1);
        QObject* dome = sky.dome_of(view.get());
        QVERIFY(dome);
        QCOMPARE(QQmlListReference(dome, "materials").count(), 1);
        QVERIFY(QQmlListReference(dome, "materials").at(0) == sky.material());
        QCOMPARE(qobject_cast<QQuick3DObject*>(dome)->parentItem(), view->property("scene").value<QQuick3DObject*>());
        // Defaults: Qt's own linear mapping and no passes.
        QCOMPARE(environment->property("tonemapMode").toInt(), 1);
        QVERIFY(!sky.frame_of(view.get()));
        QCOMPARE(QQmlListReference(environment, "effects").count(), 0);

        // Tone off: whatever the mapper fields hold, the passes map linearly at 1 and 1.
        sky.setProperty("tonemap", 2);
        sky.setProperty("exposure", 2.5);
        sky.setProperty("glow_strength", 3.0);
        // This switch is what brings the frame in; the mapper and glow values set above ask for no
        // pass by themselves.
        sky.setProperty("debanding", true);
        QObject* frame = sky.frame_of(view.get());
        QVERIFY(frame);
        QCOMPARE(QQmlListReference(environment, "effects").count(), 1);
        // With the passes in place, Qt's own mapping goes to 0, which is none; otherwise the
        // picture would be mapped twice.
        QCOMPARE(environment->property("tonemapMode").toInt(), 0);
        QCOMPARE(frame->property("tonemap").toInt(), 0);
        QCOMPARE(frame->property("exposure").toDouble(), 1.0);
        QCOMPARE(frame->property("white").toDouble(), 1.0);
        QCOMPARE(frame->property("deband").toBool(), true);
        // The passes encode the whole view, so the sky stops encoding itself.
        QCOMPARE(sky.material()->property("encode_srgb").toBool(), false);
        // Glow off: the glow numbers are not written.
        QCOMPARE(frame->property("glow_on").toBool(), false);
        // The frame keeps its own 0.9 although the sky already holds 3.0. The number is passed on
        // once the glow is switched on.
        QCOMPARE(frame->property("glow_strength").toDouble(), 0.9);

        sky.setProperty("tone_enabled", true);
        sky.setProperty("glow_enabled", true);
        // Switching the glow lists a new frame (the renderer would keep the old passes).
        QObject* first = frame;
        // The frame has to be fetched again, because the earlier pointer belongs to the replaced
        // one; from here on it is only compared.
        frame = sky.frame_of(view.get());
        QVERIFY(frame && frame != first);
        QVERIFY(QQmlListReference(environment, "effects").at(0) == frame);
        // The mapper and exposure set while tone was off were held by the sky and take effect now.
        QCOMPARE(frame->property("tonemap").toInt(), 2);
        QCOMPARE(frame->property("exposure").toDouble(), 2.5);
        QCOMPARE(frame->property("glow_on").toBool(), true);
        QCOMPARE(frame->property("glow_strength").toDouble(), 3.0);
        QCOMPARE(QQmlListReference(environment, "effects").count(), 1);

        // Every pass off again: the passes leave the view, Qt maps again.
        sky.setProperty("tone_enabled", false);
        sky.setProperty("glow_enabled", false);
        sky.setProperty("debanding", false);
        // Mapper 2, exposure 2.5 and glow strength 3.0 are still set at this point, and no pass
        // stays on their account.
        QCOMPARE(QQmlListReference(environment, "effects").count(), 0);
        QCOMPARE(environment->property("tonemapMode").toInt(), 1);
        // No pass is left to encode the picture, so the sky does it again; left in linear values,
        // it would look too dark.
        QCOMPARE(sky.material()->property("encode_srgb").toBool(), true);
    }

    void a_freed_view_is_dropped_at_the_next_frame_change()
    {
        BeltSky sky;
        auto kept = _view();
        auto gone = _view();
        sky.apply(kept.get());
        sky.apply(gone.get());
        QCOMPARE(sky.dressed_count(), 2);
        // Freeing the view does not touch the sky. The next change of a frame field goes over the
        // dressed views and drops the dead one instead of writing to it.
        gone.reset();
        sky.setProperty("glow_enabled", true);
        QCOMPARE(sky.dressed_count(), 1);
        QVERIFY(sky.frame_of(kept.get()));
        // A null view is ignored and adds no entry.
        sky.apply(nullptr);
        QCOMPARE(sky.dressed_count(), 1);
    }

    // The sky lives in the inner block, so it is destroyed while the view is still there. Its
    // frame has to leave the effects list, or the environment would go on listing an object that
    // is gone.
    void a_sky_dropped_before_its_view_takes_its_passes_along()
    {
        auto view = _view();
        QObject* environment = view->property("environment").value<QObject*>();
        {
            BeltSky sky;
            sky.setProperty("debanding", true);
            sky.apply(view.get());
            QCOMPARE(QQmlListReference(environment, "effects").count(), 1);
        }
        QCOMPARE(QQmlListReference(environment, "effects").count(), 0);
    }

    // Last: the shared look is read once from the data folder.
    void the_shared_look_without_its_file_logs_one_line()
    {
        QTemporaryDir empty;
        // Has to be set before the first call to shared() in the process, since a look read
        // earlier would be handed out again and this folder would not count.
        qputenv("QUIVERN_DATA_DIR", empty.path().toLocal8Bit());
        const QString line = QStringLiteral("belt_sky: %1 cannot be read, the backdrop runs on the script's defaults")
                                 .arg(empty.filePath(QStringLiteral("belt_sky.json")));
        // A plain string must match the logged line exactly, path included, unlike the patterns
        // used in the tests above.
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(line));
        BeltSky* sky = BeltSky::shared();
        QVERIFY(sky);
        // Even without its file the shared look is handed out, at its defaults, and a second call
        // returns the same object.
        QCOMPARE(BeltSky::shared(), sky);
        QCOMPARE(sky->property("cells_fine").toInt(), 1400);
        qunsetenv("QUIVERN_DATA_DIR");
    }
};

int main(int argc, char** argv)
{
    // Declared before the suite, which holds a QQmlEngine, so the application exists first and is
    // destroyed last.
    QGuiApplication app(argc, argv);
    TestBeltSky suite;
    return QTest::qExec(&suite, argc, argv);
}
#include "test_belt_sky.moc"
