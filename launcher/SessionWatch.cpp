/*
 * Notices the end of the login session by watching the X display, the session bus and logind, as
 * far as each can be reached. The constructor sets up the watches and lists them in watched_;
 * their reports then need a running event loop. The handlers all lead to end(), which emits
 * ended() only for the first loss.
 */
#include "SessionWatch.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QSocketNotifier>

#include <cstdlib>
#include <filesystem>

#include <xcb/xcb.h>

namespace pm {

bool sessionBusExpected()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    // The error_code overload does not throw, so a path that cannot be examined counts as no bus.
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

SessionWatch::SessionWatch()
{
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        displayName_ = QString::fromLocal8Bit(display);
        x_ = xcb_connect(nullptr, nullptr);
        // xcb_connect() does not return null on failure; the error shows only here, and even a
        // failed connection has to be disconnected to free it.
        if (xcb_connection_has_error(x_)) {
            xcb_disconnect(x_);
            x_ = nullptr;
        } else {
            xNotifier_ = new QSocketNotifier(xcb_get_file_descriptor(x_), QSocketNotifier::Read, this);
            connect(xNotifier_, &QSocketNotifier::activated, this, &SessionWatch::displayActivity);
            watched_ << QStringLiteral("the X display %1").arg(displayName_);
        }
    }

    if (sessionBusExpected()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            watchingBus_ = true;
            // The D-Bus library raises this signal inside the process, since a bus that is cut off
            // can no longer send one.
            bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                        QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"), this,
                        SLOT(busDisconnected()));
            watched_ << QStringLiteral("the session bus");
        }
    }

    const char* session = std::getenv("XDG_SESSION_ID");
    if (session && *session) {
        QDBusConnection system = QDBusConnection::systemBus();
        // The slot's parameters must match the signal's string and object path, or it is not
        // called. The session counts as watched only once the subscription succeeds.
        if (system.isConnected()
            && system.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                              QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("SessionRemoved"),
                              this, SLOT(sessionRemoved(QString, QDBusObjectPath)))) {
            sessionId_ = QString::fromLocal8Bit(session);
            watched_ << QStringLiteral("logind's session %1").arg(sessionId_);
        }
    }
}

SessionWatch::~SessionWatch()
{
    // The notifier goes first because xcb_disconnect() closes the descriptor it watches. Left to
    // Qt's parent clean-up, it would be deleted only after that.
    delete xNotifier_;
    if (x_)
        xcb_disconnect(x_);
}

// The connection asked for no events: what wakes it is the server closing it
// (or a rare notice sent to every client, which is read and dropped).
void SessionWatch::displayActivity()
{
    // Polling reads the socket, which is how xcb finds out that it was closed, so the error check
    // has to follow. The caller owns each event and frees it.
    while (xcb_generic_event_t* event = xcb_poll_for_event(x_))
        std::free(event);
    if (xcb_connection_has_error(x_)) {
        // A closed socket stays readable and would wake the notifier without end. displayGone_ is
        // set before end(), so a slot on ended() already sees it.
        xNotifier_->setEnabled(false);
        displayGone_ = true;
        end(QStringLiteral("the X display %1 went away").arg(displayName_));
    }
}

void SessionWatch::check()
{
    // A bus that was not connected at the start is not a loss.
    if (watchingBus_ && !QDBusConnection::sessionBus().isConnected())
        busDisconnected();
}

void SessionWatch::busDisconnected()
{
    end(QStringLiteral("the session bus went away"));
}

void SessionWatch::sessionRemoved(const QString& id, const QDBusObjectPath&)
{
    // logind announces the removal of other sessions too, so the id decides.
    if (id == sessionId_)
        end(QStringLiteral("logind ended session %1").arg(sessionId_));
}

void SessionWatch::end(const QString& why)
{
    if (ended_)
        return;
    // Set before the signal, so a slot that calls check() cannot cause a second one.
    ended_ = true;
    emit ended(why);
}

} // namespace pm
