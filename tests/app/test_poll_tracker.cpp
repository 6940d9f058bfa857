// The poll tracker on Qt's offscreen platform: its window, tabs and ranges,
// where a fresh, a gapped and a short record are drawn, the marks' hover
// text, the readout from the keyboard, closing, the record tab, the export
// into a folder that holds its files already, reading the history file and
// saying what became of it; Ctrl+P on the pet window; and the gallery
// telling the record of MPs.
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

#include <sqlite3.h>

#include <set>

namespace pm {
namespace {

using history::EventKind;
constexpr int64_t day = history::secondsPerDay;
// Midnight UTC on 15 June 2026, which the samples' offset of 3600 seconds turns into the 01:00
// seen in the expected texts.
constexpr int64_t end = test::midJune2026;

// Seven days of hourly samples, 7 * 24 + 1 = 169 of them, with two events added by hand, oldest
// first: tests take events[0] as the vote of 12 June and events[1] as the death of 14 June.
PollTrackerWindow::Record weekWithAVote()
{
    const auto made = test::syntheticRecord(end, 7, 0);
    PollTrackerWindow::Record record{made.samples, {}, {}, {}};
    record.events.push_back({{end - 3 * day, 3600}, EventKind::VotedAgainst, "We will privatise the weather"});
    record.events.push_back({{end - 1 * day, 3600}, EventKind::Died, ""});
    return record;
}

// The clock is declared before the window because members are built in that order and the window's
// constructor takes it. The loader returns the same record at every reload.
struct TrackerRig {
    explicit TrackerRig(PollTrackerWindow::Record made = weekWithAVote())
        : window([made] { return made; }, clock)
    {
        // A fixed size, since the tests look at single pixels and at distances in pixels from a
        // mark.
        window.resize(800, 520);
        window.reload();
        window.show();
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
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
    // A new window starts with popularity and health drawn and hunger left out.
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
        // The span hangs on the newest record and not on the clock, and it keeps its full length
        // where the record is shorter: a year still reaches back 365 days over a record of seven.
        EXPECT_EQ(rig.window.span(), std::make_pair(end - length, end)) << button;
    }
    QTest::mouseClick(rig.window.findChild<QPushButton*>(QStringLiteral("rangeAll")), Qt::LeftButton);
    // Only this range takes its start from the oldest record, here seven days before the newest.
    EXPECT_EQ(rig.window.span(), std::make_pair(end - 7 * day, end));
}

TEST(PollTracker, AMarkShowsItsEventOnHoverAndTheChartElsewhereNothing)
{
    TrackerRig rig;
    rig.window.setRange(PollTrackerWindow::Range::Week);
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
    // The mask drops the alpha byte, so only the colour is compared.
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
    // The samples run from 01:00 on 8 June to 01:00 on 15 June: seven times 24 hours, but eight
    // days of the calendar, and the days are what is counted.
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
    // One line per sample and one for the column names, 170 for this record. SkipEmptyParts drops
    // the empty piece after the last line break.
    ASSERT_EQ(sampleLines.size(), static_cast<qsizetype>(rig.window.record().samples.size() + 1));
    EXPECT_EQ(sampleLines[0], QStringLiteral("time,daily,weight,popularity,health,hunger,selfsuf,social,"
                                             "environment,europe,economic,general,defence,drunkenness"));
    // The first sample is seven days before the newest. Times are written as local time with their
    // offset, so 00:00 UTC appears as 01:00 with +01:00.
    EXPECT_TRUE(sampleLines[1].startsWith(QStringLiteral("2026-06-08T01:00:00+01:00,0,1,"))) << sampleLines[1].toStdString();
    QFile events(base + QStringLiteral("-events.csv"));
    ASSERT_TRUE(events.open(QIODevice::ReadOnly));
    const QString eventText = QString::fromUtf8(events.readAll());
    EXPECT_TRUE(eventText.contains(QStringLiteral(
        "2026-06-12T01:00:00+01:00,Voted down,\"We will privatise the weather\","
        "\"Voted down: 'We will privatise the weather'\"\n"))) << eventText.toStdString();
    const QImage png(base + QStringLiteral("-chart.png"));
    ASSERT_FALSE(png.isNull());
    // Sharp at twice the screen's size, with a title band over the chart.
    EXPECT_EQ(png.size(), (rig.window.chart()->size() + QSize(0, 48)) * 2);
}

// The record of a pet just started, of one back after two days away, and of
// one whose values were sampled at events between the hours.
PollTrackerWindow::Record recordOf(std::vector<std::pair<int64_t, int32_t>> healthAt)
{
    // Popularity is the same 43 in every sample, so that the tests can tell the health values by
    // themselves; the other series keep the defaults of a new sample.
    PollTrackerWindow::Record record;
    for (const auto& [utc, health] : healthAt) {
        history::Sample s;
        s.at = {utc, 3600};
        s[history::Series::Health] = health;
        s[history::Series::Popularity] = 43;
        record.samples.push_back(s);
    }
    return record;
}

TEST(PollTracker, TheNewestSampleIsAlwaysInSightAndEachIsDrawnAtItsValue)
{
    constexpr int64_t hour = history::secondsPerHour;
    // The range is the one the window chooses by itself for the record: a day for one of a few
    // hours, a week for one that starts three days back. In the short run two samples are 30
    // seconds apart, 55 and then 20, so they fall on almost the same column and both values must
    // still be drawn.
    const struct {
        const char* what;
        PollTrackerWindow::Record record;
        PollTrackerWindow::Range range;
    } cases[] = {
        {"a fresh pet", recordOf({{end, 55}}), PollTrackerWindow::Range::Day},
        {"back after two days", recordOf({{end - 3 * day, 70}, {end - 3 * day + hour, 71}, {end, 55}}),
         PollTrackerWindow::Range::Week},
        {"a short run", recordOf({{end - 3 * hour, 90}, {end - 2 * hour, 55}, {end - 2 * hour + 30, 20}, {end, 64}}),
         PollTrackerWindow::Range::Day},
    };
    for (const auto& c : cases) {
        TrackerRig rig(c.record);
        EXPECT_EQ(rig.window.range(), c.range) << c.what;
        const QImage image = rig.window.chartImage(1);
        const QRect chart = rig.window.chart()->rect();
        for (const history::Sample& s : c.record.samples) {
            const QPoint at = rig.window.valuePosition(s, history::Series::Health).toPoint();
            // The value must lie inside the plot, clear of the margins that are left around it;
            // the assertion also keeps the pixel read below within the image.
            ASSERT_TRUE(chart.adjusted(60, 40, -20, -60).contains(at)) << c.what;
            const QColor drawn = image.pixelColor(at);  // navy, give or take the smoothing
            // Navy is (0, 0, 128). A difference of less than 40 in each part allows for the
            // blending at the edge of a line.
            EXPECT_TRUE(drawn.red() < 40 && drawn.green() < 40 && std::abs(drawn.blue() - 128) < 40)
                << drawn.name().toStdString() << " " << c.what << ": health " << s[history::Series::Health] << " is drawn where it is";
        }
        const auto* newest = rig.window.findChild<QLabel*>(QStringLiteral("newest"));
        ASSERT_NE(newest, nullptr);
        EXPECT_EQ(newest->text(), QStringLiteral("Newest sample, 15 June 2026, 01:00: Popularity 43 %, Health %1")
                                      .arg(c.record.samples.back()[history::Series::Health]))
            << c.what;
    }
}

TEST(PollTracker, TheArrowKeysReadTheChartMomentByMomentAndEscapeOrCtrlWClose)
{
    TrackerRig rig;
    rig.window.setRange(PollTrackerWindow::Range::Week);
    QWidget* chart = rig.window.chart();
    // The arrow keys and End are handled by the chart, so it is given the focus and the keys are
    // sent to it, not to the window.
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_End);
    const auto& samples = rig.window.record().samples;
    const QString newest = QStringLiteral("15 June 2026, 01:00 · Popularity %1 % · Health %2")
                               .arg(samples.back()[history::Series::Popularity])
                               .arg(samples.back()[history::Series::Health]);
    EXPECT_EQ(rig.window.readout(), newest);
    EXPECT_EQ(chart->accessibleDescription(), newest);  // what a screen reader reads
    QTest::keyClick(chart, Qt::Key_Left);
    EXPECT_TRUE(rig.window.readout().startsWith(QStringLiteral("15 June 2026, 00:00 · "))) << rig.window.readout().toStdString();
    // Back to the day the pet died: the readout names the event.
    for (int i = 0; i < 23; ++i)
        QTest::keyClick(chart, Qt::Key_Left);
    // One step and then 23 more make 24 hours back from 01:00 on 15 June, which is the moment of
    // the death in the record.
    EXPECT_TRUE(rig.window.readout().endsWith(QStringLiteral("14 June 2026, 01:00  Died"))) << rig.window.readout().toStdString();
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        // Shown again for each shortcut, because the one before has closed the window.
        rig.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
        QTest::keySequence(&rig.window, keys);
        EXPECT_FALSE(rig.window.isVisible()) << keys.toString().toStdString();
    }
}

