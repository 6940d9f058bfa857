/*
 * Shows a record of samples and events as a chart over time and as a page of figures, and writes
 * it out as two CSV files and a picture. The loader given to the constructor fetches the record;
 * reload() runs it, works out the figures and picks a range unless the user has chosen one. A
 * change of record, range or series ends in chartChanged(), which refreshes the header and the
 * readout and repaints. Chart reads the record, the span and the shown series from the window, and
 * hands the moments picked by mouse or key back through pointAt(). One draw() paints both the
 * screen and the exported picture.
 */
#include "PollTrackerWindow.h"

#include "history/SqliteHistoryStore.h"
#include "services/Fonts.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimeZone>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace pm {

using history::Event;
using history::EventKind;
using history::Sample;
using history::Series;
using history::secondsPerDay;

namespace {

// The pet's colours: his yellow window, the maroon of a statement, the navy
// of an announcement, the silver of an ending.
const QColor petYellow(255, 255, 0);
const QColor paper(255, 255, 214);
const QColor maroon(128, 0, 0);
const QColor navy(0, 0, 128);
const QColor silver(192, 192, 192);

// Indexed by the numeric value of a Series, so the order here has to follow that enum: the lines,
// the check boxes, the legend and the cursor's dots all take their colour from this table.
const std::array<QColor, history::seriesCount> seriesColours = {
    maroon,              // popularity
    navy,                // health
    QColor(0, 128, 128), // hunger
    QColor(128, 128, 0), // self-sufficiency
    QColor(200, 0, 150), // social
    QColor(0, 150, 50),  // environment
    QColor(0, 100, 230), // europe
    QColor(210, 110, 0), // economic
    QColor(90, 90, 90),  // general
    QColor(110, 60, 20), // defence
    QColor(140, 0, 210), // drunkenness
};

enum class Shape { Up, Down, Circle, Square, Diamond, Cross };
struct MarkStyle {
    Shape shape;
    QColor colour;
    int row;  // marks of a kind share a row of the strip under the chart
};

// The one place that decides how an event looks: the strip, the dotted lines, the legend and
// markPosition() all ask it, so they agree. The switch has no default, which lets a compiler that
// checks enum switches point at a kind not listed; such a kind is drawn as a black circle in row
// 1.
MarkStyle markStyle(EventKind kind)
{
    switch (kind) {
    case EventKind::VotedFor:
    case EventKind::Endorsed: return {Shape::Up, navy, 0};
    case EventKind::VotedAgainst:
    case EventKind::Rejected: return {Shape::Down, maroon, 0};
    case EventKind::IdeaSubmitted:
    case EventKind::IdeaSpoken: return {Shape::Circle, QColor(0, 150, 50), 1};
    case EventKind::JobAnnounced: return {Shape::Square, navy, 1};
    case EventKind::SponsorDeal: return {Shape::Square, QColor(210, 110, 0), 1};
    case EventKind::Speech: return {Shape::Circle, QColor(0, 128, 128), 1};
    case EventKind::Died: return {Shape::Cross, Qt::black, 2};
    case EventKind::Resurrected: return {Shape::Circle, Qt::white, 2};
    case EventKind::RoseToRuler: return {Shape::Diamond, QColor(140, 0, 210), 2};
    case EventKind::MpShot:
    case EventKind::MpFreed:
    case EventKind::StatementMade: return {Shape::Cross, QColor(90, 90, 90), 1};
    }
    return {Shape::Circle, Qt::black, 1};
}

// Each row in markStyle() has to be below this number: plotArea() leaves room for that many rows,
// and a mark in a further one would land on the time labels.
constexpr int markRows = 3;
constexpr int markRowHeight = 11;

// Draws a mark centred on c, about 8 pixels across. The y axis grows downwards, so the Up triangle
// has its tip at minus r.
void drawMark(QPainter& p, QPointF c, const MarkStyle& style)
{
    const qreal r = 4;
    // The outline is a darker shade of the fill, except for white, which gets a black one to stand
    // out on the yellow.
    p.setPen(QPen(style.colour == Qt::white ? QColor(Qt::black) : style.colour.darker(130), 1));
    p.setBrush(style.colour);
    switch (style.shape) {
    case Shape::Up:
        p.drawPolygon(QPolygonF({c + QPointF(0, -r), c + QPointF(r, r), c + QPointF(-r, r)}));
        break;
    case Shape::Down:
        p.drawPolygon(QPolygonF({c + QPointF(0, r), c + QPointF(r, -r), c + QPointF(-r, -r)}));
        break;
    case Shape::Circle: p.drawEllipse(c, r - 0.5, r - 0.5); break;
    case Shape::Square: p.drawRect(QRectF(c.x() - r + 1, c.y() - r + 1, 2 * r - 2, 2 * r - 2)); break;
    case Shape::Diamond:
        p.drawPolygon(QPolygonF({c + QPointF(0, -r), c + QPointF(r, 0), c + QPointF(0, r), c + QPointF(-r, 0)}));
        break;
    case Shape::Cross:
        // A cross has no area to fill, so it replaces the outline pen with a thicker one in its
        // own colour. Its bar sits a third of r above the centre.
        p.setPen(QPen(style.colour, 2));
        p.drawLine(c + QPointF(0, -r), c + QPointF(0, r));
        p.drawLine(c + QPointF(-r + 1, -r / 3), c + QPointF(r - 1, -r / 3));
        break;
    }
}

// The length is passed on because a string_view need not end in a zero byte.
QString qtext(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QStringList qlines(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const std::string& line : lines)
        out << qtext(line);
    return out;
}

// The labels of the time axis, as the moment was on the user's clock.
QString timeLabel(int64_t utc, const char* format)
{
    // The offset is looked up for this very moment, not for now, so labels on either side of a
    // clock change are each right. With an offset of 3600, the moment 0 reads 01:00.
    return QDateTime::fromSecsSinceEpoch(utc, QTimeZone(history::localOffsetAt(utc)))
        .toString(QString::fromLatin1(format));
}

const char* rangeName(history::Range range)
{
    switch (range) {
    case history::Range::Day: return "Day";
    case history::Range::Week: return "Week";
    case history::Range::Month: return "Month";
    case history::Range::Year: return "Year";
    case history::Range::All: return "All";
    }
    return "All";
}

// The marks' legend, a kind for each shape and colour.
constexpr std::array<std::pair<EventKind, const char*>, 10> markLegend = {{
    {EventKind::VotedFor, "backed"},
    {EventKind::VotedAgainst, "turned down"},
    {EventKind::IdeaSubmitted, "forum idea"},
    {EventKind::Speech, "speech"},
    {EventKind::JobAnnounced, "job"},
    {EventKind::SponsorDeal, "sponsor"},
    {EventKind::MpShot, "MP shot or freed"},
    {EventKind::Died, "died"},
    {EventKind::Resurrected, "rose again"},
    {EventKind::RoseToRuler, "seized power"},
}};

constexpr int inset = 6;           // the plot's margin, so that points on its edges show
constexpr int timeLabelHeight = 18;
constexpr int legendRowHeight = 15;
constexpr int legendRows = 2;
// The title takes y 4 to 26 and the dates 26 to 44 in exportImage(), which leaves 4 pixels before
// the chart begins.
constexpr int exportTitleHeight = 48;

} // namespace

