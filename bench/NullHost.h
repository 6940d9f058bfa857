// Stand-ins for the window and the players in benchmarks: they do nothing, so
// a measurement sees only the pet's own work.
#pragma once

#include "pet/PetHost.h"
#include "media/MediaPlayer.h"

#include <optional>
#include <string>

namespace pm::bench {

// Calls that would wait for the user return at once with a fixed value. A benchmark chooses the
// path the pet takes by setting answer and idea beforehand.
class NullHost final : public PetHost {
public:
    void showVoice(const Text&, Pixel) override {}
    void surfaceChanged(Rect) override {}
    void repaintNow() override {}
    void showDrawingNow() override {}
    void setStayOnTop(bool) override {}
    void musicBoxUnticked() override {}
    void showBackdrop() override {}
    void hideBackdrop() override {}
    void bringToFront() override {}
    void quit() override {}
    bool askYesNo(const std::string&, const std::string&) override { return answer; }
    // Unlike askYesNo, this does not follow answer: it agrees even when answer is false.
    bool confirm(const std::string&, const std::string&) override { return true; }
    void reportError(const std::string&) override {}
    std::optional<std::string> runForumDialog() override { return idea; }
    int runSponsorDialog() override { return -1; }
    void runHelpWindow() override {}
    bool turnSpeechOver() override { return false; }

    bool answer = true;
    // Empty unless set, so runForumDialog then returns no text.
    std::optional<std::string> idea;
};

// Reports success whether or not anything was opened or played, so code that checks completion
// never sees a failure or a wait.
class NullPlayer final : public MediaPlayer {
public:
    void open(const std::string&) override {}
    void play(bool) override {}
    void close() override {}
    void setNotify(bool) override {}
    Completion completion() const override { return Completion::Successful; }
};

} // namespace pm::bench
