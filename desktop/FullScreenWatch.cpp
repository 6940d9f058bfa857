/*
 * Turns X property events into one flag. The constructor opens the connection and selects events
 * on the root; a socket notifier then calls readEvents(), which drains the queue and has look()
 * read the properties afresh if an event matters. look() moves the event selection through watch()
 * and emits changed() when the flag flips. active_ is stored before the signal goes out, so a slot
 * that asks active() gets the new value.
 */
#include "FullScreenWatch.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace pm {

FullScreenWatch::FullScreenWatch(QObject* parent) : QObject(parent)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(display, &screenNumber);
    // A failed xcb_connect() still hands back an object, which has to be released with
    // xcb_disconnect().
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    // A display such as :0.1 gives screenNumber 1, so the iterator steps once; rem at 0 means
    // there is no such screen.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(c);
        return;
    }
    connection_ = c;
    root_ = screens.data->root;
    activeAtom_ = atom("_NET_ACTIVE_WINDOW");
    stateAtom_ = atom("_NET_WM_STATE");
    fullScreenAtom_ = atom("_NET_WM_STATE_FULLSCREEN");

    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &FullScreenWatch::readEvents);
    // The root's events are selected before this first read, so a later switch raises one. No slot
    // can be connected yet: the starting state is to be had from active().
    look();
    xcb_flush(connection_);
}

FullScreenWatch::~FullScreenWatch()
{
    if (connection_)
        xcb_disconnect(connection_);
}

// Waits for the server's answer and gives 0 when none comes.
uint32_t FullScreenWatch::atom(const char* name)
{
    const auto cookie = xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
    const uint32_t value = reply ? reply->atom : 0;
    std::free(reply);
    return value;
}

void FullScreenWatch::readEvents()
{
    bool relevant = false;
    // One wake-up may stand for several events, so the queue is emptied and look() runs at most
    // once for the batch.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* notice = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if ((notice->window == root_ && notice->atom == activeAtom_)
                || (notice->window == watched_ && notice->atom == stateAtom_))
                relevant = true;
        }
        std::free(event);  // errors (a window that went away) need nothing more
    }
    if (relevant)
        look();
    // watch() queues requests that have no reply; without a flush they could stay in the output
    // buffer.
    xcb_flush(connection_);
    if (xcb_connection_has_error(connection_)) {
        // The display went away: nothing to watch any more.
        notifier_->setEnabled(false);
        if (active_) {
            active_ = false;
            emit changed(false);
        }
    }
}

// Reads the active window, follows its state, and tells a change.
void FullScreenWatch::look()
{
    uint32_t window = 0;
    const auto activeCookie =
        xcb_get_property(connection_, 0, root_, activeAtom_, XCB_ATOM_WINDOW, 0, 1);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, activeCookie, nullptr)) {
        // A property that is not set comes back with format 0, which leaves window at 0: no active
        // window.
        if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            window = *static_cast<uint32_t*>(xcb_get_property_value(reply));
        std::free(reply);
    }
    // Selected before the state is read, so that a change made after the read still raises an
    // event.
    watch(window);

    bool fullScreen = false;
    if (window != 0) {
        const auto stateCookie =
            xcb_get_property(connection_, 0, window, stateAtom_, XCB_ATOM_ATOM, 0, 64);
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, stateCookie, nullptr)) {
            const auto* atoms = static_cast<uint32_t*>(xcb_get_property_value(reply));
            // The length is in bytes, so 12 bytes hold 3 atoms. A window already gone gives no
            // reply and counts as not full screen.
            const int count = reply->format == 32 ? xcb_get_property_value_length(reply) / 4 : 0;
            for (int i = 0; i < count; ++i)
                fullScreen = fullScreen || atoms[i] == fullScreenAtom_;
            std::free(reply);
        }
    }
    if (fullScreen != active_) {
        active_ = fullScreen;
        emit changed(fullScreen);
    }
}

// Property changes of the active window reach this connection; those of the
// one before it no longer do.
void FullScreenWatch::watch(uint32_t window)
{
    if (window == watched_)
        return;
    if (watched_ != 0) {
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(connection_, watched_, XCB_CW_EVENT_MASK, &none);
    }
    watched_ = window;
    if (window != 0) {
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    }
}

} // namespace pm
