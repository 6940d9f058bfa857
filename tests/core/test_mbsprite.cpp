// The sprite-sheet control: property rules, cell geometry and what PlaceOn and
// MoveBy leave on the window.
#include "sprite/MBSprite.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace pm;

// A pixel that tells where on the sheet it came from; never black.
Pixel coded(int x, int y)
{
    // Column and row each get twelve bits, so coded(2, 1) is 0xFF003002 and positions stay
    // distinct up to 4094. The added 1 keeps the low 24 bits from being zero at the sheet's
    // corner.
    return 0xFF000000u | (static_cast<Pixel>(x + 1) << 12) | static_cast<Pixel>(y + 1);
}

// Tests compare window pixels with coded() directly, so a cell cut or copied from the wrong place
// shows up as a wrong colour, not just as a missing one.
PixelBuffer codedSheet(int width, int height)
{
    PixelBuffer sheet(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sheet.setPixel(x, y, coded(x, y));
    return sheet;
}

// Sets a control up the way a window does: size, sheet, counts, colour and
// the build last.
void setUp(TMBSprite& sprite, PixelBuffer sheet, int16_t frames, int16_t strips,
           Pixel transColor = colors::black, bool build = true)
{
    // The size is read here because the next line moves the sheet away. The division drops the
    // remainder and needs both counts to be non-zero: a 700 wide sheet in 3 frames gives 233.
    sprite.setBounds(0, 0, sheet.width() / frames, sheet.height() / strips);
    sprite.loadSheet(std::move(sheet));
    sprite.setNumberOfFrames(frames);
    sprite.setNumberOfStrips(strips);
    // The colour must be in place before the build, since the cells keep the one that was set when
    // they were built.
    sprite.setTransColor(transColor);
    sprite.setBuildSprites(build);
}

TEST(MBSprite, StartsAsAnEmptyThirtyPixelSquare)
{
    const TMBSprite sprite;
    EXPECT_EQ(sprite.Width(), 30);
    EXPECT_EQ(sprite.Height(), 30);
    EXPECT_EQ(sprite.NumberOfFrames(), 1);
    EXPECT_EQ(sprite.NumberOfStrips(), 1);
    EXPECT_EQ(sprite.Currentframe(), 1);
    EXPECT_EQ(sprite.CurrentStrip(), 1);
    EXPECT_FALSE(sprite.BuildSprites());
    EXPECT_EQ(sprite.TransColor(), colors::black);
    EXPECT_FALSE(sprite.Placed());
    EXPECT_EQ(sprite.PlaceX(), 0);
    EXPECT_EQ(sprite.PlaceY(), 0);
    EXPECT_TRUE(sprite.SpritePicture().empty());
}

// Pairs a setter with its getter through member pointers, so that one test body can check the same
// rule on the frame, the strip and both counts.
struct PropertyCase {
    const char* what;
    void (TMBSprite::*set)(int16_t);
    int16_t (TMBSprite::*get)() const;
    int16_t value;
    int16_t expected;  // the value read back afterwards
    // True means exactly one more invalidation, false means none; a value that is refused or
    // unchanged must not cause a repaint.
    bool invalidates;
};

// GoogleTest finds this by argument lookup when it prints a parameter, so it has to stay in the
// same namespace as the struct. Without it the raw bytes would be printed.
void PrintTo(const PropertyCase& c, std::ostream* os) { *os << c.what; }

class MBSpriteProperty : public testing::TestWithParam<PropertyCase> {};

TEST_P(MBSpriteProperty, StoresOnlyANewValueInRange)
{
    const PropertyCase& c = GetParam();
    TMBSprite sprite;
    setUp(sprite, codedSheet(6, 4), 3, 2, colors::black, false);  // frame 1 of 3, strip 1 of 2
    // The set-up calls count as invalidations too, so only the difference from here on is
    // compared.
    const int before = sprite.invalidations();
    (sprite.*c.set)(c.value);
    EXPECT_EQ((sprite.*c.get)(), c.expected);
    EXPECT_EQ(sprite.invalidations() - before, c.invalidates ? 1 : 0);
}

constexpr auto frame = &TMBSprite::setCurrentframe;
// The written-out type selects the setter that takes an int16_t; auto would work only if the name
// had a single overload.
constexpr void (TMBSprite::*strip)(int16_t) = &TMBSprite::setCurrentStrip;
constexpr auto frames = &TMBSprite::setNumberOfFrames;
constexpr auto strips = &TMBSprite::setNumberOfStrips;

// A value out of range is ignored, not clamped: with 3 frames, asking for frame 4 leaves frame 1
// selected instead of moving to 3. Zero and negative values are refused for the selections, and
// the count rows show the same for 0 and -2.
INSTANTIATE_TEST_SUITE_P(
    Rules, MBSpriteProperty,
    testing::Values(PropertyCase{"frameZero", frame, &TMBSprite::Currentframe, 0, 1, false},
                    PropertyCase{"frameNegative", frame, &TMBSprite::Currentframe, -1, 1, false},
                    PropertyCase{"frameAboveCount", frame, &TMBSprite::Currentframe, 4, 1, false},
                    PropertyCase{"frameUnchanged", frame, &TMBSprite::Currentframe, 1, 1, false},
                    PropertyCase{"frameLast", frame, &TMBSprite::Currentframe, 3, 3, true},
                    PropertyCase{"stripZero", strip, &TMBSprite::CurrentStrip, 0, 1, false},
                    PropertyCase{"stripNegative", strip, &TMBSprite::CurrentStrip, -1, 1, false},
                    PropertyCase{"stripAboveCount", strip, &TMBSprite::CurrentStrip, 3, 1, false},
                    PropertyCase{"stripUnchanged", strip, &TMBSprite::CurrentStrip, 1, 1, false},
                    PropertyCase{"stripLast", strip, &TMBSprite::CurrentStrip, 2, 2, true},
                    PropertyCase{"framesZero", frames, &TMBSprite::NumberOfFrames, 0, 3, false},
                    PropertyCase{"framesUnchanged", frames, &TMBSprite::NumberOfFrames, 3, 3, false},
                    PropertyCase{"framesNew", frames, &TMBSprite::NumberOfFrames, 2, 2, true},
                    PropertyCase{"stripsNegative", strips, &TMBSprite::NumberOfStrips, -2, 2, false},
                    PropertyCase{"stripsUnchanged", strips, &TMBSprite::NumberOfStrips, 2, 2, false},
                    PropertyCase{"stripsNew", strips, &TMBSprite::NumberOfStrips, 4, 4, true}),
    pm::test::namedByPrint);

TEST(MBSprite, SelectionAboveACountOfOneIsIgnored)
{
    // Why windows set the counts before the selections.
    TMBSprite sprite;
    sprite.loadSheet(codedSheet(6, 4));
    // The count is still 1, so this 2 is dropped and not remembered. Raising the count to 3 on the
    // next line does not bring it back.
    sprite.setCurrentframe(2);
    sprite.setNumberOfFrames(3);
    EXPECT_EQ(sprite.Currentframe(), 1);
}

TEST(MBSprite, CountsCutTheSheetIntoCellsAndSizeTheWorkImage)
{
    TMBSprite sprite;
    // A blank sheet is enough, as only its size matters here. 700 / 3 is 233 with one column left
    // over, and 2100 / 12 is exactly 175.
    sprite.loadSheet(PixelBuffer(700, 2100));
    EXPECT_EQ(sprite.Width(), 30) << "loading the sheet leaves the size alone";
    // The count setter alone resizes both the control and the work image; no build is needed for
    // that.
    sprite.setNumberOfFrames(3);
    EXPECT_EQ(sprite.Width(), 233);
    EXPECT_EQ(sprite.workImage().width(), 233);
    sprite.setNumberOfStrips(12);
    EXPECT_EQ(sprite.Height(), 175);
    EXPECT_EQ(sprite.workImage().height(), 175);
}

TEST(MBSprite, CellGeometryRunsStripByStrip)
{
    // Strips and frames count from 1 but the index counts from 0: (2 - 1) * 3 + (3 - 1) = 5. The
    // arguments are strip, frame and frames per strip, in that order.
    EXPECT_EQ(TMBSprite::cellIndex(2, 3, 3), 5);
    // The frame gives x and the strip gives y: (3 - 1) * 233 = 466 and (2 - 1) * 175 = 175.
    EXPECT_EQ(TMBSprite::cellRect(2, 3, 233, 175), (Rect{466, 175, 233, 175}));
    EXPECT_EQ(TMBSprite::cellIndex(1, 1, 3), 0);
    EXPECT_EQ(TMBSprite::cellRect(1, 1, 233, 175), (Rect{0, 0, 233, 175}));
    // The last cell of a 12 by 3 sheet, 11 * 3 + 2 = 35, so the list runs from 0 to 35.
    EXPECT_EQ(TMBSprite::cellIndex(12, 3, 3), 35);
}

TEST(MBSprite, DrawsTheSelectedCellOfTheSheet)
{
    // A 6 x 4 sheet of 2 x 2 cells: every cell must come from its own place.
    TMBSprite sprite;
    setUp(sprite, codedSheet(6, 4), 3, 2);
    const PixelBuffer back(8, 8, colors::navy);
    for (int16_t s = 1; s <= 2; ++s) {
        for (int16_t f = 1; f <= 3; ++f) {
            sprite.setCurrentStrip(s);
            sprite.setCurrentframe(f);
            // A fresh window for each cell, so that pixels left by the previous one cannot satisfy
            // the checks.
            PixelBuffer window(8, 8, colors::silver);
            EXPECT_EQ(sprite.PlaceOn(back, window, 3, 4), (Rect{3, 4, 2, 2}));
            // Strip 2, frame 3 starts at (4, 2) on the sheet, so window pixel (3, 4) must then
            // hold coded(4, 2).
            const Rect cell = TMBSprite::cellRect(s, f, 2, 2);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x)
                    EXPECT_EQ(window.pixel(3 + x, 4 + y), coded(cell.x + x, cell.y + y))
                        << "strip " << s << " frame " << f;
            // The cell covers columns 3 and 4, rows 4 and 5. These two pixels touch its left and
            // right sides and must keep the window's own colour.
            EXPECT_EQ(window.pixel(2, 4), colors::silver);
            EXPECT_EQ(window.pixel(5, 5), colors::silver);
        }
    }
}

