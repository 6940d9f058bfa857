/*
 * Batches pass through a queue to one worker thread, which takes them in order and hands each to
 * applyBatch. mutex_ guards the queue, busy_ and stopping_; store_ and openFailed_ are used by the
 * worker alone and need no lock. wake_ signals work or the end, idle_ a finished batch.
 */
#include "history/BackgroundWriter.h"

#include "history/Downsampling.h"

#include <cstdio>
#include <exception>

namespace pm::history {

BackgroundWriter::BackgroundWriter(Opener open) : open_(std::move(open)) {}

BackgroundWriter::~BackgroundWriter()
{
    {
        std::lock_guard lock(mutex_);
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
        // Tested under the lock, so two first calls cannot both start a thread.
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void BackgroundWriter::drain()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void BackgroundWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // The queue is looked at before stopping_, so batches still waiting at destruction are
        // written first.
        if (queue_.empty()) {
            if (stopping_)
                return;
            continue;
        }
        Batch batch = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // submit need not wait for the disk; busy_ holds drain back meanwhile, as the queue may
        // already be empty.
        lock.unlock();
        try {
            if (!store_ && !openFailed_)
                store_ = open_();
            if (store_)
                applyBatch(*store_, std::move(batch));
        } catch (const std::exception& error) {
            // The store has already tried a fresh file; what is left is to
            // go on without a record rather than report every minute.
            std::fprintf(stderr, "pimbopet: the history is not recorded this run: %s\n",
                         error.what());
            store_.reset();
            // Later batches are still taken off the queue and dropped, so drain returns.
            openFailed_ = true;
        }
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

} // namespace pm::history
