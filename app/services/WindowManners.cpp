#include "services/WindowManners.h"

#include "Ewmh.h"
#include "services/Pictures.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <malloc.h>
#include <string>

namespace pm {

namespace {

// Watches one window for its hiding; see releaseWhenHidden.
class HiddenRelease : public QObject {
public:
    explicit HiddenRelease(QWidget* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Hide)
            // After the hiding is over (a modal window's loop has returned):
            // one shown again at once keeps its native window.
            QTimer::singleShot(0, this, [this] { release(); });
        return false;
    }

private:
    // QWidget::destroy, reached through a class of our own that may name it.
    struct Destroyer : QWidget {
        static constexpr auto destroyNative = &Destroyer::destroy;
    };

    void release()
    {
        // A minimized window is hidden too, but still counts as visible: it
        // keeps its native window.
        if (window_->isVisible() || window_->windowHandle() == nullptr)
            return;
        (window_->*Destroyer::destroyNative)(true, true);
        // The style's pictures of its frames and buttons, drawn for this
        // window at its sizes, are drawn again when they are next needed.
        QPixmapCache::clear();
        ::malloc_trim(0);
        // Its pictures are decoded: the art they came from is not needed.
        releaseEmbeddedArt();
    }

    QWidget* window_;
};

constexpr const char* fitPending = "pocketminFitPending";

// The frame a window manager last put around one of our windows: until a new
// window is framed, the same frame is the best guess for it.
QMargins lastFrame;

QMargins frameOf(QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (handle != nullptr && handle->isExposed()) {
        const QMargins margins = handle->frameMargins();
        if (!margins.isNull())
            lastFrame = margins;
        return margins;
    }
    return window->windowFlags() & Qt::FramelessWindowHint ? QMargins() : lastFrame;
}

} // namespace

void skipTaskbarAndPager(QWidget* window)
{
    if (window->windowHandle() != nullptr)
        x11::skipTaskbarAndPager(static_cast<uint32_t>(window->winId()));
}

void raiseWithoutFocus(QWidget* window)
{
    window->raise();
    // xfwm4 honours the plain raise, and takes a pager's request to restack
    // as one to activate as well.
    if (windowManagerName() == "Xfwm4")
        return;
    if (window->windowHandle() != nullptr)
        x11::restackAbove(static_cast<uint32_t>(window->winId()));
}

void activateClicked(QWidget* window)
{
    window->activateWindow();
    // As a pager asks it: kwin turns down an application's own request for a
    // window that refused the keyboard until a moment ago.
    if (window->windowHandle() != nullptr)
        x11::activate(static_cast<uint32_t>(window->winId()));
}

void keepBelow(QWidget* window, bool below)
{
    // The native window's flag changes the state in place; the widget's own
    // flag would hide and show the window again.
    if (QWindow* handle = window->windowHandle())
        handle->setFlag(Qt::WindowStaysOnBottomHint, below);
    else
        window->setWindowFlag(Qt::WindowStaysOnBottomHint, below);
}

QRect fitInside(const QRect& frame, const QRect& area)
{
    QRect placed = frame;
    if (placed.right() > area.right())
        placed.moveRight(area.right());
    if (placed.bottom() > area.bottom())
        placed.moveBottom(area.bottom());
    if (placed.left() < area.left())
        placed.moveLeft(area.left());
    if (placed.top() < area.top())
        placed.moveTop(area.top());
    return placed;
}

WindowPlacement::WindowPlacement(QObject* parent) : QObject(parent) {}

bool WindowPlacement::placedByOthers(const QWidget* window)
{
    return window->windowFlags().testFlag(Qt::BypassWindowManagerHint);
}

void WindowPlacement::fit(QWidget* window)
{
    if (placedByOthers(window) || window->property("roams").toBool() || window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect inner = window->geometry();
    QScreen* screen = QGuiApplication::screenAt(inner.center());
    if (screen == nullptr)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QMargins frame = frameOf(window);
    const QRect framed = inner.marginsAdded(frame);
    const QRect placed = fitInside(framed, screen->availableGeometry());
    // A window's position is that of its frame.
    if (placed != framed)
        window->move(placed.topLeft());
}

// Moved by the window manager onto a screen of another density, a window
// keeps its size in device pixels on X11: a fixed-size window would show a
// part of itself, or a margin. It is given its size in logical pixels again.
void WindowPlacement::keepLogicalSize(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    const QSize fixed = window->minimumSize();
    if (handle != nullptr && fixed == window->maximumSize() && handle->size() != fixed)
        handle->resize(fixed);
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type what = event->type();
    if ((what != QEvent::Show && what != QEvent::Paint && what != QEvent::ScreenChangeInternal)
        || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow())
        return false;
    if (what == QEvent::ScreenChangeInternal) {
        keepLogicalSize(window);
        return false;
    }
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
        return false;
    // A window that bypasses the window manager is not on the desktop as a
    // window: the tray icon's, say, which the tray embeds in a socket of its
    // own. Its geometry is the tray's business, and a move would be taken
    // inside the socket (a move to the screen's right edge put the icon off
    // the socket, unseen).
    if (placedByOthers(window))
        return false;
    if (what == QEvent::Show) {
        fit(window);
        window->setProperty(fitPending, true);
    } else if (window->property(fitPending).toBool()) {
        // The first paint after showing: the window manager has framed it,
        // and its real frame counts.
        window->setProperty(fitPending, false);
        QTimer::singleShot(0, window, [window] { fit(window); });  // not from inside its paint
    }
    return false;
}

void releaseWhenHidden(QWidget* window)
{
    new HiddenRelease(window);
}

} // namespace pm
