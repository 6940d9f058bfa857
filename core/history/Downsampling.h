// Keeping the record small: hourly samples for ninety days, one a day beyond
// (the day's mean, weighted by how many samples each stands for), events for
// ever. And the last step before a batch is written: the statements the pet
// made that were forum ideas become "idea adopted" events.
#pragma once

#include "history/HistoryStore.h"

namespace pm::history {

// The merges that leave one sample for every local day before the cutoff's
// day that holds more than one, or an hourly one.
std::vector<DailyMerge> planDailyMerges(const std::vector<Sample>& older, Instant cutoff);

// Completes the batch against what the store holds, then writes it.
void applyBatch(HistoryStore& store, Batch batch);

} // namespace pm::history
