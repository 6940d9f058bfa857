// TForm1, the pet window: the yellow 173 x 388 window with the pet, the speech
// label and the rows of buttons. It owns the pet's core (Ploxby), binds every
// control to its handler, runs the two timers, and shows what the core tells
// it through the PetHost calls.
#pragma once

#include "SurfaceView.h"
#include "pet/PetHost.h"
#include "pet/Ploxby.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QMenu;
class QLabel;
class QPushButton;
class QToolButton;
class QTimer;

namespace pm {

class Backdrop;
class CaptionStrip;
class LiveLabel;
class VoteSign;
class DensityWatch;
class ForumDialog;
class SponsorDialog;
class SpeechWindow;

struct PetServices {
    Random& random;
    Clock& clock;
    MediaPlayer& mplayer1;
    MediaPlayer& things;
    PetPaths paths;
    history::PetRecord* record = nullptr;  // the premiership record, if kept
};

class PetWindow : public QWidget, public PetHost {
    Q_OBJECT
public:
    explicit PetWindow(PetServices services);
    ~PetWindow() override;

    // The windows created after this one, which the pet's handlers open.
    struct Companions {
        QWidget* help = nullptr;
        ForumDialog* forum = nullptr;
        Backdrop* backdrop = nullptr;
        SponsorDialog* sponsor = nullptr;
        SpeechWindow* speech = nullptr;
    };
    void setCompanions(Companions companions);
    // What makes each of them, and the gallery, the first time a handler needs
    // it: most runs open few of them, and none stands between the launch and
    // the first frame. A window given already (setCompanions, setGallery) is
    // not made again.
    struct CompanionMakers {
        std::function<QWidget*()> help;
        std::function<ForumDialog*()> forum;
        std::function<Backdrop*()> backdrop;
        std::function<SponsorDialog*()> sponsor;
        std::function<SpeechWindow*()> speech;
        std::function<QWidget*()> gallery;
    };
    void setCompanionMakers(CompanionMakers makers) { makers_ = std::move(makers); }
    // The shooting gallery, which "Sniper" opens.
    void setGallery(QWidget* shootout) { gallery_ = shootout; }
    // What opens the poll tracker (Ctrl+P on this window, or the menu).
    void setPollTrackerOpener(std::function<void()> open) { pollTrackerOpener_ = std::move(open); }
    void openPollTracker();

    // The menu a right-click on the window opens, where no control takes it,
    // given by what makes it when it is first needed.
    void setContextMenu(std::function<QMenu*()> menu) { menu_ = std::move(menu); }
    // Below a full-screen window: not on top, whatever the top box says, until
    // the window leaves full screen.
    void stepAside(bool aside);
    // The caption strip of the speech: off at first, the user's choice kept
    // in the settings file.
    void setCaptions(bool on);
    bool captions() const;
    // Writes where he stands now into the settings file, if that is not
    // what it holds already (the run's last save does it too).
    void keepPlace();

    Ploxby& pet() { return pet_; }
    // The controls the pet's menu stands in for: the top box and the help button.
    QCheckBox* frontBox() const { return frnt_; }
    QPushButton* helpButton() const { return help_; }
    QTimer* lifeTimer() const { return timer1_; }
    QTimer* messageTimer() const { return timer2_; }

    // PetHost
    void showVoice(const Text& caption, Pixel colour) override;
    void surfaceChanged(Rect area) override;
    void repaintNow() override;
    void showDrawingNow() override;
    void setStayOnTop(bool onTop) override;
    void musicBoxUnticked() override;
    void showBackdrop() override;
    void hideBackdrop() override;
    void bringToFront() override;
    void quit() override;
    bool askYesNo(const std::string& caption, const std::string& text) override;
    bool confirm(const std::string& caption, const std::string& text) override;
    void reportError(const std::string& message) override;
    std::optional<std::string> runForumDialog() override;
    int runSponsorDialog() override;
    void runHelpWindow() override;
    bool turnSpeechOver() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Runs a handler; an error it raises is shown in the standard error box and
    // the handler stops there, the program goes on.
    bool guarded(const std::function<void()>& handler);
    void bind(QWidget* control, void (Ploxby::*handler)());
    void buildControls();
    void shooot();
    // The companion, made now if it is due; null when there is none.
    QWidget* help();
    ForumDialog* forum();
    Backdrop* backdrop();
    SponsorDialog* sponsor();
    SpeechWindow* speech();
    QWidget* gallery();
    QRect uncovered(QRect area) const;
    void vote(QAbstractButton* button, bool against);
    // The window is shown at another pixel density: the art drawn for it.
    void followDensity(Density density);
    // Where he opens: his remembered place, else the centre of the screen.
    QPoint startingPlace();

    Ploxby pet_;
    SurfaceView view_;
    Companions companions_;
    CompanionMakers makers_;
    QWidget* gallery_ = nullptr;
    std::function<void()> pollTrackerOpener_;
    QTimer* timer1_ = nullptr;
    QTimer* timer2_ = nullptr;
    QWidget* titleStrip_ = nullptr;
    QLabel* slogan_ = nullptr;
    QToolButton* voteFor_ = nullptr;
    QToolButton* voteAgainst_ = nullptr;
    LiveLabel* voice_ = nullptr;
    CaptionStrip* captions_ = nullptr;
    VoteSign* voteSign_ = nullptr;
    QCheckBox* checkbox1_ = nullptr;
    QCheckBox* frnt_ = nullptr;
    QPushButton* spch_ = nullptr;
    QPushButton* help_ = nullptr;
    bool onTop_ = true;
    bool wantsOnTop_ = true;  // what the top box last asked, while stepping aside
    bool steppedAside_ = false;
    std::function<QMenu*()> menu_;
    DensityWatch* densityWatch_ = nullptr;
    QTimer* placeSave_ = nullptr;  // a moved window is written down once it rests
    std::optional<QPoint> placeKept_;  // what the settings file holds
    std::optional<QPoint> insideBeforeHide_;  // where his inside was when hidden
    std::optional<QPoint> reshownAt_;  // shown again there, not yet placed by the desktop
    QTimer* reshowSettle_ = nullptr;
    // A press on him that moves drags him.
    bool pressed_ = false;
    bool dragging_ = false;
    QPoint pressAt_;  // on the screen
    QPoint pressedFrom_;  // where the window was
};

} // namespace pm