// --- the chart ----------------------------------------------------------------------------

class PollTrackerWindow::Chart : public QWidget {
public:
    // Mouse tracking brings move events with no button held, which the tooltip and the cursor live
    // on; the strong focus policy lets a click or Tab give the chart the arrow keys.
    explicit Chart(PollTrackerWindow& window) : QWidget(nullptr), window_(window)
    {
        setObjectName(QStringLiteral("chart"));
        setAccessibleName(QStringLiteral("Chart"));
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(360, 160);
        // This promises Qt that each paint covers the whole widget, so Qt does not clear it first.
        // draw() keeps the promise by filling the full size before anything else.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void draw(QPainter& p, QSize size) const;
    // The plot is what remains after the value labels on the left, the series legend on top and,
    // below, the mark rows, the time labels and the marks' legend. At the minimum size of 360 x
    // 160 it is 292 x 35, from (52, 34). The gap of 6 under the plot is written again in
    // markRowY(), drawAxes(), drawLegend() and eventsNear(), so these change together.
    QRectF plotArea(QSize size) const
    {
        return QRectF(52, 34, size.width() - 52 - 16,
                      size.height() - 34 - 6 - markRows * markRowHeight - timeLabelHeight
                          - legendRows * legendRowHeight - 4);
    }
    // Where the values are drawn: the plot less its margin.
    QRectF dataArea(QSize size) const { return plotArea(size).adjusted(inset, inset, -inset, -inset); }
    // One column for each whole pixel, both edges included: a data area 280 wide has 281 columns,
    // numbered 0 to 280.
    int columns(const QRectF& data) const { return static_cast<int>(data.width()) + 1; }
    // Worked out anew at each call from the range, the record and the clock, so it follows a
    // change of range with nothing to refresh here.
    history::Span span() const
    {
        const auto [from, to] = window_.span();
        return {from, to};
    }
    qreal xOf(int64_t utc, const QRectF& data) const
    {
        return data.left() + history::columnOf(utc, span(), columns(data));
    }
    // Against the axis of the last drawing, which draw() works out first.
    qreal yOf(double value, const QRectF& data) const
    {
        return data.bottom() - data.height() * history::axisFraction(drawnAxis_, value);
    }
    // The way back from a pixel to a moment, not limited to the span: an x in the plot's margin
    // gives a time just outside it, so callers clamp or filter. With the data from x 58 and 280
    // wide, over a day, x 198 is 140 / 280 of 86400, or 43200 seconds after the start. The lower
    // bound of 1 on the width avoids a division by zero.
    int64_t timeAt(qreal x, const QRectF& data) const
    {
        const history::Span s = span();
        return s.from + static_cast<int64_t>(std::llround((x - data.left()) / std::max(1.0, data.width())
                                                          * static_cast<double>(s.to - s.from)));
    }
    // Turns a reach in pixels into one in seconds. A day over 281 columns gives 86400 / 280 = 308;
    // a very short span gives 1 at least, so that a reach is never zero.
    int64_t secondsPerPixel(const QRectF& data) const
    {
        const history::Span s = span();
        return std::max<int64_t>(1, (s.to - s.from) / std::max(1, columns(data) - 1));
    }
    history::ValueAxis axis() const
    {
        return history::valueAxisOf(window_.record().samples, span(), window_.shown_);
    }
    // The middle of a mark row: row 0 lies 11.5 pixels under the plot, row 1 lies 22.5 and row 2
    // lies 33.5.
    qreal markRowY(int row, const QRectF& plot) const
    {
        return plot.bottom() + 6 + markRowHeight * row + markRowHeight / 2.0;
    }
    std::vector<const Event*> eventsNear(QPoint at) const;

    // The moment picked, in UTC seconds; empty while none is. Set it through the window's
    // pointAt(), which also brings the readout into line with it.
    std::optional<int64_t> cursor;
    // Has to come before the first yOf() after the record, the span or the shown series change, or
    // values are placed against the old axis.
    void takeAxis() const { drawnAxis_ = axis(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        draw(p, size());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        const QString text = window_.hoverText(at);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPosition().toPoint(), text, this);
        // The plot is wider than the data by its margin on each side, so a pointer over the margin
        // is clamped to the first or last moment of the span. Outside the plot the cursor stays
        // where it was.
        const QRectF data = dataArea(size());
        if (at.x() >= plotArea(size()).left() && at.x() <= plotArea(size()).right())
            window_.pointAt(std::clamp(timeAt(at.x(), data), span().from, span().to));
    }
    void keyPressEvent(QKeyEvent* event) override;

private:
    void drawAxes(QPainter& p, const QRectF& plot, const QRectF& data, const history::ValueAxis& axis) const;
    void drawSeries(QPainter& p, const QRectF& data) const;
    void drawCursor(QPainter& p, const QRectF& plot, const QRectF& data) const;
    void drawMarks(QPainter& p, const QRectF& plot, const QRectF& data) const;
    void drawLegend(QPainter& p, QSize size, const QRectF& plot) const;

    PollTrackerWindow& window_;
    // Mutable because draw() is const, as the image functions need, yet has to leave the axis
    // behind for yOf().
    mutable history::ValueAxis drawnAxis_;
};

void PollTrackerWindow::Chart::keyPressEvent(QKeyEvent* event)
{
    // The cursor steps over the moments recorded: samples and events.
    const history::Span s = span();
    std::vector<int64_t> stops;
    for (const Sample& sample : window_.record().samples)
        if (sample.at.utc >= s.from && sample.at.utc <= s.to)
            stops.push_back(sample.at.utc);
    for (const Event& e : window_.record().events)
        if (e.at.utc >= s.from && e.at.utc <= s.to)
            stops.push_back(e.at.utc);
    // Samples and events come from two lists, so they are merged by sorting. Dropping the
    // duplicates makes a moment that has both a sample and an event a single stop, not two key
    // presses.
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    if (stops.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Without a cursor the keys start from the newest stop: Left goes to the one before it and
    // Right stays on it.
    const int64_t at = cursor.value_or(stops.back());
    std::optional<int64_t> to;
    switch (event->key()) {
    // The cursor may lie between stops, as the mouse can put it at any moment. With stops 10, 20
    // and 30, Left from 25 finds 30 and steps back to 20, and Left from 20 goes to 10. At the
    // first stop it stays there.
    case Qt::Key_Left: {
        auto it = std::lower_bound(stops.begin(), stops.end(), at);
        to = it == stops.begin() ? stops.front() : *std::prev(it);
        break;
    }
    // The first stop strictly after the cursor: from 20 or from 25 that is 30, and from 30 it
    // stays on 30.
    case Qt::Key_Right: {
        auto it = std::upper_bound(stops.begin(), stops.end(), at);
        to = it == stops.end() ? stops.back() : *it;
        break;
    }
    case Qt::Key_Home: to = stops.front(); break;
    case Qt::Key_End: to = stops.back(); break;
    // Other keys go to the base class, which ignores them so that the parent widgets get their
    // turn.
    default: QWidget::keyPressEvent(event); return;
    }
    // There is a value here in each case that gets this far, since stops is not empty and the
    // other keys have returned.
    window_.pointAt(*to);
}

// Paints the whole chart for a given size with any painter, so the same code serves the widget and
// an image. The order is the stacking order: the background, the grid, the lines, the cursor, then
// the marks and the legends.
void PollTrackerWindow::Chart::draw(QPainter& p, QSize size) const
{
    p.fillRect(QRect(QPoint(0, 0), size), petYellow);
    const QRectF plot = plotArea(size);
    const QRectF data = dataArea(size);
    p.fillRect(plot, paper);
    // Before drawAxes(), drawSeries() and drawCursor(), which all turn values into heights through
    // yOf().
    takeAxis();
    drawAxes(p, plot, data, drawnAxis_);
    p.save();
    // Keeps the lines and the cursor inside the plot, with one pixel to spare for its frame. The
    // clip is lifted again before the marks and legends, which lie outside the plot.
    p.setClipRect(plot.adjusted(-1, -1, 1, 1));
    drawSeries(p, data);
    drawCursor(p, plot, data);
    p.restore();
    drawMarks(p, plot, data);
    drawLegend(p, size, plot);
    const auto& samples = window_.record().samples;
    // A record that failed to load and one that is simply new both arrive empty; the problem text
    // tells them apart.
    if (samples.empty() && window_.record().events.empty()) {
        p.setPen(maroon);
        p.setFont(comicFont(16));
        const std::string& problem = window_.record().problem;
        p.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap,
                   problem.empty() ? QStringLiteral("No record yet: Pimbo has only just taken office.")
                                   : QStringLiteral("The record cannot be read: ") + qtext(problem));
    }
}

void PollTrackerWindow::Chart::drawAxes(QPainter& p, const QRectF& plot, const QRectF& data,
                                        const history::ValueAxis& valueAxis) const
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(comicFont(12));
    const QFontMetrics fm(p.font());
    // Both ends of the axis get a line and a label. The line at 50 is darker and dashed to set the
    // middle apart.
    for (int64_t v = valueAxis.low; v <= valueAxis.high; v += valueAxis.step) {
        // With antialiasing off, rounding to a whole pixel keeps the label and its line at the
        // same height.
        const qreal y = std::round(yOf(static_cast<double>(v), data));
        p.setPen(QPen(v == 50 ? silver.darker(120) : silver, 1, v == 50 ? Qt::DashLine : Qt::SolidLine));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, y - 8, plot.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
    }

