/*
 * Turns a text script into ScriptAction records and posts them all on the virtual schedule of a
 * headless backend before the application starts, so the program's own loop plays them back.
 * RunHeadless drives the order: read, parse, check where the output goes, schedule, install the
 * backend, run, then finish the recordings. Helpers hand back false with a message, and their
 * callers decide what to print. Screenshot failures collect in a list while the program runs and
 * are turned into the exit code at the end. The backend is a local object that the platform layer
 * points to, so it is uninstalled before RunHeadless returns.
 */
#include "app/headless_runner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "app/application.h"
#include "app/demo_recording.h"
#include "platform/printable.h"
#include "platform/statdump.h"

namespace {

// Names a "key" line accepts, compared exactly, case included. Such a line sends one device
// message, without the desktop key or typed character that a "press" line may add.
constexpr struct {
    std::string_view name;
    uint32_t key;
} kKeyNames[] = {
    {"up", platform::kKeyUp},         {"down", platform::kKeyDown},
    {"left", platform::kKeyLeft},     {"right", platform::kKeyRight},
    {"action", platform::kKeyAction}, {"button1", platform::kKeyApp1},
    {"button2", platform::kKeyApp2},  {"button3", platform::kKeyApp3},
    {"button4", platform::kKeyApp4},
};

// A script is a short list of actions: anything far larger is a mistake (the wrong file), and a
// run of more than a virtual day would take minutes of real time.
constexpr size_t kMaxScriptBytes = size_t{1} << 20;
// Measured before the comment is cut off, so a long comment counts as well.
constexpr size_t kMaxLineBytes = 4096;
// 86,400,000 ms, compared with the sum of the waits and not with a single one.
constexpr uint64_t kMaxScriptMs = 24ull * 60 * 60 * 1000;
// The file name with ".png" must fit a directory entry (255 bytes).
constexpr size_t kMaxScreenshotName = 251;

// Keys a "type" line names in angle brackets: pressed and released.
constexpr struct {
    std::string_view name;
    uint32_t key;
} kTypedKeys[] = {
    {"<backspace>", platform::kDesktopBackspace},
    {"<enter>", platform::kDesktopEnter},
    {"<escape>", platform::kDesktopEscape},
};

// Keys a "press" line names, with what the SDL backend sends for them in order: on the press
// (a typed character last), and on the release.
struct PressedKey {
    std::string_view name;
    uint32_t device;   // a device key sent first, or 0
    uint32_t desktop;  // a desktop key, or 0
    char typed;        // a typed character, or 0
};
// The arrows carry two directions because the view is the display turned: display (x, y) is view
// (319 - y, x). Moving left in the view means a growing display y, so "left" sends kKeyDown as the
// device key beside kDesktopViewLeft; view up is a shrinking display x, hence kKeyLeft.
constexpr PressedKey kPressedKeys[] = {
    {"enter", platform::kKeyAction, platform::kDesktopEnter, 0},
    {"space", platform::kKeyAction, 0, ' '},
    {"escape", 0, platform::kDesktopEscape, 0},
    {"backspace", 0, platform::kDesktopBackspace, 0},
    {"tab", 0, platform::kDesktopTab, 0},
    {"shift+tab", 0, platform::kDesktopBackTab, 0},
    {"left", platform::kKeyDown, platform::kDesktopViewLeft, 0},
    {"right", platform::kKeyUp, platform::kDesktopViewRight, 0},
    {"up", platform::kKeyLeft, platform::kDesktopViewUp, 0},
    {"down", platform::kKeyRight, platform::kDesktopViewDown, 0},
    {"m", 0, platform::kDesktopMute, 'm'},
    {"p", 0, platform::kDesktopPause, 'p'},
};

// Appends one half of a keystroke, the device key before the desktop key. "space" pressed and
// released gives kMsgKeyDown, the typed ' ', then kMsgKeyUp: a typed character has no release, so
// the second half leaves it out.
void PressMessages(const PressedKey& k, bool down, std::vector<platform::Message>& out) {
    using namespace platform;
    if (k.device) out.push_back({down ? kMsgKeyDown : kMsgKeyUp, k.device, 0});
    if (k.desktop) out.push_back({down ? kMsgDesktopKeyDown : kMsgDesktopKeyUp, k.desktop, 0});
    if (k.typed && down) out.push_back(HeadlessBackend::TypedMessage(k.typed));
}

// The rest of a "type" line: printable characters as they stand, named keys in angle brackets.
bool ParseTyped(std::string_view text, std::vector<platform::Message>& typed, std::string& why) {
    using platform::HeadlessBackend;
    while (!text.empty()) {
        // Kept out of kTypedKeys because a space is a typed character, a single message, where the
        // keys in that table need a press and a release.
        if (text.starts_with("<space>")) {
            typed.push_back(HeadlessBackend::TypedMessage(' '));
            text.remove_prefix(7);
            continue;
        }
        bool named = false;
        for (const auto& k : kTypedKeys)
            if (text.starts_with(k.name)) {
                typed.push_back({platform::kMsgDesktopKeyDown, k.key, 0});
                typed.push_back({platform::kMsgDesktopKeyUp, k.key, 0});
                text.remove_prefix(k.name.size());
                named = true;
                break;
            }
        if (named) continue;
        // A '<' that starts no known name gets here and is typed as it stands, so "<tab>" becomes
        // five characters. A real tab or a byte outside ASCII is refused.
        const auto c = static_cast<unsigned char>(text.front());
        if (c < 0x20 || c >= 0x7F) {
            why = "type wants printable characters and <backspace>, <enter>, <escape>, <space>";
            return false;
        }
        typed.push_back(HeadlessBackend::TypedMessage(text.front()));
        text.remove_prefix(1);
    }
    if (typed.empty()) why = "type wants something to type";
    return !typed.empty();
}

// The whole word has to be a number that fits an int: "12ms" stops at the 'm' and fails, as do
// "+5" and 3000000000. A minus sign is accepted, so callers check the range themselves.
bool ToInt(std::string_view word, int& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

// A plain file name: no directories, nothing hidden.
bool IsSafeName(std::string_view name) {
    // Refusing a leading dot also rules out "." and "..". With no slash allowed either, the name
    // joined to the screenshot folder stays directly inside it.
    if (name.empty() || name.front() == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

}  // namespace

// Appends to actions as it goes, so after a failure the vector still holds the lines before the
// bad one; callers drop it then. The size check comes first, before the text is copied into the
// stream.
bool ParseScript(std::string_view text, std::vector<ScriptAction>& actions, std::string& error) {
    if (text.size() > kMaxScriptBytes) {
        error = "larger than 1 MiB (" + std::to_string(text.size()) + " bytes)";
        return false;
    }
    std::istringstream lines{std::string(text)};
    std::string raw;
    uint64_t totalMs = 0;
    for (int number = 1; std::getline(lines, raw); ++number) {
        // Returns false so that a check can report and leave in one statement. It reads number by
        // reference and so names the line being parsed.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (raw.size() > kMaxLineBytes)
            return fail("longer than " + std::to_string(kMaxLineBytes) + " bytes");
        // The cut happens before the line is understood, so a '#' cannot be typed: "type a#b"
        // types just "a".
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        ScriptAction action;
        action.line = number;
        const std::string& verb = w[0];
        if (verb == "wait") {
            action.kind = ScriptAction::Wait;
            // The word count is tested first, which keeps w[1] from being read when it is not
            // there; the other verbs follow the same order. Refusing negatives here lets the value
            // be cast to unsigned below and in ScheduleScript.
            if (w.size() != 2 || !ToInt(w[1], action.a) || action.a < 0)
                return fail("wait wants a number of milliseconds");
            // Adding before checking cannot overflow: the total is at most 86,400,000 so far and
            // one wait adds less than 2^31. Waits written after a "quit" count too, though they
            // are not scheduled.
            totalMs += static_cast<uint64_t>(action.a);
            if (totalMs > kMaxScriptMs)
                return fail("the waits add up to more than one day (" +
                            std::to_string(kMaxScriptMs) + " ms)");
        } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
            action.kind = verb == "tap"    ? ScriptAction::Tap
                          : verb == "down" ? ScriptAction::Down
                          : verb == "move" ? ScriptAction::Move
                                           : ScriptAction::Up;
            if (w.size() != 3 || !ToInt(w[1], action.a) || !ToInt(w[2], action.b))
                return fail(verb + " wants X Y");
            if (action.a < 0 || action.a >= platform::kViewWidth || action.b < 0 ||
                action.b >= platform::kViewHeight)
                return fail("point outside the 320 x 240 view");
        } else if (verb == "key") {
            action.kind = ScriptAction::Key;
            if (w.size() != 3 || (w[2] != "down" && w[2] != "up"))
                return fail("key wants NAME down or NAME up");
            action.pressed = w[2] == "down";
            bool known = false;
            for (const auto& k : kKeyNames)
                if (k.name == w[1]) {
                    // Stored as an int to share the field with the other verbs; ScheduleScript
                    // casts it back to the same unsigned code.
                    action.a = static_cast<int>(k.key);
                    known = true;
                }
            if (!known) return fail("unknown key " + QuoteForError(w[1]));
        } else if (verb == "type") {
            action.kind = ScriptAction::Type;
            // Spaces inside the text are typed; those around it are not.
            std::string_view rest(raw);
            // Works on the raw line because splitting into words would lose the spaces between
            // them. Only blanks can precede the verb, so the first match is the verb itself, even
            // in "type type".
            rest.remove_prefix(rest.find(verb) + verb.size());
            const size_t first = rest.find_first_not_of(" \t\r");
            rest = first == std::string_view::npos ? std::string_view{} : rest.substr(first);
            // For an empty rest the search gives npos, and npos + 1 wraps to 0, which leaves the
            // view empty for ParseTyped to refuse. Trimming '\r' lets scripts with Windows line
            // ends work.
            rest = rest.substr(0, rest.find_last_not_of(" \t\r") + 1);
            std::string why;
            if (!ParseTyped(rest, action.typed, why)) return fail(why);
        } else if (verb == "press") {
            action.kind = ScriptAction::Press;
            const PressedKey* key = nullptr;
            if (w.size() >= 2)
                for (const PressedKey& k : kPressedKeys)
                    if (k.name == w[1]) key = &k;
            // Checked before the unknown-key case, so a bare "press" gets the usage message and
            // w[1] is not read for it.
            if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && w[2] != "down" && w[2] != "up"))
                return fail("press wants a key name and maybe down or up");
            if (!key) return fail("unknown key " + QuoteForError(w[1]));
            // Without a third word both halves are added, a full keystroke. "press enter down"
            // adds the first half alone, and the key stays held until a later "press enter up".
            if (w.size() == 2 || w[2] == "down") PressMessages(*key, true, action.typed);
            if (w.size() == 2 || w[2] == "up") PressMessages(*key, false, action.typed);
        } else if (verb == "focus") {
            action.kind = ScriptAction::Focus;
            if (w.size() != 2 || (w[1] != "in" && w[1] != "out"))
                return fail("focus wants in or out");
            action.pressed = w[1] == "in";
        } else if (verb == "screenshot") {
            action.kind = ScriptAction::Screenshot;
            if (w.size() != 2 || !IsSafeName(w[1]))
                return fail("screenshot wants a plain file name (letters, digits, . _ -)");
            if (w[1].size() > kMaxScreenshotName)
                return fail("screenshot name longer than " + std::to_string(kMaxScreenshotName) +
                            " characters");
            action.name = w[1];
        } else if (verb == "quit") {
            action.kind = ScriptAction::Quit;
            if (w.size() != 1) return fail("quit takes nothing");
        } else {
            return fail("unknown action " + QuoteForError(verb));
        }
        actions.push_back(std::move(action));
    }
    return true;
}

