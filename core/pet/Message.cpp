// The message tick, every 3 s: the line is shown, the pet may change pose at
// random, a thought may come to him, and five policy scores are held within
// -40..40 (Europe is never bounded).
#include "pet/Lines.h"
#include "pet/Ploxby.h"

namespace pm {

void Ploxby::mess()
{
    showVoiceLine(colors::black);
    TMBSprite& pet = MBSprite1;
    if (poseHold == 0) {
        if (random_(5) == 1) {
            pet.setCurrentStrip(Pose::hitReel);
            pet.setCurrentframe(1);
            poseHold = 5;
        }
        if (random_(5) == 1) {
            pet.setCurrentStrip(poseAfter(Pose::walkRight, random_(2)));
            poseHold = 5;
        }
        if (random_(5) == 1) {
            pet.setCurrentStrip(Pose::reading);
            poseHold = 5;
            mayRead = true;
        }
        if (random_(5) == 1) {
            pet.setCurrentStrip(Pose::sitDown);
            poseHold = 10;
        }
    }
    if (pet.CurrentPose() == Pose::sitDown && random_(10) == 0) {
        pick = random_(27);
        thoughtTopic = lines::thoughtTopics[pick];
        pick = random_(17);
        if (pick <= 15)
            voiceLine = lines::thoughtFramings[pick] + thoughtTopic;
        else
            voiceLine = lines::thoughtFramings[pick];
    }
    for (int32_t* score : {&social, &general, &defence, &environment, &economic}) {
        if (*score < -40)
            *score = -40;
        if (*score > 40)
            *score = 40;
    }
}

} // namespace pm
