/*
 * Settles by a file lock which process is the pet, and passes a later start's request to it over a
 * local socket. The asking side blocks and needs no event loop: claimOrShow alternates between
 * claimPet and askOnce until one settles it or the tries run out. The answering side,
 * ShowRequests, runs on the event loop: acceptPeers fills peers_, readPeer gathers a line and
 * answers it, dropLatePeers enforces the deadline. Both sides need the same path from
 * petSocketPath, and ShowRequests comes after the claim because it unlinks whatever lies there.
 */
#include "services/SingleInstance.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace pm {

namespace {

constexpr char request[] = "show\n";
// A second start nobody asked for: in front, the keyboard left where it is.
constexpr char unaskedRequest[] = "appear\n";
constexpr char reply[] = "shown\n";

std::uint64_t fnv1a(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // Without the cast a signed char such as 0xC3 would be widened to 0xFFFFFFFFFFFFFFC3 and
        // change the upper bits too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

bool fitsSocketName(const std::filesystem::path& path)
{
    // Strictly less, to leave room for the closing zero: with Linux's 108 bytes, a path of 107
    // fits and one of 108 does not.
    return path.native().size() < sizeof(sockaddr_un::sun_path);
}

bool sameUser(int descriptor)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    // The kernel supplies these credentials, not the peer; a failed query counts as another user.
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && peer.uid == ::getuid();
}

sockaddr_un addressOf(const std::filesystem::path& socketPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The last byte stays zero from the initialisation. A longer path would be cut silently, hence
    // the length tests in petSocketPath and ShowRequests.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    return address;
}

// One try: connect, ask, wait a moment for the answer.
bool askOnce(const std::filesystem::path& socketPath, bool byHand)
{
    const std::string asked = byHand ? request : unaskedRequest;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address = addressOf(socketPath);
    bool shown = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::send(fd, asked.data(), asked.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(asked.size())) {
        std::string answer;
        pollfd wait{fd, POLLIN, 0};
        // A stream may deliver the six bytes of the reply in pieces, so reading goes on until they
        // are all there. The 2000 ms limit each wait, not the whole loop; a timeout leaves the
        // answer short, and the comparison below then fails.
        while (answer.size() < sizeof reply - 1 && ::poll(&wait, 1, 2000) == 1) {
            char buffer[16];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            answer.append(buffer, static_cast<std::size_t>(n));
        }
        shown = answer == reply;
    }
    ::close(fd);
    return shown;
}

} // namespace

std::filesystem::path petSocketPath(const std::filesystem::path& configFolder)
{
    std::error_code error;
    // Two spellings of one folder, through a symbolic link or a "..", must hash to the same name,
    // or a second start would knock at the wrong socket.
    const auto folder = std::filesystem::weakly_canonical(configFolder, error);
    const auto name = "pocketmin-pet-" + std::to_string(fnv1a((error ? configFolder : folder).string()))
                      + ".socket";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        const std::filesystem::path path = std::filesystem::path(runtime) / name;
        // A runtime folder the user cannot create in takes no socket: the
        // settings folder does then, for the pet and a second start alike.
        if (std::filesystem::is_directory(runtime, error) && ::access(runtime, W_OK | X_OK) == 0
            && fitsSocketName(path))
            return path;
    }
    const auto inFolder = configFolder / "pimbopet.socket";
    return fitsSocketName(inFolder) ? inFolder : std::filesystem::path();
}

PetClaim claimPet(const std::filesystem::path& configFolder)
{
    std::error_code error;
    std::filesystem::create_directories(configFolder, error);
    const auto file = configFolder / petInstanceLockFileName;
    PetClaim claim;
    claim.lock = FileLock::take(file, FileLock::Mode::Exclusive);
    // Failing to take the lock has two meanings: someone holds it, or it could not be made. Only
    // the first counts as another pet; in the second both fields stay empty and the caller may
    // start.
    claim.anotherPetRuns = !claim.lock && FileLock::isHeld(file);
    return claim;
}

