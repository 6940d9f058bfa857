#include "games/MpRunner.h"

#include "media/SoundEffect.h"
#include "games/Roster.h"
#include "sprite/Redraw.h"

namespace pm {

MpRunner::MpRunner(MpRunnerHost& host, GameServices services, Chooser& chooser)
    : host_(host),
      random_(services.random),
      clock_(services.clock),
      effects_(services.effects),
      installDir_(std::move(services.installDir)),
      chooser_(chooser)
{
    surface.resize(deadWidth, windowHeight, colors::white);
}

void MpRunner::setupSprite(PixelBuffer sheet)
{
    mp.setBounds(0, 0, 32, 32);
    mp.loadSheet(std::move(sheet));
    mp.setNumberOfFrames(4);
    mp.setCurrentframe(1);
    mp.setNumberOfStrips(1);
    mp.setCurrentStrip(TMBSprite::onlyStrip);
    mp.setTransColor(colors::fuchsia);
    mp.setBuildSprites(true);
}

void MpRunner::setDensity(Density density, PixelBuffer sheet)
{
    mp.setDensity(std::move(sheet), density);
    redrawAtDensity(surface, deadWidth, windowHeight, density, {&mp});
}

void MpRunner::sizey()
{
    width = aliveWidth;
    host_.resizeWindow(width, windowHeight);
    mpBack = PixelBuffer();
    // Created hidden, with the timer running from now on.
    missed_.stopped(clock_.now());
}

void MpRunner::countFrom(const DateTime& start)
{
    missed_ = MissedTicks(tickMs);
    missed_.stopped(start);
}

void MpRunner::selct()
{
    host_.showChooser();
}

void MpRunner::Timer1Timer(Rect desktop)
{
    tick(desktop, false);
}

void MpRunner::tick(Rect desktop, bool quiet)
{
    // The figures stand about 15 pixels wide in their 32-pixel cells; these
    // offsets bring them into the 15-pixel window. The dead one is not drawn.
    const int frame = mp.Currentframe();
    if (!quiet && frame != 4)
        drawLiving();

    const int oldLeft = left, oldTop = top;
    left += driftX;
    top += driftY;

    // A new drift now and then: -11 to 8 pixels a tick, or standing still.
    if (draw(100) == 0)
        driftX = draw(20) - 11;
    if (draw(100) == 0)
        driftY = draw(20) - 11;
    if (draw(100) == 0)
        driftX = 0;
    if (draw(100) == 0)
        driftY = 0;

    // Off one edge of the desktop, back in at the opposite one.
    const int right = desktop.x + desktop.width, bottom = desktop.y + desktop.height;
    if (left < desktop.x - 20)
        left = right;
    if (left > right)
        left = desktop.x - 20;
    if (top < desktop.y - 20)
        top = bottom;
    if (top > bottom)
        top = desktop.y - 20;
    if (!quiet && (left != oldLeft || top != oldTop))
        host_.moveWindow(left, top);

    if (chooser_.selected() < 0 && !chooser_.entries().empty()) {
        chooser_.select(0);
        if (chooser_.selectionMade)
            chooser_.selectionMade(0);
    }
    mp.setCurrentframe(3);
    mp.setCurrentframe(partyFrame(chooser_.selectedEntry()));
}

void MpRunner::drawLiving()
{
    const int frame = mp.Currentframe();
    const Rect changed = mp.PlaceOn(mpBack, surface, frame == 2 ? -5 : -8, 0);
    if (frame != drawnFrame_) {
        drawnFrame_ = frame;
        host_.surfaceChanged(changed);
    }
}

void MpRunner::follow()
{
    dragging = true;
}

void MpRunner::dg(int x, int y)
{
    if (!dragging)
        return;
    left += x;
    top += y;
    host_.moveWindow(left, top);
}

void MpRunner::drop(bool rightButton)
{
    dragging = false;
    if (rightButton)
        host_.showChooser();
}

void MpRunner::closy()
{
    mp.setCurrentframe(4);
    width = deadWidth;
    host_.resizeWindow(width, windowHeight);
    host_.surfaceChanged(mp.PlaceOn(mpBack, surface, -5, 0));
    drawnFrame_ = 4;
    // A device error stops the kill here: the dead figure stays, 25 wide.
    playEffect(effects_, installDir_, "laser.pbx", [this] { host_.showDrawingNow(); },
               unplayable_);
    width = aliveWidth;
    host_.resizeWindow(width, windowHeight);
    host_.hideWindow();
}

void MpRunner::hidden()
{
    missed_.stopped(clock_.now());
}

int64_t MpRunner::shown(Rect desktop)
{
    const int64_t ticks = missed_.resumed(clock_.now());
    replay(ticks, desktop);
    // Back alive at once: the surface still holds the corpse of the last kill,
    // and a window shown again so soon after it that no tick has passed takes
    // the chooser's MP as that tick would have.
    if (mp.Currentframe() == 4)
        mp.setCurrentframe(partyFrame(chooser_.selectedEntry()));
    drawLiving();
    host_.moveWindow(left, top);
    return ticks;
}

void MpRunner::replay(int64_t ticks, Rect desktop)
{
    for (int64_t i = 0; i < ticks; ++i)
        tick(desktop, true);
}

} // namespace pm
