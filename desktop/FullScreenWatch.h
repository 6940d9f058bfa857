// Whether the window the user works in fills the screen: the active window
// (_NET_ACTIVE_WINDOW of the root) in the full-screen state
// (_NET_WM_STATE_FULLSCREEN). Watched on the program's X connection, woken
// only by property changes of the root and of the active window; nothing is
// polled. The pet and the launcher both use it. Where there is no X display
// (Wayland without XWayland) it is never active.
#pragma once

#include <QObject>

#include <cstdint>

namespace pm {

class XConnection;

class FullScreenWatch : public QObject {
    Q_OBJECT
public:
    explicit FullScreenWatch(QObject* parent = nullptr);
    ~FullScreenWatch() override;

    // Whether an X display could be watched.
    bool available() const { return x_ != nullptr; }
    bool active() const { return active_; }

signals:
    void changed(bool fullScreen);

private:
    void look();
    void watch(uint32_t window);

    XConnection* x_ = nullptr;
    uint32_t activeAtom_ = 0, stateAtom_ = 0, fullScreenAtom_ = 0;
    uint32_t watched_ = 0;  // the active window whose state is followed
    uint32_t selected_ = 0;  // the events selected on it for the watch alone
    bool active_ = false;
};

} // namespace pm
