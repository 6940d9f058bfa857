// The art at the screen's density: each pose drawn at 2x is the 2x sheet's
// cell, the gallery's figures keep their see-through white, and a window shows
// its surface pixel for pixel at whatever density its screen has (the test
// runs again under QT_SCALE_FACTOR 1.5 and 2).
#include "AuthorPage.h"
#include "GalleryWindow.h"
#include "PetWindow.h"
#include "services/DensityWatch.h"
#include "services/Pictures.h"
#include "support/Fakes.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace pm {
namespace {

QImage artImage(const QString& file)
{
    initPictures();
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

TEST(DenseArt, EveryPoseDrawnAt2xIsThe2xSheetsCell)
{
    test::PetRig rig;
    Ploxby& pet = rig.pet;
    pet.setDensity(Density(2), laterSheet("pet", 2), loadSheet("football", 2), loadSheet("bar", 2));
    ASSERT_EQ(pet.surface.width(), 346);
    ASSERT_EQ(pet.surface.height(), 776);
    EXPECT_EQ(pet.MBSprite1.Width(), 233);
    EXPECT_EQ(pet.MBSprite1.Height(), 175);
    for (const Pose pose : everyPose) {
        const QImage cells = artImage(QStringLiteral(":/art/pet@2x_%1.png").arg(stripOf(pose)));
        ASSERT_EQ(cells.size(), QSize(1400, 350));
        for (int frame = 1; frame <= 3; ++frame) {
            pet.MBSprite1.setCurrentStrip(pose);
            pet.MBSprite1.setCurrentframe(static_cast<int16_t>(frame));
            const Rect changed = pet.MBSprite1.PlaceOn(pet.bgBitmap, pet.surface, -60, 24);
            EXPECT_EQ(changed, (Rect{0, 48, 346, 350}));
            // The pet's see-through black never occurs: the whole cell shows.
            for (int y = 0; y < 350; ++y)
                for (int x = 0; x < 346; ++x)
                    ASSERT_EQ(pet.surface.pixel(x, 48 + y), cells.pixel((frame - 1) * 466 + 120 + x, y))
                        << poseName(pose) << " frame " << frame << " at " << x << "," << y;
        }
    }
}

TEST(DenseArt, TheGallerysFiguresAt2xShowTheChamberThroughTheirWhite)
{
    TMBSprite figure;
    figure.setBounds(0, 0, 32, 32);
    figure.loadSheet(loadSheet("mps", 2), Density(2));
    figure.setNumberOfFrames(4);
    figure.setTransColor(colors::white);
    figure.setBuildSprites(true);
    const QImage sheet = artImage(QStringLiteral(":/art/mps@2x.png"));
    ASSERT_EQ(sheet.size(), QSize(256, 64));
    PixelBuffer back(200, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            back.setPixel(x, y, rgb(x, y * 2, 40));
    for (int frame = 1; frame <= 4; ++frame) {
        figure.setCurrentframe(static_cast<int16_t>(frame));
        PixelBuffer window = back;
        figure.PlaceOn(back, window, 20, 10);
        int seen = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const Pixel art = sheet.pixel((frame - 1) * 64 + x, y) | 0xFF000000u;
                const Pixel want = art == colors::white ? back.pixel(40 + x, 20 + y) : art;
                seen += art != colors::white;
                ASSERT_EQ(window.pixel(40 + x, 20 + y), want) << "frame " << frame << " at " << x << "," << y;
            }
        EXPECT_GT(seen, 200) << "frame " << frame;
    }
}

// What the offscreen screen has: 1 in the ordinary run, 1.5 and 2 in the runs
// under QT_SCALE_FACTOR.
TEST(DenseScreen, ThePetWindowShowsItsSurfacePixelForPixelOnOneYellow)
{
    test::TempDir dir;
    dir.write("pimbo.INI", "[pimbo1]\nhealth=80\nhunger=40\nsounds=0\n");
    test::ScriptedRandom random;
    random.allowUnscripted(7);
    test::FixedClock clock;
    test::FakePlayer effects, music;
    PetWindow window(PetServices{random, clock, effects, music, {dir / "pimbo.INI", dir / "install"}});
    window.lifeTimer()->stop();
    window.messageTimer()->stop();
    window.show();
    QTest::qWait(50);
    Ploxby& pet = window.pet();
    ASSERT_EQ(pet.petX, 0);
    const Density density = DensityWatch::of(&window);
    EXPECT_EQ(pet.density(), density);
    ASSERT_EQ(pet.surface.width(), density.device(Ploxby::clientWidth));
    ASSERT_EQ(pet.surface.height(), density.device(Ploxby::clientHeight));
    for (const Pose pose : {Pose::hitReel, Pose::reading, Pose::walkRight}) {
        pet.MBSprite1.setCurrentStrip(pose);
        pet.anim();
        QCoreApplication::processEvents();
        const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.width(), pet.surface.width());
        // Below the title strip and above the speech label nothing but the
        // surface shows.
        const int top = density.device(26), bottom = density.device(207);
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < pet.surface.width(); ++x)
                ASSERT_EQ(shown.pixel(x, y) | 0xFF000000u, pet.surface.pixel(x, y))
                    << poseName(pose) << " at " << x << "," << y << " density " << density.factor();
        // Around him the picture's ground is the window's own yellow: no band
        // under the picture, no box around it. Left of x 70 no pose draws
        // anything, from below the black bar down to the speech label.
        for (int y = density.device(40); y < bottom; ++y)
            for (int x = 0; x < density.device(70); ++x)
                ASSERT_EQ(shown.pixel(x, y), qRgb(255, 255, 0))
                    << poseName(pose) << " at " << x << "," << y << " density " << density.factor();
    }
}

