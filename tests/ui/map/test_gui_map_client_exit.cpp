// The client program itself, started on the map: its window closed as a window manager closes
// it, or its X window destroyed from outside, and the client ends with code 0, no crash and no
// X error. The suite acts on the window through its own connection to the display, as another
// program would.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, XcbFree>;

xcb_atom_t atom(xcb_connection_t* x, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The client's shown top-level window (its class is "quivern"), or 0.
xcb_window_t client_window(xcb_connection_t* x)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr));
    if (!tree)
        return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        Reply<xcb_get_property_reply_t> klass(xcb_get_property_reply(
            x, xcb_get_property(x, 0, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr));
        if (!klass || xcb_get_property_value_length(klass.get()) < 8
            || std::memcmp(xcb_get_property_value(klass.get()), "quivern", 8) != 0)
            continue;
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, children[i]), nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            return children[i];
    }
    return 0;
}

// What a window manager sends when the player closes the window from its title bar.
void ask_to_close(xcb_connection_t* x, xcb_window_t window)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(x, "WM_PROTOCOLS");
    message.data.data32[0] = atom(x, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(x);
}

void destroy(xcb_connection_t* x, xcb_window_t window)
{
    xcb_destroy_window(x, window);
    xcb_flush(x);
}
}

class TestGuiMapClientExit : public QObject {
    Q_OBJECT

    // One connection for the whole suite: the display resets when its last client leaves.
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> _x {nullptr, xcb_disconnect};

private slots:
    void initTestCase()
    {
        _x.reset(xcb_connect(nullptr, nullptr));
        QVERIFY(!xcb_connection_has_error(_x.get()));
    }

    void the_client_ends_cleanly_when_its_window_goes_with_the_map_shown_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("closed by the window manager") << false;
        QTest::newRow("destroyed from outside") << true;
    }

    void the_client_ends_cleanly_when_its_window_goes_with_the_map_shown()
    {
        QFETCH(bool, destroyed);
        xcb_connection_t* x = _x.get();

        QTemporaryDir user;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUIVERN_USER_DIR"), user.path());
        env.insert(QStringLiteral("QUIVERN_START_ON_MAP"), QStringLiteral("1"));
        env.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
        QProcess client;
        client.setProcessEnvironment(env);
        client.start(QStringLiteral(QUIVERN_CLIENT_PATH), {QStringLiteral("--offline")});
        QVERIFY(client.waitForStarted(30000));
        QByteArray log;
        const auto read_log = [&] { log += client.readAllStandardError(); };
        connect(&client, &QProcess::readyReadStandardError, this, read_log);

        // The map is on the screen and has drawn: its window is shown.
        xcb_window_t window = 0;
        QTRY_VERIFY_WITH_TIMEOUT(log.contains("shell: started on the map") && (window = client_window(x)) != 0, 60000);
        if (destroyed)
            destroy(x, window);
        else
            ask_to_close(x, window);

        QVERIFY2(client.waitForFinished(60000), log.constData());
        read_log();
        QVERIFY2(client.exitStatus() == QProcess::NormalExit, log.constData());
        QVERIFY2(client.exitCode() == 0, log.constData());
        QVERIFY2(!log.contains("XCB error") && !log.contains("QQmlEngine") && !log.contains("Received signal"),
            log.constData());
        QCOMPARE(log.contains("shell: the window was destroyed from outside"), destroyed);
    }
};

QTEST_GUILESS_MAIN(TestGuiMapClientExit)
#include "test_gui_map_client_exit.moc"
