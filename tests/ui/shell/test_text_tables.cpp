/*
 * Holds the translation tables on disk against each other, against the keys that sources and data
 * files use, and against the glyphs of the bundled fonts; the later tests then exercise the
 * loading of tables at run time. The first group reads files straight from the source tree, while
 * the second goes through set_locale(), which looks in the folder named by QUIVERN_DATA_DIR when
 * that is set. The language is shared by the whole process, so the run-time tests begin by
 * choosing one. The Russian table serves as the reference, and the comparison of the tables lets
 * other checks look at that table alone.
 */
#include "core/text_tables.h"
#include "ui/shell/ui_kit.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <boost/json.hpp>

namespace {
// Set at build time, so the tests find the tree whatever folder they are started from. The macro
// has to be a string literal.
const QString SOURCE_DIR = QStringLiteral(QUIVERN_TEST_SOURCE_DIR);

// Ends the whole run when a table cannot be read: QVERIFY returns without a value and so cannot
// stand in a function that returns a table.
QHash<QString, QString> table_of(const QString& code)
{
    QHash<QString, QString> table;
    if (!TextTables::read_table(SOURCE_DIR + QStringLiteral("/data/translations/%1.json").arg(code), table))
        qFatal("cannot read the %s table", qPrintable(code));
    return table;
}

// The placeholders of a text, as a sorted list of their numbers ("%2 … %1" gives 1, 2). A
// plural choice ("{%1:planet|planets}") names its count without showing it: a language that
// needs none has none.
QList<int> placeholders(QString text)
{
    // Choices go first, or the %1 inside one would count as shown: "%1 {%1:planet|planets}" must
    // give just 1. A placeholder shown twice is listed twice.
    static const QRegularExpression choice(QStringLiteral("\\{%\\d{1,2}:[^}]*\\}"));
    text.remove(choice);
    // Takes two digits where it can, so "%10" is the number 10 and not 1 followed by a zero.
    static const QRegularExpression number(QStringLiteral("%(\\d{1,2})"));
    QList<int> found;
    for (auto it = number.globalMatch(text); it.hasNext();)
        found.append(it.next().captured(1).toInt());
    // Sorting lets a translation change the word order: "%2 before %1" equals "%1 of %2".
    std::sort(found.begin(), found.end());
    return found;
}

// Adds to the keys already in the set and goes into subfolders. Only a literal right after the
// opening bracket matches; a key held in a variable goes unseen here. A file that cannot be opened
// is passed over.
void collect_keys_in_sources(const QString& folder, const QStringList& filters, QSet<QString>& keys)
{
    // Keys that code and layouts look up with a literal: text("KEY"), text(QStringLiteral("KEY"))
    // (UiKit, TextTables) and qsTr("KEY") in the layouts.
    static const QRegularExpression call(QStringLiteral(
        "\\b(?:text|qsTr)\\(\\s*(?:QStringLiteral\\(\\s*|u)?\"((?:[^\"\\\\]|\\\\.)+)\""));
    QDirIterator it(folder, filters, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Some keys are Russian words, so the bytes have to be read as UTF-8 to match the tables.
        const QString source = QString::fromUtf8(file.readAll());
        for (auto match = call.globalMatch(source); match.hasNext();)
            keys.insert(match.next().captured(1));
    }
}

// Name keys of the definitions: every text under a member whose name says it is shown.
void collect_definition_keys(const boost::json::value& value, QSet<QString>& keys)
{
    // A member outside this list is not taken as a key itself, but what it holds is still
    // searched. A new kind of shown text needs its member name added here, or its keys go
    // unchecked.
    static const QSet<QString> shown{QStringLiteral("name"), QStringLiteral("title"),
        QStringLiteral("description"), QStringLiteral("text"), QStringLiteral("names"), QStringLiteral("display_name"),
        QStringLiteral("per_level_text")};
    if (value.is_object()) {
        // Three cases: a string under a listed name is a key, an array under a listed name gives
        // its strings, and anything else is searched deeper. So {"title": "A", "stats": {"name":
        // "B", "icon": "c"}} gives A and B but not c.
        for (const auto& member : value.get_object()) {
            // The key is a view with its own length, so the length is passed on instead of relying
            // on a closing zero.
            const QString name = QString::fromUtf8(member.key().data(), qsizetype(member.key().size()));
            const boost::json::value& inner = member.value();
            if (shown.contains(name) && inner.is_string()) {
                const auto& s = inner.get_string();
                keys.insert(QString::fromUtf8(s.data(), qsizetype(s.size())));
            } else if (shown.contains(name) && inner.is_array()) {
                for (const auto& entry : inner.get_array())
                    if (entry.is_string())
                        keys.insert(QString::fromUtf8(entry.get_string().data(), qsizetype(entry.get_string().size())));
            } else {
                collect_definition_keys(inner, keys);
            }
        }
    } else if (value.is_array()) {
        for (const auto& entry : value.get_array())
            collect_definition_keys(entry, keys);
    }
}

// True only when the file opened and took every byte. It closes on return, so the next step can
// read it.
bool write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
}

