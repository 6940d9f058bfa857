// Everything the pet is between two events: one record, one pet per run. The
// handlers of the pet window read and write these fields directly. Ten of the
// integers and the mode flags survive between runs in the settings file (see
// Ploxby::loder and Ploxby::saverr); everything else starts afresh.
#pragma once

#include "system/Clock.h"
#include "system/Text.h"
#include "sprite/Pose.h"

#include <cstdint>

namespace pm {

struct PetState {
    int16_t poseRewind = 0;       // 1 while the pose plays backwards to frame 1
    Pose stepStrip{};             // the pose the life tick steps this tick
    Pose rewindTarget{};          // pose to select when a rewind reaches frame 1
    Pose tickStartStrip{};        // the pose at the start of the tick
    int16_t poseHold = 0;         // ticks during which the pose just set is held
    DateTime nowStamp;            // moment of the last clock reading
    uint16_t year = 0, month = 0, day = 0;
    uint16_t hour = 0, minute = 0, second = 0, msec = 0;
    int32_t pick = 0;             // the shared random pick of all line pools
    int32_t petX = 0;             // the pet is drawn at (petX, 24)
    int32_t popular = 0;          // never above 50 after a life tick; no lower bound
    int32_t hunger = 90;          // high means hungry; 0..100 after a life tick
    int32_t health = 100;         // at most 100 after a life tick; 0 or below is dead
    int32_t complaintHunger = 0;  // hunger at the last complaint; 0 when none is pending
    int32_t selfsuf = 0;          // 0 normal, 1 feeds himself, 2+ a self-made ruler
    int32_t statementStance = 0;
    int32_t general = 0, environment = 0, social = 0, europe = 0;
    bool dead = false;
    bool resurrectPending = false;
    bool statementJudged = true;
    bool ballInPlay = false;
    bool startup = false, scsav = false, newsb = false, parl = false;
    bool backdropPending = false;
    bool awayOnTrip = false;
    bool sounds = false;
    bool mayRead = false;
    bool readingLineShown = false;
    bool loader = false;
    Text tripDestination;
    Text voiceLine;
    Text previousLine;
    Text statementArea;
    Text deathNotice;
    Text forumIdea;
    Text thoughtTopic;
    Text shownStatement;
    Text soundFile;
    int32_t forumCount = 0;
    int32_t ballX = 0, ballY = 100;
    int32_t ballVX = 2, ballVY = -5;
    int32_t statementRequest = 0;
    int32_t weapon = 0;
    int32_t drunkenness = 0;
    int32_t areaLeaning = 0;
    int32_t previousStance = 0;
    Pose foodKind{};              // the meal's pose: handToMouth or handsToMouth
    int32_t defence = 0, economic = 0;
    int32_t vetoOdds = 0;
    int32_t randays = 0, savtim = 0;
};

} // namespace pm
