// The caption strip: while the speech plays, the words of the clip that is
// sounding, white on a black strip at the foot of the pet's picture. The user
// turns it on (it starts off); it shows only while a clip with words sounds,
// so the pet is covered only while he speaks.
#pragma once

#include "Accessibility.h"
#include "policy/SpeechWords.h"

namespace pm {

class CaptionStrip : public LiveLabel {
    Q_OBJECT
public:
    // The strip lies across `parent`, its foot on the line y = bottom.
    CaptionStrip(QWidget* parent, SpeechWords words, int bottom);

    void setOn(bool on);
    bool isOn() const { return on_; }
    // The clip sounding now; 0 when none is.
    void follow(int clip);

private:
    void refresh();

    SpeechWords words_;
    int bottom_;
    bool on_ = false;
    int16_t clip_ = 0;
};

} // namespace pm
