// pocketmin_week: a week of the pet's life in a few minutes, to show whether
// the running program's memory stays flat. It builds the real pet window
// (offscreen unless a platform is chosen) on a fresh settings folder holding
// the installed template, stops its timers, and fires them by hand while a
// simulated clock moves on 300 ms with every life tick: a week is 2,016,000
// life ticks and 201,600 message ticks, each followed by the window's paint.
// Every 20 simulated minutes one of the pet window's buttons is pressed in
// turn (food, votes, alcohol, football, the readouts, the weapons), as a user
// dropping by would. Questions the pet asks on the way are answered Yes (he is
// brought back each time he dies) and error boxes are closed, so the run goes
// on as a long session would.
//
// At the end of every simulated day it prints the resident memory (VmRSS) and
// the heap in use (glibc's mallinfo2), and at the end whether both stayed flat
// from the first day's end to the last: growth within WEEK_RSS_SLACK_KIB
// (default 1024) and WEEK_HEAP_SLACK_KIB (default 256). Exit status 0 when
// flat, 1 when not, 2 when it could not run.
//
// Usage: pocketmin_week [DAYS]   (default 7)
#include "PetWindow.h"
#include "system/Paths.h"
#include "services/Pictures.h"
#include "system/Random.h"
#include "services/SdlMediaPlayer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <string>

namespace {

// A clock that moves only when told to.
class SimulatedClock final : public pm::Clock {
public:
    explicit SimulatedClock(QDateTime start) : at_(std::move(start)) {}
    pm::DateTime now() override
    {
        const QDate d = at_.date();
        const QTime t = at_.time();
        return {static_cast<uint16_t>(d.year()), static_cast<uint16_t>(d.month()),
                static_cast<uint16_t>(d.day()),  static_cast<uint16_t>(t.hour()),
                static_cast<uint16_t>(t.minute()), static_cast<uint16_t>(t.second()),
                static_cast<uint16_t>(t.msec())};
    }
    void advance(int ms) { at_ = at_.addMSecs(ms); }

private:
    QDateTime at_;
};

long statusKib(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == field) {
            status >> value;
            return value;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

long heapKib()
{
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

long envLong(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::atol(text) : fallback;
}

int answered = 0;

// Answers whatever modal box is open: Yes where there is one, else the default.
void answerBoxes()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr)
        return;
    ++answered;
    if (QAbstractButton* yes = box->button(QMessageBox::Yes))
        yes->click();
    else if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

} // namespace

int main(int argc, char* argv[])
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    QApplication app(argc, argv);
    const int days = argc > 1 ? std::atoi(argv[1]) : 7;
    if (days < 1) {
        std::fprintf(stderr, "pocketmin_week: DAYS must be 1 or more\n");
        return 2;
    }
    pm::initPictures();

    namespace fs = std::filesystem;
    const fs::path data = pm::dataDir();
    const fs::path folder = fs::temp_directory_path()
        / ("pocketmin-week." + std::to_string(QCoreApplication::applicationPid()));
    fs::create_directories(folder);
    std::error_code copied;
    fs::copy_file(data / pm::settingsFileName, folder / pm::settingsFileName, copied);
    if (copied) {
        std::fprintf(stderr, "pocketmin_week: no settings template in %s\n", data.c_str());
        return 2;
    }

    int status = 0;
    {
        pm::LcgRandom random;
        SimulatedClock clock(QDateTime(QDate(2026, 1, 5), QTime(8, 0)));
        pm::SdlMediaPlayer effects(pm::SdlMediaPlayer::Kind::Wave);
        pm::SdlMediaPlayer music(pm::SdlMediaPlayer::Kind::Music);
        pm::PetWindow window({random, clock, effects, music, {folder / pm::settingsFileName, data}});
        window.show();
        QCoreApplication::processEvents();
        window.lifeTimer()->stop();
        window.messageTimer()->stop();

        // Boxes opened inside a tick run their own event loop; this timer
        // answers them there.
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, &answerer, answerBoxes);
        answerer.start(20);

        constexpr long ticksPerDay = 24L * 3600 * 1000 / 300;
        constexpr long ticksBetweenPresses = 20L * 60 * 1000 / 300;
        const char* const buttons[] = {"Button2", "SpeedButton1", "Button9", "Button7",
                                       "SpeedButton2", "Button4", "Button6", "Button2",
                                       "Button1", "laser", "bomb", "Dump"};
        std::size_t nextButton = 0;
        long presses = 0;
        const auto started = std::chrono::steady_clock::now();
        int deaths = 0;
        long firstRss = 0, firstHeap = 0, lastRss = 0, lastHeap = 0;
        std::printf("%4s %12s %14s %12s %10s %8s %8s %8s  %s\n", "day", "life ticks", "VmRSS KiB",
                    "heap KiB", "seconds", "deaths", "answers", "presses", "health hunger popular");
        for (int day = 1; day <= days; ++day) {
            for (long tick = 0; tick < ticksPerDay; ++tick) {
                const bool wasDead = window.pet().dead;
                clock.advance(300);
                QMetaObject::invokeMethod(window.lifeTimer(), "timeout");
                if (tick % 10 == 9)
                    QMetaObject::invokeMethod(window.messageTimer(), "timeout");
                if (tick % ticksBetweenPresses == ticksBetweenPresses - 1) {
                    const char* name = buttons[nextButton++ % std::size(buttons)];
                    if (auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(name))) {
                        button->click();
                        ++presses;
                    }
                }
                QCoreApplication::processEvents();
                if (window.pet().dead && !wasDead)
                    ++deaths;
            }
            lastRss = statusKib("VmRSS:");
            lastHeap = heapKib();
            if (day == 1) {
                firstRss = lastRss;
                firstHeap = lastHeap;
            }
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            const pm::Ploxby& pet = window.pet();
            std::printf("%4d %12ld %14ld %12ld %10.0f %8d %8d %8ld  %d %d %d\n", day,
                        day * ticksPerDay, lastRss, lastHeap, seconds, deaths, answered, presses,
                        pet.health, pet.hunger, pet.popular);
            std::fflush(stdout);
        }
        const long rssSlack = envLong("WEEK_RSS_SLACK_KIB", 1024);
        const long heapSlack = envLong("WEEK_HEAP_SLACK_KIB", 256);
        const long rssGrowth = lastRss - firstRss;
        const long heapGrowth = lastHeap - firstHeap;
        std::printf("growth from the end of day 1 to the end of day %d: VmRSS %+ld KiB, heap %+ld KiB\n",
                    days, rssGrowth, heapGrowth);
        const bool flat = rssGrowth <= rssSlack && heapGrowth <= heapSlack;
        std::printf("%s (allowed: VmRSS %ld KiB, heap %ld KiB)\n", flat ? "flat" : "GROWING",
                    rssSlack, heapSlack);
        status = flat ? 0 : 1;
    }
    fs::remove_all(folder);
    return status;
}
