// The sound routine and the music switch: where a file is looked for, silence
// when it is found nowhere, the device closed whatever happens, and a device
// error stopping the handler that played the sound.
#include "support/DrawScript.h"
#include "support/Fakes.h"
#include "support/Statements.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pm::test {
namespace {

using Log = std::vector<std::string>;

// Shared by the two vote rows of the device error test: it goes on display before the click and
// must still be the caption after the throw.
constexpr const char* statement = "Potholes are a matter of national pride";

// Runs the test inside another current folder and goes back at the end.
class InFolder {
public:
    // The old folder is read in the initialiser, before the body changes it. If the change throws,
    // the destructor does not run, which is right because the folder has not moved.
    explicit InFolder(const std::filesystem::path& folder) : saved_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    // The current folder belongs to the whole process, so without this step later tests would look
    // up bare file names in this test's folder.
    ~InFolder() { std::filesystem::current_path(saved_); }
    // A copy would put the folder back a second time, at a moment of its own.
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path saved_;
};

class SoundRoutine : public ::testing::Test {
protected:
    // The tests here call the pet's methods without stt, so the value that start-up gives to
    // shownStatement is set by hand.
    SoundRoutine() { pet.shownStatement = "******"; }
    std::string installed(const std::string& name) const { return (rig.dir / "install" / name).string(); }

