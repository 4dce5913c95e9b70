// Files the program and its tools write (screenshots, statdumps, recordings, packs, streams) are
// only ever regular files. The file is opened without waiting (a FIFO without a reader would
// block for ever) and checked once open, so nothing can be swapped in between the check and the
// write; it is emptied only after the check.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace platform {

// A descriptor open for writing, at the start of an empty file (created with mode 0644 when
// missing), or -1 with "PATH: why" in error, the path escaped for printing. fresh: the file must
// not exist yet (a temporary one, which a link in its place must not redirect).
int OpenOutputFile(const std::filesystem::path& path, std::string& error, bool fresh = false);
// The same as a stdio stream for writing, or null.
std::FILE* OpenOutputStream(const std::filesystem::path& path, std::string& error);
// The whole file at once.
bool WriteOutputFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                     std::string& error, bool fresh = false);

}  // namespace platform