struct PictureCase {
    int width, height;
    int cellWidth, cellHeight;  // the control's size afterwards
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " picture"; }

class MBSpritePicture : public testing::TestWithParam<PictureCase> {};

TEST_P(MBSpritePicture, NewPictureResizesAndTurnsTheCellsOff)
{
    const PictureCase& c = GetParam();
    TMBSprite sprite;
    setUp(sprite, codedSheet(6, 4), 3, 2);
    ASSERT_TRUE(sprite.BuildSprites());
    // The number of repaints a new picture causes is left open; the check further down asks only
    // for at least one.
    const int before = sprite.invalidations();
    PixelBuffer picture = codedSheet(c.width, c.height);
    sprite.setSpritePicture(picture);
    EXPECT_EQ(sprite.SpritePicture().width(), c.width);
    picture.fill(colors::red);  // the caller's copy stays its own
    EXPECT_EQ(sprite.SpritePicture().pixel(0, 0), coded(0, 0));
    EXPECT_EQ(sprite.Width(), c.cellWidth);
    EXPECT_EQ(sprite.Height(), c.cellHeight);
    // The work image takes the plain quotient even when that is zero, while the control falls back
    // to 30. A 2 x 8 picture gives a work image 0 wide and 4 high under a control of 30 x 4.
    EXPECT_EQ(sprite.workImage().width(), c.width / 3);
    EXPECT_EQ(sprite.workImage().height(), c.height / 2);
    // A new picture switches the cells off, so the drawing part below has to build again before
    // any figure can appear.
    EXPECT_FALSE(sprite.BuildSprites());
    EXPECT_GT(sprite.invalidations(), before);

    // Drawn, the cell may be larger than the work image: what the work image
    // lacks reaches the window as black.
    sprite.setBuildSprites(true);
    const PixelBuffer back(40, 40, colors::navy);
    PixelBuffer window(40, 40, colors::silver);
    // The returned area follows the control's size and not the smaller work image. At 30 pixels at
    // most, the cell fits wholly inside the 40 x 40 window, so nothing is clipped.
    EXPECT_EQ(sprite.PlaceOn(back, window, 0, 0), (Rect{0, 0, c.cellWidth, c.cellHeight}));
    const PixelBuffer& work = sprite.workImage();
    for (int y = 0; y < c.cellHeight; ++y)
        for (int x = 0; x < c.cellWidth; ++x) {
            // For the 2 x 8 picture no pixel lies in the work image, so the whole 30 x 4 area is
            // expected to be black.
            const bool inWork = x < work.width() && y < work.height();
            EXPECT_EQ(window.pixel(x, y), inWork ? coded(x, y) : colors::black) << x << "," << y;
        }
}

