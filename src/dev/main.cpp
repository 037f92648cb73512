// quivern-lab: opens one developer bench in a window. "quivern-lab planet", "quivern-lab asteroid";
// "--project <folder>" names the project tree the bench reads and writes.
#include "dev/bench.h"
#include "dev/lab_host.h"
#include "dev/project_root.h"

#include "planetgen/planet_presets.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Quivern_LooksPlugin)
Q_IMPORT_QML_PLUGIN(Quivern_DevPlugin)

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
    if (!bench) {
        std::fprintf(stderr, "usage: quivern-lab <%s> [--project <folder>]\n",
                     qPrintable(LabHost::bench_names().join(QLatin1Char('|'))));
        return 2;
    }
    // The benches write into the project they were pointed at, its presets included.
    PlanetPresets::set_data_dir(ProjectRoot::file(QStringLiteral("data")));
    qputenv("QUIVERN_DATA_DIR", ProjectRoot::file(QStringLiteral("data")).toLocal8Bit());
    LabHost::load_fonts();
    LabHost host(bench.get());
    if (!host.open())
        return 1;
    return app.exec();
}
