/*
 * Reads a record of timed samples and events through a loader, shows it as a chart and as a page
 * of figures, and exports it as two CSV files and a picture. reload() is the way in: it replaces
 * the record, works out the figures from it, refills the text page and asks for a repaint. The
 * range buttons and series boxes merely store a choice and ask for a repaint, because painting
 * works out the time span, scale and positions afresh from that stored state. The same drawing
 * code serves the screen and the exported picture. Samples and events must be in ascending order
 * of time, since binary searches and the span calculation rely on it.
 */
#include "PollTrackerWindow.h"

#include "history/SqliteHistoryStore.h"
#include "platform/Fonts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimeZone>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pm {

using history::Event;
using history::EventKind;
using history::Sample;
using history::Series;

namespace {

// The pet's colours: his yellow window, the maroon of a statement, the navy
// of an announcement, the silver of an ending.
const QColor petYellow(255, 255, 0);
const QColor paper(255, 255, 214);
const QColor maroon(128, 0, 0);
const QColor navy(0, 0, 128);
const QColor silver(192, 192, 192);

// Indexed by the value of Series, so the order here must follow that enum. The lines, the legend
// and the checkbox captions take their colour from this one table, which keeps them matched.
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
// The row counts from 0 at the top and must stay below markRows, because the layout reserves just
// that many rows between the plot and the dates.
struct MarkStyle {
    Shape shape;
    QColor colour;
    int row;  // marks of a kind share a row of the strip under the chart
};

// Both the painting and markPosition() ask this function, so a reported position agrees with where
// the mark is drawn. The switch has no default, which lets a compiler warn when a new kind has no
// case; such a kind would fall through to the black circle.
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

// Changing this moves more than the marks: the plot height, the date labels and the strip that
// answers to the mouse are computed from it too.
constexpr int markRows = 3;
constexpr int markRowHeight = 11;

// Draws around c, reaching about 4 pixels each way. Widget y grows downwards, so the tip of the Up
// triangle is at -r.
void drawMark(QPainter& p, QPointF c, const MarkStyle& style)
{
    const qreal r = 4;
    // A darkened white would be a pale grey that hardly shows on yellow, so a white mark gets a
    // black outline.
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
        p.setPen(QPen(style.colour, 2));
        p.drawLine(c + QPointF(0, -r), c + QPointF(0, r));
        // The bar lies a third of r above the centre, which gives the upright a longer foot, as on
        // a grave.
        p.drawLine(c + QPointF(-r + 1, -r / 3), c + QPointF(r - 1, -r / 3));
        break;
    }
}

