// The program's one random source. Random(n) is a uniform integer from 0 to
// n - 1, and 0 when n is 0. The core never reaches for a global generator: the
// pet, the games and the tests all draw through this interface, so a test can
// script every draw and check the bound it was asked for.
#pragma once

#include <cstdint>

namespace pm {

class Random {
public:
    virtual ~Random() = default;
    virtual int32_t draw(uint32_t n) = 0;
    int32_t operator()(uint32_t n) { return draw(n); }
    // Starts the sequence afresh from a seed (the time of day at start-up).
    virtual void randomize(uint32_t seed) = 0;
};

// The classic linear congruential generator of the old platform: a 32-bit seed,
// seed := seed * 134775813 + 1, and Random(n) := (seed * n) >> 32.
class LcgRandom final : public Random {
public:
    explicit LcgRandom(uint32_t seed = 0) : seed_(seed) {}
    int32_t draw(uint32_t n) override;
    void randomize(uint32_t seed) override { seed_ = seed; }
    uint32_t seed() const { return seed_; }

private:
    uint32_t seed_;
};

} // namespace pm
