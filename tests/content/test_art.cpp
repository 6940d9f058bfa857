// Checks the rendered pictures the program embeds and installs: their sizes,
// and that a sheet's transparent colour never turns up inside its figures
// (a stray pixel of it would punch a hole through the pet or the ball).

#include "ArtResources.h"
#include "support/CaseNames.h"

#include <QtCore/QFile>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// Loads the pictures through Qt and measures them pixel by pixel against fixed limits. loadArt
// brings embedded pictures into one 32-bit format; countColour, figureBounds and enclosedWhite
// then reduce a picture, or one cell of it, to a number or a box for the assertions. The tests
// that cut a sheet into cells assert its size first, because the cell arithmetic relies on it. The
// parameterised tests take their rows from the tables beside them.
QImage loadArt(const QString &path)
{
    // A static's initialiser runs on the first call only, so pocketminInitArt comes before any
    // picture is opened here, whichever test runs first or alone.
    static const bool initialised = [] {
        pocketminInitArt();
        return true;
    }();
    (void)initialised;
    QImage image(path);
    // Pixels of 32 bits leave no padding at the end of a row, which the byte comparison of pet
    // cells needs. A picture that fails to load stays null for the caller to assert on.
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

QString renderedFile(const char *name)
{
    return QStringLiteral(POCKETMIN_ART_RENDERED_DIR "/") + QLatin1String(name);
}

int countColour(const QImage &image, QRgb colour, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    int count = 0;
    // Both colours get full alpha, so only red, green and blue are compared. QRect's right() and
    // bottom() are the last pixel inside, hence <=.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += (image.pixel(x, y) | 0xff000000u) == (colour | 0xff000000u) ? 1 : 0;
    return count;
}

// Bounding box of every pixel in `area` that is not `background`.
QRect figureBounds(const QImage &image, QRect area, QRgb background)
{
    // Uniting a null QRect with a pixel gives that pixel, so the first figure pixel starts the box
    // and later ones stretch it: (80, 20) and (90, 30) give left 80, right 90, width 11. An area
    // of pure background leaves it null.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) | 0xff000000u) != (background | 0xff000000u))
                box |= QRect(x, y, 1, 1);
    return box;
}

// White pixels of `cell` that no path of white pixels joins to the cell's border.
int enclosedWhite(const QImage &image, QRect cell)
{
    const auto isWhite = [&](int x, int y) { return (image.pixel(x, y) & 0xffffffu) == 0xffffffu; };
    std::vector<char> reached(size_t(cell.width() * cell.height()), 0);
    std::vector<QPoint> todo;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if ((x == 0 || y == 0 || x == cell.width() - 1 || y == cell.height() - 1)
                && isWhite(cell.left() + x, cell.top() + y)) {
                reached[size_t(y * cell.width() + x)] = 1;
                todo.emplace_back(x, y);
            }
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        // Only the four side neighbours count: white pixels that touch at a corner are not joined,
        // so a diagonal line of figure pixels closes an area off.
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint n = p + step;
            if (n.x() < 0 || n.y() < 0 || n.x() >= cell.width() || n.y() >= cell.height())
                continue;
            char &mark = reached[size_t(n.y() * cell.width() + n.x())];
            if (!mark && isWhite(cell.left() + n.x(), cell.top() + n.y())) {
                // Marked when pushed, not when popped, so a pixel enters the list once at most and
                // the loop ends.
                mark = 1;
                todo.push_back(n);
            }
        }
    }
    // A 3 x 3 cell with a white centre and a rim all of figure pixels gives 1; make the middle of
    // one side white and it gives 0.
    int holes = 0;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            holes += isWhite(cell.left() + x, cell.top() + y) && !reached[size_t(y * cell.width() + x)] ? 1 : 0;
    return holes;
}

struct SizeCase {
    const char *path;
    int width;
    int height;
};

// GoogleTest finds this overload beside the type; without it a parameter would be printed as raw
// bytes.
void PrintTo(const SizeCase &c, std::ostream *os)
{
    *os << c.path;
}

class ArtSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ArtSize, HasTheSizeTheWindowsCutItBy)
{
    const SizeCase c = GetParam();
    const QImage image = loadArt(QString::fromLatin1(c.path));
    ASSERT_FALSE(image.isNull()) << c.path;
    EXPECT_EQ(image.width(), c.width) << c.path;
    EXPECT_EQ(image.height(), c.height) << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    EveryPicture, ArtSize,
    ::testing::Values(SizeCase{":/art/pet.png", 700, 2100}, SizeCase{":/art/football.png", 38, 37},
                      SizeCase{":/art/bar.png", 480, 20}, SizeCase{":/art/mps.png", 128, 32},
                      SizeCase{":/art/title.png", 177, 25}, SizeCase{":/art/slogan.png", 65, 49},
                      SizeCase{":/art/vote_for.png", 16, 16}, SizeCase{":/art/vote_against.png", 16, 16},
                      SizeCase{":/art/banner.png", 473, 73}, SizeCase{":/art/icon.png", 256, 256}),
    pm::test::namedByPrint);

struct ForbiddenCase {
    const char *path;
    QRgb transparent;
};

void PrintTo(const ForbiddenCase &c, std::ostream *os)
{
    *os << c.path;
}

class ArtTransparentColour : public ::testing::TestWithParam<ForbiddenCase> {};

TEST_P(ArtTransparentColour, NeverOccursInAnOpaqueSheet)
{
    const ForbiddenCase c = GetParam();
    const QImage image = loadArt(QString::fromLatin1(c.path));
    // A null image has no pixels, so without this check the count below would be 0 and a missing
    // picture would pass.
    ASSERT_FALSE(image.isNull()) << c.path;
    EXPECT_EQ(countColour(image, c.transparent), 0) << c.path;
}

