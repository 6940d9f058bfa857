// The pet window at another pixel density: the pet, the ball and the bar from
// the sheets drawn for it, on a surface in device pixels.
#include "pet/Ploxby.h"

#include "sprite/Redraw.h"

namespace pm {

void Ploxby::setDensity(Density density, SheetSource petSheet, SheetSource ballSheet,
                        SheetSource barSheet)
{
    density_ = density;
    MBSprite1.setDensity(std::move(petSheet), density);
    football.setDensity(std::move(ballSheet), density);
    clere.setDensity(std::move(barSheet), density);
    // Before anything is drawn the surface is the plain window colour.
    if (!MBSprite1.Placed() && !football.Placed() && !clere.Placed() && bgBitmap.empty()) {
        surface.resize(density.device(clientWidth), density.device(clientHeight), windowColour);
        return;
    }
    // The figures in the order they were drawn: the pet, the ball, the bar.
    redrawAtDensity(surface, clientWidth, clientHeight, density, {&MBSprite1, &football, &clere});
}

} // namespace pm
