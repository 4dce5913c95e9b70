#include "xvfb_session.h"

namespace {

bool Have(const char* tool) {
    return RunCommand(std::string("command -v ") + tool).status == 0;
}

}  // namespace

bool HaveXvfbTools(std::string& missing) {
    for (const char* tool : {"Xvfb", "xdotool", "xprop"})
        if (!Have(tool)) {
            missing = std::string(tool) + " is not installed";
            return false;
        }
    return true;
}

CommandResult RunUnderXvfb(const std::filesystem::path& dir, const std::string& body,
                           const std::string& screen) {
    const std::string q = "'" + dir.string() + "'";
    // -displayfd: Xvfb picks a free display and says which.
    return RunCommand(
        "cd " + q + " && (Xvfb -displayfd 3 -screen 0 " + screen +
        "x24 -nolisten tcp 3>display "
        ">/dev/null 2>&1 & echo $! >xvfb.pid); for i in $(seq 100); do [ -s display ] && break; "
        "sleep 0.05; done; export DISPLAY=:$(cat display); "
        // What SDL leaves libdbus holding is not ours for a sanitizer build to report.
        "export LSAN_OPTIONS=suppressions=" STARBREAK_TEST_SOURCE_DIR
        "/tests/lsan-system.supp:print_suppressions=0; "
        "STARBREAK='" +
        BuiltProgram("starbreak").string() + "'; " + body + "; kill $(cat xvfb.pid)");
}
