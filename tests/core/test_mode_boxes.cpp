// The help window's three mode boxes: a ticked box clears the other two, a
// cleared one leaves them alone, and any mode on brings back the login entry.
#include "launcher/Autostart.h"
#include "launcher/ModeBoxes.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace pm::launcher;
using pm::test::TempDir;
namespace fs = std::filesystem;

// One row of the table: the three boxes before a click, the box clicked with its new state, and
// the three boxes expected. The bool triples run Startup, Newsb, Parl.
struct BoxCase {
    const char* name;
    ModeBoxes before;
    ModeBox box;
    bool ticked;
    ModeBoxes after;
};

// Two rows begin with two boxes ticked, so the rule can't rely on only one being on: {false, true,
// true} with Startup ticked must become {true, false, false}. The names also become test names, so
// they must be unique and hold only letters, digits or underscores.
const BoxCase boxCases[] = {
    {"TickStartupAlone", {false, false, false}, ModeBox::Startup, true, {true, false, false}},
    {"TickNewsbClearsStartup", {true, false, false}, ModeBox::Newsb, true, {false, true, false}},
    {"TickParlClearsNewsb", {false, true, false}, ModeBox::Parl, true, {false, false, true}},
    {"TickStartupClearsBothOthers", {false, true, true}, ModeBox::Startup, true, {true, false, false}},
    {"TickAgainChangesNothing", {false, false, true}, ModeBox::Parl, true, {false, false, true}},
    {"ClearLeavesNoMode", {false, true, false}, ModeBox::Newsb, false, {false, false, false}},
    {"ClearLeavesTheOthersAlone", {true, false, true}, ModeBox::Startup, false, {false, false, true}},
    {"ClearAnEmptyBox", {true, false, false}, ModeBox::Parl, false, {true, false, false}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BoxCase's namespace.
// Without it a failure would dump the row's raw bytes.
void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class ModeBoxRule : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ModeBoxRule, TickedClearsTheOtherTwo)
{
    const BoxCase& c = GetParam();
    EXPECT_EQ(boxChanged(c.before, c.box, c.ticked), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModeBoxRule, ::testing::ValuesIn(boxCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModeBoxes, AnyOfTheThreeModesNeedsTheLoginEntry)
{
    EXPECT_FALSE(needsLoginEntry({false, false, false}));
    EXPECT_TRUE(needsLoginEntry({true, false, false}));
    EXPECT_TRUE(needsLoginEntry({false, true, false}));
    EXPECT_TRUE(needsLoginEntry({false, false, true}));
}

TEST(ModeBoxes, SavingAModeBringsBackADeletedLoginEntryAndNoModeLeavesItDeleted)
{
    // Copied into a string because the pointer from getenv need not survive the unsetenv below.
    std::optional<std::string> own;
    if (const char* folder = std::getenv("POCKETMIN_CONFIG_DIR"))
        own = folder;
    unsetenv("POCKETMIN_CONFIG_DIR");
    TempDir dir;
    fs::create_directories(dir / "bin");
    dir.write("bin/pimboload", "");

    // Both calls return false, even the one that writes the entry, so the file checks carry the
    // proof, not the result.
    EXPECT_FALSE(keepLoginEntry({false, false, false}, dir / "autostart", dir / "bin"));
    EXPECT_FALSE(fs::exists(dir / "autostart" / autostartFileName));
    // The test creates only bin, so the autostart folder has to come from keepLoginEntry.
    EXPECT_FALSE(keepLoginEntry({false, true, false}, dir / "autostart", dir / "bin"));
    EXPECT_EQ(dir.read("autostart/pimboload.desktop"), autostartEntry(dir / "bin" / "pimboload"));

    // The environment belongs to the whole process, so later tests need the value back. The checks
    // above are EXPECT, not ASSERT, so a failed one still reaches this.
    if (own)
        setenv("POCKETMIN_CONFIG_DIR", own->c_str(), 1);
}

} // namespace
