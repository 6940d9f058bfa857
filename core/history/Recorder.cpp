#include "history/Recorder.h"

#include "history/InstantClock.h"
#include "pet/PetState.h"

namespace pm::history {

Recorder::Recorder(InstantClock& clock, BatchSink& sink) : clock_(clock), sink_(sink) {}

void Recorder::take(const PetState& pet, Instant now)
{
    batch_.samples.push_back(sampleOf(pet, now));
}

void Recorder::happened(EventKind kind, std::string_view text, const PetState* pet)
{
    const Instant now = clock_.now();
    Event event{now, kind, std::string(text)};
    if (kind == EventKind::StatementMade) {
        batch_.statements.push_back(std::move(event));
        return;
    }
    batch_.events.push_back(std::move(event));
    if (pet)
        take(*pet, now);
}

void Recorder::lifeTicked(const PetState& pet)
{
    const Instant now = clock_.now();
    // Any other hour than the last sample's, also one the clock was set back to.
    if (!sampledHour_ || *sampledHour_ != hourOf(now)) {
        sampledHour_ = hourOf(now);
        take(pet, now);
    }
    // The first batch waits a minute too; a clock set back does not hold the
    // batches up until it catches up again.
    if (!handedOnAt_ || now.utc < *handedOnAt_)
        handedOnAt_ = now.utc;
    if (now.utc - *handedOnAt_ >= batchInterval)
        handOn(now);
}

void Recorder::handOn(Instant now)
{
    handedOnAt_ = now.utc;
    // Once a day of the user's the days past ninety are thinned to one sample.
    if (!compactedDay_ || *compactedDay_ != localDayOf(now)) {
        compactedDay_ = localDayOf(now);
        batch_.compactBefore = Instant{now.utc - hourlyKeptFor, now.offset};
    }
    if (batch_.empty())
        return;
    sink_.submit(std::move(batch_));
    batch_ = Batch{};
}

void Recorder::flush()
{
    handOn(clock_.now());
}

void Recorder::finish(const PetState& pet)
{
    const Instant now = clock_.now();
    take(pet, now);
    handOn(now);
}

} // namespace pm::history
