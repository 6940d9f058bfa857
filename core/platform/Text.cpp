#include "platform/Text.h"

namespace pm {

std::string_view Text::cut(std::string_view s)
{
    if (s.size() <= maxLength)
        return s;
    std::size_t n = maxLength;
    // Step back over continuation bytes (10xxxxxx) so the cut falls on the
    // first byte of a character, which is then left out whole.
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return s.substr(0, n);
}

} // namespace pm
