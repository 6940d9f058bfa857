// Tspkfrm, the speechmaker: a window created at start-up and never shown,
// which carries the speech (its own player and the check box "sp" that says
// whether the speech is on). It steps the speech when the box changes, when
// the playing clip ends and, after a player error, once more a second later;
// nothing wakes it in between. A clip that cannot be played is shown in the
// standard error box once; the speech then draws others in its place.
#pragma once

#include "services/SdlMediaPlayer.h"
#include "policy/Speech.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QTimer;

namespace pm {

class SpeechWindow : public QWidget {
    Q_OBJECT
public:
    SpeechWindow(Random& random, Clock& clock, const std::filesystem::path& installDir);

    QCheckBox* sp() const { return sp_; }
    const Speechmaker& speech() const { return speech_; }
    // The window the speech's error box opens beside: the pet's.
    void setSpeaker(QWidget* pet) { speaker_ = pet; }

signals:
    // The clip sounding has changed (0: none sounds now).
    void clipSoundingChanged(int clip);

private:
    void step();
    void clipEnded();
    // Runs a step of the speech and sets the timers for what it started.
    template <class Step>
    void run(Step&& step);

    SdlMediaPlayer mediaPlayer1_{SdlMediaPlayer::Kind::Wave};
    Speechmaker speech_;
    QCheckBox* sp_;
    QTimer* clipEnd_;  // fires when the playing clip should have ended
    QTimer* retry_;    // a second after a player error
    QPointer<QWidget> speaker_;
};

} // namespace pm
