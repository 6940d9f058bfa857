/*
 * Answers the pet's random draws from a script, moves its clock by hand, records what it asks of
 * its media players and gives tests a temporary folder. PetRig joins these up: it hands the fakes
 * to a pet whose settings file lies in that folder. Draws queued with expect() are used up from
 * the front, so they must be queued in the order the pet makes them.
 */
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace pm::test {

ScriptedRandom& ScriptedRandom::expect(uint32_t bound, int32_t value)
{
    script_.emplace_back(bound, value);
    return *this;
}

void ScriptedRandom::allowUnscripted(std::optional<uint32_t> seed)
{
    // Without a seed, a generator from an earlier call stays in use; if there is none, extra draws
    // give 0.
    unscripted_ = true;
    if (seed)
        fallback_.emplace(*seed);
}

int32_t ScriptedRandom::draw(uint32_t n)
{
    bounds_.push_back(n);
    if (script_.empty()) {
        if (unscripted_)
            return fallback_ ? fallback_->draw(n) : 0;
        ADD_FAILURE() << "unexpected draw Random(" << n << ")";
        return 0;
    }
    // With expect(50, 40), a draw of Random(6) fails the test and yields 40 % 6 = 4.
    const auto [bound, value] = script_.front();
    script_.pop_front();
    EXPECT_EQ(bound, n) << "draw made with the wrong bound";
    // Stay within the bound asked for, so a faulty draw fails the test rather
    // than indexing past a line pool.
    return bound == n || n == 0 ? value : value % static_cast<int32_t>(n);
}

void FixedClock::advance(int ms)
{
    int total = ((time.hour * 60 + time.minute) * 60 + time.second) * 1000 + time.msec + ms;
    // Past midnight the time wraps and the date stays: 23:59:59.500 plus 1000 ms is 00:00:00.500
    // on the same day.
    total %= 24 * 3600 * 1000;
    time.msec = static_cast<uint16_t>(total % 1000);
    total /= 1000;
    time.second = static_cast<uint16_t>(total % 60);
    total /= 60;
    time.minute = static_cast<uint16_t>(total % 60);
    time.hour = static_cast<uint16_t>(total / 60);
}

void FakePlayer::open(const std::string& fileName)
{
    // Logged before the throw, so a failed open leaves its trace too.
    log.push_back("open " + fileName);
    if (failOnOpen)
        throw DeviceError("The specified device is not open or is not recognized.");
}

void FakePlayer::play(bool wait)
{
    log.push_back(wait ? "play wait" : "play");
    if (wait && duringPlay)
        duringPlay();
}

TempDir::TempDir()
{
    // mkdtemp writes the name it chose over the six X's, so it needs a string it may change.
    std::string pattern = (std::filesystem::temp_directory_path() / "pocketmin-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // A destructor must not throw, so errors are dropped. The owner's rights come back first, as a
    // folder without them could not be emptied.
    std::error_code error;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
}

void TempDir::write(const std::string& name, const std::string& text) const
{
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string TempDir::read(const std::string& name) const
{
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

PixelBuffer plainSheet(int width, int height, Pixel fill)
{
    return PixelBuffer(width, height, fill);
}

} // namespace

PetRig::PetRig()
    : pet(host, random, clock, effects, music,
          PetPaths{dir / "pimbo.INI", dir / "install"})
{
    std::filesystem::create_directories(dir / "install");
    pet.setupSprites(plainSheet(700, 2100, rgb(248, 248, 8)), plainSheet(38, 37, rgb(248, 248, 8)),
                     plainSheet(480, 20, colors::black));
}

void PetRig::writeSettings(const std::string& text) const
{
    dir.write("pimbo.INI", text);
}

std::string PetRig::settings() const
{
    return dir.read("pimbo.INI");
}

} // namespace pm::test
