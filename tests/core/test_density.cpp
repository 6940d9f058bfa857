// The pixel layer at a screen's density: logical places mapped onto device
// pixels, a sprite drawing from the sheet drawn for its density, cells reduced
// for a density between two with no transparent colour bleeding into them,
// and a surface that follows its window to another density.
#include "media/Density.h"
#include "media/Resample.h"
#include "sprite/MBSprite.h"
#include "sprite/Redraw.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using namespace pm;

// A pixel that tells where on the sheet it came from; never black or white.
Pixel coded(int x, int y)
{
    return 0xFF000000u | (static_cast<Pixel>(x + 1) << 12) | static_cast<Pixel>(y + 1);
}

// A sheet of frames x strips cells of w x h logical pixels, drawn for
// `scale`: coded pixels, and a border of `edge` logical pixels round each cell
// in the transparent colour.
PixelBuffer sheetAt(int scale, int frames, int strips, int w, int h, int edge, Pixel transparent)
{
    PixelBuffer sheet(frames * w * scale, strips * h * scale);
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            const int cx = (x / scale) % w, cy = (y / scale) % h;
            const bool border = cx < edge || cy < edge || cx >= w - edge || cy >= h - edge;
            sheet.setPixel(x, y, border ? transparent : coded(x, y));
        }
    return sheet;
}

PixelBuffer pattern(int w, int h)
{
    PixelBuffer back(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            back.setPixel(x, y, rgb(x * 7, y * 5, 99));
    return back;
}

void setUp(TMBSprite& sprite, SheetSource sheet, Density density, int w, int h, int16_t frames,
           int16_t strips, Pixel transColor)
{
    sprite.setBounds(0, 0, w, h);
    sprite.loadSheet(std::move(sheet), density);
    sprite.setNumberOfFrames(frames);
    sprite.setNumberOfStrips(strips);
    sprite.setTransColor(transColor);
    sprite.setBuildSprites(true);
}

TEST(Density, MapsLogicalPlacesOntoDevicePixels)
{
    struct Case {
        double factor;
        double kept;
        int source;
        int logical, device;
    };
    for (const Case c : {Case{1.0, 1.0, 1, -120, -120}, Case{2.0, 2.0, 2, -120, -240},
                         Case{3.0, 3.0, 3, 233, 699}, Case{1.5, 1.5, 2, 233, 350},
                         Case{1.25, 1.25, 2, 24, 30}, Case{1.75, 1.75, 2, 15, 26},
                         Case{2.5, 2.5, 3, 7, 18}, Case{0.5, 1.0, 1, 9, 9},
                         Case{4.0, 3.0, 3, 10, 30}, Case{1.999, 2.0, 2, 5, 10}}) {
        const Density d(c.factor);
        EXPECT_EQ(d.factor(), c.kept) << c.factor;
        EXPECT_EQ(d.source(), c.source) << c.factor;
        EXPECT_EQ(d.device(c.logical), c.device) << c.factor;
    }
    const Density half(1.5);
    EXPECT_EQ(half.device(Rect{0, 24, 233, 175}), (Rect{0, 36, 350, 263}));
    EXPECT_EQ(half.logicalCover(Rect{3, 36, 350, 262}), (Rect{2, 24, 234, 175}));
}

// Drawn at 2x, a cell lands at twice the logical place and is exactly the
// 2x sheet's cell, its transparent pixels showing the background.
TEST(DenseSprite, DrawsTheCellOfTheSheetDrawnForItsDensity)
{
    for (const int scale : {1, 2, 3}) {
        const PixelBuffer sheet = sheetAt(scale, 3, 2, 8, 6, 1, colors::white);
        TMBSprite sprite;
        setUp(sprite, sheet, Density(scale), 8, 6, 3, 2, colors::white);
        EXPECT_EQ(sprite.Width(), 8);
        EXPECT_EQ(sprite.Height(), 6);
        sprite.setCurrentStrip(2);
        sprite.setCurrentframe(3);
        const PixelBuffer back = pattern(20 * scale, 20 * scale);
        PixelBuffer window = back;
        const Rect changed = sprite.PlaceOn(back, window, 5, 7);
        EXPECT_EQ(changed, (Rect{5 * scale, 7 * scale, 8 * scale, 6 * scale}));
        for (int y = 0; y < window.height(); ++y)
            for (int x = 0; x < window.width(); ++x) {
                const int sx = x - 5 * scale + 2 * 8 * scale, sy = y - 7 * scale + 6 * scale;
                const bool inCell = x >= 5 * scale && x < 13 * scale && y >= 7 * scale && y < 13 * scale;
                const Pixel want = inCell && sheet.pixel(sx, sy) != colors::white ? sheet.pixel(sx, sy)
                                                                                    : back.pixel(x, y);
                ASSERT_EQ(window.pixel(x, y), want) << scale << "x at " << x << "," << y;
            }
        // Places and steps stay logical.
        sprite.MoveBy(3, 0);
        EXPECT_EQ(sprite.PlaceX(), 8);
    }
}

// At 1.5x the cells come from the 2x sheet, reduced: each to its own size,
// from its own pixels only, with the transparent colour weighing nothing.
TEST(DenseSprite, ReducesCellsForADensityBetweenTwoWithoutFringeOrSeam)
{
    // Two cells: a solid blue figure and a solid green one, in white margins.
    PixelBuffer sheet(2 * 20 * 2, 20 * 2, colors::white);
    sheet.fillRect({2 * 4, 2 * 4, 2 * 12, 2 * 12}, colors::navy);
    sheet.fillRect({2 * 20, 0, 2 * 20, 2 * 20}, rgb(0, 200, 0));  // reaches the shared edge
    TMBSprite sprite;
    setUp(sprite, sheet, Density(1.5), 20, 20, 2, 1, colors::white);
    const PixelBuffer back(60, 60, colors::maroon);
    PixelBuffer window = back;
    const Rect changed = sprite.PlaceOn(back, window, 10, 10);
    EXPECT_EQ(changed, (Rect{15, 15, 30, 30}));
    int figure = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const Pixel p = window.pixel(x, y);
            // every pixel is the background or the figure: no white, no green
            // from the cell beside, no mixture
            ASSERT_TRUE(p == colors::maroon || p == colors::navy) << x << "," << y << " " << std::hex << p;
            figure += p == colors::navy;
        }
    EXPECT_NEAR(figure, 18 * 18, 2 * 18);
    // The reduced cells are made once: the second draw gives the same.
    PixelBuffer again = back;
    sprite.PlaceOn(back, again, 10, 10);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(again.pixel(x, y), window.pixel(x, y));
}

