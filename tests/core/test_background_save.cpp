// The running pet keeps the settings file up to date by himself: what the user
// did is in the file within a few seconds, his own drift within five minutes,
// with "running" kept at 1; the last save of a run writes "running" 0 once.
// A folder that refuses the saves is reported once per run.
#include "settings/IniFile.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <utility>

namespace {

using namespace pm;
using pm::test::PetRig;

const char* healthyPet =
    "[pimbo1]\nhealth=70\npopular=10\nhunger=20\nselfsuf=0\nsocial=1\nenvironment=2\n"
    "europe=3\ngeneral=4\neconomic=5\ndefence=6\nsounds=0\n";

// A pet started on a healthy file, saving in the background.
struct Running : PetRig {
    Running()
    {
        writeSettings(healthyPet);
        random.allowUnscripted();
        pet.stt();
        pet.keepSavedInBackground();
        fileId = identity();
    }
    // Each save puts a new file in place: a new inode and a new time. (Two
    // replacements in one tick may hand the first inode back.)
    std::pair<ino_t, long> identity() const
    {
        struct stat st{};
        ::stat((dir / "pimbo.INI").c_str(), &st);
        return {st.st_ino, st.st_mtim.tv_nsec};
    }
    int32_t saved(const char* key) const
    {
        IniFile::clearCache();
        return IniFile(dir / "pimbo.INI").ReadInteger("pimbo1", key, -999);
    }
    // Life ticks for ms milliseconds of the clock; counts the file's
    // replacements and remembers when the last one came.
    void run(int ms)
    {
        for (int t = 0; t < ms; t += 300) {
            clock.advance(300);
            elapsed += 300;
            pet.anim();
            if (const auto now = identity(); now != fileId) {
                fileId = now;
                ++writes;
                lastWriteAt = elapsed;
                healthAtWrite = pet.health;
            }
        }
    }
    std::pair<ino_t, long> fileId;
    int writes = 0;
    int elapsed = 0;
    int lastWriteAt = -1;
    int32_t healthAtWrite = 0;
};

TEST(BackgroundSave, WhatTheUserDidIsInTheFileWithinFiveSecondsInOneWrite)
{
    Running rig;
    rig.run(900);
    for (int click = 0; click < 4; ++click) {  // a burst: four punches
        rig.pet.health -= 5;
        rig.pet.userActed();
        rig.run(300);
    }
    rig.run(6000);
    EXPECT_EQ(rig.writes, 1);
    EXPECT_LE(rig.lastWriteAt, 900 + 1200 + 5000);
    EXPECT_EQ(rig.saved("health"), rig.healthAtWrite);
    EXPECT_LE(rig.saved("health"), 50);
    EXPECT_EQ(rig.saved("running"), 1);
}

TEST(BackgroundSave, DriftIsWrittenEveryFiveMinutesAndNotBefore)
{
    Running rig;
    rig.pet.hunger = 33;  // as the ticks move him, not the user
    rig.run(299'700);
    EXPECT_EQ(rig.writes, 0);
    rig.run(600);
    EXPECT_EQ(rig.writes, 1);
    EXPECT_EQ(rig.saved("hunger"), rig.pet.hunger);
    EXPECT_EQ(rig.saved("running"), 1);
}

TEST(BackgroundSave, ARefusedFolderIsReportedOnceAndTheCloseStillAsks)
{
    Running rig;
    ::chmod((rig.dir / "pimbo.INI").c_str(), 0444);
    for (int i = 0; i < 3; ++i) {
        rig.pet.health -= 5;
        rig.pet.userActed();
        rig.run(6000);
    }
    rig.pet.hunger += 9;
    rig.run(301'000);
    EXPECT_EQ(rig.host.errors.size(), 1u);
    rig.host.confirmAnswer = false;
    EXPECT_FALSE(rig.pet.closy());
    ASSERT_EQ(rig.host.confirmations.size(), 1u);
    EXPECT_NE(rig.host.confirmations[0].second.find("Quit without saving?"), std::string::npos);
}

TEST(BackgroundSave, TheLastSaveMarksTheRunEndedOnceAndStopsTheBackgroundSaves)
{
    Running rig;
    rig.pet.health = 41;
    EXPECT_EQ(rig.pet.finalSave(), std::nullopt);
    EXPECT_EQ(rig.saved("health"), 41);
    EXPECT_EQ(rig.saved("running"), 0);
    rig.pet.health = 12;
    rig.pet.userActed();
    EXPECT_EQ(rig.pet.finalSave(), std::nullopt);
    rig.run(6000);
    EXPECT_EQ(rig.saved("health"), 41);
    EXPECT_EQ(rig.saved("running"), 0);
}

// The session asks for a save and may yet cancel its end: the pet runs on.
TEST(BackgroundSave, ASaveAskedForKeepsTheRunGoing)
{
    Running rig;
    rig.pet.health = 44;
    EXPECT_EQ(rig.pet.saveNow(), std::nullopt);
    EXPECT_EQ(rig.saved("health"), 44);
    EXPECT_EQ(rig.saved("running"), 1);
}

TEST(BackgroundSave, APetUnderTestWritesOnlyWhenTold)
{
    PetRig rig;
    rig.writeSettings(healthyPet);
    rig.random.allowUnscripted();
    rig.pet.stt();
    const std::string before = rig.settings();
    rig.pet.health = 3;
    rig.pet.userActed();
    for (int i = 0; i < 30; ++i) {
        rig.clock.advance(300);
        rig.pet.anim();
    }
    EXPECT_EQ(rig.settings(), before);
}

} // namespace
