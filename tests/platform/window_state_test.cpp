/*
 * Sends one fully filled window state through its text file and back, then checks that the parser
 * judges each line on its own. The text of that same state is the template from which each case
 * damages one line. The file path is reused at the end for an overlong file and then for a FIFO,
 * so the order of these steps matters.
 */
#include "platform/window_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "test_support.h"

using platform::ViewMode;
using platform::WindowState;

TEST(WindowState, WhatIsSavedComesBackAndEachDamagedLineLosesOnlyItsOwnValues) {
    WindowState s;
    s.hasSize = true;
    s.width = 1400;
    s.height = 700;
    s.hasPosition = true;
    s.x = -20;
    s.y = 35;
    s.fullscreen = true;
    s.hasDisplay = true;
    s.displayIndex = 1;
    s.displayName = "DELL U2415 (DP-1)";
    s.hasView = true;
    s.view = ViewMode::Fit;
    const std::filesystem::path file = TestTempRoot() / "window.conf";
    std::string error;
    ASSERT_TRUE(s.Save(file, error)) << error;
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const WindowState back = WindowState::Load(file);
    EXPECT_EQ(back.Format(), s.Format());
    EXPECT_EQ(back.displayName, "DELL U2415 (DP-1)");

    const std::string good = s.Format();
    struct Case {
        const char* line;  // replaces the line that starts with its first word
        bool size, position, fullscreen, display, view;
    } cases[] = {
        {"size 1400", false, true, true, true, true},
        {"size 1400 700 9", false, true, true, true, true},
        {"size 100 700", false, true, true, true, true},  // smaller than the view
        {"size 1400 99999", false, true, true, true, true},
        {"position 5 x", true, false, true, true, true},
        {"fullscreen 2", true, true, false, true, true},
        {"display 1", true, true, true, false, true},
        {"display x DP-1", true, true, true, false, true},
        {"view wide", true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string word = std::string(c.line).substr(0, std::string(c.line).find(' '));
        std::string text = good;
        // The newline before the word and the space after it match a whole first word at a line
        // start, and the + 1 steps past that newline. A word on the very first line would not be
        // found: npos + 1 is 0, and the first line would be replaced instead.
        const size_t at = text.find("\n" + word + " ") + 1;
        text.replace(at, text.find('\n', at) - at, c.line);
        const WindowState r = WindowState::Parse(text);
        EXPECT_EQ(r.hasSize, c.size);
        EXPECT_EQ(r.hasPosition, c.position);
        EXPECT_EQ(r.fullscreen, c.fullscreen);
        EXPECT_EQ(r.hasDisplay, c.display);
        EXPECT_EQ(r.hasView, c.view);
    }

    // Not a plain file, or far too long: the defaults.
    std::ofstream(file) << good << std::string(5000, '#');
    // The file still begins with valid text, so a loader that kept what it could read would set
    // hasSize.
    EXPECT_FALSE(WindowState::Load(file).hasSize);
    std::filesystem::remove(file);
    // The plain file has to go first, because mkfifo fails on an existing path. Nothing ever opens
    // the FIFO for writing, so a blocking open for reading would hang here.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    EXPECT_FALSE(WindowState::Load(file).hasSize);
    // The accented letter is two bytes in UTF-8 and the newline is a third, hence three question
    // marks.
    EXPECT_EQ(WindowState::DisplayName("caf\xc3\xa9\n"), "caf???");
}
