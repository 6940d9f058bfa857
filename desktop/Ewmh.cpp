/*
 * Sends window managers their requests and reads window facts back, through raw xcb calls on the
 * connection XConnection::windows gives. The requests to the window manager go through
 * askWindowManager; the questions block until the server replies, and a missing reply counts as
 * empty or false. Two functions decode raw event bytes at fixed offsets and return 0 for events
 * that are not theirs. Without that connection nothing is sent or asked; only pressedWindow works
 * without it.
 */
#include "Ewmh.h"

#include "XConnection.h"

#include <cstdlib>
#include <cstring>

namespace pm::x11 {

// True means sent, not obeyed: the event goes out unchecked, so a window manager that ignores the
// type gives true as well.
bool askWindowManager(uint32_t window, const char* type, uint32_t d0, uint32_t d1, uint32_t d2, uint32_t d3)
{
    XConnection* x = XConnection::windows();
    if (x == nullptr)
        return false;
    // Zeroed first, because the message carries five data words and only four are filled below;
    // the fifth goes out as 0.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = x->atom(type);
    message.data.data32[0] = d0;
    message.data.data32[1] = d1;
    message.data.data32[2] = d2;
    message.data.data32[3] = d3;
    // Sent to the root with these two masks, the message reaches the client that holds
    // substructure redirection there, which is the window manager. The window it is about travels
    // inside the message.
    xcb_send_event(x->connection(), 0, x->root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x->connection());
    return true;
}

void skipTaskbarAndPager(uint32_t window)
{
    // Fetched here too, since the two state atoms are needed before askWindowManager looks for the
    // connection itself.
    XConnection* x = XConnection::windows();
    if (x == nullptr)
        return;
    // "1" adds; the last "1": a normal application's request.
    askWindowManager(window, "_NET_WM_STATE", 1, x->atom("_NET_WM_STATE_SKIP_TASKBAR"),
                     x->atom("_NET_WM_STATE_SKIP_PAGER"), 1);
}

bool restackAbove(uint32_t window)
{
    // From a pager; no sibling: above every window of its layer.
    return askWindowManager(window, "_NET_RESTACK_WINDOW", 2, XCB_NONE, XCB_STACK_MODE_ABOVE);
}

bool activate(uint32_t window)
{
    // The 2 marks the request as a pager's; no user event's time and no active window of the
    // program's own go with it.
    return askWindowManager(window, "_NET_ACTIVE_WINDOW", 2, XCB_CURRENT_TIME, XCB_NONE);
}

std::string windowManagerName()
{
    // The lambda runs on the first call only, and whatever it gives, an empty name included, stays
    // for the rest of the run.
    static const std::string name = [] {
        XConnection* x = XConnection::windows();
        if (x == nullptr)
            return std::string();
        xcb_connection_t* c = x->connection();
        auto read = [c](xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
            // The length is in 32-bit units, so at most 256 bytes come back. A missing property,
            // or one of another type, gives an empty value.
            const auto cookie = xcb_get_property(c, 0, window, property, type, 0, 64);
            xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
            std::string value;
            if (reply != nullptr)
                value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                             static_cast<std::size_t>(xcb_get_property_value_length(reply)));
            std::free(reply);
            return value;
        };
        // The root's property holds a window id of four bytes; anything shorter means that no
        // window manager has announced itself.
        const std::string check = read(x->root(), x->atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
        if (check.size() < 4)
            return std::string();
        xcb_window_t manager = 0;
        std::memcpy(&manager, check.data(), 4);
        return read(manager, x->atom("_NET_WM_NAME"), x->atom("UTF8_STRING"));
    }();
    return name;
}

void setTransientFor(uint32_t window, uint32_t owner)
{
    XConnection* x = XConnection::windows();
    if (x == nullptr)
        return;
    xcb_connection_t* c = x->connection();
    // Owner 0 deletes the property rather than storing a 0 in it.
    if (owner != 0)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                            &owner);
    else
        xcb_delete_property(c, window, XCB_ATOM_WM_TRANSIENT_FOR);
    // No reply is awaited here, so without the flush the change could sit in xcb's buffer.
    xcb_flush(c);
}

bool embeddedAndViewable(uint32_t window)
{
    XConnection* x = XConnection::windows();
    if (x == nullptr)
        return false;
    xcb_connection_t* c = x->connection();
    bool embedded = false, viewable = false;
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr)) {
        embedded = tree->parent != XCB_WINDOW_NONE && tree->parent != tree->root;
        std::free(tree);
    }
    // Viewable is stricter than mapped: the ancestors must be mapped too, so a window inside a
    // hidden parent gives false.
    if (xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr)) {
        viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
    }
    return embedded && viewable;
}

// Qt's xcb platform hands its filters each event as xcb laid it out: a core
// ButtonPress, or, where Qt reads the pointer through the XInput 2 extension
// as it does on every current X server, a generic event of the device-event
// type XI_ButtonPress or XI_TouchBegin. The offsets are the X protocol's own.
uint32_t pressedWindow(const void* message)
{
    const auto* event = static_cast<const unsigned char*>(message);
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
    // An XInput 2 event has its type at byte 8 and its event window at byte 24, where a core press
    // has the window at byte 12. Both lie in the first 32 bytes, ahead of the sequence number xcb
    // inserts into longer events.
    if (type == genericEvent) {
        uint16_t deviceEvent;
        std::memcpy(&deviceEvent, event + 8, sizeof deviceEvent);
        if (deviceEvent == xiButtonPress || deviceEvent == xiTouchBegin)
            return field32(24);
    }
    return 0;
}

uint32_t closeRequestedWindow(const void* message)
{
    const auto* event = static_cast<const unsigned char*>(message);
    constexpr uint8_t clientMessage = 33;
    // Byte 1 is the message's format; only with 32 is the data made of 32-bit words, as the read
    // at byte 12 takes it to be.
    if ((event[0] & 0x7F) != clientMessage || event[1] != 32)
        return 0;
    XConnection* x = XConnection::windows();
    if (x == nullptr)
        return 0;
    uint32_t window, type, first;
    std::memcpy(&window, event + 4, sizeof window);
    std::memcpy(&type, event + 8, sizeof type);
    std::memcpy(&first, event + 12, sizeof first);
    const xcb_atom_t protocols = x->atom("WM_PROTOCOLS");
    // The test against XCB_ATOM_NONE keeps a failed atom lookup from matching a message whose type
    // is 0.
    return protocols != XCB_ATOM_NONE && type == protocols && first == x->atom("WM_DELETE_WINDOW") ? window : 0;
}

} // namespace pm::x11
