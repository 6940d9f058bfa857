#include "pet/Ploxby.h"

#include "pet/Lines.h"
#include "settings/Backups.h"
#include "settings/IniFile.h"
#include "settings/Schema.h"

#include <exception>

namespace pm {

Ploxby::Ploxby(PetHost& host, Random& random, Clock& clock, MediaPlayer& mplayer1,
               MediaPlayer& things, PetPaths paths)
    : host_(host), random_(random), clock_(clock), mplayer1_(mplayer1), things_(things),
      paths_(std::move(paths))
{
    surface.resize(clientWidth, clientHeight, windowColour);
}

void Ploxby::setupSprites(SheetSource petSheet, SheetSource ballSheet, SheetSource barSheet)
{
    MBSprite1.setBounds(0, 0, 233, 175);
    MBSprite1.loadSheet(std::move(petSheet));
    MBSprite1.setNumberOfFrames(3);
    MBSprite1.setCurrentframe(1);
    MBSprite1.setNumberOfStrips(12);
    MBSprite1.setCurrentStrip(Pose::armsWave);
    MBSprite1.setTransColor(colors::black);
    MBSprite1.setBuildSprites(true);
    // Each of his poses is half a MiB decoded: one he has not taken for some
    // 200 ticks (a minute at his tick) is decoded again when he next takes it.
    MBSprite1.setStripRest(200);

    football.setBounds(0, 0, 37, 37);
    football.loadSheet(std::move(ballSheet));
    football.setTransColor(colors::red);
    football.setBuildSprites(true);

    clere.setBounds(0, 0, 240, 20);
    clere.loadSheet(std::move(barSheet));
    clere.setNumberOfFrames(2);
    clere.setTransColor(colors::white);
    clere.setBuildSprites(true);
}

// --- the window ---------------------------------------------------------------------

void Ploxby::stt()
{
    bgBitmap = PixelBuffer();
    // Comes before the seed and the greeting: nowStamp seeds the random numbers, and month, day
    // and hour decide which greetings can be drawn.
    readClock();
    selfsuf = 0;
    popular = 0;
    health = 100;
    dead = false;
    hunger = 90;
    complaintHunger = 0;
    petX = 0;
    resurrectPending = false;
    poseHold = 0;
    poseRewind = 0;
    random_.randomize(clockSeed(nowStamp));
    statementJudged = true;
    vetoOdds = 0;
    ballInPlay = false;
    ballX = 0;
    ballY = 100;
    ballVX = 2;
    ballVY = -5;
    drunkenness = 0;
    awayOnTrip = false;
    // Must follow the resets, because it replaces health, popular, hunger and selfsuf with the
    // saved values, and must precede the greeting, which depends on popular and selfsuf.
    loder();
    backdropPending = true;
    // No statement has been shown yet. A text that differs from the empty line keeps showVoiceLine
    // from taking an empty voiceLine for the statement on display.
    shownStatement = "******";
    chooseGreeting();
    setLabel(voiceLine, colors::black);
}

// Each test that succeeds overwrites the line chosen before it, so the order of the tests is their
// priority. On 25 December at 23:00 the pet says "Happy Christmas" whatever the late-evening rolls
// gave, but with selfsuf at 2 a ruler's greeting replaces even that, and a draw of 0 there leaves
// him silent.
void Ploxby::chooseGreeting()
{
    using namespace lines;
    Random& r = random_;
    pick = r(12);
    voiceLine = welcome[pick];
    if (month == 12 && r(10) == 1)
        voiceLine = "Isn`t it about time you started your Christmas shopping?";
    if (month == 9 && r(30) == 1)
        voiceLine = "It`s party conference season - I`m ready, are you?";
    if (popular > 20 && r(50) == 1)
        voiceLine = declarationOfLove;
    for (Line compliment : compliments)
        if (popular > 0 && r(40) == 1)
            voiceLine = compliment;
    if (popular < 0 && r(40) == 0)
        voiceLine = "Let`s see if we can mend some fences today, shall we?";
    for (Line line : conciliatory)
        if (popular < 0 && r(40) == 1)
            voiceLine = line;
    if (hour < 12 && r(20) == 1)
        voiceLine = "Good Morning";
    if (hour > 12 && r(20) == 1 && hour < 17)
        voiceLine = "Good afternoon";
    if (hour > 17 && r(20) == 1)
        voiceLine = "Good Evening";
    if (hour > 21 && r(50) == 1)
        voiceLine = "You shouldn`t work so late";
    if (hour > 21 && r(50) == 1)
        voiceLine = "You should get some rest";
    if (hour > 21 && r(10) == 1)
        voiceLine = "I thought I`d just pop into the office to sort out a few affairs of state";
    if (hour < 8 && r(10) == 1)
        voiceLine = "You`re up early!";
    if (month == 12 && day == 25)
        voiceLine = "Happy Christmas";
    if (month == 1 && day == 1)
        voiceLine = "Happy new year";
    if (selfsuf > 1) {
        pick = r(15);
        voiceLine = rulerGreetings[pick];
    }
}

// Whatever bgBitmap does not cover stays in the window colour, which is the whole surface while
// bgBitmap is empty. The host is not told; repaintWindow does that.
void Ploxby::goy()
{
    surface.fill(windowColour);
    surface.copyFrom(bgBitmap, 0, 0, 0, 0, bgBitmap.width(), bgBitmap.height());
}

// Returns whether the window may close. Agreeing to quit without saving also sets runSaved_, so
// finalSave and endRun do not try the refused save again; after No it stays false and background
// saves go on.
bool Ploxby::closy()
{
    try {
        saverr();
        runSaved_ = true;
        return true;
    } catch (const std::exception& error) {
        // The user must know the pet was not saved, and must still be able to
        // quit: No keeps the window open to mend the file and try again.
        runSaved_ = host_.confirm("Pocketmin", "Pocketmin could not save Pimbo Ploxby: "
                                                   + std::string(error.what())
                                                   + ". Quit without saving?");
        return runSaved_;
    }
}

// The speech turned on is an event of the record; turned off it is none.
void Ploxby::spch()
{
    if (host_.turnSpeechOver() && record_)
        record_->happened(history::EventKind::Speech, {}, nullptr);
}

// After the help window closes the pet takes over the settings it wrote (the
// modes and the sound) and keeps the rest of himself as he is: reloading his
// state too would undo everything since the last save. The backdrop then goes
// unless the launcher started the pet in screen-saver mode.
void Ploxby::helpy()
{
    host_.runHelpWindow();
    // A run that ended while the window was open has made its last save:
    // nothing may write the file after it.
    if (runSaved_)
        return;
    readModes();
    if (!launcherRules().backdrop)
        host_.hideBackdrop();
    backdropPending = true;
}

void Ploxby::repaintWindow()
{
    goy();
    host_.repaintNow();
}

void Ploxby::place(TMBSprite& sprite, int x, int y)
{
    const Rect changed = sprite.PlaceOn(bgBitmap, surface, x, y);
    if (!changed.empty())
        host_.surfaceChanged(changed);
}

// --- the settings file -----------------------------------------------------------------

void Ploxby::loder()
{
    IniFile ini(paths_.settingsFile);
    health = settings::read(ini, settings::health);
    popular = settings::read(ini, settings::popular);
    hunger = settings::read(ini, settings::hunger);
    selfsuf = settings::read(ini, settings::selfsuf);
    social = settings::read(ini, settings::social);
    environment = settings::read(ini, settings::environment);
    europe = settings::read(ini, settings::europe);
    general = settings::read(ini, settings::general);
    economic = settings::read(ini, settings::economic);
    defence = settings::read(ini, settings::defence);
    lastWritten_ = savedValues();
    readModes();
}

void Ploxby::readModes()
{
    IniFile ini(paths_.settingsFile);
    const settings::AppearanceModes modes = settings::readModes(ini);
    startup = modes.startup;
    scsav = modes.scsav;
    newsb = modes.newsb;
    parl = modes.parl;
    savtim = modes.savtim;
    randays = modes.randays;
    sounds = settings::read(ini, settings::sounds, sounds);
    loader = settings::read(ini, settings::loader);
    ini.write({settings::change(settings::loader, false), settings::change(settings::running, true)});
}

void Ploxby::saverr()
{
    writePet(false);
}

void Ploxby::writePet(bool running)
{
    IniFile ini(paths_.settingsFile);
    ini.write({
        settings::change(settings::health, health),
        settings::change(settings::popular, popular),
        settings::change(settings::hunger, hunger),
        settings::change(settings::selfsuf, selfsuf),
        settings::change(settings::social, social),
        settings::change(settings::environment, environment),
        settings::change(settings::europe, europe),
        settings::change(settings::general, general),
        settings::change(settings::economic, economic),
        settings::change(settings::defence, defence),
        settings::change(settings::configurationName, "Pimbo Ploxby"),
        settings::change(settings::running, running),
    });
    lastWritten_ = savedValues();
}

// Compared with lastWritten_ to detect changes. A new saved value has to be added here as well as
// in writePet, or a change in it alone would not bring about a background save.
std::array<int32_t, 10> Ploxby::savedValues() const
{
    return {health, popular, hunger, selfsuf, social, environment, europe, general, economic,
            defence};
}

// --- saves while the pet runs ---------------------------------------------------------------

void Ploxby::keepSavedInBackground()
{
    // The schedule starts from nowStamp, so the clock must have been read before, as stt does.
    backgroundSaves_ = true;
    schedule_.start(localMilliseconds(nowStamp));
}

void Ploxby::userActed()
{
    if (backgroundSaves_)
        schedule_.userActed(localMilliseconds(nowStamp));
}

void Ploxby::saveInBackground()
{
    if (!backgroundSaves_ || ending_ || runSaved_)
        return;
    const int64_t now = localMilliseconds(nowStamp);
    if (!schedule_.due(now, savedValues() != lastWritten_))
        return;
    // Noted before the attempt, so a failed write also waits for its next turn instead of being
    // tried on every tick.
    schedule_.saved(now);
    // The file as it stands was written whole by the last save: the day's
    // backup takes it before this save changes it.
    backups::rotateIfDue(paths_.settingsFile, nowStamp);
    try {
        writePet(true);
    } catch (const std::exception& error) {
        // Said once; a folder that stays unwritable must not bring a box
        // every few minutes. The close still asks as it always has.
        if (backgroundFailureShown_)
            return;
        backgroundFailureShown_ = true;
        host_.reportError("Pocketmin could not save Pimbo Ploxby while he runs: "
                          + std::string(error.what()));
    }
}

std::optional<std::string> Ploxby::finalSave()
{
    if (runSaved_)
        return std::nullopt;
    // Also what an open resurrection question finds when it closes on the
    // way out: the run is over, nothing more is changed or saved.
    ending_ = true;
    // Set before the attempt: even when the save fails and its message is returned, later calls
    // return nothing and do not try again.
    runSaved_ = true;
    try {
        saverr();
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

// Saves a run that goes on: running stays 1 and neither ending_ nor runSaved_ is set. The schedule
// moves on only after a successful write, unlike in saveInBackground.
std::optional<std::string> Ploxby::saveNow()
{
    if (runSaved_)
        return std::nullopt;
    try {
        writePet(true);
        schedule_.saved(localMilliseconds(nowStamp));
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

// --- the speech label -----------------------------------------------------------------------

void Ploxby::setLabel(const Text& caption, Pixel colour)
{
    voiceCaption_ = caption;
    voiceColour_ = colour;
    host_.showVoice(voiceCaption_, voiceColour_);
}

// A line equal to the statement on display keeps the colour it already has, so a repeated call
// with black does not recolour it.
void Ploxby::showVoiceLine(Pixel colour)
{
    setLabel(voiceLine, voiceLine == shownStatement ? voiceColour_ : colour);
}

void Ploxby::setMusicBox(bool ticked)
{
    if (musicBox_ == ticked)
        return;
    musicBox_ = ticked;
    BETTER();
}

// --- the life tick ------------------------------------------------------------------------

void Ploxby::anim()
{
    parliamentaryEnd();                              //  1
    newsBriefingEnd();                               //  2
    screenSaverBackdrop();                           //  3
    musicBoxFollowsSound();                          //  4
    readClock();                                     //  5
    hungerAndHealth();                               //  6
    tickStartStrip = MBSprite1.CurrentPose();        //  7
    if (poseHold == 0) {                             //  8
        reading();
        sleepAndDreams();
        pleasedGestures();
        hungerComplaint();
        complaintRest();
    }
    deadLiesDown();                                  //  9
    selfMadeRuler();                                 // 10
    capPopularity();                                 // 11
    holdAndRewind();                                 // 12
    drinkEffects();                                  // 13
    deadLiesFlat();                                  // 14
    drawPetAndBar();                                 // 15
    trips();                                         // 16
    footballPlay();                                  // 17
    stepFrames();                                    // 18
    eatingBites();                                   // 19
    deathAndResurrection();                          // 20
    keepDeathNotice();                               // 21
    requestStatement();                              // 22
    musings();                                       // 23
    keepOnTop();                                     // 24
    callStatementGenerator();                        // 25
    laments();                                       // 26
    popularityEnding();                              // 27
    newPoseStartsAtFrame1();                         // 28
    if (record_)
        record_->lifeTicked(*this);
    saveInBackground();
}

void Ploxby::note(history::EventKind kind, std::string_view text)
{
    if (record_)
        record_->happened(kind, text, this);
}

// Both end rules can strike in one tick, and ticks can go on before the event loop regains
// control; only the first call saves and quits.
void Ploxby::endRun()
{
    // The rest of the tick still runs; the program ends when control returns
    // to the event loop, and no further save is made on the way out.
    if (ending_)
        return;
    ending_ = true;
    // A run saved already on its way out (a signal, the close button) is
    // not saved again.
    if (!runSaved_) {
        runSaved_ = true;
        saveOrReport();
    }
    host_.quit();
}

// A save the system refuses on the way out is reported, and the program ends
// all the same: nobody may be left with a pet that cannot quit.
void Ploxby::saveOrReport()
{
    try {
        saverr();
    } catch (const std::exception& error) {
        host_.reportError("Pocketmin could not save Pimbo Ploxby: " + std::string(error.what()));
    }
}

void Ploxby::parliamentaryEnd()
{
    if (launcherRules().parliament && random_(500) == 0)
        endRun();
}

void Ploxby::newsBriefingEnd()
{
    // In this mode the pet stays for minutes 0 to 2 of an hour: a reading of 14:03 ends the run.
    if (launcherRules().briefing && minute > 2)
        endRun();
}

void Ploxby::screenSaverBackdrop()
{
    if (backdropPending && launcherRules().backdrop) {
        host_.showBackdrop();
        backdropPending = false;
        // Follows showBackdrop, since the maximised backdrop would otherwise be able to cover the
        // pet.
        host_.bringToFront();
    }
}

void Ploxby::musicBoxFollowsSound()
{
    if (!sounds && musicBox_) {
        // Cleared before the host is told: should the window answer with setMusicBox(false), that
        // call finds no change and does not run BETTER a second time.
        musicBox_ = false;
        host_.musicBoxUnticked();
        BETTER();
    }
}

void Ploxby::readClock()
{
    nowStamp = clock_.now();
    year = nowStamp.year;
    month = nowStamp.month;
    day = nowStamp.day;
    hour = nowStamp.hour;
    minute = nowStamp.minute;
    second = nowStamp.second;
    msec = nowStamp.msec;
}

void Ploxby::capPopularity()
{
    if (popular > 50)
        popular = 50;
}

void Ploxby::requestStatement()
{
    // A request is 1 to 6, otherwise 0. Normally the chance is 1 in 50 a tick; below -20
    // popularity the second roll of 1 in 40 raises it to about 4.5 percent. In briefing mode every
    // tick makes a request.
    if (random_(50) == 1)
        statementRequest = random_(6) + 1;
    else
        statementRequest = 0;
    if (launcherRules().briefing)
        statementRequest = random_(6) + 1;
    vetoOdds = (health < 20 || popular < -20) ? 0 : 2;
    if (popular < -20 && random_(40) == 1)
        statementRequest = random_(6) + 1;
}

void Ploxby::keepOnTop()
{
    host_.setStayOnTop(frnt_);
}

void Ploxby::callStatementGenerator()
{
    // Copied before commnt runs, so they hold the line and stance as the earlier steps left them.
    previousLine = voiceLine;
    previousStance = statementStance;
    commnt();
}

// --- the pose engine -------------------------------------------------------------------------

void Ploxby::pleasedGestures()
{
    if (random_(25) == 0 && popular > random_(300) + 35 && health > 50)
        MBSprite1.setCurrentStrip(Pose::pointing);
    if (selfsuf > 0 && random_(900) == 1)
        MBSprite1.setCurrentStrip(Pose::pointing);
}

namespace {
bool isOncePose(Pose pose)
{
    return pose == Pose::reading || pose == Pose::sitDown || pose == Pose::handToMouth || pose == Pose::handsToMouth
        || pose == Pose::collapse;
}
} // namespace

void Ploxby::holdAndRewind()
{
    if (poseHold > 0)
        --poseHold;
    if (MBSprite1.CurrentPose() != tickStartStrip && isOncePose(tickStartStrip)) {
        rewindTarget = MBSprite1.CurrentPose();
        MBSprite1.setCurrentStrip(tickStartStrip);
        poseRewind = 1;
    }
}

void Ploxby::drawPetAndBar()
{
    place(MBSprite1, petX, 24);
    place(clere, 0, 20);
}

void Ploxby::stepFrames()
{
    TMBSprite& pet = MBSprite1;
    const int16_t frames = pet.NumberOfFrames();
    stepStrip = pet.CurrentPose();
    if (pet.CurrentPose() == Pose::hitReel)
        pet.setCurrentframe(1);
    if (pet.CurrentPose() == Pose::weaponHit) {
        pet.setCurrentStrip(Pose::hitReel);
        pet.setCurrentframe(1);
    }
    if (stepStrip == Pose::walkRight || stepStrip == Pose::walkLeft || stepStrip == Pose::armsWave
        || stepStrip == Pose::pointing) {
        if (pet.Currentframe() > 1 && stepStrip == Pose::walkRight)
            petX += 15;
        if (pet.Currentframe() > 1 && stepStrip == Pose::walkLeft)
            petX -= 15;
        if (pet.Currentframe() > 1 && stepStrip == Pose::walkRight && drunkenness > 2 && random_(10) > 5)
            petX -= 30;
        if (pet.Currentframe() > 1 && stepStrip == Pose::walkLeft && drunkenness > 2 && random_(10) > 5)
            petX += 30;
        if (pet.Currentframe() + 1 > frames)
            pet.setCurrentframe(1);
        else
            pet.setCurrentframe(static_cast<int16_t>(pet.Currentframe() + 1));
    }
    if (petX > 100) {
        pet.setCurrentStrip(Pose::walkLeft);
        petX = 100;
    }
    if (petX < -120)
        pet.setCurrentStrip(Pose::walkRight);
    if (stepStrip == Pose::header)
        pet.setCurrentframe(static_cast<int16_t>(random_(3) + 1));
    if (isOncePose(stepStrip) && pet.Currentframe() < frames && poseRewind == 0)
        pet.setCurrentframe(static_cast<int16_t>(pet.Currentframe() + 1));
    if (poseRewind == 1 && pet.Currentframe() == 1) {
        poseRewind = 0;
        pet.setCurrentStrip(rewindTarget);
        poseHold = 0;
    }
    if (poseRewind == 1 && pet.Currentframe() > 1)
        pet.setCurrentframe(static_cast<int16_t>(pet.Currentframe() - 1));
}

void Ploxby::newPoseStartsAtFrame1()
{
    if (MBSprite1.CurrentPose() != tickStartStrip)
        MBSprite1.setCurrentframe(1);
}

} // namespace pm
