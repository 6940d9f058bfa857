// Writes the record's batches on a thread of its own, so that the pet's tick
// never waits for the disk. The store is opened on that thread at the first
// batch. While another program holds the store, what could not be written is
// kept (merged into one batch, up to keptItemsAtMost samples, events and
// statements; beyond that the oldest go, with one line on standard error)
// and written with the next batch, or a minute later, or at the end of the
// run, which waits a few busy timeouts more for the lock to end. A store that cannot be opened or written at all costs the run's
// record and one line on standard error, never the pet.
#pragma once

#include "history/HistoryStore.h"
#include "history/Recorder.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace pm::history {

class BackgroundWriter final : public BatchSink {
public:
    using Opener = std::function<std::unique_ptr<HistoryStore>()>;
    // About a month of an hourly pet's samples with a busy day's events and
    // statements: some megabytes at most.
    static constexpr std::size_t keptItemsAtMost = 100000;
    static constexpr std::chrono::seconds retryEvery{60};
    // Tries beyond the first at the end of the run, each as long as the
    // store's busy timeout (two seconds for the pet's).
    static constexpr int endOfRunTries = 4;

    explicit BackgroundWriter(Opener open);
    // Writes what is still queued or kept, then ends the thread.
    ~BackgroundWriter() override;
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void submit(Batch batch) override;
    // Waits until every batch submitted so far is written, kept for later or
    // given up.
    void drain();
    // How many samples, events and statements wait for the store to be free.
    std::size_t kept();

private:
    void run();
    // One try at writing what is kept; true when it is written or given up.
    bool tryWrite(Batch& batch);

    Opener open_;
    std::unique_ptr<HistoryStore> store_;  // the thread's own
    bool openFailed_ = false;
    bool saidBusy_ = false;
    Batch kept_;  // the thread's own: what waits for a held store
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Batch> queue_;
    std::size_t keptCount_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// Appends the later batch to the earlier one, as one write.
void mergeInto(Batch& earlier, Batch later);
// Drops the oldest statements, then events, then samples beyond this many items.
std::size_t trimTo(Batch& batch, std::size_t most);
std::size_t itemsIn(const Batch& batch);

} // namespace pm::history
