/*
 * Resizes in two passes, along the rows into a float buffer and then down its columns, with taps()
 * giving the weights for either direction. The first pass leaves transparent pixels out and
 * records how much weight the others had. The second pass uses that coverage to choose between the
 * transparent colour and a blended one.
 */
#include "media/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pm {

namespace {

// Mitchell-Netravali, B = C = 1/3: sharp without ringing worth seeing.
double mitchell(double x)
{
    constexpr double B = 1.0 / 3.0, C = 1.0 / 3.0;
    // The curve is symmetric, so the sign of x doesn't matter. Its two pieces meet at 1 with the
    // value 1/18; between 1 and 2 it dips below zero, which keeps edges crisp.
    x = std::abs(x);
    if (x < 1.0)
        return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6.0;
    if (x < 2.0)
        return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x
                + (8 * B + 24 * C))
            / 6.0;
    return 0.0;
}

struct Tap {
    int index;
    float weight;
};

// For each of `to` output positions, the input positions 0..from-1 it reads
// and their weights, which add up to 1.
std::vector<std::vector<Tap>> taps(int from, int to)
{
    std::vector<std::vector<Tap>> all(static_cast<std::size_t>(to));
    const double scale = static_cast<double>(to) / from;
    const double stretch = scale < 1.0 ? 1.0 / scale : 1.0;  // widen the filter to reduce
    const double support = 2.0 * stretch;
    for (int i = 0; i < to; ++i) {
        // Positions are measured between pixel centres. Reducing 4 to 2 gives scale 0.5, so output
        // 0 is centred at 0.5 / 0.5 - 0.5 = 0.5, midway between inputs 0 and 1.
        const double centre = (i + 0.5) / scale - 0.5;
        const int first = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int last = std::min(from - 1, static_cast<int>(std::ceil(centre + support)));
        double sum = 0.0;
        std::vector<Tap>& list = all[static_cast<std::size_t>(i)];
        for (int j = first; j <= last; ++j) {
            const double w = mitchell((j - centre) / stretch);
            if (w != 0.0) {
                list.push_back({j, static_cast<float>(w)});
                sum += w;
            }
        }
        // Without usable weights the nearest input position is taken whole, which also avoids
        // dividing by zero below.
        if (list.empty() || sum == 0.0) {
            list.assign(1, {std::clamp(static_cast<int>(std::lround(centre)), 0, from - 1), 1.0f});
            continue;
        }
        // Near an edge part of the filter lies outside the input. Dividing by the sum makes up for
        // the lost weight, so borders don't darken.
        for (Tap& tap : list)
            tap.weight = static_cast<float>(tap.weight / sum);
    }
    return all;
}

int channel(float value)
{
    // Negative filter weights can carry a sum below 0 or above 255; rgb() would only mask off the
    // high bits and give a wrong colour.
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

} // namespace

PixelBuffer resampled(const PixelBuffer& src, Rect from, int width, int height,
                      std::optional<Pixel> transparent)
{
    // If clipping shrinks the rectangle, what is left is still stretched to the full width and
    // height. An empty one must stop here, since taps() divides by its size.
    from = clipped(from, src.width(), src.height());
    if (from.empty() || width <= 0 || height <= 0)
        return PixelBuffer(std::max(0, width), std::max(0, height));

    // Premultiplied colour and coverage, four floats a pixel: rows first.
    const auto across = taps(from.width, width);
    std::vector<float> rows(static_cast<std::size_t>(width) * from.height * 4);
    for (int y = 0; y < from.height; ++y) {
        // Tap indices count from the left edge of the rectangle, not of the source.
        const Pixel* in = src.row(from.y + y) + from.x;
        float* out = rows.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (const Tap& tap : across[static_cast<std::size_t>(x)]) {
                const Pixel p = in[tap.index];
                // A skipped pixel adds neither colour nor coverage, so a drops by the weight it
                // would have had.
                if (transparent && p == *transparent)
                    continue;
                r += tap.weight * ((p >> 16) & 0xFF);
                g += tap.weight * ((p >> 8) & 0xFF);
                b += tap.weight * (p & 0xFF);
                a += tap.weight;
            }
            out[x * 4] = r;
            out[x * 4 + 1] = g;
            out[x * 4 + 2] = b;
            out[x * 4 + 3] = a;
        }
    }

    const auto down = taps(from.height, height);
    PixelBuffer result(width, height);
    for (int y = 0; y < height; ++y) {
        Pixel* out = result.row(y);
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (const Tap& tap : down[static_cast<std::size_t>(y)]) {
                const float* p = rows.data() + (static_cast<std::size_t>(tap.index) * width + x) * 4;
                r += tap.weight * p[0];
                g += tap.weight * p[1];
                b += tap.weight * p[2];
                a += tap.weight * p[3];
            }
            if (transparent) {
                // Past this test a is at least 0.5, so the division is well defined. It undoes the
                // missing weight: red 200 under a coverage of 0.7 arrives as 140, and 140 / 0.7 is
                // 200 again.
                if (a < 0.5f) {
                    out[x] = *transparent;
                    continue;
                }
                r /= a;
                g /= a;
                b /= a;
            }
            Pixel p = rgb(channel(r), channel(g), channel(b));
            // Flipping the lowest bit of each channel turns 0xFFFF00FF into 0xFFFE01FE and leaves
            // alpha alone.
            if (transparent && p == *transparent)
                p ^= 0x010101u;  // one step off, as the rendered sheets do
            out[x] = p;
        }
    }
    return result;
}

} // namespace pm
