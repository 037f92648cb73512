#pragma once

class QObject;
struct CameraPose;

// Sets a 3D view's perspective camera to the camera model's placement. The camera is reached by
// its QML properties, so any perspective camera node serves.
class CameraMount {
public:
    static void place(QObject* camera, const CameraPose& pose);
};
