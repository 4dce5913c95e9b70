// Arbitrary bytes as a demo: the reader either refuses them with one printable line that names a
// line of the file, or hands out records (as many as the program could ask for) without a fault;
// a replay of what it took ends without a hang.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/demo_reader.h"
#include "platform/headless/headless_backend.h"
#include "platform/replay_backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::DemoReader reader;
    std::string error;
    if (!reader.Parse(std::string(reinterpret_cast<const char*>(data), size), error)) {
        if (error.rfind("line ", 0) != 0) std::abort();
        for (const char c : error)
            if (c < 0x20 || c >= 0x7F) std::abort();
        return 0;
    }
    // The calls a short run makes, in a fixed order, answered from the demo: each either matches
    // or ends the replay with a fault naming a line.
    platform::HeadlessBackend output(0);
    platform::ReplayBackend replay(reader, output, {});
    platform::Message msg;
    for (int pass = 0; pass < 2000; ++pass) {
        replay.TickCount();
        if (!replay.GetMessage(msg)) break;
        if (pass % 97 == 0) replay.Sleep(5);
    }
    replay.Finish();
    if (!replay.Fault().empty() && replay.Fault().rfind("line ", 0) != 0) std::abort();
    return 0;
}
