// The record on disk: "history.sqlite" in the settings folder, in SQLite's
// write-ahead journal so the pet and a viewer can have it open together.
// Every value goes in through bound parameters.
//
// What becomes of a file that is not fit to use:
// - damaged (SQLite finds it corrupt or no database at all, on opening, in
//   the quick check made when the pet opens it, or on any read or write): it
//   is moved aside as "history.sqlite.broken-<time>" with its -wal and -shm,
//   with one line on standard error, and a new record is started, which
//   remembers the name the old one was given;
// - held by another program beyond the busy timeout: nothing is moved, the
//   write throws StoreBusy and the caller keeps the batch for later;
// - a symbolic link or anything but a regular file: it is neither followed
//   nor touched, and the record is not kept;
// - made by a newer version of the program (a higher schema version): it is
//   read as it is and never written; an older one is brought up to date in
//   one transaction;
// - deleted while the pet runs: the next write makes it again.
#pragma once

#include "history/HistoryStore.h"

#include <filesystem>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace pm::history {

inline constexpr const char* historyFileName = "history.sqlite";
// The layout of the tables this program writes, kept in PRAGMA user_version.
inline constexpr int historySchemaVersion = 1;

// A file set aside for damage, as the new record remembers it.
struct SetAside {
    int64_t utc = 0;   // when the new record began
    std::string name;  // the file name it was moved to, in the same folder
};

class SqliteHistoryStore final : public HistoryStore {
public:
    struct Options {
        int busyTimeoutMs = 2000;
        bool readOnly = false;  // a viewer: never creates, never moves anything aside
    };

    // Opens the file, or starts a new one (see above). Throws StoreBusy when
    // another program holds it, any other exception when it cannot be used.
    static std::unique_ptr<SqliteHistoryStore> open(const std::filesystem::path& file,
                                                    Options options);
    static std::unique_ptr<SqliteHistoryStore> open(const std::filesystem::path& file)
    {
        return open(file, Options{});
    }
    ~SqliteHistoryStore() override;
    SqliteHistoryStore(const SqliteHistoryStore&) = delete;
    SqliteHistoryStore& operator=(const SqliteHistoryStore&) = delete;

    void write(const Batch& batch) override;
    std::vector<Sample> samples(int64_t fromUtc, int64_t toUtc) override;
    std::vector<Event> events(int64_t fromUtc, int64_t toUtc) override;
    bool knowsIdea(std::string_view text) override;

    // The earlier records this one replaced, oldest first.
    std::vector<SetAside> setAsides();
    // The file's schema version, and whether it is newer than this program's.
    int schemaVersion() const { return version_; }
    bool newer() const { return version_ > historySchemaVersion; }

    const std::filesystem::path& file() const { return file_; }

private:
    SqliteHistoryStore(std::filesystem::path file, Options options);
    void connect();      // opens, checks, migrates and prepares; throws the SQLite error
    void disconnect();
    void writeOnce(const Batch& batch);
    void startAfresh(const std::string& why);  // moves the file aside, opens a new one
    template <typename Read>
    auto guarded(Read read) -> decltype(read());
    bool sameFileStillThere() const;

    std::filesystem::path file_;
    Options options_;
    sqlite3* db_ = nullptr;
    int version_ = 0;
    unsigned long long device_ = 0, inode_ = 0;  // the file the connection has open
    struct Statements;
    std::unique_ptr<Statements> st_;
};

} // namespace pm::history
