// "Now", decoded into the calendar and time-of-day parts the pet reads. The
// core never reads the real clock: a Clock is handed in, so tests can stand the
// pet at 22:30 on Christmas Day.
#pragma once

#include <cstdint>

namespace pm {

struct DateTime {
    uint16_t year = 0, month = 0, day = 0;
    uint16_t hour = 0, minute = 0, second = 0, msec = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() = 0;
};

class SystemClock final : public Clock {
public:
    DateTime now() override;
};

// Milliseconds from 1 January 1970 to t, both read as local time: a count
// for measuring how long ago something happened by the pet's own clock.
int64_t localMilliseconds(const DateTime& t);
// The date of t as one number, yyyymmdd.
int32_t dateNumber(const DateTime& t);

// A seed for the random source from a time of day: its hundredths of a second
// since midnight, as the old Randomize took it.
uint32_t clockSeed(const DateTime& t);

} // namespace pm
