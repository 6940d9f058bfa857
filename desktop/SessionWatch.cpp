/*
 * Gathers up to three signs of a session's end, each hooked up in the constructor only if it is
 * there, and funnels them into one ended signal. The display, the bus and logind each have a
 * handler that words the reason and calls end, which lets the first one through. check is the one
 * path that asks instead of waiting to be told.
 */
#include "SessionWatch.h"

#include "XConnection.h"

#include <QDBusConnection>
#include <QDBusObjectPath>

#include <cstdlib>
#include <filesystem>

namespace pm {

bool sessionBusExpected()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

SessionWatch::SessionWatch()
{
    if (XConnection* x = XConnection::program()) {
        displayName_ = QString::fromLocal8Bit(std::getenv("DISPLAY"));
        connect(x, &XConnection::lost, this, [this] {
            // Set before end, so that whoever handles ended already finds displayGone true.
            displayGone_ = true;
            end(QStringLiteral("the X display %1 went away").arg(displayName_));
        });
        watched_ << QStringLiteral("the X display %1").arg(displayName_);
    }

    if (sessionBusExpected()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            watchingBus_ = true;
            // The bus library raises this signal inside the process when the connection is cut; it
            // comes from no bus name, hence the empty service.
            bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                        QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"), this,
                        SLOT(busDisconnected()));
            watched_ << QStringLiteral("the session bus");
        }
    }

    const char* session = std::getenv("XDG_SESSION_ID");
    if (session && *session) {
        QDBusConnection system = QDBusConnection::systemBus();
        // sessionId_ is filled only once the subscription has succeeded, so an id there means that
        // logind is being listened to.
        if (system.isConnected()
            && system.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                              QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("SessionRemoved"),
                              this, SLOT(sessionRemoved(QString, QDBusObjectPath)))) {
            sessionId_ = QString::fromLocal8Bit(session);
            watched_ << QStringLiteral("logind's session %1").arg(sessionId_);
        }
    }
}

SessionWatch::~SessionWatch() = default;

void SessionWatch::check()
{
    // Asking again after a cut is harmless, as end ignores repeats.
    if (watchingBus_ && !QDBusConnection::sessionBus().isConnected())
        busDisconnected();
}

void SessionWatch::busDisconnected()
{
    end(QStringLiteral("the session bus went away"));
}

void SessionWatch::sessionRemoved(const QString& id, const QDBusObjectPath&)
{
    // logind announces the removal of every session on the machine, so others' are passed over
    // here.
    if (id == sessionId_)
        end(QStringLiteral("logind ended session %1").arg(sessionId_));
}

void SessionWatch::end(const QString& why)
{
    // Several sources can go away together, as at a logout; only the first reason is emitted.
    if (ended_)
        return;
    ended_ = true;
    emit ended(why);
}

} // namespace pm

// Its meta-object code here, not in the library's shared one: a program that
// links the desktop without the session watch (the pet) pulls in no D-Bus.
#include "moc_SessionWatch.cpp"
