// Where a box that a window opens goes: beside the window, so that what the
// window shows (the pet lying dead, say) stays in sight while the box asks its
// question. Right of the window first, then left, then below, then above, each
// kept within the screen's free area; only where none of them keeps clear of
// the window does the box go over it, covering as little of it as it can.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace pm {

// The top-left corner of a box of outer size box beside the outer frame of
// window, within screen.
QPoint besidePosition(QSize box, const QRect& window, const QRect& screen);

// Moves the top-level box beside the top-level window. The box's frame is
// taken to be as wide as the window's (both come from the same window
// manager); call it once the box has its size.
void placeBeside(QWidget* box, const QWidget* window);

} // namespace pm
