#include "system/Text.h"

namespace pm {

std::string_view Text::cut(std::string_view s)
{
    if (s.size() <= maxLength)
        return s;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // Step back over continuation bytes (10xxxxxx) so the cut falls on the
    // first byte of a character, which is then left out whole. A character is
    // at most four bytes; when no first byte turns up within them the text is
    // no UTF-8 (an old single-byte text) and is cut at the limit.
    std::size_t n = maxLength;
    while (n > maxLength - 3 && (byte(n) & 0xC0) == 0x80)
        --n;
    if (n < maxLength && (byte(n) & 0xC0) != 0xC0)
        n = maxLength;
    return s.substr(0, n);
}

} // namespace pm
