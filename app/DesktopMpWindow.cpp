#include "DesktopMpWindow.h"

#include "MpChooser.h"
#include "services/DensityWatch.h"
#include "services/DisplayText.h"
#include "services/Pictures.h"
#include "services/WindowManners.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <exception>

namespace pm {

DesktopMpWindow::DesktopMpWindow(GameServices services, MpChooser& free1)
    : free1_(free1), runner_(*this, services, free1.chooser()),
      view_(*this, runner_.surface, [this] { return runner_.mp.density(); }, SurfaceView::Manner::Plain)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Freed MP"));
    // No taskbar, pager or Alt-Tab entry (asked once shown); it never takes
    // the keyboard focus. Its cells are opaque, white surroundings and all,
    // under a compositor too. It roams the whole desktop, off its edges
    // included. A window of its own, not a tool window of the pet's: mutter
    // lifts such a window to the layer of the pet's others, over a
    // full-screen window it should step aside for.
    setProperty("roams", true);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                   | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);

    runner_.setupSprite(loadSheet(QStringLiteral("mps")));
    runner_.sizey();
    move(runner_.left, runner_.top);
    // Drawn for the screen it roams: the figure's sheet at that density,
    // taken when he is first shown there (most runs never free him).
    densityWatch_ = new DensityWatch(this, [this](Density density) {
        runner_.setDensity(density, loadSheet(QStringLiteral("mps"), density.source()));
    }, Density());

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(MpRunner::tickMs);
    connect(timer1_, &QTimer::timeout, this,
            [this] { guarded([this] { runner_.Timer1Timer(desktop()); }); });
    hide();
}

DesktopMpWindow::~DesktopMpWindow() = default;

Rect DesktopMpWindow::desktop()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {0, 0, 640, 480};
    const QRect all = screen->virtualGeometry();
    return {all.x(), all.y(), all.width(), all.height()};
}

bool DesktopMpWindow::guarded(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Pocketmin"), verbatimText(error.what()));
    }
    return false;
}

// --- MpRunnerHost ------------------------------------------------------------------------

void DesktopMpWindow::moveWindow(int left, int top)
{
    move(left, top);
}

void DesktopMpWindow::resizeWindow(int width, int height)
{
    setFixedSize(width, height);
}

void DesktopMpWindow::surfaceChanged(Rect area)
{
    view_.changed(area);
}

void DesktopMpWindow::showDrawingNow()
{
    view_.showDrawingNow();
}

void DesktopMpWindow::hideWindow()
{
    hide();
}

void DesktopMpWindow::showChooser()
{
    // Always the user's own doing (his Free, a right-click on him): the
    // chooser comes up active, where mutter would only flag it otherwise.
    free1_.show();
    free1_.raise();
    free1_.activateWindow();
}

// --- window events ---------------------------------------------------------------------------

void DesktopMpWindow::paintEvent(QPaintEvent* event)
{
    view_.paint(event);
}

void DesktopMpWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // KWin hides an application's tool windows while another program is
    // active, which is when he roams, and flags any window it maps without
    // the focus as demanding attention: there his type says a notification
    // first, which it does neither to. (Elsewhere a notification would stand
    // in a layer over full-screen windows, where he must step aside.) Set
    // now that his native window is there and not yet mapped.
    if (!testAttribute(Qt::WA_X11NetWmWindowTypeNotification) && windowManagerName() == "KWin")
        setAttribute(Qt::WA_X11NetWmWindowTypeNotification);
    // Asked once the window is mapped, where the window manager hears it.
    QMetaObject::invokeMethod(this, [this] { skipTaskbarAndPager(this); }, Qt::QueuedConnection);
    // Where the unseen drift has taken it, then the chooser beside it.
    runner_.shown(desktop());
    timer1_->start();
    runner_.selct();
}

void DesktopMpWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    timer1_->stop();
    runner_.hidden();
}

void DesktopMpWindow::mousePressEvent(QMouseEvent*)
{
    runner_.follow();
}

void DesktopMpWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    runner_.dg(at.x(), at.y());
}

void DesktopMpWindow::mouseReleaseEvent(QMouseEvent* event)
{
    runner_.drop(event->button() == Qt::RightButton);
}

void DesktopMpWindow::mouseDoubleClickEvent(QMouseEvent*)
{
    runner_.follow();
    guarded([this] { runner_.closy(); });
}

} // namespace pm