TEST(PollTracker, AnExportNeverClobbersUnaskedAndReplacesTheFilesItNamed)
{
    // A folder already holding one of the three files, chosen in the dialog
    // by that very name, or by the base name alone.
    for (const char* there : {"rec-samples.csv", "rec-events.csv", "rec-chart.png"}) {
        // Choosing "rec-samples.csv" has to mean the same as choosing "rec": the ending is taken
        // off before the three names are made, or the export would write files named after the
        // whole of it.
        for (const bool byItsName : {true, false}) {
            for (const bool replace : {true, false}) {
                TrackerRig rig;
                test::TempDir dir;
                dir.write(there, "old");
                QStringList asked;
                const QString chosen = QString::fromStdString((dir / (byItsName ? there : "rec")).string());
                // Called with the files that would be overwritten; its answer decides whether
                // anything is written. Appending to the list shows both what was named and that
                // the question came once.
                const bool done = rig.window.exportAs(chosen, [&](const QStringList& existing) {
                    asked << existing;
                    return replace;
                });
                EXPECT_EQ(done, replace);
                EXPECT_EQ(asked, QStringList{QString::fromStdString((dir / there).string())}) << there;
                std::set<std::string> files;
                for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
                    files.insert(entry.path().filename().string());
                if (replace) {
                    EXPECT_EQ(files, (std::set<std::string>{"rec-samples.csv", "rec-events.csv", "rec-chart.png"})) << there;
                    EXPECT_NE(dir.read(there), "old") << there;
                    const auto* said = rig.window.findChild<QLabel*>(QStringLiteral("exported"));
                    EXPECT_TRUE(said->text().contains(QString::fromStdString(dir.path().string()))) << said->text().toStdString();
                } else {
                    // A refusal stops the whole export: the two files that were not there are not
                    // written either.
                    EXPECT_EQ(files, std::set<std::string>{there});
                    EXPECT_EQ(dir.read(there), "old");
                }
            }
        }
    }
}

