// The launcher's life: decide, start what the decision says, sleep as long as
// it says, decide again. The decisions are the core's launch plan; this loop
// only reads the settings file, asks whether a pet holds its lock and how long
// the desktop has been idle, and starts the pet, telling it why in
// POCKETMIN_STARTED_BY. A started pet must take its lock within a few seconds;
// one that does not leaves "loader" set, which is put back here. A damaged or
// cut settings file (settings/Backups.h) gets no "loader": the pet is started
// on it as it is and takes his lock before he asks the user about it. The loop ends
// with its session, or when every mode is unticked. It says what it does, and
// what it cannot use, on standard error, each thing once; what keeps a pet
// away that the user asked for it tells the user as well.
#pragma once

#include "FullScreenWatch.h"
#include "IdleTime.h"
#include "SessionWatch.h"
#include "UserNotice.h"
#include "launcher/LaunchPlan.h"
#include "launcher/RefusedWrites.h"
#include "system/Clock.h"
#include "settings/IniFile.h"
#include "system/Random.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pm {

class LaunchLoop : public QObject {
    Q_OBJECT
public:
    struct Places {
        std::filesystem::path settingsFile;
        std::filesystem::path petLock;
        std::filesystem::path programs;  // where pimbopet and pimdoze are installed
    };
    // How long a started pet has to take its lock.
    static constexpr int startGraceMs = 10'000;
    static constexpr int startCheckMs = 250;

    // loginBehind: started in the middle of a session, so no login start.
    explicit LaunchLoop(Places places, bool loginBehind = false);

    // The first decision comes as soon as the event loop runs.
    void begin();

private:
    struct PendingStart {
        launcher::Reason reason;
        qint64 pid = 0;  // of the pet itself; 0 when it was started through pimdoze
        bool loaderWritten = true;  // false: the file was damaged, and only the lock tells
        QElapsedTimer since;
    };

    void decideNow();
    bool petRunning() const;
    void start(launcher::Reason reason, const std::optional<launcher::Moment>& parlday);
    void checkStart();
    void keepParlday(const launcher::Moment& parlday);
    bool writeSettings(const std::vector<IniFile::Change>& changes);
    void end(const std::string& why);
    void say(const std::string& line) const;
    void sayNew(const std::vector<std::string>& notes);

    Places places_;
    launcher::LaunchPlan plan_;
    SystemClock clock_;
    LcgRandom random_;
    IdleTime idle_;
    FullScreenWatch fullScreen_;  // a start waiting for it comes when it leaves full screen
    SessionWatch session_;
    UserNotice notice_;  // what keeps the pet away, told to the user too
    QTimer timer_;
    QTimer startTimer_;
    std::optional<PendingStart> pending_;
    launcher::RefusedWrites refused_;
    QElapsedTimer steady_;
    std::vector<std::string> lastNotes_;
    std::string lastHeld_;
};

} // namespace pm
