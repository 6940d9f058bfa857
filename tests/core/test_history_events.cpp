// The record hears of every kind of event from the pet's real handlers, with
// the text the tracker shows, and samples his values as they stand after it.
#include "pet/Lines.h"
#include "support/DrawScript.h"
#include "support/Fakes.h"
#include "support/HistoryFakes.h"
#include "support/Statements.h"
#include "support/TickScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pm::test {
namespace {

using history::EventKind;

constexpr const char* statement = "Every pensioner shall receive a commemorative mug";

// The clock and the sink are declared before the recorder because members are built in that order
// and it is given both. The pet is handed the address of this object's own recorder, so a rig must
// stay where it was built: a copy's pet would still report to the first one's recorder.
struct RecordedRig {
    RecordedRig() { rig.pet.setRecord(&recorder); }
    std::vector<history::Event> recorded()
    {
        // Events wait in the recorder until a batch is handed on, so without the flush the store
        // could lack the latest ones. Tests that read samples from the store do so after this call
        // for the same reason.
        recorder.flush();
        return sink.store.events(INT64_MIN, INT64_MAX);
    }
    PetRig rig;
    SetInstantClock clock;
    MemorySink sink;
    history::Recorder recorder{clock, sink};
};

// Free draws are allowed only after the statement is up. The setup runs on scripted draws, while
// the handler under test may then draw as it likes.
void onDisplay(PetRig& rig)
{
    putStatementOnDisplay(rig, "social", statement, 2);
    rig.pet.showVoiceLine();
    rig.random.allowUnscripted();
}

// The expected text is a function of the rig because some texts, such as the job's, exist only
// once the act has run. It is called after the act and reads the line the pet then holds.
struct EventCase {
    const char* name;
    std::function<void(PetRig&)> act;
    EventKind kind;
    std::function<std::string(const PetRig&)> text;
};

std::string theStatement(const PetRig&) { return statement; }
std::string theLine(const PetRig& r) { return r.pet.voiceLine.str(); }

TEST(HistoryEvents, EachHandlerRecordsItsEventAndASampleOfThePetAfterIt)
{
    const EventCase cases[] = {
        {"vote for", [](PetRig& r) { onDisplay(r); r.pet.adpop(); }, EventKind::VotedFor, theStatement},
        {"vote against", [](PetRig& r) { onDisplay(r); r.pet.frowny(); }, EventKind::VotedAgainst,
         theStatement},
        {"Food", [](PetRig& r) { onDisplay(r); r.pet.feed(); }, EventKind::Endorsed, theStatement},
        {"Alcohol", [](PetRig& r) { onDisplay(r); r.pet.drink(); }, EventKind::Endorsed, theStatement},
        {"laser", [](PetRig& r) { onDisplay(r); r.pet.lazer(); }, EventKind::Rejected, theStatement},
        {"forum",
         [](PetRig& r) {
             r.random.allowUnscripted();
             r.host.forumAnswer = "Put a speed camera on every cow";
             r.pet.forum();
         },
         EventKind::IdeaSubmitted, [](const PetRig&) { return std::string("Put a speed camera on every cow"); }},
        {"job",
         [](PetRig& r) {
             r.writeSettings("[title1]\n0=Minister\n[title2]\n0=for Puddles\n[title3]\n0=and Drains\n");
             r.random.allowUnscripted();
             r.pet.joby();
         },
         EventKind::JobAnnounced, theLine},
        {"sponsor",
         [](PetRig& r) {
             r.random.allowUnscripted();
             // Answer 0 picks the first sponsor, whose name the expected text puts before the
             // pet's line.
             r.host.sponsorAnswer = 0;
             r.pet.sponsir();
         },
         EventKind::SponsorDeal,
         [](const PetRig& r) { return std::string(lines::sponsors[0].name) + ": " + r.pet.voiceLine.str(); }},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so exactly one event and one sample can be demanded without
        // counting what an earlier case left.
        RecordedRig rec;
        c.act(rec.rig);
        const auto events = rec.recorded();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, c.kind);
        EXPECT_EQ(events[0].text, c.text(rec.rig));
        // The job's expected text is read from the pet, so two empty strings would match. This
        // rules that out for the job alone; other kinds may have no text.
        EXPECT_FALSE(events[0].text.empty() && c.kind == EventKind::JobAnnounced);
        const auto samples = rec.sink.store.samples(INT64_MIN, INT64_MAX);
        ASSERT_EQ(samples.size(), 1u);
        // Taken at the event: what the handler moves later (Alcohol's own
        // drunkenness) waits for the next sample.
        for (history::Series s : {history::Series::Popularity, history::Series::Health, history::Series::Social})
            EXPECT_EQ(samples[0][s], history::sampleOf(rec.rig.pet, rec.clock.time)[s]);
    }
}

TEST(HistoryEvents, NothingIsRecordedWhenAHandlerChangesNothing)
{
    // All four calls share one rig, and the single check at the end covers them together. It looks
    // at events only and says nothing of samples.
    RecordedRig rec;
    rec.rig.random.allowUnscripted();
    rec.rig.pet.adpop();                 // nothing on display to vote on
    rec.rig.pet.feed();                  // fed, but no statement judged
    rec.rig.host.forumAnswer.reset();    // the forum cancelled
    rec.rig.pet.forum();
    rec.rig.host.sponsorAnswer = -1;     // no sponsor chosen
    rec.rig.pet.sponsir();
    EXPECT_TRUE(rec.recorded().empty());
}

