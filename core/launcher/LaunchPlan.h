// When the start-up launcher brings the pet up. Each decision is a plain
// function of the mode keys, the clock, the desktop's idle time and whether a
// pet is already running, plus the little the launcher remembers within one
// session: whether the login is behind it, which hour's briefing it has given,
// whether the current idle period has had its pet, and the parliamentary
// moment it drew. The program around it reads the keys and the idle time,
// starts what the decision says (after setting "loader") and sleeps as long as
// it says.
//
//   startup  once, at the first decision of the session (the login);
//   newsb    at the top of every hour: a briefing is due from hh:00 until
//            hh:02, so a wake-up that comes late still gives one, and the pet
//            then stays for what is left of minute 2;
//   parl     at the moment kept in "parlday": a day within randays days (0 or
//            less: every day) and a minute of that day, both drawn at random.
//            A moment that passed today while no launcher ran is kept at once;
//            a day that went by without a session is drawn again. After the
//            appearance the next day is drawn from tomorrow on;
//   scsav    when the idle time reaches savtim minutes, through pimdoze, once
//            per idle period: the next one starts when the idle time drops
//            (the user did something). A period met by a pet up for another
//            reason gets its idle start when that pet has gone, if the user
//            has not come back meanwhile.
// A start that is due while a pet runs is not made, and counts as given: the
// pet is on the desktop already (an idle period's start waits for him to go). With every mode unticked the launcher has
// nothing left to do and ends.
#pragma once

#include "launcher/Modes.h"
#include "launcher/Moment.h"
#include "launcher/StartReason.h"
#include "system/Clock.h"
#include "system/Random.h"

#include <cstdint>
#include <optional>

namespace pm::launcher {

// What the desktop asks of a start that is due. While Pimbo is quiet nothing
// starts, and the start counts as given; while a full-screen window has the
// desktop (and he steps aside for it) the start waits until it leaves full
// screen. A news briefing that waited past its minutes is dropped, and so is
// an idle start once the user has been at the desktop since it fell due.
struct Courtesy {
    bool quiet = false;
    bool startWaits = false;
};
enum class Hold { None, Quiet, FullScreen };

// What a decision goes by: the modes as the file holds them now, the clock,
// the desktop's idle time, whether a pet is up, and what the desktop asks of
// a start (quiet, a full-screen window).
struct PlanInputs {
    Modes modes;
    DateTime now;
    std::optional<int64_t> idleMs;  // nothing when no source answers (or idle mode is off)
    bool petRunning = false;
    Courtesy courtesy;
};

struct Decision {
    // What the pet is started for now; None when nothing is to start. An idle
    // start goes through pimdoze, the screen saver's path.
    Reason start = Reason::None;
    // A start that was due but left alone because a pet is running.
    Reason skipped = Reason::None;
    // A start that was due but held back, and why.
    Reason held = Reason::None;
    Hold holdFor = Hold::None;
    // A newly drawn parliamentary moment, to be kept in the settings file.
    std::optional<Moment> newParlday;
    // Until the next decision: never longer than a minute, so that a change of
    // the modes, a jump of the clock or a resume from suspend is seen soon.
    int64_t sleepMs = 0;
    // Whether the next decision needs the idle time (only while scsav is on).
    bool wantsIdle = false;
    // Every mode is unticked: the launcher ends.
    bool stop = false;
};

class LaunchPlan {
public:
    static constexpr int64_t longestSleepMs = 60'000;
    static constexpr int64_t idlePollMs = 30'000;
    static constexpr int32_t newsWindowMinutes = 2;
    // Wake-ups aim this far past an hour or a drawn minute, so that the clock
    // read on waking is surely past it.
    static constexpr int64_t wakeMarginMs = 50;

    // loginBehind: the launcher was started in the middle of a session (by the
    // idle mode dialog), so its first decision is no login.
    explicit LaunchPlan(bool loginBehind = false) : loginDone_(loginBehind) {}

    Decision decide(const PlanInputs& in, Random& random);
    Decision decide(const Modes& modes, const DateTime& now, std::optional<int64_t> idleMs,
                    bool petRunning, Random& random, Courtesy courtesy = {})
    {
        return decide(PlanInputs{modes, now, idleMs, petRunning, courtesy}, random);
    }

private:
    bool loginDone_ = false;
    std::optional<int64_t> briefedHour_;  // hours since 1970-01-01, local
    bool idleGiven_ = false;
    bool idlePassedOver_ = false;  // the period's start was not made: another pet had the desktop
    std::optional<int64_t> lastIdleMs_;
    std::optional<Moment> drawn_;  // the moment drawn last, in case the file did not keep it
    Reason waiting_ = Reason::None;  // held back for a full-screen window
    int64_t waitingHour_ = 0;        // the hour of a waiting news briefing
};

} // namespace pm::launcher
