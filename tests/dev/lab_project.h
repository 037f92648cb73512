#pragma once

#include "dev/project_root.h"
#include "planetgen/planet_presets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A throw-away project folder for one test: data/ with the preset families, server/tables, and
// the labs' root and the preset catalogue pointed at it.
class LabProject {
public:
    LabProject()
    {
        for (const char* sub : {"data/planets", "data/asteroids", "data/atmospheres", "data/clouds", "data/waters",
                                "server/tables"})
            QDir().mkpath(path(QString::fromLatin1(sub)));
        ProjectRoot::set(_dir.path());
        PlanetPresets::set_data_dir(path(QStringLiteral("data")));
    }
    ~LabProject()
    {
        ProjectRoot::set(QString());
        PlanetPresets::set_data_dir(QString());
    }

    QString path(const QString& relative) const { return QDir(_dir.path()).filePath(relative); }

    void write(const QString& relative, const QByteArray& text) const
    {
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QByteArray read(const QString& relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A file of the tests' fixtures copied in under the same project-relative path.
    void copy_fixture(const QString& fixture, const QString& relative) const
    {
        QFile from(QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/dev/fixtures/") + fixture);
        QVERIFY2(from.open(QIODevice::ReadOnly), qPrintable(fixture));
        write(relative, from.readAll());
    }
    // The small preset catalogue of the fixtures (grounds 1, 2 and 4, one glow, weather and sea,
    // asteroids 1, 2 and 4) copied into data/.
    void copy_presets() const
    {
        const QDir from(QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/dev/fixtures/project"));
        for (const QString& family : from.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const QString& file : QDir(from.filePath(family)).entryList(QDir::Files))
                QFile::copy(from.filePath(family + QLatin1Char('/') + file), path(QStringLiteral("data/") + family + QLatin1Char('/') + file));
        }
        PlanetPresets::reload();
    }
    // A fixture's text, for byte-exact comparisons.
    static QByteArray fixture(const QString& name)
    {
        QFile file(QStringLiteral(QUIVERN_TEST_SOURCE_DIR "/tests/dev/fixtures/") + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir _dir;
};
