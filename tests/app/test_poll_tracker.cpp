// The poll tracker on Qt's offscreen platform: its window, tabs and ranges,
// the marks' hover text, the record tab, the export, reading the history
// file; Ctrl+P on the pet window; and the gallery telling the record of MPs.
#include "GalleryWindow.h"
#include "PetWindow.h"
#include "PollTrackerWindow.h"
#include "history/Downsampling.h"
#include "history/SqliteHistoryStore.h"
#include "support/Fakes.h"
#include "support/HistoryFakes.h"
#include "support/SyntheticRecord.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace pm {
namespace {

using history::EventKind;
constexpr int64_t day = history::secondsPerDay;
constexpr int64_t end = test::midJune2026;

PollTrackerWindow::Record weekWithAVote()
{
    const auto made = test::syntheticRecord(end, 7, 0);
    PollTrackerWindow::Record record{made.samples, {}, {}, {}};
    record.events.push_back({{end - 3 * day, 3600}, EventKind::VotedAgainst, "We will privatise the weather"});
    record.events.push_back({{end - 1 * day, 3600}, EventKind::Died, ""});
    return record;
}

struct TrackerRig {
    explicit TrackerRig(PollTrackerWindow::Record made = weekWithAVote())
        : window([made] { return made; }, clock)
    {
        window.resize(800, 520);
        window.reload();
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    test::SetInstantClock clock;
    PollTrackerWindow window;
};

TEST(PollTracker, IsAWindowCalledPollTrackerWithAChartAndARecordTab)
{
    TrackerRig rig;
    EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("Poll tracker"));
    auto* tabs = rig.window.findChild<QTabWidget*>(QStringLiteral("tabs"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Chart"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Record"));
    for (const char* name : {"rangeDay", "rangeWeek", "rangeMonth", "rangeYear", "rangeAll", "export"})
        EXPECT_NE(rig.window.findChild<QPushButton*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_TRUE(rig.window.shown(history::Series::Popularity));
    EXPECT_TRUE(rig.window.shown(history::Series::Health));
    EXPECT_FALSE(rig.window.shown(history::Series::Hunger));
}

TEST(PollTracker, EachRangeEndsAtTheNewestRecordAndReachesBackItsLength)
{
    TrackerRig rig;
    const std::pair<const char*, int64_t> ranges[] = {
        {"rangeDay", day}, {"rangeWeek", 7 * day}, {"rangeMonth", 30 * day}, {"rangeYear", 365 * day}};
    for (const auto& [button, length] : ranges) {
        QTest::mouseClick(rig.window.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        EXPECT_EQ(rig.window.span(), std::make_pair(end - length, end)) << button;
    }
    QTest::mouseClick(rig.window.findChild<QPushButton*>(QStringLiteral("rangeAll")), Qt::LeftButton);
    EXPECT_EQ(rig.window.span(), std::make_pair(end - 7 * day, end));
}

TEST(PollTracker, AMarkShowsItsEventOnHoverAndTheChartElsewhereNothing)
{
    TrackerRig rig;
    const auto& vote = rig.window.record().events[0];
    const QPoint mark = rig.window.markPosition(vote);
    const QString text = rig.window.hoverText(mark);
    EXPECT_TRUE(text.contains(QStringLiteral("Voted down: 'We will privatise the weather'"))) << text.toStdString();
    EXPECT_TRUE(rig.window.hoverText(rig.window.markPosition(rig.window.record().events[1]))
                    .endsWith(QStringLiteral("Died")));
    EXPECT_TRUE(rig.window.hoverText(mark + QPoint(0, -120)).isEmpty());  // up in the lines
    EXPECT_TRUE(rig.window.hoverText(mark + QPoint(60, 0)).isEmpty());    // a day later
    // The chart draws the mark where it says.
    const QImage image = rig.window.chartImage(1);
    EXPECT_EQ(image.pixelColor(mark).rgb() & 0xFFFFFF, QColor(128, 0, 0).rgb() & 0xFFFFFF);
}

TEST(PollTracker, TheRecordTabGivesTheFiguresAndHisWords)
{
    TrackerRig rig;
    const auto* figures = rig.window.findChild<QLabel*>(QStringLiteral("recordFigures"));
    const auto* words = rig.window.findChild<QLabel*>(QStringLiteral("recordWords"));
    ASSERT_TRUE(figures && words);
    EXPECT_TRUE(figures->text().contains(QStringLiteral("Days in office")));
    EXPECT_TRUE(figures->text().contains(QStringLiteral("Statements judged against</td><td width=\"24\"></td><td><b>1</b>")))
        << figures->text().toStdString();
    EXPECT_TRUE(words->text().contains(QStringLiteral("I have served the nation for 8 days.")))
        << words->text().toStdString();
    EXPECT_EQ(rig.window.figures().deaths, 1);
}

TEST(PollTracker, ExportWritesTheSamplesAndEventsAsCsvAndTheChartAsPng)
{
    TrackerRig rig;
    test::TempDir dir;
    const QString base = QString::fromStdString((dir / "record").string());
    QString error;
    ASSERT_TRUE(rig.window.exportTo(base, &error)) << error.toStdString();
    QFile samples(base + QStringLiteral("-samples.csv"));
    ASSERT_TRUE(samples.open(QIODevice::ReadOnly));
    const QStringList sampleLines = QString::fromUtf8(samples.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(sampleLines.size(), static_cast<qsizetype>(rig.window.record().samples.size() + 1));
    EXPECT_EQ(sampleLines[0], QStringLiteral("time,daily,weight,popularity,health,hunger,selfsuf,social,"
                                             "environment,europe,economic,general,defence,drunkenness"));
    EXPECT_TRUE(sampleLines[1].startsWith(QStringLiteral("2026-06-08T01:00:00+01:00,0,1,"))) << sampleLines[1].toStdString();
    QFile events(base + QStringLiteral("-events.csv"));
    ASSERT_TRUE(events.open(QIODevice::ReadOnly));
    const QString eventText = QString::fromUtf8(events.readAll());
    EXPECT_TRUE(eventText.contains(QStringLiteral(
        "2026-06-12T01:00:00+01:00,Voted down,\"We will privatise the weather\","
        "\"Voted down: 'We will privatise the weather'\"\n"))) << eventText.toStdString();
    const QImage png(base + QStringLiteral("-chart.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), rig.window.chart()->size() * 2);  // sharp at twice the screen's size
}

TEST(PollTracker, ReadsTheHistoryFileAndSaysWhenItCannot)
{
    test::TempDir dir;
    const auto file = dir / history::historyFileName;
    EXPECT_TRUE(PollTrackerWindow::fileLoader(file)().samples.empty());  // none yet: an empty record
    {
        auto store = history::SqliteHistoryStore::open(file);
        history::Batch batch;
        const auto made = test::syntheticRecord(end, 2, 30);
        batch.samples = made.samples;
        batch.events = made.events;
        history::applyBatch(*store, batch);
    }
    const auto read = PollTrackerWindow::fileLoader(file)();
    EXPECT_EQ(read.samples.size(), 49u);
    EXPECT_EQ(read.events.size(), 30u);
    EXPECT_TRUE(read.problem.empty());

    dir.write("damaged.sqlite", std::string(4096, 'x'));
    const auto damaged = PollTrackerWindow::fileLoader(dir / "damaged.sqlite")();
    EXPECT_FALSE(damaged.problem.empty());
    EXPECT_EQ(dir.read("damaged.sqlite"), std::string(4096, 'x'));  // a viewer moves nothing aside
}

struct RecordedEvents : history::PetRecord {
    void happened(EventKind kind, std::string_view text, const PetState*) override
    {
        events.push_back({kind, std::string(text)});
    }
    void lifeTicked(const PetState&) override { ++ticks; }
    std::vector<std::pair<EventKind, std::string>> events;
    int ticks = 0;
};

TEST(PollTracker, CtrlPOnThePetWindowOpensIt)
{
    test::TempDir dir;
    dir.write("pimbo.INI", "[pimbo1]\nhealth=80\npopular=10\nhunger=40\nselfsuf=0\nsounds=0\n");
    std::filesystem::create_directories(dir / "install");
    test::ScriptedRandom random;
    random.allowUnscripted(7);
    test::FixedClock clock;
    test::FakePlayer effects, music;
    RecordedEvents record;
    PetWindow window(PetServices{random, clock, effects, music, {dir / "pimbo.INI", dir / "install"}, &record});
    window.lifeTimer()->stop();
    window.messageTimer()->stop();
    int opened = 0;
    window.setPollTrackerOpener([&] { ++opened; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
    QTest::keyClick(&window, Qt::Key_P);  // P alone is no shortcut
    EXPECT_EQ(opened, 1);
    window.pet().anim();
    EXPECT_EQ(record.ticks, 1) << "the pet window hands the record to the pet";
}

TEST(PollTracker, TheGalleryTellsTheRecordOfEveryMpShot)
{
    test::ScriptedRandom random;
    random.allowUnscripted(7);
    test::FixedClock clock;
    test::FakePlayer effects;
    RecordedEvents record;
    GalleryWindow gallery(GameServices{random, clock, effects, {}});
    gallery.setRecord(&record);
    gallery.obituaryAdded("Basil Quorn (Con)");
    ASSERT_EQ(record.events.size(), 1u);
    EXPECT_EQ(record.events[0], std::make_pair(EventKind::MpShot, std::string("Basil Quorn (Con)")));
}

} // namespace
} // namespace pm
