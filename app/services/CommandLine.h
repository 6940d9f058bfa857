// pimbopet's command line, read before the program connects to the display:
// --help and --version print and end the program; anything else that is not
// one of Qt's own options (which Qt takes over, "-session" from a session
// manager among them) is refused with a line on standard error and status 2.
#pragma once

#include <optional>

namespace pm {

// The status to end with at once, or nothing when the pet is to start.
std::optional<int> readCommandLine(int argc, char* argv[]);

} // namespace pm
