/*
 * Builds a spoken line from a frame, cutting after each join, so an overlong phrase crowds out the
 * tail.
 */
#include "pet/Lines.h"
#include "system/Text.h"

namespace pm::lines {

std::string compose(const Framed& frame, std::string_view phrase)
{
    if (!frame.withPhrase)
        return std::string(Text::cut(frame.head));
    std::string s(Text::cut(frame.head));
    s.append(phrase);
    s.assign(Text::cut(s));
    s.append(frame.tail);
    s.assign(Text::cut(s));
    return s;
}

} // namespace pm::lines
