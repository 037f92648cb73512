#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class Bench;
class Inspector;
class QQuickItem;
class QQuickView;
class QQuick3DObject;

// The window of `quivern-lab`: the bench's 3D scene in a view on the left, its inspector on the
// right. It loads the bench's state file before the scene and writes it when the window closes,
// and drives the bench's frame work only while the bench has something moving.
class LabHost : public QObject {
    Q_OBJECT
public:
    // The benches there are, by the word that names them on the command line.
    static QStringList bench_names();
    static std::unique_ptr<Bench> make_bench(const QString& name);

    explicit LabHost(Bench* bench, QObject* parent = nullptr);
    ~LabHost() override;

    // Builds the window and the scene; false, with an error line, when a layout does not load.
    bool open();
    QQuickView* window() const { return _view.get(); }
    Bench* bench() const { return _bench; }
    Inspector* inspector() const { return _inspector; }
    QQuickItem* preview() const;

    // The project's bundled fonts, so the labs look the same whatever the machine has.
    static void load_fonts();

private:
    void _tick();
    void _wake();

    QPointer<Bench> _bench;
    Inspector* _inspector = nullptr;
    std::unique_ptr<QQuickView> _view;
    QQuick3DObject* _scene = nullptr;
    QTimer _frames;
    QElapsedTimer _clock;
};
