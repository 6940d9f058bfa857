// The drawing surface of a window's core (the pet, the gallery, the freed MP)
// as the window shows it: the core tells of each rectangle it changed, or asks
// for the surface, or what it drew, to be on the screen at once, and the
// window's paints copy the surface there, pixel for pixel. The window's own
// area is the surface (its controls lie over it, and a spot with no control is
// on the surface), so this is no widget: the window hands on its paint events.
#pragma once

#include "media/Density.h"
#include "media/PixelBuffer.h"

#include <QRect>

#include <functional>
#include <utility>

class QPaintEvent;
class QWidget;

namespace pm {

class SurfaceView {
public:
    // How a change reaches the screen.
    enum class Manner {
        // Each change with the window's next paint, and the whole window when
        // it is asked for now: the freed MP, a figure of 15 x 32.
        Plain,
        // Every change since the last paint gathered into one rectangle, asked
        // to be painted at once and painted now when asked for: the gallery.
        Gathered,
        // Gathered, then looked at once the running handler is done drawing,
        // so that the changes of one handler are judged together: only a part
        // that differs from what the screen shows is painted. Most ticks of a
        // pet standing still draw him again exactly as he was.
        Compared,
    };

    // surface: the core's, which lives as long as the window; density: the
    // density the core draws it at now.
    SurfaceView(QWidget& window, const PixelBuffer& surface, std::function<Density()> density,
                Manner manner);

    // What of a changed area is to be painted; all of it unless told.
    void setUncovered(std::function<QRect(QRect)> uncovered) { uncovered_ = std::move(uncovered); }

    // The core's calls.
    void changed(Rect area);
    void repaintNow();
    void showDrawingNow();

    // The surface is drawn at another density: nothing of it is on the screen.
    void densityChanged();
    // The window's paint event.
    void paint(QPaintEvent* event);

private:
    QRect uncovered(QRect area) const { return uncovered_ ? uncovered_(area) : area; }
    void repaintChanged();
    bool sameAsShown(const QRect& area) const;

    QWidget& window_;
    const PixelBuffer& surface_;
    std::function<Density()> density_;
    Manner manner_;
    std::function<QRect(QRect)> uncovered_;
    QRect dirty_;  // the part of the surface changed since the last paint
    bool repaintCheckPending_ = false;
    PixelBuffer shown_;  // the surface as the last paints put it on screen (Compared)
};

} // namespace pm
