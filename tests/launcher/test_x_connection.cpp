// The program's own X connection, as the launcher's loop has it (no windows
// on X: the tests run on the offscreen platform), on an Xvfb of the test's
// own. Each test runs in a process of its own, so each makes the connection
// afresh.
#include "IdleTime.h"
#include "Servers.h"
#include "XConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>

namespace pm {
namespace {

// The Xvfb, and DISPLAY naming it, with no session bus to answer for it.
class OwnDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto number = test::startXvfb(server_);
        if (!number)
            GTEST_SKIP() << "no Xvfb";
        ASSERT_FALSE(number->empty());
        qputenv("DISPLAY", QByteArray::fromStdString(":" + *number));
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("XDG_RUNTIME_DIR");
    }

    static uint32_t selected(XConnection& x, xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(x.connection(), xcb_get_window_attributes(x.connection(), window), nullptr);
        const uint32_t mask = reply ? reply->your_event_mask : 0;
        std::free(reply);
        return mask;
    }

    QProcess server_;
};

TEST_F(OwnDisplay, AWatchAddsToWhatTheProgramSelectedAndTakesAwayOnlyThat)
{
    XConnection* x = XConnection::program();
    ASSERT_NE(x, nullptr);
    EXPECT_FALSE(x->carriesWindows());
    EXPECT_EQ(XConnection::windows(), nullptr);
    EXPECT_EQ(XConnection::program(), x);

    // A window with a selection of the program's own, as Qt's windows have.
    xcb_connection_t* c = x->connection();
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t own = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_KEY_PRESS;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, x->root(), 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &own);

    const uint32_t added = x->select(window, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_KEY_PRESS);
    EXPECT_EQ(added, uint32_t{XCB_EVENT_MASK_PROPERTY_CHANGE});
    EXPECT_EQ(selected(*x, window), own | XCB_EVENT_MASK_PROPERTY_CHANGE);
    x->deselect(window, added);
    EXPECT_EQ(selected(*x, window), own);
}

TEST_F(OwnDisplay, IdleTimeComesFromTheScreenSaverExtensionUntilTheDisplayGoes)
{
    IdleTime idle;
    const auto first = idle.read();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(idle.source(), "the X11 screen-saver extension");
    QThread::msleep(300);
    const auto later = idle.read();
    ASSERT_TRUE(later.has_value());
    EXPECT_GE(*later, *first + 250);  // nobody touched this display

    XConnection* x = XConnection::program();
    bool lost = false;
    QObject::connect(x, &XConnection::lost, [&lost] { lost = true; });
    server_.terminate();
    ASSERT_TRUE(server_.waitForFinished(5000));
    QElapsedTimer clock;
    clock.start();
    while (!lost && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(lost);
    EXPECT_TRUE(x->gone());
    EXPECT_FALSE(idle.read().has_value());
    EXPECT_EQ(idle.source(), "");
}

} // namespace
} // namespace pm
