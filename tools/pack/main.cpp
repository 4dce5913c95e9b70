// starbreak-pack: builds, lists and checks resource packs.
#include <cstdio>
#include <string_view>
#include <vector>

#include "command.h"

namespace {
std::vector<PackCommand>& Commands() {
    static std::vector<PackCommand> commands;
    return commands;
}

int Usage() {
    std::fputs("usage:\n", stderr);
    for (const PackCommand& c : Commands())
        std::fprintf(stderr, "  starbreak-pack %.*s %.*s\n", static_cast<int>(c.name.size()),
                     c.name.data(), static_cast<int>(c.usage.size()), c.usage.data());
    return 2;
}
}  // namespace

PackCommand::Register::Register(const PackCommand& command) {
    Commands().push_back(command);
}

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    for (const PackCommand& c : Commands()) {
        if (c.name != argv[1]) continue;
        if (c.argCount >= 0 && argc - 2 != c.argCount) return Usage();
        return c.run(argc - 2, argv + 2);
    }
    return Usage();
}
