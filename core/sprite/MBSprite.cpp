#include "sprite/MBSprite.h"

#include "media/Resample.h"

#include <algorithm>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <utility>

namespace pm {

namespace {
// Every control's draws in one order, so that a window can put its figures
// back in the order they were drawn.
uint64_t drawOrder = 0;
} // namespace

TMBSprite::TMBSprite() : sheet_(std::make_shared<const PixelBuffer>())
{
    // A fresh control is a 30 x 30 square at (0, 0) with an empty sheet; the
    // place for MoveBy starts at its own corner.
    sizeWorkImage(width_, height_);
    placeX_ = left_;
    placeY_ = top_;
    invalidate();
}

Rect TMBSprite::cellRect(int strip, int frame, int width, int height)
{
    return {(frame - 1) * width, (strip - 1) * height, width, height};
}

int TMBSprite::cellIndex(int strip, int frame, int numberOfFrames)
{
    return (strip - 1) * numberOfFrames + (frame - 1);
}

void TMBSprite::setBounds(int left, int top, int width, int height)
{
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // The work image holds one cell of the control's size.
    sizeWorkImage(width_, height_);
    invalidate();
}

void TMBSprite::setSpritePicture(const PixelBuffer& picture)
{
    sheet_ = std::make_shared<const PixelBuffer>(picture);
    decode_ = nullptr;
    // A picture given this way is drawn for ordinary screens.
    density_ = Density();
    sheetScale_ = 1;
    const int cellWidth = sheet_->width() / numberOfFrames_;
    const int cellHeight = sheet_->height() / numberOfStrips_;
    width_ = cellWidth;
    height_ = cellHeight;
    if (height_ == 0)
        height_ = 30;
    if (width_ == 0)
        width_ = 30;
    sizeWorkImage(cellWidth, cellHeight);
    // The cut cells belong to the old sheet; the owner builds them again.
    setBuildSprites(false);
    invalidate();
}

void TMBSprite::loadSheet(SheetSource picture, Density density)
{
    // Cells still to be cut come from the sheet they were built on.
    if (cutPending_)
        cutCells();
    holdSheet(std::move(picture));
    if (density != density_) {
        density_ = density;
        sheetScale_ = density.source();
        sizeWorkImage(workWidth_, workHeight_);
    }
}

void TMBSprite::setDensity(SheetSource picture, Density density, PixelBuffer outline)
{
    outline_ = density.unit() ? PixelBuffer() : std::move(outline);
    density_ = density;
    sheetScale_ = density.source();
    holdSheet(std::move(picture));
    sizeWorkImage(workWidth_, workHeight_);
    // The cells built so far belong to the old density: cut them again from
    // the new sheet, strip by strip as they are drawn.
    if (buildSprites_ && !spriteList_.empty()) {
        std::vector<Cell>(spriteList_.size()).swap(spriteList_);
        cutPending_ = true;
    }
}

void TMBSprite::holdSheet(SheetSource picture)
{
    ++sheetId_; // strips cut from the sheet held before are never decoded again from this one
    if (picture.decodeRows) {
        sheet_ = std::make_shared<const PixelBuffer>();
        laterWidth_ = std::max(0, picture.width);
        laterHeight_ = std::max(0, picture.height);
        decode_ = std::move(picture.decodeRows);
    } else {
        sheet_ = std::make_shared<const PixelBuffer>(std::move(picture.picture));
        decode_ = nullptr;
    }
}

const PixelBuffer& TMBSprite::sheet() const
{
    if (decode_) {
        // A picture of another size than announced would break the cell
        // geometry worked out from the size: such a picture counts as none.
        PixelBuffer picture = std::exchange(decode_, nullptr)(0, laterHeight_);
        if (picture.width() != laterWidth_ || picture.height() != laterHeight_)
            picture = PixelBuffer(laterWidth_, laterHeight_);
        sheet_ = std::make_shared<const PixelBuffer>(std::move(picture));
    }
    return *sheet_;
}

void TMBSprite::setNumberOfFrames(int16_t value)
{
    if (value == numberOfFrames_ || value < 1)
        return;
    numberOfFrames_ = value;
    width_ = sheetWidth() / numberOfFrames_;
    sizeWorkImage(width_, workHeight_);
    invalidate();
}

void TMBSprite::setNumberOfStrips(int16_t value)
{
    if (value == numberOfStrips_ || value < 1)
        return;
    numberOfStrips_ = value;
    height_ = sheetHeight() / numberOfStrips_;
    sizeWorkImage(workWidth_, height_);
    invalidate();
}

void TMBSprite::setCurrentframe(int16_t value)
{
    if (value == currentframe_ || value > numberOfFrames_ || value < 1)
        return;
    currentframe_ = value;
    invalidate();
}

void TMBSprite::setCurrentStrip(int16_t value)
{
    if (value == currentStrip_ || value > numberOfStrips_ || value < 1)
        return;
    currentStrip_ = value;
    invalidate();
}

void TMBSprite::setBuildSprites(bool value)
{
    if (value == buildSprites_)
        return;
    // Without a picture there is nothing to cut, and nothing changes.
    if (sheetHeight() <= 0)
        return;
    std::vector<Cell>().swap(spriteList_);
    cutPending_ = false;
    buildSprites_ = value;
    if (!value)
        return;
    // A cell of no size cannot be cut: the list stays empty and every draw
    // shows the background only.
    if (width_ <= 0 || height_ <= 0)
        return;
    // The cell size and the transparent colour of this moment decide, later
    // changes do not; the cutting itself waits for the first draw, so a
    // figure that is never drawn costs no decoding.
    listShape_ = {width_, height_, numberOfFrames_, numberOfStrips_, transColor_};
    spriteList_.resize(static_cast<std::size_t>(numberOfStrips_) * numberOfFrames_);
    cutPending_ = true;
}

void TMBSprite::cutCells()
{
    // Every strip not cut yet, from the whole sheet.
    cutPending_ = false;
    const bool allCut = std::all_of(spriteList_.begin(), spriteList_.end(),
                                    [](const Cell& cell) { return cell.cut; });
    if (allCut)
        return;
    sheet();
    for (int strip = 1; strip <= listShape_.strips; ++strip)
        cutStrip(strip);
}

void TMBSprite::cutStrip(int strip)
{
    const ListShape& shape = listShape_;
    Cell& first = spriteList_[static_cast<std::size_t>(cellIndex(strip, 1, shape.frames))];
    if (first.cut)
        return;
    // The cell as the held sheet draws it, and as the screen shows it.
    const int scale = sheetScale_;
    const int heldCellW = shape.width * scale, heldCellH = shape.height * scale;
    const int cellW = density_.device(shape.width), cellH = density_.device(shape.height);
    const bool reduce = !density_.whole();
    // The strip's pixels: the sheet when it is decoded, else the strip's own
    // rows, decoded now (a strip reaching past the sheet's bottom gets the
    // rows there are).
    const int top = (strip - 1) * heldCellH;
    std::shared_ptr<const PixelBuffer> source;
    int sourceTop = 0;
    if (!decode_) {
        source = sheet_;
    } else {
        const int rows = std::clamp(laterHeight_ - top, 0, heldCellH);
        PixelBuffer band = rows > 0 ? decode_(top, rows) : PixelBuffer();
        if (band.width() != laterWidth_ || band.height() != rows)
            band = PixelBuffer(laterWidth_, rows);
        source = std::make_shared<const PixelBuffer>(std::move(band));
        sourceTop = top;
    }
    if (decode_) {
        if (stripUse_.size() < static_cast<std::size_t>(shape.strips))
            stripUse_.resize(static_cast<std::size_t>(shape.strips));
        stripUse_[static_cast<std::size_t>(strip - 1)] = {draws_, sheetId_};
    }
    const int sheetW = heldWidth(), sheetH = heldHeight();
    for (int f = 1; f <= shape.frames; ++f) {
        const Rect r = cellRect(strip, f, heldCellW, heldCellH);
        Cell& cell = spriteList_[static_cast<std::size_t>(cellIndex(strip, f, shape.frames))];
        cell.cut = true;
        cell.source = source;
        cell.x = r.x;
        cell.y = r.y - sourceTop;
        if (r.x < 0 || r.y < 0 || r.x + r.width > sheetW || r.y + r.height > sheetH) {
            // Past the sheet's edges the cell is black, as a block copy from
            // there gives.
            cell.own = PixelBuffer(heldCellW, heldCellH);
            cell.own.copyFrom(*source, cell.x, cell.y, 0, 0, heldCellW, heldCellH);
            cell.source.reset();
        }
        if (reduce) {
            // Reduced once, from this cell's pixels only: no neighbour bleeds
            // in, and the transparent colour does not bleed into the figure.
            const PixelBuffer& from = cell.own.empty() ? *cell.source : cell.own;
            const Rect area = cell.own.empty() ? Rect{cell.x, cell.y, heldCellW, heldCellH}
                                               : Rect{0, 0, heldCellW, heldCellH};
            cell.own = resampled(from, area, cellW, cellH, shape.transColor);
            cell.source.reset();
        }
        if (!outline_.empty()) {
            // See-through wherever the plain sheet is: the device pixel's
            // logical pixel decides.
            if (cell.own.empty()) {
                cell.own = PixelBuffer(cellW, cellH);
                cell.own.copyFrom(*cell.source, cell.x, cell.y, 0, 0, cellW, cellH);
                cell.source.reset();
            }
            const Rect plain = cellRect(strip, f, shape.width, shape.height);
            const auto logical = [this](int d) {
                int l = static_cast<int>(d / density_.factor());
                while (density_.device(l + 1) <= d)
                    ++l;
                while (l > 0 && density_.device(l) > d)
                    --l;
                return l;
            };
            for (int y = 0; y < cellH; ++y) {
                const int oy = plain.y + logical(y);
                if (oy >= outline_.height())
                    break;
                for (int x = 0; x < cellW; ++x) {
                    const int ox = plain.x + logical(x);
                    if (ox < outline_.width() && outline_.pixel(ox, oy) == shape.transColor)
                        cell.own.setPixel(x, y, shape.transColor);
                }
            }
        }
        // Note which of its pixels show.
        cell.rowRuns.reserve(static_cast<std::size_t>(cellH) + 1);
        for (int y = 0; y < cellH; ++y) {
            cell.rowRuns.push_back(static_cast<int>(cell.runs.size()));
            const Pixel* p = cellRow(cell, y);
            int x = 0;
            while (x < cellW) {
                while (x < cellW && p[x] == shape.transColor)
                    ++x;
                const int start = x;
                while (x < cellW && p[x] != shape.transColor)
                    ++x;
                if (x > start)
                    cell.runs.push_back({start, x - start});
            }
        }
        cell.rowRuns.push_back(static_cast<int>(cell.runs.size()));
        cell.runs.shrink_to_fit();
    }
}

const Pixel* TMBSprite::cellRow(const Cell& cell, int y) const
{
    if (!cell.own.empty())
        return cell.own.row(y);
    return cell.source->row(cell.y + y) + cell.x;
}

void TMBSprite::sizeWorkImage(int width, int height)
{
    workWidth_ = width;
    workHeight_ = height;
    // Resizing only on a real change keeps the draws free of allocation.
    const int deviceW = density_.device(width), deviceH = density_.device(height);
    if (deviceW != workImage_.width() || deviceH != workImage_.height())
        workImage_.resize(deviceW, deviceH);
}

void TMBSprite::makeWorkImageOneCellHigh()
{
    sizeWorkImage(workWidth_, sheetHeight() / numberOfStrips_);
}

void TMBSprite::DrawCell(const Cell* current)
{
    if (!current)
        return;
    const Cell& cell = *current;
    const int rows = std::min(density_.device(listShape_.height), workImage_.height());
    const int columns = workImage_.width();
    for (int y = 0; y < rows; ++y) {
        const Pixel* in = cellRow(cell, y);
        Pixel* out = workImage_.row(y);
        const int end = cell.rowRuns[static_cast<std::size_t>(y) + 1];
        for (int i = cell.rowRuns[static_cast<std::size_t>(y)]; i < end; ++i) {
            const Run& run = cell.runs[static_cast<std::size_t>(i)];
            if (run.start >= columns)
                break;
            const int length = std::min(run.length, columns - run.start);
            std::memcpy(out + run.start, in + run.start, static_cast<std::size_t>(length) * sizeof(Pixel));
        }
    }
}

const TMBSprite::Cell* TMBSprite::cellAt(int index)
{
    if (!buildSprites_)
        return nullptr;
    if (index < 0 || index >= static_cast<int>(spriteList_.size()))
        return nullptr;
    Cell& cell = spriteList_[static_cast<std::size_t>(index)];
    if (!cell.cut)
        cutStrip(index / listShape_.frames + 1);
    return &cell;
}

Rect TMBSprite::compose(const PixelBuffer& back, PixelBuffer& dest, int x, int y, int index)
{
    last_ = {++drawOrder, index, x, y};
    ++draws_;
    // In the surfaces' pixels from here on.
    const Rect area = density_.device(Rect{x, y, width_, height_});
    x = area.x;
    y = area.y;
    const int width = density_.device(width_), height = density_.device(height_);
    // Clean background under the cell, the figure over it, and the whole cell
    // onto the window in one copy, so the window never shows a half-drawn
    // figure.
    const Cell* cell = cellAt(index);
    if (cell && decode_) {
        const std::size_t strip = static_cast<std::size_t>(index / listShape_.frames);
        if (strip < stripUse_.size() && stripUse_[strip].sheet == sheetId_)
            stripUse_[strip].lastDraw = draws_;
    }
    if (cell && (listShape_.width != width_ || listShape_.height != height_)) {
        // Cells cut before the size last changed: lay them over the
        // background as they are.
        workImage_.copyFrom(back, x, y, 0, 0, width, height);
        DrawCell(cell);
    } else {
        composeInOnePass(back, cell, x, y);
    }
    dest.copyFrom(workImage_, 0, 0, x, y, width, height);
    if (stripRest_ > 0 && draws_ % 32 == 0)
        letRestingStripsGo();
    return clipped({x, y, width, height}, dest.width(), dest.height());
}

void TMBSprite::letRestingStripsGo()
{
    if (!decode_)
        return; // the whole sheet is held: a strip would cost nothing to keep
    const std::size_t frames = static_cast<std::size_t>(listShape_.frames);
    bool released = false;
    for (std::size_t strip = 0; strip < stripUse_.size(); ++strip) {
        StripUse& use = stripUse_[strip];
        if (use.sheet != sheetId_ || use.lastDraw + static_cast<uint64_t>(stripRest_) > draws_)
            continue;
        if ((strip + 1) * frames > spriteList_.size() || !spriteList_[strip * frames].cut)
            continue;
        for (std::size_t f = 0; f < frames; ++f)
            spriteList_[strip * frames + f] = Cell();
        use = StripUse();
        released = true;
    }
#if defined(__GLIBC__)
    // The strips' rows may lie below memory still in use: give their pages
    // back rather than keep them for strips that may not be drawn again.
    if (released)
        ::malloc_trim(0);
#else
    (void)released;
#endif
}

void TMBSprite::composeInOnePass(const PixelBuffer& back, const Cell* cell, int x, int y)
{
    // Row by row, the gaps between the figure's runs come from the background
    // (black where the cell hangs over its edges) and the runs from the cell,
    // so each pixel of the work image is written once.
    const int columns = std::min(density_.device(width_), workImage_.width());
    const int rows = std::min(density_.device(height_), workImage_.height());
    const Pixel outside = colors::black;
    auto ground = [&](Pixel* out, const Pixel* backRow, int from, int to) {
        if (from >= to)
            return;
        if (!backRow) {
            std::fill(out + from, out + to, outside);
            return;
        }
        const int first = std::clamp(-x, from, to);
        const int last = std::clamp(back.width() - x, first, to);
        std::fill(out + from, out + first, outside);
        if (last > first)
            std::memcpy(out + first, backRow + x + first, static_cast<std::size_t>(last - first) * sizeof(Pixel));
        std::fill(out + last, out + to, outside);
    };
    for (int j = 0; j < rows; ++j) {
        const int backY = y + j;
        const Pixel* backRow = backY >= 0 && backY < back.height() ? back.row(backY) : nullptr;
        Pixel* out = workImage_.row(j);
        int done = 0;
        if (cell) {
            const Pixel* figure = cellRow(*cell, j);
            const int end = cell->rowRuns[static_cast<std::size_t>(j) + 1];
            for (int i = cell->rowRuns[static_cast<std::size_t>(j)]; i < end; ++i) {
                const Run& run = cell->runs[static_cast<std::size_t>(i)];
                if (run.start >= columns)
                    break;
                const int length = std::min(run.length, columns - run.start);
                ground(out, backRow, done, run.start);
                std::memcpy(out + run.start, figure + run.start, static_cast<std::size_t>(length) * sizeof(Pixel));
                done = run.start + length;
            }
        }
        ground(out, backRow, done, columns);
    }
}

Rect TMBSprite::PlaceOn(const PixelBuffer& back, PixelBuffer& dest, int x, int y)
{
    placed_ = true;
    placeX_ = x;
    placeY_ = y;
    makeWorkImageOneCellHigh();
    const Rect changed = compose(back, dest, x, y, cellIndex(currentStrip_, currentframe_, numberOfFrames_));
    backCanvas_ = &back;
    destCanvas_ = &dest;
    return changed;
}

std::optional<Rect> TMBSprite::MoveBy(int dx, int dy)
{
    makeWorkImageOneCellHigh();
    if (!placed_)
        return std::nullopt;
    const Rect changed = compose(*backCanvas_, *destCanvas_, placeX_, placeY_,
                                 cellIndex(currentStrip_, currentframe_, numberOfFrames_));
    placeX_ += dx;
    placeY_ += dy;
    return changed;
}

std::optional<Rect> TMBSprite::drawLastAgain()
{
    if (!placed_ || last_.order == 0)
        return std::nullopt;
    makeWorkImageOneCellHigh();
    return compose(*backCanvas_, *destCanvas_, last_.x, last_.y, last_.index);
}

} // namespace pm
