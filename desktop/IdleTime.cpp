/*
 * Tries up to three sources for the idle time until one answers, and remembers which it was. read
 * sets the order, and ask turns a source number into a bus call or the X question; an empty result
 * from ask sends read on to the next. All of it blocks the caller while it waits.
 */
#include "IdleTime.h"

#include "SessionWatch.h"
#include "XConnection.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariant>

#include <cstdlib>
#include <filesystem>

#include <xcb/screensaver.h>

namespace pm {

namespace {

// A name's place in this table is the number ask switches on, so the two must keep the same order.
constexpr int sourceCount = 3;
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
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // A reply that is no number must not pass as 0, which would mean the user was active just now.
    bool ok = false;
    const qulonglong ms = reply.arguments().constFirst().toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<int64_t>(ms);
}

} // namespace

// MIT-SCREEN-SAVER's QueryInfo: the server's own count of the time since the
// last input.
std::optional<int64_t> IdleTime::askX11()
{
    XConnection* x = XConnection::program();
    if (x == nullptr || x->gone())
        return std::nullopt;
    xcb_connection_t* c = x->connection();
    // Checked first because xcb shuts a connection down when a request for an absent extension is
    // sent on it, and this connection is shared with the rest of the program.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_screensaver_id);
    if (extension == nullptr || !extension->present)
        return std::nullopt;
    const auto cookie = xcb_screensaver_query_info(c, x->root());
    xcb_screensaver_query_info_reply_t* reply = xcb_screensaver_query_info_reply(c, cookie, nullptr);
    if (reply == nullptr)
        return std::nullopt;
    const auto idle = static_cast<int64_t>(reply->ms_since_user_input);
    std::free(reply);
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
        // The preferred source comes first and the others follow in order, each asked once: with
        // preferred_ at 2 the order is 2, 0, 1; at 1 it is 1, 0, 2; at 0 it is 0, 1, 2.
        const int source = i == 0 ? preferred_ : (i <= preferred_ ? i - 1 : i);
        if (const auto idle = ask(source)) {
            preferred_ = source;
            source_ = sourceNames[source];
            return idle;
        }
    }
    // preferred_ stays as it was, so the next read starts with the source that last worked.
    source_.clear();
    return std::nullopt;
}

} // namespace pm
