#pragma once

#include <filesystem>

// A temporary folder private to this test program; removed when it ends.
const std::filesystem::path& TestTempRoot();
