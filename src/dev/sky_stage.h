#pragma once

class BeltSky;
class QQuick3DObject;
class QQuickItem;

// The sky lab's frame maker: one 3D view with a world of its own, its camera "Eye" and its
// environment "Look", lit by the shared sun look (ambient and background, no lamp) and, given a
// sky, with that sky behind it, aimed as the map's camera.
class SkyStage {
public:
    SkyStage() = delete;

    // A new view made with the engine of `near`; it belongs to the caller. Null, with an error
    // line, when it cannot be made.
    static QQuickItem* stand(const QQuickItem* near, BeltSky* sky);
    static QQuick3DObject* eye(const QQuickItem* view);
    // Turns the eye to (pitch, yaw, 0) degrees and gives it that vertical field of view.
    static void aim(QQuickItem* view, double pitch, double yaw, double fov);
};
