#include "FullScreenWatch.h"

#include "XConnection.h"

#include <cstdlib>

namespace pm {

FullScreenWatch::FullScreenWatch(QObject* parent) : QObject(parent)
{
    x_ = XConnection::program();
    if (x_ == nullptr)
        return;
    activeAtom_ = x_->atom("_NET_ACTIVE_WINDOW");
    stateAtom_ = x_->atom("_NET_WM_STATE");
    fullScreenAtom_ = x_->atom("_NET_WM_STATE_FULLSCREEN");

    x_->select(x_->root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    connect(x_, &XConnection::event, this, [this](const xcb_generic_event_t* event) {
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return;  // errors (a window that went away) need nothing more
        const auto* notice = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if ((notice->window == x_->root() && notice->atom == activeAtom_)
            || (notice->window == watched_ && notice->atom == stateAtom_)) {
            look();
            xcb_flush(x_->connection());
        }
    });
    // The display went away: nothing to watch any more.
    connect(x_, &XConnection::lost, this, [this] {
        if (active_) {
            active_ = false;
            emit changed(false);
        }
    });
    look();
    xcb_flush(x_->connection());
}

FullScreenWatch::~FullScreenWatch()
{
    if (x_ != nullptr && watched_ != 0 && !x_->gone()) {
        x_->deselect(watched_, selected_);
        xcb_flush(x_->connection());
    }
}

// Reads the active window, follows its state, and tells a change.
void FullScreenWatch::look()
{
    xcb_connection_t* c = x_->connection();
    uint32_t window = 0;
    const auto activeCookie = xcb_get_property(c, 0, x_->root(), activeAtom_, XCB_ATOM_WINDOW, 0, 1);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, activeCookie, nullptr)) {
        if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            window = *static_cast<uint32_t*>(xcb_get_property_value(reply));
        std::free(reply);
    }
    watch(window);

    bool fullScreen = false;
    if (window != 0) {
        const auto stateCookie = xcb_get_property(c, 0, window, stateAtom_, XCB_ATOM_ATOM, 0, 64);
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, stateCookie, nullptr)) {
            const auto* atoms = static_cast<uint32_t*>(xcb_get_property_value(reply));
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

// Property changes of the active window reach the connection; those of the
// one before it no longer do, unless the program selected them for itself
// (one of its own windows).
void FullScreenWatch::watch(uint32_t window)
{
    if (window == watched_)
        return;
    if (watched_ != 0)
        x_->deselect(watched_, selected_);
    watched_ = window;
    selected_ = window != 0 ? x_->select(window, XCB_EVENT_MASK_PROPERTY_CHANGE) : 0;
}

} // namespace pm
