// The record on disk: what goes in comes out by time; a damaged file is
// moved aside and a new one started, a held one waits, a link is left alone,
// a deleted one is made again; schema versions; a viewer reads while the pet
// writes.
#include "history/BackgroundWriter.h"
#include "history/Downsampling.h"
#include "history/SqliteHistoryStore.h"
#include "support/Fakes.h"
#include "support/HistoryFakes.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace pm::test {
namespace {

using history::EventKind;
using history::SqliteHistoryStore;

// Drives SqliteHistoryStore, directly or behind a BackgroundWriter, against real files in a
// temporary folder, and mostly reopens the file afterwards to see what reached the disk. The batch
// made here is the common input: one sample and three events at utc, utc + 1 and utc + 2, so
// expected counts go up by three events or four items a batch. Damage, locks and old schemas are
// made from outside the store, by raw byte writes or a second SQLite connection. Messages are read
// from captured stderr, after the writer has been drained or destroyed.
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

// Matches by name prefix and leaves out names with the extension .sqlite-wal. A directory iterator
// promises no order, so a caller that takes element 0 first asserts that there is exactly one.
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
    const auto file = dir / history::historyFileName;
    {
        // The inner scope closes this store, so the reads further down come from the file and not
        // from anything the writing object still held.
        auto store = SqliteHistoryStore::open(file);
        history::applyBatch(*store, someBatch(midJune2026));
        history::applyBatch(*store, someBatch(midJune2026 + 100));
    }
    auto store = SqliteHistoryStore::open(file);
    // The range ends at +50 and the second batch lies at +100, so one of the two samples written
    // is expected.
    const auto samples = store->samples(midJune2026, midJune2026 + 50);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].at.offset, 3600);
    EXPECT_EQ(samples[0][history::Series::Popularity], 61);
    EXPECT_EQ(samples[0][history::Series::Drunkenness], 4);
    // Two batches of three events, in time order: indexes 0 to 2 are the first batch, so 1 is the
    // submitted idea and 2 the event with empty text.
    const auto events = store->events(INT64_MIN, INT64_MAX);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[1].text, "Robert'); DROP TABLE events;--");  // bound, not spliced
    EXPECT_EQ(events[2].text, "");
    EXPECT_TRUE(store->knowsIdea("Robert'); DROP TABLE events;--"));
    // This text is in the record too, but as a VotedAgainst event, and knowsIdea must not count it
    // as an idea.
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
        // Even hours get 50 and odd hours 60, because h % 2 is taken before the multiplication.
        // The mean is (12 * 50 + 12 * 60) / 24 = 55, the value expected of the daily sample.
        s[history::Series::Health] = 50 + h % 2 * 10;
        hours.samples.push_back(s);
    }
    history::applyBatch(*store, hours);
    history::Batch later;
    // The cut-off lies 48 hours after the first sample and the last one is at 23 hours, so all 24
    // are old enough to be thinned. The batch carries no samples of its own, so the one left, with
    // weight 24, can only come from the old ones.
    later.compactBefore = history::Instant{midJune2026 + 2 * 86400, 0};
    history::applyBatch(*store, later);
    const auto samples = store->samples(INT64_MIN, INT64_MAX);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_TRUE(samples[0].daily);
    EXPECT_EQ(samples[0].weight, 24);
    EXPECT_EQ(samples[0][history::Series::Health], 55);
}

// A history file of some pages, written as the pet writes it.
void writeSome(const std::filesystem::path& file, int batches)
{
    // The store is closed on return, which callers rely on when they then measure, overwrite or
    // edit the file from outside.
    auto store = SqliteHistoryStore::open(file);
    for (int i = 0; i < batches; ++i)
        history::applyBatch(*store, someBatch(midJune2026 + i * 60));
}

// Writes length bytes of 'x' from byte offset at. The mode "r+b" opens an existing file without
// emptying it, so the bytes around the range stay. A failed ASSERT here leaves this helper but not
// the test that called it.
void overwrite(const std::filesystem::path& file, std::size_t at, std::size_t length)
{
    std::FILE* f = std::fopen(file.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, static_cast<long>(at), SEEK_SET);
    const std::string garbage(length, 'x');
    std::fwrite(garbage.data(), 1, garbage.size(), f);
    std::fclose(f);
}

