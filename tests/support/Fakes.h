// Test stand-ins for what the pet's core reaches outside itself: a scripted
// random source that checks every draw's bound, a clock set by hand, a
// recording window host and recording media players, and a fixture that puts
// a Ploxby on a fresh settings folder.
#pragma once

#include "pet/PetHost.h"
#include "pet/Ploxby.h"
#include "system/Clock.h"
#include "media/MediaPlayer.h"
#include "system/Random.h"
#include "support/Poses.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pm::test {

// Every draw must have been expected, with its bound: expect(50, 1) means the
// next draw is Random(50) and yields 1. A draw with another bound, or one
// nobody expected, fails the test at once. With fallback set, unexpected draws
// are answered by a real generator instead (for long runs that script only
// what matters).
class ScriptedRandom : public Random {
public:
    ScriptedRandom& expect(uint32_t bound, int32_t value);
    int32_t draw(uint32_t n) override;
    void randomize(uint32_t) override {}
    bool done() const { return script_.empty(); }
    std::size_t pending() const { return script_.size(); }
    // Answer draws beyond the script with 0 (or with a seeded generator).
    void allowUnscripted(std::optional<uint32_t> seed = std::nullopt);
    // Back to failing on draws beyond the script, once a start-up whose draws
    // do not matter to the test is over.
    void requireScripted()
    {
        unscripted_ = false;
        fallback_.reset();
    }
    const std::vector<uint32_t>& bounds() const { return bounds_; }

private:
    std::deque<std::pair<uint32_t, int32_t>> script_;
    std::vector<uint32_t> bounds_;  // every bound drawn, in order
    bool unscripted_ = false;
    std::optional<LcgRandom> fallback_;
};

class FixedClock : public Clock {
public:
    DateTime time{2026, 6, 15, 14, 30, 0, 0};
    DateTime now() override { return time; }
    void set(uint16_t hour, uint16_t minute, uint16_t second = 0)
    {
        time.hour = hour;
        time.minute = minute;
        time.second = second;
    }
    // Moves the clock on by ms milliseconds (within one day is enough for tests).
    void advance(int ms);
};

class FakeHost : public PetHost {
public:
    void showVoice(const Text& caption, Pixel colour) override
    {
        shownCaption = caption.str();
        shownColour = colour;
        ++voiceShows;
    }
    void surfaceChanged(Rect area) override { changed.push_back(area); }
    void repaintNow() override { ++repaints; }
    void showDrawingNow() override { ++drawingsShown; }
    void setStayOnTop(bool onTop) override { stayOnTop = onTop; }
    void musicBoxUnticked() override { ++musicUnticks; }
    void showBackdrop() override { backdropShown = true; }
    void hideBackdrop() override { backdropShown = false; }
    void bringToFront() override { ++fronts; }
    void quit() override { ++quits; }
    bool askYesNo(const std::string& caption, const std::string& text) override
    {
        questions.push_back({caption, text});
        return onQuestion ? onQuestion() : answer;
    }
    bool confirm(const std::string& caption, const std::string& text) override
    {
        confirmations.push_back({caption, text});
        return confirmAnswer;
    }
    void reportError(const std::string& message) override { errors.push_back(message); }
    std::optional<std::string> runForumDialog() override { return forumAnswer; }
    int runSponsorDialog() override { return sponsorAnswer; }
    void runHelpWindow() override
    {
        ++helpVisits;
        if (duringHelp)
            duringHelp();
    }
    bool turnSpeechOver() override { return speaking = !speaking; }

    std::string shownCaption;
    Pixel shownColour = 0;
    int voiceShows = 0;
    std::vector<Rect> changed;
    int repaints = 0;
    int drawingsShown = 0;
    std::optional<bool> stayOnTop;
    int musicUnticks = 0;
    bool backdropShown = false;
    int fronts = 0;
    int quits = 0;
    std::vector<std::pair<std::string, std::string>> questions;
    bool answer = true;
    std::function<bool()> onQuestion;  // runs while the question is "open"
    std::vector<std::pair<std::string, std::string>> confirmations;
    bool confirmAnswer = false;
    std::vector<std::string> errors;
    std::optional<std::string> forumAnswer;
    int sponsorAnswer = -1;
    int helpVisits = 0;
    std::function<void()> duringHelp;  // what the user does in the help window
    bool speaking = false;  // the speechmaker's box
};

class FakePlayer : public MediaPlayer {
public:
    void open(const std::string& fileName) override;
    void play(bool wait) override;
    void close() override { log.push_back("close"); }
    void setNotify(bool on) override { notify = on; }
    Completion completion() const override { return Completion::Successful; }

    std::vector<std::string> log;  // "open <file>", "play wait", "play", "close"
    std::function<void()> duringPlay;  // runs while a waited play "plays"
    bool failOnOpen = false;
    bool notify = false;
};

// A fresh temporary folder, removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    void write(const std::string& name, const std::string& text) const;
    std::string read(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// A pet on a fresh settings folder, with scripted draws and a fixed clock.
// Sprites hold small plain sheets; nothing is drawn to a screen.
struct PetRig {
    PetRig();
    // Writes a settings file holding these "pimbo1" keys (others missing).
    void writeSettings(const std::string& text) const;
    std::string settings() const;
    TempDir dir;
    ScriptedRandom random;
    FixedClock clock;
    FakeHost host;
    FakePlayer effects;
    FakePlayer music;
    Ploxby pet;
};

} // namespace pm::test