TEST(HistoryEvents, TheSpeechIsRecordedEachTimeItIsTurnedOnWithoutASample)
{
    RecordedRig rec;
    rec.rig.pet.spch();  // on
    rec.rig.pet.spch();  // off again: no event
    rec.rig.pet.spch();
    // Three toggles from silence leave him speaking, which gives two turnings on and so two
    // events.
    EXPECT_TRUE(rec.rig.host.speaking);
    const auto events = rec.recorded();
    ASSERT_EQ(events.size(), 2u);
    for (const history::Event& event : events) {
        EXPECT_EQ(event.kind, EventKind::Speech);
        EXPECT_EQ(event.text, "");
    }
    // The record was flushed when the events were read, so an empty store means no sample was
    // taken, not that one is still waiting.
    EXPECT_TRUE(rec.sink.store.samples(INT64_MIN, INT64_MAX).empty());
}

TEST(HistoryEvents, AForumIdeaThePetLaterSaysIsRecordedAsAdopted)
{
    RecordedRig rec;
    PetRig& rig = rec.rig;
    rig.random.allowUnscripted();
    rig.host.forumAnswer = "Tax the moon";
    rig.pet.forum();
    rec.recorder.flush();  // submitted in an earlier batch, found in the store
    // Back to scripted draws, which putting a statement on display relies on, after the forum was
    // let draw freely.
    rig.random.requireScripted();
    putStatementOnDisplay(rig, "general", "Tax the moon", 0);
    putStatementOnDisplay(rig, "general", statement, 0);  // not an idea: not kept
    const auto events = rec.recorded();
    // The submission and the adoption. The second statement matches no submitted idea and leaves
    // no event.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, EventKind::IdeaSpoken);
    EXPECT_EQ(events[1].text, "Tax the moon");
    EXPECT_EQ(history::describe(events[1]), "Forum idea adopted: 'Tax the moon'");
}

TEST(HistoryEvents, DeathAndResurrectionAreRecordedAtTheQuestion)
{
    RecordedRig rec;
    PetRig& rig = rec.rig;
    Ploxby& pet = rig.pet;
    pet.hunger = 30;
    // The line he holds when he dies becomes the text of the death event.
    pet.voiceLine = "Tell my mother I voted for her";
    pet.MBSprite1.setCurrentStrip(Pose::hitReel);
    pet.MBSprite1.setCurrentframe(1);
    pet.health = -3;
    // The recorded popularity is this value plus 50, so 10 is sampled as 60 at the death. The
    // sample of 50 after the resurrection means it is then 0.
    pet.popular = 10;
    pet.selfsuf = 3;
    pet.drunkenness = 2;
    rig.host.answer = true;
    // The draws are used up in this order within one tick, and done() below fails if any is left
    // over. A change to what the tick draws on this path means changing this list.
    script(rig.random, {{800, 0}, {2700, 0}, {25, 1}, {900, 0}, {40, 0}, {50, 0},
                        {50, 0}, {65000, 0}, {300, 1}, {900, 1}, {50, 0}, {20000, 0}});
    // Death, the question and the resurrection all happen inside this one call, with the yes
    // already set in the host.
    pet.anim();
    EXPECT_TRUE(rig.random.done());
    const auto events = rec.recorded();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, EventKind::Died);
    EXPECT_EQ(events[0].text, "Tell my mother I voted for her");
    EXPECT_EQ(events[1].kind, EventKind::Resurrected);
    // Dead at 60 %, alive again at 50 %, and the tick's own hourly sample.
    const auto samples = rec.sink.store.samples(INT64_MIN, INT64_MAX);
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0][history::Series::Popularity], 60);
    EXPECT_EQ(samples[1][history::Series::Health], 100);
    EXPECT_EQ(samples[1][history::Series::Popularity], 50);
}

TEST(HistoryEvents, TheRiseToRulerIsRecordedOnce)
{
    RecordedRig rec;
    PetRig& rig = rec.rig;
    rig.pet.hunger = 50;
    rig.pet.MBSprite1.setCurrentStrip(Pose::hitReel);
    rig.pet.MBSprite1.setCurrentframe(1);
    rig.pet.popular = 49;
    // One step short of the value at which the event is recorded: the first tick takes it from 1
    // to 2.
    rig.pet.selfsuf = 1;
    TickScript rise = tickOf(rig).answer("rise", 1);
    std::string previous = "rise";
    for (int i = 0; i < 6; ++i) {
        const std::string name = "score " + std::to_string(i);
        // Each score draw is hung on the one before it, so the six follow the rise in a fixed
        // order. Their names must differ for the chain to refer to them.
        rise.after(previous, name, 2, 0);
        previous = name;
    }
    run(rig, rise);
    // Stops here if the first rise did not happen, since the second tick would then be the first
    // rise and could still give the one event expected.
    ASSERT_EQ(rig.pet.selfsuf, 2);
    run(rig, tickOf(rig).answer("rise", 1));  // the third rise is no new rise to power
    const auto events = rec.recorded();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::RoseToRuler);
}

} // namespace
} // namespace pm::test
