// The embedded pictures: a sheet decoded strip by strip gives the pixels of
// the sheet decoded whole, and the art handed back decodes as before.
#include "services/Pictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace pm {
namespace {

TEST(Pictures, ASheetDecodedByRowsGivesTheRowsOfTheWholeSheet)
{
    const PixelBuffer whole = loadSheet(QStringLiteral("pet"));
    ASSERT_EQ(whole.width(), 700);
    ASSERT_EQ(whole.height(), 2100);
    const SheetSource later = laterSheet(QStringLiteral("pet"));
    ASSERT_TRUE(later.decodeRows);
    EXPECT_EQ(later.width, 700);
    EXPECT_EQ(later.height, 2100);
    // Three of the embedded strips, and rows that are no strip.
    for (const auto& [top, count] : {std::pair{0, 175}, {1050, 175}, {1925, 175}, {100, 50}}) {
        const PixelBuffer rows = later.decodeRows(top, count);
        ASSERT_EQ(rows.width(), 700);
        ASSERT_EQ(rows.height(), count);
        for (int y = 0; y < count; ++y)
            ASSERT_EQ(std::memcmp(rows.row(y), whole.row(top + y), 700 * sizeof(Pixel)), 0)
                << "rows from " << top << ", row " << y;
    }
}

TEST(Pictures, TheArtHandedBackDecodesToThePixelsItGaveBefore)
{
    const PixelBuffer before = loadSheet(QStringLiteral("pet"));
    ASSERT_FALSE(before.empty());
    for (int round = 0; round < 2; ++round) {
        releaseEmbeddedArt();
        const PixelBuffer after = loadSheet(QStringLiteral("pet"));
        ASSERT_EQ(after.width(), before.width());
        ASSERT_EQ(after.height(), before.height());
        for (int y = 0; y < before.height(); ++y)
            ASSERT_EQ(std::memcmp(after.row(y), before.row(y), before.width() * sizeof(Pixel)), 0)
                << "round " << round << ", row " << y;
    }
}

TEST(Pictures, AMissingPictureIsAnEmptySheet)
{
    EXPECT_TRUE(loadSheet(QStringLiteral("no such picture")).empty());
    const SheetSource later = laterSheet(QStringLiteral("no such picture"));
    EXPECT_FALSE(later.decodeRows);
    EXPECT_TRUE(later.picture.empty());
}

} // namespace
} // namespace pm