// The length is passed along because a string_view need not end in a null byte.
QString qtext(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Uses the time zone of the machine showing the window, whereas isoTime() uses the offset stored
// with the moment. Axis and tooltips follow the first, exported files the second.
QDateTime localTime(int64_t utc)
{
    return QDateTime::fromSecsSinceEpoch(utc).toLocalTime();
}

// "2026-06-15T10:00:00+01:00", as the moment was on the user's clock.
QString isoTime(const history::Instant& at)
{
    return QDateTime::fromSecsSinceEpoch(at.utc, QTimeZone(at.offset))
        .toString(Qt::ISODate);
}

// Quotes the field whatever it holds, so commas and line breaks inside stay part of one value. A
// quote within is doubled: say "no" becomes "say ""no""".
QString csvField(const std::string& text)
{
    QString out = qtext(text);
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

constexpr int64_t hour = history::secondsPerHour;
constexpr int64_t day = history::secondsPerDay;

// The axis' steps, finest first, and how their labels read.
struct Step {
    // Serves just to judge whether labels fit; the ticks themselves are placed with unit and
    // count.
    int64_t seconds;  // approximate for months and years
    enum Unit { Hours, Days, Months, Years } unit;
    int count;
    const char* format;
};
// The order matters: drawAxes() takes the first step that is wide enough and falls back to the
// last.
constexpr std::array<Step, 12> steps = {{
    {hour, Step::Hours, 1, "HH:mm"},
    {3 * hour, Step::Hours, 3, "HH:mm"},
    {6 * hour, Step::Hours, 6, "HH:mm"},
    {12 * hour, Step::Hours, 12, "d MMM HH:mm"},
    {day, Step::Days, 1, "ddd d"},
    {2 * day, Step::Days, 2, "d MMM"},
    {7 * day, Step::Days, 7, "d MMM"},
    {30 * day, Step::Months, 1, "MMM yyyy"},
    {91 * day, Step::Months, 3, "MMM yyyy"},
    {182 * day, Step::Months, 6, "MMM yyyy"},
    {365 * day, Step::Years, 1, "yyyy"},
    {5 * 365 * day, Step::Years, 5, "yyyy"},
}};

// Rounds down to a boundary of the step, so the result can lie before t and the caller has to skip
// ticks left of the chart.
QDateTime alignedStart(const QDateTime& t, const Step& step)
{
    const QDate d = t.date();
    switch (step.unit) {
    case Step::Hours:
        // Whole division drops the remainder: 17:40 with a step of 6 hours gives 17 / 6 * 6 = 12,
        // so 12:00.
        return QDateTime(d, QTime(t.time().hour() / step.count * step.count, 0));
    // Steps of 2 and 7 days count from the first day shown, not from a fixed day of the week or
    // month.
    case Step::Days: return QDateTime(d, QTime(0, 0));
    // Months are counted from 0 for the division: August in steps of 3 gives 7 / 3 * 3 + 1 = 7,
    // the first of July. Starting on day 1 also means that adding months cannot run into a shorter
    // month.
    case Step::Months: return QDateTime(QDate(d.year(), (d.month() - 1) / step.count * step.count + 1, 1), QTime(0, 0));
    case Step::Years: return QDateTime(QDate(d.year() / step.count * step.count, 1, 1), QTime(0, 0));
    }
    return t;
}

// Days, months and years move by the calendar rather than by seconds, so ticks keep to their dates
// although a local day can last 23 or 25 hours and months differ in length.
QDateTime advance(const QDateTime& t, const Step& step)
{
    switch (step.unit) {
    case Step::Hours: return t.addSecs(step.count * hour);
    case Step::Days: return t.addDays(step.count);
    case Step::Months: return t.addMonths(step.count);
    case Step::Years: return t.addYears(step.count);
    }
    return t;
}

} // namespace

// --- the chart ----------------------------------------------------------------------------

class PollTrackerWindow::Chart : public QWidget {
public:
    // Made without a parent; the page takes ownership when buildChartTab() adds it to the layout.
    // The window is held by reference and must outlive the chart.
    explicit Chart(PollTrackerWindow& window) : QWidget(nullptr), window_(window)
    {
        setObjectName(QStringLiteral("chart"));
        // Without tracking, Qt reports mouse moves only while a button is held down, and hovering
        // would show nothing.
        setMouseTracking(true);
        setMinimumSize(480, 260);
        // Tells Qt not to clear the background first. This holds because draw() begins by filling
        // the whole area.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Takes the size as an argument and touches no widget state of its own, so it can paint an
    // image as well as the screen.
    void draw(QPainter& p, QSize size) const;
    // Leaves 48 pixels on the left for values, 34 on top for the legend, 16 on the right, and room
    // below for the mark rows and dates. At the minimum of 480 by 260 the plot is 416 wide and 260
    // - 34 - 22 - 33 - 6 = 165 high.
    QRectF plotArea(QSize size) const
    {
        return QRectF(48, 34, size.width() - 48 - 16, size.height() - 34 - 22 - markRows * markRowHeight - 6);
    }
    // Does not clamp: a time outside the span gives an x outside the plot, which the lines to
    // off-edge samples need. The floor of 1 second prevents a division by zero.
    qreal xOf(int64_t utc, const QRectF& plot) const
    {
        const auto [from, to] = window_.span();
        return plot.left() + plot.width() * static_cast<double>(utc - from) / static_cast<double>(std::max<int64_t>(1, to - from));
    }
    // The inverse of xOf(), also without clamping. It divides by the plot width, so that must not
    // be zero.
    int64_t timeAt(qreal x, const QRectF& plot) const
    {
        const auto [from, to] = window_.span();
        return from + static_cast<int64_t>((x - plot.left()) / plot.width() * static_cast<double>(to - from));
    }
    // Gives the centre of the row: row 0 lies 6 + 5.5 = 11.5 pixels under the plot, row 2 lies
    // 33.5.
    qreal markRowY(int row, const QRectF& plot) const
    {
        return plot.bottom() + 6 + markRowHeight * row + markRowHeight / 2.0;
    }
    // The pointers lead into the window's record and are good only until the next reload().
    std::vector<const Event*> eventsNear(QPoint at) const;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        draw(p, size());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // An empty answer has to hide the tooltip, or the last text could linger after the mouse
        // has left a mark.
        const QString text = window_.hoverText(event->position().toPoint());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPosition().toPoint(), text, this);
    }

private:
    void drawAxes(QPainter& p, const QRectF& plot, int32_t low, int32_t high) const;
    void drawSeries(QPainter& p, const QRectF& plot, int32_t low, int32_t high) const;
    void drawMarks(QPainter& p, const QRectF& plot) const;
    void drawLegend(QPainter& p, QSize size) const;

    PollTrackerWindow& window_;
};

