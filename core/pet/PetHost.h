// What the pet's core asks of the window it lives in. The core decides; the
// window shows: the speech label, the drawing surface, the stay-on-top style,
// the music box, the black backdrop, the end of the program and the modal
// questions and dialogs. Tests stand a recording fake in its place.
#pragma once

#include "media/PixelBuffer.h"
#include "system/Text.h"

#include <optional>
#include <string>

namespace pm {

class PetHost {
public:
    virtual ~PetHost() = default;

    // The speech label VOICE now shows caption on colour.
    virtual void showVoice(const Text& caption, Pixel colour) = 0;
    // A rectangle of the pet window's drawing surface changed.
    virtual void surfaceChanged(Rect area) = 0;
    // The whole window was wiped and must be shown again at once.
    virtual void repaintNow() = 0;
    // What was drawn on the surface goes on the screen now, not at the next
    // turn of the event loop: a sound that is about to hold up the interface
    // must not hide the pose drawn for it.
    virtual void showDrawingNow() = 0;
    // The pet window's stay-on-top style; called on every life tick.
    virtual void setStayOnTop(bool onTop) = 0;
    // The program unticked the music box.
    virtual void musicBoxUnticked() = 0;
    // The black, maximised backdrop window behind the pet.
    virtual void showBackdrop() = 0;
    virtual void hideBackdrop() = 0;
    virtual void bringToFront() = 0;
    // End the program when control returns to the event loop.
    virtual void quit() = 0;
    // A modal Yes/No question asked by the life tick; the pet's timers keep
    // firing while it is open, so ticks run nested inside the one that asked.
    // When the program ends while it is open, it closes with No.
    virtual bool askYesNo(const std::string& caption, const std::string& text) = 0;
    // A plain modal Yes/No question asked outside the ticks.
    virtual bool confirm(const std::string& caption, const std::string& text) = 0;
    // The standard error box, for a failure the program reports and goes past.
    virtual void reportError(const std::string& message) = 0;
    // The policy forum dialog, modal: the text typed on OK, nothing on Cancel.
    virtual std::optional<std::string> runForumDialog() = 0;
    // The sponsor dialog, modal: the list's selected index, -1 when none.
    virtual int runSponsorDialog() = 0;
    // The help window, modal.
    virtual void runHelpWindow() = 0;
    // The Speech button turns the speechmaker's box over: true when the speech
    // is now on, false when it is now off or there is no speechmaker.
    virtual bool turnSpeechOver() = 0;
};

} // namespace pm
