// Where the record is kept: a small store that takes whole batches and gives
// back samples and events by time. The program keeps it in SQLite; tests keep
// it in memory.
#pragma once

#include "history/Record.h"

#include <map>
#include <set>
#include <stdexcept>

namespace pm::history {

// The store is held by another program for now: the batch is not written,
// and can be given again later.
class StoreBusy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HistoryStore {
public:
    virtual ~HistoryStore() = default;
    // Appends the batch's samples and events and applies its merges, all of it
    // or nothing. Throws StoreBusy while another program holds the store, any
    // other exception when the store cannot take it at all.
    virtual void write(const Batch& batch) = 0;
    // Samples and events with from <= utc < to, oldest first. Not const: a
    // read that finds the store damaged may start it afresh.
    virtual std::vector<Sample> samples(int64_t fromUtc, int64_t toUtc) = 0;
    virtual std::vector<Event> events(int64_t fromUtc, int64_t toUtc) = 0;
    // Whether this text was ever submitted to the forum.
    virtual bool knowsIdea(std::string_view text) = 0;
};

class MemoryHistoryStore final : public HistoryStore {
public:
    void write(const Batch& batch) override;
    std::vector<Sample> samples(int64_t fromUtc, int64_t toUtc) override;
    std::vector<Event> events(int64_t fromUtc, int64_t toUtc) override;
    bool knowsIdea(std::string_view text) override;

    std::size_t writes() const { return writes_; }

private:
    std::map<int64_t, Sample> samples_;  // by id
    std::vector<Event> events_;
    std::set<std::string, std::less<>> ideas_;
    int64_t nextId_ = 1;
    std::size_t writes_ = 0;
};

} // namespace pm::history
