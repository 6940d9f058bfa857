/*
 * Prints start timings to standard error, all of it switched by launchNs: when that gives 0, mark
 * returns at once and watchFirstPaint creates nothing.
 */
#include "services/StartupTrace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace pm::startup {

namespace {

long long nowNs()
{
    // The wall clock, because the launch moment it is compared with is counted from the epoch.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// The launch moment, or 0 when nobody asked for a trace.
long long launchNs()
{
    static const long long launch = [] {
        const char* text = std::getenv("POCKETMIN_TRACE_START");
        if (!text || !*text)
            return 0LL;
        errno = 0;
        char* end = nullptr;
        const long long value = std::strtoll(text, &end, 10);
        // The whole text must be a positive number: "12ab", "-5" or an overflowing value gives 0.
        return (errno == 0 && end && *end == '\0' && value > 0) ? value : 0LL;
    }();
    return launch;
}

class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            mark("first paint of the window");
            // The filter sees the event before the window does, so the mark precedes the painting
            // itself.
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void mark(const char* phase)
{
    static long long previous = 0;
    const long long launch = launchNs();
    if (launch == 0)
        return;
    const long long now = nowNs();
    // The first mark counts from the launch: marks at 40 and 100 ms print +40 and then +60.
    if (previous == 0)
        previous = launch;
    std::fprintf(stderr, "start-trace %8.1f ms %+8.1f ms  %s\n", (now - launch) / 1e6,
                 (now - previous) / 1e6, phase);
    previous = now;
}

void watchFirstPaint(QWidget* window)
{
    if (launchNs() != 0)
        new FirstPaint(window);
}

} // namespace pm::startup