    // Dates: the finest step whose labels stand apart.
    const history::Span s = span();
    // The lower bound of 1 second keeps a span with no length from dividing by zero.
    const qreal perSecond = data.width() / static_cast<double>(std::max<int64_t>(1, s.to - s.from));
    const auto& steps = history::timeSteps();
    // The last step is the fallback when the labels of none of them fit.
    const history::TimeStep* step = &steps.back();
    for (const history::TimeStep& candidate : steps) {
        // The width is measured on the label for the start of the span, plus 16 pixels of air.
        // With a day over 280 pixels, a step of six hours takes 70 pixels, so it fits labels up to
        // 54 wide, while a step of one hour takes under 12 and is passed over.
        const int labelWidth = fm.horizontalAdvance(timeLabel(s.from, candidate.format)) + 16;
        if (static_cast<double>(candidate.seconds) * perSecond >= labelWidth) {
            step = &candidate;
            break;
        }
    }
    const qreal labelY = plot.bottom() + 6 + markRows * markRowHeight + 2;
    for (int64_t utc : history::timeTicks(s, *step, &history::localOffsetAt)) {
        const qreal x = xOf(utc, data);
        p.setPen(QPen(silver, 1));
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        p.setPen(Qt::black);
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
        p.drawText(QRectF(x - 60, labelY, 120, 16), Qt::AlignHCenter | Qt::AlignTop, timeLabel(utc, step->format));
    }
    // The frame comes after the grid lines so that they do not cut through it.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);
}