namespace {

// The samples within [from, to] and one on each side, so lines run to the edges.
std::pair<std::size_t, std::size_t> visibleSamples(const std::vector<Sample>& samples, int64_t from, int64_t to)
{
    // Returns indices with the end excluded. With samples at 10, 20, 30, 40 and 50 and a span of
    // 25 to 35, the search finds 30 alone and widening gives 20, 30 and 40. With no samples both
    // indices are 0.
    auto first = std::lower_bound(samples.begin(), samples.end(), from,
                                  [](const Sample& s, int64_t t) { return s.at.utc < t; });
    auto last = std::upper_bound(samples.begin(), samples.end(), to,
                                 [](int64_t t, const Sample& s) { return t < s.at.utc; });
    if (first != samples.begin())
        --first;
    if (last != samples.end())
        ++last;
    return {static_cast<std::size_t>(first - samples.begin()), static_cast<std::size_t>(last - samples.begin())};
}

// Two samples further apart than this were not taken in one run: no line between.
int64_t gapBetween(const Sample& a, const Sample& b)
{
    // One daily sample in the pair is enough for the wider limit, so the place where daily and
    // finer samples meet is not torn apart.
    return (a.daily || b.daily) ? 2 * day : 3 * hour;
}

} // namespace

// The scale is settled first, because the grid and the lines must be drawn with the same low and
// high.
void PollTrackerWindow::Chart::draw(QPainter& p, QSize size) const
{
    p.fillRect(QRect(QPoint(0, 0), size), petYellow);
    const QRectF plot = plotArea(size);
    p.fillRect(plot, paper);

    // The value axis covers 0..100 and whatever the shown series reach.
    int32_t low = 0, high = 100;
    const auto [from, to] = window_.span();
    const auto& samples = window_.record().samples;
    const auto [first, last] = visibleSamples(samples, from, to);
    // The neighbours just outside the span count too, since the lines towards them cross the
    // visible part.
    for (std::size_t i = first; i < last; ++i)
        for (int s = 0; s < history::seriesCount; ++s)
            if (window_.shown_[static_cast<std::size_t>(s)]) {
                low = std::min(low, samples[i].values[static_cast<std::size_t>(s)]);
                high = std::max(high, samples[i].values[static_cast<std::size_t>(s)]);
            }
    // Rounds outwards to tens: -3 becomes -10 and 104 becomes 110. As low starts at 0 and high at
    // 100, the range is at least 100.
    low = static_cast<int32_t>(std::floor(low / 10.0) * 10);
    high = static_cast<int32_t>(std::ceil(high / 10.0) * 10);

    drawAxes(p, plot, low, high);
    p.save();
    // Lines to samples beyond the edges would otherwise run across the margins. The restore below
    // lifts the clip again, because marks and legend lie outside the plot.
    p.setClipRect(plot.adjusted(-1, -1, 1, 1));
    drawSeries(p, plot, low, high);
    p.restore();
    drawMarks(p, plot);
    drawLegend(p, size);
    // The message needs both lists empty. The loader's problem text decides between a record not
    // begun and one that failed to load.
    if (samples.empty() && window_.record().events.empty()) {
        p.setPen(maroon);
        p.setFont(comicFont(16));
        const std::string& problem = window_.record().problem;
        p.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap,
                   problem.empty() ? QStringLiteral("No record yet: Pimbo has only just taken office.")
                                   : QStringLiteral("The record cannot be read: ") + qtext(problem));
    }
}

