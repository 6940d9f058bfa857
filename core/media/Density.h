// How many device pixels a window's logical pixel covers: 1 on an ordinary
// screen, 1.25 to 3 on dense ones. Every position, size and step of the
// program stays in logical pixels; only the pixel layer (sheets, cells,
// drawing surfaces) works in device pixels, and maps a logical place onto
// them here. Pictures exist drawn for whole densities (1, 2 and 3); a density
// between two is reduced from the whole one above it.
#pragma once

#include "media/PixelBuffer.h"

namespace pm {

class Density {
public:
    Density() = default;
    // A factor close to a whole one counts as that; below 1 counts as 1, above
    // the densest pictures (3) as 3.
    explicit Density(double factor);

    double factor() const { return factor_; }
    bool unit() const { return factor_ == 1.0; }
    // The whole density whose pictures this one is drawn from.
    int source() const { return source_; }
    // Whether the pictures at source() are used as they are.
    bool whole() const { return factor_ == static_cast<double>(source_); }

    // The device pixel where a logical coordinate falls.
    int device(int logical) const;
    // A logical rectangle in device pixels, corner to corner.
    Rect device(Rect logical) const;
    // The logical rectangle that covers a device rectangle.
    Rect logicalCover(Rect device) const;

    friend bool operator==(const Density&, const Density&) = default;

private:
    double factor_ = 1.0;
    int source_ = 1;
};

} // namespace pm