void PollTrackerWindow::Chart::drawSeries(QPainter& p, const QRectF& data) const
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const auto& samples = window_.record().samples;
    const int width = columns(data);
    // From the last series to the first, so that popularity is drawn last and lies on top where
    // lines cross.
    for (int s = history::seriesCount - 1; s >= 0; --s) {
        if (!window_.shown_[static_cast<std::size_t>(s)])
            continue;
        // The line runs through the values recorded; where a pixel column
        // holds many samples, the band from their lowest to their highest is
        // shaded behind it and the line runs through the column's first and
        // last: a year of hours draws in no time.
        const QColor colour = seriesColours[static_cast<std::size_t>(s)];
        QColor shade = colour;
        shade.setAlpha(60);
        // The first two series, popularity and health, get a thicker line than the others.
        const qreal penWidth = s <= 1 ? 2.2 : 1.6;
        // Each run becomes a polyline of its own, so no line is drawn across from one run to the
        // next.
        for (const history::Run& run : history::runsOf(samples, static_cast<Series>(s), span(), width)) {
            QPolygonF line;
            p.setPen(Qt::NoPen);
            p.setBrush(shade);
            // A column adds one point to the line, or two at the same x when its first and last
            // values differ. With first 40, last 55, low 30 and high 60, the line goes through 40
            // and 55 and the band covers 30 to 60.
            for (const history::Column& c : run) {
                const qreal x = data.left() + c.x;
                line << QPointF(x, yOf(c.first, data));
                if (c.last != c.first)
                    line << QPointF(x, yOf(c.last, data));
                // The column's band: side by side, crowded columns make one.
                if (c.low != c.high) {
                    const qreal top = yOf(c.high, data), bottom = yOf(c.low, data);
                    p.drawRect(QRectF(x - 0.5, top, 1, bottom - top));
                }
            }
            if (run.size() == 1) {
                // One column alone: a point to be seen, with its column's span.
                p.setPen(QPen(colour, penWidth, Qt::SolidLine, Qt::RoundCap));
                // A polyline needs two points to show; there are two only when the column's first
                // and last values differ.
                if (line.size() > 1)
                    p.drawPolyline(line);
                p.setPen(QPen(colour.darker(130), 1));
                p.setBrush(colour);
                // The dot sits on the column's last value, which is the last point added.
                p.drawEllipse(line.back(), 3.5, 3.5);
                continue;
            }
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(colour, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(line);
        }
    }
}

void PollTrackerWindow::Chart::drawCursor(QPainter& p, const QRectF& plot, const QRectF& data) const
{
    if (!cursor)
        return;
    // Only the sample is used here, so a reach of 0 for the events is enough.
    const history::Readout readout =
        history::readoutAt(window_.record().samples, window_.record().events, *cursor, 0);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    const qreal x = xOf(*cursor, data);
    p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    // With no sample to show, the dashed line stands alone.
    if (!readout.sample)
        return;
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int s = 0; s < history::seriesCount; ++s)
        if (window_.shown_[static_cast<std::size_t>(s)]) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(seriesColours[static_cast<std::size_t>(s)]);
            // The dots sit at the time of the sample, not at the cursor, so they lie on the lines
            // even when the cursor is between two samples.
            p.drawEllipse(QPointF(xOf(readout.sample->at.utc, data),
                                  yOf(readout.sample->values[static_cast<std::size_t>(s)], data)),
                          4.5, 4.5);
        }
}

// Works in two passes over the same list, first the dotted lines and then the marks, so that no
// line runs over a mark.
void PollTrackerWindow::Chart::drawMarks(QPainter& p, const QRectF& plot, const QRectF& data) const
{
    const auto& events = window_.record().events;
    // Points into the window's record, which holds good for this one drawing; reload() replaces
    // the record.
    std::vector<std::pair<qreal, const Event*>> marks;
    for (std::size_t i : history::marksDrawn(events, span(), columns(data)))
        marks.emplace_back(xOf(events[i].at.utc, data), &events[i]);
    // The turns of his life run up the chart as dotted lines, under the
    // marks, as long as there are few enough of them to tell apart.
    auto turning = [](EventKind kind) {
        return kind == EventKind::Died || kind == EventKind::Resurrected || kind == EventKind::RoseToRuler;
    };
    const auto turns = std::count_if(marks.begin(), marks.end(), [&](const auto& m) { return turning(m.second->kind); });
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& [x, e] : marks) {
        // One line for every 25 pixels at most: a plot 292 wide shows them for up to 11 turns, and
        // from 12 on it shows none at all, not just some.
        if (turning(e->kind) && turns <= plot.width() / 25) {
            const MarkStyle style = markStyle(e->kind);
            // White would be lost on the pale paper, so that line is silver.
            p.setPen(QPen(style.colour == Qt::white ? silver : style.colour, 1, Qt::DotLine));
            p.drawLine(QPointF(x, plot.top() + 1), QPointF(x, plot.bottom() - 1));
        }
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const auto& [x, e] : marks) {
        const MarkStyle style = markStyle(e->kind);
        drawMark(p, QPointF(x, markRowY(style.row, plot)), style);
    }
}

// Draws both legends: the shown series above the plot, and the kinds of marks in the rows left for
// them at the bottom.
void PollTrackerWindow::Chart::drawLegend(QPainter& p, QSize size, const QRectF& plot) const
{
    // The series over the chart, a line of each colour with its name.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(comicFont(13, true));
    QFontMetrics fm(p.font());
    qreal x = plot.left();
    for (int s = 0; s < history::seriesCount; ++s) {
        if (!window_.shown_[static_cast<std::size_t>(s)])
            continue;
        const QString name = qtext(history::seriesName(static_cast<Series>(s)));
        // A line of 16 pixels and a gap before the name, then 14 pixels of space before the next
        // entry.
        const qreal width = 22 + fm.horizontalAdvance(name) + 14;
        // There is a single row for the series, so the first name that does not fit ends it, and
        // those after it are left out too.
        if (x + width > size.width())
            break;
        p.setPen(QPen(seriesColours[static_cast<std::size_t>(s)], 3));
        p.drawLine(QPointF(x, 17), QPointF(x + 16, 17));
        p.setPen(Qt::black);
        p.drawText(QPointF(x + 21, 17 + fm.ascent() / 2.0 - 1), name);
        x += width;
    }
    // The marks under the time axis, a shape of each kind with its name.
    p.setFont(comicFont(11));
    // The metrics belong to the font they were made from, so they have to be taken again after the
    // font changes, or the smaller entries would be spaced for the larger letters.
    fm = QFontMetrics(p.font());
    const qreal top = plot.bottom() + 6 + markRows * markRowHeight + timeLabelHeight + 2;
    x = plot.left();
    int row = 0;
    for (const auto& [kind, name] : markLegend) {
        const QString text = QString::fromLatin1(name);
        const qreal width = 14 + fm.horizontalAdvance(text) + 12;
        if (x + width > size.width() - 4) {
            // An entry that does not fit moves to the next row. Once the rows that plotArea() left
            // room for are full, the remaining entries are dropped.
            if (++row >= legendRows)
                break;
            x = plot.left();
        }
        const qreal y = top + row * legendRowHeight + legendRowHeight / 2.0;
        drawMark(p, QPointF(x + 5, y), markStyle(kind));
        p.setPen(Qt::black);
        p.drawText(QPointF(x + 14, y + fm.ascent() / 2.0 - 1), text);
        x += width;
    }
}

