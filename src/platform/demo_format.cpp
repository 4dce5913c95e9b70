/*
 * Records become phrases for messages, arbitrary strings become tokens and come back again, and
 * blocks of text get a checksum. Escaped text holds no raw space or comma, so a line can be split
 * at those two before any piece is unescaped. UnescapeDemoText undoes EscapeDemoText and refuses
 * raw bytes that the latter would have had to escape.
 */
#include "platform/demo_format.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace platform {

std::string DescribeDemoRecord(const DemoRecord& r) {
    auto n = [](uint32_t v) { return std::to_string(v); };
    switch (r.kind) {
        case DemoRecord::Tick:
            return "a clock reading";
        case DemoRecord::Message:
            return "message " + n(r.a) + " (" + n(r.b) + ", " + n(r.c) + ")";
        case DemoRecord::Sleep:
            return "a sleep of " + n(r.a) + " ms";
        case DemoRecord::Instance:
            return "the look for a running copy";
        case DemoRecord::Window:
            return "the window's creation";
        case DemoRecord::FullScreen:
            return "the window shown";
        case DemoRecord::Buttons:
            return "the buttons captured";
        case DemoRecord::Cursor:
            return r.a == 0 ? "the wait cursor" : "the game's cursor";
        case DemoRecord::Timer:
            return "timer " + n(r.a) + " started every " + n(r.b) + " ms";
        case DemoRecord::PostQuit:
            return "a quit posted";
        case DemoRecord::OpenAudio:
            return "audio opened at " + n(r.a) + " Hz" + (r.b ? " stereo" : " mono");
        case DemoRecord::CloseAudio:
            return "audio closed";
        case DemoRecord::Box:
            return "a message box";
        case DemoRecord::Detail:
            return "the window's failure";
        case DemoRecord::Shot:
            return "a screenshot";
        case DemoRecord::FocusShown:
            return "the look at the focus ring";
        case DemoRecord::End:
            return "the end of the run";
    }
    // The switch has no default, so this is reached only by a kind outside the enumeration.
    return "a record";
}

std::string EscapeDemoText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Plain char may be signed; without the cast a byte such as 0xE9 could turn negative and
        // print as more than two hex digits.
        const auto c = static_cast<unsigned char>(ch);
        if (c > 0x20 && c < 0x7F && c != '%' && c != ',') {
            out += ch;
        } else {
            // Room for '%', two digits and the terminating zero; a space becomes %20.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

bool UnescapeDemoText(std::string_view text, std::string& out) {
    out.clear();
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        // Capitals only, as EscapeDemoText writes them: %2C is a comma, %2c is refused.
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            // Both digits must be there. After a false return out may hold the part decoded so
            // far.
            if (i + 2 >= text.size()) return false;
            const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (c > 0x20 && c < 0x7F && c != ',') {
            out += static_cast<char>(c);
        } else {
            return false;
        }
    }
    return true;
}

uint32_t DemoCrc(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most uInt bytes at once.
    while (!bytes.empty()) {
        const auto n = static_cast<uInt>(std::min<size_t>(bytes.size(), 1u << 30));
        // Feeding the running value back in gives the same result as one call over the whole text;
        // empty input keeps zlib's starting value.
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), n);
        bytes.remove_prefix(n);
    }
    return static_cast<uint32_t>(crc);
}

}  // namespace platform
