/*
 * Predicts the random draws of one life tick from the pet's state, then runs the tick against that
 * prediction. quiet() repeats the conditions of anim() without calling it, so a change to a
 * condition, a bound or the order of draws there has to be made here too. Tests edit the list by
 * name, and queueOn() hands it to the scripted generator in list order. A script describes the
 * state it was built from, so it must be built before anim() changes the pet.
 */
#include "support/TickScript.h"

#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pm::test {

namespace {

bool isWalk(Pose pose)
{
    return pose == Pose::walkRight || pose == Pose::walkLeft;
}

} // namespace

TickScript TickScript::quiet(const Ploxby& pet, const DateTime& now)
{
    TickScript script;
    auto add = [&script](std::string name, uint32_t bound, int32_t value) {
        script.draws_.push_back({std::move(name), bound, value});
    };
    const Pose pose = pet.MBSprite1.CurrentPose();
    const int frame = pet.MBSprite1.Currentframe();
    // Working copies, because the pet is const and a bite further down changes hunger and health
    // before later conditions read them. Health needs no lower limit, as zero or less is refused
    // below.
    int32_t popular = pet.popular;
    int32_t hunger = std::clamp(pet.hunger, 0, 100);
    int32_t health = std::min(pet.health, 100);

    // ADD_FAILURE marks the test as failed but does not return, so a script is still built.
    // Popularity -50 is accepted and -51 is not.
    if (pet.dead || pet.health <= 0 || pet.resurrectPending || pet.ballInPlay || pet.selfsuf > 3
        || std::min(popular, 50) < -50)
        ADD_FAILURE() << "no tick of this pet is quiet (dead, asking, playing football, a ruler's "
                         "death or a popularity ending)";

    // The launcher's parliamentary mode ends the run on a roll.
    if (pet.launcherRules().parliament)
        add("parliament end", 500, 1);

    // Hunger and health drift.
    add("hunger drift", 800, 0);
    add("health drift", 2700, 0);

    // The pet's own choices, only while no pose is held.
    if (pet.poseHold == 0) {
        if (pose == Pose::reading && frame == 3 && pet.mayRead)
            add("reading", 30, 0);
        if (now.hour > 21)
            add("sleep", 300, 0);
        // Here 0 is the answer that sets the gesture off, so the quiet one is 1. For the
        // neighbouring draws 0 is quiet; the value has to be chosen draw by draw.
        add("pleased gesture", 25, 1);
        if (pet.selfsuf > 0)
            add("ruler's gesture", 900, 0);
        add("hunger complaint", 40, 0);
        add("complaint rest", 50, 0);
    }

    // The self-made ruler.
    if (popular > 48)
        add("rise", 65000, 0);
    if (pet.selfsuf > 0) {
        add("self-feeding", 50, 0);
        add("slogan", 65000, 0);
    }
    popular = std::min(popular, 50);

    // Drink.
    if (pet.drunkenness > 0)
        add("sobering", 300, 1);
    // The drink rolls build up: at popularity 0, drunkenness 1 brings only sobering, 3 adds talk
    // and staggering, and 5 adds passing out.
    if (pet.drunkenness > 2) {
        add("drunken talk", 80, 1);
        add("staggering", 10, 1);
    }
    if (popular < -30)
        add("binge", 10000, 1);
    if (pet.drunkenness > 4)
        add("passing out", 70, 1);

    // Trips: a pet away keeps walking right.
    if (!pet.awayOnTrip)
        add("trip", 900, 1);
    else
        add("trip return", 40, 1);
    // The steps below use this pose, not the sprite's, so a pet away in an eating pose takes no
    // bite.
    const Pose stepPose = pet.awayOnTrip ? Pose::walkRight : pose;

    // Football starting by itself.
    if (popular > 35)
        add("football", 1000, 1);

    // Frame stepping.
    if (isWalk(stepPose) && frame > 1 && pet.drunkenness > 2)
        add("stagger back", 10, 0);
    // The answer follows the current frame: frame 2 gives 1, and frames 1 to 3 stay within the
    // bound.
    if (stepPose == Pose::header)
        add("header frame", 3, frame - 1);

    // Eating bites: an eating pose that is on its last frame after the step.
    if (stepPose == Pose::handToMouth || stepPose == Pose::handsToMouth) {
        // Going forward, frame 2 becomes 3 and frame 3 stays there, so both bite. Rewinding from 3
        // gives 2 and no bite.
        const int frameAfter = pet.poseRewind == 1 ? std::max(frame - 1, 1) : std::min(frame + 1, 3);
        if (frameAfter == 3) {
            // Hunger drops first and the tests read the new value. With hunger 15, health 24 and
            // popularity -15, hunger becomes 5 and health 19, which brings in the overeating roll
            // and later sets the veto odds to 0.
            hunger = std::max(hunger - 10, 0);
            if (health < 30 && hunger > 30)
                health += 10;
            if (hunger < 10)
                health -= 5;
            if (hunger < 10 && health < 20 && popular < -10)
                add("overeating", 3, 1);
            // An unpopular, nearly full pet then rolls Random(3) to eat on for
            // comfort; that roll is left to the test (see the header).
            add("end of meal", 50, 0);
        }
    }

    // Statement request and veto odds.
    add("statement", 50, 0);
    int32_t request = 0;
    if (pet.launcherRules().briefing) {
        add("news statement", 6, 0);
        request = 1;
    }
    const int32_t vetoOdds = (health < 20 || popular < -20) ? 0 : 2;
    if (popular < -20)
        add("unpopular statement", 40, 0);

    add("musing", 20000, 0);

    // The statement generator draws a candidate and the veto for any request.
    if (request != 0) {
        const IniFile ini(pet.paths().settingsFile);
        // A missing number reads as -1, which the mask turns into a bound of 65535.
        const auto count = static_cast<uint32_t>(ini.ReadInteger("social", "number", -1)) & 0xFFFFu;
        add("statement pick", count, 0);
        add("veto", static_cast<uint32_t>(vetoOdds), vetoOdds > 1 ? 1 : 0);
    }

    if (popular < -30)
        add("lament", 20000, 0);
    return script;
}

