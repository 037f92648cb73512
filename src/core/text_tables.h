#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTranslator>

// The client's own translator: one JSON table (key → shown text) per language under
// data/translations, switched at run time. Keys are UPPER_WORDS or a Russian word that is its
// own id. Placeholders are Qt-style %1 %2 ... numbered in the order the caller passes its
// arguments; `fill` replaces them in one pass, so an argument that itself holds "%1" (a player's
// name) is never filled again.
//
// Installed on the application, it also serves qsTr() in the layouts; a language change
// re-installs it so that the application (and any QML engine) receives LanguageChange, and emits
// locale_changed for the texts set from code.
class TextTables : public QTranslator {
    Q_OBJECT
public:
    static const QStringList& languages();

    static TextTables& instance();
    // Loads the starting table and installs the translator on the application; the app calls it
    // once the application exists (any other use of the tables does the same on its first call).
    static void install();

    // The language in use: one of languages(). Until a language is set, the default locale's
    // (the platform's unless the program set another) when it is one of them, else "en".
    static QString locale();
    // Loads that language's table and makes it current. Anything outside languages(), or a table
    // that does not load, is refused with a log line and the current table stays.
    static bool set_locale(const QString& code);

    // The key in the current language; the key itself when the table lacks it.
    static QString text(const QString& key);
    static QString text(const QString& key, const QStringList& args);
    static QString fill(const QString& pattern, const QStringList& args);

    // Reads one table file; false (with a log line) when it is missing or not a JSON object of
    // texts. Members whose value is not a text are skipped with a log line.
    static bool read_table(const QString& path, QHash<QString, QString>& table);
    static QString table_path(const QString& code);

    QString translate(const char* context, const char* source_text, const char* disambiguation,
        int n) const override;
    bool isEmpty() const override;

signals:
    void locale_changed(const QString& code);

private:
    TextTables();
    void _ensure_loaded();
    void _reinstall();

    QString _locale;
    QHash<QString, QString> _table;
    bool _loaded = false;
    bool _installed = false;
};
