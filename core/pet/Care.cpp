// Food and drink from the user's hands. Serving sets the eating or drinking
// pose (the life tick then takes the bites), makes the pet a little more
// popular, endorses a statement on display and draws a comment.
#include "pet/Lines.h"
#include "pet/Ploxby.h"
#include "system/Wrap.h"
#include "settings/Schema.h"

#include <cstdlib>

namespace pm {

int32_t* Ploxby::areaScore(std::string_view area)
{
    // In the order of the statements database's areas.
    int32_t* const scores[] = {&social, &environment, &europe, &economic, &general, &defence};
    for (std::size_t i = 0; i < settings::statementAreas.size(); ++i)
        if (area == settings::statementAreas[i])
            return scores[i];
    return nullptr;
}

// Judges the statement on display, if it may still be judged: popularity moves
// by sign * |stance| and the area's score by sign * step * sign(stance).
void Ploxby::judge(int32_t popularitySign, int32_t scoreStep)
{
    if (!(statementOnDisplay() && !statementJudged))
        return;
    popular = wrap32(popular + popularitySign * std::abs(int64_t{statementStance}));
    moveAreaScore(scoreStep);
    statementJudged = true;
    note(popularitySign > 0 ? history::EventKind::Endorsed : history::EventKind::Rejected,
         shownStatement);
}

// The statement's area score moves by step in the direction of its stance; a
// stance of 0 or an area that names no score moves nothing.
void Ploxby::moveAreaScore(int32_t step)
{
    if (int32_t* score = areaScore(statementArea)) {
        if (statementStance > 0)
            *score = wrap32(int64_t{*score} + step);
        if (statementStance < 0)
            *score = wrap32(int64_t{*score} - step);
    }
}

void Ploxby::feed()
{
    foodKind = poseAfter(Pose::handToMouth, random_(2));
    MBSprite1.setCurrentStrip(foodKind);
    MBSprite1.setCurrentframe(1);
    popular = wrap32(int64_t{popular} + 1);
    poseHold = 5;
    judge(+1, 6);
    pick = random_(15);
    if (pick <= 8)
        voiceLine = lines::foodBasic[pick];
    poseRewind = 0;
    if (hour >= 5 && hour <= 10 && random_(3) == 1)
        voiceLine = "Good, a working breakfast!";
    if (hour >= 18 && random_(4) == 1)
        voiceLine = "Ah, tea time!";
    if (foodKind == Pose::handToMouth && random_(15) == 0 && environment < 0)
        voiceLine = "Ah, veal - don`t you just love it!";
    if (random_(3) != 0 && foodKind == Pose::handsToMouth) {
        pick = random_(16);
        if (pick != 7)
            voiceLine = lines::meals[pick];
        else if (popular < -10)
            voiceLine = lines::mealBreadAndWater;
        else if (popular > -10)
            voiceLine = lines::mealCake;
    }
    if (random_(3) != 0 && foodKind == Pose::handToMouth) {
        pick = random_(16);
        if (pick != 8)
            voiceLine = lines::foodDrinks[pick];
        else if (hour >= 22)
            voiceLine = lines::cocoaAtBedtime;
        else if (hour <= 20)
            voiceLine = lines::cocoaTooEarly;
        if (random_(1000) == 0)
            voiceLine = "oh, don`t be silly! Lots of people drink their own urine!";
        if (pick == 0 || pick == 5 || pick == 9 || pick == 11 || pick == 12 || pick == 13)
            drunkenness += 1;
        if (pick == 4 || pick == 7)
            drunkenness += 2;
    }
    showVoiceLine(colors::black);
}

void Ploxby::drink()
{
    MBSprite1.setCurrentStrip(Pose::handToMouth);
    MBSprite1.setCurrentframe(1);
    popular = wrap32(int64_t{popular} + 1);
    poseHold = 5;
    judge(+1, 6);
    pick = random_(15);
    poseRewind = 0;
    ++drunkenness;
    if (pick <= 8)
        voiceLine = lines::alcoholBasic[pick];
    if (hour >= 5 && hour <= 10 && random_(3) == 1)
        voiceLine = "It`s a bit early, but what the hey!";
    if (hour >= 18 && random_(4) == 1)
        voiceLine = "Great, the pub`s open";
    if (random_(15) == 0)
        voiceLine = "This stuff tastes like it`s got a dead cat in it";
    if (random_(2) == 1) {
        pick = random_(16);
        if (pick != 8)
            voiceLine = lines::alcoholDrinks[pick];
        else if (hour >= 22)
            voiceLine = lines::nightcapAccepted;
        else if (hour <= 20)
            voiceLine = lines::nightcapRefused;
        if (random_(1000) == 0)
            voiceLine = "I do some of my best thinking when I`m pissed";
        if (pick == 1 || pick == 4)
            ++drunkenness;
    }
    if (drunkenness > 2 && random_(5) == 1) {
        pick = random_(10);
        voiceLine = lines::alcoholDrunk[pick];
    }
}

} // namespace pm