// The events whose marks are under the pointer, judged by time alone: the height only has to be
// within the strip, so marks of all three rows at that x count. The pointers lead into the
// window's record and hold until it is loaded again.
std::vector<const Event*> PollTrackerWindow::Chart::eventsNear(QPoint at) const
{
    std::vector<const Event*> out;
    const QRectF plot = plotArea(size());
    const QRectF data = dataArea(size());
    // The strip runs from 2 to 41 pixels under the plot: a gap of 6, three rows of 11 and 2 more.
    if (at.y() < plot.bottom() + 2 || at.y() > plot.bottom() + 6 + markRows * markRowHeight + 2)
        return out;
    // Four pixels to each side, the half width of a mark. Over a day on 281 columns that is 4 x
    // 308 = 1232 seconds.
    const int64_t reach = 4 * secondsPerPixel(data);
    const history::Span s = span();
    const int64_t t = timeAt(at.x(), data);
    // No samples are passed, as only the events are wanted. Near an edge the reach can go past the
    // span, so events that have no mark on the chart are filtered out.
    for (const Event* e : history::readoutAt({}, window_.record().events, t, reach).events)
        if (e->at.utc >= s.from && e->at.utc <= s.to)
            out.push_back(e);
    return out;
}

// --- the window ------------------------------------------------------------------------

PollTrackerWindow::PollTrackerWindow(Loader load, history::InstantClock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window), load_(std::move(load)), clock_(clock)
{
    setObjectName(QStringLiteral("PollTracker"));
    setWindowTitle(QStringLiteral("Poll tracker"));
    setFont(comicFont(13));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, petYellow);
    setPalette(palette);
    setAutoFillBackground(true);
    // Set before the tabs are built, because each check box takes its first state from here. The
    // record stays empty until reload() is called.
    shown_[static_cast<std::size_t>(Series::Popularity)] = true;
    shown_[static_cast<std::size_t>(Series::Health)] = true;

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    auto* chartPage = new QWidget;
    chartPage->setObjectName(QStringLiteral("Chart"));
    recordPage_ = new QWidget;
    recordPage_->setObjectName(QStringLiteral("Record"));
    tabs_->addTab(chartPage, QStringLiteral("Chart"));
    tabs_->addTab(recordPage_, QStringLiteral("Record"));
    buildChartTab(chartPage);
    buildRecordTab(recordPage_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(tabs_);
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
    resize(780, 560);
}

PollTrackerWindow::~PollTrackerWindow() = default;

// Chart is defined only in this file, so callers get it as a plain QWidget and the conversion has
// to be compiled here.
QWidget* PollTrackerWindow::chart() const
{
    return chart_;
}

void PollTrackerWindow::buildChartTab(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* controls = new QHBoxLayout;
    auto* ranges = new QButtonGroup(page);
    const std::pair<const char*, Range> rangeButtons[] = {
        {"Day", Range::Day}, {"Week", Range::Week}, {"Month", Range::Month},
        {"Year", Range::Year}, {"All", Range::All}};
    for (const auto& [label, range] : rangeButtons) {
        auto* button = new QPushButton(QString::fromLatin1(label), page);
        button->setObjectName(QStringLiteral("range") + QString::fromLatin1(label));
        button->setCheckable(true);
        button->setChecked(range == range_);
        ranges->addButton(button);
        rangeButtons_.emplace_back(range, button);
        // The signal is clicked, which setChecked() does not send, so reload() and setRange() can
        // set the buttons without being called back. Only this path sets rangeChosen_, and from
        // then on reload() keeps the range in place of the default. The capture copies range,
        // which is a structured binding.
        connect(button, &QPushButton::clicked, this, [this, range = range] {
            rangeChosen_ = true;
            setRange(range);
        });
        controls->addWidget(button);
    }
    controls->addStretch(1);
    auto* exportButton = new QPushButton(QStringLiteral("Export…"), page);
    exportButton->setObjectName(QStringLiteral("export"));
    connect(exportButton, &QPushButton::clicked, this, &PollTrackerWindow::exportClicked);
    controls->addWidget(exportButton);
    layout->addLayout(controls);

    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(10);
    boxes->setVerticalSpacing(0);
    for (int s = 0; s < history::seriesCount; ++s) {
        const auto series = static_cast<Series>(s);
        auto* box = new QCheckBox(qtext(history::seriesName(series)), page);
        box->setObjectName(QStringLiteral("show_") + qtext(history::seriesKey(series)));
        // Before the connect below: a toggle sent now would reach chartChanged() while the labels
        // and the chart it uses do not exist yet.
        box->setChecked(shown(series));
        QPalette pal = box->palette();
        pal.setColor(QPalette::WindowText, seriesColours[static_cast<std::size_t>(s)]);
        box->setPalette(pal);
        connect(box, &QCheckBox::toggled, this, [this, series](bool on) { setShown(series, on); });
        // The pet's own figures on the first row, the six policies on the second.
        const bool policy = s >= static_cast<int>(Series::Social) && s <= static_cast<int>(Series::Defence);
        // By the order of the colour table, Social is 4 and Defence 9, so the policies take
        // columns 0 to 5 of the second row. On the first row the series before Social keep their
        // own number, 0 to 3, and drunkenness, which comes after the policies, takes column 4.
        const int column = policy ? s - static_cast<int>(Series::Social)
                                  : (s < static_cast<int>(Series::Social) ? s : 4);
        boxes->addWidget(box, policy ? 1 : 0, column);
    }
    // The boxes use columns 0 to 5; the empty column 6 takes the spare width, so they stay
    // together on the left.
    boxes->setColumnStretch(6, 1);
    layout->addLayout(boxes);

    auto label = [page](const char* name, bool bold) {
        auto* l = new QLabel(page);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setFont(comicFont(13, bold));
        return l;
    };
    newest_ = label("newest", true);
    notice_ = label("notice", true);
    QPalette noticePalette = notice_->palette();
    noticePalette.setColor(QPalette::WindowText, maroon);
    notice_->setPalette(noticePalette);
    // Hidden until fillHeader() finds a notice in the record.
    notice_->hide();
    layout->addWidget(newest_);
    layout->addWidget(notice_);

    chart_ = new Chart(*this);
    layout->addWidget(chart_, 1);
    readout_ = label("readout", false);
    readout_->setAccessibleName(QStringLiteral("Readout"));
    // Room for three lines whatever the text. If the height followed the text, moving the mouse
    // would resize the chart, and with it the moment under the pointer.
    readout_->setFixedHeight(QFontMetrics(readout_->font()).lineSpacing() * 3 + 2);
    readout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(readout_);
    exported_ = label("exported", false);
    exported_->hide();
    layout->addWidget(exported_);
}

