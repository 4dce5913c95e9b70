/*
 * Covers finding the pictures folder and saving a view as a PNG. The folder test steers the lookup
 * through environment variables, which belong to the whole process, so the Env guards put them
 * back as their scopes end. The saving test writes one view twice with the same timestamp, reads
 * the first file back and then tries a folder that cannot be made.
 */
#include "platform/screenshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/platform.h"
#include "platform/png_file.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope, putting the old value back.
class Env {
  public:
    Env(const char* name, const char* value) : m_name(name) {
        // The old value is copied before setenv runs, since getenv's pointer may not survive the
        // change.
        if (const char* old = std::getenv(name)) m_old = old, m_had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Env() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

  private:
    // Kept as a pointer, so the name must outlive the guard; string literals do.
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

}  // namespace

TEST(Screenshot, PicturesFolderFollowsTheDesktopsSettings) {
    const fs::path home = TestTempRoot() / "shot-home";
    fs::create_directories(home / "config");
    Env h("HOME", home.c_str()), c("XDG_CONFIG_HOME", (home / "config").c_str());
    Env p("XDG_PICTURES_DIR", nullptr);
    EXPECT_EQ(platform::PicturesDirectory(), home / "Pictures");  // nothing set
    std::ofstream(home / "config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                  << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                  << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(platform::PicturesDirectory(), home / "Bilder");
    std::ofstream(home / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/shots\"\n";
    EXPECT_EQ(platform::PicturesDirectory(), fs::path("/srv/shots"));
    {
        Env e("XDG_PICTURES_DIR", "/elsewhere");  // the environment wins
        EXPECT_EQ(platform::PicturesDirectory(), fs::path("/elsewhere"));
    }
    // Destroyed before h, so HOME returns first to the test folder and then to its real value.
    // Without HOME the answer is empty even though the config file still names /srv/shots.
    Env none("HOME", nullptr);
    EXPECT_TRUE(platform::PicturesDirectory().empty());
}

TEST(Screenshot, WritesTheViewNamedByTheTimeWithoutOverwriting) {
    std::vector<uint16_t> view(platform::kViewWidth * platform::kViewHeight, 0x07E0);
    view[0] = 0xF800;
    const fs::path dir = TestTempRoot() / "shots/new";  // made on the way
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 18;
    when.tm_hour = 17;
    when.tm_min = 5;
    when.tm_sec = 9;
    // Lets mktime work out daylight saving, so that t turns back into 17:05:09 local time, as the
    // file name shows it.
    when.tm_isdst = -1;
    const std::time_t t = std::mktime(&when);
    std::string error;
    const fs::path first = platform::SaveScreenshot(view.data(), dir, t, error);
    const fs::path second = platform::SaveScreenshot(view.data(), dir, t, error);
    EXPECT_EQ(first, dir / "starbreak-2026-12-18-170509.png") << error;
    EXPECT_EQ(second, dir / "starbreak-2026-12-18-170509-2.png") << error;
    platform::RgbImage image;
    ASSERT_TRUE(platform::ReadPng(first, image, error)) << error;
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 240);
    EXPECT_EQ(image.rgb[0], 0xFF);
    EXPECT_EQ(image.rgb[4], 0xFF);  // the second pixel's green
    // A folder that cannot be made is one line of error, and no file.
    std::ofstream(TestTempRoot() / "shots/file") << "x";
    // shots/file is a plain file, so no folder can be made below it.
    EXPECT_TRUE(
        platform::SaveScreenshot(view.data(), TestTempRoot() / "shots/file/sub", t, error).empty());
    EXPECT_NE(error.find("shots/file/sub"), std::string::npos) << error;
}
