// TForm3, the desktop MP: a borderless 15 x 32 window on top of every other,
// the figure of the chooser's MP in it, drifting over every monitor. It takes
// no keyboard focus and stays out of the taskbar. Drag it by its top-left
// corner, release the right button for the chooser, double-click to kill it.
#pragma once

#include "SurfaceView.h"
#include "games/MpRunner.h"

#include <QWidget>

#include <functional>

class QTimer;

namespace pm {

class DensityWatch;
class MpChooser;

class DesktopMpWindow : public QWidget, public MpRunnerHost {
    Q_OBJECT
public:
    DesktopMpWindow(GameServices services, MpChooser& free1);
    ~DesktopMpWindow() override;

    MpRunner& runner() { return runner_; }
    // The chooser that showing him opens.
    MpChooser& chooser() const { return free1_; }
    QTimer* timer() const { return timer1_; }
    // The whole virtual desktop, every monitor.
    static Rect desktop();

    // MpRunnerHost
    void moveWindow(int left, int top) override;
    void resizeWindow(int width, int height) override;
    void surfaceChanged(Rect area) override;
    void showDrawingNow() override;
    void hideWindow() override;
    void showChooser() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool guarded(const std::function<void()>& handler);

    MpChooser& free1_;
    MpRunner runner_;
    SurfaceView view_;
    QTimer* timer1_ = nullptr;
    DensityWatch* densityWatch_ = nullptr;
};

} // namespace pm
