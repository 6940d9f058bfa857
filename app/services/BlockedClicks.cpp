#include "services/BlockedClicks.h"

#include "Ewmh.h"
#include "XConnection.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace pm {

BlockedClickWatch::BlockedClickWatch(QWidget* window) : QObject(window), window_(window)
{
    // The connection, a filter of its own, is made now rather than from
    // inside this filter, while Qt goes through its list of filters.
    XConnection::windows();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

BlockedClickWatch::~BlockedClickWatch()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool BlockedClickWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || message == nullptr)
        return false;
    const uint32_t closing = x11::closeRequestedWindow(message);
    const uint32_t pressedOn = closing == 0 ? x11::pressedWindow(message) : 0;
    if (closing == 0 && pressedOn == 0)
        return false;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal->window() == window_)
        return false;
    if (closing != 0) {
        const QWidget* asked = QWidget::find(closing);
        if (asked != nullptr && asked->window() == window_) {
            // Closed by the program's own hand, which a modal window lets
            // through; after Qt has dropped the request.
            QTimer::singleShot(0, window_, [window = QPointer<QWidget>(window_)] {
                if (window)
                    window->close();
            });
        }
        return false;
    }
    const QWidget* pressed = QWidget::find(pressedOn);
    if (pressed == nullptr || pressed->window() != window_)
        return false;
    // After Qt has dealt with the press (and dropped it).
    QTimer::singleShot(0, this, &BlockedClickWatch::bringBackModalWindows);
    return false;
}

void BlockedClickWatch::bringBackModalWindows()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isModal() && top->isVisible() && top->isMinimized())
            top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

} // namespace pm
