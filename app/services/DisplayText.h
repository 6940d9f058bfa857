// Texts on their way to the screen. The program's own lines, its settings
// file's statements and job titles, and the roster write an apostrophe as the
// grave accent (`), as its texts always have; to a reader that looks like a
// slip of the keyboard. Every text the core hands a window for showing passes
// here and shows a typographic apostrophe (’) instead; what is stored, saved
// and compared stays as it was.
#pragma once

#include <QString>

#include <string_view>

namespace pm {

// The program's text (UTF-8) as it is shown: ` becomes ’.
QString displayText(std::string_view text);

// A file name or a system's error message, shown letter for letter: a file
// called "don`t" must be found by the name the box gives.
QString verbatimText(std::string_view text);

} // namespace pm
