// The ways a run ends that are neither the close button nor the pet's own
// rules, each given the pet's last save before the program goes:
//
//   * SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C, a closed
//     terminal): the handler only writes the signal's number into a pipe; the
//     event loop reads it, saves and ends the program with status 0.
//   * The event loop ending for any other reason.
//   * The session manager asking programs to save before the session ends:
//     saved at once, still running, since the user may yet cancel the logout.
//   * The display going away: Qt's platform plugin then calls exit() from the
//     event loop, so the save runs as an exit handler, armed only while the
//     pet lives.
// A kill that allows no last word (SIGKILL, a crash) is what the saves in the
// background are for.
#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>

class QSocketNotifier;

namespace pm {

class EndOfRun : public QObject {
    Q_OBJECT
public:
    // A save gives the system's refusal, if any, which goes to standard
    // error: nobody is left to answer a box at this point.
    using Save = std::function<std::optional<std::string>()>;
    EndOfRun(Save finalSave, Save saveNow, QObject* parent = nullptr);
    ~EndOfRun() override;

    // The pet's last save, its refusal reported.
    void lastSave();

private:
    void signalArrived();

    Save finalSave_;
    Save saveNow_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace pm
