#include "services/DensityWatch.h"

#include "services/Pictures.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <cmath>

namespace pm {

DensityWatch::DensityWatch(QWidget* window, std::function<void(Density)> changed)
    : DensityWatch(window, std::move(changed), of(window))
{
}

DensityWatch::DensityWatch(QWidget* window, std::function<void(Density)> changed, Density held)
    : QObject(window), window_(window), changed_(std::move(changed)), density_(held)
{
    window->installEventFilter(this);
}

Density DensityWatch::of(const QWidget* widget)
{
    return Density(widget->devicePixelRatioF());
}

bool DensityWatch::check()
{
    const Density now = of(window_);
    if (now == density_)
        return false;
    density_ = now;
    changed_(now);
    window_->update();
    return true;
}

bool DensityWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::ScreenChangeInternal:
        case QEvent::Paint:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        case QEvent::DevicePixelRatioChange:
#endif
            check();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void paintSurface(QPainter& painter, const PixelBuffer& surface, Density density,
                  const QRegion& region)
{
    // Rectangle by rectangle: a plain copy each. Painting a region of several
    // rectangles in one call makes Qt split the work over a thread pool and
    // wake its threads on every tick.
    QImage view = imageView(surface);
    if (density.unit()) {
        for (const QRect& area : region) {
            painter.setClipRect(area);
            painter.drawImage(area.topLeft(), view, area);
        }
        return;
    }
    // One device pixel of the picture to one of the screen: the picture's
    // ratio is the screen's, and the clip keeps the copy to the region.
    view.setDevicePixelRatio(density.factor());
    for (const QRect& area : region) {
        painter.setClipRect(area);
        painter.drawImage(QPointF(0, 0), view);
    }
}

QRect logicalArea(Rect device, Density density)
{
    const Rect r = density.logicalCover(device);
    return {r.x, r.y, r.width, r.height};
}

Rect innerDeviceArea(const QRect& logical, Density density)
{
    const double f = density.factor();
    const int x0 = static_cast<int>(std::ceil(logical.x() * f));
    const int y0 = static_cast<int>(std::ceil(logical.y() * f));
    const int x1 = static_cast<int>(std::floor((logical.x() + logical.width()) * f));
    const int y1 = static_cast<int>(std::floor((logical.y() + logical.height()) * f));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Rect outerDeviceArea(const QRect& logical, Density density)
{
    const double f = density.factor();
    const int x0 = static_cast<int>(std::floor(logical.x() * f));
    const int y0 = static_cast<int>(std::floor(logical.y() * f));
    const int x1 = static_cast<int>(std::ceil((logical.x() + logical.width()) * f));
    const int y1 = static_cast<int>(std::ceil((logical.y() + logical.height()) * f));
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace pm
