/*
 * Reads the system clock once and works out the local offset for that same second, so both halves
 * of an Instant agree.
 */
#include "history/InstantClock.h"

#include <ctime>

namespace pm::history {

int32_t localOffsetAt(int64_t utc)
{
    const std::time_t t = static_cast<std::time_t>(utc);
    std::tm local{};
    // A moment the C library cannot convert counts as UTC.
    if (localtime_r(&t, &local) == nullptr)
        return 0;
    return static_cast<int32_t>(local.tm_gmtoff);
}

Instant SystemInstantClock::now()
{
    const int64_t utc = static_cast<int64_t>(std::time(nullptr));
    return {utc, localOffsetAt(utc)};
}

} // namespace pm::history
