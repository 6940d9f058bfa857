// The recorder: when the pet's values are sampled and when what was recorded
// goes to the store. A sample is taken at the first tick of every hour of his
// life and with every event that moves him. Nothing here wakes the program: it all rides on the life tick and the
// handlers. What is recorded waits in a batch that is handed on at most once a
// minute (and when the run ends) to a writer that works off the pet's tick.
#pragma once

#include "history/PetRecord.h"

#include <optional>

namespace pm::history {

class InstantClock;

// Takes batches for writing; the program's writes them on a thread of their own.
class BatchSink {
public:
    virtual ~BatchSink() = default;
    virtual void submit(Batch batch) = 0;
};

class Recorder final : public PetRecord {
public:
    static constexpr int64_t batchInterval = 60;  // seconds between two batches at least

    Recorder(InstantClock& clock, BatchSink& sink);

    void happened(EventKind kind, std::string_view text, const PetState* pet) override;
    void lifeTicked(const PetState& pet) override;
    // Hands on what is waiting now (the tracker is about to read the store).
    void flush();
    // The run ends: a last sample, and everything waiting goes.
    void finish(const PetState& pet);

    const Batch& waiting() const { return batch_; }

private:
    void take(const PetState& pet, Instant now);
    void handOn(Instant now);

    InstantClock& clock_;
    BatchSink& sink_;
    Batch batch_;
    std::optional<int64_t> sampledHour_;   // the hour of the last hourly sample
    std::optional<int64_t> handedOnAt_;    // when the last batch went
    std::optional<int64_t> compactedDay_;  // the local day of the last compaction asked for
};

} // namespace pm::history
