// Keeping the pet safe around the program: the box a damaged settings file
// brings at start (nothing written before the answer), the running pet's
// answer to a second start, and the command line read before any window.
#include "settings/Backups.h"
#include "services/CommandLine.h"
#include "settings/IniFile.h"
#include "services/SettingsCheck.h"
#include "services/SingleInstance.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <utility>
#include <cstring>
#include <future>
#include <thread>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

namespace pm {
namespace {

using test::TempDir;

const DateTime today{2026, 12, 16, 10, 0, 0, 0};

// Answers the first question box that opens, after noting its text and what
// the settings file held while it was open.
struct Answer {
    Answer(QMessageBox::StandardButton button, const TempDir& dir) : dir_(dir)
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this, button] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    text = box->text().toStdString();
                    if (std::filesystem::is_regular_file(dir_ / "pimbo.INI"))
                        fileWhileAsking = dir_.read("pimbo.INI");
                    box->button(button)->click();
                    timer.stop();
                }
        });
        timer.start();
    }
    QTimer timer;
    std::string text;
    std::string fileWhileAsking;

private:
    const TempDir& dir_;
};

const std::string damaged(32, '\0');

TEST(DamagedSettings, YesRestoresTheNewestGoodBackup)
{
    TempDir dir;
    dir.write("pimbo.INI", damaged);
    dir.write("pimbo.INI.1", "[title1]\n0=Minister\n");  // no pet in it: not good
    dir.write("pimbo.INI.2", "[pimbo1]\nhealth=61\n");
    Answer answer(QMessageBox::Yes, dir);
    EXPECT_TRUE(settingsFileReady(dir / "pimbo.INI", dir / "data", today));
    EXPECT_NE(answer.text.find("pimbo.INI.2"), std::string::npos) << answer.text;
    EXPECT_NE(answer.text.find("no longer text"), std::string::npos) << answer.text;
    EXPECT_EQ(answer.fileWhileAsking, damaged);
    IniFile::clearCache();
    EXPECT_EQ(IniFile(dir / "pimbo.INI").ReadInteger("pimbo1", "health", -1), 61);
}

TEST(DamagedSettings, NoLeavesTheFileAsItIsAndStopsTheStart)
{
    TempDir dir;
    dir.write("pimbo.INI", "[title1]\n");
    dir.write("pimbo.INI.1", "[pimbo1]\nhealth=61\n");
    Answer answer(QMessageBox::No, dir);
    EXPECT_FALSE(settingsFileReady(dir / "pimbo.INI", dir / "data", today));
    EXPECT_NE(answer.text.find("[pimbo1] is missing"), std::string::npos) << answer.text;
    EXPECT_EQ(dir.read("pimbo.INI"), "[title1]\n");
}

TEST(DamagedSettings, WithoutABackupYesKeepsTheDamagedFileAside)
{
    TempDir dir;
    dir.write("pimbo.INI", damaged);
    Answer answer(QMessageBox::Yes, dir);
    EXPECT_TRUE(settingsFileReady(dir / "pimbo.INI", dir / "data", today));
    EXPECT_NE(answer.text.find("no good backup"), std::string::npos) << answer.text;
    EXPECT_NE(answer.text.find("pimbo.INI.damaged-20261216-100000"), std::string::npos) << answer.text;
    EXPECT_EQ(dir.read("pimbo.INI.damaged-20261216-100000"), damaged);
}

