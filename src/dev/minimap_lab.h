#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <memory>

class FrameDriver;
class Game;
class QQmlApplicationEngine;
class QQuickItem;
#include <QQuickWindow>
class Sfx;

// The minimap bench, a played bench: the whole client against a live game server. Once a belt
// has come, it opens the map on the home planet with the wide map (or, with "strip", the header
// strip) and lays over it a panel of colour pickers and sliders for the minimap look, with a
// Save button; the look's change notice redraws both minimaps and the territory at once.
// "minimap [strip] [shot]": with "shot" it saves minimap_lab.png in the user data folder after
// SETTLE_FRAMES frames, prints its path and finishes with code 0. No belt within BELT_WAIT
// seconds finishes with code 1; a run without a display draws nothing and finishes with 0.
class MinimapLab : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rows_changed)
    Q_PROPERTY(int tap_min READ tap_min CONSTANT)
public:
    static constexpr double BELT_WAIT = 8.0;
    static constexpr double ZOOM = 800.0;
    static constexpr int SETTLE_FRAMES = 240;
    static constexpr const char* SCREEN = "qrc:/Quivern/main.qml";
    static constexpr const char* PANEL = "qrc:/Quivern/Dev/dev/MinimapPanel.qml";

    // The game starts connecting here, as at every program start.
    explicit MinimapLab(const QStringList& arguments, QObject* parent = nullptr);
    ~MinimapLab() override;

    // Starts the bench; false with an error line when the client cannot start.
    bool open();
    QQuickWindow* window() const { return _window; }
    QString caption() const;
    static int tap_min();

    // The panel's rows, one map each: "kind" ("colour" or "number"), "name", "index" (the
    // element of a colour list, -1 otherwise), "caption", "value", and for numbers "min",
    // "max", "step", "integer".
    QVariantList rows() const;
    Q_INVOKABLE void set_colour(const QString& name, int index, const QColor& colour);
    Q_INVOKABLE void set_number(const QString& name, double value);
    Q_INVOKABLE QString number_caption(const QString& name) const;
    Q_INVOKABLE void save();

signals:
    void rows_changed();
    // The bench is done: the program's exit code.
    void finished(int code);

private:
    void _wait_for_belt(double delta);
    void _open_map();
    void _build_panel();
    void _settle();

    QStringList _arguments;
    std::unique_ptr<Sfx> _sfx;
    std::unique_ptr<Game> _game;
    std::unique_ptr<FrameDriver> _frames;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    QPointer<QQuickWindow> _window;
    QPointer<QQuickItem> _panel;
    double _waited = 0.0;
    bool _waiting = false;
    bool _state_seen = false;
    bool _wide = false;
    int _settled = 0;
};
