// Why the pet was started, and which of the launcher's rules that start
// follows; and whether anybody asked for him at all. The launcher pimboload starts the pet for one reason at a time (the
// login, a news briefing, the parliamentary day or the idle desktop) and says
// which in the environment variable POCKETMIN_STARTED_BY; pimdoze passes its
// environment on untouched. A pet told why it was started follows that
// reason's rule only, whatever else is ticked: a login start is a plain pet, a
// briefing pet leaves after the briefing and never blacks out the desktop, and
// an idle pet stays on its black backdrop until the user closes him. A pet told
// nothing ("loader" set by another screen saver or by hand) follows every rule
// its mode keys ask for, as it always has.
#pragma once

#include <string_view>

namespace pm::launcher {

enum class Reason { None, Login, News, Parliament, Idle };

// "the login", "the news briefing"... for the launcher's notes.
const char* describe(Reason reason);

inline constexpr const char* startedByVariable = "POCKETMIN_STARTED_BY";
// Set to "1" by pimdoze: the pet comes up because a screen saver ran it, not
// by the user's hand, so he shows without taking the keyboard. It says no
// reason: an untold pet still follows every rule its mode keys ask for.
inline constexpr const char* notByHandVariable = "POCKETMIN_NOT_BY_HAND";

// The variable's value for a reason: "login", "news", "parliament", "idle";
// empty for None.
const char* startedByValue(Reason reason);
// The reason a value names; None for anything else.
Reason parseStartedBy(std::string_view value);
// The reason in this program's environment, or None.
Reason startedByFromEnvironment();
// Whether this program was started by something other than the user's hand:
// a reason in POCKETMIN_STARTED_BY, or POCKETMIN_NOT_BY_HAND set to "1".
bool startedUnasked();

// The launcher's three rules for a run, each already with "loader" and its
// mode key taken into account.
struct LauncherRules {
    bool backdrop = false;    // the black backdrop behind the pet (scsav)
    bool briefing = false;    // a statement at every tick, and the end after minute 2 (newsb)
    bool parliament = false;  // the end at a random tick (parl)
    bool operator==(const LauncherRules&) const = default;
};

LauncherRules launcherRules(Reason startedBy, bool loader, bool scsav, bool newsb, bool parl);

} // namespace pm::launcher
