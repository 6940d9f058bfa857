// The announcements that frame a generated job title: a prefix is the head and
// ends in a blank, a suffix is the tail and begins with one.
#include "pet/Lines.h"

namespace pm::lines {

namespace {
constexpr Framed prefix(Line text) { return Framed{text, {}, true}; }
constexpr Framed suffix(Line text) { return Framed{{}, text, true}; }
} // namespace

const std::array<Framed, 14> jobFramings = {
    prefix("New government position announced: "),
    prefix("New department set up for the "),
    suffix(" appointed to head new working party"),
    prefix("Report on the future of Britain to be written by the "),
    prefix("New watchdog named: "),
    prefix("Situations vacant - generous expenses: "),
    prefix("Office space wanted in Whitehall for the "),
    prefix("Controversial report filed by the "),
    prefix("WANTED: "),
    prefix("Pimbo Ploxby grants sweeping new powers to the "),
    prefix("New body set up at Westminster under the "),
    suffix(" to report directly to Pimbo"),
    suffix(" given a seat in the Cabinet, says Pimbo Ploxby"),
    prefix("Pimbo announces a new quango headed by the "),
};

} // namespace pm::lines
