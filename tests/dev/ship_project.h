#pragma once

#include "dev/lab_files.h"
#include "dev/ship_baker.h"
#include "lab_project.h"

#include <boost/json/object.hpp>

#include <QDir>
#include <QFile>

// A lab project for the ship baker and the ship lab: the class "barge" of a given hull length
// in data/ships, the models made by scripts/make_ship_fixtures.py under models/ and their map
// folders under maps/.
inline constexpr const char* SHIP_FIXTURES = QUIVERN_TEST_SOURCE_DIR "/tests/dev/fixtures/ships/";

struct ShipProject : LabProject {
    // The class "barge" with the given hull length and a key of its own ("note") to keep.
    explicit ShipProject(double hull_length = 2.0)
    {
        QDir().mkpath(path(QStringLiteral("data/ships")));
        write(QStringLiteral("data/ships/barge.json"),
              QStringLiteral("{\n\t\"id\": \"barge\",\n\t\"display_name\": \"SHIP_BARGE\",\n\t\"hull_length\": %1,\n"
                             "\t\"note\": \"kept\"\n}\n").arg(hull_length).toUtf8());
        const QDir from(QString::fromLatin1(SHIP_FIXTURES));
        QDir().mkpath(path(QStringLiteral("models")));
        for (const QString& model : from.entryList({QStringLiteral("*.glb")}, QDir::Files))
            QFile::copy(from.filePath(model), path(QStringLiteral("models/") + model));
        for (const QString& folder : from.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QDir().mkpath(path(QStringLiteral("maps/") + folder));
            for (const QString& file : QDir(from.filePath(folder)).entryList(QDir::Files))
                QFile::copy(from.filePath(folder + QLatin1Char('/') + file), path(QStringLiteral("maps/%1/%2").arg(folder, file)));
        }
    }

    // The class's maps folder and model, as the bench's knobs name them.
    static QString model(const QString& name) { return name.isEmpty() ? QString() : QStringLiteral("models/%1.glb").arg(name); }
    static QString maps(const QString& name) { return name.isEmpty() ? QString() : QStringLiteral("maps/") + name; }

    // A baker on "barge" with the model and maps folder named.
    ShipBaker baker(const QString& model_name, const QString& maps_name = {}, double yaw = 0.0) const
    {
        ShipBaker out;
        out.settings.source = ShipProject::model(model_name);
        out.settings.maps_dir = ShipProject::maps(maps_name);
        out.settings.yaw_degrees = yaw;
        out.load_class();
        return out;
    }

    boost::json::object json(const QString& relative) const
    {
        boost::json::object out;
        LabFiles::parse_object(read(relative), out);
        return out;
    }
};
