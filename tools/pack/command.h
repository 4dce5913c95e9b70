// Subcommands of starbreak-pack. Each source file registers its own with a static
// PackCommand::Register object, so commands can be added without touching main.cpp.
#pragma once

#include <string_view>

struct PackCommand {
    std::string_view name;
    std::string_view usage;  // arguments, e.g. "DIR OUT"
    int argCount;            // arguments after the command name; -1 when it checks them itself
    int (*run)(int argc, char** argv);  // argv[0] is the first argument after the name

    struct Register {
        explicit Register(const PackCommand& command);
    };
};
