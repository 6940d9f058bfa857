/*
 * Carries the reason for a start through the environment as a word, and turns the reason read back
 * into the rules that the run follows.
 */
#include "launcher/StartReason.h"

#include <cstdlib>

namespace pm::launcher {

const char* describe(Reason reason)
{
    switch (reason) {
    case Reason::None: return "nothing";
    case Reason::Login: return "the login";
    case Reason::News: return "the news briefing";
    case Reason::Parliament: return "the parliamentary day";
    case Reason::Idle: return "the idle desktop";
    }
    return "nothing";
}

const char* startedByValue(Reason reason)
{
    switch (reason) {
    case Reason::None: return "";
    case Reason::Login: return "login";
    case Reason::News: return "news";
    case Reason::Parliament: return "parliament";
    case Reason::Idle: return "idle";
    }
    return "";
}

Reason parseStartedBy(std::string_view value)
{
    // Matching against startedByValue keeps both directions in step; a new Reason must join this
    // list too, or its word reads back as None.
    for (Reason reason : {Reason::Login, Reason::News, Reason::Parliament, Reason::Idle})
        if (value == startedByValue(reason))
            return reason;
    return Reason::None;
}

Reason startedByFromEnvironment()
{
    const char* value = std::getenv(startedByVariable);
    return value ? parseStartedBy(value) : Reason::None;
}

bool startedUnasked()
{
    // The raw text is tested, not the parsed reason: an unknown word counts as unasked here
    // although startedByFromEnvironment gives None for it.
    const char* reason = std::getenv(startedByVariable);
    const char* unasked = std::getenv(notByHandVariable);
    return (reason != nullptr && *reason != '\0') || (unasked != nullptr && std::string_view(unasked) == "1");
}

LauncherRules launcherRules(Reason startedBy, bool loader, bool scsav, bool newsb, bool parl)
{
    // With loader and all three modes on, News gives only briefing, Login gives no rule, and None
    // gives all three.
    const auto follows = [&](Reason rule) { return startedBy == Reason::None || startedBy == rule; };
    return {loader && scsav && follows(Reason::Idle), loader && newsb && follows(Reason::News),
            loader && parl && follows(Reason::Parliament)};
}

} // namespace pm::launcher
