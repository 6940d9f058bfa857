/*
 * Prepares the surface before any figure is drawn, then replays the figures onto the surfaces they
 * remember, so the one passed in must be the object they last drew on.
 */
#include "sprite/Redraw.h"

#include "media/Resample.h"

#include <algorithm>
#include <vector>

namespace pm {

void redrawAtDensity(PixelBuffer& surface, int width, int height, Density density,
                     std::initializer_list<TMBSprite*> figures, const PixelBuffer* ground)
{
    const int w = density.device(width), h = density.device(height);
    if (ground)
        surface = *ground;
    else if (surface.width() != w || surface.height() != h)
        surface = resampled(surface, {0, 0, surface.width(), surface.height()}, w, h);
    std::vector<TMBSprite*> drawn;
    for (TMBSprite* figure : figures)
        if (figure->lastDrawOrder() != 0)
            drawn.push_back(figure);
    // Later draws cover earlier ones: orders 7, 3, 5 replay as 3, 5, 7.
    std::sort(drawn.begin(), drawn.end(), [](const TMBSprite* a, const TMBSprite* b) {
        return a->lastDrawOrder() < b->lastDrawOrder();
    });
    for (TMBSprite* figure : drawn)
        figure->drawLastAgain();
}

} // namespace pm
