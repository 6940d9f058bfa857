// How the program's windows behave towards the desktop: a window kept out of
// the taskbar, the pager and Alt-Tab, and every window opening inside the
// available area of its screen.
#pragma once

#include "Ewmh.h"

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

namespace pm {

// Asks the window manager to keep a shown window out of the taskbar and the
// pager (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER), as it does for utility
// windows of its own. Nothing happens off X11.
void skipTaskbarAndPager(QWidget* window);

// The name the running window manager gives itself ("KWin", "Mutter
// (Muffin)", "Openbox"...), empty off X11 or without one.
using x11::windowManagerName;

// Puts a shown window below the others (_NET_WM_STATE_BELOW), or lets it go
// back among them, in place. Stepping aside for a full-screen window needs it
// where the window manager keeps no layer of its own for full-screen windows
// (mutter): there a window that leaves the "above" layer stays over the
// full-screen one, and a request to lower it is refused once another
// application is active.
void keepBelow(QWidget* window, bool below);

// Puts a shown window in front of the other windows of its layer without
// giving it the keyboard: a plain raise, and the same asked of the window
// manager as a pager would (_NET_RESTACK_WINDOW), since a window manager that
// keeps a window it did not focus below the active one (openbox, xfwm4)
// ignores the raise of an application that is not active. Off X11 a plain
// raise.
void raiseWithoutFocus(QWidget* window);

// Gives the keyboard to a window the user has just clicked, also where the
// window manager would turn down the application's own request.
void activateClicked(QWidget* window);

// Gives back what a window holds on the display while it is not shown: once
// it has been hidden and stays so, its native window and the image it is drawn
// into go, the pixmap cache is emptied and the heap's free memory is returned
// to the system. A minimized window keeps all of it. Everything
// the widgets hold (their contents, the window's place and size) stays, and
// the next showing makes the native window again as the first one did.
void releaseWhenHidden(QWidget* window);

// Where a window whose frame is `frame` goes so that it lies inside `area`:
// moved just enough; one larger than the area keeps its top-left corner in it.
QRect fitInside(const QRect& frame, const QRect& area);

// Watches every window of the program as it opens and moves it, frame and
// all, into the available area of the screen it opens on. Windows that roam
// the desktop by design carry the property "roams" and are left alone. A
// window of fixed size moved to a screen of another density keeps its size
// in logical pixels. Windows that bypass the window manager (the tray icon's,
// embedded by the tray) are never moved.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    explicit WindowPlacement(QObject* parent = nullptr);
    // Moves the window now, if it needs it.
    static void fit(QWidget* window);
    // A fixed-size window gets its size in logical pixels again, after a move
    // to a screen of another density.
    static void keepLogicalSize(QWidget* window);
    // Whether the window is placed by someone else than the window manager.
    static bool placedByOthers(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace pm