TEST(PollTracker, ReadsTheHistoryFileAndSaysWhenItCannot)
{
    test::TempDir dir;
    const auto file = dir / history::historyFileName;
    // fileLoader() only makes the function that loads; the second pair of brackets reads the file.
    // A file that is not there counts as an empty record, not as a problem.
    EXPECT_TRUE(PollTrackerWindow::fileLoader(file)().samples.empty());  // none yet: an empty record
    {
        // The block closes the store before the loader opens the same file.
        auto store = history::SqliteHistoryStore::open(file);
        history::Batch batch;
        const auto made = test::syntheticRecord(end, 2, 30);
        batch.samples = made.samples;
        batch.events = made.events;
        history::applyBatch(*store, batch);
    }
    const auto read = PollTrackerWindow::fileLoader(file)();
    // Two days of hourly samples with both ends counted: 2 * 24 + 1 = 49.
    EXPECT_EQ(read.samples.size(), 49u);
    EXPECT_EQ(read.events.size(), 30u);
    EXPECT_TRUE(read.problem.empty());

    dir.write("damaged.sqlite", std::string(4096, 'x'));
    const auto damaged = PollTrackerWindow::fileLoader(dir / "damaged.sqlite")();
    EXPECT_FALSE(damaged.problem.empty());
    EXPECT_EQ(dir.read("damaged.sqlite"), std::string(4096, 'x'));  // a viewer moves nothing aside
}

