/*
 * Installs the finished build once into a temporary prefix and checks the tree that comes out:
 * which files are there, what the desktop entry and the metainfo say, and whether outside
 * validators accept both. The tests share that one install, made by whichever test asks first, so
 * a test must only read it. An empty prefix means the install failed and ends a test before it
 * looks at any file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// One install for the whole program; answers the prefix, or empty when it failed.
const fs::path& Installed() {
    // The initialiser runs on the first call only, so the install's error text shows up in that
    // one test; later tests learn of the failure from the empty path.
    static const fs::path prefix = [] {
        const fs::path p = TestTempRoot() / "prefix";
        const CommandResult r = RunCommand("cmake --install '" + BuiltProgram("").string() +
                                           "' --prefix '" + p.string() + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        return r.status == 0 ? p : fs::path();
    }();
    return prefix;
}

// A file that cannot be opened reads as an empty string, so it appears as failed searches in the
// caller.
std::string Read(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool Have(const char* tool) {
    return RunCommand(std::string("command -v ") + tool).status == 0;
}

constexpr char kDesktop[] = "share/applications/org.starbreak.Starbreak.desktop";
constexpr char kMetainfo[] = "share/metainfo/org.starbreak.Starbreak.metainfo.xml";

}  // namespace

TEST(Install, PutsEverythingWhereTheDesktopLooksForIt) {
    const fs::path& prefix = Installed();
    ASSERT_FALSE(prefix.empty());
    for (const char* file : {"bin/starbreak", kDesktop, kMetainfo, "share/man/man6/starbreak.6",
                             "share/licenses/starbreak/LICENSE", "share/doc/starbreak/README.md",
                             "share/doc/starbreak/controls.md",
                             "share/icons/hicolor/48x48/apps/org.starbreak.Starbreak.png",
                             "share/icons/hicolor/512x512/apps/org.starbreak.Starbreak.png"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    const std::string text = Read(prefix / kDesktop);
    // The newlines on both sides pin a whole line: `TryExec=starbreak` or `Exec=starbreak --mute`
    // would not satisfy the Exec check below.
    EXPECT_NE(text.find("\nCategories=Game;ArcadeGame;\n"), std::string::npos);
    EXPECT_NE(text.find("\nExec=starbreak\n"), std::string::npos);
    EXPECT_NE(text.find("\nIcon=org.starbreak.Starbreak\n"), std::string::npos);
    // The window's class is the application id (SdlBackend), so the desktop groups the window
    // with this launcher.
    EXPECT_NE(text.find("\nStartupWMClass=org.starbreak.Starbreak\n"), std::string::npos);
    const std::string meta = Read(prefix / kMetainfo);
    EXPECT_NE(meta.find("<id>org.starbreak.Starbreak</id>"), std::string::npos);
    // Ending the pattern with `<` rejects an id that merely starts with the right text.
    EXPECT_NE(meta.find("<launchable type=\"desktop-id\">org.starbreak.Starbreak.desktop<"),
              std::string::npos);
    // Every screenshot is one of the headless runner's pictures in docs/images, published under
    // one web folder: a renamed picture must not leave a dead link.
    const fs::path images = fs::path(std::getenv("STARBREAK_SOURCE_DIR")) / "docs/images";
    int shots = 0;
    // The closing tag has a slash after its `<`, so this search finds opening tags only; `at + 1`
    // keeps it from finding the same one again.
    for (size_t at = meta.find("<image"); at != std::string::npos;
         at = meta.find("<image", at + 1), ++shots) {
        const size_t end = meta.find("</image>", at);
        ASSERT_NE(end, std::string::npos);
        // The slice starts at the tag and stops before `</image>`, whose own slash would otherwise
        // be the last one. `<image>folder/a.png` thus gives `a.png`.
        const std::string url = meta.substr(at, end - at);
        EXPECT_TRUE(fs::is_regular_file(images / url.substr(url.rfind('/') + 1))) << url;
    }
    // Metainfo without a single screenshot would skip the loop and pass unnoticed.
    EXPECT_GE(shots, 1);
}

TEST(Install, DesktopEntryAndMetainfoPassTheDistributionValidators) {
    const fs::path& prefix = Installed();
    ASSERT_FALSE(prefix.empty());
    bool ran = false;
    if (Have("desktop-file-validate")) {
        ran = true;
        const CommandResult r =
            RunCommand("desktop-file-validate '" + (prefix / kDesktop).string() + "'");
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.out + r.err, "");  // hints and warnings too
    }
    if (Have("appstreamcli")) {
        ran = true;
        const CommandResult r = RunCommand("appstreamcli validate --pedantic --no-net '" +
                                           (prefix / kMetainfo).string() + "'");
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        // The leading newline limits the match to a warning or error tag at the start of a line.
        EXPECT_EQ(r.out.find("\nW:"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("\nE:"), std::string::npos) << r.out;
    }
    // One validator is enough for the test to count; it is skipped only when both are absent.
    if (!ran) GTEST_SKIP() << "desktop-file-validate and appstreamcli are not installed";
}
