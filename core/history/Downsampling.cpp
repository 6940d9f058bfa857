/*
 * Completes a batch and writes it. applyBatch turns matching statements into events, then, if the
 * batch asks for compaction, has planDailyMerges group the stored older samples by local day, and
 * meanOf folds each group into one. Everything goes to the store in a single write at the end.
 */
#include "history/Downsampling.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace pm::history {

namespace {

// day must not be empty, since the sums are divided by the total weight. Values 40 at weight 1 and
// 60 at weight 3 give (40 + 180) / 4 = 55; the result keeps weight 4, so a later merge counts it
// in proportion.
Sample meanOf(const std::vector<const Sample*>& day)
{
    Sample out;
    out.daily = true;
    out.weight = 0;
    std::array<double, seriesCount> sums{};
    for (const Sample* s : day) {
        if (s->at.utc >= out.at.utc || out.weight == 0)
            out.at = s->at;
        const int32_t w = std::max(1, s->weight);
        out.weight += w;
        for (std::size_t i = 0; i < sums.size(); ++i)
            sums[i] += static_cast<double>(s->values[i]) * w;
    }
    for (std::size_t i = 0; i < sums.size(); ++i)
        out.values[i] = static_cast<int32_t>(std::lround(sums[i] / out.weight));
    return out;
}

} // namespace

std::vector<DailyMerge> planDailyMerges(const std::vector<Sample>& older, Instant cutoff)
{
    const int64_t cutoffDay = localDayOf(cutoff);
    std::map<int64_t, std::vector<const Sample*>> days;
    for (const Sample& s : older)
        if (localDayOf(s.at) < cutoffDay)
            days[localDayOf(s.at)].push_back(&s);
    std::vector<DailyMerge> merges;
    for (const auto& [day, samples] : days) {
        // A day already down to one daily sample is left alone, so a repeated run plans nothing
        // for it.
        const bool done = samples.size() == 1 && samples.front()->daily;
        if (done)
            continue;
        DailyMerge merge;
        for (const Sample* s : samples)
            merge.replaced.push_back(s->id);
        merge.daily = meanOf(samples);
        merges.push_back(std::move(merge));
    }
    return merges;
}

void applyBatch(HistoryStore& store, Batch batch)
{
    // Ideas submitted in this very batch are not written yet, so the store alone could not match
    // them.
    std::set<std::string, std::less<>> newIdeas;
    for (const Event& e : batch.events)
        if (e.kind == EventKind::IdeaSubmitted)
            newIdeas.insert(e.text);
    for (Event& said : batch.statements)
        if (newIdeas.count(said.text) != 0 || store.knowsIdea(said.text))
            batch.events.push_back({said.at, EventKind::IdeaSpoken, std::move(said.text)});
    batch.statements.clear();
    if (batch.compactBefore) {
        const auto older = store.samples(std::numeric_limits<int64_t>::min(), batch.compactBefore->utc);
        batch.merges = planDailyMerges(older, *batch.compactBefore);
    }
    store.write(batch);
}

} // namespace pm::history
