// What the pet tells his record. The pet's handlers call it where they already
// change his state; the pet works the same with no record at all.
#pragma once

#include "history/Record.h"

namespace pm::history {

class PetRecord {
public:
    virtual ~PetRecord() = default;
    // Something happened. With the pet given, his values are sampled with it.
    virtual void happened(EventKind kind, std::string_view text, const PetState* pet) = 0;
    // The end of every life tick.
    virtual void lifeTicked(const PetState& pet) = 0;
};

} // namespace pm::history
