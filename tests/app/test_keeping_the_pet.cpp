// Keeping the pet safe around the program: the box a damaged settings file
// brings at start (nothing written before the answer), the running pet's
// answer to a second start, and the command line read before any window.
#include "platform/CommandLine.h"
#include "platform/IniFile.h"
#include "platform/SettingsCheck.h"
#include "platform/SingleInstance.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <thread>
#include <string>
#include <vector>

#include <sys/socket.h>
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
    EXPECT_EQ(dir.read("pimbo.INI.damaged"), damaged);
}

TEST(DamagedSettings, AGoodFileAsksNothingAndGetsTheDaysBackup)
{
    TempDir dir;
    dir.write("pimbo.INI", "[pimbo1]\nhealth=70\n");
    EXPECT_TRUE(settingsFileReady(dir / "pimbo.INI", dir / "data", today));
    EXPECT_EQ(dir.read("pimbo.INI.1"), "[pimbo1]\nhealth=70\n");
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
