// The pet's 32-bit numbers wrap around when they overflow, as the machine the
// pet grew up on did: a hand-edited health of -2147483648 that takes a punch
// becomes 2147483638, not undefined behaviour. Work the exact result out in 64
// bits and cut it back to 32 with wrap32.
#pragma once

#include <cstdint>

namespace pm {

constexpr int32_t wrap32(int64_t exact)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(exact)));
}

} // namespace pm
