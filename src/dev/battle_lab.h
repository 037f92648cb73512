#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

#include "ui/battle/battle_screen.h"
class Mine;
class Planet;
class QQuickItem;
class QQuickView;
class ShipDef;

// The battle bench, a played bench: four fixed fights replayed on the game's own battle screen
// over a test planet or a test asteroid, with a slider for every ranged number of the replay
// knobs and a Save button for them; a caption reports each staging. "battle [fight] [shot
// [moment]]": with "shot" it captures one moment of the fight as battle_lab_<fight>.png in the
// user data folder, prints its path and the caption, and finishes with code 0.
class BattleLab : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList fights READ fight_names CONSTANT)
    Q_PROPERTY(QVariantList knobs READ knobs CONSTANT)
    Q_PROPERTY(QString caption READ caption NOTIFY caption_changed)
    Q_PROPERTY(int tap_min READ tap_min CONSTANT)
public:
    static constexpr int FIGHT_COUNT = 4;
    static constexpr double PANEL_WIDTH = 420.0;
    static constexpr double KNOB_HEIGHT = 44.0;
    static constexpr const char* SCENE = "qrc:/Quivern/Dev/dev/battle_lab.qml";

    explicit BattleLab(const QStringList& arguments, QObject* parent = nullptr);
    ~BattleLab() override;

    // The fight a first argument names: a whole number held within 0..3, 0 when it is none.
    static int fight_of(const QString& argument);
    // The moment a third argument names, in seconds; none (with an error line) when it is no
    // real number.
    static std::optional<double> moment_of(const QString& argument);
    // The moment captured without one: the lead-in and half a round of the replay knobs.
    static double default_moment();
    static QString fight_name(int fight);
    static QStringList fight_names();
    // The battle of a fight as the server would send it inside a news event.
    static QByteArray fight_view(int fight);
    static std::shared_ptr<Planet> rock();
    static std::shared_ptr<Mine> ore();

    // Builds the window; false with an error line when the scene does not load.
    bool open();
    QQuickView* window() const { return _view.get(); }
    BattleScreen* screen() const { return _screen; }
    int shown() const { return _shown; }
    QString caption() const { return _caption; }
    QVariantList knobs() const;
    static int tap_min();

    Q_INVOKABLE void show(int fight);
    // Sets a knob of the replay to a slider's value and stages the fight again.
    Q_INVOKABLE void set_knob(const QString& name, double value);
    Q_INVOKABLE QString knob_caption(const QString& name) const;
    Q_INVOKABLE void save();
    // Captures the shown fight at `moment` (held within the film) and finishes.
    void capture(double moment);

signals:
    void caption_changed();
    // The bench is done (after a capture): the program's exit code.
    void finished(int code);

private:
    QStringList _arguments;
    std::unique_ptr<QQuickView> _view;
    QPointer<BattleScreen> _screen;
    std::unique_ptr<QObject> _frames;
    QList<std::shared_ptr<ShipDef>> _defs;
    int _shown = 0;
    QString _caption;
};
