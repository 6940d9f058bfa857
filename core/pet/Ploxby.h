// Ploxby: the pet window's unit without the widgets. It holds the pet's state,
// its three sprites and the window's drawing surface, and carries every
// handler of the pet window: start-up, the 300 ms life tick, the 3 s message
// tick, the care and discipline buttons, votes, statements, the forum, jobs,
// sponsors and the sound routine. The window binds its controls to these
// handlers and shows what the PetHost calls tell it.
#pragma once

#include "launcher/StartReason.h"
#include "history/PetRecord.h"
#include "pet/PetHost.h"
#include "pet/PetState.h"
#include "pet/SaveSchedule.h"
#include "system/Clock.h"
#include "media/MediaPlayer.h"
#include "media/PixelBuffer.h"
#include "system/Random.h"
#include "media/SoundEffect.h"
#include "sprite/MBSprite.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace pm {

struct PetPaths {
    std::filesystem::path settingsFile;  // the user's "pimbo.INI"
    std::filesystem::path installDir;    // the folder of the installed data files
};

class Ploxby : public PetState {
public:
    static constexpr int clientWidth = 173;
    static constexpr int clientHeight = 388;
    static constexpr Pixel windowColour = colors::yellow;

    Ploxby(PetHost& host, Random& random, Clock& clock, MediaPlayer& mplayer1, MediaPlayer& things,
           PetPaths paths);

    // Sets up the pet, the football and the bar from their sheets, in the
    // order the sprite control needs (size, sheet, counts, selections, colour,
    // and building the cells last).
    void setupSprites(SheetSource petSheet, SheetSource ballSheet, SheetSource barSheet);
    // The window is shown at another pixel density: the sheets drawn for it
    // (at density.source()), the surface in device pixels, and the figures
    // drawn again where they were. Positions and steps stay logical.
    void setDensity(Density density, SheetSource petSheet, SheetSource ballSheet,
                    SheetSource barSheet);
    Density density() const { return density_; }

    // --- the window ---------------------------------------------------------
    void stt();    // creation: creation values, seed, load, greeting
    void goy();    // paint: the window colour and the background picture
    // Close: saves the pet. A save the system refuses asks whether to quit
    // without saving; the result says whether the window may close.
    bool closy();
    void chooseGreeting();

    // --- the settings file -----------------------------------------------------
    void loder();
    void saverr();

    // From now on the pet writes himself to the settings file while he runs
    // (see SaveSchedule), keeping "running" at 1, and makes the day's backup
    // of the file. Off until asked, so a pet under test writes only when told.
    void keepSavedInBackground();
    // The user did something through the window: a button, a vote, the forum,
    // a sponsor deal.
    void userActed();
    // The last save of a run that ends some other way than by the close button
    // or the pet's own rules (a signal, the end of the session, the display
    // going away): once only, nothing when the run was saved already. Gives
    // the system's refusal, if any.
    std::optional<std::string> finalSave();
    // A save asked for from outside (the session manager before it ends the
    // session, which may yet be cancelled): "running" stays 1.
    std::optional<std::string> saveNow();

    // --- why the pet was started ------------------------------------------------
    // The launcher's reason for this run (None when it said nothing): a pet
    // started for one reason follows that reason's rule only.
    void setStartedBy(launcher::Reason reason) { startedBy_ = reason; }
    launcher::Reason startedBy() const { return startedBy_; }
    // The launcher's rules as they stand now, from "loader" and the mode keys.
    launcher::LauncherRules launcherRules() const
    {
        return launcher::launcherRules(startedBy_, loader, scsav, newsb, parl);
    }

    // --- the two timers ----------------------------------------------------------
    void anim();  // the life tick, every 300 ms
    void mess();  // the message tick, every 3000 ms

    // --- the speech label ----------------------------------------------------------
    void showVoiceLine(Pixel colour = colors::black);
    const Text& voiceCaption() const { return voiceCaption_; }
    Pixel voiceColour() const { return voiceColour_; }
    bool statementOnDisplay() const { return voiceColour_ == colors::maroon; }

