// The program's saved state as text, for a demo's start: every row of its database, so that a
// replay starts from exactly what the recorded run read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// One line per row, "TABLE VALUE ...", the tables in the order they were made (a row comes after
// the rows it names). Values: i<integer>, t<text> (escaped as demo text), r<hex float>, x<hex
// bytes>, n (null). A store that cannot be opened has no rows.
bool SnapshotStore(std::vector<std::string>& rows, std::string& error);

// Puts the rows into the store of the data folder, every id as it was. False with error, and
// badRow the index of the row that does not fit.
bool RestoreStore(const std::vector<std::string>& rows, size_t& badRow, std::string& error);

}  // namespace platform