void PollTrackerWindow::Chart::drawAxes(QPainter& p, const QRectF& plot, int32_t low, int32_t high) const
{
    // Straight one-pixel lines stay crisp without smoothing.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(comicFont(12));
    const QFontMetrics fm(p.font());
    const int32_t range = std::max(1, high - low);
    // A range of 100 gets a line every 10, so eleven lines; a range of 130 gets one every 25.
    const int32_t valueStep = range <= 100 ? 10 : range <= 250 ? 25 : range <= 1000 ? 100 : 1000;
    for (int32_t v = low; v <= high; v += valueStep) {
        const qreal y = plot.bottom() - plot.height() * (v - low) / range;
        p.setPen(QPen(v == 50 ? silver.darker(120) : silver, 1, v == 50 ? Qt::DashLine : Qt::SolidLine));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, y - 8, plot.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
    }

    // Dates: the finest step whose labels stand apart.
    const auto [from, to] = window_.span();
    const qreal perSecond = plot.width() / static_cast<double>(std::max<int64_t>(1, to - from));
    // The coarsest step stands in when none is wide enough.
    const Step* step = &steps.back();
    for (const Step& s : steps) {
        // The label at the start of the span stands for the others, with 16 pixels of space added.
        // For a week on a plot 416 pixels wide, a day takes about 59 pixels, so the daily step is
        // chosen if its label measures 43 or less and no finer step fits.
        const int labelWidth = fm.horizontalAdvance(localTime(from).toString(QString::fromLatin1(s.format))) + 16;
        if (static_cast<double>(s.seconds) * perSecond >= labelWidth) {
            step = &s;
            break;
        }
    }
    const qreal labelY = plot.bottom() + 6 + markRows * markRowHeight + 2;
    // Starts at or before the left edge; ticks before it are passed over so that nothing is drawn
    // in the margin.
    for (QDateTime t = alignedStart(localTime(from), *step); t.toSecsSinceEpoch() <= to; t = advance(t, *step)) {
        const int64_t utc = t.toSecsSinceEpoch();
        if (utc < from)
            continue;
        const qreal x = xOf(utc, plot);
        p.setPen(QPen(silver, 1));
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        p.setPen(Qt::black);
        p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
        p.drawText(QRectF(x - 60, labelY, 120, 16), Qt::AlignHCenter | Qt::AlignTop,
                   t.toString(QString::fromLatin1(step->format)));
    }
    // The frame comes last in order to cover the ends of the grid lines.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);
}