// Every kind of damage, and whatever stands in the file's place, with a good
// backup beside it: the box names where the file as it is will be kept, Yes
// keeps it there (a file copied, anything else moved, nothing deleted) and
// puts the backup in place.
TEST(DamagedSettings, YesKeepsWhatItReplacesWhateverStandsThere)
{
    std::string cut;
    {
        std::ifstream in(POCKETMIN_TEMPLATE, std::ios::binary);
        cut.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        cut.resize(cut.find("[economic]") + 40);
    }
    enum class Kind { File, Folder, Dangling, Fifo };
    const std::pair<Kind, std::string> cases[] = {
        {Kind::File, ""},
        {Kind::File, std::string(4096, '\0')},
        {Kind::File, "[pimbo1]\nloader=1\n"},
        {Kind::File, std::string("[pimbo1]\nhealth=42\n[social]\n1=A statement of the user`s\n") + '\0'},
        {Kind::File, cut},
        {Kind::Folder, ""},
        {Kind::Dangling, ""},
        {Kind::Fifo, ""},
    };
    for (const auto& [kind, text] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        SCOPED_TRACE(text.substr(0, 40));
        TempDir dir;
        const auto settings = dir / "pimbo.INI";
        switch (kind) {
        case Kind::File: dir.write("pimbo.INI", text); break;
        case Kind::Folder: std::filesystem::create_directory(settings); break;
        case Kind::Dangling: std::filesystem::create_symlink(dir / "gone" / "pimbo.INI", settings); break;
        case Kind::Fifo: ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0); break;
        }
        dir.write("pimbo.INI.1", "[pimbo1]\nhealth=61\n");
        // One kept from an earlier start in the same second stays as it is.
        dir.write("pimbo.INI.damaged-20261216-100000", "earlier");
        const std::string place = "pimbo.INI.damaged-20261216-100000-2";
        Answer answer(QMessageBox::Yes, dir);
        EXPECT_TRUE(settingsFileReady(settings, dir / "data", today));
        EXPECT_NE(answer.text.find(place), std::string::npos) << answer.text;
        if (kind == Kind::File) {
            EXPECT_EQ(answer.fileWhileAsking, text);
        }
        IniFile::clearCache();
        EXPECT_EQ(IniFile(settings).ReadInteger("pimbo1", "health", -1), 61);
        EXPECT_EQ(dir.read("pimbo.INI.damaged-20261216-100000"), "earlier");
        const auto kept = std::filesystem::symlink_status(dir / place).type();
        switch (kind) {
        case Kind::File: EXPECT_EQ(dir.read(place), text); break;
        case Kind::Folder: EXPECT_EQ(kept, std::filesystem::file_type::directory); break;
        case Kind::Dangling: EXPECT_EQ(kept, std::filesystem::file_type::symlink); break;
        case Kind::Fifo: EXPECT_EQ(kept, std::filesystem::file_type::fifo); break;
        }
    }
}

// A file cut short with no complete backup: going on keeps a copy, and the
// sections the cut took come back from the installed file.
TEST(DamagedSettings, GoingOnWithACutFileKeepsACopyAndBringsBackWhatWasLost)
{
    TempDir dir;
    std::string cut;
    {
        std::ifstream in(POCKETMIN_TEMPLATE, std::ios::binary);
        cut.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::create_directory(dir / "data");
    dir.write("data/pimbo.INI", cut);
    cut.resize(cut.find("[economic]") + 40);
    dir.write("pimbo.INI", cut);
    Answer answer(QMessageBox::Yes, dir);
    EXPECT_TRUE(settingsFileReady(dir / "pimbo.INI", dir / "data", today));
    EXPECT_NE(answer.text.find("incomplete"), std::string::npos) << answer.text;
    EXPECT_EQ(answer.fileWhileAsking, cut);
    EXPECT_EQ(dir.read("pimbo.INI.damaged-20261216-100000"), cut);
    IniFile::clearCache();
    EXPECT_EQ(backups::inspectSettings(dir / "pimbo.INI"), backups::Condition::Good);
    EXPECT_NE(IniFile(dir / "pimbo.INI").ReadString("title3", "0", ""), "");
}

TEST(DamagedSettings, AGoodFileAsksNothingAndIsLeftAsItIs)
{
    TempDir dir;
    dir.write("pimbo.INI", "[pimbo1]\nhealth=70\n");
    EXPECT_TRUE(settingsFileReady(dir / "pimbo.INI", dir / "data", today));
    EXPECT_EQ(dir.read("pimbo.INI"), "[pimbo1]\nhealth=70\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pimbo.INI.1"));
}

