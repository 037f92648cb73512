#pragma once

#include <boost/json/object.hpp>

#include <QString>

class QObject;

// The file operations every lab shares: writing a tuned look back into the file it came from,
// copying one look into another of its kind, and reading the game server's layer table kept in
// the project. Static and stateless. Every line begins with the caller's tag (`who`).
//
// A look file is a JSON object of the look's fields by name. Whatever else the file holds (its
// "uid", the identifiers of the files it points to, keys of other tools) is not the look's and
// stays where it stood: the new text is the old object with the look's fields set over it,
// composed in memory and written once, atomically, so no crash leaves a file half written or
// without its identifiers.
class LabFiles {
public:
    LabFiles() = delete;

    static constexpr const char* LAYER_TABLE = "server/tables/layer.json";

    // The layer table read afresh; an empty map and an error line when it is missing, empty or
    // not a JSON object.
    static boost::json::object layer_table();
    // The file a look was read from; empty for a look made in memory or read from nowhere.
    static QString path_of(const QObject* look);
    static bool save(QObject* look, const QString& who);
    static bool push(QObject* from, QObject* into, const QString& who);
    // The whole text of a file; empty when it is missing or cannot be read.
    static QByteArray read_text(const QString& path);
    // The text parsed as JSON; false when it is not a JSON object.
    static bool parse_object(const QByteArray& text, boost::json::object& out);
    // Writes text whole through a save file; false with the platform's reason in `error`.
    static bool write_text(const QString& path, const QByteArray& text, QString* error);
};
