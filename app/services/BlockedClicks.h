// Clicks on a window that a modal window blocks. Qt drops them before any
// widget sees them, which is right while the modal window is in sight; once
// the user has minimised it (the help window has a minimise box), the blocked
// window does nothing at all and nothing shows why. This watch sees the X11
// button presses on their way in and, for a press on its window while a modal
// window is open, brings the modal windows back up and to the front.
//
// Qt drops a window manager's close request for a blocked window just the
// same: with a dialog of the pet open, his close box did nothing. The watch
// sees that request too and closes its window itself, which a modal window
// does not stop; the open dialogs end with it.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

namespace pm {

class BlockedClickWatch : public QObject, public QAbstractNativeEventFilter {
public:
    // Watches window for as long as it lives.
    explicit BlockedClickWatch(QWidget* window);
    ~BlockedClickWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // Every open modal window that is minimised is shown again, and the top
    // one comes to the front and takes the focus.
    static void bringBackModalWindows();

private:
    QWidget* window_;
};

} // namespace pm