// Names need not be unique; the first match wins.
std::vector<TickScript::Draw>::iterator TickScript::find(std::string_view name)
{
    return std::find_if(draws_.begin(), draws_.end(), [name](const Draw& d) { return d.name == name; });
}

TickScript& TickScript::answer(std::string_view name, int32_t value)
{
    const auto it = find(name);
    if (it == draws_.end())
        ADD_FAILURE() << "the tick makes no draw \"" << name << "\"";
    else
        it->value = value;
    return *this;
}

// Two calls with the same anchor end up in reverse order, since each inserts directly behind it.
// insertAfter() avoids this by moving the anchor along.
TickScript& TickScript::after(std::string_view name, std::string newName, uint32_t bound,
                              int32_t value)
{
    const auto it = find(name);
    if (it == draws_.end())
        ADD_FAILURE() << "the tick makes no draw \"" << name << "\"";
    else
        draws_.insert(it + 1, {std::move(newName), bound, value});
    return *this;
}

TickScript& TickScript::then(std::string newName, uint32_t bound, int32_t value)
{
    draws_.push_back({std::move(newName), bound, value});
    return *this;
}

bool TickScript::has(std::string_view name) const
{
    // Searches by itself because find() is not const.
    return std::any_of(draws_.begin(), draws_.end(), [name](const Draw& d) { return d.name == name; });
}

std::vector<uint32_t> TickScript::bounds() const
{
    std::vector<uint32_t> result;
    for (const Draw& d : draws_)
        result.push_back(d.bound);
    return result;
}

std::vector<std::string> TickScript::names() const
{
    std::vector<std::string> result;
    for (const Draw& d : draws_)
        result.push_back(d.name);
    return result;
}

void TickScript::queueOn(ScriptedRandom& random) const
{
    for (const Draw& d : draws_)
        random.expect(d.bound, d.value);
}

void startPet(PetRig& rig, const std::string& settings)
{
    rig.writeSettings(settings);
    // Start-up draws are not scripted, so strictness is lifted for stt() alone and restored before
    // the first tick.
    rig.random.allowUnscripted();
    rig.pet.stt();
    rig.random.requireScripted();
}

void quietTick(PetRig& rig)
{
    TickScript::quiet(rig.pet, rig.clock.time).queueOn(rig.random);
    rig.pet.anim();
    // Catches predicted draws that the tick skipped; unexpected ones are caught by the generator
    // during anim().
    EXPECT_TRUE(rig.random.done()) << rig.random.pending() << " scripted draws were not made";
}

TickScript tickOf(PetRig& rig)
{
    return TickScript::quiet(rig.pet, rig.clock.time);
}

void run(PetRig& rig, const TickScript& script)
{
    script.queueOn(rig.random);
    rig.pet.anim();
    EXPECT_TRUE(rig.random.done()) << rig.random.pending() << " scripted draws were not made";
}

TickScript& insertAfter(TickScript& script, const std::string& name, const Draws& draws)
{
    // Each new draw becomes the next anchor, which keeps the given order: two draws after "trip"
    // are named "trip +1" and "trip +2".
    std::string previous = name;
    int n = 0;
    for (const auto& [bound, value] : draws) {
        std::string next = name + " +" + std::to_string(++n);
        script.after(previous, next, bound, value);
        previous = next;
    }
    return script;
}

void setPose(PetRig& rig, Pose pose, int frame)
{
    rig.pet.MBSprite1.setCurrentStrip(pose);
    rig.pet.MBSprite1.setCurrentframe(static_cast<int16_t>(frame));
}

void SettledPet::SetUp()
{
    startPet(rig, "[pimbo1]\nhealth=100\npopular=0\nhunger=50\nselfsuf=0\n");
    // While a pose is held, quiet() leaves out the pet's own choices, such as the pleased gesture;
    // clearing the hold brings them into the tick.
    rig.pet.poseHold = 0;
}

} // namespace pm::test
