#include "platform/Placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>

namespace pm {

namespace {

constexpr int gap = 8;  // between the window's frame and the box's

// The box moved as little as it takes to lie within the screen; a box larger
// than the screen keeps its top-left corner on it.
QPoint withinScreen(QPoint at, QSize box, const QRect& screen)
{
    const int x = std::max(screen.left(), std::min(at.x(), screen.right() + 1 - box.width()));
    const int y = std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - box.height()));
    return {x, y};
}

qint64 overlap(const QRect& a, const QRect& b)
{
    const QRect both = a & b;
    return both.isEmpty() ? 0 : qint64{both.width()} * both.height();
}

} // namespace

QPoint besidePosition(QSize box, const QRect& window, const QRect& screen)
{
    const std::array<QPoint, 4> sides = {{
        {window.right() + 1 + gap, window.top()},
        {window.left() - gap - box.width(), window.top()},
        {window.left(), window.bottom() + 1 + gap},
        {window.left(), window.top() - gap - box.height()},
    }};
    QPoint best;
    qint64 bestCover = -1;
    for (const QPoint& side : sides) {
        const QPoint at = withinScreen(side, box, screen);
        const qint64 cover = overlap(QRect(at, box), window);
        if (bestCover < 0 || cover < bestCover) {
            best = at;
            bestCover = cover;
        }
        if (cover == 0)
            break;
    }
    return best;
}

void placeBeside(QWidget* box, const QWidget* window)
{
    if (box == nullptr || window == nullptr || window->screen() == nullptr)
        return;
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const QSize boxOuter = box->size().grownBy(frame);
    const QPoint corner = besidePosition(boxOuter, outer, window->screen()->availableGeometry());
    // Placed by its inside: a box about to be shown has no frame yet, and the
    // window manager puts its frame around the place given.
    box->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), box->size()));
}

} // namespace pm
