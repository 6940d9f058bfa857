// How the program's windows behave towards the desktop: a window kept out of
// the taskbar, the pager and Alt-Tab, and every window opening inside the
// available area of its screen.
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

#include <string>

class QWidget;

namespace pm {

// Asks the window manager to keep a shown window out of the taskbar and the
// pager (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER), as it does for utility
// windows of its own. Nothing happens off X11.
void skipTaskbarAndPager(QWidget* window);

// The name the running window manager gives itself ("KWin", "Mutter
// (Muffin)", "Openbox"...), empty off X11 or without one.
std::string windowManagerName();

// Puts a shown window below the others (_NET_WM_STATE_BELOW), or lets it go
// back among them, in place. Stepping aside for a full-screen window needs it
// where the window manager keeps no layer of its own for full-screen windows
// (mutter): there a window that leaves the "above" layer stays over the
// full-screen one, and a request to lower it is refused once another
// application is active.
void keepBelow(QWidget* window, bool below);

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
