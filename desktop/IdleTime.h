// How long the desktop has been idle, from the first of these that answers:
//   1. org.freedesktop.ScreenSaver GetSessionIdleTime on the session bus
//      (KDE Plasma and others; milliseconds);
//   2. org.gnome.Mutter.IdleMonitor GetIdletime (GNOME, also under Wayland);
//   3. the X11 screen-saver extension of $DISPLAY (any X desktop).
// The source that answered last is asked first next time. Nothing is started
// on the bus to answer, and no call waits longer than a second. The X
// question goes over the program's connection (XConnection): one round trip.
// When the X server goes away it answers no more, and the session's end is
// the SessionWatch's to tell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pm {

class IdleTime {
public:
    IdleTime() = default;
    IdleTime(const IdleTime&) = delete;
    IdleTime& operator=(const IdleTime&) = delete;

    // Milliseconds since the user last touched keyboard or mouse, or nothing
    // when no source answers.
    std::optional<int64_t> read();
    // The source that answered the last read, or empty.
    const std::string& source() const { return source_; }

private:
    std::optional<int64_t> ask(int source);
    std::optional<int64_t> askX11();
    int preferred_ = 0;
    std::string source_;
};

} // namespace pm
