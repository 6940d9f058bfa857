// The record on disk: what goes in comes out by time; a damaged, locked or
// unusable file is moved aside and a new one started; a viewer reads while
// the pet writes.
#include "history/BackgroundWriter.h"
#include "history/Downsampling.h"
#include "history/SqliteHistoryStore.h"
#include "support/Fakes.h"
#include "support/HistoryFakes.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

namespace pm::test {
namespace {

using history::EventKind;
using history::SqliteHistoryStore;

// One sample and three events a second apart, so every batch written adds three to the event
// counts below. The texts cover a plain line, one with a quote and SQL in it, and an empty one.
history::Batch someBatch(int64_t utc)
{
    history::Batch batch;
    history::Sample s;
    s.at = {utc, 3600};
    s[history::Series::Popularity] = 61;
    s[history::Series::Drunkenness] = 4;
    batch.samples.push_back(s);
    batch.events.push_back({{utc, 3600}, EventKind::VotedAgainst, "We will privatise the weather"});
    batch.events.push_back({{utc + 1, 3600}, EventKind::IdeaSubmitted, "Robert'); DROP TABLE events;--"});
    batch.events.push_back({{utc + 2, 3600}, EventKind::Died, ""});
    return batch;
}

// The order of a directory listing is unspecified, so callers check the number of files before
// they use an entry.
std::vector<std::filesystem::path> movedAside(const TempDir& dir)
{
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("history.sqlite.broken-")
            && entry.path().extension() != ".sqlite-wal")
            out.push_back(entry.path());
    return out;
}

TEST(HistorySqlite, WhatIsWrittenComesBackByTime)
{
    TempDir dir;
    // The first store is closed at the end of this block, so what is read afterwards comes from
    // the file and not from a connection still open.
    const auto file = dir / history::historyFileName;
    {
        auto store = SqliteHistoryStore::open(file);
        history::applyBatch(*store, someBatch(midJune2026));
        history::applyBatch(*store, someBatch(midJune2026 + 100));
    }
    auto store = SqliteHistoryStore::open(file);
    // The range ends 50 seconds in, so the second batch's sample, at 100 seconds, must stay out.
    const auto samples = store->samples(midJune2026, midJune2026 + 50);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].at.offset, 3600);
    EXPECT_EQ(samples[0][history::Series::Popularity], 61);
    EXPECT_EQ(samples[0][history::Series::Drunkenness], 4);
    const auto events = store->events(INT64_MIN, INT64_MAX);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[1].text, "Robert'); DROP TABLE events;--");  // bound, not spliced
    EXPECT_EQ(events[2].text, "");
    // Only submitted ideas count: the privatising line is in the store as well, but as a vote
    // against.
    EXPECT_TRUE(store->knowsIdea("Robert'); DROP TABLE events;--"));
    EXPECT_FALSE(store->knowsIdea("We will privatise the weather"));
}

TEST(HistorySqlite, ThinningReplacesTheDaysSamplesInOneWrite)
{
    TempDir dir;
    auto store = SqliteHistoryStore::open(dir / history::historyFileName);
    history::Batch hours;
    for (int h = 0; h < 24; ++h) {
        history::Sample s;
        s.at = {midJune2026 + h * 3600, 0};
        // Twelve hours at 50 and twelve at 60 make 1320, and divided by 24 that is the mean of 55
        // checked below.
        s[history::Series::Health] = 50 + h % 2 * 10;
        hours.samples.push_back(s);
    }
    history::applyBatch(*store, hours);
    history::Batch later;
    // This batch carries no samples or events, only the order to thin. The cutoff lies two days
    // on, so the day of the samples is over and may be merged.
    later.compactBefore = history::Instant{midJune2026 + 2 * 86400, 0};
    history::applyBatch(*store, later);
    const auto samples = store->samples(INT64_MIN, INT64_MAX);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_TRUE(samples[0].daily);
    EXPECT_EQ(samples[0].weight, 24);
    EXPECT_EQ(samples[0][history::Series::Health], 55);
}

TEST(HistorySqlite, ADamagedFileIsMovedAsideWithOneLineAndANewOneStarted)
{
    TempDir dir;
    const auto file = dir / history::historyFileName;
    // A SQLite file begins with a fixed header, which a run of x lacks, so SQLite will not take
    // this for a database.
    dir.write(history::historyFileName, std::string(8192, 'x'));
    // Capture starts before the open and ends after the write, because SQLite may notice a bad
    // file only when it first reads it.
    testing::internal::CaptureStderr();
    auto store = SqliteHistoryStore::open(file);
    history::applyBatch(*store, someBatch(midJune2026));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("history"), std::string::npos);
    EXPECT_NE(said.find("a new one is started"), std::string::npos);
    // One newline in all means one line for the whole recovery, not one for each failed step.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    const auto aside = movedAside(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(aside[0]), 8192u);  // kept as it was, for the curious
    EXPECT_EQ(store->events(INT64_MIN, INT64_MAX).size(), 3u);
}