    PetRig rig;
    Ploxby& pet = rig.pet;
    TempDir current;  // the program's current folder
    // Must stay below current: members are built in order and destroyed in reverse, so the folder
    // exists before it is entered and is left before it is destroyed.
    InFolder inCurrent{current.path()};
};

// The first two flags say where a copy of the file lies, the last two which open entry is
// expected. With both of the last two false the log must stay empty.
struct LookupCase {
    const char* name;
    bool installedCopy, currentCopy;
    bool expectInstalled, expectBare;
};

TEST_F(SoundRoutine, PrefersTheInstallFolderThenTheCurrentFolderElseSilence)
{
    const LookupCase cases[] = {
        {"both: the installed one", true, true, true, false},
        {"installed only", true, false, true, false},
        {"current folder only: the bare name", false, true, false, true},
        {"neither: nothing opened, played or closed", false, false, false, false},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One rig serves all rows, so the copies of the row before have to go; otherwise the third
        // row would still find the installed file of the second. Removing a file that is not there
        // is no error, so the first row passes too.
        std::filesystem::remove(rig.dir / "install/hit1.pbx");
        std::filesystem::remove(current / "hit1.pbx");
        if (c.installedCopy)
            rig.dir.write("install/hit1.pbx", "RIFF");
        if (c.currentCopy)
            current.write("hit1.pbx", "RIFF");
        rig.effects.log.clear();
        pet.soundFile = "hit1.pbx";
        pet.sd();
        // Stays empty for the last row, so the comparison also rules out a lone "close" when there
        // was nothing to open.
        Log expected;
        if (c.expectInstalled)
            expected = {"open " + installed("hit1.pbx"), "play wait", "close"};
        if (c.expectBare)
            expected = {"open hit1.pbx", "play wait", "close"};
        EXPECT_EQ(rig.effects.log, expected);
    }
    EXPECT_TRUE(rig.music.log.empty());
}

// The test runs prepare while the device still works, then click with the device failing, then
// stoppedAtTheSound on the state the exception left behind.
struct FailingHandler {
    const char* name;
    const char* sound;
    std::function<void(PetRig&)> prepare;
    std::function<void(Ploxby&)> click;
    std::function<void(const PetRig&)> stoppedAtTheSound;
};

TEST_F(SoundRoutine, PutsWhatWasDrawnOnTheScreenBeforeTheInterfaceWaits)
{
    rig.dir.write("install/eat.pbx", "RIFF");
    // No drawing count can be -1, so a hook that never ran is told apart from one that ran before
    // anything was shown.
    int shownBeforePlay = -1;
    rig.effects.duringPlay = [&] { shownBeforePlay = rig.host.drawingsShown; };
    pet.soundFile = "eat.pbx";
    pet.sd();
    EXPECT_EQ(shownBeforePlay, 1);

    pet.soundFile = "missing.pbx";  // silence holds nothing up: nothing to show
    pet.sd();
    EXPECT_EQ(rig.host.drawingsShown, 1);
}

TEST_F(SoundRoutine, DeviceErrorClosesThePlayerAndStopsTheHandlerAtTheSound)
{
    // The vote rows capture this lambda by reference, so it has to be declared before the table
    // and live as long as it does.
    auto showStatement = [&](PetRig& r, const char* area, int32_t stance) {
        putStatementOnDisplay(r, area, statement, stance);
        r.pet.showVoiceLine();
    };
    const FailingHandler handlers[] = {
        {"laser", "laser.pbx", [](PetRig& r) { script(r.random, {{2, 0}, {2, 0}}); },
         [](Ploxby& p) { p.lazer(); },
         [](const PetRig& r) {
             EXPECT_EQ(r.pet.MBSprite1.CurrentPose(), Pose::weaponHit);  // the hit pose is on the screen
             EXPECT_FALSE(r.host.changed.empty());
             EXPECT_EQ(r.pet.weapon, 1);
             EXPECT_EQ(r.pet.health, 100);
             EXPECT_EQ(r.pet.popular, 0);
             EXPECT_EQ(r.host.shownCaption, "Before");
         }},
        {"vote for", "here.pbx", [&](PetRig& r) { showStatement(r, "europe", -3); },
         [](Ploxby& p) { p.adpop(); },
         [](const PetRig& r) {
             // Stance -3, voted for, takes popular from 0 to 3. The score of the area and
             // statementJudged are untouched, which shows that the handler got no further than the
             // sound.
             EXPECT_EQ(r.pet.popular, 3);  // raised before the sound
             EXPECT_EQ(r.pet.europe, 0);
             EXPECT_FALSE(r.pet.statementJudged);
             EXPECT_EQ(r.host.shownCaption, statement);
             EXPECT_EQ(r.host.shownColour, colors::maroon);
         }},
        {"vote against", "bad.pbx", [&](PetRig& r) { showStatement(r, "social", 2); },
         [](Ploxby& p) { p.frowny(); },
         [](const PetRig& r) {
             EXPECT_EQ(r.pet.popular, -2);  // lowered before the sound
             EXPECT_EQ(r.pet.social, 0);
             EXPECT_FALSE(r.pet.statementJudged);
             EXPECT_EQ(r.host.shownCaption, statement);
             EXPECT_EQ(r.host.shownColour, colors::maroon);
         }},
        {"kick", "hit1.pbx",
         [](PetRig& r) { script(r.random, {{10, 0}, {20, 0}, {40, 0}, {5, 0}}); },
         [](Ploxby& p) { p.kikit(); },
         [](const PetRig& r) { EXPECT_TRUE(r.pet.ballInPlay); }},
    };
    for (const FailingHandler& h : handlers) {
        SCOPED_TRACE(h.name);
        // A new rig for each row, because the exception leaves the pet halfway through a handler.
        PetRig r;
        r.pet.shownStatement = "******";
        r.pet.voiceLine = "Before";
        // Puts a known caption on the screen. The laser row expects to find it unchanged; the vote
        // rows replace it with the statement in prepare.
        r.pet.showVoiceLine();
        r.pet.sounds = true;
        // Without the file the routine would be silent, never reach the device, and nothing would
        // be thrown.
        r.dir.write(std::string("install/") + h.sound, "RIFF");
        ASSERT_NO_FATAL_FAILURE(h.prepare(r));
        r.effects.failOnOpen = true;
        EXPECT_THROW(h.click(r.pet), DeviceError);
        // There is no "play" between the two entries: the open failed, and the player was closed
        // all the same before the exception reached the test.
        const Log expected = {"open " + (r.dir / "install" / h.sound).string(), "close"};
        EXPECT_EQ(r.effects.log, expected);
        EXPECT_TRUE(r.random.done());
        h.stoppedAtTheSound(r);
    }
}

// A damaged file is reported by the first handler that plays it; from then on
// it is silence, so the user is not shown a new error box at every bite.
TEST_F(SoundRoutine, AFileThatCannotBePlayedIsReportedOnceAndSilentAfter)
{
    rig.dir.write("install/eat.pbx", "not a sound");
    rig.effects.failOnOpen = true;
    pet.soundFile = "eat.pbx";
    EXPECT_THROW(pet.sd(), DeviceError);
    const Log once = {"open " + installed("eat.pbx"), "close"};
    EXPECT_EQ(rig.effects.log, once);
    // The device would still fail, yet the log does not grow: the file is not even opened again,
    // and an exception here would fail the test.
    pet.sd();
    pet.sd();
    EXPECT_EQ(rig.effects.log, once);

    // Another file still plays.
    rig.effects.failOnOpen = false;
    rig.dir.write("install/hit1.pbx", "RIFF");
    pet.soundFile = "hit1.pbx";
    pet.sd();
    // The three new entries are the open, the waiting play and the close of the good file, so the
    // log goes from two to five.
    EXPECT_EQ(rig.effects.log.size(), once.size() + 3);

    // The music the same way.
    rig.dir.write("install/things.mid", "garbage");
    rig.music.failOnOpen = true;
    pet.sounds = true;
    EXPECT_THROW(pet.setMusicBox(true), DeviceError);
    // Counted after the failed start, so that the check below sees just what the untick and the
    // second tick add.
    const std::size_t tries = rig.music.log.size();
    pet.setMusicBox(false);
    pet.setMusicBox(true);
    EXPECT_EQ(rig.music.log.size(), tries + 1) << "only the close of the unticked box";
}

// --- the music box ----------------------------------------------------------------------

TEST_F(SoundRoutine, MusicBoxStartsTheInstalledPieceWithoutWaitingAndStopsItWhenUnticked)
{
    rig.dir.write("install/things.mid", "MThd");
    current.write("things.mid", "MThd");
    pet.sounds = true;
    pet.setMusicBox(true);
    const std::string open = "open " + installed("things.mid");
    // Plain "play", not "play wait" as for an effect, and no "close" yet: the piece goes on until
    // the box is unticked.
    EXPECT_EQ(rig.music.log, (Log{open, "play"}));
    pet.setMusicBox(false);
    EXPECT_EQ(rig.music.log, (Log{open, "play", "close"}));
    pet.setMusicBox(true);  // ticked again: from the beginning
    EXPECT_EQ(rig.music.log, (Log{open, "play", "close", open, "play"}));
    EXPECT_TRUE(rig.effects.log.empty());
}

TEST_F(SoundRoutine, MusicBoxFallsBackToTheCurrentFolderElsePlaysNothing)
{
    pet.sounds = true;
    pet.setMusicBox(true);
    pet.setMusicBox(false);
    EXPECT_EQ(rig.music.log, (Log{"close"}));  // closing what is not open is harmless

    // The file appears after a tick that found nothing, so this also shows that a missing piece is
    // looked for again, unlike one that failed to play.
    current.write("things.mid", "MThd");
    rig.music.log.clear();
    pet.setMusicBox(true);
    EXPECT_EQ(rig.music.log, (Log{"open things.mid", "play"}));
}

TEST_F(SoundRoutine, MusicBoxDoesNothingWithSoundsOffSoAPlayingPiecePlaysOn)
{
    rig.dir.write("install/things.mid", "MThd");
    // With sounds off even the untick is ignored; with sounds on it would log a "close", as in the
    // test above.
    pet.sounds = false;
    pet.setMusicBox(true);
    pet.setMusicBox(false);
    EXPECT_TRUE(rig.music.log.empty());

    pet.sounds = true;
    pet.setMusicBox(true);
    pet.sounds = false;  // switched off in the help window
    pet.setMusicBox(false);
    EXPECT_EQ(rig.music.log, (Log{"open " + installed("things.mid"), "play"}));
}

} // namespace
} // namespace pm::test
