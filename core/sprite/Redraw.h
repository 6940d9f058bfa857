// A drawing surface following its window to a screen of another density:
// the old pixels resampled to the new size, so that whatever no figure covers
// keeps its look, then every figure drawn again, sharp, as and where it was
// last drawn, in the order of those draws.
#pragma once

#include "media/Density.h"
#include "media/PixelBuffer.h"
#include "sprite/MBSprite.h"

#include <initializer_list>

namespace pm {

// surface: width x height logical pixels, now at `density`. The figures must
// already draw at that density. With a ground, the surface starts from it
// instead of from its old pixels.
void redrawAtDensity(PixelBuffer& surface, int width, int height, Density density,
                     std::initializer_list<TMBSprite*> figures, const PixelBuffer* ground = nullptr);

} // namespace pm
