#pragma once

#include "core/id_counts.h"
#include "ui/map/forecast_throttle.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class BaseState;
class Game;
class MapScreen;
class MissionPlan;
class PlaceLink;
class CapacityBar;
class QQmlComponent;
class ShipClass;
class ShipPick;

// The map overlay's panel that sends a fleet from one of the player's bases to the body selected
// on the map: it picks the base, lists one ShipPick row per class held there, preselects a fleet
// within the per-fleet caps of the cargo and war lines, asks `Game` for forecasts while the
// player edits it (throttled), shows the forecast or its refusal, and sends through `Game`. It
// holds no game state: ships, stocks, caps and fleet slots are read from `Game` when needed.
//
// Its layout (map/SendPanel.qml, the overlay's node "Send") holds the margin box "Frame" with the
// panel "Panel": "Title", "Back", the target line "Name", "Place" (a place link) and "Tail", the
// caps "CargoValue", "CargoTop", "CargoBar", "WarValue", "WarTop", "WarBar", the fleet's
// "Speed", "Capacity" and "Attack", the chip row "Bases", the list "List" inside the scroll area
// "Scroll", the forecast "Travel", "RowWork"/"Work", "CellCargo"/"Cargo", "RowSun"/"Sun",
// "RowSeen"/"Seen", "Fuel" and "Risk", the alert box "AlertBox" with "Refusal", the buttons
// "Send" and "Cancel", and the icon images "IconCargoCap" to "IconAlert".
class SendPanel : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SendPanelItem)
public:
    // What a fleet is sent to do; NONE is the ask of the closed panel.
    enum Ask { NONE = 0, MINE = 1, SCOUT = 2, SETTLE = 3, SPY = 4, RAID = 5 };
    Q_ENUM(Ask)

    static inline const QString LINE_CARGO = QStringLiteral("cargo");
    static inline const QString LINE_WAR = QStringLiteral("war");
    static constexpr double ESTIMATE_EVERY = ForecastThrottle::ESTIMATE_EVERY;
    static constexpr const char* ROW_LAYOUT = "qrc:/Quivern/Map/map/ShipPick.qml";
    static constexpr const char* CHIP_LAYOUT = "qrc:/Quivern/Map/map/SendChip.qml";

    // One row of the asks' table.
    struct AskRow {
        QString role;  // the class role a "role" fit asks for
        QString fits;  // "role", "fight", else "hold"
        bool one;      // preselect exactly one ship
        QString order; // "guns": preselect the strongest classes first
        QString at;    // "mine": the map's selected asteroid; "rock": its selected planet
        QString kind;  // the asked kind a forecast must carry to answer this ask
        QString title; // translation key of the panel's title
        QString fill;  // when set, preselection takes only classes of that line
    };
    // The row of an ask; null for NONE and for a value that is no ask.
    static const AskRow* ask_row(int ask);
    // Whether a ship of the class can fly the ask, and whether the base holds one that can: the
    // rule the panel picks its base by and the map offers its orders by.
    static bool fits(const AskRow& ask, const ShipClass* cls);
    static bool base_can_fly(const Game& game, const BaseState& base, const AskRow& ask);

    explicit SendPanel(QQuickItem* parent = nullptr);
    ~SendPanel() override;

    // The game the panel reads; the one made last when none is given before the layout completes.
    void set_game(Game* game);
    // Once, by the overlay: the map whose selection the panel serves.
    Q_INVOKABLE void bind(QObject* map);
    // Some base can fly the ask now.
    Q_INVOKABLE bool can_send(int ask) const;
    // Opens for the ask against the map's current target; nothing without a base or a target.
    Q_INVOKABLE void open(int ask);
    // A base chip's press: the fleet leaves from that base.
    Q_INVOKABLE void choose_base(int index);

public slots:
    void close();
    // The "Send" press: sends the fleet as composed and closes at once.
    void send();

public:
    int ask() const { return _ask; }
    int target_id() const { return _target; }
    int base() const { return _base; }
    // The rows in the order of the ship definitions.
    const QList<QPointer<ShipPick>>& rows() const { return _rows; }
    ShipPick* row(const QString& class_id) const;
    // The ships taken, only classes with a value above 0.
    IdCounts composition() const;
    const ForecastThrottle& throttle() const { return _throttle; }
    // Forecast requests the panel has made so far.
    int forecasts_asked() const { return _asked; }
    // The one-shot cooling timer: a real timer of ESTIMATE_EVERY unless a test starts its own
    // and calls `cooling_over` when its clock says the time has passed.
    void set_cooling_timer(std::function<void()> start);
    void cooling_over();

protected:
    void componentComplete() override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void _on_plan_ready();
    void _on_tick();
    void _on_row_changed();
    void _on_row_settled();
    void _on_chip();
    void _on_refused(const QString& what, const QString& reason, const QVariantMap& args);
    void _retext();

private:
    const AskRow* _row_of_ask() const { return ask_row(_ask); }
    std::shared_ptr<const ShipClass> _class_of(const QString& id) const;
    bool _is_cargo(const QString& id) const;
    bool _base_can_fly(int index, const AskRow& ask) const;
    int _choose_base(int ask) const;
    int _current_target(const AskRow& ask) const;
    bool _target_stands() const;
    int _ceiling_of(const ShipPick& row) const;
    void _refresh_ceilings();
    void _build_chips();
    void _build_rows();
    void _drop_rows();
    void _preselect();
    void _blank();
    void _write_caps();
    void _write_fuel();
    void _show_target();
    void _show_plan(const MissionPlan& plan);
    void _open_at(int ask, int base);
    void _rebuild_for_base();
    void _show_alert(const QString& said);
    void _fit_list();
    void _take_pointer();
    bool _ask_forecast();
    QCoro::Task<> _forecast(int serial, int ask, int target, IdCounts ships, int base);
    QCoro::Task<> _dispatch(int ask, int target, IdCounts ships, int base);
    QQuickItem* _node(const char* name) const;

    QHash<QString, QPointer<QQuickItem>> _nodes;
    QPointer<PlaceLink> _place;
    QPointer<Game> _game;
    QPointer<MapScreen> _map;
    int _ask = NONE;
    int _target = -1;
    int _base = 0;
    QList<QPointer<ShipPick>> _rows;
    QList<QPointer<QQuickItem>> _chips;
    QPointer<QQmlComponent> _row_component;
    QPointer<QQmlComponent> _chip_component;
    double _fuel = 0.0;
    bool _fuel_known = false;
    // The last forecast shown, for a change of language.
    std::shared_ptr<const MissionPlan> _shown;
    ForecastThrottle _throttle;
    std::function<void()> _start_cooling;
    int _asked = 0;    // serial of the forecast asked last
    int _answered = 0; // serial of the forecast whose request ended last
    // A send awaits its answer: a second press sends nothing. What it was, to come back with
    // the server's reason should it be refused.
    bool _sending = false;
    int _sent_ask = NONE;
    int _sent_target = -1;
    int _sent_base = -1;
    // The reason the last send was refused, shown until the fleet or its base changes.
    QString _send_refusal;
    bool _complete = false;
};
