// The poll tracker: Pimbo's popularity, health and, if asked, hunger and the
// policy scores over the last day, week, month, year or all his time, with
// what happened marked on the time axis; a header with his newest values, a
// legend, and a readout of the moment under the pointer or the keyboard's
// cursor; a second tab with the record of his time in office; Export… writes
// the samples and events as CSV and the chart as PNG. It reads the record
// afresh each time it is opened, and never writes it. What it reckons (the
// span, the axes, the columns, the marks, the CSV) comes from history/Chart.h.
#pragma once

#include "history/Chart.h"
#include "history/Figures.h"
#include "history/InstantClock.h"
#include "history/Record.h"

#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>

class QAbstractButton;
class QLabel;
class QTabWidget;

namespace pm {

class PollTrackerWindow : public QWidget {
    Q_OBJECT
public:
    struct Record {
        std::vector<history::Sample> samples;  // oldest first
        std::vector<history::Event> events;    // oldest first
        std::string problem;                   // why nothing could be read, if so
        std::string notice;                    // what the user should know of the file, if anything
    };
    using Loader = std::function<Record()>;
    using Range = history::Range;

    PollTrackerWindow(Loader load, history::InstantClock& clock, QWidget* parent = nullptr);
    ~PollTrackerWindow() override;

    // Reads the record from the history file, for reading only.
    static Loader fileLoader(std::filesystem::path file);

    // Reads the record again; the range is the shortest that shows two
    // samples, until the user picks one.
    void reload();
    void setRange(Range range);
    Range range() const { return range_; }
    void setShown(history::Series series, bool shown);
    bool shown(history::Series series) const { return shown_[static_cast<std::size_t>(series)]; }
    // The span of time the chart shows, seconds since the epoch.
    std::pair<int64_t, int64_t> span() const;

    const Record& record() const { return record_; }
    const history::RecordFigures& figures() const { return figures_; }
    // What hovering the chart at a point of the chart's own shows; empty off the marks.
    QString hoverText(QPoint at) const;
    // Where on the chart an event's mark is drawn.
    QPoint markPosition(const history::Event& event) const;
    // Where on the chart a sample's value of a series is drawn.
    QPointF valuePosition(const history::Sample& sample, history::Series series) const;
    QWidget* chart() const;
    // The readout of the moment under the pointer or the cursor.
    QString readout() const;
    // Puts the cursor on the moment (the mouse does it too).
    void pointAt(int64_t utc);

    // The three files an export with this base name writes, and the base
    // name of any of them: "rec", "rec.csv" and "rec-samples.csv" all give
    // rec-samples.csv, rec-events.csv and rec-chart.png.
    static QStringList exportFiles(const QString& base);
    static QString exportBase(const QString& chosen);
    // Writes base-samples.csv, base-events.csv and base-chart.png; false with
    // the reason when a file could not be written.
    bool exportTo(const QString& base, QString* error = nullptr);
    // Exports to what the user chose; when any of the files is there, asks
    // once, naming them, whether to replace them. Says where the files went.
    using Confirm = std::function<bool(const QStringList& existing)>;
    bool exportAs(const QString& chosen, const Confirm& replace);
    // The chart drawn at scale times its size on screen.
    QImage chartImage(qreal scale) const;
    // The chart as exported: with a title, its range and the moment of export.
    QImage exportImage(qreal scale) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    class Chart;
    void buildChartTab(QWidget* page);
    void buildRecordTab(QWidget* page);
    void fillRecordTab();
    void fillHeader();
    void exportClicked();
    void placeOnScreen();
    void chartChanged();

    Loader load_;
    history::InstantClock& clock_;
    Record record_;
    history::RecordFigures figures_;
    Range range_ = Range::Day;
    bool rangeChosen_ = false;
    bool placed_ = false;
    std::array<bool, history::seriesCount> shown_{};
    std::vector<std::pair<Range, QAbstractButton*>> rangeButtons_;
    QTabWidget* tabs_ = nullptr;
    Chart* chart_ = nullptr;
    QLabel* newest_ = nullptr;
    QLabel* notice_ = nullptr;
    QLabel* readout_ = nullptr;
    QLabel* exported_ = nullptr;
    QWidget* recordPage_ = nullptr;
    QLabel* recordRows_ = nullptr;
    QLabel* recordWords_ = nullptr;
};

} // namespace pm
