// Football in the pet window: a ball flies in from the left, bounces on the
// floor, and the pet kicks or heads it back with a remark and a thump.
#include "pet/Lines.h"
#include "pet/Ploxby.h"
#include "system/Wrap.h"

namespace pm {

void Ploxby::footballPlay()
{
    TMBSprite& pet = MBSprite1;
    if (popular > 35 && random_(1000) == 0)
        ballInPlay = true;
    if (!ballInPlay)
        return;
    pet.setCurrentStrip(Pose::hitReel);
    pet.setCurrentframe(1);
    ballX += ballVX;
    ballY += ballVY;
    if (ballY > 130 && ballVY > 0)
        ballVY = 5 - ballVY;
    ballVY += 3;
    if (ballY > 150) {
        ballY = 150;
        ballVY = -5;
    }
    if (petX + 10 > ballX)
        repaintWindow();  // wipes the ball's earlier images; all is drawn again below
    if (ballVX > 0 && ballX > petX + 48) {
        ballVX = -(random_(15) + 5);
        ballVY = random_(20) - 10;
        petX += 15;
        if (popular != -20)
            ballVX = -(random_(20) + 20);
        pick = random_(40);
        if (pick <= 17)
            voiceLine = lines::footballRemarks[pick];
        if (ballY < 50) {
            pet.setCurrentStrip(Pose::header);
            pet.setCurrentframe(1);
        }
        if (ballY > 50) {
            pet.setCurrentframe(2);
            pet.setCurrentStrip(Pose::walkLeft);
        }
        place(pet, petX, 24);
        place(football, ballX, ballY);
        place(clere, 0, 20);
        if (sounds) {
            soundFile = "hit1.pbx";
            sd();
        }
        if (ballVY > 0 && ballY > 120)
            ballVY = -5;
    }
    place(pet, petX, 24);
    place(football, ballX, ballY);
    place(clere, 0, 20);
    if (ballX < -50 && ballVX < 0) {
        ballInPlay = false;
        if (random_(6) == 0)
            pet.setCurrentStrip(poseAfter(Pose::armsWave, random_(2)));
    }
}

void Ploxby::kikit()
{
    ballVX = random_(10) + 8;
    ballVY = random_(20) - 10;
    ballY = random_(40) + 25;
    if (ballInPlay)
        ballX = -50;
    ballInPlay = true;
    if (random_(5) == 1)
        popular = wrap32(int64_t{popular} + 1);
    if (sounds) {
        soundFile = "hit1.pbx";
        sd();
    }
}

} // namespace pm