// Three frames and two strips are in force. 9 x 8 divides to 3 x 4; 2 / 3 and 1 / 2 both come to
// zero, and that side alone becomes 30.
INSTANTIATE_TEST_SUITE_P(Sizes, MBSpritePicture,
                         testing::Values(PictureCase{9, 8, 3, 4}, PictureCase{2, 8, 30, 4},
                                         PictureCase{9, 1, 3, 30}),
                         pm::test::namedByPrint);

TEST(MBSprite, FigureShowsAgainOnlyAfterARebuild)
{
    TMBSprite sprite;
    setUp(sprite, codedSheet(6, 4), 3, 2);
    // This clears the built state even though the new picture has the same pixels, so the first
    // draw shows only the navy background.
    sprite.setSpritePicture(codedSheet(6, 4));
    const PixelBuffer back(4, 4, colors::navy);
    PixelBuffer window(4, 4);
    sprite.PlaceOn(back, window, 0, 0);
    EXPECT_EQ(window.pixel(1, 1), colors::navy);
    sprite.setBuildSprites(true);
    sprite.PlaceOn(back, window, 0, 0);
    EXPECT_EQ(window.pixel(1, 1), coded(1, 1));
}

TEST(MBSprite, BuildingWithoutASheetChangesNothing)
{
    TMBSprite sprite;
    // Without a sheet the request is refused, and the flag reads false afterwards instead of
    // remembering the wish.
    sprite.setBuildSprites(true);
    EXPECT_FALSE(sprite.BuildSprites());

    setUp(sprite, codedSheet(6, 4), 3, 2);
    // Loading an empty sheet does not touch the cells already built, and from then on the flag
    // can't be switched off either: the empty sheet blocks the setter in both directions.
    sprite.loadSheet(PixelBuffer());
    sprite.setBuildSprites(false);
    EXPECT_TRUE(sprite.BuildSprites()) << "an empty sheet also keeps a built list";
}

