// The program's fonts. Buttons and the speech label ask for "Comic Sans MS" by
// name; where the machine lacks it, Comic Neue (Debian's fonts-comic-neue)
// stands in, so the window looks alike everywhere. "System" is the window's
// plain font.
#pragma once

#include <QFont>

namespace pm {

void registerFonts();
QFont comicFont(int pixelHeight, bool bold = false);
QFont systemFont(int pixelHeight = 13);

} // namespace pm