void PollTrackerWindow::Chart::drawSeries(QPainter& p, const QRectF& plot, int32_t low, int32_t high) const
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const auto [from, to] = window_.span();
    const auto& samples = window_.record().samples;
    const auto [first, last] = visibleSamples(samples, from, to);
    const double range = std::max(1, high - low);
    // Runs backwards so that the first series, popularity, is painted last and lies on top where
    // lines cross.
    for (int s = history::seriesCount - 1; s >= 0; --s) {
        if (!window_.shown_[static_cast<std::size_t>(s)])
            continue;
        // A point per sample; where samples crowd, one per pixel column at
        // their mean, with the band from their lowest to their highest
        // shaded behind: a year of hours draws in no time.
        const QColor colour = seriesColours[static_cast<std::size_t>(s)];
        QColor shade = colour;
        shade.setAlpha(60);
        QPolygonF line, lows, highs;
        // No real column has this value, so the first sample of a line opens a new column.
        int column = std::numeric_limits<int>::min();
        int inColumn = 0;
        // These are screen heights, so lowY belongs to the highest value in the column and highY
        // to the lowest.
        qreal lowY = 0, highY = 0, sumY = 0;
        // The exact position of a lone sample, kept so that sparse points are not shifted to whole
        // pixels.
        QPointF only;
        // Closes the current column. Heights of 100, 110 and 120 give one line point at 110 and a
        // band from 100 to 120. With nothing gathered it adds nothing, so endLine() can call it
        // freely.
        auto endColumn = [&] {
            if (inColumn == 1) {
                line << only;
            } else if (inColumn > 1) {
                line << QPointF(column, sumY / inColumn);
                lows << QPointF(column, lowY);
                highs << QPointF(column, highY);
            }
            inColumn = 0;
        };
        // Draws one unbroken stretch and empties the buffers for the next. The band goes first so
        // that the line lies over it.
        auto endLine = [&] {
            endColumn();
            if (lows.size() > 1) {
                QPolygonF band = lows;
                // The low edge runs left to right and the high edge is added right to left, so the
                // outline closes without crossing itself.
                for (auto it = highs.rbegin(); it != highs.rend(); ++it)
                    band << *it;
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setPen(Qt::NoPen);
                p.setBrush(shade);
                p.drawPolygon(band);
                p.setBrush(Qt::NoBrush);
                p.setRenderHint(QPainter::Antialiasing, true);
            }
            p.setPen(QPen(colour, s <= 1 ? 2.2 : 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // A single point has no length to draw as a line, so a lone sample between two gaps
            // appears as a dot.
            if (line.size() == 1)
                p.drawPoint(line.front());
            else if (line.size() > 1)
                p.drawPolyline(line);
            line.clear();
            lows.clear();
            highs.clear();
            // Without this, a sample after a gap that falls in the same pixel column would be
            // added to the finished column and drawn at its old point.
            column = std::numeric_limits<int>::min();
        };
        const Sample* previous = nullptr;
        for (std::size_t i = first; i < last; ++i) {
            const Sample& sample = samples[i];
            // For samples that are not daily, 10:00 and 13:00 are still joined, while 10:00 and
            // 14:00 break the line.
            if (previous && sample.at.utc - previous->at.utc > gapBetween(*previous, sample))
                endLine();
            previous = &sample;
            const qreal x = xOf(sample.at.utc, plot);
            const qreal y = plot.bottom() - plot.height() * (sample.values[static_cast<std::size_t>(s)] - low) / range;
            const int col = static_cast<int>(std::lround(x));
            if (col != column) {
                endColumn();
                column = col;
                lowY = highY = sumY = y;
                only = QPointF(x, y);
                inColumn = 1;
            } else {
                lowY = std::min(lowY, y);
                highY = std::max(highY, y);
                sumY += y;
                ++inColumn;
            }
        }
        // The last column and stretch have no later sample to close them, so they are drawn here.
        endLine();
    }
}

void PollTrackerWindow::Chart::drawMarks(QPainter& p, const QRectF& plot) const
{
    const auto [from, to] = window_.span();
    const auto& events = window_.record().events;
    const auto begin = std::lower_bound(events.begin(), events.end(), from,
                                        [](const Event& e, int64_t t) { return e.at.utc < t; });
    // One mark per kind every few pixels: fifty thousand events stay legible
    // and cost no more to draw than a few hundred.
    constexpr int kinds = 16;
    // Cells are 3 pixels wide, with 2 spare for the remainder: a plot of 416 pixels gives 138 + 2
    // = 140 cells and 2240 slots.
    const int cells = static_cast<int>(plot.width()) / 3 + 2;
    std::vector<bool> taken(static_cast<std::size_t>(cells * kinds));
    std::vector<std::pair<qreal, const Event*>> marks;
    for (auto it = begin; it != events.end() && it->at.utc <= to; ++it) {
        const qreal x = xOf(it->at.utc, plot);
        const int cell = std::clamp(static_cast<int>(x - plot.left()) / 3, 0, cells - 1);
        // One slot for each pair of cell and kind. The earliest event takes it and later ones of
        // that kind in the same 3 pixels are not drawn, though hovering still lists them. The
        // remainder keeps the index inside the table.
        const auto slot = static_cast<std::size_t>(cell * kinds + static_cast<int>(it->kind) % kinds);
        if (taken[slot])
            continue;
        taken[slot] = true;
        marks.emplace_back(x, &*it);
    }
    // The turns of his life run up the chart as dotted lines, under the
    // marks, as long as there are few enough of them to tell apart.
    auto turning = [](EventKind kind) {
        return kind == EventKind::Died || kind == EventKind::Resurrected || kind == EventKind::RoseToRuler;
    };
    // Counts the turns left after thinning, not those in the record. On a plot 416 pixels wide the
    // lines are drawn for up to 16 of them.
    const auto turns = std::count_if(marks.begin(), marks.end(), [&](const auto& m) { return turning(m.second->kind); });
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& [x, e] : marks) {
        if (turning(e->kind) && turns <= plot.width() / 25) {
            const MarkStyle style = markStyle(e->kind);
            // White would vanish on the pale paper, so silver takes its place.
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

void PollTrackerWindow::Chart::drawLegend(QPainter& p, QSize size) const
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(comicFont(13, true));
    const QFontMetrics fm(p.font());
    qreal x = 48;
    for (int s = 0; s < history::seriesCount; ++s) {
        if (!window_.shown_[static_cast<std::size_t>(s)])
            continue;
        const QString name = qtext(history::seriesName(static_cast<Series>(s)));
        const qreal width = 22 + fm.horizontalAdvance(name) + 14;
        // There is room for a single row above the plot, so the legend stops at the first name
        // that does not fit.
        if (x + width > size.width())
            break;
        p.setPen(QPen(seriesColours[static_cast<std::size_t>(s)], 3));
        p.drawLine(QPointF(x, 17), QPointF(x + 16, 17));
        p.setPen(Qt::black);
        // Text is placed by its baseline; going down half the ascent centres it on the coloured
        // stroke at 17.
        p.drawText(QPointF(x + 21, 17 + fm.ascent() / 2.0 - 1), name);
        x += width;
    }
}

// Looks at the time under the mouse but not at the row, so events of different rows at the same x
// are returned together, in order of time.
std::vector<const Event*> PollTrackerWindow::Chart::eventsNear(QPoint at) const
{
    std::vector<const Event*> out;
    const QRectF plot = plotArea(size());
    if (at.y() < plot.bottom() + 2 || at.y() > plot.bottom() + 6 + markRows * markRowHeight + 2)
        return out;
    // Four pixels each way match the size of a mark. On a plot 730 pixels wide showing a year, a
    // pixel is half a day, so this reaches two days to each side.
    const int64_t from = timeAt(at.x() - 4, plot);
    const int64_t to = timeAt(at.x() + 4, plot);
    const auto [spanFrom, spanTo] = window_.span();
    const auto& events = window_.record().events;
    // Near an edge the 4 pixels reach beyond the span; limiting them keeps out events that have no
    // mark on the chart.
    auto it = std::lower_bound(events.begin(), events.end(), std::max(from, spanFrom),
                               [](const Event& e, int64_t t) { return e.at.utc < t; });
    for (; it != events.end() && it->at.utc <= std::min(to, spanTo); ++it)
        out.push_back(&*it);
    return out;
}

// --- the window ------------------------------------------------------------------------

PollTrackerWindow::PollTrackerWindow(Loader load, QWidget* parent)
    : QWidget(parent, Qt::Window), load_(std::move(load))
{
    // Builds the widgets but loads nothing: the record is read when reload() is called.
    setObjectName(QStringLiteral("PollTracker"));
    setWindowTitle(QStringLiteral("Poll tracker"));
    setFont(comicFont(13));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, petYellow);
    setPalette(palette);
    setAutoFillBackground(true);
    // Must come before buildChartTab(), which sets the checkboxes from these flags.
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
    resize(780, 520);
}

PollTrackerWindow::~PollTrackerWindow() = default;

QWidget* PollTrackerWindow::chart() const
{
    return chart_;
}

void PollTrackerWindow::buildChartTab(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* controls = new QHBoxLayout;
    // A button group is exclusive by default, so checking one range releases the others.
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
        // The range is copied into the handler, since the table of buttons is gone once this
        // function returns.
        connect(button, &QPushButton::clicked, this, [this, range = range] { setRange(range); });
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
        box->setChecked(shown(series));
        QPalette pal = box->palette();
        pal.setColor(QPalette::WindowText, seriesColours[static_cast<std::size_t>(s)]);
        box->setPalette(pal);
        // Connected after setChecked() on purpose: setShown() uses chart_, which is not created
        // until the end of this function.
        connect(box, &QCheckBox::toggled, this, [this, series](bool on) { setShown(series, on); });
        // The pet's own figures on the first row, the six policies on the second.
        const bool policy = s >= static_cast<int>(Series::Social) && s <= static_cast<int>(Series::Defence);
        // A policy's column is its distance from Social; the series before Social keep their own
        // number, and the one after Defence takes column 4. With Social at 4, series 6 lands in
        // the second row, column 2.
        const int column = policy ? s - static_cast<int>(Series::Social)
                                  : (s < static_cast<int>(Series::Social) ? s : 4);
        boxes->addWidget(box, policy ? 1 : 0, column);
    }
    // Column 6 holds no box and takes up the spare width, which keeps the boxes together on the
    // left.
    boxes->setColumnStretch(6, 1);
    layout->addLayout(boxes);

    chart_ = new Chart(*this);
    layout->addWidget(chart_, 1);
}