// The running pet answers "show" and shows himself; the asking side needs no
// Qt, so it runs on a thread of its own here while the pet's loop turns.
TEST(SecondStart, TheRunningPetShowsHimselfWhenAsked)
{
    TempDir dir;
    const auto socket = dir / "pet.socket";
    int shown = 0;
    {
        ShowRequests pet(socket, [&] { ++shown; });
        ASSERT_TRUE(pet.listening());
        // Nobody but the user may even connect.
        const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
        EXPECT_EQ(std::filesystem::status(socket).permissions() & others, std::filesystem::perms::none);
        auto asked = std::async(std::launch::async, [&] { return askRunningPetToShow(socket); });
        while (asked.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        EXPECT_TRUE(asked.get());
        EXPECT_EQ(shown, 1);
    }
    EXPECT_FALSE(std::filesystem::exists(socket));  // gone with the pet
}

// A second start nobody asked for asks him to appear (in front, without the
// keyboard), one by the user's hand to show himself.
TEST(SecondStart, AStartNobodyAskedForAsksHimToAppearOnly)
{
    TempDir dir;
    const auto socket = dir / "pet.socket";
    std::string heard;
    ShowRequests pet(socket, [&] { heard += "show "; });
    pet.onAppear([&] { heard += "appear "; });
    ASSERT_TRUE(pet.listening());
    for (const bool byHand : {false, true}) {
        auto asked = std::async(std::launch::async, [&] { return askRunningPetToShow(socket, byHand); });
        while (asked.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        EXPECT_TRUE(asked.get());
    }
    EXPECT_EQ(heard, "appear show ");
}

// Whatever else comes down the socket shows nothing and gets no answer; the
// connection ends.
TEST(SecondStart, TheSocketAnswersNothingButAShowRequest)
{
    TempDir dir;
    const auto socket = dir / "pet.socket";
    int shown = 0;
    ShowRequests pet(socket, [&] { ++shown; });
    ASSERT_TRUE(pet.listening());
    for (const std::string& sent : {std::string("shoe\n"), std::string("show"), std::string(100, 's'),
                                   std::string("show\nshow\n")}) {
        const std::string answer = [&] {
            auto talk = std::async(std::launch::async, [&] {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
                std::string got;
                if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                    ::send(fd, sent.data(), sent.size(), MSG_NOSIGNAL);
                    ::shutdown(fd, SHUT_WR);  // the peer has said all it will say
                    char buffer[64];
                    ssize_t n = 0;
                    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
                        got.append(buffer, static_cast<std::size_t>(n));
                }
                ::close(fd);
                return got;
            });
            while (talk.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
                QCoreApplication::processEvents();
            return talk.get();
        }();
        const bool request = sent.rfind("show\n", 0) == 0;
        EXPECT_EQ(answer, request ? "shown\n" : "") << sent;
    }
    EXPECT_EQ(shown, 1);  // the one request, answered once
}

std::size_t openDescriptors()
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// A few hundred clients of the same user that connect and say nothing, under
// a low limit of descriptors: the pet holds a few of them at a time and
// closes each after 2 s, so his saves go on landing, and once the siege is
// over a real request is answered.
TEST(SecondStart, IdleClientsCannotTakeThePetsDescriptors)
{
    TempDir dir;
    const auto socket = dir / "pet.socket";
    int shown = 0;
    ShowRequests pet(socket, [&] { ++shown; });
    ASSERT_TRUE(pet.listening());
    const pid_t siege = ::fork();
    ASSERT_GE(siege, 0);
    if (siege == 0) {
        // Connections kept open, each one tried again until the pet's queue
        // takes it, for up to 8 s.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        int held = 0;
        for (int tries = 0; held < 300 && tries < 4000; ++tries) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                ++held;
            else {
                ::close(fd);
                ::usleep(2000);
            }
        }
        ::sleep(2);
        ::_exit(0);
    }
    rlimit before{};
    ::getrlimit(RLIMIT_NOFILE, &before);
    const std::size_t baseline = openDescriptors();
    rlimit low = before;
    low.rlim_cur = baseline + 24;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::size_t most = baseline;
    int saves = 0;
    for (int round = 0; round < 60; ++round) {
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        most = std::max(most, openDescriptors());
        IniFile(dir / "pimbo.INI").WriteInteger("pimbo1", "health", round);
        ++saves;
    }
    ::kill(siege, SIGKILL);
    ::waitpid(siege, nullptr, 0);
    EXPECT_EQ(saves, 60);
    EXPECT_LE(most, baseline + ShowRequests::maxPeers + 2);
    auto asked = std::async(std::launch::async, [&] { return askRunningPetToShow(socket); });
    while (asked.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    EXPECT_TRUE(asked.get());
    EXPECT_EQ(shown, 1);
    ::setrlimit(RLIMIT_NOFILE, &before);
}

// A runtime folder the user cannot create in: the socket goes to the
// settings folder, where a second start finds it too.
TEST(SecondStart, AClosedRuntimeFolderSendsTheSocketToTheSettingsFolder)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "runtime");
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old ? old : "";
    // A process's own /proc folder takes no new file, not even root's.
    ::setenv("XDG_RUNTIME_DIR", "/proc/self", 1);
    EXPECT_EQ(petSocketPath(dir / "cfg"), dir / "cfg" / "pimbopet.socket");
    ::setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
    EXPECT_EQ(petSocketPath(dir / "cfg").parent_path(), dir / "runtime");
    if (old)
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

TEST(SecondStart, TheLockTellsTheSecondPetFromTheFirst)
{
    TempDir dir;
    const PetClaim first = claimPet(dir.path());
    EXPECT_FALSE(first.anotherPetRuns);
    EXPECT_TRUE(first.lock.has_value());
    const PetClaim second = claimPet(dir.path());
    EXPECT_TRUE(second.anotherPetRuns);
    EXPECT_FALSE(second.lock.has_value());
}

TEST(SecondStart, ASecondStartShowsTheFirstPetAndTakesNoLock)
{
    TempDir dir;
    PetClaim first = claimOrShow(dir.path());
    ASSERT_TRUE(first.lock.has_value());
    int shown = 0;
    ShowRequests pet(petSocketPath(dir.path()), [&] { ++shown; });
    auto second = std::async(std::launch::async, [&] { return claimOrShow(dir.path()); });
    while (second.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    const PetClaim claim = second.get();
    EXPECT_TRUE(claim.anotherPetRuns);
    EXPECT_TRUE(claim.shown);
    EXPECT_FALSE(claim.lock.has_value());
    EXPECT_EQ(shown, 1);
}

// A pet on his way out still holds the lock but no longer answers: the new
// start waits for him and then becomes the pet.
TEST(SecondStart, AStartJustAfterTheLastPetEndedBecomesThePet)
{
    TempDir dir;
    PetClaim first = claimPet(dir.path());
    ASSERT_TRUE(first.lock.has_value());
    auto second = std::async(std::launch::async, [&] { return claimOrShow(dir.path()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    first.lock.reset();
    const PetClaim claim = second.get();
    EXPECT_FALSE(claim.anotherPetRuns);
    EXPECT_TRUE(claim.lock.has_value());
}

struct OptionCase {
    std::vector<std::string> args;
    std::optional<int> status;
};

TEST(CommandLine, HelpAndVersionEndAtOnceAndUnknownOptionsAreRefused)
{
    const OptionCase cases[] = {
        {{}, std::nullopt},
        {{"--help"}, 0},
        {{"-h"}, 0},
        {{"--version"}, 0},
        {{"--frobnicate"}, 2},
        {{"stray"}, 2},
        {{"-platform", "offscreen"}, std::nullopt},
        {{"-session", "1234abcd"}, std::nullopt},
        {{"--style=fusion", "-reverse"}, std::nullopt},
        {{"-display"}, 2},  // an option of Qt's without its value
    };
    for (const OptionCase& c : cases) {
        std::vector<std::string> words{"pimbopet"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const auto status = readCommandLine(static_cast<int>(argv.size()), argv.data());
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << (c.args.empty() ? "" : c.args[0]);
        if (status == 2)
            EXPECT_NE(err.find("pimbopet: unknown"), std::string::npos) << err;
        else
            EXPECT_EQ(err, "");
    }
}

} // namespace
} // namespace pm
