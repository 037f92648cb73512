#include "core/data_paths.h"
#include "core/file_sync.h"
#include "net/account.h"
#include "net/net_client.h"
#include "net/program_arguments.h"
#include "net/server_profile.h"
#include "net/server_switch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QSet>
#include <QTest>
#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace {
void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

bool owner_only(const QString& path)
{
    namespace fs = std::filesystem;
    return fs::status(QFile::encodeName(path).toStdString()).permissions() == (fs::perms::owner_read | fs::perms::owner_write);
}

QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
}

// The address choice, the per-server folder, the account token and the server switch.
class TestServerFiles : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        _home = std::make_unique<QTemporaryDir>();
        QVERIFY(_home->isValid());
        DataPaths::set_user_dir(_home->path());
        ProgramArguments::set_override(QStringList());
        qunsetenv("QUIVERN_SERVER");
        ServerProfile::reset();
        Account::forget_unsaved();
    }
    void cleanup()
    {
        ProgramArguments::set_override(std::nullopt);
        qunsetenv("QUIVERN_SERVER");
        ServerProfile::reset();
        Account::forget_unsaved();
    }

    void address_choice_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("env");
        QTest::addColumn<QString>("url");
        const QString build = NetClient::build_url();
        QTest::newRow("nothing named") << QStringList() << QString() << build;
        QTest::newRow("argument") << QStringList { "--server=wss://a.example/ws" } << QString() << "wss://a.example/ws";
        QTest::newRow("first argument counts") << QStringList { "--server=wss://a/ws", "--server=wss://b/ws" } << QString() << "wss://a/ws";
        QTest::newRow("runtime before user") << QStringList { "--server=wss://rt/ws", "--", "--server=wss://user/ws" } << QString() << "wss://rt/ws";
        QTest::newRow("user argument") << QStringList { "--verbose", "--", "--server=wss://user/ws" } << QString() << "wss://user/ws";
        QTest::newRow("empty value") << QStringList { "--server=" } << QString() << "";
        QTest::newRow("environment") << QStringList() << "wss://env.example/ws" << "wss://env.example/ws";
        QTest::newRow("argument beats environment") << QStringList { "--server=wss://a/ws" } << "wss://env/ws" << "wss://a/ws";
        QTest::newRow("empty environment ignored") << QStringList() << "" << build;
    }
    void address_choice()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, env);
        QFETCH(QString, url);
        ProgramArguments::set_override(arguments);
        if (!env.isNull())
            qputenv("QUIVERN_SERVER", env.toUtf8());
        // Not under a debugger, the switch file never picks the address.
        ServerSwitch::set_live(true);
        QCOMPARE(NetClient::default_url(), url);
        QCOMPARE(NetClient().url(), url);
    }

    void offline_argument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("offline");
        QTest::newRow("none") << QStringList() << false;
        QTest::newRow("user") << QStringList { "--offline" } << true;
        QTest::newRow("after separator") << QStringList { "--fullscreen", "--", "--offline" } << true;
        QTest::newRow("runtime only") << QStringList { "--offline", "--" } << false;
        QTest::newRow("prefix only") << QStringList { "--offline=1" } << false;
    }
    void offline_argument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, offline);
        ProgramArguments::set_override(arguments);
        QCOMPARE(ProgramArguments::offline(), offline);
    }

    // The readable start of each key; a digest of the whole address follows it.
    void folder_key_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("readable");
        QTest::newRow("host and port") << "wss://127.0.0.1:8443/ws" << "127.0.0.1_8443";
        QTest::newRow("name") << "wss://play.example-game.org/ws/v2" << "play.example-game.org";
        QTest::newRow("no scheme, no path") << "host:9" << "host_9";
        QTest::newRow("scheme only") << "wss://" << "default";
        QTest::newRow("path only") << "wss:///ws" << "default";
        QTest::newRow("IPv6") << "wss://[::1]:8443/ws" << "___1__8443";
        QTest::newRow("dot") << "wss://./ws" << "_";
        QTest::newRow("dot dot") << "wss://../ws" << "__";
        QTest::newRow("bare dot dot") << ".." << "__";
        QTest::newRow("backslash") << "wss://..\\..\\etc/ws" << ".._.._etc";
        QTest::newRow("credentials left out") << "wss://player:hunter2@game.example:443/ws" << "game.example_443";
        QTest::newRow("non-ASCII") << "wss://ünï.example/ws" << "_n_.example";
    }
    void folder_key()
    {
        QFETCH(QString, url);
        QFETCH(QString, readable);
        const QString key = ServerProfile::key(url);
        QVERIFY2(QRegularExpression(QStringLiteral("^%1-[0-9a-f]{16}$").arg(QRegularExpression::escape(readable))).match(key).hasMatch(), qPrintable(key));
        QCOMPARE(ServerProfile::legacy_key(url), readable);
    }

    void distinct_addresses_get_distinct_folders()
    {
        const QStringList addresses {
            QStringLiteral("wss://%1.example/ws").arg(QString(150, QChar(0xE9))), // é
            QStringLiteral("wss://%1.example/ws").arg(QString(150, QChar(0xE8))), // è
            QStringLiteral("host:9"),
            QStringLiteral("host_9"),
            QStringLiteral("wss://game.example/ws"),
            QStringLiteral("ws://game.example/ws"),
            QStringLiteral("wss://game.example/other"),
            QStringLiteral("wss://game.example:444/ws"),
            QStringLiteral("wss://[::1]:8443/ws"),
            QStringLiteral("wss://__1_:8443/ws"),
            QString(),
        };
        QSet<QString> keys;
        for (const QString& url : addresses) {
            const QString key = ServerProfile::key(url);
            QVERIFY2(key.size() <= ServerProfile::KEY_MAX, qPrintable(key));
            keys.insert(key);
        }
        QCOMPARE(keys.size(), addresses.size());
        QCOMPARE(ServerProfile::key(QString()), QStringLiteral("default"));
        // A user name and password are no part of the server.
        QCOMPARE(ServerProfile::key(QStringLiteral("wss://me:secret@game.example/ws")), ServerProfile::key(QStringLiteral("wss://game.example/ws")));
    }

    void a_legacy_folder_stays_its_addresses()
    {
        const QString url = QStringLiteral("wss://%1.example/ws").arg(QString(150, QChar(0xE9)));
        const QString twin = QStringLiteral("wss://%1.example/ws").arg(QString(150, QChar(0xE8)));
        QCOMPARE(ServerProfile::legacy_key(twin), ServerProfile::legacy_key(url)); // what older builds shared
        const QString servers = QDir(_home->path()).filePath(QStringLiteral("servers/"));
        QVERIFY(QDir().mkpath(servers + ServerProfile::legacy_key(url)));
        write_file(servers + ServerProfile::legacy_key(url) + QStringLiteral("/account.token"), "old-token");

        ProgramArguments::set_override(QStringList { QStringLiteral("--server=") + url });
        QCOMPARE(Account::token(), QStringLiteral("old-token"));
        QCOMPARE(QFileInfo(Account::path()).dir().dirName(), ServerProfile::key(url));
        QVERIFY(!QFileInfo::exists(servers + ServerProfile::legacy_key(url)));
        ServerProfile::reset();
        QCOMPARE(Account::token(), QStringLiteral("old-token"));

        // The other address that once shared the folder now has one of its own, without a token.
        ServerProfile::reset();
        ProgramArguments::set_override(QStringList { QStringLiteral("--server=") + twin });
        QCOMPARE(Account::token(), QString());
        QVERIFY(Account::keep(QStringLiteral("twin-token")));
        ServerProfile::reset();
        ProgramArguments::set_override(QStringList { QStringLiteral("--server=") + url });
        QCOMPARE(Account::token(), QStringLiteral("old-token"));
    }

    void folder_is_fixed_once_a_run()
    {
        ProgramArguments::set_override(QStringList { "--server=wss://../ws" });
        const QString token_path = ServerProfile::path(QStringLiteral("account.token"));
        const QString folder = QDir(_home->path()).filePath(QStringLiteral("servers/") + ServerProfile::key(QStringLiteral("wss://../ws")));
        QCOMPARE(token_path, folder + QStringLiteral("/account.token"));
        QVERIFY(QFileInfo(folder).isDir());
        ProgramArguments::set_override(QStringList { "--server=wss://other/ws" });
        QCOMPARE(ServerProfile::path(QStringLiteral("belt.dat")), folder + QStringLiteral("/belt.dat"));
    }

    void token_round_trip()
    {
        QCOMPARE(Account::token(), QString());
        QVERIFY(!Account::keep(QString()));
        QVERIFY(!QFileInfo::exists(Account::path()));

        QVERIFY(Account::keep(QStringLiteral("tok-123")));
        QCOMPARE(read_file(Account::path()), QByteArray("tok-123"));
        QVERIFY(owner_only(Account::path()));
        QVERIFY(!QFileInfo::exists(Account::path() + QStringLiteral(".new")));
        QCOMPARE(Account::token(), QStringLiteral("tok-123"));

        QVERIFY(Account::keep(QStringLiteral("tok-456")));
        QCOMPARE(Account::token(), QStringLiteral("tok-456"));
        write_file(Account::path(), "  tok-789\r\n");
        QCOMPARE(Account::token(), QStringLiteral("tok-789"));
    }

    // The syncs the token's write really makes, each on the descriptor it names, passed on to
    // the platform.
    void a_kept_token_reaches_the_disk_before_and_after_its_rename()
    {
        QVERIFY(Account::keep(QStringLiteral("tok-1")));
        const QString token_path = Account::path();
        QStringList syncs;
        FileSync::set_call([&](int handle) {
            const QString synced = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(handle)).symLinkTarget();
            syncs << QStringLiteral("%1 new=%2 token=%3").arg(synced, read_file(token_path + QStringLiteral(".new")), read_file(token_path));
            return FileSync::platform_call(handle);
        });
        const bool kept = Account::keep(QStringLiteral("tok-2"));
        FileSync::set_call({});
        QVERIFY(kept);
        // The whole new token is on the disk while the old one still stands, and the folder is
        // synced once the name points at the new one.
        QCOMPARE(syncs, (QStringList { token_path + QStringLiteral(".new new=tok-2 token=tok-1"),
                            QFileInfo(token_path).absolutePath() + QStringLiteral(" new=<missing> token=tok-2") }));
    }

    void a_failed_sync_is_a_failed_write_data()
    {
        QTest::addColumn<int>("failing"); // which sync fails, from 1
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("log");
        QTest::newRow("the new file") << 1 << false << "^account: cannot write .*account\\.token\\.new: Input/output error$";
        QTest::newRow("the folder") << 2 << true << "^account: cannot sync the folder .*: Input/output error$";
    }
    void a_failed_sync_is_a_failed_write()
    {
        QFETCH(int, failing);
        QFETCH(bool, kept);
        QFETCH(QString, log);
        QVERIFY(Account::keep(QStringLiteral("tok-1")));
        int calls = 0;
        FileSync::set_call([&](int handle) {
            if (++calls != failing)
                return FileSync::platform_call(handle);
            errno = EIO;
            return -1;
        });
        QTest::ignoreMessage(kept ? QtWarningMsg : QtCriticalMsg, QRegularExpression(log));
        const bool result = Account::keep(QStringLiteral("tok-2"));
        FileSync::set_call({});
        QCOMPARE(result, kept);
        QCOMPARE(read_file(Account::path()), kept ? QByteArray("tok-2") : QByteArray("tok-1"));
        QVERIFY(!QFileInfo::exists(Account::path() + QStringLiteral(".new")));
    }

    void the_platform_call_is_the_platforms_sync()
    {
        QCOMPARE(FileSync::platform_call(-1), -1);
        QCOMPARE(errno, EBADF);
        int ends[2];
        QCOMPARE(::pipe(ends), 0);
        const int on_pipe = FileSync::platform_call(ends[1]);
        const int pipe_error = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        QCOMPARE(on_pipe, -1);
        QCOMPARE(pipe_error, EINVAL);
        QFile file(_home->filePath(QStringLiteral("plain")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(FileSync::platform_call(file.handle()), 0);
    }

    void a_token_others_may_read_is_made_the_owners_when_read()
    {
        write_file(Account::path(), "tok-open");
        QVERIFY(QFile::setPermissions(Account::path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QVERIFY(!owner_only(Account::path()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^account: .*account\\.token could be read by others; it is now the owner's alone$")));
        QCOMPARE(Account::token(), QStringLiteral("tok-open"));
        QVERIFY(owner_only(Account::path()));
    }

    void long_addresses_get_folders_of_their_own()
    {
        const QString long_host = QString(300, QLatin1Char('a')) + QStringLiteral(".example");
        const QString key = ServerProfile::key(QStringLiteral("wss://%1:443/ws").arg(long_host));
        QCOMPARE(key.size(), ServerProfile::KEY_MAX);
        QVERIFY2(QRegularExpression(QStringLiteral("^a{79}-[0-9a-f]{16}$")).match(key).hasMatch(), qPrintable(key));
        // Addresses that differ only past the cut still differ, in the port or in the path.
        QVERIFY(ServerProfile::key(QStringLiteral("wss://%1:444/ws").arg(long_host)) != key);
        QVERIFY(ServerProfile::key(QStringLiteral("wss://%1:443/other").arg(long_host)) != key);

        // The folder, its token and its belt file can all be made.
        ProgramArguments::set_override(QStringList { QStringLiteral("--server=wss://%1:443/ws").arg(long_host) });
        QVERIFY(Account::keep(QStringLiteral("tok-long")));
        QCOMPARE(Account::token(), QStringLiteral("tok-long"));
        QCOMPARE(QFileInfo(Account::path()).dir().dirName(), key);
        write_file(ServerProfile::path(QStringLiteral("belt.dat")), "belt");
        QCOMPARE(read_file(QDir(_home->path()).filePath(QStringLiteral("servers/%1/belt.dat").arg(key))), QByteArray("belt"));
    }

    void legacy_token_moves_only_into_the_build_servers_folder()
    {
        const QString legacy = QDir(_home->path()).filePath(QStringLiteral("account.token"));
        write_file(legacy, "old-token\n");

        ProgramArguments::set_override(QStringList { "--server=wss://elsewhere.example/ws" });
        QCOMPARE(Account::token(), QString());
        QVERIFY(QFileInfo::exists(legacy));

        ServerProfile::reset();
        ProgramArguments::set_override(QStringList());
        QCOMPARE(Account::token(), QStringLiteral("old-token"));
        QVERIFY(!QFileInfo::exists(legacy));
        QVERIFY(owner_only(Account::path()));
        // A per-server token already there is never replaced by a legacy one.
        write_file(legacy, "older-token");
        QCOMPARE(Account::token(), QStringLiteral("old-token"));
        QVERIFY(QFileInfo::exists(legacy));
    }

    void token_that_cannot_be_written_is_held_for_the_run_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("log");
        QTest::newRow("new file cannot be opened") << ".new" << "^account: cannot write .*account\\.token\\.new: ";
        QTest::newRow("cannot move over the token") << "" << "^account: cannot move .*account\\.token\\.new over .*account\\.token: ";
    }
    void token_that_cannot_be_written_is_held_for_the_run()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, log);
        // A folder in the way stops the write even for a user who may write anywhere.
        QVERIFY(QDir().mkpath(Account::path() + blocked + QStringLiteral("/inside")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(log));
        QVERIFY(!Account::keep(QStringLiteral("fresh-token")));
        QCOMPARE(Account::token(), QStringLiteral("fresh-token"));
        QCOMPARE(NetClient::default_url(), NetClient::build_url());
    }

    void unreadable_token_gives_no_token()
    {
        QVERIFY(QDir().mkpath(Account::path()));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^account: cannot read .*account\\.token: ")));
        QCOMPARE(Account::token(), QString());
    }

    void server_switch()
    {
        QCOMPARE(ServerSwitch::live(), false);
        ServerSwitch::set_live(true);
        QCOMPARE(read_file(ServerSwitch::file_path()), QByteArray("[server]\nlive = true\n"));
        QCOMPARE(ServerSwitch::live(), true);
        ServerSwitch::set_live(false);
        QCOMPARE(ServerSwitch::live(), false);
        write_file(ServerSwitch::file_path(), "[other]\nlive = true\n");
        QCOMPARE(ServerSwitch::live(), false);

        QFile::remove(ServerSwitch::file_path());
        QVERIFY(QDir().mkpath(ServerSwitch::file_path() + QStringLiteral("/inside")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^server switch: cannot write .*editor_server\\.cfg: ")));
        ServerSwitch::set_live(true);
        QCOMPARE(ServerSwitch::live(), false);
    }

private:
    std::unique_ptr<QTemporaryDir> _home;
};

QTEST_GUILESS_MAIN(TestServerFiles)
#include "test_server_files.moc"
