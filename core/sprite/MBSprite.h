// TMBSprite: the sprite-sheet control that draws every animated figure. A
// sheet is cut into a grid of equal cells (strips are rows, frames columns);
// one cell is selected by CurrentStrip and Currentframe and composed over a
// clean background picture, with one transparent colour, onto a window's
// drawing surface. The control is never shown itself: its owner draws with
// PlaceOn and MoveBy and then shows the rectangle they report.
//
//           frame 1     frame 2     frame 3
//         +-----------+-----------+-----------+
// strip 1 |  index 0  |  index 1  |  index 2  |   cell (s, f) lies at
//         +-----------+-----------+-----------+   x = (f - 1) * Width
// strip 2 |  index 3  |  index 4  |  index 5  |   y = (s - 1) * Height
//         +-----------+-----------+-----------+   index = (s - 1) * frames + f - 1
//   ...   |    ...    |    ...    |    ...    |
//
// Remainder pixels at the right and bottom of a sheet are never shown.
//
// On a dense screen the same grid is drawn in device pixels: the sheet is the
// one drawn for the density (the whole density above it, for one in between,
// whose cells are reduced once, strip by strip, when first drawn), the
// surfaces are in device pixels, and every size, place and step stays logical.
#pragma once

#include "media/Density.h"
#include "media/PixelBuffer.h"
#include "sprite/Pose.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pm {

// A sheet picture for loading: either the pixels themselves, or a picture
// known so far by its size whose rows decodeRows(top, count) gives when they
// are first needed: a strip's rows at the first draw of one of its cells, the
// whole sheet at a read of SpritePicture. It must give width x count pixels.
struct SheetSource {
    using DecodeRows = std::function<PixelBuffer(int top, int count)>;
    SheetSource(PixelBuffer pixels) : width(pixels.width()), height(pixels.height()), picture(std::move(pixels)) {}
    SheetSource(int width, int height, DecodeRows decodeRows)
        : width(width), height(height), decodeRows(std::move(decodeRows))
    {
    }
    int width = 0, height = 0;
    PixelBuffer picture;
    DecodeRows decodeRows;
};

class TMBSprite {
public:
    TMBSprite();

    // Cell geometry: the sheet rectangle of cell (strip, frame), both 1-based,
    // and its index in the sprite list.
    static Rect cellRect(int strip, int frame, int width, int height);
    static int cellIndex(int strip, int frame, int numberOfFrames);

