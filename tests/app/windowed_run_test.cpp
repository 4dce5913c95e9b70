// The real program with a window, on SDL's dummy video driver: no display is needed.
#include <gtest/gtest.h>

#include "test_support.h"

namespace {

std::string Starbreak() {
    return "'" + BuiltProgram("starbreak").string() + "' --mute";
}

int Lines(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

}  // namespace

TEST(WindowedRun, SecondCopyDefersToTheFirstAndTheFirstQuitsCleanly) {
    // SIGTERM reaches the loop as the quit message, as closing the window does.
    const CommandResult r = RunCommand(
        "SDL_VIDEODRIVER=dummy " + Starbreak() + " & first=$!; " +
        // Until the first copy listens for a second one.
        "for i in $(seq 200); do [ -S \"$XDG_RUNTIME_DIR/starbreak-FWK.sock\" ] && break; "
        "sleep 0.05; done; " +
        "SDL_VIDEODRIVER=dummy timeout 10 " + Starbreak() + "; echo second=$?; " +
        "kill -0 $first && echo first-running; kill -TERM $first; wait $first; echo first=$?");
    EXPECT_NE(r.out.find("second=0"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("first-running"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("first=0"), std::string::npos) << r.out << r.err;
}

// A first copy stopped with kill -STOP takes no requests: once its queue is full, later copies
// give up after a quarter second, say so in one line and exit 0 without starting a game.
TEST(WindowedRun, StoppedFirstCopyDoesNotHangLaterCopies) {
    const CommandResult r = RunCommand(
        "SDL_VIDEODRIVER=dummy " + Starbreak() + " & first=$!; " +
        "for i in $(seq 200); do [ -S \"$XDG_RUNTIME_DIR/starbreak-FWK.sock\" ] && break; "
        "sleep 0.05; done; kill -STOP $first; " +
        "for i in $(seq 8); do SDL_VIDEODRIVER=dummy timeout 10 " + Starbreak() +
        "; echo copy=$?; done; kill -CONT $first; kill -TERM $first; wait $first; echo first=$?");
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 9) << r.out;
    for (size_t at = r.out.find("copy="); at != std::string::npos; at = r.out.find("copy=", at + 1))
        EXPECT_EQ(r.out.substr(at, 7), "copy=0\n") << r.out << r.err;
    EXPECT_NE(r.out.find("first=0"), std::string::npos) << r.out << r.err;
    const std::string line =
        "starbreak: already running (the running copy does not answer); not starting a second "
        "copy\n";
    EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    std::string rest = r.err;
    for (size_t at; (at = rest.find(line)) != std::string::npos;) rest.erase(at, line.size());
    EXPECT_EQ(rest, "");
}

// What SDL's X11 start leaves libdbus holding is not ours for a sanitizer build to report.
#define SYSTEM_LEAKS                                       \
    "LSAN_OPTIONS=suppressions=" STARBREAK_TEST_SOURCE_DIR \
    "/tests/lsan-system.supp:print_suppressions=0 "

TEST(WindowedRun, NoDisplayIsOneLineNamingTheDisplayTried) {
    struct Case {
        const char* env;
        const char* says;
    } cases[] = {
        {"SDL_VIDEODRIVER=no-such-driver DISPLAY= WAYLAND_DISPLAY= ", "no-such-driver"},
        // SDL falling back to its invisible offscreen driver on its own.
        {"env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY ", "set DISPLAY"},
        // A display named but not there: the message says which, not how to set one.
        {"env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:4093 " SYSTEM_LEAKS,
         "no display: cannot open X display :4093\n"},
        {"env -u SDL_VIDEODRIVER DISPLAY=:4093 WAYLAND_DISPLAY=starbreak-none " SYSTEM_LEAKS,
         "cannot open X display :4093 or Wayland display starbreak-none\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        const CommandResult r = RunCommand(std::string(c.env) + "timeout 10 " + Starbreak());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind("starbreak: no display: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(Lines(r.err), 1) << r.err;
    }
}

// With the system's own audio driver: silence on a machine with sound, one line of ours and
// nothing from the sound libraries on one without.
TEST(WindowedRun, ATerminalSeesAtMostOneLineAboutSound) {
    const CommandResult r = RunCommand("(env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=dummy '" +
                                       BuiltProgram("starbreak").string() +
                                       "' & pid=$!; sleep 2; kill -TERM $pid; wait $pid)");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_LE(Lines(r.err), 1) << r.err;
    if (!r.err.empty()) {
        EXPECT_EQ(r.err.rfind("starbreak: no sound: ", 0), 0u) << r.err;
    }
    EXPECT_EQ(r.out, "");
}
