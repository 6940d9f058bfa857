// Where a box that a window opens goes: beside the window, so that what the
// window shows (the pet lying dead, say) stays in sight while the box asks its
// question. Right of the window first, then left, then below, then above, each
// kept within the screen's free area; only where none of them keeps clear of
// the window does the box go over it, covering as little of it as it can.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace pm {

// The top-left corner of a box of outer size box beside the outer frame of
// window, within screen.
QPoint besidePosition(QSize box, const QRect& window, const QRect& screen);

// Moves the top-level box beside the top-level window. The box's frame is
// taken to be as wide as the window's (both come from the same window
// manager); call it once the box has its size.
void placeBeside(QWidget* box, const QWidget* window);

// The same each time the box is shown, for a box that is not of the pet's
// own making (a dialog that opens wherever Qt or the window manager puts it).
void keepBeside(QWidget* box, const QWidget* window);

// The pet's remembered place: the top-left corner of his window's frame,
// written "x,y" in the settings file. Nothing when the text is not two
// integers.
std::optional<QPoint> readPlace(std::string_view text);
std::string placeText(QPoint place);

// Where his window of outer size frame goes at start, given the place
// remembered and the available areas of the screens there are now, the
// primary first: on the screen that holds most of it, moved just enough to lie
// inside that screen's available area; held by none of them (its screen is
// gone), in the centre of the primary one.
QPoint restoredPlace(QPoint remembered, QSize frame, const std::vector<QRect>& screens);

} // namespace pm