TEST(PollTracker, SaysWhenTheEarlierRecordWasSetAsideOrIsNewerThanThisProgram)
{
    test::TempDir dir;
    const auto file = dir / history::historyFileName;
    dir.write(history::historyFileName, std::string(8192, 'x'));
    testing::internal::CaptureStderr();
    // Opening the store for use, unlike viewing it, moves an unreadable file aside and starts a
    // new one. The returned store is dropped at once, which closes the file again. What it says on
    // stderr is captured to keep it out of the test's output.
    history::SqliteHistoryStore::open(file);
    testing::internal::GetCapturedStderr();
    const std::string notice = PollTrackerWindow::fileLoader(file)().notice;
    EXPECT_TRUE(notice.starts_with("The earlier record could not be read; it is kept as history.sqlite.broken-"))
        << notice;
    EXPECT_NE(notice.find("; a new record began on "), std::string::npos) << notice;
    test::SetInstantClock clock;
    PollTrackerWindow window(PollTrackerWindow::fileLoader(file), clock);
    window.reload();
    const auto* shown = window.findChild<QLabel*>(QStringLiteral("notice"));
    EXPECT_EQ(shown->text(), QString::fromStdString(notice));
    // isHidden() and not isVisible(): the window is not shown in this test, so isVisible() would
    // be false for any label in it.
    EXPECT_FALSE(shown->isHidden());

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Marks the new, readable file with a higher format version than the program knows, so the
    // notice about a newer version takes the place of the one about the broken file.
    sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_NE(PollTrackerWindow::fileLoader(file)().notice.find("newer version"), std::string::npos);
}

// Stands in for the history and keeps what it is told, so that a test can check events and ticks
// without a file. The text is copied because a string_view need not outlive the call.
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
    // A shortcut works only in the active window, so being exposed is not enough here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
    QTest::keyClick(&window, Qt::Key_P);  // P alone is no shortcut
    EXPECT_EQ(opened, 1);
    // With the timers stopped this is the one tick there is, so the count has to be exactly 1.
    window.pet().anim();
    EXPECT_EQ(record.ticks, 1) << "the pet window hands the record to the pet";
}

TEST(PollTracker, TheGalleryTellsTheRecordOfEveryMpShotAndFreed)
{
    test::ScriptedRandom random;
    random.allowUnscripted(7);
    test::FixedClock clock;
    test::FakePlayer effects;
    RecordedEvents record;
    GalleryWindow gallery(GameServices{random, clock, effects, {}});
    gallery.setRecord(&record);
    Shootout& game = gallery.game();
    // The order matters: the game is painted first, the shot is aimed three pixels inside the
    // target's corner, BANG() fires, and only the timer's tick puts the kill on the list, where
    // the test reads it.
    game.FormPaint();
    game.shot(game.MBSprite1.PlaceX() + 3, game.MBSprite1.PlaceY() + 3);
    game.BANG();
    game.Timer1Timer();  // the kill is listed
    ASSERT_EQ(game.obituary().size(), 1u);
    ASSERT_EQ(record.events.size(), 1u);
    EXPECT_EQ(record.events[0], std::make_pair(EventKind::MpShot, game.obituary()[0]));

    // Free shows the desktop MP; while he is out, Free only brings him forward.
    QWidget form3;
    gallery.setFreed(&form3);
    auto* free = gallery.findChild<QPushButton*>(QStringLiteral("Free"));
    ASSERT_NE(free, nullptr);
    free->click();
    // The second click finds the MP already shown and must not be recorded: one shot and one
    // release make the two events expected.
    free->click();
    EXPECT_TRUE(form3.isVisible());
    ASSERT_EQ(record.events.size(), 2u);
    EXPECT_EQ(record.events[1].first, EventKind::MpFreed);
    form3.hide();
    // Once his window is hidden he counts as gone, so the same button frees him anew and a third
    // event is recorded.
    free->click();
    EXPECT_EQ(record.events.size(), 3u);
}

} // namespace
} // namespace pm