TEST(MBSprite, WithoutCellsPlaceOnCopiesTheBackgroundUnchanged)
{
    TMBSprite sprite;
    setUp(sprite, codedSheet(6, 4), 3, 2, colors::black, false);
    // A coded background shows where each copied pixel came from. Window pixel (4, 5) must equal
    // background pixel (4, 5), so both sides use the same coordinates.
    const PixelBuffer back = codedSheet(10, 10);
    PixelBuffer window(10, 10, colors::silver);
    EXPECT_EQ(sprite.PlaceOn(back, window, 4, 5), (Rect{4, 5, 2, 2}));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool underCell = x >= 4 && x < 6 && y >= 5 && y < 7;
            EXPECT_EQ(window.pixel(x, y), underCell ? back.pixel(x, y) : colors::silver) << x << "," << y;
        }
}

struct TransparencyCase {
    const char* what;
    Pixel transColor;
    int backWidth, backHeight;  // the clean picture; the window is 20 x 20
    int x, y;
};

void PrintTo(const TransparencyCase& c, std::ostream* os) { *os << c.what; }

class MBSpriteTransparency : public testing::TestWithParam<TransparencyCase> {};

// Checks drawing in two stages: first the composed cell in the work image, then the part of it
// that reached the window. A fault in composing can so be told from a fault in clipping.
TEST_P(MBSpriteTransparency, TransparentPixelsShowTheBackgroundAndOthersReplaceIt)
{
    const TransparencyCase& c = GetParam();
    // A 6 x 4 sheet of one cell with a fuchsia surround and a red dot in it.
    PixelBuffer sheet = codedSheet(6, 4);
    for (int x = 0; x < 6; ++x) {
        sheet.setPixel(x, 0, colors::fuchsia);
        sheet.setPixel(x, 3, colors::fuchsia);
    }
    sheet.setPixel(0, 1, colors::fuchsia);
    sheet.setPixel(5, 2, colors::fuchsia);
    sheet.setPixel(2, 2, colors::red);
    // The sheet is moved into the control below, so the expected figure pixels are read from this
    // copy.
    const PixelBuffer original = sheet;

    TMBSprite sprite;
    setUp(sprite, std::move(sheet), 1, 1, c.transColor);
    // If the late colour took effect, the red dot at (2, 2) would turn transparent and the
    // comparison with the original would fail there.
    sprite.setTransColor(colors::red);  // too late: the cells are already cut
    const PixelBuffer back = codedSheet(c.backWidth, c.backHeight);
    PixelBuffer window(20, 20, colors::silver);
    sprite.PlaceOn(back, window, c.x, c.y);
    // The composed cell, with black ground where the clean picture ends...
    const PixelBuffer& work = sprite.workImage();
    // The loops below read the work image by position, so a wrong size has to stop the test here.
    ASSERT_EQ(work.width(), 6);
    ASSERT_EQ(work.height(), 4);
    for (int cy = 0; cy < 4; ++cy)
        for (int cx = 0; cx < 6; ++cx) {
            const int x = c.x + cx, y = c.y + cy;
            // With a 10 x 5 background and the cell at (7, 3), only cell columns 0 to 2 and rows 0
            // and 1 have ground beneath them; transparent pixels elsewhere come out black.
            const bool onBack = x >= 0 && x < back.width() && y >= 0 && y < back.height();
            const Pixel ground = onBack ? back.pixel(x, y) : colors::black;
            const Pixel figure = original.pixel(cx, cy);
            EXPECT_EQ(work.pixel(cx, cy), figure == c.transColor ? ground : figure) << cx << "," << cy;
        }
    // ...and exactly the part of it that lies on the window.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // Placed at (-2, 17), the window shows cell columns 2 to 5 and rows 0 to 2, while the
            // work image checked above still holds the whole cell.
            const int cx = x - c.x, cy = y - c.y;
            const bool inCell = cx >= 0 && cx < 6 && cy >= 0 && cy < 4;
            EXPECT_EQ(window.pixel(x, y), inCell ? work.pixel(cx, cy) : colors::silver) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Colours, MBSpriteTransparency,
    testing::Values(TransparencyCase{"surroundTransparent", colors::fuchsia, 20, 20, 7, 3},
                    TransparencyCase{"colourNotInCellIsOpaque", colors::black, 20, 20, 7, 3},
                    TransparencyCase{"emptyBackgroundReadsBlack", colors::fuchsia, 0, 0, 7, 3},
                    TransparencyCase{"backgroundSmallerThanCell", colors::fuchsia, 10, 5, 7, 3},
                    TransparencyCase{"overTheWindowEdges", colors::fuchsia, 20, 20, -2, 17},
                    TransparencyCase{"overTheOtherEdges", colors::fuchsia, 20, 20, 16, -1}),
    pm::test::namedByPrint);

