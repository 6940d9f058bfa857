/*
 * Settles a usable scale factor once, in the constructor, then maps coordinates and rectangles
 * between logical and device pixels with it.
 */
#include "media/Density.h"

#include <algorithm>
#include <cmath>

namespace pm {

Density::Density(double factor)
{
    if (!(factor > 1.0))  // also a factor that is no number
        factor = 1.0;
    factor = std::min(factor, 3.0);
    // Without this, 2.005 would round up to source 3 and be reduced from there.
    if (std::abs(factor - std::round(factor)) < 0.01)
        factor = std::round(factor);
    factor_ = factor;
    source_ = static_cast<int>(std::ceil(factor_));
}

int Density::device(int logical) const
{
    if (source_ == factor_)
        return logical * source_;
    return static_cast<int>(std::floor(logical * factor_ + 0.5));
}

Rect Density::device(Rect logical) const
{
    // Edges are rounded, not widths, so neighbours meet without gap or overlap: at 1.5, x 0 to 1
    // covers 0 to 2, and 1 to 2 covers 2 to 3.
    const int x0 = device(logical.x), y0 = device(logical.y);
    return {x0, y0, device(logical.x + logical.width) - x0, device(logical.y + logical.height) - y0};
}

Rect Density::logicalCover(Rect r) const
{
    if (unit())
        return r;
    const int x0 = static_cast<int>(std::floor(r.x / factor_));
    const int y0 = static_cast<int>(std::floor(r.y / factor_));
    const int x1 = static_cast<int>(std::ceil((r.x + r.width) / factor_));
    const int y1 = static_cast<int>(std::ceil((r.y + r.height) / factor_));
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace pm
