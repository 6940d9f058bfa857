#include "PetPresence.h"

#include "DesktopMpWindow.h"
#include "FullScreenWatch.h"
#include "MpChooser.h"
#include "PetMenu.h"
#include "PetWindow.h"
#include "QuietHoursDialog.h"
#include "TrayIcon.h"
#include "services/DisplayText.h"
#include "settings/IniFile.h"
#include "services/Placement.h"
#include "services/SdlMediaPlayer.h"
#include "services/WindowManners.h"

#include <QPushButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace pm {

namespace {
// How long a window raised without the keyboard refuses it.
constexpr int raiseSettleMs = 500;
} // namespace

PetPresence::PetPresence(std::filesystem::path settingsFile, Clock& clock, PetWindow& pet,
                         FullScreenWatch* watch)
    : QObject(&pet), settingsFile_(std::move(settingsFile)), clock_(clock), pet_(pet), watch_(watch)
{
    pet_.setContextMenu([self = QPointer<PetPresence>(this)]() -> QMenu* {
        return self ? self->menu() : nullptr;
    });
    tell_ = [this](const QString& text) {
        QMessageBox::information(&pet_, QStringLiteral("Pocketmin"), text);
    };

    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &PetPresence::reconsider);
    trayWatch_ = new QTimer(this);
    trayWatch_->setInterval(2000);
    connect(trayWatch_, &QTimer::timeout, this, &PetPresence::checkTheWayBack);
    if (watch_)
        connect(watch_, &FullScreenWatch::changed, this, &PetPresence::reconsider);
}

// The menu is made when it is first needed (a right-click, the menu key, the
// tray icon), not before the pet's first frame.
PetMenu* PetPresence::menu()
{
    if (menu_)
        return menu_;
    PetMenu::Commands commands;
    commands.state = [this] {
        PetMenu::State state;
        state.shown = shown();
        state.canHide = trayShowing();
        if (quiet_)
            if (const auto end = presence::quietEnd(settings_, clock_.now()))
                state.quietUntil = QString::fromStdString(presence::describeEnd(*end, clock_.now()));
        state.muted = settings_.mute;
        state.keepOnTop = pet_.frontBox()->isChecked();
        state.stepAside = settings_.stepAside;
        return state;
    };
    commands.endQuiet = [this] { endQuietNow(); };
    commands.hideOrShow = [this] { hideOrShow(); };
    commands.mute = [this](bool mute) { setMute(mute); };
    commands.quietForAnHour = [this] { quietForAnHour(); };
    commands.quietUntilTomorrow = [this] { quietUntilTomorrow(); };
    commands.quietHours = [this] { editQuietHours(); };
    commands.keepOnTop = [this](bool ticked) { pet_.frontBox()->setChecked(ticked); };
    commands.stepAside = [this](bool on) { setStepAside(on); };
    commands.help = [this] { pet_.helpButton()->click(); };
    commands.quit = [this] { pet_.close(); };
    menu_ = new PetMenu(std::move(commands), &pet_);
    // The poll tracker and the captions of the speech, just above "Help".
    auto* tracker = new QAction(QStringLiteral("Poll tracker…"), menu_);
    tracker->setObjectName(QStringLiteral("pollTracker"));
    menu_->insertEntry(PetMenu::helpEntry, tracker);
    connect(tracker, &QAction::triggered, &pet_, &PetWindow::openPollTracker);
    auto* captions = new QAction(QStringLiteral("Captions"), menu_);
    captions->setObjectName(QStringLiteral("captions"));
    captions->setCheckable(true);
    menu_->insertEntry(PetMenu::helpEntry, captions);
    connect(menu_, &QMenu::aboutToShow, captions, [this, captions] { captions->setChecked(pet_.captions()); });
    connect(captions, &QAction::triggered, this, [this](bool on) { pet_.setCaptions(on); });
    return menu_;
}

PetPresence::~PetPresence()
{
    // The audio object is shared, so a silence set here would otherwise outlast this object.
    SdlAudio::instance().setSilent(false);
}

void PetPresence::setFreedMp(DesktopMpWindow* form3)
{
    freedMp_ = form3;
    chooser_ = form3 ? &form3->chooser() : nullptr;
}

void PetPresence::start()
{
    applySettings();
    showTray();
}

void PetPresence::applySettings()
{
    reconsider();
}

