#pragma once

#include <filesystem>
#include <string>

// A temporary folder private to this test program; removed when it ends.
const std::filesystem::path& TestTempRoot();

// Runs a shell command; answers its exit status, stdout and stderr.
struct CommandResult {
    int status = -1;
    std::string out, err;
};
CommandResult RunCommand(const std::string& command);

// A program the build made, by its path below the build directory (e.g. "tools/starbreak-pack").
std::filesystem::path BuiltProgram(const std::string& relative);
