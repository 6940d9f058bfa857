/*
 * Walks the arguments from left to right, and the first one that settles the matter ends the walk:
 * "--help --bogus" prints the help, "--bogus --help" is refused. For the rest, qtOption tells the
 * loop how many arguments to step over. The list itself is only read, so QApplication still finds
 * its options there.
 */
#include "services/CommandLine.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#ifndef POCKETMIN_VERSION
#define POCKETMIN_VERSION "unknown"
#endif

namespace pm {

namespace {

constexpr const char* usage =
    "Usage: pimbopet [--help] [--version]\n"
    "\n"
    "Pocketmin: Pimbo Ploxby, a caricature Prime Minister, in a small window on\n"
    "top of the desktop. His state lives in pimbo.INI in the settings folder\n"
    "($POCKETMIN_CONFIG_DIR, else $XDG_CONFIG_HOME/pocketmin). Starting the pet\n"
    "while he runs brings the running one to the front.\n"
    "\n"
    "  -h, --help     show this help and end\n"
    "  -v, --version  show the version and end\n";

// Qt's own options, which QApplication reads and takes out of the list.
constexpr std::string_view qtWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet",
    "name", "title", "qmljsdebugger"};
constexpr std::string_view qtFlags[] = {"reverse", "sync", "nograb", "dograb", "widgetcount"};

// How many arguments a Qt option takes up, itself included; 0 when it is none.
int qtOption(std::string_view arg, bool hasNext)
{
    if (arg.size() < 2 || arg[0] != '-')
        return 0;
    // One dash or two: "-style" and "--style" both leave "style".
    arg.remove_prefix(arg.substr(0, 2) == "--" ? 2 : 1);
    const auto equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    // "-style=fusion" takes up one argument, "-style fusion" two; a closing "-style" with no value
    // gives 0 and is refused.
    for (const std::string_view option : qtWithValue)
        if (name == option)
            return equals != std::string_view::npos ? 1 : (hasNext ? 2 : 0);
    // Compared whole, "=" included, so "-sync=1" is no flag.
    for (const std::string_view option : qtFlags)
        if (arg == option)
            return 1;
    return 0;
}

} // namespace

std::optional<int> readCommandLine(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (arg == "--version" || arg == "-v") {
            std::printf("pimbopet (Pocketmin) %s\n", POCKETMIN_VERSION);
            return 0;
        }
        if (const int taken = qtOption(arg, i + 1 < argc)) {
            // The loop's own step counts for one: with 2 taken, i moves past the value too.
            i += taken - 1;
            continue;
        }
        // A lone "-" is called an argument, "-x" an option.
        std::fprintf(stderr, "pimbopet: unknown %s \"%s\"\nTry \"pimbopet --help\".\n",
                     arg.size() > 1 && arg[0] == '-' ? "option" : "argument", argv[i]);
        return 2;
    }
    return std::nullopt;
}

} // namespace pm
