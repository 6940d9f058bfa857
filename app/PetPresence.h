// How Pimbo shares the desktop: the menu's commands (hide and show, mute,
// quiet for a while or at set hours, keep on top, step aside), the tray icon,
// and what follows from the settings and the desktop: hidden and silent while
// quiet, below a full-screen window and silent while one has the desktop,
// silent while muted. The pet's life goes on meanwhile: his ticks run and his
// state is saved as always. The rules are those of core/presence; this class
// only applies them to the windows and the sound.
#pragma once

#ifndef Q_MOC_RUN  // moc cannot read the standard library's C++20 headers
#include "presence/Presence.h"
#endif

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

class QTimer;

namespace pm {

class Clock;
class DesktopMpWindow;
class FullScreenWatch;
class PetMenu;
class PetWindow;
class TrayIcon;

class PetPresence : public QObject {
    Q_OBJECT
public:
    // watch may be null (no X display): no window ever counts as full screen.
    PetPresence(std::filesystem::path settingsFile, Clock& clock, PetWindow& pet,
                FullScreenWatch* watch);
    ~PetPresence() override;

    PetMenu* menu();
    TrayIcon* tray() const { return tray_; }
    // The freed MP steps aside with the pet; his chooser, which showing him
    // opens, goes again when he comes back from a quiet.
    void setFreedMp(DesktopMpWindow* form3);

    // Reads the settings, applies them and puts up the tray icon.
    void start();
    // The same in two steps: the settings first, the tray icon once the pet's
    // first frame is on the screen.
    void applySettings();
    void showTray();

    // The menu's commands.
    void hideOrShow();
    // Shown and in front, and the present quiet is over: "Show Pimbo", the
    // tray icon, a second start.
    void showAndRaise();
    // The present quiet is over: an hour or a night asked for is forgotten,
    // and a daily span that holds now comes back at its next start.
    void endQuietNow();
    // A start nobody asked for found him running: in front of the other
    // windows without the keyboard, unless he is hidden (quiet, or by the
    // user's hand), which such a start does not undo.
    void appearInFront();
    void setMute(bool mute);
    void quietForAnHour();
    void quietUntilTomorrow();
    void editQuietHours();
    void setStepAside(bool stepAside);

    // How a word to the user is said: a box on the pet, unless told otherwise.
    void setTeller(std::function<void(const QString&)> tell) { tell_ = std::move(tell); }

    bool quiet() const { return quiet_; }
    // An icon in a tray to bring him back from.
    bool trayShowing() const;
    bool shown() const { return !quiet_ && !hiddenByHand_; }
    const presence::Stance& stance() const { return stance_; }

    // Looks at the settings, the clock and the desktop again (also when the
    // settings changed, and when the quiet may have begun or ended).
    void reconsider();

private:
    void write(const std::function<void()>& change);
    void quietBy(const std::function<void()>& change);
    void tellTheWayBack();
    void hideWindows();
    void showWindows(bool activate);
    void stepAside(bool aside);
    void checkTheWayBack();

    std::filesystem::path settingsFile_;
    Clock& clock_;
    PetWindow& pet_;
    FullScreenWatch* watch_;
    PetMenu* menu_ = nullptr;
    TrayIcon* tray_ = nullptr;
    std::function<void(const QString&)> tell_;
    bool wayBackTold_ = false;
    QTimer* timer_;
    QTimer* trayWatch_;  // while he is hidden by hand: is the icon still there?
    int trayMissed_ = 0;
    QPointer<QWidget> freedMp_;
    QPointer<QWidget> chooser_;
    presence::Settings settings_;
    presence::Stance stance_;
    bool quiet_ = false;
    bool hiddenByHand_ = false;
    bool windowsHidden_ = false;
    std::vector<QPointer<QWidget>> hidden_;  // the windows hidden, to show again
    std::set<std::string> notesSaid_;
};

} // namespace pm
