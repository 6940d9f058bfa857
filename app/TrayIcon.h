// Pimbo's icon in the desktop's tray, with his menu on it. It docks whenever
// a tray is there, before or after him, and again when the tray restarts;
// where the desktop has none it waits unseen. showing() tells whether an icon
// is really in a tray now, so that hiding him is offered only while there is
// a way back.
#pragma once

#include <QObject>

class QMenu;
class QSystemTrayIcon;

namespace pm {

class TrayIcon : public QObject {
    Q_OBJECT
public:
    TrayIcon(QMenu* menu, QObject* parent);

    // An icon is in a tray now: embedded and mapped in an XEmbed tray, or
    // handed to a StatusNotifier host.
    bool showing() const;
    void setToolTip(const QString& text);
    QSystemTrayIcon* icon() const { return icon_; }

signals:
    // A double click on the icon, or a click where the tray knows no double
    // click (a StatusNotifier host only says "activate").
    void called(bool doubleClick);

private:
    QSystemTrayIcon* icon_;
};

} // namespace pm
