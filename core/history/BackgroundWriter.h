// Writes the record's batches on a thread of its own, so that the pet's tick
// never waits for the disk. The store is opened on that thread at the first
// batch; a store that cannot be opened or written costs the batch and one
// line on standard error, never the pet.
#pragma once

#include "history/HistoryStore.h"
#include "history/Recorder.h"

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

    explicit BackgroundWriter(Opener open);
    // Writes what is still queued, then ends the thread.
    ~BackgroundWriter() override;
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void submit(Batch batch) override;
    // Waits until every batch submitted so far is written (or given up).
    void drain();

private:
    void run();

    Opener open_;
    std::unique_ptr<HistoryStore> store_;  // the thread's own
    bool openFailed_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Batch> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace pm::history
