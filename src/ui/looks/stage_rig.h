#pragma once

#include <QSize>

class QObject;
class QQuickItem;
class QQuickWindow;

// Shows an offscreen 3D view (a View3D rendering into its own texture) inside a 2D picture
// control, renders it only while it is seen, and sizes it to the screen's pixels. Qt renders an
// offscreen view at its own item size times the window's device pixel ratio, so the view's item
// is sized in those pixels and scaled to fill the picture.
class StageRig {
public:
    StageRig() = delete;

    static constexpr QSize IDLE_SIZE{2, 2};

    // The picture shows the view's image (premultiplied alpha, as Qt's offscreen views hand it)
    // and the view multisamples at `msaa` (2, 4 or 8; anything else switches it off).
    static void mount(QQuickItem* stage, QQuickItem* screen, int msaa);
    // The view renders while seen and not at all otherwise.
    static void watch(QQuickItem* stage, bool seen);
    // Sizes the view to the control's size times clamp(scale_of(control), 1, most), each side
    // rounded up to a whole pixel; a size of 0 on either side, or the size it has, changes nothing.
    static void fit(QQuickItem* control, QQuickItem* stage, double most);
    // Shrinks the view to IDLE_SIZE while it is not used.
    static void release(QQuickItem* stage);
    // Pixels per layout unit where the node is shown: the horizontal scale of its transform to
    // the window times the window's pixel ratio; 1 without a window or for a scale not above 0.
    static double scale_of(const QQuickItem* node);
    // The view's render size in pixels.
    static QSize pixels_of(const QQuickItem* stage);

    // Frees a node of a 3D scene, or a whole offscreen view, once the window has drawn a frame
    // without it: it leaves the scene now and is deleted after the window's next sync. (Qt 6.4
    // may still be drawing the last frame from the scene's data while the GUI thread frees it.)
    // Without a window it is freed at once.
    static void free_after_sync(QObject* node, QQuickWindow* window);

    // Sets an enum property by the name of its value; false when there is no such property or value.
    static bool set_enum(QObject* object, const char* property, const char* key);

private:
    static void _resize(QQuickItem* stage, QSize pixels);
    static double _ratio(const QQuickItem* item);
};
