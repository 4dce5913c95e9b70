#include <gtest/gtest.h>

#include <fstream>

#include "test_support.h"

namespace fs = std::filesystem;

TEST(Install, PutsEverythingWhereTheDesktopLooksForIt) {
    const fs::path prefix = TestTempRoot() / "prefix";
    const CommandResult r = RunCommand("cmake --install '" + BuiltProgram("").string() +
                                       "' --prefix '" + prefix.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* file : {"bin/starbreak", "share/applications/org.starbreak.Starbreak.desktop",
                             "share/metainfo/org.starbreak.Starbreak.metainfo.xml",
                             "share/man/man6/starbreak.6", "share/licenses/starbreak/LICENSE",
                             "share/doc/starbreak/README.md", "share/doc/starbreak/controls.md",
                             "share/icons/hicolor/48x48/apps/org.starbreak.Starbreak.png",
                             "share/icons/hicolor/512x512/apps/org.starbreak.Starbreak.png"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    std::ifstream desktop(prefix / "share/applications/org.starbreak.Starbreak.desktop");
    const std::string text{std::istreambuf_iterator<char>(desktop), {}};
    EXPECT_NE(text.find("\nCategories=Game;ArcadeGame;\n"), std::string::npos);
    EXPECT_NE(text.find("\nExec=starbreak\n"), std::string::npos);
    EXPECT_NE(text.find("\nIcon=org.starbreak.Starbreak\n"), std::string::npos);
}
