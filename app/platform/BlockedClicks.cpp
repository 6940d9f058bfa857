#include "platform/BlockedClicks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pm {

namespace {

// The window an X11 pointer press is reported on, or 0 when the event is no
// press. Qt's xcb platform hands its filters each event as xcb laid it out:
// a core ButtonPress, or, where Qt reads the pointer through the XInput 2
// extension as it does on every current X server, a generic event of the
// device-event type XI_ButtonPress or XI_TouchBegin. The offsets are the X
// protocol's own.
uint32_t pressedWindow(const unsigned char* event)
{
    constexpr uint8_t buttonPress = 4;      // core event
    constexpr uint8_t genericEvent = 35;    // an extension's event
    constexpr uint16_t xiButtonPress = 4;   // XInput 2 device events
    constexpr uint16_t xiTouchBegin = 18;
    const auto field32 = [event](std::size_t at) {
        uint32_t value;
        std::memcpy(&value, event + at, sizeof value);
        return value;
    };
    const uint8_t type = event[0] & 0x7F;  // the top bit marks an event a client sent
    if (type == buttonPress)
        return field32(12);
    if (type == genericEvent) {
        uint16_t deviceEvent;
        std::memcpy(&deviceEvent, event + 8, sizeof deviceEvent);
        if (deviceEvent == xiButtonPress || deviceEvent == xiTouchBegin)
            return field32(24);
    }
    return 0;
}

// The window a window manager asks to close (a WM_PROTOCOLS client message
// carrying WM_DELETE_WINDOW), or 0 when the event is no such request.
uint32_t closeRequestedFor(const unsigned char* event, uint32_t protocols, uint32_t deleteWindow)
{
    constexpr uint8_t clientMessage = 33;
    if ((event[0] & 0x7F) != clientMessage || event[1] != 32 || protocols == 0)
        return 0;
    uint32_t window, type, first;
    std::memcpy(&window, event + 4, sizeof window);
    std::memcpy(&type, event + 8, sizeof type);
    std::memcpy(&first, event + 12, sizeof first);
    return type == protocols && first == deleteWindow ? window : 0;
}

uint32_t internAtom(xcb_connection_t* c, const char* name)
{
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const uint32_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

} // namespace

uint32_t x11PressedWindow(const void* event)
{
    return pressedWindow(static_cast<const unsigned char*>(event));
}

BlockedClickWatch::BlockedClickWatch(QWidget* window) : QObject(window), window_(window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 != nullptr && x11->connection() != nullptr) {
        wmProtocols_ = internAtom(x11->connection(), "WM_PROTOCOLS");
        wmDeleteWindow_ = internAtom(x11->connection(), "WM_DELETE_WINDOW");
    }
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
    const auto* event = static_cast<const unsigned char*>(message);
    const uint32_t closing = closeRequestedFor(event, wmProtocols_, wmDeleteWindow_);
    const uint32_t pressedOn = closing == 0 ? pressedWindow(event) : 0;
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
