// A demo: everything the program took from the platform in one run, in order, so that a replay
// answers every call exactly as the run was answered. The file format is docs/demos.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr int kDemoFormatVersion = 1;
constexpr char kDemoMagic[] = "starbreak-demo";

// What a replay must match before it starts.
struct DemoHeader {
    std::string program;  // the version that recorded it
    uint32_t packCrc = 0;
    uint64_t packSize = 0;
    // The saved state the run started from: every row of the store (store_snapshot.h).
    std::vector<std::string> store;
};

// The header's fixed lines; the store's rows follow from kDemoStoreLine on.
constexpr int kDemoProgramLine = 2;
constexpr int kDemoPackLine = 3;
constexpr int kDemoStoreLine = 4;

// One call the program made, with the platform's answer.
struct DemoRecord {
    enum Kind : uint8_t {
        Tick,        // a = the clock reading
        Message,     // a, b, c = message, wParam, lParam; ok = what GetMessage answered
        Sleep,       // a = ms
        Instance,    // ok = another copy was activated
        Window,      // ok = the window was created
        FullScreen,  // ShowFullScreen
        Buttons,     // CaptureButtons
        Cursor,      // a = 0 wait, 1 none
        Timer,       // a = id, b = period; ok = started
        PostQuit,
        OpenAudio,  // a = rate, b = stereo; ok = opened
        CloseAudio,
        Box,         // a = icon; text, caption
        Detail,      // FailureDetail's answer: text
        Shot,        // F12's screenshot was saved here as text (a plain file name)
        FocusShown,  // FocusMarkShown's answer: ok
        End,         // the run ended here
    };
    Kind kind = End;
    bool ok = false;
    uint32_t a = 0, b = 0, c = 0;
    // Message: the clock's value when it arrived. It sets the replay's pace and when its sounds
    // start; the program is never handed it.
    uint32_t time = 0;
    std::string text, caption;
    int line = 0;  // of the file
};

// How a fault names a record: "a clock reading", "message 513 (0, 7864440)", ...
std::string DescribeDemoRecord(const DemoRecord& record);

// Text in a record or a store row: bytes 0x21 ... 0x7E as they are, except '%' and ','; every
// other byte as %XX.
std::string EscapeDemoText(std::string_view text);
// False when text holds a byte that is never written as it is, or a bad %XX.
bool UnescapeDemoText(std::string_view text, std::string& out);

// The pieces as one string, appended in turn ("text" + std::string makes GCC 12 warn falsely at
// -O2 about overlapping copies).
template <typename... Parts>
std::string JoinDemoText(const Parts&... parts) {
    std::string out;
    (out.append(std::string_view(parts)), ...);
    return out;
}

// CRC-32 (zlib's) of a block's bytes.
uint32_t DemoCrc(std::string_view bytes);

}  // namespace platform
