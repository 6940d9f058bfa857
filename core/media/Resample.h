// Resampling a picture to another size with a good filter: how a sheet drawn
// for one density becomes the cells of a density between two, and how a
// drawing surface follows its window to a screen of another density.
#pragma once

#include "media/PixelBuffer.h"

#include <optional>

namespace pm {

// The part `from` of src, resampled to width x height with a Mitchell filter
// that reads nothing outside `from`. With a transparent colour, pixels of that
// colour weigh nothing in their neighbours (no fringe of it round a figure);
// a result pixel is that colour where mostly transparent pixels lay under it,
// and a figure's pixel never comes out as that colour by chance.
PixelBuffer resampled(const PixelBuffer& src, Rect from, int width, int height,
                      std::optional<Pixel> transparent = std::nullopt);

} // namespace pm
