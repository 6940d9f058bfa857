// Stand-ins for the record's surroundings: a clock of instants set by hand,
// a sink that keeps the batches it is handed, and one that writes them into
// an in-memory store straight away.
#pragma once

#include "history/Downsampling.h"
#include "history/HistoryStore.h"
#include "history/InstantClock.h"
#include "history/Recorder.h"

#include <vector>

namespace pm::test {

// 2026-06-15 00:00 UTC.
inline constexpr int64_t midJune2026 = 1781481600;

class SetInstantClock : public history::InstantClock {
public:
    history::Instant time{midJune2026, 3600};
    history::Instant now() override { return time; }
};

class KeptBatches : public history::BatchSink {
public:
    void submit(history::Batch batch) override { batches.push_back(std::move(batch)); }
    std::vector<history::Batch> batches;
};

class MemorySink : public history::BatchSink {
public:
    void submit(history::Batch batch) override
    {
        ++submits;
        history::applyBatch(store, std::move(batch));
    }
    history::MemoryHistoryStore store;
    int submits = 0;
};

} // namespace pm::test