    // Position and size, as the owning window sets them first.
    void setBounds(int left, int top, int width, int height);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The sheet. Loading straight into the sheet (the window's initial picture)
    // neither resizes the control nor touches BuildSprites; setting
    // SpritePicture does both.
    const PixelBuffer& SpritePicture() const { return sheet(); }
    void setSpritePicture(const PixelBuffer& picture);
    // A sheet still to be decoded behaves as if it were loaded; its picture
    // must have the size announced. With a density, the picture is the sheet
    // drawn for density.source() and the control draws at that density.
    void loadSheet(SheetSource picture, Density density = {});
    // The window moved to a screen of another density: the sheet drawn for it
    // takes the old one's place, and the cells already built are cut again
    // from it, with the sizes and colour they were built with. With an
    // outline (the sheet as drawn for ordinary screens), a pixel stays
    // see-through wherever the outline's is: a figure keeps the margins that
    // its steps rely on to leave no trace.
    void setDensity(SheetSource picture, Density density, PixelBuffer outline = {});
    Density density() const { return density_; }

    int16_t NumberOfFrames() const { return numberOfFrames_; }
    void setNumberOfFrames(int16_t value);
    int16_t NumberOfStrips() const { return numberOfStrips_; }
    void setNumberOfStrips(int16_t value);
    int16_t Currentframe() const { return currentframe_; }
    void setCurrentframe(int16_t value);
    // Strips by number, for any sheet; a sheet of one strip has only
    // onlyStrip. The pet's sheet is read and set by pose.
    static constexpr int16_t onlyStrip = 1;
    int16_t CurrentStrip() const { return currentStrip_; }
    void setCurrentStrip(int16_t value);
    Pose CurrentPose() const { return static_cast<Pose>(currentStrip_); }
    void setCurrentStrip(Pose pose) { setCurrentStrip(stripOf(pose)); }
    Pixel TransColor() const { return transColor_; }
    void setTransColor(Pixel value) { transColor_ = value; }
    bool BuildSprites() const { return buildSprites_; }
    void setBuildSprites(bool value);
    // A sheet given as rows to decode is decoded strip by strip as its cells
    // are drawn. With a rest of n, a strip of it not drawn in the sprite's
    // last n draws is let go and decoded again when it is next drawn; 0 keeps
    // every strip once decoded.
    void setStripRest(int draws) { stripRest_ = std::max(0, draws); }

    // Draws the current cell at (x, y) of dest, composed over back's pixels at
    // the same place, and remembers both surfaces and the place for MoveBy.
    // Returns the rectangle of dest that changed (clipped to dest), in dest's
    // pixels: device pixels at a density other than 1.
    Rect PlaceOn(const PixelBuffer& back, PixelBuffer& dest, int x, int y);
    // Draws the current cell again at the remembered place, then moves the
    // place by (dx, dy). Nothing happens before the first PlaceOn.
    std::optional<Rect> MoveBy(int dx, int dy);
    // Draws the cell of the last draw again where it went, on the remembered
    // surfaces: how a window at a new density puts its figures back.
    std::optional<Rect> drawLastAgain();
    // When the last draw happened, in the order of every control's draws.
    uint64_t lastDrawOrder() const { return last_.order; }

    bool Placed() const { return placed_; }
    int PlaceX() const { return placeX_; }
    int PlaceY() const { return placeY_; }
    void setPlace(int x, int y) { placeX_ = x; placeY_ = y; }

    // How often the control asked to be repainted; a property set to the value
    // it already has must not ask.
    int invalidations() const { return invalidations_; }
    // The composed cell of the last draw, in device pixels.
    const PixelBuffer& workImage() const { return workImage_; }

private:
    void invalidate() { ++invalidations_; }

    // A horizontal stretch of pixels that replace the background.
    struct Run {
        int start = 0, length = 0;
    };
    // One cut cell: where its pixels lie in the picture it was cut from (the
    // sheet, or its strip's rows when the sheet was not decoded whole) and, per
    // row, the runs of pixels that are not the transparent colour (runs of
    // row y are runs[rowRuns[y]] up to runs[rowRuns[y + 1]]). Only a cell that
    // reaches past the sheet's edges keeps a copy of its own.
    struct Cell {
        bool cut = false;
        std::shared_ptr<const PixelBuffer> source;
        int x = 0, y = 0;
        PixelBuffer own;
        std::vector<Run> runs;
        std::vector<int> rowRuns;
    };
    // What the list was cut with: the sizes and colour of that moment.
    struct ListShape {
        int width = 0, height = 0;
        int16_t frames = 1, strips = 1;
        Pixel transColor = colors::black;
    };
    // The last draw: the cell and the logical place.
    struct LastDraw {
        uint64_t order = 0;  // 0: none yet
        int index = 0;
        int x = 0, y = 0;
    };

    const PixelBuffer& sheet() const;
    // The sheet as held, drawn for sheetScale_, and its logical size.
    int heldWidth() const { return decode_ ? laterWidth_ : sheet_->width(); }
    int heldHeight() const { return decode_ ? laterHeight_ : sheet_->height(); }
    int sheetWidth() const { return heldWidth() / sheetScale_; }
    int sheetHeight() const { return heldHeight() / sheetScale_; }
    void holdSheet(SheetSource picture);
    void cutCells();
    void cutStrip(int strip);
    void letRestingStripsGo();
    const Pixel* cellRow(const Cell& cell, int y) const;
    void sizeWorkImage(int width, int height);
    void makeWorkImageOneCellHigh();
    const Cell* cellAt(int index);
    void DrawCell(const Cell* cell);
    Rect compose(const PixelBuffer& back, PixelBuffer& dest, int x, int y, int index);
    void composeInOnePass(const PixelBuffer& back, const Cell* cell, int x, int y);

    mutable std::shared_ptr<const PixelBuffer> sheet_;
    // A sheet still to be decoded, and its size.
    mutable SheetSource::DecodeRows decode_;
    int laterWidth_ = 0, laterHeight_ = 0;
    PixelBuffer workImage_;
    // The work image's size in logical pixels (its buffer is in device pixels).
    int workWidth_ = 0, workHeight_ = 0;
    Density density_;
    int sheetScale_ = 1;  // device pixels to a logical one in the held sheet
    PixelBuffer outline_;
    LastDraw last_;
    int16_t numberOfFrames_ = 1, numberOfStrips_ = 1;
    int16_t currentStrip_ = 1, currentframe_ = 1;
    bool buildSprites_ = false;
    bool placed_ = false;
    std::vector<Cell> spriteList_;
    // Per strip decoded from the rows: the draw it was last drawn in, and the
    // sheet it was cut from (sheetId_ counts the sheets held).
    struct StripUse {
        uint64_t lastDraw = 0;
        uint64_t sheet = 0;
    };
    std::vector<StripUse> stripUse_;
    uint64_t draws_ = 0;
    uint64_t sheetId_ = 0;
    int stripRest_ = 0;
    // The list's cells are cut strip by strip at their first use, from the
    // sheet of the build with this shape.
    bool cutPending_ = false;
    ListShape listShape_;
    int placeX_ = 0, placeY_ = 0;
    const PixelBuffer* backCanvas_ = nullptr;
    PixelBuffer* destCanvas_ = nullptr;
    Pixel transColor_ = colors::black;
    int left_ = 0, top_ = 0, width_ = 30, height_ = 30;
    int invalidations_ = 0;
};

} // namespace pm
