// Puts a policy statement on display the way the pet's statement generator
// does it: a settings file holding the one statement, the area's score set so
// that the pet's leaning matches the stance, and one run of commnt() with the
// request for that area. Afterwards voiceLine and shownStatement hold the text,
// the label is maroon and the statement is not yet judged; the area's score is
// back at the value it had before.
#pragma once

#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace pm::test {

inline void putStatementOnDisplay(PetRig& rig, std::string_view area, std::string_view text,
                                  int32_t stance)
{
    // The order in which the life tick numbers its statement requests.
    static constexpr std::array<std::string_view, 6> requestOrder = {
        "social", "environment", "europe", "economic", "general", "defence"};
    int32_t request = 0;
    for (std::size_t i = 0; i < requestOrder.size(); ++i)
        if (requestOrder[i] == area)
            request = static_cast<int32_t>(i) + 1;
    ASSERT_NE(request, 0) << "no such area: " << area;
    ASSERT_LE(std::abs(stance), 3);

    rig.writeSettings("[" + std::string(area) + "]\nnumber=1\n1=" + std::string(text) + "\n["
                      + std::string(area) + "s]\n1=" + std::to_string(stance) + "\n");
    Ploxby& pet = rig.pet;
    int32_t* score = pet.areaScore(area);
    const int32_t kept = *score;
    static constexpr std::array<int32_t, 7> scoreOfLeaning = {-31, -21, -6, 0, 6, 21, 31};
    *score = scoreOfLeaning[static_cast<std::size_t>(stance + 3)];

    rig.random.expect(1, 0);                                      // the statement's number
    rig.random.expect(static_cast<uint32_t>(pet.vetoOdds) & 0xFFFFu, 1);  // no veto
    pet.statementRequest = request;
    pet.commnt();
    pet.statementRequest = 0;
    *score = kept;

    ASSERT_TRUE(rig.random.done());
    ASSERT_EQ(pet.voiceLine.str(), text);
    ASSERT_EQ(pet.shownStatement.str(), text);
    ASSERT_EQ(pet.statementArea.str(), area);
    ASSERT_EQ(pet.statementStance, stance);
    ASSERT_FALSE(pet.statementJudged);
    ASSERT_TRUE(pet.statementOnDisplay());
}

} // namespace pm::test
