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

class QSystemTrayIcon;
class QTimer;

namespace pm {

class Clock;
class FullScreenWatch;
class PetMenu;
class PetWindow;

class PetPresence : public QObject {
    Q_OBJECT
public:
    // watch may be null (no X display): no window ever counts as full screen.
    PetPresence(std::filesystem::path settingsFile, Clock& clock, PetWindow& pet,
                FullScreenWatch* watch);
    ~PetPresence() override;

    PetMenu* menu() const { return menu_; }
    QSystemTrayIcon* tray() const { return tray_; }
    // The freed MP steps aside with the pet.
    void setFreedMp(QWidget* form3) { freedMp_ = form3; }

    // Reads the settings, applies them and puts up the tray icon.
    void start();

    // The menu's commands.
    void hideOrShow();
    void showAndRaise();
    // A start nobody asked for found him running: in front of the other
    // windows without the keyboard, unless he is hidden (quiet, or by the
    // user's hand), which such a start does not undo.
    void appearInFront();
    void setMute(bool mute);
    void quietForAnHour();
    void quietUntilTomorrow();
    void editQuietHours();
    void setStepAside(bool stepAside);

    bool quiet() const { return quiet_; }
    bool shown() const { return !quiet_ && !hiddenByHand_; }
    const presence::Stance& stance() const { return stance_; }

    // Looks at the settings, the clock and the desktop again (also when the
    // settings changed, and when the quiet may have begun or ended).
    void reconsider();

private:
    void write(const std::function<void()>& change);
    void hideWindows();
    void showWindows(bool activate);
    void stepAside(bool aside);

    std::filesystem::path settingsFile_;
    Clock& clock_;
    PetWindow& pet_;
    FullScreenWatch* watch_;
    PetMenu* menu_;
    QSystemTrayIcon* tray_ = nullptr;
    QTimer* timer_;
    QPointer<QWidget> freedMp_;
    presence::Settings settings_;
    presence::Stance stance_;
    bool quiet_ = false;
    bool hiddenByHand_ = false;
    bool windowsHidden_ = false;
    std::vector<QPointer<QWidget>> hidden_;  // the windows hidden, to show again
    std::set<std::string> notesSaid_;
};

} // namespace pm
