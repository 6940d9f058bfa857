/*
 * Keeps the history in one SQLite connection that is opened on demand and reopened after a failure
 * or when the file has gone. connect() leaves behind either a whole connection or none, so a null
 * db_ tells write() and guarded() to connect first. Batches pass through write() to writeOnce(),
 * reads pass through guarded(), and both answer a damaged file with startAfresh() and one more
 * try. Inside the store failures travel as SqliteError, whose code decides between that cure and
 * giving up; on the way out rethrowFor() turns them into StoreBusy or a plain runtime_error. The
 * prepared statements in st_ belong to the connection and go before it does.
 */
#include "history/SqliteHistoryStore.h"

#include <sqlite3.h>

#include <dlfcn.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <system_error>

namespace pm::history {

namespace {

// SQLite is loaded when the record is first opened, not with the program:
// most starts write nothing for a minute and never read the record at all.
#define POCKETMIN_SQLITE_FUNCTIONS(F)                                                              \
    F(open_v2) F(close_v2) F(busy_timeout) F(errmsg) F(errstr) F(exec) F(prepare_v2) F(prepare_v3) \
    F(step) F(reset) F(clear_bindings) F(finalize) F(bind_int) F(bind_int64) F(bind_text)          \
    F(bind_null) F(column_int) F(column_int64) F(column_text) F(column_bytes)

// One pointer for each name in the list above, typed from the declaration in sqlite3.h. decltype
// does not evaluate its operand, so naming the functions here creates no link-time need for the
// library. A function missing from the list cannot be called through sqlite().
struct SqliteFunctions {
#define POCKETMIN_SQLITE_POINTER(name) decltype(&::sqlite3_##name) name = nullptr;
    POCKETMIN_SQLITE_FUNCTIONS(POCKETMIN_SQLITE_POINTER)
#undef POCKETMIN_SQLITE_POINTER
};

SqliteFunctions sqliteFunctions;

// Loads the library once; false when it cannot be had.
bool sqliteLoaded()
{
    // A static local is initialised once, even with several threads arriving together, and its
    // result is kept: a failed load is not tried again while the program runs. The handle is not
    // closed, because the resolved pointers are used until the end.
    static const bool loaded = [] {
        void* library = ::dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return false;
        bool all = true;
// Clears the flag if the symbol is absent, so a library lacking even one listed function counts as
// not loaded.
#define POCKETMIN_SQLITE_RESOLVE(name)                                                             \
    sqliteFunctions.name =                                                                         \
        reinterpret_cast<decltype(&::sqlite3_##name)>(::dlsym(library, "sqlite3_" #name));          \
    all = all && sqliteFunctions.name != nullptr;
        POCKETMIN_SQLITE_FUNCTIONS(POCKETMIN_SQLITE_RESOLVE)
#undef POCKETMIN_SQLITE_RESOLVE
        return all;
    }();
    return loaded;
}

// Every call below runs only after connect() has loaded the library.
const SqliteFunctions& sqlite()
{
    return sqliteFunctions;
}

// An SQLite failure with its primary result code.
class SqliteError : public std::runtime_error {
public:
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, is 2 * 256
    // + 5 and becomes 5, SQLITE_BUSY. Without the mask held() and damaged() would miss the
    // extended forms.
    SqliteError(int code, const std::string& what) : std::runtime_error(what), code(code & 0xFF) {}
    int code;
};

// Accepts the success codes of both preparing and stepping, so a caller that cares whether a row
// came must still compare rc with SQLITE_ROW. With a connection the text comes from its latest
// error, so no other call on that connection should come between the failure and this check, apart
// from finalizing or resetting the failed statement.
void check(sqlite3* db, int rc, const char* doing)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return;
    std::string message = doing;
    message += ": ";
    message += db ? sqlite().errmsg(db) : sqlite().errstr(rc);
    throw SqliteError(rc, message);
}

// What a fresh file cures: damage, and nothing else.
bool damaged(int code)
{
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// The file is held by another program: worth trying again later.
bool held(int code)
{
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// An SQLite failure as the store's callers see it.
[[noreturn]] void rethrowFor(const SqliteError& error)
{
    if (held(error.code))
        throw StoreBusy(error.what());
    throw std::runtime_error(error.what());
}

void exec(sqlite3* db, const char* sql, const char* doing)
{
    // The error text pointer is left null because check() takes the message from the connection;
    // nothing has to be freed.
    check(db, sqlite().exec(db, sql, nullptr, nullptr, nullptr), doing);
}

// The tables of each schema version from the one before, oldest first: the
// first makes them from nothing (or finds them there, in a file of the time
// before versions were kept).
constexpr const char* schemaBefore1 = R"sql(
CREATE TABLE IF NOT EXISTS samples(
  id INTEGER PRIMARY KEY, utc INTEGER NOT NULL, utcoffset INTEGER NOT NULL,
  daily INTEGER NOT NULL, weight INTEGER NOT NULL,
  popularity INTEGER NOT NULL, health INTEGER NOT NULL, hunger INTEGER NOT NULL,
  selfsuf INTEGER NOT NULL, social INTEGER NOT NULL, environment INTEGER NOT NULL,
  europe INTEGER NOT NULL, economic INTEGER NOT NULL, general INTEGER NOT NULL,
  defence INTEGER NOT NULL, drunkenness INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS samples_by_time ON samples(utc);
CREATE TABLE IF NOT EXISTS texts(id INTEGER PRIMARY KEY, text TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS events(
  id INTEGER PRIMARY KEY, utc INTEGER NOT NULL, utcoffset INTEGER NOT NULL,
  kind INTEGER NOT NULL, text_id INTEGER REFERENCES texts(id));
CREATE INDEX IF NOT EXISTS events_by_time ON events(utc);
CREATE INDEX IF NOT EXISTS events_by_kind ON events(kind, text_id);
CREATE TABLE IF NOT EXISTS setaside(utc INTEGER NOT NULL, name TEXT NOT NULL);
)sql";
// Entry v brings a file from version v to v + 1. The length follows historySchemaVersion, so
// raising that number without adding a script still compiles and leaves a null pointer at the end.
constexpr std::array<const char*, historySchemaVersion> migrations = {schemaBefore1};

// Shared by the insert and the select, so both keep one order: four fixed columns, then eleven
// series in the index order of Sample::values, from popularity at 0 to drunkenness at 10. A column
// added here also needs a placeholder in the insert and a place in the schema.
constexpr const char* sampleColumns =
    "utc, utcoffset, daily, weight, popularity, health, hunger, selfsuf, social, environment, "
    "europe, economic, general, defence, drunkenness";

// Owns one prepared statement for as long as the connection lives. If preparing fails the
// constructor throws, and the members of Statements built before it are finalized as the exception
// passes.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql)
    {
        check(db, sqlite().prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr),
              "preparing a query");
    }
    ~Statement() { sqlite().finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // Rewinds the statement and sets its parameters back to NULL, so whatever the last use left,
    // finished or failed, does not leak into this one. Call it once per use and keep the pointer:
    // a second call in the middle of a read would start that read over.
    sqlite3_stmt* get() const
    {
        sqlite().reset(stmt_);
        sqlite().clear_bindings(stmt_);
        return stmt_;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Two files set aside within the same second would get the same name, and rename() replaces an
// existing target without asking. Hence the search goes on with "-2", "-3" and so on until a name
// is free; symlink_status does not follow links, so a dangling link counts as taken too.
std::string movedAsideName(const std::filesystem::path& file)
{
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = file.string() + ".broken-" + stamp;
    std::error_code ec;
    for (int n = 2; std::filesystem::symlink_status(name, ec).type()
                    != std::filesystem::file_type::not_found;
         ++n)
        name = file.string() + ".broken-" + stamp + "-" + std::to_string(n);
    return name;
}

// The file at the path, not followed: whether it is there, and whether it
// is a regular file.
struct FileAtPath {
    bool there = false;
    bool regular = false;
    unsigned long long device = 0, inode = 0;
};
// Uses lstat, so a symbolic link is described as itself and comes back as there but not regular. A
// failing lstat, whatever the reason, gives the same answer as a missing file, with device and
// inode 0.
FileAtPath lookAt(const std::filesystem::path& file)
{
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0)
        return {};
    return {true, S_ISREG(st.st_mode), static_cast<unsigned long long>(st.st_dev),
            static_cast<unsigned long long>(st.st_ino)};
}

// Deliberately no SqliteError: the handlers that cure damage do not catch it, so a link or a
// folder at the path is not moved aside.
std::runtime_error notRegular(const std::filesystem::path& file)
{
    return std::runtime_error(file.string()
                              + " is not a regular file (a symbolic link?); it is left as it is");
}

// Runs a query for a single number; no row gives 0.
int64_t intOf(sqlite3* db, const char* sql, const char* doing)
{
    sqlite3_stmt* s = nullptr;
    check(db, sqlite().prepare_v2(db, sql, -1, &s, nullptr), doing);
    const int rc = sqlite().step(s);
    const int64_t value = rc == SQLITE_ROW ? sqlite().column_int64(s, 0) : 0;
    // Finalized before the check so that a throw does not leave the statement behind; the
    // connection still holds the message of the failed step.
    sqlite().finalize(s);
    check(db, rc, doing);
    return value;
}

// SQLite's quick check of the pages: "ok", or what is wrong.
std::string quickCheck(sqlite3* db)
{
    // The argument 1 stops the check at the first problem found. A failing step is thrown with its
    // own code, while a problem reported as text is returned and connect() turns it into
    // SQLITE_CORRUPT. An empty result is not "ok" either, so it counts as damage there.
    sqlite3_stmt* s = nullptr;
    check(db, sqlite().prepare_v2(db, "PRAGMA quick_check(1)", -1, &s, nullptr), "checking the file");
    const int rc = sqlite().step(s);
    std::string result;
    if (rc == SQLITE_ROW)
        if (const unsigned char* text = sqlite().column_text(s, 0))
            result = reinterpret_cast<const char*>(text);
    sqlite().finalize(s);
    check(db, rc, "checking the file");
    std::replace(result.begin(), result.end(), '\n', ' ');  // one line on standard error
    return result;
}

} // namespace

// Prepared all together, which needs the tables to exist: connect() builds this after the
// migration. BEGIN IMMEDIATE asks for the write lock at once, so a file held elsewhere is noticed
// before any row is written. The LEFT JOIN keeps events that have no text, which an inner join
// would drop.
struct SqliteHistoryStore::Statements {
    explicit Statements(sqlite3* db)
        : insertSample(db, std::string("INSERT INTO samples(") + sampleColumns
                               + ") VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
          deleteSample(db, "DELETE FROM samples WHERE id = ?"),
          insertText(db, "INSERT OR IGNORE INTO texts(text) VALUES(?)"),
          textId(db, "SELECT id FROM texts WHERE text = ?"),
          insertEvent(db, "INSERT INTO events(utc, utcoffset, kind, text_id) VALUES(?,?,?,?)"),
          selectSamples(db, std::string("SELECT id, ") + sampleColumns
                                + " FROM samples WHERE utc >= ? AND utc < ? ORDER BY utc, id"),
          selectEvents(db, "SELECT e.utc, e.utcoffset, e.kind, t.text FROM events e "
                           "LEFT JOIN texts t ON t.id = e.text_id "
                           "WHERE e.utc >= ? AND e.utc < ? ORDER BY e.utc, e.id"),
          idea(db, "SELECT 1 FROM events e JOIN texts t ON t.id = e.text_id "
                   "WHERE e.kind = ? AND t.text = ? LIMIT 1"),
          begin(db, "BEGIN IMMEDIATE"),
          commit(db, "COMMIT"),
          rollback(db, "ROLLBACK")
    {
    }
    Statement insertSample, deleteSample, insertText, textId, insertEvent, selectSamples,
        selectEvents, idea, begin, commit, rollback;
};

SqliteHistoryStore::SqliteHistoryStore(std::filesystem::path file, Options options)
    : file_(std::move(file)), options_(options)
{
}

SqliteHistoryStore::~SqliteHistoryStore()
{
    disconnect();
}

// The inner handler runs startAfresh() inside the outer try, so an SQLite failure of the new file
// is also translated by rethrowFor(). There is no second fresh start: damage met again goes to the
// caller.
std::unique_ptr<SqliteHistoryStore> SqliteHistoryStore::open(const std::filesystem::path& file,
                                                             Options options)
{
    std::unique_ptr<SqliteHistoryStore> store(new SqliteHistoryStore(file, options));
    try {
        try {
            store->connect();
        } catch (const SqliteError& error) {
            if (options.readOnly || !damaged(error.code))
                throw;
            store->startAfresh(error.what());
        }
    } catch (const SqliteError& error) {
        rethrowFor(error);
    }
    return store;
}

// Expects db_ to be null. Sets version_, st_ and the identity of the opened file, or closes what
// it opened and throws.
void SqliteHistoryStore::connect()
{
    const FileAtPath before = lookAt(file_);
    if (before.there && !before.regular)
        throw notRegular(file_);
    // No-follow too: a link put there after the look is not followed either.
    const int flags = (options_.readOnly ? SQLITE_OPEN_READONLY
                                         : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
                      | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    // Has to come before the first use of sqlite(), whose pointers are null until then.
    // SQLITE_CANTOPEN is neither damage nor a held file, so a missing library moves nothing aside
    // and reaches the caller as a runtime_error.
    if (!sqliteLoaded())
        throw SqliteError(SQLITE_CANTOPEN,
                          "opening: the SQLite library (libsqlite3.so.0) cannot be loaded");
    // SQLite usually hands back a connection even when opening fails, which is why the failure
    // path below still goes through disconnect().
    const int rc = sqlite().open_v2(file_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = std::string("opening: ") + sqlite().errstr(rc);
        disconnect();
        throw SqliteError(rc, message);
    }
    try {
        // Set before the first query, since even reading the version can meet another program's
        // lock.
        sqlite().busy_timeout(db_, options_.busyTimeoutMs);
        // Opening does not yet read the contents, so a file that is no database at all is found
        // out here, with SQLITE_NOTADB. A new, empty file answers 0.
        version_ = static_cast<int>(intOf(db_, "PRAGMA user_version", "reading the schema version"));
        const bool hasTables =
            intOf(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'samples'",
                  "reading the schema")
            > 0;
        // Only a writer of a file it understands goes in here; a viewer or a newer file changes
        // neither journal nor tables.
        if (!options_.readOnly && !newer()) {
            const std::string pages = quickCheck(db_);
            if (pages != "ok")
                throw SqliteError(SQLITE_CORRUPT, "checking the file: " + pages);
            // The journal mode cannot be switched inside a transaction, so it is chosen before the
            // migration begins. It stays with the file, while the sync level belongs to the
            // connection and must be set at every connect. With the write-ahead journal, NORMAL
            // may lose the last batches in a power cut but does not damage the file.
            exec(db_, "PRAGMA journal_mode=WAL", "choosing the journal");
            exec(db_, "PRAGMA synchronous=NORMAL", "choosing the sync level");
            if (version_ < historySchemaVersion) {
                // All steps or none: a file is never left between two versions.
                exec(db_, "BEGIN IMMEDIATE", "bringing the tables up to date");
                try {
                    // A file at version 0 with historySchemaVersion 1 runs migrations[0] and is
                    // then marked 1; a file already at 1 skips the whole block.
                    for (int v = version_; v < historySchemaVersion; ++v)
                        exec(db_, migrations[static_cast<std::size_t>(v)], "bringing the tables up to date");
                    const std::string setVersion =
                        "PRAGMA user_version = " + std::to_string(historySchemaVersion);
                    exec(db_, setVersion.c_str(), "bringing the tables up to date");
                    exec(db_, "COMMIT", "bringing the tables up to date");
                } catch (...) {
                    // Called without check(): a failing rollback must not replace the error that
                    // led here.
                    sqlite().exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                    throw;
                }
                version_ = historySchemaVersion;
            }
            st_ = std::make_unique<Statements>(db_);
        } else if (hasTables) {
            st_ = std::make_unique<Statements>(db_);
        }
        // else a viewer of a file the pet has only just made: nothing in it yet.
        const FileAtPath opened = lookAt(file_);
        // Taken after opening, because a file created just now had no inode before.
        // sameFileStillThere() compares against this pair.
        device_ = opened.device;
        inode_ = opened.inode;
    } catch (...) {
        disconnect();
        throw;
    }
}

void SqliteHistoryStore::disconnect()
{
    // The statements go first: close_v2 with statements still open would succeed but keep the
    // connection, and the file, alive until the last of them is finalized. The null test also
    // keeps sqlite() from being used when the library was not loaded. version_ is left as it was,
    // and newer() goes on answering from it.
    st_.reset();
    if (db_)
        sqlite().close_v2(db_);
    db_ = nullptr;
}

// A deleted file lives on for whoever has it open, so writes would go on succeeding into a file
// without a name. Comparing device and inode catches that, and also another file put at the same
// path.
bool SqliteHistoryStore::sameFileStillThere() const
{
    const FileAtPath now = lookAt(file_);
    return now.there && now.regular && now.device == device_ && now.inode == inode_;
}

// Closes, moves the file aside, connects to a new one and notes the old name in it. If connect()
// throws, db_ stays null and a later call starts from there.
void SqliteHistoryStore::startAfresh(const std::string& why)
{
    disconnect();
    // Looked at again, since the path may have changed since connect() checked it. A failed rename
    // stops everything when the file was there; when it was already gone, there is nothing to keep
    // and a new one can be made.
    const FileAtPath damagedFile = lookAt(file_);
    if (damagedFile.there && !damagedFile.regular)
        throw notRegular(file_);
    const std::string aside = movedAsideName(file_);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec && damagedFile.there)
        throw std::runtime_error("the history " + file_.string() + " is damaged (" + why
                                 + ") and could not be moved aside (" + ec.message()
                                 + "); it is left as it is");
    // Its journal and shared memory belong to it: they go where it went, and
    // only then.
    if (!ec)
        for (const char* extra : {"-wal", "-shm"}) {
            std::error_code ignored;
            if (lookAt(file_.string() + extra).regular)
                std::filesystem::rename(file_.string() + extra, aside + extra, ignored);
        }
    std::fprintf(stderr, "pimbopet: the history %s could not be used (%s); moved to %s, a new one is started\n",
                 file_.c_str(), why.c_str(), aside.c_str());
    connect();
    sqlite3_stmt* s = nullptr;
    // Prepared for this one use and not part of Statements, as it runs once in the life of a
    // record.
    check(db_, sqlite().prepare_v2(db_, "INSERT INTO setaside(utc, name) VALUES(?, ?)", -1, &s, nullptr),
          "noting the file set aside");
    const std::string name = std::filesystem::path(aside).filename().string();
    sqlite().bind_int64(s, 1, static_cast<int64_t>(std::time(nullptr)));
    sqlite().bind_text(s, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite().step(s);
    sqlite().finalize(s);
    check(db_, rc, "noting the file set aside");
}

// Refuses a viewer's store and a newer file before touching the disk. A batch that fails goes in
// neither whole nor in part, so the caller can hand in the same one again.
void SqliteHistoryStore::write(const Batch& batch)
{
    if (options_.readOnly)
        throw std::logic_error("the history is open for reading only");
    if (newer())
        throw std::runtime_error("the history " + file_.string() + " was written by a newer version (schema "
                                 + std::to_string(version_) + "); it is left as it is");
    try {
        try {
            // Tested at each write while connected; after disconnect() the next test finds db_
            // null and makes the file again.
            if (db_ && !sameFileStillThere()) {
                std::fprintf(stderr, "pimbopet: the history %s was removed; a new one is started\n",
                             file_.c_str());
                disconnect();
            }
            if (!db_)
                connect();
            writeOnce(batch);
        } catch (const SqliteError& error) {
            if (!damaged(error.code))
                throw;
            startAfresh(error.what());
            // The failed try was rolled back or lost with the old file, so the whole batch is
            // written again.
            writeOnce(batch);
        }
    } catch (const SqliteError& error) {
        rethrowFor(error);
    }
}

// Wraps every read: connects when needed, and after damage runs the read a second time on the new,
// empty record. The callable must therefore begin from scratch each time, fetching its statement
// from st_ and making its own result.
template <typename Read>
auto SqliteHistoryStore::guarded(Read read) -> decltype(read())
{
    try {
        try {
            if (!db_)
                connect();
            // Without tables there is nothing to ask, and {} becomes an empty list or false,
            // depending on the read.
            if (!st_)
                return {};
            return read();
        } catch (const SqliteError& error) {
            if (options_.readOnly || !damaged(error.code))
                throw;
            startAfresh(error.what());
            return read();
        }
    } catch (const SqliteError& error) {
        rethrowFor(error);
    }
}

// Writes the batch in one transaction and needs db_ and st_ to be set.
void SqliteHistoryStore::writeOnce(const Batch& batch)
{
    Statements& st = *st_;
    auto step = [this](sqlite3_stmt* s, const char* doing) { check(db_, sqlite().step(s), doing); };
    // Outside the try block: if the transaction does not begin, there is nothing to roll back.
    step(st.begin.get(), "starting a batch");
    try {
        // All deletions come before any insertion. The ids name rows the batch was made from; in a
        // file begun anew they match nothing at this point, whereas after the insertions id 1
        // could be a row added a moment ago.
        for (const DailyMerge& merge : batch.merges) {
            for (int64_t id : merge.replaced) {
                sqlite3_stmt* s = st.deleteSample.get();
                sqlite().bind_int64(s, 1, id);
                step(s, "thinning the samples");
            }
        }
        auto insert = [&](const Sample& sample) {
            sqlite3_stmt* s = st.insertSample.get();
            sqlite().bind_int64(s, 1, sample.at.utc);
            sqlite().bind_int(s, 2, sample.at.offset);
            sqlite().bind_int(s, 3, sample.daily ? 1 : 0);
            sqlite().bind_int(s, 4, sample.weight);
            // Parameters count from 1, so values[0] goes to 5, popularity, and values[10] to 15,
            // drunkenness.
            for (int i = 0; i < seriesCount; ++i)
                sqlite().bind_int(s, 5 + i, sample.values[static_cast<std::size_t>(i)]);
            step(s, "adding a sample");
        };
        for (const DailyMerge& merge : batch.merges)
            insert(merge.daily);
        for (const Sample& sample : batch.samples)
            insert(sample);
        for (const Event& event : batch.events) {
            if (!isKeptKind(static_cast<int>(event.kind)))
                continue;
            // Stays unset for an event without text, which is stored as NULL and read back as an
            // empty string.
            std::optional<int64_t> textId;
            if (!event.text.empty()) {
                sqlite3_stmt* add = st.insertText.get();
                // SQLITE_STATIC makes no copy; the batch outlives the step, so its characters stay
                // valid.
                sqlite().bind_text(add, 1, event.text.data(), static_cast<int>(event.text.size()),
                                  SQLITE_STATIC);
                step(add, "adding a text");
                // The id is looked up because a text already known is ignored by the insert, and
                // the last inserted row id would then belong to some other row.
                sqlite3_stmt* find = st.textId.get();
                sqlite().bind_text(find, 1, event.text.data(), static_cast<int>(event.text.size()),
                                  SQLITE_STATIC);
                if (sqlite().step(find) == SQLITE_ROW)
                    textId = sqlite().column_int64(find, 0);
                sqlite().reset(find);
            }
            sqlite3_stmt* s = st.insertEvent.get();
            sqlite().bind_int64(s, 1, event.at.utc);
            sqlite().bind_int(s, 2, event.at.offset);
            sqlite().bind_int(s, 3, static_cast<int>(event.kind));
            if (textId)
                sqlite().bind_int64(s, 4, *textId);
            else
                sqlite().bind_null(s, 4);
            step(s, "adding an event");
        }
        step(st.commit.get(), "ending a batch");
    } catch (...) {
        // Also needed when COMMIT itself fails as busy, since the transaction is then still open
        // and the next BEGIN would be refused. Some errors have already rolled back by themselves;
        // the result is ignored for that reason.
        sqlite().step(st.rollback.get());
        throw;
    }
}

// The range takes in fromUtc but not toUtc: 100 to 200 gives a sample at 100 and leaves one at 200
// to the next range, so neighbouring ranges share nothing.
std::vector<Sample> SqliteHistoryStore::samples(int64_t fromUtc, int64_t toUtc)
{
    return guarded([&] {
    std::vector<Sample> out;
    sqlite3_stmt* s = st_->selectSamples.get();
    sqlite().bind_int64(s, 1, fromUtc);
    sqlite().bind_int64(s, 2, toUtc);
    int rc;
    while ((rc = sqlite().step(s)) == SQLITE_ROW) {
        Sample sample;
        // The row's own id, the number deleteSample expects in DailyMerge::replaced.
        sample.id = sqlite().column_int64(s, 0);
        sample.at = {sqlite().column_int64(s, 1), sqlite().column_int(s, 2)};
        sample.daily = sqlite().column_int(s, 3) != 0;
        sample.weight = sqlite().column_int(s, 4);
        // The same 5 + i as in the insert: columns count from 0, but id takes the first place.
        for (int i = 0; i < seriesCount; ++i)
            sample.values[static_cast<std::size_t>(i)] = sqlite().column_int(s, 5 + i);
        out.push_back(sample);
    }
    // The loop ends on an error as well as on the last row; the check throws then, so a part is
    // not returned as the whole.
    check(db_, rc, "reading the samples");
    return out;
    });
}

std::vector<Event> SqliteHistoryStore::events(int64_t fromUtc, int64_t toUtc)
{
    return guarded([&] {
    std::vector<Event> out;
    sqlite3_stmt* s = st_->selectEvents.get();
    sqlite().bind_int64(s, 1, fromUtc);
    sqlite().bind_int64(s, 2, toUtc);
    int rc;
    while ((rc = sqlite().step(s)) == SQLITE_ROW) {
        Event event;
        event.at = {sqlite().column_int64(s, 0), sqlite().column_int(s, 1)};
        event.kind = static_cast<EventKind>(sqlite().column_int(s, 2));
        // NULL, for an event without text, leaves the string empty. The length is asked after the
        // text, because column_text may convert the value and change its size.
        if (const unsigned char* text = sqlite().column_text(s, 3))
            event.text.assign(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite().column_bytes(s, 3)));
        out.push_back(std::move(event));
    }
    check(db_, rc, "reading the events");
    return out;
    });
}

// Matches the exact text, letter case included, among events of the one kind. The row itself
// carries nothing; that there is one is the answer.
bool SqliteHistoryStore::knowsIdea(std::string_view text)
{
    return guarded([&] {
    sqlite3_stmt* s = st_->idea.get();
    sqlite().bind_int(s, 1, static_cast<int>(EventKind::IdeaSubmitted));
    sqlite().bind_text(s, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    const int rc = sqlite().step(s);
    sqlite().reset(s);  // a statement left stepping would hold its read open
    check(db_, rc, "looking up a forum idea");
    return rc == SQLITE_ROW;
    });
}

std::vector<SetAside> SqliteHistoryStore::setAsides()
{
    // A file still at version 0 may have no setaside table, and a viewer does not create it, so
    // preparing the query would fail.
    if (version_ < 1)
        return {};
    return guarded([&] {
        std::vector<SetAside> out;
        sqlite3_stmt* s = nullptr;
        check(db_, sqlite().prepare_v2(db_, "SELECT utc, name FROM setaside ORDER BY utc, rowid", -1, &s, nullptr),
              "reading the files set aside");
        int rc;
        while ((rc = sqlite().step(s)) == SQLITE_ROW) {
            const unsigned char* name = sqlite().column_text(s, 1);
            out.push_back({sqlite().column_int64(s, 0), name ? reinterpret_cast<const char*>(name) : ""});
        }
        // Finalized before the check, which may throw.
        sqlite().finalize(s);
        check(db_, rc, "reading the files set aside");
        return out;
    });
}

} // namespace pm::history
