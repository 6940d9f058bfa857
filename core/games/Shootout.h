// Shootout: the MP shooting gallery without its widgets. Figures in party
// colours walk from left to right across the tiled chamber; the roster's first
// entry is the current target. One shot a target: a hit lowers the party's
// counter and the next tick lists the dead in the obituary; a figure that
// reaches the right edge escapes. The window binds its controls to these
// handlers and shows what the GalleryHost calls tell it.
#pragma once

#include "games/MissedTicks.h"
#include "history/PetRecord.h"
#include "system/Clock.h"
#include "media/MediaPlayer.h"
#include "media/SoundEffect.h"
#include "media/PixelBuffer.h"
#include "system/Random.h"
#include "sprite/MBSprite.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pm {

// What the gallery's core asks of its window.
class GalleryHost {
public:
    virtual ~GalleryHost() = default;
    // A rectangle of the drawing surface changed.
    virtual void surfaceChanged(Rect area) = 0;
    // The whole surface was drawn afresh and goes on the screen at once.
    virtual void repaintNow() = 0;
    // What was drawn goes on the screen now: a sound is about to hold up the
    // interface.
    virtual void showDrawingNow() = 0;
    virtual void statsChanged(const std::string& text) = 0;
    virtual void obituaryAdded(const std::string& name) = 0;
    // The roster entry at index from moved to index to; the ones between shift
    // by one.
    virtual void rosterMoved(int from, int to) = 0;
    // The roster changed in many places at once (after a replay of missed ticks).
    virtual void rosterReplaced() = 0;
    // "Free": the desktop MP shown and brought forward. True when he was not
    // out before (false also when there is none to show).
    virtual bool freeMp() = 0;
};

// What the games share with the pet: the program's one random source, its
// clock, its one effects player and the folder of the installed data.
struct GameServices {
    Random& random;
    Clock& clock;
    MediaPlayer& effects;
    std::filesystem::path installDir;
};

class Shootout {
public:
    static constexpr int clientWidth = 520;
    static constexpr int clientHeight = 221;
    // The size of the window with its dialog frame (4 pixels a side) and
    // caption bar, as the game's rules measure the chamber: a figure escapes a
    // little beyond the right edge of what shows.
    static constexpr int outerWidth = 528;
    static constexpr int outerHeight = 248;
    // The walking speeds are steps a tick at about 18 ticks a second.
    static constexpr int tickMs = 55;
    static constexpr int figureSize = 32;
    static constexpr Pixel windowColour = colors::silver;
    // The counters start from fixed numbers whatever the roster holds.
    static constexpr int32_t labourSeats = 417;
    static constexpr int32_t conservativeSeats = 164;
    static constexpr int32_t allSeats = 659;
    static constexpr const char* initialStats = "Lab:324  Con :160  Othr:26";

    Shootout(GalleryHost& host, GameServices services, std::vector<std::string> roster);
    Shootout(const Shootout&) = delete;
    Shootout& operator=(const Shootout&) = delete;

    // The figure from its sheet of four 32 x 32 frames: blue, red, yellow, dead.
    void setupSprite(PixelBuffer sheet);
    // The window is shown at another pixel density: the figure's sheet and
    // the chamber's picture drawn for it (the sheet at density.source(), the
    // picture at the density itself; an empty picture: none), the surface in
    // device pixels with the figure where it was.
    // The plain sheet, when given, keeps the figures' outlines (see
    // TMBSprite::setDensity).
    void setDensity(Density density, PixelBuffer sheet, PixelBuffer parl, PixelBuffer plainSheet = {});
    Density density() const { return density_; }

    // --- handlers ------------------------------------------------------------
    // Created: the background picture (empty when there is none).
    void FormCreate(PixelBuffer parl);
    // Painted: tiles the picture over the window; the first paint sets the
    // game up; the timer runs from then on.
    void FormPaint();
    void shot(int x, int y);  // mouse move over the free area
    void BANG();              // a click or double click on the free area
    void Timer1Timer();
    void shnd();
    void FreeClick();
    // The premiership record, told of every MP shot or freed; none by default.
    void setRecord(history::PetRecord* record) { record_ = record; }

    // --- the window hidden and shown -------------------------------------------------
    // The window went out of sight: its timer stops, and after the first
    // paint its drawing surface and clean chamber are let go.
    void hidden();
    // The window is back: the chamber is tiled again, the ticks missed
    // meanwhile run without drawing or sound, then the window is painted.
    // Returns the number of ticks replayed.
    int64_t shown();
    // Runs ticks through the rules without drawing or sound.
    void replay(int64_t ticks);
    bool timerEnabled() const { return timerEnabled_; }

    // --- state -----------------------------------------------------------------------
    // The roster in its current order: the first entry is the target, the
    // killed ones collect at the end.
    int rosterSize() const { return static_cast<int>(order_.size()); }
    const std::string& entry(int index) const { return entries_[order_[static_cast<std::size_t>(index)]]; }
    std::vector<std::string> roster() const;
    const std::vector<std::string>& obituary() const { return obituary_; }
    const std::string& stats() const { return stats_; }
    int32_t labLeft = 0;
    int32_t conLeft = 0;
    int32_t othrLeft = 0;
    int32_t killCount = 0;
    int aimX = 0, aimY = 0;
    bool armed = false;
    bool firstPaint = true;
    std::string gallerySound;

    TMBSprite MBSprite1;  // the running figure
    PixelBuffer parlBitmap;  // the background picture as loaded
    PixelBuffer surface;     // the window's drawing surface, client size in device pixels

private:
    enum class Next { ToFifth, ToLast };
    void tick(bool quiet);
    void walk(int dx, bool quiet);
    void newTarget(Next next, bool quiet);
    void moveEntry(int from, int to, bool quiet);
    void tile();
    void buildClean();
    void setStats();
    int32_t draw(int32_t bound) { return random_.draw(static_cast<uint32_t>(bound)); }

    GalleryHost& host_;
    Random& random_;
    Clock& clock_;
    MediaPlayer& effects_;
    std::filesystem::path installDir_;
    UnplayableSounds unplayable_;
    history::PetRecord* record_ = nullptr;
    // The entries as read, never reordered, and their current order: moving
    // a small number is cheaper than moving a text, which a replay of hours
    // of ticks does thousands of times.
    std::vector<std::string> entries_;
    std::vector<uint16_t> order_;
    std::vector<std::string> obituary_;
    std::string stats_ = initialStats;
    PixelBuffer clean_;  // the tiled picture: what a repaint shows, the figure's background
    Density density_;
    PixelBuffer parlDense_;  // the picture at density_, when that is not 1
    bool timerEnabled_ = false;
    MissedTicks missed_{tickMs};
};

} // namespace pm
