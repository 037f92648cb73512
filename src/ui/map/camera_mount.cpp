/*
 * Copies a pose onto a camera node through its named properties, narrowing the vectors from double
 * to float; a null camera is ignored and nothing is kept between calls.
 */
#include "ui/map/camera_mount.h"

#include "ui/map/camera_pose.h"

#include <QObject>
#include <QVariant>
#include <QVector3D>

namespace {
QVector3D vector_of(const Vec3d& v)
{
    return QVector3D(float(v.x), float(v.y), float(v.z));
}
}

void CameraMount::place(QObject* camera, const CameraPose& pose)
{
    if (!camera)
        return;
    camera->setProperty("position", vector_of(pose.position));
    camera->setProperty("eulerRotation", vector_of(pose.euler_degrees));
    camera->setProperty("fieldOfView", pose.fov_degrees);
    camera->setProperty("clipNear", pose.clip_near);
    camera->setProperty("clipFar", pose.clip_far);
}