void PetPresence::showTray()
{
    if (tray_)
        return;
    // Where the desktop has no tray the icon waits unseen and docks when one
    // appears; the menu is on the right-click meanwhile.
    tray_ = new TrayIcon(menu(), this);
    connect(tray_, &TrayIcon::called, this, [this](bool doubleClick) {
        if (doubleClick || !shown())
            showAndRaise();
    });
    reconsider();  // the tooltip
}

bool PetPresence::trayShowing() const
{
    return tray_ && tray_->showing();
}

void PetPresence::reconsider()
{
    settings_ = presence::readSettings(settingsFile_);
    for (const std::string& note : settings_.notes)
        if (notesSaid_.insert(note).second)
            std::fprintf(stderr, "pimbopet: %s\n", note.c_str());

    const DateTime now = clock_.now();
    quiet_ = presence::isQuiet(settings_, now);
    const bool fullScreen = watch_ && watch_->active();
    const presence::Stance stance = presence::stanceOf(settings_, quiet_, fullScreen);

    SdlAudio::instance().setSilent(stance.silent);
    const bool hide = stance.hidden || hiddenByHand_;
    if (hide && !windowsHidden_)
        hideWindows();
    else if (!hide && windowsHidden_)
        showWindows(false);
    if (stance.lowered != stance_.lowered)
        stepAside(stance.lowered);
    stance_ = stance;
    if (menu_)
        menu_->refresh();
    if (tray_) {
        QString tip = QStringLiteral("Pocketmin");
        if (quiet_)
            if (const auto end = presence::quietEnd(settings_, now))
                tip += QStringLiteral(": quiet until ") + QString::fromStdString(presence::describeEnd(*end, now));
        if (!quiet_ && hiddenByHand_)
            tip += QStringLiteral(": Pimbo is hidden");
        tray_->setToolTip(tip);
    }
    // Only a quiet span has an edge to wake for; the settings change only
    // through this pet's menu, which looks again itself.
    if (settings_.daily || settings_.quietUntil)
        timer_->start(static_cast<int>(presence::msUntilChange(settings_, now)));
    else
        timer_->stop();
}

// Every window of his that is up goes, except a dialog the user is answering;
// the same ones come back.
void PetPresence::hideWindows()
{
    hidden_.clear();
    hidden_.emplace_back(&pet_);  // he comes back even if quiet began before he first showed
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->isModal() || window == &pet_
            || window->inherits("QSystemTrayIconSys"))  // the tray icon's own window
            continue;
        const Qt::WindowType type = window->windowType();
        // Popups and tooltips are short-lived; if listed, they would be put back on screen later,
        // for instance the menu through which the hiding was chosen.
        if (type == Qt::Popup || type == Qt::ToolTip)
            continue;
        hidden_.emplace_back(window);
    }
    // The list is complete before the first window goes, so a window that vanishes along with
    // another is still remembered.
    for (const auto& window : hidden_)
        window->hide();
    windowsHidden_ = true;
}

void PetPresence::showWindows(bool activate)
{
    // Showing the freed MP opens his chooser beside him; one that was not up
    // before goes again, so only what was hidden comes back.
    std::vector<QPointer<QWidget>> upBefore;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            upBefore.emplace_back(window);
    auto among = [](const std::vector<QPointer<QWidget>>& windows, QWidget* window) {
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    };
    for (const auto& window : hidden_) {
        if (!window)
            continue;
        // Coming back by himself he does not take the keyboard from the user.
        const bool quietly = window->testAttribute(Qt::WA_ShowWithoutActivating);
        if (!activate)
            window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window->show();
        window->setAttribute(Qt::WA_ShowWithoutActivating, quietly);
    }
    if (chooser_ && chooser_->isVisible() && !among(hidden_, chooser_) && !among(upBefore, chooser_))
        chooser_->hide();
    hidden_.clear();
    windowsHidden_ = false;
    if (activate) {
        pet_.raise();
        pet_.activateWindow();
    }
}

void PetPresence::stepAside(bool aside)
{
    pet_.stepAside(aside);
    if (freedMp_) {
        if (!aside)
            keepBelow(freedMp_, false);
        if (QWindow* window = freedMp_->windowHandle())
            window->setFlag(Qt::WindowStaysOnTopHint, !aside);
        if (aside)
            keepBelow(freedMp_, true);
        if (aside)
            freedMp_->lower();
        else
            freedMp_->raise();
    }
}

void PetPresence::hideOrShow()
{
    if (shown()) {
        hiddenByHand_ = true;
        trayMissed_ = 0;
        trayWatch_->start();
        reconsider();
    } else {
        showAndRaise();
    }
}

