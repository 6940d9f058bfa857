#include "UserNotice.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMessageBox>
#include <QProcess>
#include <QVariantMap>

#include <cstdio>
#include <cstdlib>

namespace pm {

namespace {

bool hasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

} // namespace

UserNotice::UserNotice(QString boxProgram, QObject* parent) : QObject(parent), boxProgram_(std::move(boxProgram)) {}

void UserNotice::tell(const std::string& problem)
{
    if (!told_.insert(problem).second)
        return;
    const QString text = QString::fromStdString(problem);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        showBox(text);
        return;
    }
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app name, replaces id, icon, summary, body, actions, hints, timeout (-1:
    // the server's own)
    notify << QStringLiteral("Pocketmin") << 0u << QStringLiteral("dialog-warning")
           << QStringLiteral("Pimbo could not come") << text << QStringList() << QVariantMap() << -1;
    // Asked without waiting: a bus with no notification server answers with
    // an error, and the box comes instead.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(notify, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, text] {
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError())
            showBox(text);
        watcher->deleteLater();
    });
}

void UserNotice::showBox(const QString& text)
{
    if (!hasDisplay() || boxProgram_.isEmpty())
        return;
    QProcess::startDetached(boxProgram_, {QStringLiteral("--tell"), text});
}

int showNoticeBox(int argc, char* argv[], const QString& text)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Pocketmin"));
    app.setDesktopFileName(QStringLiteral("org.example.Pocketmin"));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Pocketmin"), text, QMessageBox::Ok);
    // Shown without taking the keyboard from whatever the user is typing into
    // (the window manager is told it takes none): a stray Return does not
    // close it unread. A click on OK does.
    box.setAttribute(Qt::WA_ShowWithoutActivating);
    box.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    box.exec();
    return 0;
}

} // namespace pm
