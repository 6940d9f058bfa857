/*
 * Keeps the marks of the last save and of unsaved user actions, and from them decides whether a
 * tick should write.
 */
#include "pet/SaveSchedule.h"

namespace pm {

void SaveSchedule::start(int64_t now)
{
    lastSave_ = now;
    firstAction_.reset();
}

void SaveSchedule::userActed(int64_t now)
{
    if (!firstAction_)
        firstAction_ = now;
    lastAction_ = now;
}

bool SaveSchedule::due(int64_t now, bool unsaved)
{
    if (now < lastSave_)
        lastSave_ = now;
    if (!unsaved) {
        // An action that changed nothing the file keeps needs no write.
        firstAction_.reset();
        return false;
    }
    if (firstAction_) {
        if (now < lastAction_ || now < *firstAction_)
            return true;
        // Clicks at 0, 1500, 3000 and 4500 ms never leave 2000 ms of quiet, so the second limit
        // saves at 5000.
        if (now - lastAction_ >= quietAfterAction || now - *firstAction_ >= longestActionWait)
            return true;
    }
    return now - lastSave_ >= driftInterval;
}

void SaveSchedule::saved(int64_t now)
{
    lastSave_ = now;
    firstAction_.reset();
}

} // namespace pm