void ScheduleScript(const std::vector<ScriptAction>& actions, platform::HeadlessBackend& backend,
                    const std::filesystem::path& screenshots, std::vector<std::string>& failures,
                    const std::function<void(const std::string& name)>& saved) {
    using platform::HeadlessBackend;
    // Only waits move t; other actions land on the tick reached so far, so their order within a
    // tick rests on the order they are posted in. From 100000, "wait 500", "tap 10 20", "wait 250"
    // puts the stylus down and up at 100500 and the closing quit at 100750.
    uint64_t t = backend.Now();
    for (const ScriptAction& action : actions) {
        switch (action.kind) {
            case ScriptAction::Wait:
                t += static_cast<uint64_t>(action.a);
                break;
            case ScriptAction::Tap:
                backend.PostAt(t, HeadlessBackend::StylusMessage(platform::kMsgStylusDown, action.a,
                                                                 action.b));
                backend.PostAt(
                    t, HeadlessBackend::StylusMessage(platform::kMsgStylusUp, action.a, action.b));
                break;
            case ScriptAction::Down:
            case ScriptAction::Move:
            case ScriptAction::Up: {
                const uint32_t msg = action.kind == ScriptAction::Down   ? platform::kMsgStylusDown
                                     : action.kind == ScriptAction::Move ? platform::kMsgStylusMove
                                                                         : platform::kMsgStylusUp;
                backend.PostAt(t, HeadlessBackend::StylusMessage(msg, action.a, action.b));
                break;
            }
            case ScriptAction::Key: {
                const auto key = static_cast<uint32_t>(action.a);
                // The range test relies on the four application button codes being consecutive.
                // "key button1 down" is sent as kMsgHotKey, "key up down" as kMsgKeyDown, and both
                // releases as kMsgKeyUp.
                const bool button = key >= platform::kKeyApp1 && key <= platform::kKeyApp4;
                // The application buttons go down as hot keys and come up as key-ups.
                const uint32_t msg = !action.pressed ? platform::kMsgKeyUp
                                     : button        ? platform::kMsgHotKey
                                                     : platform::kMsgKeyDown;
                backend.PostAt(t, {msg, key, 0});
                break;
            }
            case ScriptAction::Type:
            case ScriptAction::Press:
                for (const platform::Message& m : action.typed) backend.PostAt(t, m);
                break;
            case ScriptAction::Focus:
                // The flag is copied into the callback, which runs long after this loop has moved
                // on.
                backend.CallAt(t, [&backend, in = action.pressed] { backend.SetActive(in); });
                break;
            case ScriptAction::Screenshot: {
                const std::filesystem::path path = screenshots / (action.name + ".png");
                // The picture is taken when the clock reaches t, not now. path and saved are
                // copied, but backend and failures are held by reference and must outlive the run.
                backend.WatchAt(t, [&backend, &failures, path, saved] {
                    std::string error;
                    if (!backend.SaveViewPng(path, error))
                        failures.push_back(error);
                    else if (saved)
                        saved(path.filename().string());
                });
                break;
            }
            case ScriptAction::Quit:
                // Whatever follows a "quit" line is parsed and checked but not scheduled.
                backend.QuitAt(t);
                return;
        }
    }
    // A script without "quit" ends at the last tick reached, so a closing "wait" gives the program
    // time to react to the final action.
    backend.QuitAt(t);
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
    // Non-blocking, or a FIFO would wait for a writer before the run starts.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "cannot read the script";
        return false;
    }
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the file checked is the one read. A
    // directory can be opened for reading and is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = S_ISDIR(st.st_mode) ? "cannot read the script" : "not a regular file";
        return false;
    }
    // One byte more than allowed, so that a file that grows meanwhile is caught as well.
    text.assign(std::min<uint64_t>(static_cast<uint64_t>(st.st_size), kMaxScriptBytes) + 1, '\0');
    size_t got = 0;
    // A read may return fewer bytes than asked, so it repeats until the buffer is full or the file
    // ends; a call interrupted by a signal is tried again.
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // SIZE_MAX marks a read error. It cannot be a real count, since the buffer holds at
            // most 1 MiB and one byte.
            if (n < 0) got = SIZE_MAX;
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got == SIZE_MAX) {
        error = "cannot read the script";
        return false;
    }
    text.resize(got);
    // A file of 1,048,576 bytes passes; the spare byte makes a larger one come out as 1,048,577
    // and fail.
    if (text.size() > kMaxScriptBytes) {
        error = "larger than 1 MiB";
        return false;
    }
    return true;
}