// The user's own hand: shown and in front, and his quiet is over.
void PetPresence::showAndRaise()
{
    hiddenByHand_ = false;
    trayWatch_->stop();
    endQuietNow();
    if (windowsHidden_)
        return;  // the settings file refused the change: the quiet holds
    pet_.show();
    pet_.raise();
    pet_.activateWindow();
}

void PetPresence::appearInFront()
{
    if (!shown() || windowsHidden_)
        return;
    if (pet_.isMinimized()) {
        const bool quietly = pet_.testAttribute(Qt::WA_ShowWithoutActivating);
        pet_.setAttribute(Qt::WA_ShowWithoutActivating, true);
        pet_.showNormal();
        pet_.setAttribute(Qt::WA_ShowWithoutActivating, quietly);
    }
    // xfwm4 hands the keyboard to a window that asks to be raised, unless it
    // takes none while the window manager deals with the raise (measured: a
    // moment later is too soon, 300 ms is enough).
    QWindow* window = pet_.windowHandle();
    const bool refusing = window && (window->flags() & Qt::WindowDoesNotAcceptFocus);
    if (window)
        window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    raiseWithoutFocus(&pet_);
    if (window)
        QTimer::singleShot(raiseSettleMs, window,
                           [window, refusing] { window->setFlag(Qt::WindowDoesNotAcceptFocus, refusing); });
}

void PetPresence::write(const std::function<void()>& change)
{
    try {
        change();
    } catch (const SettingsError& refused) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Pocketmin"), verbatimText(refused.what()),
                        QMessageBox::Ok, &pet_);
        keepBeside(&box, &pet_);
        box.exec();
    }
}

// Hidden by hand, he is called back from the tray icon; when the icon has
// left the tray for a few seconds (the tray ended, and did not come back at
// once), he comes back by himself, leaving the keyboard where it is.
void PetPresence::checkTheWayBack()
{
    if (!hiddenByHand_) {
        trayWatch_->stop();
        return;
    }
    if (trayShowing()) {
        trayMissed_ = 0;
        return;
    }
    if (++trayMissed_ < 2)
        return;
    hiddenByHand_ = false;
    trayWatch_->stop();
    reconsider();
}

void PetPresence::endQuietNow()
{
    const presence::Settings now = presence::readSettings(settingsFile_);
    if (presence::isQuiet(now, clock_.now()))
        write([&] { presence::endQuiet(settingsFile_, now, clock_.now()); });
    reconsider();
}

// A quiet asked for from the menu; where no tray icon can bring him back, the
// first time it hides him a box says how he comes back.
void PetPresence::quietBy(const std::function<void()>& change)
{
    write(change);
    tellTheWayBack();
    reconsider();
}

void PetPresence::tellTheWayBack()
{
    if (wayBackTold_ || windowsHidden_ || trayShowing() || !tell_)
        return;
    const DateTime now = clock_.now();
    const auto end = presence::quietEnd(presence::readSettings(settingsFile_), now);
    if (!end)
        return;
    wayBackTold_ = true;
    const QString until = QString::fromStdString(presence::describeEnd(*end, now));
    const QString back = until.front().isDigit() ? QStringLiteral("at ") + until
                         : until.startsWith(QLatin1String("tomorrow")) ? until
                                                                       : QStringLiteral("on ") + until;
    tell_(QStringLiteral("Pimbo keeps quiet and out of sight until %1. There is no tray here to call "
                         "him back from: he comes back %2, or when you start Pocketmin again.")
              .arg(until, back));
}

void PetPresence::setMute(bool mute)
{
    write([&] { presence::writeMute(settingsFile_, mute); });
    reconsider();
}

void PetPresence::quietForAnHour()
{
    quietBy([this] { presence::writeQuietUntil(settingsFile_, presence::anHourFrom(clock_.now())); });
}

void PetPresence::quietUntilTomorrow()
{
    quietBy([this] { presence::writeQuietUntil(settingsFile_, presence::tomorrowMorning(clock_.now())); });
}

void PetPresence::editQuietHours()
{
    QuietHoursDialog dialog(settings_.daily, shown() ? &pet_ : nullptr);
    keepBeside(&dialog, &pet_);  // where he is, or was before he went quiet
    if (dialog.exec() != QDialog::Accepted)
        return;
    const auto chosen = dialog.chosen();
    quietBy([&] { presence::writeDaily(settingsFile_, chosen); });
}

void PetPresence::setStepAside(bool stepAside)
{
    write([&] { presence::writeStepAside(settingsFile_, stepAside); });
    reconsider();
}

} // namespace pm