TEST(MBSprite, MoveByBeforePlaceOnDoesNothing)
{
    TMBSprite sprite;
    setUp(sprite, codedSheet(6, 4), 3, 2);
    // Setting the place does not count as placing: only PlaceOn makes the sprite ready to move,
    // and a refused MoveBy leaves the coordinates as they were.
    sprite.setPlace(5, 5);
    EXPECT_EQ(sprite.MoveBy(3, 4), std::nullopt);
    EXPECT_EQ(sprite.PlaceX(), 5);
    EXPECT_EQ(sprite.PlaceY(), 5);
    EXPECT_FALSE(sprite.Placed());
}

TEST(MBSprite, MoveByDrawsAtTheOldPlaceThenMoves)
{
    TMBSprite sprite;
    setUp(sprite, codedSheet(6, 4), 3, 2);
    const PixelBuffer back(40, 40, colors::navy);
    // MoveBy is given no window, yet its drawing lands in this one. The sprite holds on to what
    // PlaceOn received, so the buffer must stay alive until the last MoveBy.
    PixelBuffer window(40, 40, colors::silver);
    sprite.PlaceOn(back, window, 10, 20);
    EXPECT_EQ(sprite.PlaceX(), 10);
    // The first MoveBy repeats x = 10 and only then steps to 11, so three calls draw at 10, 11 and
    // 12 and leave the place at 13.
    for (int expectedX : {10, 11, 12}) {
        window.fill(colors::silver);
        const std::optional<Rect> changed = sprite.MoveBy(1, 0);
        ASSERT_TRUE(changed);
        EXPECT_EQ(*changed, (Rect{expectedX, 20, 2, 2}));
        EXPECT_EQ(window.pixel(expectedX, 20), coded(0, 0));
        // The column to the left stays silver, not navy: MoveBy does not put the background back
        // where the figure stood before.
        EXPECT_EQ(window.pixel(expectedX - 1, 20), colors::silver);
    }
    EXPECT_EQ(sprite.PlaceX(), 13);
    EXPECT_EQ(sprite.PlaceY(), 20);
}