// A gallery window with stand-ins for its chance, clock and sounds.
struct GalleryRig {
    GalleryRig()
    {
        random.allowUnscripted(3);
        gallery.emplace(GameServices{random, clock, effects, dir / "install"});
    }
    test::ScriptedRandom random;
    test::FixedClock clock;
    test::FakePlayer effects;
    test::TempDir dir;
    std::optional<GalleryWindow> gallery;
};

TEST(DenseScreen, TheGalleryShowsItsSurfacePixelForPixel)
{
    GalleryRig rig;
    GalleryWindow& gallery = *rig.gallery;
    gallery.show();
    QTest::qWait(50);
    for (int i = 0; i < 5; ++i)
        gallery.game().Timer1Timer();
    QCoreApplication::processEvents();
    const Density density = DensityWatch::of(&gallery);
    EXPECT_EQ(gallery.game().density(), density);
    const QImage shown = gallery.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const PixelBuffer& surface = gallery.game().surface;
    ASSERT_EQ(surface.width(), density.device(Shootout::clientWidth));
    // Right of the counters and the obituary, above the roster line.
    for (int y = 0; y < density.device(180); ++y)
        for (int x = density.device(170); x < surface.width(); ++x)
            ASSERT_EQ(shown.pixel(x, y) | 0xFF000000u, surface.pixel(x, y)) << x << "," << y;
}

// The gallery is built with the pet and most runs never open it: on a dense
// screen it holds its 1x pictures until it is first shown.
TEST(DenseScreen, AGalleryNeverShownHoldsNoDenserPictures)
{
    GalleryRig rig;
    GalleryWindow& gallery = *rig.gallery;
    EXPECT_TRUE(gallery.game().density().unit());
    EXPECT_EQ(gallery.game().surface.width(), Shootout::clientWidth);
    gallery.show();
    QCoreApplication::processEvents();
    const Density density = DensityWatch::of(&gallery);
    EXPECT_EQ(gallery.game().density(), density);
    EXPECT_EQ(gallery.game().surface.width(), density.device(Shootout::clientWidth));
}

// The author page's banner is drawn from the picture of the screen's density.
TEST(DenseScreen, TheAuthorPageBannerIsDrawnAtTheScreensDensity)
{
    test::TempDir dir;
    AuthorPage author(dir / "pimbo.INI");
    author.show();
    QCoreApplication::processEvents();
    const auto* banner = author.findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(banner, nullptr);
    const Density density = DensityWatch::of(&author);
    const QPixmap picture = banner->pixmap();
    EXPECT_EQ(picture.width(), density.device(473));
    EXPECT_EQ(picture.height(), density.device(73));
    EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), density.factor());
    author.hide();
}

} // namespace
} // namespace pm
