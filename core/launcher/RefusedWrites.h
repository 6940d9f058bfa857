// A settings file that refuses the launcher's saves (read-only, a full disk, a
// folder gone): each problem is said once, and after a refusal no save is
// tried again for 15 minutes, so a refusal never turns into a note a minute
// all day. Times are milliseconds of a steady clock.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace pm::launcher {

class RefusedWrites {
public:
    static constexpr int64_t retryMs = 15 * 60'000;

    bool mayTry(int64_t nowMs) const { return !lastMs_ || nowMs - *lastMs_ >= retryMs; }
    // A save refused for this problem: whether the problem is new, to be said.
    bool refused(const std::string& problem, int64_t nowMs)
    {
        lastMs_ = nowMs;
        return said_.insert(problem).second;
    }
    // A save went through: whether one had been refused before.
    bool succeeded()
    {
        const bool after = lastMs_.has_value();
        lastMs_.reset();
        said_.clear();
        return after;
    }

private:
    std::optional<int64_t> lastMs_;
    std::set<std::string> said_;
};

} // namespace pm::launcher
