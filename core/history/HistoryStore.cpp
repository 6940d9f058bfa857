/*
 * Keeps the record in memory: samples in a map by id, events in the order written, and the texts
 * of submitted ideas in a set. Writing changes all three, and the reads filter by time and sort
 * what they return.
 */
#include "history/HistoryStore.h"

#include <algorithm>

namespace pm::history {

void MemoryHistoryStore::write(const Batch& batch)
{
    for (const DailyMerge& merge : batch.merges)
        for (int64_t id : merge.replaced)
            samples_.erase(id);
    // Works on a copy, since the batch is const, and replaces any id the sample came with by the
    // next free one.
    auto add = [this](Sample s) {
        s.id = nextId_++;
        samples_.emplace(s.id, s);
    };
    for (const DailyMerge& merge : batch.merges)
        add(merge.daily);
    for (const Sample& s : batch.samples)
        add(s);
    for (const Event& e : batch.events) {
        events_.push_back(e);
        if (e.kind == EventKind::IdeaSubmitted)
            ideas_.insert(e.text);
    }
    ++writes_;
}

std::vector<Sample> MemoryHistoryStore::samples(int64_t fromUtc, int64_t toUtc)
{
    std::vector<Sample> out;
    for (const auto& [id, s] : samples_)
        if (s.at.utc >= fromUtc && s.at.utc < toUtc)
            out.push_back(s);
    // Stable, so samples of the same second stay in id order, the order they were added.
    std::stable_sort(out.begin(), out.end(),
                     [](const Sample& a, const Sample& b) { return a.at.utc < b.at.utc; });
    return out;
}

std::vector<Event> MemoryHistoryStore::events(int64_t fromUtc, int64_t toUtc)
{
    std::vector<Event> out;
    for (const Event& e : events_)
        if (e.at.utc >= fromUtc && e.at.utc < toUtc)
            out.push_back(e);
    std::stable_sort(out.begin(), out.end(),
                     [](const Event& a, const Event& b) { return a.at.utc < b.at.utc; });
    return out;
}

// Matches the exact text, case included.
bool MemoryHistoryStore::knowsIdea(std::string_view text)
{
    return ideas_.find(text) != ideas_.end();
}

} // namespace pm::history
