#include "games/Shootout.h"

#include "media/SoundEffect.h"
#include "games/Roster.h"
#include "sprite/Redraw.h"

#include <algorithm>

namespace pm {

Shootout::Shootout(GalleryHost& host, GameServices services, std::vector<std::string> roster)
    : host_(host),
      random_(services.random),
      clock_(services.clock),
      effects_(services.effects),
      installDir_(std::move(services.installDir)),
      entries_(std::move(roster))
{
    // A list box holds at most 32767 lines; the rest of a longer file is dropped.
    if (entries_.size() > 32767)
        entries_.resize(32767);
    order_.resize(entries_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = static_cast<uint16_t>(i);
    // Nothing shows before the first paint; the surface starts as plain window.
    surface.resize(clientWidth, clientHeight, windowColour);
    clean_ = surface;
}

void Shootout::setupSprite(PixelBuffer sheet)
{
    MBSprite1.setBounds(0, 0, figureSize, figureSize);
    MBSprite1.loadSheet(std::move(sheet));
    MBSprite1.setNumberOfFrames(4);
    MBSprite1.setCurrentframe(1);
    MBSprite1.setNumberOfStrips(1);
    MBSprite1.setCurrentStrip(TMBSprite::onlyStrip);
    MBSprite1.setTransColor(colors::white);
    MBSprite1.setBuildSprites(true);
}

// --- the window ---------------------------------------------------------------------------

void Shootout::FormCreate(PixelBuffer parl)
{
    parlBitmap = std::move(parl);
    firstPaint = true;
    // The clean chamber: the picture tiled over the whole window, or the plain
    // window colour without one. Every repaint shows it, and the figure is
    // composed over it, so the figure's surroundings match the tiles wherever
    // it walks.
    buildClean();
}

void Shootout::buildClean()
{
    // In device pixels: the tiles of a denser picture abut as the plain
    // ones do.
    const PixelBuffer& picture = density_.unit() ? parlBitmap : parlDense_;
    clean_.resize(density_.device(clientWidth), density_.device(clientHeight), windowColour);
    const int w = picture.width(), h = picture.height();
    if (w > 0 && h > 0) {
        for (int y = 0; y < density_.device(outerHeight); y += h)
            for (int x = 0; x < density_.device(outerWidth); x += w)
                clean_.copyFrom(picture, 0, 0, x, y, w, h);
    }
}

void Shootout::setDensity(Density density, PixelBuffer sheet, PixelBuffer parl, PixelBuffer plainSheet)
{
    density_ = density;
    MBSprite1.setDensity(std::move(sheet), density, std::move(plainSheet));
    parlDense_ = density.unit() ? PixelBuffer() : std::move(parl);
    buildClean();
    // Before the first paint the window shows its plain colour; after it the
    // tiles, with the figure drawn again over them.
    if (firstPaint) {
        surface.resize(density.device(clientWidth), density.device(clientHeight), windowColour);
        return;
    }
    redrawAtDensity(surface, clientWidth, clientHeight, density, {&MBSprite1}, &clean_);
}

void Shootout::tile()
{
    surface = clean_;
}

void Shootout::FormPaint()
{
    tile();
    if (firstPaint) {
        random_.randomize(clockSeed(clock_.now()));
        armed = true;
        labLeft = labourSeats;
        conLeft = conservativeSeats;
        othrLeft = allSeats - labLeft - conLeft;
        // The figure still shows its old frame for this one draw.
        MBSprite1.PlaceOn(clean_, surface, 145, draw(outerHeight - 50));
        newTarget(Next::ToFifth, false);
        firstPaint = false;
    }
    timerEnabled_ = true;
}

void Shootout::shot(int x, int y)
{
    aimX = x;
    aimY = y;
}

// A Free while the MP is out already only brings him forward: no new event.
void Shootout::FreeClick()
{
    if (host_.freeMp() && record_)
        record_->happened(history::EventKind::MpFreed, {}, nullptr);
}

void Shootout::BANG()
{
    if (armed) {
        gallerySound = "hit1.pbx";
        shnd();
    }
    const int x = MBSprite1.PlaceX(), y = MBSprite1.PlaceY();
    if (armed && x < aimX && aimX < x + figureSize && y < aimY && aimY < y + figureSize) {
        switch (MBSprite1.Currentframe()) {
        case 1: --conLeft; break;
        case 2: --labLeft; break;
        case 3: --othrLeft; break;
        default: break;
        }
        MBSprite1.setCurrentframe(4);
    }
    armed = false;
}

void Shootout::shnd()
{
    playEffect(effects_, installDir_, gallerySound, [this] { host_.showDrawingNow(); },
               unplayable_);
}

// --- the tick ---------------------------------------------------------------------------

void Shootout::Timer1Timer()
{
    tick(false);
}

void Shootout::walk(int dx, bool quiet)
{
    if (quiet) {
        if (MBSprite1.Placed())
            MBSprite1.setPlace(MBSprite1.PlaceX() + dx, MBSprite1.PlaceY());
        return;
    }
    if (const auto changed = MBSprite1.MoveBy(dx, 0); changed && !changed->empty())
        host_.surfaceChanged(*changed);
}

void Shootout::tick(bool quiet)
{
    // Four or five draws a tick: 5 to 20 pixels on, and one tick in three a
    // jerk back of 11 to 16.
    walk(5, quiet);
    for (int i = 0; i < 3; ++i)
        walk(draw(6), quiet);
    if (draw(3) == 1)
        walk(draw(6) - 16, quiet);

    // A replay writes the counters out once, at its end.
    if (!quiet) {
        setStats();
        host_.statsChanged(stats_);
    }

    // Escape comes before the kill: a figure shot at the edge gets away.
    if (MBSprite1.PlaceX() + figureSize >= outerWidth) {
        armed = true;
        MBSprite1.setPlace(172, draw(outerHeight - 150));
        if (!quiet) {
            FormPaint();
            host_.repaintNow();
        }
        newTarget(Next::ToFifth, quiet);
    }

    if (MBSprite1.Currentframe() == 4) {
        MBSprite1.setPlace(172, draw(outerHeight - 150));
        MBSprite1.setCurrentframe(3);
        gallerySound = "hit2.pbx";
        if (!quiet) {
            shnd();  // the dead figure lies there until the sound ends
            FormPaint();
            host_.repaintNow();
        }
        const std::string name = obituaryName(order_.empty() ? std::string_view() : entry(0));
        obituary_.push_back(name);
        host_.obituaryAdded(name);
        if (record_)
            record_->happened(history::EventKind::MpShot, name, nullptr);
        newTarget(Next::ToLast, quiet);
        armed = true;
        ++killCount;
    }
}

void Shootout::newTarget(Next next, bool quiet)
{
    const int count = rosterSize();
    const int32_t living = count - killCount;
    const int pick = living > 0 ? std::min(draw(living), count - 1) : 0;
    if (count > 0)
        moveEntry(pick, 0, quiet);
    // The previous target, now second, goes back among the living (fifth) or,
    // killed, to the end, out of reach of later picks. A list too short for
    // the fifth place sends it to the end.
    if (count >= 2) {
        const int to = next == Next::ToFifth ? std::min(5, count - 1) : count - 1;
        moveEntry(1, to, quiet);
    }
    MBSprite1.setCurrentframe(partyFrame(count > 0 ? std::string_view(entry(0)) : std::string_view()));
}

void Shootout::moveEntry(int from, int to, bool quiet)
{
    if (from == to)
        return;
    const auto first = order_.begin();
    if (from > to)
        std::rotate(first + to, first + from, first + from + 1);
    else
        std::rotate(first + from, first + from + 1, first + to + 1);
    if (!quiet)
        host_.rosterMoved(from, to);
}

void Shootout::setStats()
{
    stats_ = "lab:" + std::to_string(labLeft) + " Con:" + std::to_string(conLeft)
        + " othr:" + std::to_string(othrLeft);
}

std::vector<std::string> Shootout::roster() const
{
    std::vector<std::string> list;
    list.reserve(order_.size());
    for (const uint16_t index : order_)
        list.push_back(entries_[index]);
    return list;
}

// --- hidden and shown -----------------------------------------------------------------------

void Shootout::hidden()
{
    if (timerEnabled_)
        missed_.stopped(clock_.now());
    // Nobody sees the chamber now: its pictures are made again from the tile
    // when the window is back, where every showing paints the tiles afresh.
    if (!firstPaint) {
        surface = PixelBuffer();
        clean_ = PixelBuffer();
    }
}

int64_t Shootout::shown()
{
    if (surface.empty()) {
        buildClean();
        surface = clean_;
    }
    const int64_t ticks = missed_.resumed(clock_.now());
    replay(ticks);
    FormPaint();
    return ticks;
}

void Shootout::replay(int64_t ticks)
{
    if (ticks <= 0)
        return;
    for (int64_t i = 0; i < ticks; ++i)
        tick(true);
    setStats();
    host_.statsChanged(stats_);
    host_.rosterReplaced();
}

} // namespace pm
