// Whether the window the user works in fills the screen: the active window
// (_NET_ACTIVE_WINDOW of the root) in the full-screen state
// (_NET_WM_STATE_FULLSCREEN). Watched on a connection of its own to the X
// display, woken only by property changes of the root and of the active
// window; nothing is polled. The pet and the launcher both use it. Where there
// is no X display (Wayland without XWayland, the offscreen platform) it is
// never active.
#pragma once

#include <QObject>

#include <cstdint>

class QSocketNotifier;
struct xcb_connection_t;

namespace pm {

class FullScreenWatch : public QObject {
    Q_OBJECT
public:
    explicit FullScreenWatch(QObject* parent = nullptr);
    ~FullScreenWatch() override;

    // Whether an X display could be watched.
    bool available() const { return connection_ != nullptr; }
    bool active() const { return active_; }

signals:
    void changed(bool fullScreen);

private:
    void readEvents();
    void look();
    void watch(uint32_t window);
    uint32_t atom(const char* name);

    xcb_connection_t* connection_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    uint32_t root_ = 0;
    uint32_t activeAtom_ = 0, stateAtom_ = 0, fullScreenAtom_ = 0;
    uint32_t watched_ = 0;  // the active window whose state is followed
    bool active_ = false;
};

} // namespace pm