struct ClipCase {
    int x, y;
    Rect changed;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << "placed at " << c.x << ", " << c.y; }

class MBSpriteClipping : public testing::TestWithParam<ClipCase> {};

TEST_P(MBSpriteClipping, WritesOnlyInsideTheWindow)
{
    // Pet-sized cells on a pet-sized window: the cell is wider than the window.
    const ClipCase& c = GetParam();
    TMBSprite sprite;
    setUp(sprite, codedSheet(700, 350), 3, 2);
    // Strip 2, frame 2 starts at (233, 175) on the sheet, which is where the offsets in the
    // expected pixels come from. A cell away from the corner also reveals a clip that forgets to
    // shift its source.
    sprite.setCurrentStrip(2);
    sprite.setCurrentframe(2);
    const PixelBuffer back(173, 388, colors::navy);
    PixelBuffer window(173, 388, colors::silver);
    EXPECT_EQ(sprite.PlaceOn(back, window, c.x, c.y), c.changed);
    const Rect r = c.changed;
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x) {
            const bool inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
            const Pixel expected = inside ? coded(233 + x - c.x, 175 + y - c.y) : colors::silver;
            // ASSERT stops at the first wrong pixel; the loops visit 173 * 388 = 67124 of them,
            // and each could otherwise print its own failure.
            ASSERT_EQ(window.pixel(x, y), expected) << x << "," << y;
        }
}

// Cells are 233 x 175. At x = 100 there are 173 - 100 = 73 columns left, at y = -10 there remain
// 165 rows, and at y = 300 there are 388 - 300 = 88. At x = 200 and x = -233 nothing overlaps, so
// the area is empty and the window stays silver.
INSTANTIATE_TEST_SUITE_P(Edges, MBSpriteClipping,
                         testing::Values(ClipCase{100, 20, {100, 20, 73, 175}},
                                         ClipCase{-50, -10, {0, 0, 173, 165}},
                                         ClipCase{0, 300, {0, 300, 173, 88}},
                                         ClipCase{200, 0, {}}, ClipCase{-233, 0, {}}),
                         pm::test::namedByPrint);

TEST(MBSprite, CountsChangedAfterTheBuildKeepTheOldCells)
{
    // Two frames of 3 x 2 now, but the list still holds the 2 x 2 cells of
    // three frames: frame 2 is the old cell 2, and its third column stays
    // background.
    TMBSprite sprite;
    setUp(sprite, codedSheet(6, 4), 3, 2);
    // The control grows to 6 / 2 = 3 wide at once, but the cells are not cut again. A fresh cut
    // would put frame 2 at x = 3 on the sheet; the old list still has it at x = 2.
    sprite.setNumberOfFrames(2);
    sprite.setCurrentframe(2);
    const PixelBuffer back(6, 4, colors::navy);
    PixelBuffer window(6, 4, colors::silver);
    EXPECT_EQ(sprite.PlaceOn(back, window, 0, 0), (Rect{0, 0, 3, 2}));
    EXPECT_EQ(window.pixel(0, 0), coded(2, 0));
    EXPECT_EQ(window.pixel(1, 1), coded(3, 1));
    EXPECT_EQ(window.pixel(2, 0), colors::navy);
}

