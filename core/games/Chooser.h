// The MP chooser's list without its widgets: its own copy of the roster, in
// stored order and never reordered, and the one selected row. The desktop MP
// reads the selection at every tick; the selection lasts the whole run.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pm {

class Chooser {
public:
    explicit Chooser(std::vector<std::string> entries) : entries_(std::move(entries)) {}

    const std::vector<std::string>& entries() const { return entries_; }
    // The selected row, -1 when none.
    int selected() const { return selected_; }
    // Selects a row; a row outside the list selects none.
    void select(int row);
    // The selected entry, empty when none is selected.
    const std::string& selectedEntry() const;

    // Told of every selection the program makes (not the user's own), so the
    // window's list shows it.
    std::function<void(int)> selectionMade;

private:
    std::vector<std::string> entries_;
    int selected_ = -1;
};

} // namespace pm