bool IsWritablePath(const std::filesystem::path& path, std::string& error) {
    struct stat st {};
    // A path that does not exist passes, as the screenshot will create it. The kind of file is all
    // that is tested, so a write refused for another reason shows up later in failures.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = platform::Escaped(path.string()) + ": not a regular file";
        return false;
    }
    return true;
}

bool MakeScreenshotFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The error code is tested and not the return value, which is false also when the folder
    // already exists.
    if (!ec) return true;
    std::fprintf(stderr, "starbreak: %s: %s\n", platform::Escaped(dir.string()).c_str(),
                 ec.message().c_str());
    return false;
}

// Goes through all the problems instead of stopping at the first, so one run reports them
// together. A failed screenshot or audio file makes the exit code 1 whatever the program answered.
int FinishHeadlessRun(int status, const std::vector<std::string>& failures,
                      platform::HeadlessBackend& backend, const std::string& audioOut) {
    for (const std::string& failure : failures)
        std::fprintf(stderr, "starbreak: screenshot: %s\n", failure.c_str());
    std::string error;
    if (!audioOut.empty() && !backend.SaveAudioRecording(audioOut, error)) {
        std::fprintf(stderr, "starbreak: audio: %s\n", error.c_str());
        status = 1;
    }
    return failures.empty() ? status : 1;
}

