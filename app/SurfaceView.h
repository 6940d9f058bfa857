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
        // Its whole surface drawn afresh is the same clean picture each time,
        // so a repaint asked for then paints only what was drawn since the
        // last one: the window's controls are not drawn again.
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
    // Runs a handler of the core whose changes are asked to be painted once,
    // together, when it returns (Gathered): a tick's steps ask once.
    void gathering(const std::function<void()>& handler);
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
    QRect drawnSinceWhole_;  // changed since the whole surface was last drawn afresh (Gathered)
    bool gathering_ = false;
    bool repaintCheckPending_ = false;
    PixelBuffer shown_;  // the surface as the last paints put it on screen (Compared)
};

} // namespace pm
