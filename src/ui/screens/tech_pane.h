#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QVector>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class ResearchDef;
class TechRow;
class TouchScroll;

// The research pane: one branch at a time as a ladder of its levels (a TechRow each, level 1 at
// the top), tabs that choose the branch, and the science line. The ladder is folded to the levels
// that say something (the next level and those that unlock something); "Whole" shows the branch
// whole and then brings the next level into view. The pane follows Game by itself: it refreshes
// on Game::state_advanced and whenever it becomes visible, never while hidden, and it sends its
// one order, research of the next level, to Game::research itself.
//
// What a screen that holds it does:
// - places it (its layout, screens/TechPane.qml, is a TechPaneItem) and shows or hides it; the
//   pane catches up when shown;
// - calls fit_tabs(room) at start and on every change of the window's size, with the room for
//   the panes (unclamped);
// - may call refresh() (it does nothing while the pane is hidden).
// It needs nothing else and listens to no signal of the pane; the pane's signals say when it has
// chosen a branch, folded its ladder, laid out its tabs and refreshed.
//
// Layout: the grid "Tabs" (its columnSpacing is the tabs' gap), the labels "BranchTitle" and
// "BranchNote", the button "Whole", the scrolling container "Scroll" (a TouchScroll) holding the
// list "Levels", and the science line "ScienceTitle", "ScienceBar" (0 to 100), "ScienceTime".
// Tabs are made from screens/TechTab.qml (a button) and levels from screens/TechRow.qml.
class TechPane : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TechPaneItem)
    Q_PROPERTY(QString branch READ branch NOTIFY branch_chosen)
    Q_PROPERTY(bool whole READ whole NOTIFY ladder_folded)
    Q_PROPERTY(int tab_columns READ tab_columns NOTIFY tabs_laid)
public:
    // Columns of the tab grid when the room holds four of the widest tab, and otherwise.
    static constexpr int TABS_WIDE = 4;
    static constexpr int TABS_NARROW = 2;
    // A ladder longer than this is cut there, with one log line: the definitions are hand-made.
    static constexpr int LEVELS_MAX = 200;

    explicit TechPane(QQuickItem* parent = nullptr);

    // Keeps the room and lays out the tab grid for it.
    Q_INVOKABLE void fit_tabs(qreal room);
    // Redraws tabs, ladder and science line from Game; nothing while the pane is hidden.
    Q_INVOKABLE void refresh();

    QString branch() const { return _branch; }
    bool whole() const { return _whole; }
    int tab_columns() const { return _columns; }
    // The ladder's rows: row i shows level i + 1.
    QVector<TechRow*> rows() const;
    // The tab of a branch, or null.
    QQuickItem* tab(const QString& id) const;

signals:
    void branch_chosen();
    void ladder_folded();
    void tabs_laid();
    void refreshed();
    // The whole branch was unfolded and, a frame later, the next level's row brought into view.
    void next_level_shown(int level);

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private slots:
    void _on_tab_clicked();
    void _on_whole_clicked();
    void _on_state_advanced();
    void _on_language_changed();

private:
    struct Tab {
        QString id;
        QPointer<QQuickItem> button;
    };

    void _make_tabs();
    void _select(const QString& id);
    void _make_ladder(const std::shared_ptr<const ResearchDef>& def);
    void _lay_tabs();
    void _lay_ladder();
    void _show_note();
    int _next_level(const ResearchDef& def) const;
    void _after_frame(std::function<void()> then);
    void _bring_into_view(QQuickItem* row);

    QString _branch;
    QVector<Tab> _tab_buttons;
    QVector<QPointer<TechRow>> _rows;
    qreal _room = 0.0;
    bool _whole = false;
    int _columns = TABS_NARROW;

    QPointer<QQuickItem> _tabs;
    QPointer<QQuickItem> _branch_title;
    QPointer<QQuickItem> _branch_note;
    QPointer<QQuickItem> _whole_button;
    QPointer<TouchScroll> _scroll;
    QPointer<QQuickItem> _levels;
    QPointer<QQuickItem> _science_title;
    QPointer<QQuickItem> _science_bar;
    QPointer<QQuickItem> _science_time;
};
