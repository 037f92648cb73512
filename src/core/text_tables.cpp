/*
 * Looks up interface texts by key in the table of the current language, both for code and, as a
 * QTranslator, for qsTr(). The static calls that need the table first run _ensure_loaded, which
 * picks a language from the locale once and installs the translator when an application exists.
 * set_locale reads the new table in full before it replaces the current one, then reinstalls and
 * emits locale_changed.
 */
#include "core/text_tables.h"

#include "core/data_paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <boost/json.hpp>

namespace {
bool is_ascii_digit(QChar c)
{
    // QChar::isDigit would also accept digits of other scripts, for which the subtraction of u'0'
    // in fill gives a wrong number.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
}

const QStringList& TextTables::languages()
{
    // A code here is at once a locale prefix, the name of a table file and a value that set_locale
    // accepts.
    static const QStringList codes{QStringLiteral("ru"), QStringLiteral("uk"), QStringLiteral("en")};
    return codes;
}

TextTables::TextTables() = default;

TextTables& TextTables::instance()
{
    static TextTables tables;
    return tables;
}

QString TextTables::table_path(const QString& code)
{
    return DataPaths::data_file(QStringLiteral("translations/%1.json").arg(code));
}

bool TextTables::read_table(const QString& path, QHash<QString, QString>& table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("text: cannot read %s (%s)", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    boost::system::error_code error;
    const boost::json::value root =
        boost::json::parse(boost::json::string_view(bytes.constData(), size_t(bytes.size())), error);
    if (error || !root.is_object()) {
        qWarning("text: %s is not a table of texts", qPrintable(path));
        return false;
    }
    QHash<QString, QString> read;
    for (const auto& member : root.as_object()) {
        const QString key = QString::fromUtf8(member.key().data(), qsizetype(member.key().size()));
        if (!member.value().is_string()) {
            qWarning("text: %s: \"%s\" is not a text, skipped", qPrintable(path), qPrintable(key));
            continue;
        }
        const boost::json::string& value = member.value().get_string();
        read.insert(key, QString::fromUtf8(value.data(), qsizetype(value.size())));
    }
    // Reached only on success, so after a failure the caller's table is untouched. The new texts
    // replace the old ones and are not merged with them.
    table = std::move(read);
    return true;
}

void TextTables::_ensure_loaded()
{
    // The translator may be first used before the application exists; it joins the
    // application as soon as there is one, so that the layouts' qsTr() go through it too.
    if (!_installed && QCoreApplication::instance() != nullptr && _loaded)
        _reinstall();
    if (_loaded)
        return;
    // Set even if the read below fails, so a missing table is tried and logged once and not at
    // each lookup; set_locale can still load one later.
    _loaded = true;
    // QLocale() is the platform's locale unless the program has set another default.
    const QString platform = QLocale().name().left(2);
    // A platform locale of uk_UA gives "uk"; de_DE gives "de", which is not offered, so "en" is
    // used.
    const QString code = languages().contains(platform) ? platform : QStringLiteral("en");
    // Without its table the keys themselves show; the run goes on.
    read_table(table_path(code), _table);
    _locale = code;
    _reinstall();
}

void TextTables::_reinstall()
{
    // _installed stays false here, which makes a later _ensure_loaded try again.
    if (QCoreApplication::instance() == nullptr)
        return;
    // Installing sends LanguageChange to the application, which the QML engine answers by
    // re-running every bound qsTr().
    QCoreApplication::removeTranslator(this);
    _installed = QCoreApplication::installTranslator(this);
}

void TextTables::install()
{
    instance()._ensure_loaded();
}

QString TextTables::locale()
{
    TextTables& self = instance();
    self._ensure_loaded();
    return self._locale;
}

bool TextTables::set_locale(const QString& code)
{
    TextTables& self = instance();
    // The starting table has to be loaded first, or the first lookup afterwards would replace the
    // chosen language with the platform's.
    self._ensure_loaded();
    if (!languages().contains(code)) {
        qWarning("text: no language \"%s\"", qPrintable(code));
        return false;
    }
    QHash<QString, QString> table;
    if (!read_table(table_path(code), table))
        return false;
    // The tables are compared too, so setting the same language again after its file was edited
    // still refreshes the texts.
    const bool changed = code != self._locale || table != self._table;
    self._table = std::move(table);
    self._locale = code;
    if (changed) {
        // Table and locale are already in place, because listeners to the event and the signal may
        // look up texts at once.
        self._reinstall();
        emit self.locale_changed(code);
    }
    return true;
}

QString TextTables::text(const QString& key)
{
    TextTables& self = instance();
    self._ensure_loaded();
    const auto found = self._table.constFind(key);
    return found == self._table.constEnd() ? key : found.value();
}

QString TextTables::text(const QString& key, const QStringList& args)
{
    return fill(text(key), args);
}

QString TextTables::fill(const QString& pattern, const QStringList& args)
{
    QString out;
    out.reserve(pattern.size() + 16 * args.size());
    const qsizetype size = pattern.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('%') || i + 1 >= size || !is_ascii_digit(pattern.at(i + 1))) {
            out.append(c);
            continue;
        }
        qsizetype end = i + 1;
        int number = 0;
        // Takes at most two digits: "%12" means argument 12, and "%123" means argument 12 followed
        // by a plain "3".
        while (end < size && end < i + 3 && is_ascii_digit(pattern.at(end))) {
            number = number * 10 + (pattern.at(end).unicode() - u'0');
            ++end;
        }
        // Otherwise only the percent sign is copied and i stays put, so the next rounds copy the
        // digits as ordinary text. "%0" ends up there too, as numbering starts at 1.
        if (number >= 1 && number <= args.size()) {
            out.append(args.at(number - 1));
            i = end - 1;
        } else {
            // A placeholder without its argument stays visible rather than vanishing.
            out.append(c);
        }
    }
    return out;
}

// The context is ignored, so a key has the same text in every layout. The table is read as it
// stands, since the translator is installed only after loading.
QString TextTables::translate(const char* context, const char* source_text, const char* disambiguation,
    int n) const
{
    Q_UNUSED(context);
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    if (source_text == nullptr)
        return {};
    const auto found = _table.constFind(QString::fromUtf8(source_text));
    // A null result tells Qt to fall back to the source text, that is the key itself.
    return found == _table.constEnd() ? QString() : found.value();
}

bool TextTables::isEmpty() const
{
    // The base version looks at data loaded from a .qm file, of which there is none here, and Qt
    // sends no LanguageChange for an empty translator.
    return _table.isEmpty();
}
