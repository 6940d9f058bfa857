// When the pet writes himself to the settings file while he runs, so that a
// run that ends without a word (a crash, a kill, a machine switched off) loses
// little. It rides on the life tick and has no timer of its own: each tick
// asks it whether a save is due.
//
//   * After something the user did, the save comes once the user has been
//     still for a moment, and never later than a few seconds after the first
//     unsaved action: a burst of clicks costs one write.
//   * The pet's own drift (hunger, health, scores moved by the ticks) is
//     written at most once every five minutes.
//   * Nothing is written while what the file holds is what the pet is.
//
// Times are milliseconds of the pet's clock. A clock that jumps back (a change
// of summer time, the user setting it) starts the waits afresh rather than
// stopping the saves.
#pragma once

#include <cstdint>
#include <optional>

namespace pm {

class SaveSchedule {
public:
    static constexpr int64_t quietAfterAction = 2'000;
    static constexpr int64_t longestActionWait = 5'000;
    static constexpr int64_t driftInterval = 5 * 60'000;

    // The run starts with the file and the pet alike.
    void start(int64_t now);
    void userActed(int64_t now);
    // Whether to save on this tick; unsaved says whether the pet differs from
    // what was last written.
    bool due(int64_t now, bool unsaved);
    // A save was written or tried: either way the next one waits its turn.
    void saved(int64_t now);

private:
    int64_t lastSave_ = 0;
    std::optional<int64_t> firstAction_;
    int64_t lastAction_ = 0;
};

} // namespace pm
