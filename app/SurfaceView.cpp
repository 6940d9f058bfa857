/*
 * Takes the core's changed rectangles to the window's paint events. changed() converts each to
 * logical coordinates, then asks for a paint or, when Compared, queues repaintChanged() to see
 * whether the pixels differ at all. paint() copies the surface to the window and, when Compared,
 * notes in shown_ what it copied, which is what the next comparison relies on. dirty_ links these
 * steps: changes widen it, and it is emptied once painted or found unchanged.
 */
#include "SurfaceView.h"

#include "services/DensityWatch.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <cstring>
#include <utility>

namespace pm {

SurfaceView::SurfaceView(QWidget& window, const PixelBuffer& surface,
                         std::function<Density()> density, Manner manner)
    : window_(window), surface_(surface), density_(std::move(density)), manner_(manner)
{
}

void SurfaceView::changed(Rect area)
{
    const QRect logical = logicalArea(area, density_());
    switch (manner_) {
    case Manner::Plain:
        window_.update(logical);
        return;
    case Manner::Gathered:
        dirty_ |= logical;
        drawnSinceWhole_ |= logical;
        if (!gathering_)
            window_.update(dirty_);
        return;
    case Manner::Compared:
        // One rectangle around everything changed since the last paint: the
        // pet and the bar of a tick repaint as one plain copy.
        dirty_ |= logical;
        // One check is queued however many changes a handler makes. It runs from the event loop,
        // after the handler has returned, and is dropped if the window is destroyed first.
        if (!repaintCheckPending_) {
            repaintCheckPending_ = true;
            QMetaObject::invokeMethod(&window_, [this] { repaintChanged(); }, Qt::QueuedConnection);
        }
        return;
    }
}

void SurfaceView::gathering(const std::function<void()>& handler)
{
    // A nested call finds the flag already set, so it leaves both the reset and the paint request
    // to the outermost call.
    const bool outer = !std::exchange(gathering_, true);
    handler();
    if (!outer)
        return;
    gathering_ = false;
    if (!dirty_.isEmpty())
        window_.update(dirty_);
}

void SurfaceView::repaintChanged()
{
    // Cleared before anything else, so that a change made from here on can queue a new check.
    repaintCheckPending_ = false;
    // When the whole area is covered, dirty_ is kept, so the change is still pending for a later
    // check.
    const QRect shown = uncovered(dirty_);
    if (shown.isEmpty())
        return;
    if (sameAsShown(shown)) {
        dirty_ = QRect();
        return;
    }
    window_.update(shown);
}

bool SurfaceView::sameAsShown(const QRect& area) const
{
    // A shown_ of another size, such as the empty one densityChanged() leaves, cannot vouch for
    // the screen, so the area counts as different.
    if (shown_.width() != surface_.width() || shown_.height() != surface_.height())
        return false;
    const Rect device = outerDeviceArea(area, density_());
    const QRect inside = QRect(device.x, device.y, device.width, device.height)
        & QRect(0, 0, surface_.width(), surface_.height());
    const auto bytes = static_cast<std::size_t>(inside.width()) * sizeof(Pixel);
    // QRect's bottom() is the last row inside it, hence <=: top 10 with height 5 compares rows 10
    // to 14. An empty rectangle runs no row and counts as the same.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        if (std::memcmp(surface_.row(y) + inside.left(), shown_.row(y) + inside.left(), bytes) != 0)
            return false;
    return true;
}

void SurfaceView::repaintNow()
{
    if (manner_ != Manner::Gathered) {
        window_.repaint();
        return;
    }
    // Outside what was drawn since the last time, the fresh surface is what
    // the screen shows already.
    const QRect drawn = std::exchange(drawnSinceWhole_, QRect()) | dirty_;
    // repaint() runs paint() before it returns, and that empties dirty_. drawnSinceWhole_ is not
    // touched by paint(), so it was reset when it was read above.
    if (!drawn.isEmpty())
        window_.repaint(drawn);
}

void SurfaceView::showDrawingNow()
{
    if (manner_ == Manner::Plain) {
        window_.repaint();
        return;
    }
    const QRect shown = uncovered(dirty_);
    if (!shown.isEmpty())
        window_.repaint(shown);
}

void SurfaceView::densityChanged()
{
    shown_ = PixelBuffer();
    window_.update();
}

void SurfaceView::paint(QPaintEvent* event)
{
    QPainter painter(&window_);
    const Density density = density_();
    if (manner_ == Manner::Plain) {
        paintSurface(painter, surface_, density, QRegion(event->rect() & window_.rect()));
        return;
    }
    paintSurface(painter, surface_, density, event->region());
    if (manner_ == Manner::Gathered) {
        dirty_ = QRect();
        return;
    }
    // What the screen now shows, for telling the next changes apart.
    if (shown_.width() != surface_.width() || shown_.height() != surface_.height())
        shown_ = PixelBuffer(surface_.width(), surface_.height());
    for (const QRect& area : event->region()) {
        const Rect device = innerDeviceArea(area, density);
        const QRect inside = QRect(device.x, device.y, device.width, device.height)
            & QRect(0, 0, surface_.width(), surface_.height());
        if (!inside.isEmpty())
            shown_.copyFrom(surface_, inside.x(), inside.y(), inside.x(), inside.y(), inside.width(),
                            inside.height());
    }
    // A paint of only part of the changed area, say after another window uncovered a corner,
    // leaves dirty_ whole, so the rest is not forgotten.
    if (event->region().contains(dirty_))
        dirty_ = QRect();
}

} // namespace pm
