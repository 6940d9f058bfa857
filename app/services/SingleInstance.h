// One pet per user and settings folder. The pet holds an exclusive lock on
// "pimbopet.instance.lock" in the settings folder for its whole run, and
// listens on a local socket named after that folder (in $XDG_RUNTIME_DIR,
// else in the settings folder itself). A second start finds the lock taken,
// asks the running pet through the socket to show and raise his window, and
// ends without touching the settings file.
//
// The socket takes one request, "show" (started by the user's hand: shown,
// raised and given the keyboard) or "appear" (started by something else: shown
// in front without the keyboard), and answers "shown"; it answers only a peer
// of the same user. Nothing else is read from it. It serves a few connections
// at a time and closes one that has not sent its whole request within 2 s, so
// no client can take the descriptors the pet's saves and his display need;
// the others wait in the listening queue.
//
// The socket lives in $XDG_RUNTIME_DIR when the user can create files there,
// else in the settings folder.
#pragma once

#include "system/FileLock.h"

#include <QObject>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

class QSocketNotifier;
class QTimer;

namespace pm {

inline constexpr const char* petInstanceLockFileName = "pimbopet.instance.lock";

// Where the pet of this settings folder listens; empty when no place fits a
// socket's name.
std::filesystem::path petSocketPath(const std::filesystem::path& configFolder);

// Before the application starts: the lock that makes this the one pet. A
// folder where no lock can be made leaves the pet to run without one.
struct PetClaim {
    bool anotherPetRuns = false;
    bool shown = false;  // the running pet said he shows himself
    std::optional<FileLock> lock;
};
PetClaim claimPet(const std::filesystem::path& configFolder);
// The start's whole check: the lock, or else the running pet asked to show
// himself. A pet on his way out (his lock still held, his socket gone) is
// waited for a few seconds, and then this start takes over.
PetClaim claimOrShow(const std::filesystem::path& configFolder, bool byHand = true);

// The second start's request, without Qt: true once the running pet said it
// shows himself. Waits a few seconds for a pet that is still starting.
bool askRunningPetToShow(const std::filesystem::path& socketPath, bool byHand = true);

// The running pet's side: calls show for each request of the same user. A
// plain socket watched by the event loop; an idle socket wakes nothing.
class ShowRequests : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t maxPeers = 8;
    static constexpr std::chrono::milliseconds requestTimeout{2000};

    ShowRequests(const std::filesystem::path& socketPath, std::function<void()> show,
                 QObject* parent = nullptr);
    ~ShowRequests() override;
    bool listening() const { return listener_ >= 0; }
    // What "appear" does; without it, the same as "show".
    void onAppear(std::function<void()> appear) { appear_ = std::move(appear); }

private:
    void acceptPeers();
    void readPeer(int peer);
    void dropPeer(int peer);
    void dropLatePeers();

    std::filesystem::path path_;
    int listener_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    struct Peer {
        QSocketNotifier* notifier = nullptr;
        std::string received;
        std::chrono::steady_clock::time_point deadline;
    };
    QTimer* sweep_ = nullptr;
    std::map<int, Peer> peers_;
    std::function<void()> show_;
    std::function<void()> appear_;
};

} // namespace pm