PetClaim claimOrShow(const std::filesystem::path& configFolder, bool byHand)
{
    const auto socketPath = petSocketPath(configFolder);
    PetClaim claim;
    // The pauses alone add up to 3 s. The lock is tried anew in each round, so a pet that ends
    // meanwhile is replaced; after the last round the claim says another pet runs but has not
    // shown himself.
    for (int attempt = 0; attempt < 30; ++attempt) {
        claim = claimPet(configFolder);
        if (!claim.anotherPetRuns)
            return claim;
        if (!socketPath.empty() && askOnce(socketPath, byHand)) {
            claim.shown = true;
            return claim;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return claim;
}

bool askRunningPetToShow(const std::filesystem::path& socketPath, bool byHand)
{
    if (socketPath.empty())
        return false;
    // A pet that took the lock a moment ago may not listen yet.
    for (int attempt = 0; attempt < 30; ++attempt) {
        if (askOnce(socketPath, byHand))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

ShowRequests::ShowRequests(const std::filesystem::path& socketPath, std::function<void()> show,
                           QObject* parent)
    : QObject(parent), show_(std::move(show))
{
    if (socketPath.empty() || !fitsSocketName(socketPath))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    // Only the holder of the lock gets here: a socket left by a pet that
    // crashed is stale.
    ::unlink(socketPath.c_str());
    sockaddr_un address = addressOf(socketPath);
    // The user's own: nobody can connect before listen(), and by then the
    // socket is closed to everyone else.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return;
    }
    if (::chmod(socketPath.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        ::unlink(socketPath.c_str());
        return;
    }
    // Set only once the socket listens, so after an early return listening() is false and the
    // destructor removes no file.
    path_ = socketPath;
    listener_ = fd;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ShowRequests::acceptPeers);
    sweep_ = new QTimer(this);
    sweep_->setInterval(250);
    connect(sweep_, &QTimer::timeout, this, &ShowRequests::dropLatePeers);
}

ShowRequests::~ShowRequests()
{
    // Peers go first, because dropPeer still uses notifier_ and sweep_; it also erases the entry,
    // which is what ends this loop.
    while (!peers_.empty())
        dropPeer(peers_.begin()->first);
    if (listener_ >= 0) {
        delete notifier_;
        ::close(listener_);
        ::unlink(path_.c_str());
    }
}

void ShowRequests::acceptPeers()
{
    // One activation can stand for several waiting connections, so they are taken until accept4
    // finds none; that works because the listener does not block.
    while (peers_.size() < maxPeers) {
        const int peer = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer < 0)
            return;
        if (!sameUser(peer)) {
            ::close(peer);
            continue;
        }
        auto* notifier = new QSocketNotifier(peer, QSocketNotifier::Read, this);
        // The deadline runs from the accept and is not moved by arriving bytes, so sending slowly
        // gains no time.
        peers_[peer] = Peer{notifier, {}, std::chrono::steady_clock::now() + requestTimeout};
        connect(notifier, &QSocketNotifier::activated, this, [this, peer] { readPeer(peer); });
        sweep_->start();
    }
    // Full: the others wait in the queue, holding descriptors of their own,
    // not the pet's, until one of these goes.
    notifier_->setEnabled(false);
}

void ShowRequests::dropLatePeers()
{
    const auto now = std::chrono::steady_clock::now();
    for (auto it = peers_.begin(); it != peers_.end();) {
        const int peer = it->first;
        // Step on before dropping: erasing from a map invalidates only the iterator of the erased
        // entry.
        ++it;
        if (peers_.at(peer).deadline <= now)
            dropPeer(peer);
    }
}

void ShowRequests::readPeer(int peer)
{
    Peer& state = peers_.at(peer);
    char buffer[64];
    const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) {
        dropPeer(peer);
        return;
    }
    state.received.append(buffer, static_cast<std::size_t>(n));
    // A request may come in pieces: after "sh" there is no newline and the peer is kept; "ow\n"
    // then completes it, with the newline at 4 and five bytes compared. Bytes after the newline
    // are ignored.
    const auto end = state.received.find('\n');
    if (end == std::string::npos) {
        if (state.received.size() > 64)
            dropPeer(peer);
        return;
    }
    // One request a connection: the answer, and the connection ends.
    const bool unasked = state.received.compare(0, end + 1, unaskedRequest) == 0;
    if (unasked || state.received.compare(0, end + 1, request) == 0) {
        (unasked && appear_ ? appear_ : show_)();
        ::send(peer, reply, sizeof reply - 1, MSG_NOSIGNAL);
    }
    // An unknown line gets no reply: the asker reads the end of the stream and askOnce returns
    // false.
    dropPeer(peer);
}

void ShowRequests::dropPeer(int peer)
{
    const auto found = peers_.find(peer);
    if (found == peers_.end())
        return;
    // Deleted later: this may run inside the notifier's own signal.
    found->second.notifier->setEnabled(false);
    found->second.notifier->deleteLater();
    // The entry must be gone before the next accept4, which may hand out the same descriptor
    // number, the key of this map.
    peers_.erase(found);
    ::close(peer);
    if (peers_.empty())
        sweep_->stop();
    // A place is free again, so a listener paused by acceptPeers resumes and takes the connections
    // still queued.
    if (notifier_ && !notifier_->isEnabled())
        notifier_->setEnabled(true);
}

} // namespace pm
