// Arbitrary text as a headless script: the parser either refuses it with one "line N: ..." line
// of printable ASCII (offending text escaped) or gives actions that are all in range, and
// scheduling them runs without a fault.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless_runner.h"
#include "platform/headless/headless_backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptAction> actions;
    std::string error;
    if (!ParseScript(text, actions, error)) {
        if (error.rfind("line ", 0) != 0 && error.rfind("larger than", 0) != 0) std::abort();
        for (const char c : error)
            if (c < 0x20 || c >= 0x7F) std::abort();
        return 0;
    }
    uint64_t totalMs = 0;
    for (const ScriptAction& a : actions) {
        switch (a.kind) {
            case ScriptAction::Wait:
                if (a.a < 0) std::abort();
                totalMs += static_cast<uint64_t>(a.a);
                if (totalMs > 86400000) std::abort();
                break;
            case ScriptAction::Tap:
            case ScriptAction::Down:
            case ScriptAction::Move:
            case ScriptAction::Up:
                if (a.a < 0 || a.a >= platform::kViewWidth || a.b < 0 ||
                    a.b >= platform::kViewHeight)
                    std::abort();
                break;
            case ScriptAction::Screenshot:
                if (a.name.empty() || a.name.size() > 251 || a.name.front() == '.' ||
                    a.name.find('/') != std::string::npos)
                    std::abort();
                break;
            default:
                break;
        }
    }
    platform::HeadlessBackend backend(kScriptStartTick);
    std::vector<std::string> failures;
    // Screenshots are scheduled but never taken: the backend's clock does not run here.
    ScheduleScript(actions, backend, "/nonexistent", failures);
    return 0;
}
