// Rule and death: an adored pet feeds himself, seizes control and dies a
// ruler's death; a hated one laments and resigns; a sick one simply dies. A
// dead pet lies flat and the user is asked whether to resurrect him.
#include "pet/Lines.h"
#include "pet/Ploxby.h"
#include "system/Wrap.h"

namespace pm {

void Ploxby::deadLiesDown()
{
    if (dead)
        MBSprite1.setCurrentStrip(Pose::collapse);
}

void Ploxby::selfMadeRuler()
{
    if (popular > 48 && random_(65000) == 1) {
        selfsuf = wrap32(int64_t{selfsuf} + 1);
        voiceLine = "I have decided to relieve you of the burden of providing food for me.  "
                    "From now on I will feed myself!";
        if (selfsuf == 2) {
            voiceLine = "Now I`m in control, I can now start putting into place my real policies!";
            for (int32_t* score : {&social, &environment, &defence, &general, &economic, &europe})
                *score = random_(2) == 0 ? -32 : 32;
            note(history::EventKind::RoseToRuler);
        }
    }
    if (selfsuf > 0 && random_(50) == 1 && hunger > 50) {
        MBSprite1.setCurrentStrip(poseAfter(Pose::handToMouth, random_(2)));
        MBSprite1.setCurrentframe(1);
        poseRewind = 0;
        poseHold = 5;
    }
    if (selfsuf > 0 && random_(65000) == 1) {
        pick = random_(15);
        if (pick <= 5)
            voiceLine = lines::slogans[pick];
    }
    if (selfsuf > 3 && !resurrectPending) {
        pick = random_(7);
        voiceLine = lines::rulerDeathNotices[pick];
        dead = true;
    }
}

// A dead pet lies flat, and nothing plays backwards under him: a rewind armed
// by the pose he died in would otherwise lift him to frame 2 on every tick,
// and the resurrection question, which waits for frame 3, would never come.
void Ploxby::deadLiesFlat()
{
    if (dead) {
        MBSprite1.setCurrentStrip(Pose::collapse);
        MBSprite1.setCurrentframe(3);
        poseRewind = 0;
    }
}

void Ploxby::deathAndResurrection()
{
    if (health < 0)
        dead = true;
    // Once the run is ending nobody is left to answer.
    if (!(stepStrip == Pose::collapse && MBSprite1.Currentframe() == 3 && dead && !resurrectPending)
        || ending_)
        return;
    resurrectPending = true;
    deathNotice = voiceLine;
    note(history::EventKind::Died, deathNotice);
    // Both timers keep firing while the question is open: ticks run nested here.
    const bool yes = host_.askYesNo("Message Box",
                                    "Your Pimbo Ploxby has died.  Do you wish to resurrect him?");
    // A tick nested in the question ended the run (and saved): the question
    // closed unanswered, and nothing more is changed or saved.
    if (ending_)
        return;
    userActed();
    health = yes ? 100 : 0;
    popular = 0;
    hunger = 90;
    resurrectPending = false;
    dead = false;
    selfsuf = 0;
    social = europe = environment = general = economic = defence = 0;
    drunkenness = 0;
    if (yes)
        note(history::EventKind::Resurrected);
    if (!yes)
        endRun();
}

void Ploxby::keepDeathNotice()
{
    if (resurrectPending)
        voiceLine = deathNotice;
}

void Ploxby::musings()
{
    if (random_(20000) == 1) {
        pick = random_(20);
        if (pick <= 4)
            voiceLine = lines::musings[pick];
    }
}

void Ploxby::laments()
{
    if (popular < -30 && random_(20000) == 1) {
        pick = random_(15);
        if (pick <= 5)
            voiceLine = lines::laments[pick];
    }
}

void Ploxby::popularityEnding()
{
    if (!(popular < -50 && !resurrectPending && health > 0))
        return;
    pick = random_(15);
    if (pick <= 10)
        voiceLine = lines::endingNotices[pick];
    showVoiceLine(colors::silver);
    dead = true;
}

} // namespace pm
