// Fixed-size wide-string fields (names in the settings and the high-score table): always
// terminated, read without trusting a terminator to be there.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// The text of the field, up to its first terminator or its end.
template <size_t N>
std::u16string_view FieldText(const char16_t (&field)[N]) {
    return {field, static_cast<size_t>(std::find(field, field + N, u'\0') - field)};
}

// Puts text into the field, cut to N - 1 characters, and zeroes the rest.
template <size_t N>
void SetField(char16_t (&field)[N], std::u16string_view text) {
    size_t length = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), length, field);
    std::fill(field + length, field + N, u'\0');
}

// The text in quotes for statdumps and messages, so that a blank or empty name still shows;
// characters outside printable ASCII (and the quote) become "?".
inline std::string QuotedText(std::u16string_view text) {
    std::string out = "\"";
    for (const char16_t c : text)
        out += c >= 0x20 && c < 0x7F && c != u'"' ? static_cast<char>(c) : '?';
    return out + "\"";
}