// A denser drawing whose edge spills past the plain one's: with the plain
// sheet as outline, what was see-through stays so, and a step as wide as the
// plain figure's margin leaves no trace.
TEST(DenseSprite, KeepsThePlainOutlineSoThatStepsLeaveNoTrace)
{
    PixelBuffer plain(10, 10, colors::white);
    plain.fillRect({5, 2, 4, 6}, colors::navy);  // margin of 5 on the left
    for (const double factor : {2.0, 1.5}) {
        PixelBuffer dense(20, 20, colors::white);
        dense.fillRect({9, 4, 8, 12}, colors::navy);  // one column more on the left
        TMBSprite sprite;
        setUp(sprite, plain, Density(), 10, 10, 1, 1, colors::white);
        sprite.setDensity(dense, Density(factor), plain);
        const Density d(factor);
        const PixelBuffer back(d.device(40), d.device(20), colors::maroon);
        PixelBuffer window = back;
        sprite.PlaceOn(back, window, 0, 0);
        sprite.MoveBy(5, 0);
        sprite.MoveBy(5, 0);
        for (int y = 0; y < window.height(); ++y)
            for (int x = 0; x < d.device(10); ++x)
                ASSERT_EQ(window.pixel(x, y), colors::maroon) << factor << " at " << x << "," << y;
        EXPECT_EQ(window.pixel(d.device(10) + 1, d.device(4)), colors::navy) << factor;
    }
}

TEST(Resample, KeepsAFlatPictureFlatAndNeverMakesTheTransparentColourInAFigure)
{
    const PixelBuffer flat(40, 30, colors::yellow);
    const PixelBuffer bigger = resampled(flat, {0, 0, 40, 30}, 60, 45);
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(bigger.pixel(x, y), colors::yellow);
    // A figure of near-black on a black see-through ground: a reduced figure
    // pixel may darken, but never to the see-through black itself.
    PixelBuffer dark(8, 8, colors::black);
    dark.fillRect({2, 2, 4, 4}, rgb(1, 1, 1));
    const PixelBuffer small = resampled(dark, {0, 0, 8, 8}, 6, 6, colors::black);
    int shown = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (small.pixel(x, y) != colors::black) {
                ++shown;
                EXPECT_EQ(small.pixel(x, y), rgb(1, 1, 1));
            }
    EXPECT_GT(shown, 4);
}

// Moved to a screen of another density, a surface shows each figure again as
// last drawn, sharp, over its old pixels resampled.
TEST(DenseSprite, ASurfaceFollowsItsWindowToAnotherDensity)
{
    const PixelBuffer sheet1 = sheetAt(1, 2, 1, 6, 6, 0, colors::white);
    const PixelBuffer sheet2 = sheetAt(2, 2, 1, 6, 6, 0, colors::white);
    TMBSprite first, second;
    setUp(first, sheet1, Density(), 6, 6, 2, 1, colors::white);
    setUp(second, sheet1, Density(), 6, 6, 2, 1, colors::white);
    const PixelBuffer back;
    PixelBuffer surface(16, 16, colors::yellow);
    second.setCurrentframe(2);
    second.PlaceOn(back, surface, 6, 6);  // drawn first, then partly covered
    first.PlaceOn(back, surface, 3, 3);

    PixelBuffer expected(32, 32, colors::yellow);
    TMBSprite firstAt2, secondAt2;
    setUp(firstAt2, sheet2, Density(2), 6, 6, 2, 1, colors::white);
    setUp(secondAt2, sheet2, Density(2), 6, 6, 2, 1, colors::white);
    secondAt2.setCurrentframe(2);
    secondAt2.PlaceOn(back, expected, 6, 6);
    firstAt2.PlaceOn(back, expected, 3, 3);

    first.setDensity(sheet2, Density(2));
    second.setDensity(sheet2, Density(2));
    redrawAtDensity(surface, 16, 16, Density(2), {&first, &second});
    ASSERT_EQ(surface.width(), 32);
    ASSERT_EQ(surface.height(), 32);
    // where the figures were drawn, exactly the 2x drawing
    const auto covered = [](int x, int y) {
        return (x >= 3 && x < 9 && y >= 3 && y < 9) || (x >= 6 && x < 12 && y >= 6 && y < 12);
    };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (covered(x / 2, y / 2)) {
                ASSERT_EQ(surface.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
            }
    EXPECT_EQ(surface.pixel(1, 1), colors::yellow);
}

} // namespace