// A sheet known by its size first: nothing is decoded before the figure is
// drawn, and what is drawn then is what the sheet loaded at once gives.
struct LaterCase {
    const char* what;
    // Both count from 1, like the control's own selection.
    int16_t strip, frame;
    Pixel transColor;
};

void PrintTo(const LaterCase& c, std::ostream* os) { *os << c.what; }

class MBSpriteLaterSheet : public testing::TestWithParam<LaterCase> {};

PixelBuffer spottedSheet()
{
    // Coded pixels with a few pixels of the transparent colours in them.
    PixelBuffer sheet = codedSheet(7, 4);  // one column of remainder
    // Black falls in the first cell of strip 1 and white at (4, 2) in the last cell of strip 2.
    // The last cell is thus drawn once with its white pixel opaque and once with it see-through.
    sheet.setPixel(1, 0, colors::black);
    sheet.setPixel(3, 3, colors::black);
    sheet.setPixel(4, 2, colors::white);
    return sheet;
}

TEST_P(MBSpriteLaterSheet, DecodesAtTheFirstDrawAndDrawsTheSamePixels)
{
    const LaterCase& c = GetParam();
    TMBSprite atOnce, later;
    setUp(atOnce, spottedSheet(), 3, 2, c.transColor);
    std::vector<std::pair<int, int>> decoded;  // top and count of each decode
    later.setBounds(0, 0, 2, 2);
    // The size is given up front and the callback supplies rows on request. Row 0 of the returned
    // buffer is sheet row top, so the copy shifts them up.
    later.loadSheet(SheetSource(7, 4, [&decoded](int top, int count) {
        decoded.emplace_back(top, count);
        PixelBuffer rows(7, count);
        rows.copyFrom(spottedSheet(), 0, top, 0, 0, 7, count);
        return rows;
    }));
    later.setNumberOfFrames(3);
    later.setNumberOfStrips(2);
    later.setTransColor(c.transColor);
    later.setBuildSprites(true);
    // The colour is fixed at the build although no pixel has been decoded yet. The eventual decode
    // must use the colour from then, not this one.
    later.setTransColor(colors::navy);  // too late for the cells
    // Counts, sizes and the build have to work from the 7 x 4 given above, without asking for a
    // single row.
    EXPECT_TRUE(decoded.empty());
    EXPECT_EQ(later.Width(), atOnce.Width());
    EXPECT_EQ(later.Height(), atOnce.Height());

    for (TMBSprite* sprite : {&atOnce, &later}) {
        sprite->setCurrentStrip(c.strip);
        sprite->setCurrentframe(c.frame);
    }
    const PixelBuffer back = codedSheet(9, 9);
    PixelBuffer expected(9, 9, colors::silver), window(9, 9, colors::silver);
    atOnce.PlaceOn(back, expected, 4, 5);
    later.PlaceOn(back, window, 4, 5);
    // Draws again at the same place, which must be served from the rows already decoded; a second
    // request would show up in the list below.
    later.MoveBy(0, 0);
    // Only the rows of the drawn cell's strip, once.
    EXPECT_EQ(decoded, (std::vector<std::pair<int, int>>{{(c.strip - 1) * 2, 2}}));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(window.pixel(x, y), expected.pixel(x, y)) << c.what << " at " << x << "," << y;
    // Asking for the picture needs all the rows, so this call adds the decode of rows 0 to 3 that
    // the next line looks for. The two must stay in this order.
    EXPECT_EQ(later.SpritePicture().pixel(4, 2), colors::white);
    EXPECT_EQ(decoded.back(), (std::pair<int, int>{0, 4})) << "the whole sheet for SpritePicture";
}

INSTANTIATE_TEST_SUITE_P(Cells, MBSpriteLaterSheet,
                         testing::Values(LaterCase{"first cell, black see-through", 1, 1, colors::black},
                                         LaterCase{"last cell, black see-through", 2, 3, colors::black},
                                         LaterCase{"white see-through", 2, 3, colors::white}),
                         pm::test::namedByPrint);

