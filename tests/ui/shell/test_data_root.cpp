#include "core/data_paths.h"
#include "ui/shell/theme.h"
#include "ui/shell/ui_kit.h"

#include <boost/json.hpp>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTest>

// A data folder moved away from the source tree, with its assets beside it, as an installed
// build lays them out: everything the client loads is found there.
class TestDataRoot : public QObject {
    Q_OBJECT

    QTemporaryDir _root;

    static bool copy(const QString& from, const QString& to)
    {
        QDir().mkpath(QFileInfo(to).absolutePath());
        return QFile::copy(from, to);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_root.isValid());
        const QString source = QStringLiteral(QUIVERN_TEST_SOURCE_DIR);
        // The font goes under a name the source tree does not have, so only the moved root
        // can serve it.
        QFile theme(source + QStringLiteral("/data/theme.json"));
        QVERIFY(theme.open(QIODevice::ReadOnly));
        const QByteArray authored = theme.readAll();
        boost::json::object text = boost::json::parse(std::string_view(authored.constData(), size_t(authored.size()))).as_object();
        text["font_files"] = boost::json::array {"assets/fonts/Moved Sans.ttf"};
        QDir().mkpath(_root.filePath(QStringLiteral("data")));
        QFile moved(_root.filePath(QStringLiteral("data/theme.json")));
        QVERIFY(moved.open(QIODevice::WriteOnly));
        moved.write(QByteArray::fromStdString(boost::json::serialize(text)));
        moved.close();
        QVERIFY(copy(source + QStringLiteral("/assets/fonts/LiberationSans-Regular.ttf"), _root.filePath(QStringLiteral("assets/fonts/Moved Sans.ttf"))));
        QVERIFY(copy(source + QStringLiteral("/assets/icons/ui_back.svg"), _root.filePath(QStringLiteral("assets/icons/ui_back.svg"))));
        qputenv("QUIVERN_DATA_DIR", _root.filePath(QStringLiteral("data")).toLocal8Bit());
    }
    void cleanupTestCase() { qunsetenv("QUIVERN_DATA_DIR"); }

    void fonts_and_icons_come_from_beside_the_moved_data_folder()
    {
        QCOMPARE(DataPaths::project_dir(), QDir::cleanPath(_root.path()));
        QVERIFY(Theme::instance()->load_fonts());
        QVERIFY(QFontDatabase::families().contains(Theme::instance()->font_family()));
        QCOMPARE(UiKit::icons_dir(), _root.filePath(QStringLiteral("assets/icons")));
        QVERIFY(QFile::exists(UiKit::icon(UiKit::ICON_BACK).toLocalFile()));
    }
};

QTEST_MAIN(TestDataRoot)
#include "test_data_root.moc"
