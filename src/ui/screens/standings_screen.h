#pragma once

#include "core/standings_page.h"
#include "ui/screens/sample_rows.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class Game;
class TouchScroll;

// The full screen that ranks every player by points, 25 rows a page, with the player's own
// place above the list. Each opening starts a new generation: a page still on its way from an
// earlier opening is dropped when it lands. Its layout (screens/StandingsScreen.qml) holds the
// list "Rows" (whose first child is the sample StandingRow), the labels "Yours" and "Empty" and
// the buttons "More" and "Close".
class StandingsScreen : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(StandingsScreenItem)
    Q_PROPERTY(int rows_shown READ rows_shown NOTIFY rows_changed)
    Q_PROPERTY(int row_count READ row_count NOTIFY rows_changed)
public:
    static constexpr int PAGE = 25;

    explicit StandingsScreen(QQuickItem* parent = nullptr);

    // Starts over from the first place.
    Q_INVOKABLE void open();

    int rows_shown() const { return _shown; }
    int row_count() const { return _count; }
    bool asking() const { return _in_flight; }

signals:
    void closed();
    void place_requested(int cx, int cy);
    void rows_changed();

protected:
    void componentComplete() override;

private slots:
    void _more();
    void _say_yours();

private:
    QCoro::Task<> _take_page(int from);
    void _fold_in(const StandingsPage& page);
    void _yours(const QString& key, const QStringList& args = {});

    QPointer<Game> _game;
    SampleRows _rows;
    QPointer<QQuickItem> _yours_label;
    QPointer<QQuickItem> _more_button;
    QPointer<QQuickItem> _empty;
    QPointer<QQuickItem> _close;
    QPointer<TouchScroll> _scroll;
    int _shown = 0;
    int _count = 0;
    bool _in_flight = false;
    int _generation = 0;
    // The own line as a key and its arguments, so that a language change says it again.
    QString _yours_key;
    QStringList _yours_args;
};
