// starbreak-pack: builds, lists and checks resource packs.
#include <cstdio>
#include <string_view>
#include <vector>

#include "command.h"

namespace {
// The vector is a function-local static, so it is constructed on the first call. Register objects
// in other source files push into it during static initialisation, and the order of that between
// files is not fixed.
std::vector<PackCommand>& Commands() {
    static std::vector<PackCommand> commands;
    return commands;
}

void PrintUsage(std::FILE* to) {
    std::fputs("usage:\n", to);
    for (const PackCommand& c : Commands())
        std::fprintf(to, "  starbreak-pack %.*s %.*s\n", static_cast<int>(c.name.size()),
                     c.name.data(), static_cast<int>(c.usage.size()), c.usage.data());
}

int Usage() {
    PrintUsage(stderr);
    return 2;
}
}  // namespace

PackCommand::Register::Register(const PackCommand& command) {
    Commands().push_back(command);
}

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    if (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h") {
        PrintUsage(stdout);
        return 0;
    }
    for (const PackCommand& c : Commands()) {
        if (c.name != argv[1]) continue;
        // A negative argCount skips this test, leaving run to check for itself. For "build DIR
        // OUT" argc is 4, and 4 - 2 matches 2.
        if (c.argCount >= 0 && argc - 2 != c.argCount) return Usage();
        return c.run(argc - 2, argv + 2);
    }
    return Usage();
}
