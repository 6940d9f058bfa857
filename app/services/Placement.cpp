#include "services/Placement.h"

#include "services/WindowManners.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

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

namespace {

// Places its box beside the window whenever the box is about to show.
class BesideWatch : public QObject {
public:
    BesideWatch(QWidget* box, const QWidget* window) : QObject(box), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent() && window_)
            placeBeside(static_cast<QWidget*>(watched), window_);
        return false;
    }

private:
    QPointer<const QWidget> window_;
};

bool readInt(std::string_view text, int& value)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && at == end;
}

} // namespace

void keepBeside(QWidget* box, const QWidget* window)
{
    if (box != nullptr && window != nullptr)
        box->installEventFilter(new BesideWatch(box, window));
}

std::optional<QPoint> readPlace(std::string_view text)
{
    const auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    int x = 0, y = 0;
    // Far beyond any desktop is no place either: it would overflow the sums
    // of the placing.
    constexpr int farthest = 1 << 20;
    if (!readInt(text.substr(0, comma), x) || !readInt(text.substr(comma + 1), y)
        || std::abs(x) > farthest || std::abs(y) > farthest)
        return std::nullopt;
    return QPoint(x, y);
}

std::string placeText(QPoint place)
{
    return std::to_string(place.x()) + "," + std::to_string(place.y());
}

QPoint restoredPlace(QPoint remembered, QSize frame, const std::vector<QRect>& screens)
{
    if (screens.empty())
        return remembered;
    const QRect window(remembered, frame);
    const QRect* best = nullptr;
    qint64 bestCover = 0;
    for (const QRect& screen : screens) {
        if (const qint64 cover = overlap(window, screen); cover > bestCover) {
            best = &screen;
            bestCover = cover;
        }
    }
    if (best == nullptr) {
        const QRect& primary = screens.front();
        return fitInside(QRect(primary.center() - QRect(QPoint(), frame).center(), frame), primary)
            .topLeft();
    }
    return fitInside(window, *best).topLeft();
}

} // namespace pm