    // --- controls read by the ticks ---------------------------------------------
    bool frnt() const { return frnt_; }
    void setFrnt(bool ticked) { frnt_ = ticked; }
    bool musicBox() const { return musicBox_; }
    // The user ticked or unticked the music box.
    void setMusicBox(bool ticked);

    // --- buttons and the mouse -------------------------------------------------------
    void feed();
    void drink();
    void pain();
    void lazer();
    void bom();
    void shit();
    void cower(int16_t x);
    void adpop();
    void frowny();
    void POPUL();
    void helth();
    void kikit();
    void joby();
    void forum();
    void sponsir();
    void helpy();
    void spch();  // the Speech button: the speech on or off, no save

    // --- sound ---------------------------------------------------------------------
    void sd();
    void BETTER();

    // --- policy statements -------------------------------------------------------------
    void commnt();
    static int32_t leaning(int32_t score);
    // The policy score named by an area ("social" ... "defence"), or null.
    int32_t* areaScore(std::string_view area);

    TMBSprite MBSprite1;  // the pet: 12 strips of 3 frames
    TMBSprite football;   // the ball
    TMBSprite clere;      // the black bar over the top of the pet's cell
    PixelBuffer bgBitmap;  // the clean background of every sprite drawing (empty)
    PixelBuffer surface;   // the pet window's drawing surface, in device pixels

    const PetPaths& paths() const { return paths_; }
    // The premiership record the handlers tell what happens; none by default.
    void setRecord(history::PetRecord* record) { record_ = record; }
    Random& random() { return random_; }

private:
    // Steps of the life tick, in the order anim runs them.
    void parliamentaryEnd();
    void newsBriefingEnd();
    void screenSaverBackdrop();
    void musicBoxFollowsSound();
    void readClock();
    void hungerAndHealth();
    void reading();
    void sleepAndDreams();
    void pleasedGestures();
    void hungerComplaint();
    void complaintRest();
    void deadLiesDown();
    void selfMadeRuler();
    void capPopularity();
    void holdAndRewind();
    void drinkEffects();
    void deadLiesFlat();
    void drawPetAndBar();
    void trips();
    void footballPlay();
    void stepFrames();
    void eatingBites();
    void deathAndResurrection();
    void keepDeathNotice();
    void requestStatement();
    void musings();
    void keepOnTop();
    void callStatementGenerator();
    void laments();
    void popularityEnding();
    void newPoseStartsAtFrame1();

    void endRun();  // save, then end the program when the tick is done
    void saveInBackground();  // rides on the life tick, after its last step
    void readModes();         // the mode and sound keys, "loader", and the run's marks
    void writePet(bool running);
    std::array<int32_t, 10> savedValues() const;
    void saveOrReport();
    void repaintWindow();
    void place(TMBSprite& sprite, int x, int y);
    void judge(int32_t popularity, int32_t scoreStep);
    void moveAreaScore(int32_t step);
    void setLabel(const Text& caption, Pixel colour);
    void note(history::EventKind kind, std::string_view text = {});

    Density density_;
    PetHost& host_;
    Random& random_;
    Clock& clock_;
    MediaPlayer& mplayer1_;
    MediaPlayer& things_;
    PetPaths paths_;
    Text voiceCaption_ = "VOICE";
    Pixel voiceColour_ = colors::black;
    bool frnt_ = false;
    bool musicBox_ = false;
    bool ending_ = false;  // the run has been saved and its end asked for
    bool runSaved_ = false;  // the run's last save is done (or the user let it go)
    bool backgroundSaves_ = false;
    bool backgroundFailureShown_ = false;  // one box per run, then silence
    SaveSchedule schedule_;
    std::array<int32_t, 10> lastWritten_{};  // the saved values as the file holds them

    launcher::Reason startedBy_ = launcher::Reason::None;
    // Sound files that failed to play this run: reported once, silent after.
    UnplayableSounds unplayable_;
    history::PetRecord* record_ = nullptr;
};

} // namespace pm
