/*
 * Keeps the selection at -1 or a valid row, so looking up the entry needs only a sign check.
 */
#include "games/Chooser.h"

namespace pm {

void Chooser::select(int row)
{
    selected_ = row >= 0 && row < static_cast<int>(entries_.size()) ? row : -1;
}

const std::string& Chooser::selectedEntry() const
{
    static const std::string none;
    return selected_ >= 0 ? entries_[static_cast<std::size_t>(selected_)] : none;
}

} // namespace pm