void PollTrackerWindow::buildRecordTab(QWidget* tab)
{
    // A long record scrolls rather than making the window taller than a
    // small or magnified screen.
    auto* scroll = new QScrollArea(tab);
    scroll->setObjectName(QStringLiteral("recordScroll"));
    // The page follows the width of the scroll area, so the wrapped sentences break to fit it and
    // do not need scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    scroll->setWidget(page);
    auto* outer = new QVBoxLayout(tab);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto* layout = new QVBoxLayout(page);
    recordRows_ = new QLabel(page);
    recordRows_->setObjectName(QStringLiteral("recordFigures"));
    recordRows_->setTextFormat(Qt::RichText);
    recordRows_->setFont(comicFont(15));
    recordWords_ = new QLabel(page);
    recordWords_->setObjectName(QStringLiteral("recordWords"));
    recordWords_->setWordWrap(true);
    recordWords_->setFont(comicFont(15, true));
    QPalette pal = recordWords_->palette();
    pal.setColor(QPalette::WindowText, maroon);
    recordWords_->setPalette(pal);
    layout->addWidget(recordRows_);
    layout->addSpacing(10);
    layout->addWidget(recordWords_);
    layout->addStretch(1);
}

// Writes both labels from figures_, so reload() has to work out the figures first.
void PollTrackerWindow::fillRecordTab()
{
    QString rows = QStringLiteral("<table cellspacing=\"2\">");
    // The label reads rich text, so the cells are escaped; a "<" in a value would otherwise be
    // taken for markup. Both go in through one arg() call, which fills the places in a single
    // pass, so a "%2" within the first text stays as it is.
    for (const auto& [what, value] : history::recordRows(figures_))
        rows += QStringLiteral("<tr><td>%1</td><td width=\"24\"></td><td><b>%2</b></td></tr>")
                    .arg(qtext(what).toHtmlEscaped(), qtext(value).toHtmlEscaped());
    rows += QStringLiteral("</table>");
    recordRows_->setText(rows);
    QStringList words;
    for (const std::string& sentence : history::inHisWords(figures_))
        words << QStringLiteral("“") + qtext(sentence) + QStringLiteral("”");
    recordWords_->setText(words.join(QLatin1Char('\n')));
}

void PollTrackerWindow::fillHeader()
{
    const auto& samples = record_.samples;
    if (samples.empty()) {
        newest_->setText(QStringLiteral("No sample yet."));
    } else {
        // The newest values of the series shown: what the line ends at.
        const Sample& newest = samples.back();
        // Takes the last sample as the newest, which relies on the loader giving the samples in
        // order of time.
        QStringList values;
        for (int s = 0; s < history::seriesCount; ++s)
            if (shown_[static_cast<std::size_t>(s)])
                values << qtext(history::seriesName(static_cast<Series>(s))) + QLatin1Char(' ')
                              + qtext(history::valueText(static_cast<Series>(s), newest.values[static_cast<std::size_t>(s)]));
        newest_->setText(QStringLiteral("Newest sample, %1: %2")
                             .arg(qtext(history::timeText(newest.at)), values.join(QStringLiteral(", "))));
    }
    notice_->setText(qtext(record_.notice));
    notice_->setVisible(!record_.notice.empty());
}

