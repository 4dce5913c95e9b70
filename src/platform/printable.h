// Text from outside (a path, a word of a script) made safe to print: control characters,
// backslashes, bytes outside ASCII and the quote in use become \xNN, so nothing printed can move
// the cursor, recolour the terminal or pose as a line of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Cut after limit characters of the text, with "..." for the rest.
std::string Escaped(std::string_view text, char quote = 0, size_t limit = std::string_view::npos);

}  // namespace platform
