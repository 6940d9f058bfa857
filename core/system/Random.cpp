/*
 * Advances a 32-bit seed, then scales it to the range asked.
 */
#include "system/Random.h"

namespace pm {

int32_t LcgRandom::draw(uint32_t n)
{
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<int32_t>((static_cast<uint64_t>(seed_) * n) >> 32);
}

} // namespace pm
