// Tshootout, the MP shooting gallery: a fixed 520 x 221 window where MP
// figures walk across the tiled chamber under a crosshair. It owns the
// gallery's core (Shootout), shows its drawing surface, the counters, the
// obituary list and the roster, and runs the 55 ms timer while it is seen.
#pragma once

#include "SurfaceView.h"
#include "games/Shootout.h"

#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace pm {

class DensityWatch;

class GalleryWindow : public QWidget, public GalleryHost {
    Q_OBJECT
public:
    explicit GalleryWindow(GameServices services);
    ~GalleryWindow() override;

    // The desktop MP window that "Free" shows.
    void setFreed(QWidget* form3) { form3_ = form3; }
    // Or what makes it, the first time "Free" is clicked.
    void setFreedMaker(std::function<QWidget*()> make) { freedMaker_ = std::move(make); }
    // The premiership record, told of every MP shot or freed.
    void setRecord(history::PetRecord* record) { game_.setRecord(record); }

    Shootout& game() { return game_; }
    QTimer* timer() const { return timer1_; }

    // GalleryHost
    void surfaceChanged(Rect area) override;
    void repaintNow() override;
    void showDrawingNow() override;
    void statsChanged(const std::string& text) override;
    void obituaryAdded(const std::string& name) override;
    void rosterMoved(int from, int to) override;
    void rosterReplaced() override;
    bool freeMp() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool guarded(const std::function<void()>& handler);
    void buildControls();
    bool onFreeArea(QPoint at) const;
    // The window is shown at another pixel density: the art drawn for it.
    void followDensity(Density density);

    Shootout game_;
    SurfaceView view_;
    QWidget* form3_ = nullptr;
    std::function<QWidget*()> freedMaker_;
    QTimer* timer1_ = nullptr;
    QLabel* stats_ = nullptr;
    QListWidget* listBox2_ = nullptr;  // the obituary
    QListWidget* listBox1_ = nullptr;  // the roster
    QPushButton* free_ = nullptr;
    bool releaseEndsDoubleClick_ = false;
    std::filesystem::path installDir_;
    DensityWatch* densityWatch_ = nullptr;
};

} // namespace pm