class TestTextTables : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A folder set in the caller's shell would otherwise replace the project's own tables.
        qunsetenv("QUIVERN_DATA_DIR");
    }

    void every_table_holds_the_same_keys_with_the_same_placeholders()
    {
        const auto ru = table_of(QStringLiteral("ru"));
        // With an empty reference the loops over ru would pass without looking at a single text.
        QVERIFY(!ru.isEmpty());
        for (const QString& code : {QStringLiteral("uk"), QStringLiteral("en")}) {
            const auto other = table_of(code);
            for (auto it = ru.cbegin(); it != ru.cend(); ++it) {
                QVERIFY2(other.contains(it.key()), qPrintable(code + QStringLiteral(" lacks ") + it.key()));
                // A text of spaces alone counts as empty.
                QVERIFY2(!other.value(it.key()).trimmed().isEmpty(), qPrintable(code + QStringLiteral(" empty ") + it.key()));
                QVERIFY2(placeholders(other.value(it.key())) == placeholders(it.value()),
                    qPrintable(code + QStringLiteral(" placeholders differ in ") + it.key()));
            }
            // The loop above finds keys that the other table lacks; this one finds keys it has in
            // excess. Together they make the key sets equal.
            for (auto it = other.cbegin(); it != other.cend(); ++it)
                QVERIFY2(ru.contains(it.key()), qPrintable(QStringLiteral("ru lacks ") + it.key()));
        }
        // Placeholders run 1..n without gaps, so that no argument is silently dropped.
        for (auto it = ru.cbegin(); it != ru.cend(); ++it) {
            // The numbers 1, 2 pass; 1, 3 fail at i = 1, because 3 is not 2. A text that shows %1
            // twice gives 1, 1 and fails as well. Looking at ru is enough, since the others have
            // just been found to hold the same placeholders.
            const QList<int> numbers = placeholders(it.value());
            for (int i = 0; i < numbers.size(); ++i)
                QVERIFY2(numbers.at(i) == i + 1, qPrintable(QStringLiteral("gap in ") + it.key()));
        }
    }

    void every_key_the_code_uses_is_in_the_tables()
    {
        const QStringList kit_keys = UiKit::keys();
        // The kit lists its own keys, so those are checked even where no literal call names them.
        QSet<QString> used(kit_keys.cbegin(), kit_keys.cend());
        collect_keys_in_sources(SOURCE_DIR + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, used);
        collect_keys_in_sources(SOURCE_DIR + QStringLiteral("/scenes"), {QStringLiteral("*.qml")}, used);
        // The definitions' names, descriptions and unlock texts, the ship files' included.
        QStringList definitions{SOURCE_DIR + QStringLiteral("/data/game_data.json")};
        for (const QString& ship : QDir(SOURCE_DIR + QStringLiteral("/data/ships")).entryList({QStringLiteral("*.json")}, QDir::Files))
            definitions.append(SOURCE_DIR + QStringLiteral("/data/ships/") + ship);
        for (const QString& path : std::as_const(definitions)) {
            QFile data(path);
            if (!data.open(QIODevice::ReadOnly))
                continue;
            // With an error code parse() reports a bad file instead of throwing, so the failure
            // can name the path.
            boost::system::error_code error;
            const QByteArray bytes = data.readAll();
            const auto root = boost::json::parse(boost::json::string_view(bytes.constData(), size_t(bytes.size())), error);
            QVERIFY2(!error, qPrintable(path + QStringLiteral(" does not parse")));
            collect_definition_keys(root, used);
        }
        // Ground looks name their terrain by a key in "display_name" ("name" there is the file's own).
        const QDir grounds(SOURCE_DIR + QStringLiteral("/data/planets"));
        // These files are not given to collect_definition_keys(), which would take their "name"
        // for a key too. Only "display_name" at the top level is read.
        for (const QString& look : grounds.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            QFile data(grounds.filePath(look));
            QVERIFY(data.open(QIODevice::ReadOnly));
            boost::system::error_code error;
            const QByteArray bytes = data.readAll();
            const auto root = boost::json::parse(boost::json::string_view(bytes.constData(), size_t(bytes.size())), error);
            QVERIFY2(!error && root.is_object(), qPrintable(look + QStringLiteral(" does not parse")));
            // if_contains() gives null for a missing member, so a look without a display name
            // passes.
            if (const auto* name = root.get_object().if_contains("display_name"); name && name->is_string())
                used.insert(QString::fromUtf8(name->get_string().data(), qsizetype(name->get_string().size())));
        }
        // Shows that the search found something: an empty set would leave nothing missing and pass
        // below.
        QVERIFY(used.contains(QStringLiteral("REFUSE_OFFLINE")));
        const auto ru = table_of(QStringLiteral("ru"));
        QStringList missing;
        // Collects every missing key before failing, so one run names them all. They are sorted
        // because a QSet has no fixed order.
        for (const QString& key : std::as_const(used))
            if (!ru.contains(key))
                missing.append(key);
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the tables: ") + missing.join(QStringLiteral(", "))));
    }

    void every_character_is_in_the_bundled_font()
    {
        // The client never falls back to system fonts, so a glyph the bundled font lacks shows
        // as a box.
        const QDir fonts(SOURCE_DIR + QStringLiteral("/assets/fonts"));
        const QStringList files = fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files);
        if (files.isEmpty())
            QSKIP("no bundled font yet");
        QList<QRawFont> faces;
        // The size of 16 has no effect on which characters a face supports.
        for (const QString& file : files)
            faces.append(QRawFont(fonts.filePath(file), 16));
        for (const QString& code : TextTables::languages()) {
            const auto table = table_of(code);
            for (auto it = table.cbegin(); it != table.cend(); ++it) {
                for (const QChar c : it.value()) {
                    // One face that has the glyph is enough. Spaces, the no-break space among
                    // them, are let through because they draw nothing.
                    const bool drawn = c.isSpace() || std::any_of(faces.cbegin(), faces.cend(),
                        [c](const QRawFont& face) { return face.supportsCharacter(c); });
                    // The code is padded to four hex digits, so "A" is reported as U+0041.
                    QVERIFY2(drawn, qPrintable(QStringLiteral("%1 %2: no glyph for U+%3")
                        .arg(code, it.key()).arg(c.unicode(), 4, 16, QLatin1Char('0'))));
                }
            }
        }
        // The layouts' own words and marks ("text: ..." in the screens' and widgets' files).
        static const QRegularExpression literal(QStringLiteral("\\btext:\\s*\"((?:[^\"\\\\]|\\\\.)*)\""));
        // Only files directly in these two folders are read, unlike the key search, which goes
        // into subfolders.
        for (const QString& folder : {QStringLiteral("scenes/screens"), QStringLiteral("scenes/widgets")}) {
            const QDir scenes(SOURCE_DIR + QLatin1Char('/') + folder);
            for (const QString& file : scenes.entryList({QStringLiteral("*.qml")}, QDir::Files)) {
                QFile layout(scenes.filePath(file));
                QVERIFY(layout.open(QIODevice::ReadOnly));
                const QString source = QString::fromUtf8(layout.readAll());
                for (auto it = literal.globalMatch(source); it.hasNext();) {
                    const QString said = it.next().captured(1);
                    for (const QChar c : said) {
                        const bool drawn = c.isSpace() || std::any_of(faces.cbegin(), faces.cend(),
                            [c](const QRawFont& face) { return face.supportsCharacter(c); });
                        QVERIFY2(drawn, qPrintable(QStringLiteral("%1: \"%2\" has no glyph for U+%3")
                            .arg(file, said).arg(c.unicode(), 4, 16, QLatin1Char('0'))));
                    }
                }
            }
        }
    }

    void fill_replaces_each_placeholder_once()
    {
        struct Case { const char* pattern; QStringList args; const char* expected; };
        // These cases need a single pass over the pattern. If arguments were put in one after
        // another, "%1 left %2" with "%2" and "x" would become "x left x". A placeholder without
        // an argument stays as written, and so does a percent sign with no digit after it.
        const Case cases[] = {
            {"%1 of %2", {QStringLiteral("a"), QStringLiteral("b")}, "a of b"},
            {"%2 before %1", {QStringLiteral("a"), QStringLiteral("b")}, "b before a"},
            // A player's name that looks like a placeholder is shown as it is.
            {"%1 left %2", {QStringLiteral("%2"), QStringLiteral("x")}, "%2 left x"},
            {"%1 and %2", {QStringLiteral("a")}, "a and %2"},
            {"50% off %1", {QStringLiteral("a")}, "50% off a"},
            {"%10", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
            {"trailing %", {}, "trailing %"},
        };
        for (const Case& c : cases)
            QCOMPARE(TextTables::fill(QString::fromUtf8(c.pattern), c.args), QString::fromUtf8(c.expected));
    }

    void switching_language_changes_texts_and_tells_listeners()
    {
        // Chosen before the spy exists, so this change is not counted and the switch to English is
        // a real one.
        QVERIFY(TextTables::set_locale(QStringLiteral("uk")));
        QSignalSpy changed(&TextTables::instance(), &TextTables::locale_changed);
        QVERIFY(TextTables::set_locale(QStringLiteral("en")));
        QCOMPARE(TextTables::locale(), QStringLiteral("en"));
        QCOMPARE(UiKit::text(QStringLiteral("Металл")), QStringLiteral("Metal"));
        QVERIFY(TextTables::set_locale(QStringLiteral("ru")));
        QCOMPARE(UiKit::text(QStringLiteral("Металл")), QStringLiteral("Металл"));
        // A key that the table lacks is shown as itself.
        QCOMPARE(UiKit::text(QStringLiteral("NO_SUCH_KEY_HERE")), QStringLiteral("NO_SUCH_KEY_HERE"));
        // One signal for en and one for ru; the last one carries the code of the new language.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().first().toString(), QStringLiteral("ru"));

        // The translator answers the layouts' qsTr() too; a key no table holds falls back to itself.
        QCOMPARE(QCoreApplication::translate("Any", "Кристалл"), QStringLiteral("Кристалл"));
        QVERIFY(TextTables::set_locale(QStringLiteral("uk")));
        // The Ukrainian word differs from the key, so this answer must come from the table. The
        // Russian one equals its key and could not be told from the fallback.
        QCOMPARE(QCoreApplication::translate("Any", "Кристалл"), QStringLiteral("Кристал"));
        QCOMPARE(QCoreApplication::translate("Any", "NO_SUCH_KEY_HERE"), QStringLiteral("NO_SUCH_KEY_HERE"));
    }

    void a_bad_language_or_table_keeps_the_current_one()
    {
        // The refusals below are measured against this language, so it has to be a known one.
        QVERIFY(TextTables::set_locale(QStringLiteral("en")));
        QTest::ignoreMessage(QtWarningMsg, "text: no language \"de\"");
        QVERIFY(!TextTables::set_locale(QStringLiteral("de")));
        // A code that holds a path is refused in the same way as an unknown language.
        QTest::ignoreMessage(QtWarningMsg, "text: no language \"../en\"");
        QVERIFY(!TextTables::set_locale(QStringLiteral("../en")));
        QCOMPARE(TextTables::locale(), QStringLiteral("en"));

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("translations")));
        // The object is cut off before its value, so this file does not parse.
        QVERIFY(write_file(folder.filePath(QStringLiteral("translations/ru.json")), "{\"REFUSE_OFFLINE\": "));
        QVERIFY(write_file(folder.filePath(QStringLiteral("translations/uk.json")),
            "{\"REFUSE_OFFLINE\": \"ok\", \"COUNT\": 3, \"LIST\": [\"a\"]}"));
        // From here on set_locale() reads from the temporary folder, where there is a broken ru, a
        // mixed uk and no en.
        qputenv("QUIVERN_DATA_DIR", folder.path().toLocal8Bit());
        const QString broken = folder.filePath(QStringLiteral("translations/ru.json"));
        // A plain string must match the message in full, so the path is built from the same
        // folder.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("text: %1 is not a table of texts").arg(broken)));
        QVERIFY(!TextTables::set_locale(QStringLiteral("ru")));
        QCOMPARE(TextTables::locale(), QStringLiteral("en"));
        // The texts already loaded still answer after the failed switch, not just the language
        // code.
        QCOMPARE(UiKit::text(QStringLiteral("Металл")), QStringLiteral("Metal"));

        // Members that are not texts are skipped; the rest of the table loads.
        const QString mixed = folder.filePath(QStringLiteral("translations/uk.json"));
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("text: %1: \"COUNT\" is not a text, skipped").arg(mixed)));
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("text: %1: \"LIST\" is not a text, skipped").arg(mixed)));
        // Two skipped members do not make the load fail; only a file that cannot be read or is no
        // table does.
        QVERIFY(TextTables::set_locale(QStringLiteral("uk")));
        QCOMPARE(UiKit::text(QStringLiteral("REFUSE_OFFLINE")), QStringLiteral("ok"));
        // The skipped member never entered the table, so its key falls back to itself.
        QCOMPARE(UiKit::text(QStringLiteral("COUNT")), QStringLiteral("COUNT"));

        const QString missing = folder.filePath(QStringLiteral("translations/en.json"));
        // A pattern is used because only the start of the message and the file's name are fixed
        // here.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^text: cannot read .*en\\.json")));
        QVERIFY(!TextTables::set_locale(QStringLiteral("en")));
        QCOMPARE(TextTables::locale(), QStringLiteral("uk"));
        // The variable has to go before the last switch, or ru would be the broken file again.
        // This puts the project's own tables back.
        qunsetenv("QUIVERN_DATA_DIR");
        QVERIFY(TextTables::set_locale(QStringLiteral("ru")));
    }
};

QTEST_MAIN(TestTextTables)
#include "test_text_tables.moc"
