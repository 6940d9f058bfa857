/*
 * Sizes, fills and copies 32-bit pictures kept as one vector, row after row. Fills and block
 * copies are clipped before their loops start, because row() and the pointers it gives check no
 * bounds.
 */
#include "media/PixelBuffer.h"

#include <algorithm>
#include <cstring>

namespace pm {

PixelBuffer::PixelBuffer(int width, int height, Pixel fill)
{
    resize(width, height, fill);
}

void PixelBuffer::resize(int width, int height, Pixel fill)
{
    // A negative size becomes 0, so the product below can't turn into a huge unsigned count.
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, fill);
}

void PixelBuffer::fill(Pixel p)
{
    std::fill(pixels_.begin(), pixels_.end(), p);
}

void PixelBuffer::fillRect(Rect r, Pixel p)
{
    r = clipped(r, width_, height_);
    for (int y = r.y; y < r.y + r.height; ++y)
        std::fill_n(row(y) + r.x, r.width, p);
}

void PixelBuffer::copyFrom(const PixelBuffer& src, int sx, int sy, int dx, int dy, int w, int h,
                           Pixel outside)
{
    // Clip the destination rectangle to this buffer first.
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    // Cutting off the top moves the source start down by as much: dy = -3, sy = 0, h = 10 becomes
    // dy = 0, sy = 3, h = 7.
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    w = std::min(w, width_ - dx);
    h = std::min(h, height_ - dy);
    if (w <= 0 || h <= 0)
        return;
    for (int j = 0; j < h; ++j) {
        Pixel* out = row(dy + j);
        const int y = sy + j;
        if (y < 0 || y >= src.height()) {
            std::fill_n(out + dx, w, outside);
            continue;
        }
        const Pixel* in = src.row(y);
        int i = 0;
        for (; i < w && sx + i < 0; ++i)
            out[dx + i] = outside;
        // With w = 10, sx = -2 and a source 5 wide, i is already 2, min(10, 7) - 2 = 5 pixels are
        // copied, and the last loop fills 3.
        const int inside = std::max(0, std::min(w, src.width() - sx) - i);
        if (inside > 0) {
            std::memcpy(out + dx + i, in + sx + i, static_cast<std::size_t>(inside) * sizeof(Pixel));
            i += inside;
        }
        for (; i < w; ++i)
            out[dx + i] = outside;
    }
}

Rect clipped(Rect r, int width, int height)
{
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.width, width), y1 = std::min(r.y + r.height, height);
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace pm
