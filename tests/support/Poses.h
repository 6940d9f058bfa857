// The pet's poses by name in test output: a failed comparison of two poses
// says "walkLeft", not a strip number or the enum's bytes.
#pragma once

#include "sprite/Pose.h"

#include <ostream>

namespace pm {

// Every pose, top strip first.
inline constexpr Pose everyPose[] = {Pose::armsWave, Pose::pointing, Pose::handToMouth, Pose::handsToMouth,
                                     Pose::reading,  Pose::sitDown,  Pose::walkRight,   Pose::walkLeft,
                                     Pose::header,   Pose::collapse, Pose::hitReel,     Pose::weaponHit};

inline const char* poseName(Pose pose)
{
    switch (pose) {
    case Pose::armsWave: return "armsWave";
    case Pose::pointing: return "pointing";
    case Pose::handToMouth: return "handToMouth";
    case Pose::handsToMouth: return "handsToMouth";
    case Pose::reading: return "reading";
    case Pose::sitDown: return "sitDown";
    case Pose::walkRight: return "walkRight";
    case Pose::walkLeft: return "walkLeft";
    case Pose::header: return "header";
    case Pose::collapse: return "collapse";
    case Pose::hitReel: return "hitReel";
    case Pose::weaponHit: return "weaponHit";
    }
    return nullptr;
}

inline void PrintTo(Pose pose, std::ostream* os)
{
    if (const char* name = poseName(pose))
        *os << name;
    else
        *os << "strip " << stripOf(pose);
}

} // namespace pm
