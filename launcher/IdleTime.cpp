/*
 * Finds the idle time in milliseconds by trying two session bus services and then the X11
 * screen-saver extension until one answers. read() sets the order and remembers which source
 * answered, ask() turns a source number into a query, and askBus() or askX11() carries it out. An
 * empty result means no answer and sends read() on to the next source. The X connection is opened
 * when first needed and reused until the destructor closes it.
 */
#include "IdleTime.h"

#include "SessionWatch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariant>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

// Xlib's macros (None, Bool, Status...) come last, after every Qt header.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace pm {

namespace {

constexpr int sourceCount = 3;
// Indexed by the source numbers that ask() switches on, so both must keep the same order.
constexpr const char* sourceNames[sourceCount] = {
    "org.freedesktop.ScreenSaver", "org.gnome.Mutter.IdleMonitor", "the X11 screen-saver extension"};

std::optional<int64_t> askBus(const char* service, const char* path, const char* interface,
                              const char* method)
{
    if (!sessionBusExpected())
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                       QString::fromLatin1(interface),
                                                       QString::fromLatin1(method));
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, 1000);
    // A timeout or an error, such as the one for a service that is not running, arrives as an
    // error message and counts as no answer.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    bool ok = false;
    // The conversion takes 32-bit and 64-bit numbers alike; a value that is no number clears ok.
    const qulonglong ms = reply.arguments().constFirst().toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<int64_t>(ms);
}

// Xlib ends the program when the server connection breaks; the handler only
// says why first. The server going away is the end of the session.
int xServerGone(Display*)
{
    std::fputs("pimboload: the X display went away: the session is over, the launcher ends.\n", stderr);
    std::fflush(stderr);
    std::_Exit(0);
}

} // namespace

IdleTime::~IdleTime()
{
    if (x11_)
        XCloseDisplay(static_cast<Display*>(x11_));
}

std::optional<int64_t> IdleTime::askX11()
{
    if (!x11_) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            return std::nullopt;
        Display* x = XOpenDisplay(nullptr);
        if (!x)
            return std::nullopt;
        int eventBase = 0, errorBase = 0;
        // x11_ is set only after this check passes, so a connection that is kept can be queried at
        // once. After a failure the next call starts again from the beginning.
        if (!XScreenSaverQueryExtension(x, &eventBase, &errorBase)) {
            XCloseDisplay(x);
            return std::nullopt;
        }
        XSetIOErrorHandler(xServerGone);
        x11_ = x;
    }
    Display* x = static_cast<Display*>(x11_);
    std::optional<int64_t> idle;
    if (XScreenSaverInfo* info = XScreenSaverAllocInfo()) {
        // A failed query returns zero and leaves idle empty; the info block is freed either way.
        if (XScreenSaverQueryInfo(x, DefaultRootWindow(x), info))
            idle = static_cast<int64_t>(info->idle);
        XFree(info);
    }
    return idle;
}

std::optional<int64_t> IdleTime::ask(int source)
{
    switch (source) {
    case 0:
        return askBus("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                      "org.freedesktop.ScreenSaver", "GetSessionIdleTime");
    case 1:
        return askBus("org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core",
                      "org.gnome.Mutter.IdleMonitor", "GetIdletime");
    default:
        return askX11();
    }
}

std::optional<int64_t> IdleTime::read()
{
    for (int i = 0; i < sourceCount; ++i) {
        // Puts the preferred source first and the others after it in their usual order, each asked
        // once. With preferred_ 2 the order is 2, 0, 1; with 1 it is 1, 0, 2; with 0 it is 0, 1,
        // 2.
        const int source = i == 0 ? preferred_ : (i <= preferred_ ? i - 1 : i);
        if (const auto idle = ask(source)) {
            preferred_ = source;
            source_ = sourceNames[source];
            return idle;
        }
    }
    // preferred_ stays as it is, so the next read begins with the source that last worked.
    source_.clear();
    return std::nullopt;
}

} // namespace pm
