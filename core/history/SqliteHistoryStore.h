// The record on disk: "history.sqlite" in the settings folder, in SQLite's
// write-ahead journal so the pet and a viewer can have it open together.
// Every value goes in through bound parameters. A file that is damaged, stays
// locked beyond the busy timeout or cannot be written is moved aside with one
// line on standard error, and a new one is started in its place.
#pragma once

#include "history/HistoryStore.h"

#include <filesystem>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace pm::history {

inline constexpr const char* historyFileName = "history.sqlite";

class SqliteHistoryStore final : public HistoryStore {
public:
    struct Options {
        int busyTimeoutMs = 2000;
        bool readOnly = false;  // a viewer: never creates, never moves anything aside
    };

    // Opens the file, or starts a new one (see above). Throws only when not
    // even a new file can be made.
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
    std::vector<Sample> samples(int64_t fromUtc, int64_t toUtc) const override;
    std::vector<Event> events(int64_t fromUtc, int64_t toUtc) const override;
    bool knowsIdea(std::string_view text) const override;

    const std::filesystem::path& file() const { return file_; }

private:
    SqliteHistoryStore(std::filesystem::path file, Options options);
    void connect();      // opens and prepares; throws the SQLite error
    void disconnect();
    void writeOnce(const Batch& batch);
    void startAfresh(const std::string& why);  // moves the file aside, opens a new one

    std::filesystem::path file_;
    Options options_;
    sqlite3* db_ = nullptr;
    struct Statements;
    std::unique_ptr<Statements> st_;
};

} // namespace pm::history
