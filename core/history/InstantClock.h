// The record's clock: seconds since the epoch and the local offset, which the
// pet's calendar clock cannot give across daylight-saving changes.
#pragma once

#include "history/Record.h"

namespace pm::history {

class InstantClock {
public:
    virtual ~InstantClock() = default;
    virtual Instant now() = 0;
};

class SystemInstantClock final : public InstantClock {
public:
    Instant now() override;
};

// The local offset at a moment, from the system's time zone.
int32_t localOffsetAt(int64_t utc);

} // namespace pm::history
