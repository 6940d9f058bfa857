// Hunger, eating and health: the pet slowly gets hungrier, its health drifts
// up while it is fed and down while it starves, it complains when hungry, and
// while an eating pose rests on its last frame it takes a bite every tick.
#include "pet/Lines.h"
#include "pet/Ploxby.h"
#include "system/Wrap.h"

namespace pm {

void Ploxby::hungerAndHealth()
{
    if (random_(800) == 1)
        hunger = wrap32(int64_t{hunger} + 1);
    if (random_(2700) == 1) {
        for (int threshold : {50, 60, 70, 80, 90}) {
            if (hunger < threshold)
                health = wrap32(int64_t{health} + 1);
            if (hunger > threshold)
                health = wrap32(int64_t{health} - 1);
        }
        if (health < 0 && hunger < 1) {
            pick = random_(5);
            voiceLine = lines::starvationNotices[pick];
        }
    }
    if (hunger > 100)
        hunger = 100;
    if (hunger < 0)
        hunger = 0;
    if (health <= 0)
        dead = true;
    if (health > 100)
        health = 100;
}

void Ploxby::hungerComplaint()
{
    const Pose pose = MBSprite1.CurrentPose();
    if (!(random_(40) == 1 && hunger > 80 && pose != Pose::handsToMouth && pose != Pose::handToMouth))
        return;
    pick = random_(10);
    voiceLine = lines::complaints[pick];
    if (hunger > random_(20) + 80) {
        pick = random_(7);
        voiceLine = lines::healthWorries[pick];
    }
    if (health < random_(20) + 10) {
        pick = random_(5);
        voiceLine = lines::pleas[pick];
    }
    if (random_(10) == 0 && popular < -10)
        voiceLine = "You obviously hate me, but give me a chance!";
    MBSprite1.setCurrentStrip(Pose::armsWave);
    complaintHunger = hunger;
    poseHold = 10;
}

void Ploxby::complaintRest()
{
    if (random_(50) > complaintHunger && MBSprite1.CurrentPose() == Pose::armsWave) {
        complaintHunger = 0;
        MBSprite1.setCurrentStrip(Pose::hitReel);
        MBSprite1.setCurrentframe(1);
    }
}

void Ploxby::eatingBites()
{
    if (!(MBSprite1.Currentframe() == 3 && (stepStrip == Pose::handToMouth || stepStrip == Pose::handsToMouth)))
        return;
    hunger = wrap32(int64_t{hunger} - 10);
    if (sounds) {
        soundFile = "eat.pbx";
        sd();
    }
    if (hunger < 0)
        hunger = 0;
    if (health < 30 && hunger > 30)
        health = wrap32(int64_t{health} + 10);
    if (hunger < 10)
        health = wrap32(int64_t{health} - 5);
    if (hunger < 10 && health < 20 && popular < -10 && random_(3) == 0) {
        pick = random_(6);
        voiceLine = lines::overeatingWarnings[pick];
        if (drunkenness > 2 && pick < 2)
            voiceLine = lines::overeatingDrunkWarnings[pick];
    }
    if (random_(50) - 15 > hunger) {
        poseRewind = 1;
        rewindTarget = Pose::hitReel;
    }
    // An unpopular pet eats on for comfort. The roll is made on every bite of
    // such a pet, whether or not the meal was about to end.
    if (popular < -20 && hunger < 10 && random_(3) == 0)
        poseRewind = 0;
}

} // namespace pm
