// The ticks a game's timer would have run while its window was unseen. A
// hidden game stops its timer, so a hidden window costs nothing; when it is
// shown again it first runs the ticks it missed, computed from the program's
// clock, through the same rules but without drawing.
#pragma once

#include "system/Clock.h"

#include <cstdint>
#include <optional>

namespace pm {

// Milliseconds since 1970-01-01 00:00 of a clock reading (the reading's own
// time zone; only differences are used).
int64_t clockMillis(const DateTime& t);

class MissedTicks {
public:
    // A clock that jumps far ahead (a machine asleep for a week, a clock set to
    // next year) would otherwise freeze the interface while the replay runs;
    // a day of ticks already leaves a game as shuffled as any longer time.
    static constexpr int64_t maxMillis = 24LL * 3600 * 1000;

    explicit MissedTicks(int periodMs) : periodMs_(periodMs) {}

    // The timer stopped at this reading. Stopping again before it resumed
    // (minimised, then closed) keeps the first reading.
    void stopped(const DateTime& at)
    {
        if (!stoppedAt_)
            stoppedAt_ = clockMillis(at);
    }
    // The timer starts again: how many ticks it missed since it stopped (none
    // if it never stopped or the clock went back), at most a day's worth.
    int64_t resumed(const DateTime& at);
    int periodMs() const { return periodMs_; }

private:
    int periodMs_;
    std::optional<int64_t> stoppedAt_;
};

} // namespace pm
