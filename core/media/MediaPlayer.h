// A media player as the pet's handlers use one: open a file, play it (to its
// end when asked to wait), close it. Wave effects and the MIDI music go through
// players of this shape; the real one is built on SDL2_mixer, the tests use a
// recording fake. Errors of the device come out as DeviceError, which the
// program's standard error box shows; the running handler stops there.
#pragma once

#include <stdexcept>
#include <string>

namespace pm {

class DeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MediaPlayer {
public:
    enum class Completion { Successful, Superseded, Aborted, Failure };

    virtual ~MediaPlayer() = default;
    // Closes the device first if it is still open, then opens fileName.
    virtual void open(const std::string& fileName) = 0;
    // Plays from the start. With wait, returns when playing has ended (the
    // whole interface waits with it); otherwise returns at once.
    virtual void play(bool wait) = 0;
    // Stops and closes; nothing happens when nothing is open. Never throws.
    virtual void close() = 0;
    // Whether completion notices are recorded for the next play.
    virtual void setNotify(bool on) = 0;
    // The result of the most recent completion notice; Successful before anything
    // has played.
    virtual Completion completion() const = 0;
};

} // namespace pm
