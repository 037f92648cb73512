#pragma once

#include <boost/json/object.hpp>

#include <QString>

#include <optional>

class QObject;
struct QMetaObject;

// Look settings live as JSON objects holding a look's fields by name. This reads such a file
// into a look object's own Q_PROPERTYs (those its class adds, not QObject's): a field the file
// lacks keeps its default; a field of the wrong type, a colour that is not three or four numbers
// or a value that cannot be taken (a finite number too large for a float field, too) keeps its
// default and costs one warning line naming the file and the field. A number outside the editing
// range that the class gives the field ("range <min> <max> <step>" in its class info) is held to
// that range, with one warning line naming the file and the field. Property types taken: bool, int, float, double, QString, QUrl (a path text),
// QColor (three or four reals from 0 to 1), QVector3D (a colour's red, green and blue: three
// reals, or four whose last, the alpha, it drops), QVector2D and QVector4D (that many reals),
// QVariantMap (an object of texts and finite numbers by key).
// QColor keeps 16 bits a channel, so a colour that must print back to its last digit (files the
// labs rewrite) is better held as a QVector3D of red, green and blue, which is also what shaders take.
class LookFile {
public:
    LookFile() = delete;

    enum Status { READ, MISSING, DAMAGED };

    // A field's editing range from its class info: "range <min> <max> <step>" among entries split
    // by ";" ("range=<min>,<max>,<step>" reads the same); `stepped` when the step is given.
    struct Range {
        double low = 0.0;
        double high = 0.0;
        double step = 0.0;
        bool stepped = false;
    };
    static std::optional<Range> range_hint(const QMetaObject* meta, const char* field);

    // The dynamic property in which a look read from its file keeps that file's path; a look
    // made in memory, or one whose file could not be read, has none and belongs to no file.
    static constexpr const char* PATH_PROPERTY = "look_path";

    // Reads path into look. MISSING and DAMAGED (unreadable, not JSON, not an object) leave
    // every field as it was and log nothing: the caller owns that line, whose words differ per look.
    static Status read(QObject* look, const QString& path, const char* tag);
    // Reads a look that is kept for the run: when the file is missing or damaged the look keeps
    // its defaults and `failure` (one "%s", the path) becomes one error line.
    static void read_kept(QObject* look, const QString& path, const char* tag, const char* failure);
    // The same from an object already parsed.
    static void take(QObject* look, const boost::json::object& fields, const QString& path, const char* tag);
    // The look's fields as a JSON object in the class's own order, colours as three reals (four
    // when the alpha is not 1); keys of `keep` that the look does not own stay where they stood.
    static boost::json::object fields_of(const QObject* look, const boost::json::object& keep = {});
};
