// The embedded pictures: a sheet decoded strip by strip gives the pixels of
// the sheet decoded whole.
#include "platform/Pictures.h"

#include <gtest/gtest.h>

#include <cstring>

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
    for (const int strip : {1, 7, 12}) {
        const int top = (strip - 1) * 175;
        const PixelBuffer rows = later.decodeRows(top, 175);
        ASSERT_EQ(rows.width(), 700);
        ASSERT_EQ(rows.height(), 175);
        for (int y = 0; y < 175; ++y)
            ASSERT_EQ(std::memcmp(rows.row(y), whole.row(top + y), 700 * sizeof(Pixel)), 0)
                << "strip " << strip << " row " << y;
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