TEST(HistorySqlite, AFileWhoseTablesAreDamagedIsMovedAsideAtTheNextWrite)
{
    TempDir dir;
    const auto file = dir / history::historyFileName;
    // The returned store is dropped at once, which closes the file before it is measured and
    // overwritten.
    SqliteHistoryStore::open(file);
    // Everything past the first page (the schema) is overwritten: the file
    // opens, and the damage shows only when the tables are touched.
    const auto size = std::filesystem::file_size(file);
    // There must be something after the first 4096 bytes to damage; with a smaller file the
    // unsigned subtraction below would wrap to a huge length.
    ASSERT_GT(size, 4096u);
    {
        // Mode r+b changes the file in place. Opening with wb would empty it and lose the first
        // page, which has to survive for this case.
        std::FILE* f = std::fopen(file.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fseek(f, 4096, SEEK_SET);
        // The garbage fills exactly the rest of the file, so its size stays the same and only the
        // contents are wrong.
        const std::string garbage(size - 4096, 'x');
        std::fwrite(garbage.data(), 1, garbage.size(), f);
        std::fclose(f);
    }
    testing::internal::CaptureStderr();
    auto store = SqliteHistoryStore::open(file);
    history::applyBatch(*store, someBatch(midJune2026 + 60));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("moved to"), std::string::npos) << said;
    // The batch that ran into the damage is not lost: its three events are in the new file.
    EXPECT_EQ(store->events(INT64_MIN, INT64_MAX).size(), 3u);
}

TEST(HistorySqlite, AFileLockedBeyondTheTimeoutIsMovedAside)
{
    TempDir dir;
    const auto file = dir / history::historyFileName;
    SqliteHistoryStore::open(file);  // made
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // A second, plain connection takes the lock and keeps it until the ROLLBACK, so it is held
    // through both the open and the write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    testing::internal::CaptureStderr();
    // A 20 ms timeout lets the wait run out quickly, so the test does not sit through a long one.
    auto store = SqliteHistoryStore::open(file, {.busyTimeoutMs = 20, .readOnly = false});
    history::applyBatch(*store, someBatch(midJune2026));
    const std::string said = testing::internal::GetCapturedStderr();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_NE(said.find("moved to"), std::string::npos) << said;
    EXPECT_EQ(store->events(INT64_MIN, INT64_MAX).size(), 3u);
}

TEST(HistorySqlite, AViewerReadsWhileThePetWrites)
{
    TempDir dir;
    const auto file = dir / history::historyFileName;
    auto pet = SqliteHistoryStore::open(file);
    history::applyBatch(*pet, someBatch(midJune2026));
    // The pet's store stays open while the viewer joins, so both connections are live for the rest
    // of the test.
    auto viewer = SqliteHistoryStore::open(file, {.busyTimeoutMs = 2000, .readOnly = true});
    EXPECT_EQ(viewer->events(INT64_MIN, INT64_MAX).size(), 3u);
    history::applyBatch(*pet, someBatch(midJune2026 + 60));
    // The same viewer, not reopened, sees the batch written after it was opened: three events and
    // three more.
    EXPECT_EQ(viewer->events(INT64_MIN, INT64_MAX).size(), 6u);
    // Writing through a read-only store is a caller's mistake, reported as a logic_error. It must
    // not be treated as a broken file, which would move the pet's record aside.
    EXPECT_THROW(viewer->write(someBatch(0)), std::logic_error);
    EXPECT_TRUE(movedAside(dir).empty());
}

TEST(HistorySqlite, TheBackgroundWriterWritesEverythingBeforeItEnds)
{
    TempDir dir;
    const auto file = dir / history::historyFileName;
    {
        // The writer is given a function that opens the store, not an open store. Nothing here
        // calls drain, so the end of the block alone must see all 20 batches written, 20 times 3
        // events.
        history::BackgroundWriter writer([&] { return SqliteHistoryStore::open(file); });
        for (int i = 0; i < 20; ++i)
            writer.submit(someBatch(midJune2026 + i * 60));
    }
    EXPECT_EQ(SqliteHistoryStore::open(file)->events(INT64_MIN, INT64_MAX).size(), 60u);
}

TEST(HistorySqlite, AFolderThatCannotHoldTheFileCostsTheRecordNotThePet)
{
    TempDir dir;
    // A plain file stands where the path below needs a folder, so the store cannot be created
    // there.
    dir.write("not-a-folder", "");
    testing::internal::CaptureStderr();
    {
        history::BackgroundWriter writer(
            [&] { return SqliteHistoryStore::open(dir / "not-a-folder" / history::historyFileName); });
        writer.submit(someBatch(midJune2026));
        // A second batch gives the writer another chance to complain, which the last check needs.
        writer.submit(someBatch(midJune2026 + 60));
        writer.drain();
    }
    // Read only after the writer has ended, so anything it says while closing down is included.
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("not recorded this run"), std::string::npos) << said;
    // The first and last places the message is found are the same, so it was said once for both
    // batches.
    EXPECT_EQ(said.find("not recorded this run"), said.rfind("not recorded this run"));
}

} // namespace
} // namespace pm::test