// Returns a function that reads the file afresh at each call, so reload() picks up what has been
// written since. The path is kept inside the function. Errors do not leave it: they come back as
// the record's problem text.
PollTrackerWindow::Loader PollTrackerWindow::fileLoader(std::filesystem::path file)
{
    return [file = std::move(file)] {
        Record record;
        std::error_code ec;
        // No file means an empty record without a problem, which the chart shows as a new one. The
        // link itself is tested, not its target, so a link that leads nowhere goes on to open().
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
            return record;
        try {
            auto store = history::SqliteHistoryStore::open(file, {.busyTimeoutMs = 2000, .readOnly = true});
            // The widest limits there are, so that all samples are asked for; the chart narrows
            // them to its span itself.
            record.samples = store->samples(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
            record.events = store->events(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
            // A record that replaced a damaged one says so for as long as the
            // damaged file is kept beside it.
            const auto asides = store->setAsides();
            // A record from a newer version takes precedence: then the notice about a damaged file
            // is not given, even if there is one.
            if (store->newer()) {
                record.notice = "This record was written by a newer version of Pocketmin: it is shown as it "
                                "is, and nothing is added to it.";
            } else if (!asides.empty()
                       && std::filesystem::exists(file.parent_path() / asides.back().name, ec)) {
                const int64_t began = asides.back().utc;
                record.notice = "The earlier record could not be read; it is kept as " + asides.back().name
                                + "; a new record began on "
                                + history::dateText(history::localDayOf({began, history::localOffsetAt(began)}))
                                + ".";
            }
        } catch (const std::exception& error) {
            // Shown in the chart when the record has neither samples nor events.
            record.problem = error.what();
        }
        return record;
    };
}

// Fetches the record again and brings everything into line with it. Pointers to the old events end
// here, so the order matters: the record, the figures from it, the range from it, and only then
// the drawing.
void PollTrackerWindow::reload()
{
    // A window made without a loader gets an empty record, not a call on an empty function.
    record_ = load_ ? load_() : Record{};
    figures_ = history::figuresOf(record_.samples, record_.events);
    fillRecordTab();
    if (!rangeChosen_)
        range_ = history::defaultRange(record_.samples, record_.events, clock_.now().utc);
    for (const auto& [range, button] : rangeButtons_)
        button->setChecked(range == range_);
    // Cleared before chartChanged(), which then shows the hint and not the readout of a moment in
    // the old record.
    chart_->cursor.reset();
    chartChanged();
}

// Shared by the buttons and by code. It does not count as the user's choice, so a later reload()
// may pick the default range over one set here directly.
void PollTrackerWindow::setRange(Range range)
{
    range_ = range;
    for (const auto& [r, button] : rangeButtons_)
        button->setChecked(r == range_);
    chartChanged();
}

void PollTrackerWindow::setShown(Series series, bool on)
{
    shown_[static_cast<std::size_t>(series)] = on;
    chartChanged();
}

// The common end of each change to what the chart shows. A cursor already set is pointed at again,
// because its readout depends on the series shown and, through the width of a pixel, on the range.
void PollTrackerWindow::chartChanged()
{
    fillHeader();
    if (chart_->cursor)
        pointAt(*chart_->cursor);
    else
        readout_->setText(record_.samples.empty() && record_.events.empty()
                              ? QString()
                              : QStringLiteral("Point at the chart, or use the arrow keys on it, to read a moment."));
    chart_->update();
}

// Reads the clock at each call, so what it returns can move on between two calls with the same
// record.
std::pair<int64_t, int64_t> PollTrackerWindow::span() const
{
    const history::Span s = history::spanOf(range_, record_.samples, record_.events, clock_.now().utc);
    return {s.from, s.to};
}

// Puts the cursor at a moment and writes its readout. Mouse, keys and chartChanged() all come
// through here, so the cursor and the text agree.
void PollTrackerWindow::pointAt(int64_t utc)
{
    chart_->cursor = utc;
    const QRectF data = chart_->dataArea(chart_->size());
    // Events within two pixels count as near. Over a day on 281 columns that is 2 x 308 = 616
    // seconds, a little over ten minutes; over a longer range it grows with the span.
    const int64_t reach = 2 * chart_->secondsPerPixel(data);
    const auto readout = history::readoutAt(record_.samples, record_.events, utc, reach);
    // The moment and its values on the first line, the events near it on
    // the second: the readout keeps its height, and the chart its size.
    history::Readout values = readout;
    values.events.clear();
    QString text = qlines(history::readoutLines(values, shown_)).join(QStringLiteral(" · "));
    // Limits the second line: with five events near, three are described and "and 2 more" follows.
    constexpr std::size_t most = 3;
    QStringList near;
    for (std::size_t i = 0; i < readout.events.size() && i < most; ++i)
        near << qtext(history::timeText(readout.events[i]->at)) + QStringLiteral("  ")
                    + qtext(history::describe(*readout.events[i]));
    if (readout.events.size() > most)
        near << QStringLiteral("and %1 more").arg(readout.events.size() - most);
    if (!near.isEmpty())
        text += QLatin1Char('\n') + near.join(QStringLiteral("; "));
    // Mouse moves often give the same text again; screen readers are told only when it has
    // changed, so they do not repeat it.
    if (text != readout_->text()) {
        readout_->setText(text);
        chart_->setAccessibleDescription(text);
        QAccessibleEvent changed(chart_, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
        QAccessibleEvent named(readout_, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
    // Outside the test above, since the cursor line moves even when the text stays the same.
    chart_->update();
}

QString PollTrackerWindow::readout() const
{
    return readout_->text();
}

// In the chart's own coordinates, from the same functions drawMarks() uses, so it matches what is
// on the screen.
QPoint PollTrackerWindow::markPosition(const Event& event) const
{
    const QRectF plot = chart_->plotArea(chart_->size());
    const QRectF data = chart_->dataArea(chart_->size());
    return QPointF(chart_->xOf(event.at.utc, data), chart_->markRowY(markStyle(event.kind).row, plot)).toPoint();
}

QPointF PollTrackerWindow::valuePosition(const Sample& sample, Series series) const
{
    const QRectF data = chart_->dataArea(chart_->size());
    // The axis is otherwise left from the last drawing, which may be older than the record or the
    // series shown, or may not have happened yet.
    chart_->takeAxis();
    return {chart_->xOf(sample.at.utc, data), chart_->yOf(sample[series], data)};
}

// The position is in the chart's coordinates. The readout made here has events but no sample, so
// its lines tell only of the events; away from the marks the text is empty, which makes the chart
// hide its tooltip.
QString PollTrackerWindow::hoverText(QPoint at) const
{
    const auto near = chart_->eventsNear(at);
    if (near.empty())
        return {};
    history::Readout readout;
    readout.events = near;
    return qlines(history::readoutLines(readout, shown_)).join(QLatin1Char('\n'));
}

// Draws at the chart's present size with scale pixels to each unit: a chart of 360 x 160 at scale
// 2 gives 720 x 320 pixels. The cursor is drawn too if one is set.
QImage PollTrackerWindow::chartImage(qreal scale) const
{
    const QSize size = chart_->size();
    QImage image((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is opened, so that drawing goes on in the chart's units and is
    // magnified, text included.
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    chart_->draw(p, size);
    return image;
}

QImage PollTrackerWindow::exportImage(qreal scale) const
{
    const QSize size = chart_->size() + QSize(0, exportTitleHeight);
    QImage image((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    p.fillRect(QRect(QPoint(0, 0), size), petYellow);
    const auto [from, to] = span();
    const history::Instant now = clock_.now();
    p.setPen(maroon);
    p.setFont(comicFont(16, true));
    p.drawText(QRectF(12, 4, size.width() - 24, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Pimbo’s poll tracker: %1").arg(QString::fromLatin1(rangeName(range_))));
    p.setPen(Qt::black);
    p.setFont(comicFont(12));
    p.drawText(QRectF(12, 26, size.width() - 24, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("%1 to %2 · exported %3")
                   .arg(qtext(history::timeText({from, history::localOffsetAt(from)})),
                        qtext(history::timeText({to, history::localOffsetAt(to)})),
                        qtext(history::timeText(now))));
    // Moves the origin below the title, so draw() can paint from (0, 0) as it does on the screen.
    p.translate(0, exportTitleHeight);
    chart_->draw(p, chart_->size());
    return image;
}

// The order counts: exportTo() writes the samples, events and chart to places 0, 1 and 2, and
// exportAs() names them in the same way. With an empty base this gives the bare endings, which
// exportBase() uses.
QStringList PollTrackerWindow::exportFiles(const QString& base)
{
    return {base + QStringLiteral("-samples.csv"), base + QStringLiteral("-events.csv"),
            base + QStringLiteral("-chart.png")};
}

// Takes off an ending so that picking one of the files from an earlier export does not double it:
// "poll-events.csv" and "poll.csv" both give "poll". The full endings are tried first, or the
// former would give "poll-events". A name that is nothing but ".csv" is kept, so the base is not
// left empty.
QString PollTrackerWindow::exportBase(const QString& chosen)
{
    for (const QString& ending : exportFiles(QString()))
        if (chosen.endsWith(ending) && chosen.size() > ending.size())
            return chosen.chopped(ending.size());
    for (const char* ending : {".csv", ".png"})
        if (chosen.endsWith(QString::fromLatin1(ending)) && chosen.size() > 4)
            return chosen.chopped(4);
    return chosen;
}

// Writes the three files in turn and stops at the first failure, with the reason in error if the
// caller gave one. Each file is committed on its own, so those already written stay when a later
// one fails.
bool PollTrackerWindow::exportTo(const QString& base, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QStringList files = exportFiles(base);
    const std::pair<const QString&, std::string> texts[] = {
        {files[0], history::samplesCsv(record_.samples)}, {files[1], history::eventsCsv(record_.events)}};
    for (const auto& [name, text] : texts) {
        // QSaveFile writes beside the target and puts the result in place on commit, so a failed
        // write leaves an existing file as it was.
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return fail(file.errorString());
        file.write(text.data(), static_cast<qint64>(text.size()));
        // The result of write() needs no test of its own: commit() also fails after a failed
        // write.
        if (!file.commit())
            return fail(file.errorString());
    }
    QSaveFile png(files[2]);
    // Drawn at two pixels to the unit, so that the picture stays sharp when enlarged.
    if (!png.open(QIODevice::WriteOnly) || !exportImage(2).save(&png, "PNG") || !png.commit())
        return fail(QStringLiteral("the chart could not be written: ") + png.errorString());
    return true;
}

// The replace question is asked only if at least one of the three files exists, and gets just
// those. False means either that the user declined or that the export failed; a failure has by
// then been shown in a message box.
bool PollTrackerWindow::exportAs(const QString& chosen, const Confirm& replace)
{
    const QString base = exportBase(chosen);
    const QStringList files = exportFiles(base);
    QStringList existing;
    for (const QString& file : files)
        if (QFileInfo::exists(file))
            existing << file;
    if (!existing.isEmpty() && !replace(existing))
        return false;
    QString error;
    if (!exportTo(base, &error)) {
        QMessageBox::critical(this, QStringLiteral("Pocketmin"),
                              QStringLiteral("The record could not be exported: ") + error);
        return false;
    }
    QStringList names;
    for (const QString& file : files)
        names << QFileInfo(file).fileName();
    exported_->setText(QStringLiteral("The record was exported to %1: %2, %3 and %4.")
                           .arg(QFileInfo(base).absolutePath(), names[0], names[1], names[2]));
    exported_->show();
    return true;
}

void PollTrackerWindow::exportClicked()
{
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                          + QStringLiteral("/pimbo-record");
    // The dialog asks nothing about replacing: the question below names the
    // three files an export writes.
    const QString chosen = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export the record"), start,
        QStringLiteral("Record (*-samples.csv *-events.csv *-chart.png)"), nullptr,
        QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty())
        return;
    exportAs(chosen, [this](const QStringList& existing) {
        QStringList names;
        for (const QString& file : existing)
            names << QFileInfo(file).fileName();
        // The plural form uses the folder before the names, so the places are numbered. One arg()
        // call with both texts also keeps a file name that holds "%2" from being filled in.
        const QString question =
            (existing.size() == 1 ? QStringLiteral("%1 is already there in %2. Replace it?")
                                  : QStringLiteral("These files are already there in %2: %1. Replace them?"))
                .arg(names.join(QStringLiteral(", ")), QFileInfo(existing.front()).absolutePath());
        // Cancel is the default button, so pressing Enter without reading replaces nothing.
        return QMessageBox::question(this, QStringLiteral("Export the record"), question,
                                     QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel)
               == QMessageBox::Yes;
    });
}

void PollTrackerWindow::showEvent(QShowEvent* event)
{
    // Only the first time: after that the window comes back where the user left it, at the size it
    // had.
    if (!placed_)
        placeOnScreen();
    QWidget::showEvent(event);
}

void PollTrackerWindow::placeOnScreen()
{
    // Inside the screen at any scale: no bigger than its free area, allowing
    // for a title bar, with the title bar always within it.
    placed_ = true;
    // Each widget is placed on the screen it belongs to, and without one the flag above still
    // stands, so this is not tried again.
    const QScreen* where = screen();
    if (!where)
        return;
    const QRect free = where->availableGeometry();
    constexpr int titleBar = 32, border = 8;
    // Brings the layout up to date first, so that the minimum size hint used below is the real
    // one.
    if (layout())
        layout()->activate();
    const QSize fits(free.width() - 2 * border, free.height() - titleBar - border);
    // The last limit wins: the window shrinks to the space with borders, grows to what its
    // contents need, and is cut to the free area if that is too much. With 800 x 480 free, the
    // first limit is 784 x 440, so 780 x 560 becomes 780 x 440 if the contents allow it.
    resize(size().boundedTo(fits).expandedTo(minimumSizeHint()).boundedTo(free.size()));
    // Centred, counting from the free area's own corner, as a second screen does not start at 0.
    // In the example x is 10 from the left and y is (480 - 440 - 32) / 2 = 4 from the top. The
    // lower bound of 0 keeps the title bar in reach when the window fills the area.
    const int x = free.left() + std::max(0, (free.width() - width()) / 2);
    const int y = free.top() + std::max(0, (free.height() - height() - titleBar) / 2);
    move(x, y);
}

} // namespace pm
