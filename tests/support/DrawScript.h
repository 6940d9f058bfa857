// A list of expected draws, written as {bound, value} pairs in the order the
// handler makes them, and a helper that hands them to a ScriptedRandom.
#pragma once

#include "support/Fakes.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace pm::test {

using Draws = std::vector<std::pair<uint32_t, int32_t>>;

inline void script(ScriptedRandom& random, const Draws& draws)
{
    for (const auto& [bound, value] : draws)
        random.expect(bound, value);
}

} // namespace pm::test