INSTANTIATE_TEST_SUITE_P(EveryOpaqueSheet, ArtTransparentColour,
                         ::testing::Values(ForbiddenCase{":/art/pet.png", qRgb(0, 0, 0)},
                                           ForbiddenCase{":/art/football.png", qRgb(255, 0, 0)},
                                           ForbiddenCase{":/art/bar.png", qRgb(255, 255, 255)},
                                           ForbiddenCase{":/art/mps.png", qRgb(255, 0, 255)}),
                         pm::test::namedByPrint);

constexpr QRgb kPetYellow = qRgb(255, 255, 0);  // the pet window's own yellow

TEST(PetSheet, EveryCellHoldsAFigureInsideTheVisiblePartOfTheCell)
{
    const QImage sheet = loadArt(QStringLiteral(":/art/pet.png"));
    ASSERT_EQ(sheet.size(), QSize(700, 2100));
    for (int strip = 0; strip < 12; ++strip) {
        for (int frame = 0; frame < 3; ++frame) {
            // Strip 1, frame 2 is the cell at (466, 175). Three cells take 699 of the 700 columns,
            // so the last column belongs to none.
            const QRect cell(frame * 233, strip * 175, 233, 175);
            // figureBounds answers in sheet coordinates; the shift makes the limits below hold for
            // every cell alike.
            const QRect box = figureBounds(sheet, cell, kPetYellow).translated(-cell.topLeft());
            SCOPED_TRACE(::testing::Message() << "strip " << strip + 1 << " frame " << frame + 1);
            ASSERT_FALSE(box.isEmpty());
            // left of x 74 the figure would show at petX 100; the black bar hides rows 0 to 15;
            // at petX 0 the window is 173 wide
            EXPECT_GE(box.left(), 74);
            EXPECT_GE(box.top(), 16);
            EXPECT_LE(box.right(), 172);
            // This is the area of the box, not a count of figure pixels. A figure using all 99
            // columns from 74 to 172 must be at least 16 rows high.
            EXPECT_GT(box.width() * box.height(), 1500);
        }
    }
}

TEST(PetSheet, NoTwoCellsAreTheSamePicture)
{
    const QImage sheet = loadArt(QStringLiteral(":/art/pet.png"));
    ASSERT_EQ(sheet.size(), QSize(700, 2100));
    std::set<std::string> seen;
    for (int strip = 0; strip < 12; ++strip) {
        for (int frame = 0; frame < 3; ++frame) {
            const QImage cell = sheet.copy(frame * 233, strip * 175, 233, 175);
            const std::string bytes(reinterpret_cast<const char *>(cell.constBits()), size_t(cell.sizeInBytes()));
            // insert reports false for bytes already in the set, so a failure names the later cell
            // of an equal pair.
            EXPECT_TRUE(seen.insert(bytes).second) << "strip " << strip + 1 << " frame " << frame + 1;
        }
    }
}

TEST(BarSheet, IsSolidBlack)
{
    const QImage bar = loadArt(QStringLiteral(":/art/bar.png"));
    ASSERT_FALSE(bar.isNull());
    EXPECT_EQ(countColour(bar, qRgb(0, 0, 0)), bar.width() * bar.height());
}

// The desktop MP window is 15 pixels wide and shows frame 2 from cell x 5 and
// frames 1 and 3 from x 8; the dead figure gets 25 pixels from x 5. White
// outside the figures is the gallery's transparent colour, and only there.
struct MpCase {
    int frame;
    int from;
    int width;
};

void PrintTo(const MpCase &c, std::ostream *os)
{
    *os << "frame " << c.frame;
}

class MpFigure : public ::testing::TestWithParam<MpCase> {};

TEST_P(MpFigure, FitsTheDesktopWindowWithNoWhiteInside)
{
    const MpCase c = GetParam();
    const QImage sheet = loadArt(QStringLiteral(":/art/mps.png"));
    ASSERT_EQ(sheet.size(), QSize(128, 32));
    const QRect cell((c.frame - 1) * 32, 0, 32, 32);
    const QRect box = figureBounds(sheet, cell, qRgb(255, 255, 255)).translated(-cell.topLeft());
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.left(), c.from);
    // The end is exclusive: frame 1 may reach column 22 (8 + 15 - 1), frame 4 column 29.
    EXPECT_LT(box.right(), c.from + c.width);
    EXPECT_GE(box.left(), 5);
    // Together with c.from this pins frames 1 and 3 to start at exactly 8, while frames 2 and 4
    // may start anywhere from 5 to 8.
    EXPECT_LE(box.left(), 8);
    // white that cannot be reached from the cell's edge without crossing the
    // figure lies inside it, and would be see-through in the gallery
    EXPECT_EQ(enclosedWhite(sheet, cell), 0);
}

INSTANTIATE_TEST_SUITE_P(FourFrames, MpFigure,
                         ::testing::Values(MpCase{1, 8, 15}, MpCase{2, 5, 15}, MpCase{3, 8, 15},
                                           MpCase{4, 5, 25}),
                         pm::test::namedByPrint);

TEST(ParliamentBackground, IsARealBmpFile)
{
    // The signature is read from the raw file because Qt can recognise a picture by its content,
    // so a PNG under this name might still load.
    QFile file(renderedFile("parl.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(2), QByteArray("BM"));
    const QImage tile(renderedFile("parl.bmp"), "BMP");
    ASSERT_FALSE(tile.isNull());
    EXPECT_GE(tile.width(), 64);
    EXPECT_GE(tile.height(), 32);
}

} // namespace
