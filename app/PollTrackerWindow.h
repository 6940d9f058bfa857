// The poll tracker: Pimbo's popularity, health and, if asked, hunger and the
// policy scores over the last day, week, month, year or all his time, with
// what happened marked on the time axis (hover a mark to read it); a second
// tab with the record of his time in office; Export… writes the samples and
// events as CSV and the chart as PNG. It reads the record afresh each time it
// is opened, and never writes it.
#pragma once

#include "history/Figures.h"
#include "history/Record.h"

#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>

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
    };
    using Loader = std::function<Record()>;
    enum class Range { Day, Week, Month, Year, All };

    explicit PollTrackerWindow(Loader load, QWidget* parent = nullptr);
    ~PollTrackerWindow() override;

    // Reads the record from the history file, for reading only.
    static Loader fileLoader(std::filesystem::path file);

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
    QWidget* chart() const;

    // Writes base-samples.csv, base-events.csv and base-chart.png; false with
    // the reason when a file could not be written.
    bool exportTo(const QString& base, QString* error = nullptr);
    // The chart drawn at scale times its size on screen.
    QImage chartImage(qreal scale) const;

private:
    class Chart;
    void buildChartTab(QWidget* page);
    void buildRecordTab(QWidget* page);
    void fillRecordTab();
    void exportClicked();

    Loader load_;
    Record record_;
    history::RecordFigures figures_;
    Range range_ = Range::Week;
    std::array<bool, history::seriesCount> shown_{};
    QTabWidget* tabs_ = nullptr;
    Chart* chart_ = nullptr;
    QWidget* recordPage_ = nullptr;
    QLabel* recordRows_ = nullptr;
    QLabel* recordWords_ = nullptr;
};

} // namespace pm
