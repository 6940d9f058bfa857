#include "TrayIcon.h"

#include "Ewmh.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace pm {

namespace {

// Qt's own window for the icon in an XEmbed tray; there is none when the
// icon goes to a StatusNotifier host over D-Bus.
QWidget* xembedWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QSystemTrayIconSys"))
            return window;
    return nullptr;
}

// Whether the X window is mapped and viewable inside another client's window
// (the tray's socket) rather than a child of the root.
bool embeddedAndViewable(QWidget* window)
{
    return window->testAttribute(Qt::WA_WState_Created)
        && x11::embeddedAndViewable(static_cast<uint32_t>(window->winId()));
}

} // namespace

TrayIcon::TrayIcon(QMenu* menu, QObject* parent) : QObject(parent)
{
    icon_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
    icon_->setObjectName(QStringLiteral("tray"));
    icon_->setToolTip(QStringLiteral("Pocketmin"));
    icon_->setContextMenu(menu);
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::DoubleClick || why == QSystemTrayIcon::Trigger)
            emit called(why == QSystemTrayIcon::DoubleClick);
    });
    icon_->show();
}

bool TrayIcon::showing() const
{
    if (!icon_->isVisible() || !QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    if (QWidget* window = xembedWindow())
        return window->isVisible() && embeddedAndViewable(window);
    // No window of Qt's own: the icon went to a StatusNotifier host, which
    // is there (else the tray would not count as available).
    return true;
}

void TrayIcon::setToolTip(const QString& text)
{
    if (icon_->toolTip() != text)
        icon_->setToolTip(text);
}

} // namespace pm
