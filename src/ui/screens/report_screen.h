#pragma once

#include "net/planet_report.h"
#include "net/planet.h"
#include "ui/screens/row_pool.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Game;
class ReportDoc;

// What the player knows of one planet: name, kind, address and the age of the newest report,
// that report laid out, the acts (show on the map, send a spy) and the flight log, an overlay
// listing every report of the planet newest first, fed older pages from the server as it is
// scrolled, and showing any one of them. Its layout is screens/ReportScreen.qml.
class ReportScreen : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ReportScreenItem)
public:
    // How near (px) the end of the log's list may come below its visible part before the next
    // page is asked for.
    static constexpr double FEED_AHEAD = 220.0;
    static inline const QString LOOK_ROW = QStringLiteral("qrc:/Quivern/Screens/screens/MailRow.qml");

    explicit ReportScreen(QQuickItem* parent = nullptr);

    // Shows the planet, forgetting a report chosen in the log; before the layout is complete it
    // waits until it is.
    Q_INVOKABLE void open(int planet_id);
    // The object whose can_scout() decides at each refresh whether "Scout" shows.
    Q_INVOKABLE void gate_scout(QObject* gate);
    void gate_scout(std::function<bool()> answer);
    Q_INVOKABLE void close_log();

    int planet_id() const { return _planet_id; }
    bool log_open() const { return _log_open; }
    double log_at() const { return _log_at; }
    // Rows of the log's list made so far (tests: a rebuild reuses them).
    int rows_made() const { return _rows.made(); }

signals:
    void closed();
    void map_requested(int planet_id);
    void scout_requested(int planet_id);

protected:
    void componentComplete() override;

private slots:
    void _on_back();
    void _open_log();
    void _refresh();
    void _refresh_ages();
    void _feed();
    void _on_looks_loaded(int planet_id);
    void _on_state_advanced();
    void _on_close();
    void _ask_map();
    void _ask_scout();
    void _on_row_clicked();
    void _retitle();

private:
    void _step_back();
    void _blank();
    void _refresh_log(const std::shared_ptr<Planet>& planet, const PlanetReport::List& reports);
    void _build_list(const PlanetReport::List& reports);
    void _choose(double at);
    void _after_frame(std::function<void()> then);
    static QString _gist(const PlanetReport& report);

    QPointer<Game> _game;
    int _planet_id = -1;
    bool _log_open = false;
    double _log_at = -1.0;
    double _log_face = -2.0;
    std::function<bool()> _scoutable = [] { return false; };
    // Reports held when the last page was asked for: a page that adds none ends the feed.
    int _held_when_asked = -1;
    bool _started = false;
    // A page added no report: the log asks no more until it is opened again.
    bool _stalled = false;

    QPointer<QQuickItem> _back, _name, _kind, _link, _age, _acts, _on_map, _scout, _looks;
    QPointer<ReportDoc> _doc;
    QPointer<QQuickItem> _log, _veil, _when, _log_who, _log_link, _close, _log_scroll, _look_list;
    QPointer<ReportDoc> _log_doc;
    RowPool _rows{LOOK_ROW};
};
