#pragma once

#include "net/planet_report.h"
#include "ui/screens/row_pool.h"

#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class GameData;

// One scouting report laid out in sections: stores, works, fleet, science and yield, each as
// deep as the report tells it. Its layout (screens/ReportDoc.qml) holds the label "Empty", the
// sections "SecStores", "SecWorks", "SecFleet", "SecScience", "SecYield" and in them the lists
// "StoreList", "WorksList", "FleetList", "ScienceList", "YieldList" of report lines.
class ReportDoc : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ReportDocItem)
public:
    static inline const QString REPORT_ROW = QStringLiteral("qrc:/Quivern/Screens/screens/ReportLine.qml");

    // One line of a section: its icon (none: hidden), its name and its value, both as shown.
    struct Line {
        QUrl icon;
        QString name;
        QString value;
    };

    explicit ReportDoc(QQuickItem* parent = nullptr);

    // Lays the report out; called before the layout is complete, it takes effect once it is.
    void show_report(std::shared_ptr<const PlanetReport> report);
    // Hides "Empty" and every section; waits likewise.
    Q_INVOKABLE void blank();

    // The lines of each section for a report, as the document writes them (data may be null).
    static QVector<Line> store_lines(const PlanetReport& report);
    static QVector<Line> works_lines(const PlanetReport& report, const GameData* data);
    static QVector<Line> fleet_lines(const PlanetReport& report, const GameData* data);
    static QVector<Line> science_lines(const PlanetReport& report, const GameData* data);
    static QVector<Line> yield_lines(const PlanetReport& report);

protected:
    void componentComplete() override;

private slots:
    void _retitle();

private:
    void _apply();
    void _write(QQuickItem* list, const QVector<Line>& lines);

    QPointer<QQuickItem> _empty;
    QPointer<QQuickItem> _sections[5];
    QPointer<QQuickItem> _lists[5];
    RowPool _lines{REPORT_ROW};
    // What to show once complete: a report, or nothing (blank).
    std::optional<std::shared_ptr<const PlanetReport>> _pending;
};
