#include "services/KeysAfterTouch.h"

#include "services/WindowManners.h"

#include "Ewmh.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QTimer>
#include <QWindow>

namespace pm {

KeysAfterTouch::KeysAfterTouch(QWidget* box) : QObject(box), box_(box)
{
    box->setAttribute(Qt::WA_ShowWithoutActivating, true);
    box->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    // Every key goes through the application before its widget sees it.
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
}

KeysAfterTouch::~KeysAfterTouch()
{
    if (qApp != nullptr)
        qApp->removeNativeEventFilter(this);
}

bool KeysAfterTouch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (open_ || eventType != "xcb_generic_event_t" || message == nullptr)
        return false;
    const uint32_t pressedOn = x11::pressedWindow(message);
    if (pressedOn != 0 && QWidget::find(pressedOn) != nullptr)
        QTimer::singleShot(0, this, &KeysAfterTouch::openKeys);  // after Qt has dealt with the press
    return false;
}

bool KeysAfterTouch::within(QObject* watched) const
{
    return watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == box_;
}

void KeysAfterTouch::openKeys()
{
    if (open_)
        return;
    open_ = true;
    qApp->removeEventFilter(this);
    qApp->removeNativeEventFilter(this);
    if (QWindow* window = box_->windowHandle())
        window->setFlag(Qt::WindowDoesNotAcceptFocus, false);  // in place: no new map
    box_->setAttribute(Qt::WA_ShowWithoutActivating, false);
    // After the window manager has seen the new hint (kwin ignores a request
    // to activate a window that still refuses the keyboard).
    QTimer::singleShot(0, box_, [box = box_] { activateClicked(box); });
}

bool KeysAfterTouch::eventFilter(QObject* watched, QEvent* event)
{
    if (open_ || !within(watched))
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
        event->accept();
        return true;  // not his: the user typed it for another window
    case QEvent::MouseButtonPress:
        openKeys();
        return false;  // the click does what it does (a button answers)
    default:
        return false;
    }
}

} // namespace pm
