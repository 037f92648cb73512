#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// A sectioned key-value text file that keeps the order of its sections and keys and takes keys
// as written ("/" included), which QSettings does not.
//
// Syntax: "[section]" opens a section; "key = value" sets a key in the open section (keys before
// any section belong to the section named ""); blank lines and lines starting with ";" or "#" are
// skipped. A value is typed by its spelling: true / false, a whole number, a real (always written
// with a "." or an exponent), or text in double quotes with \" \\ \n \r \t escapes. A bare word is
// read as text so that a hand-edited file still loads.
class IniFile {
public:
    enum class Status { READ, MISSING, UNREADABLE, EMPTY, CORRUPT };

    // Replaces the content with the file's. Anything but READ leaves the content empty and,
    // except for MISSING and EMPTY, a reason in error().
    Status read(const QString& path);
    // Replaces the content with the parsed text; false (content empty, error() set) when a line
    // does not parse.
    bool parse(const QByteArray& text);
    QByteArray to_bytes() const;
    // Writes the whole file atomically; false with error() set when it cannot.
    bool write(const QString& path);
    QString error() const { return _error; }

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    bool contains(const QString& section, const QString& key) const;
    bool is_empty() const { return _sections.isEmpty(); }
    void clear();

    // The stored value (bool, qint64, double or QString), invalid when absent.
    QVariant value(const QString& section, const QString& key) const;
    // Lenient typed reads: a stored value of another type is converted where it sensibly can be
    // (a number as a flag is "not zero", text as a flag is "true"/"1"), else the fallback.
    bool flag(const QString& section, const QString& key, bool fallback = false) const;
    qint64 integer(const QString& section, const QString& key, qint64 fallback = 0) const;
    double real(const QString& section, const QString& key, double fallback = 0.0) const;
    QString text(const QString& section, const QString& key, const QString& fallback = {}) const;

    // A new key goes to the end of its section, a new section to the end of the file; an existing
    // key keeps its place. False for a section or key that the syntax cannot hold.
    bool set_value(const QString& section, const QString& key, const QVariant& value);
    bool set_flag(const QString& section, const QString& key, bool on) { return set_value(section, key, on); }
    bool set_integer(const QString& section, const QString& key, qint64 n) { return set_value(section, key, n); }
    bool set_real(const QString& section, const QString& key, double x) { return set_value(section, key, x); }
    bool set_text(const QString& section, const QString& key, const QString& s) { return set_value(section, key, s); }
    void remove(const QString& section, const QString& key);

    static bool valid_section(const QString& section);
    static bool valid_key(const QString& key);

private:
    struct Entry {
        QString key;
        QVariant value;
    };
    // Sections and keys are found through hashes beside the ordered lists, so a large file
    // costs a lookup per line, not a search.
    struct Section {
        QString name;
        QVector<Entry> entries;
        QHash<QString, qsizetype> at; // key to its place in entries
    };

    const Section* _find_section(const QString& name) const;
    const Entry* _find(const QString& section, const QString& key) const;
    Section& _section(const QString& name);

    QVector<Section> _sections;
    QHash<QString, qsizetype> _section_at; // name to its place in _sections
    QString _error;
};
