// What the program asks of the window manager and reads from the X display
// about its own windows, on the connection they live on (Qt's: see
// XConnection::windows). A window is named by its X id (QWidget::winId of a
// window that has its native window). Where the windows are not on X
// (Wayland, the offscreen platform) nothing is asked and nothing is read.
#pragma once

#include <cstdint>
#include <string>

namespace pm::x11 {

// A client message about a mapped window to the window manager, sent to the
// root as EWMH says; false where the windows are not on X.
bool askWindowManager(uint32_t window, const char* type, uint32_t d0, uint32_t d1 = 0, uint32_t d2 = 0,
                      uint32_t d3 = 0);

// Out of the taskbar and the pager (_NET_WM_STATE_SKIP_TASKBAR and _PAGER
// added, as a normal application asks).
void skipTaskbarAndPager(uint32_t window);

// Above every window of its layer, asked as a pager asks it
// (_NET_RESTACK_WINDOW): the window manager does not second-guess a pager.
bool restackAbove(uint32_t window);

// The keyboard for the window, asked as a pager asks it (_NET_ACTIVE_WINDOW).
bool activate(uint32_t window);

// The name the running window manager gives itself ("KWin", "Mutter
// (Muffin)", "Openbox"...): _NET_WM_NAME of the window
// _NET_SUPPORTING_WM_CHECK names, read once; empty off X11 or without one.
std::string windowManagerName();

// Names the owner of a window already on screen (WM_TRANSIENT_FOR), changed
// in place as the window manager expects it to be; owner 0 takes it away.
void setTransientFor(uint32_t window, uint32_t owner);

// Whether the window is mapped and viewable inside another client's window
// (a tray's socket) rather than a child of the root.
bool embeddedAndViewable(uint32_t window);

// The X window a pointer press (a core ButtonPress, or an XInput 2 press or
// touch) is reported on, as Qt's xcb platform hands events to native event
// filters; 0 for any other event.
uint32_t pressedWindow(const void* event);

// The window a window manager asks to close (a WM_PROTOCOLS client message
// carrying WM_DELETE_WINDOW), or 0 when the event is no such request or the
// windows are not on X.
uint32_t closeRequestedWindow(const void* event);

} // namespace pm::x11
