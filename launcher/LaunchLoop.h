// The launcher's life: decide, start what the decision says, sleep as long as
// it says, decide again. The decisions are the core's launch plan; this loop
// only reads the settings file, asks whether a pet holds its lock and how long
// the desktop has been idle, and starts the pet. It says what it does, and
// what it cannot use, on standard error, each thing once.
#pragma once

#include "FullScreenWatch.h"
#include "IdleTime.h"
#include "launcher/LaunchPlan.h"
#include "platform/Clock.h"
#include "platform/Random.h"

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
    explicit LaunchLoop(Places places);

    // The first decision comes as soon as the event loop runs.
    void begin();

private:
    void decideNow();
    bool petRunning() const;
    void start(launcher::Reason reason, const std::optional<launcher::Moment>& parlday);
    void keepParlday(const launcher::Moment& parlday);
    void say(const std::string& line) const;
    void sayNew(const std::vector<std::string>& notes);

    Places places_;
    launcher::LaunchPlan plan_;
    SystemClock clock_;
    LcgRandom random_;
    IdleTime idle_;
    FullScreenWatch fullScreen_;  // a start waiting for it comes when it leaves full screen
    QTimer timer_;
    std::vector<std::string> lastNotes_;
    std::string lastHeld_;
};

} // namespace pm
