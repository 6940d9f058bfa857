// The pet's twelve poses: the strips of his sprite sheet, top to bottom, each
// of three frames (frame 1 is the left cell).
//
//   strip  pose          frames                                  kind
//     1    armsWave      arms out, arms raised, hands on head     loop
//     2    pointing      one arm pointing, three positions        loop
//     3    handToMouth   standing, food raised, hand at mouth     once (frame 3 a bite)
//     4    handsToMouth  leaning, hands clasped, hands at mouth   once (frame 3 a bite)
//     5    reading       standing, taking out a book, reading     once
//     6    sitDown       standing, going down, seated             once
//     7    walkRight     three steps to the right                 loop
//     8    walkLeft      three steps to the left                  loop (frame 2 kicks)
//     9    header        hands up by the head, three positions    random frame
//    10    collapse      staggering, falling, lying flat          once
//    11    hitReel       upright, hit in the face, doubled over   frame 1 only (resting)
//    12    weaponHit     laser, bomb, dung                        shown once, then 11
//
// "Once" poses run to frame 3 and stay there; they are played back to frame 1
// before a pose the life tick chooses takes over.
#pragma once

#include <cstdint>

namespace pm {

enum class Pose : int16_t {
    armsWave = 1,
    pointing = 2,
    handToMouth = 3,
    handsToMouth = 4,
    reading = 5,
    sitDown = 6,
    walkRight = 7,
    walkLeft = 8,
    header = 9,
    collapse = 10,
    hitReel = 11,
    weaponHit = 12,
};

// The strip a pose is drawn from.
constexpr int16_t stripOf(Pose pose)
{
    return static_cast<int16_t>(pose);
}

// The pose `steps` strips below `first`: how a draw picks among neighbouring
// poses (poseAfter(Pose::walkRight, Random(2)) walks right or left).
constexpr Pose poseAfter(Pose first, int steps)
{
    return static_cast<Pose>(stripOf(first) + steps);
}

} // namespace pm
