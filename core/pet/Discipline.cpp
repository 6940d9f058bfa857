// Punishment: a fist and three weapons cost the pet health and popularity,
// show a hit pose at once with a sound, reject a statement on display and draw
// protests, prayers or a U-turn. A self-made ruler is immune and mocks the
// user. The mouse over the window draws a healthy pet towards it and makes a
// weak, hated one cower.
#include "pet/Lines.h"
#include "pet/Ploxby.h"
#include "system/Wrap.h"

namespace pm {

void Ploxby::lazer()
{
    weapon = 1;
    pain();
}

void Ploxby::bom()
{
    weapon = 2;
    pain();
}

void Ploxby::shit()
{
    weapon = 3;
    pain();
}

void Ploxby::pain()
{
    TMBSprite& pet = MBSprite1;
    if (selfsuf < 2) {
        pet.setCurrentStrip(Pose::hitReel);
        poseHold = 5;
        pet.setCurrentframe(static_cast<int16_t>(random_(2) + 2));
        if (weapon != 0) {
            pet.setCurrentStrip(Pose::weaponHit);
            pet.setCurrentframe(static_cast<int16_t>(weapon));
        }
        place(pet, petX, 24);
        place(clere, 0, 20);
        if (sounds) {
            soundFile = random_(2) == 0 ? "hit1.pbx" : "hit2.pbx";
            if (weapon == 1)
                soundFile = "laser.pbx";
            if (weapon == 3)
                soundFile = "frt.pbx";
            sd();
        }
        weapon = 0;
        health = wrap32(int64_t{health} - 10);
        popular = wrap32(int64_t{popular} - 5);
        if (health < 0) {
            pet.setCurrentStrip(Pose::collapse);
            pet.setCurrentframe(1);
            dead = true;
        }
        judge(-1, -2);
        pick = random_(19);
        voiceLine = lines::painLines[pick];
        for (std::size_t roll = 0; roll < lines::lastWords.size(); ++roll) {
            const bool success = random_(10) == 1;
            const int32_t limit = roll < 3 ? 10 : 20;
            if (success && health < limit)
                voiceLine = lines::lastWords[roll];
        }
        if (popular < -20 && random_(10) == 0) {
            pick = random_(10);
            voiceLine = lines::compose(lines::uTurnLines[pick], statementArea);
            if (int32_t* score = areaScore(statementArea))
                *score = wrap32(-int64_t{*score});
        }
    }
    if (selfsuf > 1) {
        pick = random_(15);
        voiceLine = lines::immuneLines[pick];
    }
    showVoiceLine(colors::black);
}

void Ploxby::cower(int16_t x)
{
    const int32_t mouseX = x;
    if (health > 60 && popular > 0 && random_(10) != 0) {
        if (mouseX > petX + 150)
            MBSprite1.setCurrentStrip(Pose::walkRight);
        if (mouseX < petX + 150)
            MBSprite1.setCurrentStrip(Pose::walkLeft);
        if (random_(800) == 1)
            popular = wrap32(int64_t{popular} + 1);
    }
    if (health < 30 && popular < 0) {
        MBSprite1.setCurrentStrip(Pose::header);
        MBSprite1.setCurrentframe(static_cast<int16_t>(random_(3) + 1));
        pick = random_(1000);
        if (pick >= 1 && pick <= 9)
            voiceLine = lines::coweringLines[pick];
    }
}

} // namespace pm