// Uses a connection of its own, so to a store that is open on the same file this is another
// program's write. The error text is read before the close, while the handle still exists.
void sql(const std::filesystem::path& file, const char* text)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, text, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Reads in binary mode and follows a link to its target. A file that cannot be opened gives an
// empty string.
std::string bytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HistorySqlite, ADamagedFileIsMovedAsideWithOneLineAndANewOneStartedThatSaysSo)
{
    // Garbage from the start (no database at all), and garbage in one page of
    // the samples of a good file, which opens and shows its damage only in the
    // check made on opening.
    const std::pair<const char*, bool> cases[] = {{"no database", false}, {"a damaged page", true}};
    for (const auto& [what, page] : cases) {
        TempDir dir;
        const auto file = dir / history::historyFileName;
        if (page) {
            writeSome(file, 300);
            // The overwritten range ends at byte 16384. The file must be larger than 20480 bytes,
            // so the damage replaces content and does not lengthen the file.
            ASSERT_GT(std::filesystem::file_size(file), 5 * 4096u) << what;
            // SQLite counts pages from 1, so with pages of 4096 bytes the offset 12288 is the
            // start of page 4. Page 1 with the file header stays whole, and the file can still be
            // recognised as a database.
            overwrite(file, 3 * 4096, 4096);
        } else {
            dir.write(history::historyFileName, std::string(8192, 'x'));
        }
        const std::string before = bytesOf(file);
        testing::internal::CaptureStderr();
        {
            // The writer lives in its own scope because its destructor finishes the submitted
            // work. Only after that is the captured output complete and the folder ready to be
            // looked at.
            history::BackgroundWriter writer([&] { return SqliteHistoryStore::open(file); });
            // The old samples span 299 minutes from the start, this batch lies at day 200 and the
            // cut-off at day 100. Thinning therefore covers all the old samples and leaves the new
            // one alone.
            history::Batch batch = someBatch(midJune2026 + 86400 * 200);
            batch.compactBefore = history::Instant{midJune2026 + 86400 * 100, 3600};  // reads every sample
            writer.submit(batch);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("moved to"), std::string::npos) << what << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << what << said;
        const auto aside = movedAside(dir);
        ASSERT_EQ(aside.size(), 1u) << what;
        EXPECT_EQ(bytesOf(aside[0]), before) << what << ": kept as it was, for the curious";
        auto store = SqliteHistoryStore::open(file);
        EXPECT_EQ(store->events(INT64_MIN, INT64_MAX).size(), 3u) << what << ": the batch is in the new file";
        // The new file keeps a note of the one it replaced, and the name in it must match the file
        // found in the folder.
        const auto noted = store->setAsides();
        ASSERT_EQ(noted.size(), 1u) << what;
        EXPECT_EQ(noted[0].name, aside[0].filename().string()) << what;
    }
}

TEST(HistorySqlite, DamageThatShowsOnlyInALaterReadMovesTheFileAsideToo)
{
    TempDir dir;
    const auto file = dir / history::historyFileName;
    writeSome(file, 300);
    auto store = SqliteHistoryStore::open(file);  // checked and sound
    // A page of the samples goes bad behind its back, and another program's
    // write makes the store read the file afresh.
    int page = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        // dbstat is SQLite's virtual table with a row for each page of the database. A leaf page
        // of the table holds rows, so a read of all samples is bound to come across it.
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = 'samples' AND pagetype = 'leaf' LIMIT 1",
                                     -1, &s, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        page = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    // Page numbers start at 1, so page p begins at byte (p - 1) * 4096; page 7, for instance, at
    // 24576.
    overwrite(file, static_cast<std::size_t>(page - 1) * 4096, 4096);
    sql(file, "INSERT INTO setaside VALUES(0, 'nothing')");
    testing::internal::CaptureStderr();
    // The read itself meets the damage, moves the file and answers from the new, empty record, so
    // the caller gets no samples and no exception.
    const auto samples = store->samples(INT64_MIN, INT64_MAX);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("moved to"), std::string::npos) << said;
    EXPECT_TRUE(samples.empty()) << "read from the new record";
    EXPECT_EQ(movedAside(dir).size(), 1u);
    // The row planted above went away with the old file. The one counted here is the new record's
    // own note.
    EXPECT_EQ(store->setAsides().size(), 1u);
    // The same store object must go on working on the new file without being reopened by its
    // owner.
    history::applyBatch(*store, someBatch(midJune2026));
    EXPECT_EQ(store->events(INT64_MIN, INT64_MAX).size(), 3u);
}

