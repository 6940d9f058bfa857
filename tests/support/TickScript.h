// The draws of one life tick, in the order anim() makes them, each named for
// the roll it is. TickScript::quiet lists every draw that one tick of a pet in
// a given state makes whatever the dice say (the first draw of each step whose
// conditions hold before any roll), each answered with a value that triggers
// nothing. A test then changes the answers it cares about and adds the draws
// that only a changed answer brings in, and queues the whole tick on a
// ScriptedRandom, which fails on any draw made out of turn or with another
// bound.
//
//   TickScript::quiet(rig.pet, rig.clock.time)
//       .answer("pleased gesture", 0)
//       .after("pleased gesture", "gesture popularity", 300, 4)
//       .queueOn(rig.random);
//   rig.pet.anim();
//
// One draw is left out on purpose: the comfort roll, Random(3), that follows
// the end-of-meal roll of a bite while popularity is below -20 and hunger
// below 10; a test of such a bite adds it after "end of meal".
//
// The quiet state is a live pet: alive, not asking the resurrection question,
// no ball in play, not a ruler about to die, not at a popularity ending. Such a
// state cannot have a tick in which nothing happens; quiet() fails the test
// when asked for one.
#pragma once

#include "pet/Ploxby.h"
#include "system/Clock.h"
#include "support/DrawScript.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm::test {

class TickScript {
public:
    struct Draw {
        std::string name;
        uint32_t bound;
        int32_t value;
    };

    // The draws of the next anim() of pet, whose clock will read now.
    static TickScript quiet(const Ploxby& pet, const DateTime& now);

    // The first draw called name answers value instead.
    TickScript& answer(std::string_view name, int32_t value);
    // A draw that a changed answer brings in, right after the draw called name.
    TickScript& after(std::string_view name, std::string newName, uint32_t bound, int32_t value);
    // A draw added at the end of the tick.
    TickScript& then(std::string newName, uint32_t bound, int32_t value);

    bool has(std::string_view name) const;
    const std::vector<Draw>& draws() const { return draws_; }
    std::vector<uint32_t> bounds() const;
    std::vector<std::string> names() const;

    void queueOn(ScriptedRandom& random) const;

private:
    std::vector<Draw>::iterator find(std::string_view name);
    std::vector<Draw> draws_;
};

// Runs the creation handler on the rig's settings file with every start-up
// draw answered 0, then goes back to strict scripting.
void startPet(PetRig& rig, const std::string& settings);

// Queues a quiet tick and runs it; the test fails if the tick drew anything
// else.
void quietTick(PetRig& rig);

// A quiet tick for the rig's pet at the rig's clock.
TickScript tickOf(PetRig& rig);
// Queues the script and runs one life tick; every scripted draw must be made.
void run(PetRig& rig, const TickScript& script);
// Inserts draws, in order, right after the draw called name.
TickScript& insertAfter(TickScript& script, const std::string& name, const Draws& draws);

// Selects a pose of the pet sprite, strip then frame.
void setPose(PetRig& rig, Pose pose, int frame);

// A healthy, calm pet started from its settings and free to change pose.
class SettledPet : public ::testing::Test {
protected:
    void SetUp() override;
    void pose(Pose pose, int frame) { setPose(rig, pose, frame); }
    PetRig rig;
};

} // namespace pm::test
