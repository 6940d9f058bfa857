/*
 * Keeps one X connection for the whole program, either borrowed from Qt or opened from DISPLAY,
 * and passes its events on as signals. windows and program share the object in made and create it
 * through make when there is none. A borrowed connection is listened to with a native event filter
 * and never closed here; an own one is read through a socket notifier and disconnected at the end.
 * Users share the event masks too, so select and deselect change only the bits asked for.
 */
#include "XConnection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <cstdlib>

namespace pm {

namespace {

// Clears itself when the application, which is the parent, deletes the object, so no stale pointer
// is handed out.
QPointer<XConnection> made;

xcb_connection_t* qtConnection()
{
    // A program with no windows (the launcher's loop) has a plain
    // QCoreApplication: nothing of Qt's display.
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The offscreen platform answers for X11 too, without a connection.
    return x11 ? x11->connection() : nullptr;
}

} // namespace

XConnection::XConnection(xcb_connection_t* connection, xcb_window_t root, bool qt, QObject* parent)
    : QObject(parent), connection_(connection), root_(root), qt_(qt)
{
    // Qt reads this socket itself, so there is no notifier, and readEvents, the one place that
    // emits lost, is not hooked up.
    if (qt_) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        return;
    }
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &XConnection::readEvents);
}

XConnection::~XConnection()
{
    // The application may already be on its way out and deleting its children, in which case
    // instance() is null.
    if (qt_) {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
        return;
    }
    // The notifier goes first, because xcb_disconnect closes the descriptor it watches.
    delete notifier_;
    xcb_disconnect(connection_);
}

XConnection* XConnection::make(bool ownAllowed)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return nullptr;
    if (xcb_connection_t* c = qtConnection()) {
        made = new XConnection(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, true, app);
        return made;
    }
    if (!ownAllowed)
        return nullptr;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return nullptr;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(display, &screenNumber);
    // xcb_connect reports failure through an error state, not a null pointer, and even a failed
    // connection has to be released.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    // DISPLAY can name a screen: ":0.1" gives screenNumber 1, so the iterator moves on once. A
    // number past the last screen leaves rem at 0 and is refused below.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(c);
        return nullptr;
    }
    made = new XConnection(c, screens.data->root, false, app);
    return made;
}

XConnection* XConnection::windows()
{
    // An own connection does not carry Qt's windows, so it is withheld here although program would
    // return it.
    if (made)
        return made->qt_ ? made.data() : nullptr;
    return make(false);
}

XConnection* XConnection::program()
{
    return made ? made.data() : make(true);
}

xcb_atom_t XConnection::atom(const std::string& name)
{
    if (const auto known = atoms_.find(name); known != atoms_.end())
        return known->second;
    // The 0 has the server create a name it does not know yet, so XCB_ATOM_NONE means that the
    // question failed.
    const auto cookie = xcb_intern_atom(connection_, 0, static_cast<uint16_t>(name.size()), name.data());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    // A failed question (the display going away) is asked again next time.
    if (value != XCB_ATOM_NONE)
        atoms_.emplace(name, value);
    return value;
}

uint32_t XConnection::select(xcb_window_t window, uint32_t mask)
{
    uint32_t before = 0;
    const auto cookie = xcb_get_window_attributes(connection_, window);
    if (xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(connection_, cookie, nullptr)) {
        before = reply->your_event_mask;
        std::free(reply);
    }
    // A client has one mask per window and a change replaces it whole, so the old bits are read
    // and kept. With 0x20000 held and 0x400000 asked for, 0x420000 is set and 0x400000 returned.
    // The caller hands that result to deselect later; 0 means the bits were already there and must
    // stay.
    const uint32_t added = mask & ~before;
    if (added != 0) {
        const uint32_t after = before | mask;
        xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &after);
    }
    return added;
}

void XConnection::deselect(xcb_window_t window, uint32_t mask)
{
    if (mask == 0)
        return;
    uint32_t before = 0;
    const auto cookie = xcb_get_window_attributes(connection_, window);
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(connection_, cookie, nullptr);
    if (reply == nullptr)
        return;  // the window is gone, and its selection with it
    before = reply->your_event_mask;
    std::free(reply);
    const uint32_t after = before & ~mask;
    if (after != before)
        xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &after);
}

bool XConnection::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (message != nullptr && eventType == "xcb_generic_event_t")
        emit event(static_cast<const xcb_generic_event_t*>(message));
    // False lets Qt go on handling the event; this filter only listens.
    return false;
}

void XConnection::readEvents()
{
    // One wake-up can bring several events, and handlers that wait for replies can queue more, so
    // the queue is emptied. Each event is freed after its signal, so receivers must not keep the
    // pointer.
    while (xcb_generic_event_t* next = xcb_poll_for_event(connection_)) {
        emit event(next);
        std::free(next);
    }
    xcb_flush(connection_);
    // A closed socket stays readable and would wake the notifier endlessly, so it is switched off;
    // gone_ makes lost a single signal.
    if (xcb_connection_has_error(connection_) && !gone_) {
        gone_ = true;
        notifier_->setEnabled(false);
        emit lost();
    }
}

} // namespace pm
