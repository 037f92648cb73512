// quivern-lab: opens one developer bench in a window. "quivern-lab planet", "quivern-lab asteroid",
// "quivern-lab sfx"; the played bench "quivern-lab battle [fight] [shot [moment]]" runs on the
// game's own battle screen; "quivern-lab minimap [strip] [shot]" runs the whole client against its
// server with a panel for the minimap look. "--project <folder>" names the project tree the bench
// reads and writes.
#include "dev/battle_lab.h"
#include "dev/bench.h"
#include "dev/lab_host.h"
#include "dev/minimap_lab.h"
#include "dev/project_root.h"
#include <QQuickView>
#include "dev/ship_fx_lab.h"

#include "planetgen/planet_presets.h"
#include "core/text_tables.h"
#include "ui/shell/theme.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(QuivernPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_MapPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_BattlePlugin)
Q_IMPORT_QML_PLUGIN(Quivern_DevPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_ScreensPlugin)

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("quivern-lab"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QStringList arguments = app.arguments().mid(1);
    QString error;
    if (!ProjectRoot::take_arguments(arguments, &error)) {
        std::fprintf(stderr, "quivern-lab: %s\n", qPrintable(error));
        return 2;
    }
    const QString word = arguments.value(0);
    std::unique_ptr<Bench> bench = LabHost::make_bench(word);
    const bool played = word == QLatin1String("battle") || word == QLatin1String("minimap");
    if (!bench && !played) {
        std::fprintf(stderr, "usage: quivern-lab <%s> [--project <folder>]\n"
                             "       quivern-lab battle [fight] [shot [moment]] [--project <folder>]\n"
                             "       quivern-lab minimap [strip] [shot] [--project <folder>]\n",
                     qPrintable(LabHost::bench_names().join(QLatin1Char('|'))));
        return 2;
    }
    // The benches write into the project they were pointed at, its presets included.
    PlanetPresets::set_data_dir(ProjectRoot::file(QStringLiteral("data")));
    qputenv("QUIVERN_DATA_DIR", ProjectRoot::file(QStringLiteral("data")).toLocal8Bit());
    if (word == QLatin1String("minimap")) {
        TextTables::install();
        Theme::instance()->load_fonts();
        MinimapLab lab(arguments.mid(1));
        QObject::connect(&lab, &MinimapLab::finished, &app, &QCoreApplication::exit, Qt::QueuedConnection);
        if (!lab.open())
            return 1;
        return app.exec();
    }
    if (!bench) {
        TextTables::install();
        Theme::instance()->load_fonts();
        BattleLab lab(arguments.mid(1));
        QObject::connect(&lab, &BattleLab::finished, &app, &QCoreApplication::exit, Qt::QueuedConnection);
        if (!lab.open())
            return 1;
        return app.exec();
    }
    LabHost::load_fonts();
    LabHost host(bench.get());
    if (!host.open())
        return 1;
    if (auto* effects = qobject_cast<ShipFxLab*>(bench.get())) {
        QObject::connect(effects, &ShipFxLab::finished, &app, &QCoreApplication::exit, Qt::QueuedConnection);
        effects->shoot(host.window(), arguments.mid(1));
    }
    return app.exec();
}
