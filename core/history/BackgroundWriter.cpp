/*
 * Batches pass from the submitting thread to a writing thread through a queue guarded by mutex_.
 * submit fills queue_ and wakes run, which takes the whole queue at once, merges it into kept_ and
 * writes with the lock released, so a slow write does not hold up submit. store_, kept_,
 * openFailed_ and saidBusy_ are used by the writing thread alone and need no lock. queue_, busy_,
 * stopping_ and keptCount_ are shared and change only under mutex_.
 */
#include "history/BackgroundWriter.h"

#include "history/Downsampling.h"

#include <cstdio>
#include <exception>

namespace pm::history {

std::size_t itemsIn(const Batch& batch)
{
    return batch.samples.size() + batch.events.size() + batch.statements.size();
}

void mergeInto(Batch& earlier, Batch later)
{
    auto append = [](auto& to, auto& from) {
        to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    };
    append(earlier.samples, later.samples);
    append(earlier.events, later.events);
    append(earlier.statements, later.statements);
    // A later compaction bound replaces the earlier one; a later batch without one leaves it
    // standing.
    if (later.compactBefore)
        earlier.compactBefore = later.compactBefore;
    // Merges are planned against the store at the write itself.
    earlier.merges.clear();
}

std::size_t trimTo(Batch& batch, std::size_t most)
{
    std::size_t dropped = 0;
    auto dropOldest = [&](auto& items) {
        // Counted anew for each kind, so events go only when dropping every statement was not
        // enough. With 5 statements, 4 events, 3 samples and a limit of 6, all statements go, then
        // one event.
        const std::size_t total = itemsIn(batch);
        if (total <= most)
            return;
        const std::size_t n = std::min(items.size(), total - most);
        items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(n));
        dropped += n;
    };
    dropOldest(batch.statements);
    dropOldest(batch.events);
    dropOldest(batch.samples);
    return dropped;
}

BackgroundWriter::BackgroundWriter(Opener open) : open_(std::move(open)) {}

BackgroundWriter::~BackgroundWriter()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so run cannot miss it between testing its condition and falling
        // asleep.
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void BackgroundWriter::submit(Batch batch)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(batch));
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void BackgroundWriter::drain()
{
    std::unique_lock lock(mutex_);
    // An empty queue alone proves nothing: run empties it before it writes, and busy_ covers that
    // time.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::size_t BackgroundWriter::kept()
{
    std::lock_guard lock(mutex_);
    return keptCount_;
}

bool BackgroundWriter::tryWrite(Batch& batch)
{
    try {
        // Once openFailed_ is set, store_ stays null and later batches count as done unwritten, so
        // nothing piles up in kept_.
        if (!store_ && !openFailed_)
            store_ = open_();
        if (store_)
            applyBatch(*store_, batch);
        saidBusy_ = false;
        return true;
    } catch (const StoreBusy& error) {
        if (!saidBusy_)
            std::fprintf(stderr,
                         "pimbopet: the history is held by another program (%s); the record is kept "
                         "and written when it is free\n",
                         error.what());
        saidBusy_ = true;
        // If open_ itself was busy, store_ is still null and openFailed_ still false, so the next
        // try opens again.
        return false;
    } catch (const std::exception& error) {
        // The store has already tried a fresh file where that could help;
        // what is left is to go on without a record rather than report
        // every minute.
        std::fprintf(stderr, "pimbopet: the history is not recorded this run: %s\n", error.what());
        store_.reset();
        openFailed_ = true;
        return true;
    }
}

void BackgroundWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        const bool retrying = !kept_.empty();
        if (retrying)
            wake_.wait_for(lock, retryEvery, [this] { return stopping_ || !queue_.empty(); });
        else
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty() && !retrying) {
            if (stopping_)
                return;
            continue;
        }
        std::deque<Batch> arrived;
        arrived.swap(queue_);
        busy_ = true;
        // Read together with taking the queue; a stop that comes during the write is seen in the
        // next round.
        const bool last = stopping_;
        lock.unlock();
        for (Batch& batch : arrived)
            mergeInto(kept_, std::move(batch));
        if (const std::size_t dropped = trimTo(kept_, keptItemsAtMost))
            std::fprintf(stderr, "pimbopet: the history has been held too long; %zu of the oldest "
                                 "entries waiting for it are dropped\n",
                         dropped);
        bool written = tryWrite(kept_);
        // At the end of the run a lock gets a few more busy timeouts to end.
        for (int more = 0; !written && last && more < endOfRunTries; ++more)
            written = tryWrite(kept_);
        if (written)
            kept_ = Batch{};
        else if (last)
            std::fprintf(stderr, "pimbopet: the history is still held; %zu entries of this run "
                                 "could not be written\n",
                         itemsIn(kept_));
        lock.lock();
        // kept() reads this copy, because kept_ itself changes outside the lock.
        keptCount_ = itemsIn(kept_);
        busy_ = false;
        idle_.notify_all();
        if (last && queue_.empty())
            return;
    }
}

} // namespace pm::history
