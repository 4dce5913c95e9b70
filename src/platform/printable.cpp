/*
 * Copies text byte by byte, replacing what a terminal might act on with a four-character
 * hexadecimal escape; a newline becomes \x0A.
 */
#include "platform/printable.h"

#include <cstdio>

namespace platform {

std::string Escaped(std::string_view text, char quote, size_t limit) {
    std::string out;
    size_t shown = 0;
    for (const char ch : text) {
        // Tested before a further character is taken, so text of exactly limit characters gets no
        // dots.
        if (shown == limit) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7F || c == '\\' || (quote != 0 && ch == quote)) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += ch;
        }
        ++shown;
    }
    return out;
}

}  // namespace platform
