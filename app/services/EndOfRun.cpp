#include "services/EndOfRun.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace pm {

namespace {

int signalPipe[2] = {-1, -1};
constexpr int watchedSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The signal handler's whole work: one byte into the pipe.
void onSignal(int number)
{
    const int saved = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

// The exit handler reaches the pet through this while it is armed.
EndOfRun* armed = nullptr;
bool exitHandlerRegistered = false;

void onExit()
{
    if (EndOfRun* watch = armed) {
        armed = nullptr;
        watch->lastSave();
    }
}

void report(const std::optional<std::string>& refusal)
{
    if (refusal)
        std::fprintf(stderr, "pimbopet: could not save Pimbo Ploxby: %s\n", refusal->c_str());
}

} // namespace

EndOfRun::EndOfRun(Save finalSave, Save saveNow, QObject* parent)
    : QObject(parent), finalSave_(std::move(finalSave)), saveNow_(std::move(saveNow))
{
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        std::perror("pimbopet: signal pipe");
    if (signalPipe[0] >= 0) {
        notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &EndOfRun::signalArrived);
        struct sigaction action{};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int number : watchedSignals)
            ::sigaction(number, &action, nullptr);
    }
    connect(qApp, &QCoreApplication::aboutToQuit, this, &EndOfRun::lastSave);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { report(saveNow_()); });
    }
    armed = this;
    if (!exitHandlerRegistered)
        exitHandlerRegistered = std::atexit(onExit) == 0;
}

EndOfRun::~EndOfRun()
{
    // The pet goes with this object: from here on an exit has nothing to save.
    if (armed == this)
        armed = nullptr;
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : watchedSignals)
        ::sigaction(number, &action, nullptr);
}

void EndOfRun::signalArrived()
{
    char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    lastSave();
    // As the close button does: every event loop is left, modal ones too.
    QCoreApplication::exit(0);
}

void EndOfRun::lastSave()
{
    report(finalSave_());
}

} // namespace pm
