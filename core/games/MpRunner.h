// MpRunner: the desktop MP without its window. A figure in the colour of the
// chooser's selected MP drifts over the whole virtual desktop, every monitor,
// wrapping round its edges; it can be dragged by its top-left corner, sends
// the user back to the chooser with the right button and dies of a double
// click. The window binds its mouse and timer to these handlers and does what
// the MpRunnerHost calls tell it.
#pragma once

#include "games/Chooser.h"
#include "games/MissedTicks.h"
#include "games/Shootout.h"
#include "media/PixelBuffer.h"
#include "sprite/MBSprite.h"

#include <cstdint>

namespace pm {

class MpRunnerHost {
public:
    virtual ~MpRunnerHost() = default;
    // The window's top-left corner on the virtual desktop.
    virtual void moveWindow(int left, int top) = 0;
    virtual void resizeWindow(int width, int height) = 0;
    virtual void surfaceChanged(Rect area) = 0;
    // What was drawn goes on the screen now: a sound is about to hold up the
    // interface.
    virtual void showDrawingNow() = 0;
    virtual void hideWindow() = 0;
    virtual void showChooser() = 0;
};

class MpRunner {
public:
    static constexpr int tickMs = 100;
    static constexpr int startLeft = 312;
    static constexpr int startTop = 160;
    static constexpr int aliveWidth = 15;
    static constexpr int deadWidth = 25;
    static constexpr int windowHeight = 32;

    MpRunner(MpRunnerHost& host, GameServices services, Chooser& chooser);
    MpRunner(const MpRunner&) = delete;
    MpRunner& operator=(const MpRunner&) = delete;

    // The figure from the gallery's sheet; its cells are drawn opaque, white
    // surroundings and all.
    void setupSprite(PixelBuffer sheet);
    // The window is shown at another pixel density: the sheet drawn for
    // density.source(), the surface in device pixels, the figure drawn again.
    void setDensity(Density density, PixelBuffer sheet);

    // --- handlers ------------------------------------------------------------------
    void sizey();  // created: 15 x 32, hidden, the timer counting from now
    // The timer counts from this earlier reading instead: a window made when
    // it is first shown drifts as far as one made at the program's start.
    void countFrom(const DateTime& start);
    void selct();  // shown: the chooser opens beside it
    // desktop: the virtual desktop, all monitors.
    void Timer1Timer(Rect desktop);
    void follow();              // a mouse button pressed on the figure
    void dg(int x, int y);      // mouse moved, relative to the window's corner
    void drop(bool rightButton);  // a mouse button released
    void closy();               // double click: the kill

    // --- the window hidden and shown ------------------------------------------------------
    void hidden();
    // Runs the ticks missed while hidden, without drawing, draws the living
    // figure they leave and puts the window where they left it. Returns the
    // number of ticks replayed.
    int64_t shown(Rect desktop);
    void replay(int64_t ticks, Rect desktop);

    int left = startLeft, top = startTop;
    int width = aliveWidth;
    int driftX = 0, driftY = 0;
    bool dragging = false;

    TMBSprite mp;
    PixelBuffer mpBack;   // empty: the cells are opaque
    PixelBuffer surface;  // the window's drawing surface, wide enough for the dead figure

private:
    void tick(Rect desktop, bool quiet);
    // The current frame, alive, at its offset; the window told only of a new frame.
    void drawLiving();
    int32_t draw(uint32_t bound) { return random_.draw(bound); }

    MpRunnerHost& host_;
    Random& random_;
    Clock& clock_;
    MediaPlayer& effects_;
    std::filesystem::path installDir_;
    UnplayableSounds unplayable_;
    Chooser& chooser_;
    int drawnFrame_ = 0;  // the frame the surface shows (0: nothing yet)
    MissedTicks missed_{tickMs};
};

} // namespace pm