TEST(MBSprite, ASheetNeverDrawnIsNeverDecoded)
{
    TMBSprite sprite;
    bool decoded = false;
    sprite.loadSheet(SheetSource(6, 4, [&decoded](int, int count) {
        decoded = true;
        return PixelBuffer(6, count);
    }));
    sprite.setNumberOfFrames(3);
    sprite.setNumberOfStrips(2);
    sprite.setBuildSprites(true);
    EXPECT_TRUE(sprite.BuildSprites());
    EXPECT_EQ(sprite.Width(), 2);
    // Switching the cells off again must not touch the pixels either, so the flag is checked only
    // after this call.
    sprite.setBuildSprites(false);
    EXPECT_FALSE(decoded);
}

TEST(MBSprite, CellsBuiltKeepTheirPixelsWhenAnotherSheetIsLoaded)
{
    // Loading straight into the sheet does not rebuild the list: the figure
    // stays the one cut before, whether it was cut already or not yet.
    for (const bool drawnBefore : {true, false}) {
        TMBSprite sprite;
        setUp(sprite, codedSheet(6, 4), 3, 2);
        const PixelBuffer back(4, 4, colors::navy);
        PixelBuffer window(4, 4);
        // The undrawn case is the harder one: the cells must still come from the sheet present at
        // the build, although nothing was drawn from it before it was replaced.
        if (drawnBefore)
            sprite.PlaceOn(back, window, 0, 0);
        sprite.loadSheet(PixelBuffer(6, 4, colors::red));
        sprite.PlaceOn(back, window, 0, 0);
        EXPECT_EQ(window.pixel(1, 1), coded(1, 1)) << (drawnBefore ? "drawn before" : "not drawn before");
        // The picture is already the new red one while the figure still shows the old cells.
        EXPECT_EQ(sprite.SpritePicture().pixel(1, 1), colors::red);
    }
}

} // namespace

TEST(MBSprite, AStripNotDrawnForItsRestIsDecodedAgainWhenNextDrawn)
{
    // Rest 0 keeps every strip; rest 40 lets strip 1 go while strip 2 is
    // drawn, and strip 1 comes back as it was. A whole sheet is never let go.
    struct Case {
        // Passed to setStripRest; 0 switches letting go off altogether.
        int rest;
        bool later;
        int decodesOfStrip1;
    };
    for (const Case c : {Case{0, true, 1}, Case{40, true, 2}, Case{40, false, 0}}) {
        TMBSprite sprite;
        int strip1 = 0;
        sprite.setBounds(0, 0, 2, 2);
        if (c.later)
            sprite.loadSheet(SheetSource(6, 4, [&strip1](int top, int count) {
                strip1 += top == 0 ? 1 : 0;
                PixelBuffer rows(6, count);
                rows.copyFrom(codedSheet(6, 4), 0, top, 0, 0, 6, count);
                return rows;
            }));
        else
            sprite.loadSheet(codedSheet(6, 4));
        sprite.setNumberOfFrames(3);
        sprite.setNumberOfStrips(2);
        sprite.setStripRest(c.rest);
        sprite.setBuildSprites(true);
        const PixelBuffer back(4, 4, colors::navy);
        PixelBuffer first(4, 4), again(4, 4);
        sprite.setCurrentStrip(1);
        sprite.setCurrentframe(2);
        sprite.PlaceOn(back, first, 1, 1);
        sprite.setCurrentStrip(2);
        // A hundred draws of strip 2 go well past a rest of 40, so strip 1 has been let go by the
        // time it is selected again.
        for (int i = 0; i < 100; ++i)
            sprite.PlaceOn(back, again, 1, 1);
        sprite.setCurrentStrip(1);
        sprite.PlaceOn(back, again, 1, 1);
        // Rest 0 gives one decode, as strip 1 was kept; rest 40 gives a second one on its return.
        // The whole sheet has no callback, so its count stays 0.
        EXPECT_EQ(strip1, c.decodesOfStrip1) << "rest " << c.rest << (c.later ? ", later" : ", whole");
        // Strip 2 was drawn at the same place in this buffer, so a match proves that strip 1
        // really was drawn again.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(again.pixel(x, y), first.pixel(x, y)) << "rest " << c.rest << " at " << x << "," << y;
    }
}