// The labels stay empty here; fillRecordTab() writes their text.
void PollTrackerWindow::buildRecordTab(QWidget* page)
{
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

// Reads figures_, so it has to run after they have been worked out for the current record.
void PollTrackerWindow::fillRecordTab()
{
    // Names and values are escaped because the label reads its text as HTML. Passing both to one
    // arg() call fills them in together, so a %2 inside the first is left as it is.
    QString rows = QStringLiteral("<table cellspacing=\"2\">");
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

// Returns a function that owns its copy of the path and opens the store afresh at each call, so a
// later reload picks up what has been recorded since.
PollTrackerWindow::Loader PollTrackerWindow::fileLoader(std::filesystem::path file)
{
    return [file = std::move(file)] {
        Record record;
        std::error_code ec;
        // A missing file is not an error: the record stays empty with no problem text. With the
        // error code passed, a failed check does not throw and counts as missing too.
        if (!std::filesystem::exists(file, ec))
            return record;
        try {
            auto store = history::SqliteHistoryStore::open(file, {.busyTimeoutMs = 2000, .readOnly = true});
            // The limits of the number type ask for the record from beginning to end.
            record.samples = store->samples(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
            record.events = store->events(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
        } catch (const std::exception& error) {
            // The failure travels as text in the record instead of as an exception. If reading the
            // events fails, the samples already read are kept.
            record.problem = error.what();
        }
        return record;
    };
}

// The order matters: the figures come from the new record and the text page from the new figures.
// The loader runs inside this call, so the caller waits for it. Without a loader the record is
// simply empty.
void PollTrackerWindow::reload()
{
    record_ = load_ ? load_() : Record{};
    figures_ = history::figuresOf(record_.samples, record_.events);
    fillRecordTab();
    chart_->update();
}

// Storing the choice is enough, since painting and hovering ask span() again each time.
void PollTrackerWindow::setRange(Range range)
{
    range_ = range;
    chart_->update();
}

// Can change the value axis as well as the lines, because draw() fits the scale to the shown
// series.
void PollTrackerWindow::setShown(Series series, bool on)
{
    shown_[static_cast<std::size_t>(series)] = on;
    chart_->update();
}

std::pair<int64_t, int64_t> PollTrackerWindow::span() const
{
    // The chart ends at the newest thing recorded: a record read while the
    // pet is away still shows his last days.
    int64_t first = std::numeric_limits<int64_t>::max(), last = std::numeric_limits<int64_t>::min();
    // Starting from the extremes leaves first greater than last exactly when nothing has been
    // recorded.
    if (!record_.samples.empty()) {
        first = std::min(first, record_.samples.front().at.utc);
        last = std::max(last, record_.samples.back().at.utc);
    }
    if (!record_.events.empty()) {
        first = std::min(first, record_.events.front().at.utc);
        last = std::max(last, record_.events.back().at.utc);
    }
    // An empty record still needs a span to draw axes for, so it gets the 24 hours up to now.
    if (first > last) {
        last = QDateTime::currentSecsSinceEpoch();
        first = last - day;
    }
    switch (range_) {
    // Fixed ranges count back from the newest entry and may begin before the oldest one.
    case Range::Day: return {last - day, last};
    case Range::Week: return {last - 7 * day, last};
    case Range::Month: return {last - 30 * day, last};
    case Range::Year: return {last - 365 * day, last};
    // A lone entry would give a span of no length, so it lasts at least an hour: an entry at 1000
    // gives 1000 to 4600.
    case Range::All: return {first, std::max(last, first + hour)};
    }
    return {first, last};
}

// Gives the centre of the event's mark in the chart's own coordinates. It does not check that the
// event lies within the span or that its mark survived the thinning.
QPoint PollTrackerWindow::markPosition(const Event& event) const
{
    const QRectF plot = chart_->plotArea(chart_->size());
    return QPointF(chart_->xOf(event.at.utc, plot), chart_->markRowY(markStyle(event.kind).row, plot)).toPoint();
}

QString PollTrackerWindow::hoverText(QPoint at) const
{
    const auto near = chart_->eventsNear(at);
    if (near.empty())
        return {};
    // Keeps the tooltip short: with 20 events under the mouse it lists 8 and adds that there are
    // 12 more.
    constexpr std::size_t most = 8;
    QStringList lines;
    for (std::size_t i = 0; i < near.size() && i < most; ++i) {
        const Event& e = *near[i];
        lines << localTime(e.at.utc).toString(QStringLiteral("d MMM HH:mm")) + QStringLiteral("  ")
                     + qtext(history::describe(e));
    }
    if (near.size() > most)
        lines << QStringLiteral("… and %1 more").arg(near.size() - most);
    return lines.join(QLatin1Char('\n'));
}

// Paints at the widget's present size, with more pixels for the same layout: 700 by 400 at scale 2
// gives an image of 1400 by 800. A new QImage holds undefined pixels, which draw() covers
// completely.
QImage PollTrackerWindow::chartImage(qreal scale) const
{
    const QSize size = chart_->size();
    QImage image((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Has to be set before the painter opens, as that is when the painter takes up the ratio.
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    chart_->draw(p, size);
    return image;
}

// Writes the whole record to the CSV files, whatever range is selected, while the picture shows
// the chart as it stands. The files are finished one after another, so a failure leaves the
// earlier ones in place. The error pointer may be null.
bool PollTrackerWindow::exportTo(const QString& base, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    {
        // QSaveFile writes to a temporary file and puts it in place on commit(), so leaving early
        // keeps an existing file as it was.
        QSaveFile file(base + QStringLiteral("-samples.csv"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return fail(file.errorString());
        // The columns follow the order of Series, the same order in which the values are written
        // below.
        QString text = QStringLiteral("time,daily,weight");
        for (int s = 0; s < history::seriesCount; ++s)
            text += QLatin1Char(',') + qtext(history::seriesKey(static_cast<Series>(s)));
        text += QLatin1Char('\n');
        for (const Sample& sample : record_.samples) {
            text += isoTime(sample.at) + (sample.daily ? QStringLiteral(",1,") : QStringLiteral(",0,"))
                    + QString::number(sample.weight);
            for (int32_t v : sample.values)
                text += QLatin1Char(',') + QString::number(v);
            text += QLatin1Char('\n');
        }
        // The result is not tested here because commit() also fails when an earlier write did.
        file.write(text.toUtf8());
        if (!file.commit())
            return fail(file.errorString());
    }
    {
        QSaveFile file(base + QStringLiteral("-events.csv"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return fail(file.errorString());
        QString text = QStringLiteral("time,kind,text,description\n");
        // Kind names are written bare, while the free text and the description are quoted, as they
        // can contain commas.
        for (const Event& e : record_.events)
            text += isoTime(e.at) + QLatin1Char(',') + qtext(history::kindName(e.kind)) + QLatin1Char(',')
                    + csvField(e.text) + QLatin1Char(',') + csvField(history::describe(e)) + QLatin1Char('\n');
        file.write(text.toUtf8());
        if (!file.commit())
            return fail(file.errorString());
    }
    if (!chartImage(2).save(base + QStringLiteral("-chart.png"), "PNG"))
        return fail(QStringLiteral("the chart could not be written"));
    return true;
}

void PollTrackerWindow::exportClicked()
{
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                          + QStringLiteral("/pimbo-record");
    const QString base = QFileDialog::getSaveFileName(this, QStringLiteral("Export the record"), start,
                                                      QStringLiteral("Record (*.csv *.png)"));
    // Cancelling the dialog gives an empty name.
    if (base.isEmpty())
        return;
    QString name = base;
    // exportTo() adds its own endings, so pimbo-record.csv is cut to pimbo-record and leads to
    // pimbo-record-samples.csv and the rest. Both endings are 4 characters long, which the chop
    // relies on.
    for (const char* ending : {".csv", ".png"})
        if (name.endsWith(QString::fromLatin1(ending)))
            name.chop(4);
    QString error;
    if (!exportTo(name, &error))
        QMessageBox::critical(this, QStringLiteral("Pocketmin"), QStringLiteral("The record could not be exported: ") + error);
}

} // namespace pm