int RunHeadless(const CommandLine& options) {
    std::string text, error;
    if (!ReadScriptFile(options.script, text, error)) {
        std::fprintf(stderr, "starbreak: %s: %s\n", platform::Escaped(options.script).c_str(),
                     error.c_str());
        return 1;
    }
    std::vector<ScriptAction> actions;
    if (!ParseScript(text, actions, error)) {
        std::fprintf(stderr, "starbreak: %s: %s\n", platform::Escaped(options.script).c_str(),
                     error.c_str());
        return 1;
    }
    // Without a folder given, screenshots go to the current directory.
    const std::filesystem::path shots = options.screenshots.empty() ? "." : options.screenshots;
    if (!MakeScreenshotFolder(shots)) return 1;
    // Refused before the run, not after it: writing into a FIFO would hang at the end.
    for (const ScriptAction& action : actions) {
        if (action.kind == ScriptAction::Screenshot &&
            !IsWritablePath(shots / (action.name + ".png"), error)) {
            std::fprintf(stderr, "starbreak: %s\n", error.c_str());
            return 1;
        }
    }

    platform::HeadlessBackend backend(kScriptStartTick);
    backend.failAudio = options.mute;
    if (!options.audioOut.empty()) backend.StartAudioRecording();
    std::vector<std::string> failures;
    CDemoRecording recording;
    // Done before the application exists, so the whole run is on the schedule when its loop
    // starts. The callbacks refer to failures and recording, which therefore live here until the
    // run is over.
    ScheduleScript(actions, backend, shots, failures,
                   [&recording](const std::string& name) { recording.MarkScreenshot(name); });
    platform::SetBackend(&backend);
    if (!options.record.empty() && !recording.Start(options.record, backend, error)) {
        std::fprintf(stderr, "starbreak: %s\n", error.c_str());
        // The backend dies with this function, so an early return after installing it has to clear
        // the pointer first.
        platform::SetBackend(nullptr);
        return 1;
    }
    int status;
    {
        // The inner block destroys the application before the recording is finished and while the
        // backend is still installed, so its destructor can still reach the platform.
        CApplication app;
        status = app.Main();
    }
    if (!recording.Finish(error)) {
        std::fprintf(stderr, "starbreak: %s\n", error.c_str());
        status = 1;
    }
    // The audio is saved through the reference passed below, so the global pointer is no longer
    // needed. A status of 1 set by the demo recording is carried on into the exit code.
    platform::SetBackend(nullptr);
    return FinishHeadlessRun(status, failures, backend, options.audioOut);
}
