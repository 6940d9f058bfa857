// What drink does to the pet between drinks: it sobers up slowly, talks
// drunkenly, staggers into random poses, binges when hated and passes out.
#include "pet/Lines.h"
#include "pet/Ploxby.h"

namespace pm {

// The effects roll independently, so several can happen in one call, and a later pose or line
// replaces an earlier one. pick is shared and keeps only the latest roll.
void Ploxby::drinkEffects()
{
    TMBSprite& pet = MBSprite1;
    if (drunkenness > 0 && random_(300) == 0) {
        --drunkenness;
        pick = random_(20);
        // A pick of 9 both collapses the pet and speaks; above 9 it sobers up without a word.
        if (pick == 9)
            pet.setCurrentStrip(Pose::collapse);
        if (pick <= 9)
            voiceLine = lines::soberingLines[pick];
    }
    if (drunkenness > 2 && random_(80) == 0) {
        pick = random_(17);
        voiceLine = lines::drunkLines[pick];
        if (random_(3) == 0 && popular < -20) {
            pick = random_(17);
            voiceLine = lines::maudlinLines[pick];
        }
        if (random_(3) == 0 && popular > 20) {
            pick = random_(15);
            if (pick <= 11)
                voiceLine = lines::fondLines[pick];
        }
    }
    if (drunkenness > 2 && random_(10) == 0 && pet.CurrentPose() != Pose::collapse) {
        poseHold = 0;
        pet.setCurrentStrip(poseAfter(Pose::armsWave, random_(9)));
        // The two tests work as a chain: handsToMouth becomes handToMouth, which becomes
        // walkRight. A stagger therefore doesn't end in a pose where eatingBites would take bites.
        if (pet.CurrentPose() == Pose::handsToMouth)
            pet.setCurrentStrip(Pose::handToMouth);
        if (pet.CurrentPose() == Pose::handToMouth)
            pet.setCurrentStrip(Pose::walkRight);
    }
    // The 4 added here count at once in the test below: from 1 the pet reaches 5 and may pass out
    // in the same call.
    if (popular < -30 && random_(10000) == 0) {
        drunkenness += 4;
        pet.setCurrentStrip(Pose::handToMouth);
        pick = random_(15);
        voiceLine = lines::bingeLines[pick];
    }
    if (drunkenness > 4 && random_(70) == 0) {
        pick = random_(15);
        if (pick <= 4)
            voiceLine = lines::passingOutLines[pick];
        pet.setCurrentStrip(Pose::collapse);
    }
}

} // namespace pm
