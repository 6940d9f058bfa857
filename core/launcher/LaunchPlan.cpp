#include "launcher/LaunchPlan.h"

#include <algorithm>

namespace pm::launcher {

namespace {

// One of span days from firstDay on, and a minute of it; on today itself only a
// minute still to come (or the present one).
Moment drawParliament(Moment today, int64_t firstDay, int32_t span, Random& random)
{
    const int64_t day = firstDay + random(static_cast<uint32_t>(span));
    if (day == today.day)
        return {day, today.minute + random(static_cast<uint32_t>(minutesPerDay - today.minute))};
    return {day, random(minutesPerDay)};
}

} // namespace

Decision LaunchPlan::decide(const PlanInputs& in, Random& random)
{
    const Modes& modes = in.modes;
    const DateTime& now = in.now;
    const std::optional<int64_t>& idleMs = in.idleMs;
    Decision decision;
    const Moment here = momentOf(now);
    Reason due = Reason::None;
    auto give = [&](Reason reason) {
        if (due == Reason::None)
            due = reason;
    };
    auto wakeIn = [&](int64_t ms) { decision.sleepMs = std::min(decision.sleepMs, ms); };
    decision.sleepMs = longestSleepMs;

    if (!loginDone_) {
        loginDone_ = true;
        if (modes.startup)
            give(Reason::Login);
    }

    if (modes.newsb) {
        const int64_t hour = here.day * 24 + now.hour;
        if (now.minute < newsWindowMinutes && briefedHour_ != hour) {
            briefedHour_ = hour;
            give(Reason::News);
        }
        const int64_t intoHour = (now.minute * 60 + now.second) * 1000 + now.msec;
        wakeIn(3'600'000 - intoHour + wakeMarginMs);
    }

    if (modes.parl) {
        // A first draw takes one of span days from today on, a draw after an
        // appearance one of span days from tomorrow on.
        const int32_t span = std::max<int32_t>(modes.randays, 1);
        auto usable = [&](const std::optional<Moment>& m) {
            return m && m->day >= here.day && m->day <= here.day + span;
        };
        Moment next;
        if (usable(modes.parlday)) {
            next = *modes.parlday;
        } else if (usable(drawn_)) {
            next = *drawn_;
            decision.newParlday = next;  // the file lost it: keep it again
        } else {
            next = drawParliament(here, here.day, span, random);
            decision.newParlday = next;
        }
        if (next <= here) {
            give(Reason::Parliament);
            next = drawParliament(here, here.day + 1, span, random);
            decision.newParlday = next;
        }
        drawn_ = next;
        wakeIn(millisecondsUntil(now, next) + wakeMarginMs);
    }

    bool idleFellDue = false;
    bool userActive = false;
    if (modes.scsav) {
        if (idleMs) {
            // A drop of the idle time is the user at work: a new period begins.
            const int64_t thresholdMs = int64_t{modes.savtim} * 60'000;
            userActive = *idleMs < thresholdMs || (lastIdleMs_ && *idleMs < *lastIdleMs_);
            if (userActive) {
                idleGiven_ = false;
                idlePassedOver_ = false;
            }
            // A period passed over for another pet gets its own once he is gone.
            if (*idleMs >= thresholdMs && (!idleGiven_ || (idlePassedOver_ && !in.petRunning))) {
                idleGiven_ = true;
                idlePassedOver_ = false;
                idleFellDue = true;
                give(Reason::Idle);
            }
            lastIdleMs_ = idleMs;
        }
        decision.wantsIdle = true;
        wakeIn(idlePollMs);
    } else {
        idleGiven_ = false;
        idlePassedOver_ = false;
        lastIdleMs_.reset();
    }

    // A start that waited for a full-screen window comes when nothing newer is
    // due; a briefing only while its hour's minutes last.
    if (waiting_ == Reason::News
        && (here.day * 24 + now.hour != waitingHour_ || now.minute > newsWindowMinutes))
        waiting_ = Reason::None;
    // An idle start that waited: the desktop is no longer idle once the user
    // has been at it.
    if (waiting_ == Reason::Idle && (userActive || !modes.scsav))
        waiting_ = Reason::None;
    if (due == Reason::None)
        due = waiting_;
    waiting_ = Reason::None;
    if (due != Reason::None && (in.courtesy.quiet || in.courtesy.startWaits)) {
        decision.held = due;
        decision.holdFor = in.courtesy.quiet ? Hold::Quiet : Hold::FullScreen;
        if (!in.courtesy.quiet) {
            waiting_ = due;
            waitingHour_ = here.day * 24 + now.hour;
        }
        due = Reason::None;
    }

    decision.stop = !modes.startup && !modes.scsav && !modes.newsb && !modes.parl;
    if (due != Reason::None) {
        if (in.petRunning)
            decision.skipped = due;
        else
            decision.start = due;
    }
    // The idle period was met by another pet (one up already, or one started
    // for another reason now): the idle start comes when he has gone.
    if (idleFellDue && decision.start != Reason::Idle && decision.held != Reason::Idle)
        idlePassedOver_ = true;
    decision.sleepMs = std::max<int64_t>(decision.sleepMs, wakeMarginMs);
    return decision;
}

} // namespace pm::launcher