TEST(HistorySqlite, AFileHeldByAnotherProgramIsNeverMovedAsideAndItsBatchesWaitForIt)
{
    TempDir dir;
    const auto file = dir / history::historyFileName;
    writeSome(file, 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once and holds it without changing anything, so
    // the store finds a sound file that it cannot write to.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    testing::internal::CaptureStderr();
    // The short busy timeout makes each attempt give up after about 20 ms, so the three refused
    // batches do not hold up the run.
    history::BackgroundWriter writer(
        [&] { return SqliteHistoryStore::open(file, {.busyTimeoutMs = 20, .readOnly = false}); });
    // Held over several batches, as long as the holder likes.
    for (int i = 1; i <= 3; ++i) {
        writer.submit(someBatch(midJune2026 + i * 60));
        // Drained after each batch, so that kept() is read once the attempt has failed: 4, then 8,
        // then 12 items.
        writer.drain();
        EXPECT_EQ(writer.kept(), 4u * i) << "one sample and three events a batch";
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A fourth batch gives the writer its next occasion to write, and the waiting ones go in with
    // it. The file then holds 1 + 3 + 1 batches, which makes 15 events.
    writer.submit(someBatch(midJune2026 + 240));
    writer.drain();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(writer.kept(), 0u);
    EXPECT_TRUE(movedAside(dir).empty());
    EXPECT_NE(said.find("held by another program"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(SqliteHistoryStore::open(file)->events(INT64_MIN, INT64_MAX).size(), 15u);
}

TEST(HistorySqlite, WhatWaitsForAHeldFileIsBoundedByDroppingTheOldestFirst)
{
    history::Batch kept = someBatch(midJune2026);
    kept.statements.push_back({{midJune2026, 0}, EventKind::StatementMade, "Queues are the backbone"});
    history::mergeInto(kept, someBatch(midJune2026 + 60));
    EXPECT_EQ(history::itemsIn(kept), 9u);
    // Nine items are two batches of four and one statement. Five must go: the statement and the
    // events at +0, +1, +2 and +60. Both samples stay, although the first is as old as the first
    // event dropped.
    EXPECT_EQ(history::trimTo(kept, 4), 5u);
    EXPECT_TRUE(kept.statements.empty());
    EXPECT_EQ(kept.samples.size(), 2u);
    ASSERT_EQ(kept.events.size(), 2u);
    EXPECT_EQ(kept.events[0].at.utc, midJune2026 + 61);  // the newest two are left
}

TEST(HistorySqlite, OnlyARegularFileIsUsedNeverALinkNorWhatItPointsTo)
{
    TempDir dir;
    writeSome(dir / "other.sqlite", 1);
    // With the target in rollback mode, a store that followed the link and switched to a
    // write-ahead log would change the file's header or leave a -wal file beside it. Both are
    // looked for below.
    sql(dir / "other.sqlite", "PRAGMA journal_mode=DELETE");
    dir.write("empty", "");
    // One target is a good database. The other is an empty file, which SQLite would accept as a
    // new database, so the refusal cannot rest on the content.
    for (const char* target : {"other.sqlite", "empty"}) {
        const auto file = dir / history::historyFileName;
        // Removing a link takes away the link and not its target. In the first round there is
        // nothing to remove, which is no error.
        std::filesystem::remove(file);
        std::filesystem::create_symlink(dir / target, file);
        const std::string before = bytesOf(dir / target);
        testing::internal::CaptureStderr();
        {
            history::BackgroundWriter writer([&] { return SqliteHistoryStore::open(file); });
            writer.submit(someBatch(midJune2026));
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("not a regular file"), std::string::npos) << target << said;
        EXPECT_EQ(bytesOf(dir / target), before) << target;
        EXPECT_FALSE(std::filesystem::exists(dir / (std::string(target) + "-wal"))) << target;
        EXPECT_TRUE(std::filesystem::is_symlink(file)) << target;
        EXPECT_TRUE(movedAside(dir).empty()) << target;
        // A viewer's open is refused too, and with no writer in between the exception reaches the
        // caller.
        EXPECT_THROW(SqliteHistoryStore::open(file, {.busyTimeoutMs = 20, .readOnly = true}),
                     std::runtime_error)
            << target;
    }
}

TEST(HistorySqlite, AFileDeletedWhileThePetRunsIsMadeAgainAtTheNextBatch)
{
    TempDir dir;
    const auto file = dir / history::historyFileName;
    auto store = SqliteHistoryStore::open(file);
    history::applyBatch(*store, someBatch(midJune2026));
    // The store still has the file open, and on POSIX systems an open file lives on without its
    // name. Writes would go on succeeding into a file nobody can open, so the store has to notice
    // that the name is gone.
    std::filesystem::remove(file);
    testing::internal::CaptureStderr();
    history::applyBatch(*store, someBatch(midJune2026 + 60));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("was removed"), std::string::npos) << said;
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    const auto events = SqliteHistoryStore::open(file)->events(INT64_MIN, INT64_MAX);
    // The first batch went with the deleted file; the three events are those of the second.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].at.utc, midJune2026 + 60);
}

TEST(HistorySqlite, AnOlderSchemaIsBroughtUpToDateANewerOneIsReadAndLeftAlone)
{
    TempDir dir;
    const auto file = dir / history::historyFileName;
    writeSome(file, 2);
    // A file from before versions were kept: the same tables, version 0.
    sql(file, "DROP TABLE setaside; PRAGMA user_version = 0");
    {
        auto store = SqliteHistoryStore::open(file);
        EXPECT_EQ(store->schemaVersion(), history::historySchemaVersion);
        EXPECT_EQ(store->events(INT64_MIN, INT64_MAX).size(), 6u);
        // The dropped table must be back, and empty, for this call to have an answer.
        EXPECT_TRUE(store->setAsides().empty());
    }
    sql(file, "PRAGMA user_version = 99");
    const std::string before = bytesOf(file);
    auto store = SqliteHistoryStore::open(file);
    EXPECT_TRUE(store->newer());
    EXPECT_EQ(store->events(INT64_MIN, INT64_MAX).size(), 6u);
    // A newer record is readable but refuses writes with a runtime_error, while a store opened
    // read-only refuses them with a logic_error.
    EXPECT_THROW(store->write(someBatch(midJune2026 + 600)), std::runtime_error);
    // Closed before the bytes are compared, because closing a database can itself write to the
    // file.
    store.reset();
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_TRUE(movedAside(dir).empty());
}

TEST(HistorySqlite, AViewerReadsWhileThePetWrites)
{
    TempDir dir;
    const auto file = dir / history::historyFileName;
    auto pet = SqliteHistoryStore::open(file);
    history::applyBatch(*pet, someBatch(midJune2026));
    auto viewer = SqliteHistoryStore::open(file, {.busyTimeoutMs = 2000, .readOnly = true});
    EXPECT_EQ(viewer->events(INT64_MIN, INT64_MAX).size(), 3u);
    history::applyBatch(*pet, someBatch(midJune2026 + 60));
    // The viewer stays open across the pet's second write and must see it without being opened
    // again.
    EXPECT_EQ(viewer->events(INT64_MIN, INT64_MAX).size(), 6u);
    EXPECT_THROW(viewer->write(someBatch(0)), std::logic_error);
    EXPECT_TRUE(movedAside(dir).empty());
}

TEST(HistorySqlite, TheBackgroundWriterWritesEverythingBeforeItEnds)
{
    TempDir dir;
    const auto file = dir / history::historyFileName;
    {
        history::BackgroundWriter writer([&] { return SqliteHistoryStore::open(file); });
        // Nothing drains the queue here: the writer's destructor has to write what is left, 20
        // batches of three events.
        for (int i = 0; i < 20; ++i)
            writer.submit(someBatch(midJune2026 + i * 60));
    }
    EXPECT_EQ(SqliteHistoryStore::open(file)->events(INT64_MIN, INT64_MAX).size(), 60u);
}

TEST(HistorySqlite, AFolderThatCannotHoldTheFileCostsTheRecordNotThePet)
{
    TempDir dir;
    dir.write("not-a-folder", "");
    testing::internal::CaptureStderr();
    {
        // The parent of the path is a regular file, so no database can be created under it.
        // Neither the submits nor the drain may throw or hang because of that.
        history::BackgroundWriter writer(
            [&] { return SqliteHistoryStore::open(dir / "not-a-folder" / history::historyFileName); });
        writer.submit(someBatch(midJune2026));
        writer.submit(someBatch(midJune2026 + 60));
        writer.drain();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("not recorded this run"), std::string::npos) << said;
    // First and last occurrence at the same place means the message came once for two batches. The
    // check before this one is needed, as both searches also agree when nothing is found.
    EXPECT_EQ(said.find("not recorded this run"), said.rfind("not recorded this run"));
}

} // namespace
} // namespace pm::test
