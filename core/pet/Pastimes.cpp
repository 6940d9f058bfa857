// The pet's small life of its own: reading when the message tick has put a
// book in its hands, lying down to sleep and dream late in the evening, and
// walking off on trips to see somebody.
#include "pet/Lines.h"
#include "pet/Ploxby.h"

namespace pm {

void Ploxby::reading()
{
    const Pose pose = MBSprite1.CurrentPose();
    if (pose != Pose::reading)
        mayRead = false;
    if (readingLineShown && pose != Pose::reading) {
        readingLineShown = false;
        voiceLine = "";
    }
    if (pose == Pose::reading && MBSprite1.Currentframe() == 3 && mayRead && random_(30) == 1) {
        pick = random_(34);
        mayRead = false;
        readingLineShown = true;
        thoughtTopic = lines::readingMatter[pick];
        pick = random_(17);
        voiceLine = lines::compose(lines::readingRemarks[pick], thoughtTopic);
    }
}

void Ploxby::sleepAndDreams()
{
    if (!(hour > 21 && random_(300) == 1))
        return;
    MBSprite1.setCurrentStrip(Pose::collapse);
    poseHold = 30;
    pick = random_(16);
    voiceLine = lines::sleepLines[pick];
    if (random_(5) == 0) {
        pick = random_(15);
        thoughtTopic = lines::dreamSubjects[pick];
        pick = random_(4);
        voiceLine = lines::dreamOpenings[pick] + thoughtTopic;
    }
}

void Ploxby::trips()
{
    if (!awayOnTrip && random_(900) == 0) {
        awayOnTrip = true;
        MBSprite1.setCurrentStrip(Pose::walkRight);
        pick = random_(21);
        thoughtTopic = lines::destinations[pick];
        tripDestination = thoughtTopic;
        pick = random_(13);
        voiceLine = lines::compose(lines::departureLines[pick], thoughtTopic);
    }
    if (awayOnTrip && random_(40) > 0) {
        MBSprite1.setCurrentStrip(Pose::walkRight);
        return;
    }
    if (awayOnTrip) {
        MBSprite1.setCurrentStrip(Pose::walkLeft);
        voiceLine = "";
        pick = random_(12);
        voiceLine = lines::compose(lines::returnLines[pick], tripDestination);
        awayOnTrip = false;
    }
}

} // namespace pm
