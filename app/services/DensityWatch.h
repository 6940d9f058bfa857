// The pixel density a window is shown at, followed: at its first showing,
// when it moves to a screen of another density, and when its screen's
// density changes. The window hears of each change before it next paints,
// and shows its core's surface, in device pixels, pixel for pixel.
#pragma once

#include "media/Density.h"
#include "media/PixelBuffer.h"

#include <QObject>
#include <QRect>

#include <functional>

class QPainter;
class QRegion;
class QWidget;

namespace pm {

class DensityWatch : public QObject {
public:
    // changed runs with the new density before the window paints at it.
    DensityWatch(QWidget* window, std::function<void(Density)> changed);
    // For a window built hidden with its pictures at held: changed runs when
    // it is first shown or painted at another density, so a window that is
    // never seen never holds its denser pictures.
    DensityWatch(QWidget* window, std::function<void(Density)> changed, Density held);

    Density density() const { return density_; }
    // The density the widget's screen has now.
    static Density of(const QWidget* widget);
    // Looks again; true when the density changed (and the window was told).
    bool check();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void(Density)> changed_;
    Density density_;
};

// Shows a surface in device pixels at the top left of the painter's widget:
// each rectangle of the region a plain copy of the pixels under it.
void paintSurface(QPainter& painter, const PixelBuffer& surface, Density density,
                  const QRegion& region);
// The logical rectangle of the window that shows a rectangle of the surface.
QRect logicalArea(Rect device, Density density);
// The device pixels that a logical rectangle surely covers (inner), and the
// ones it may touch (outer).
Rect innerDeviceArea(const QRect& logical, Density density);
Rect outerDeviceArea(const QRect& logical, Density density);

} // namespace pm
