// A plain 32-bit picture: the drawing surfaces, sprite sheets and cells of the
// program. Pixels are 0xAARRGGBB words, the layout Qt's RGB32 and premultiplied
// ARGB32 images use, so a buffer reaches the screen without conversion. All of
// the program's pictures are opaque (alpha 0xFF).
#pragma once

#include <cstdint>
#include <vector>

namespace pm {

using Pixel = uint32_t;

constexpr Pixel rgb(int r, int g, int b)
{
    return 0xFF000000u | (static_cast<Pixel>(r & 0xFF) << 16) | (static_cast<Pixel>(g & 0xFF) << 8)
        | static_cast<Pixel>(b & 0xFF);
}

namespace colors {
constexpr Pixel black = rgb(0, 0, 0);
constexpr Pixel white = rgb(255, 255, 255);
constexpr Pixel red = rgb(255, 0, 0);
constexpr Pixel fuchsia = rgb(255, 0, 255);
constexpr Pixel yellow = rgb(255, 255, 0);
constexpr Pixel maroon = rgb(128, 0, 0);
constexpr Pixel navy = rgb(0, 0, 128);
constexpr Pixel silver = rgb(192, 192, 192);
} // namespace colors

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height, Pixel fill = colors::black);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    Pixel* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const Pixel* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    Pixel* data() { return pixels_.data(); }
    const Pixel* data() const { return pixels_.data(); }

    Pixel pixel(int x, int y) const { return row(y)[x]; }
    void setPixel(int x, int y, Pixel p) { row(y)[x] = p; }

    // Resizes, keeping nothing; every pixel becomes fill.
    void resize(int width, int height, Pixel fill = colors::black);
    void fill(Pixel p);
    void fillRect(Rect r, Pixel p);

    // Block transfer: copies w x h pixels from src at (sx, sy) to this buffer at
    // (dx, dy), clipped to both buffers. Pixels of the destination rectangle that
    // fall outside the source get outside.
    void copyFrom(const PixelBuffer& src, int sx, int sy, int dx, int dy, int w, int h,
                  Pixel outside = colors::black);

private:
    int width_ = 0, height_ = 0;
    std::vector<Pixel> pixels_;
};

// The part of r that lies within a width x height surface.
Rect clipped(Rect r, int width, int height);

} // namespace pm
