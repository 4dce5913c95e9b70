/*
 * Checks which folder platform::DataDirectory picks as XDG_DATA_HOME and HOME vary: an absolute
 * XDG path wins, then an absolute HOME, then the home in the user's password entry. Unset, empty
 * and relative values are passed over. ScopedEnv sets the variables for one row and puts the old
 * ones back.
 */
#include "platform/data_directory.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or unsets a variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // Copied before the change, since setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

  private:
    const char* m_name;
    // Empty when the variable was unset, which differs from set to an empty string.
    std::optional<std::string> m_old;
};

TEST(DataDirectory, WithoutUsableHomeItNeverFallsBackToASharedFolder) {
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_TRUE(pw && pw->pw_dir);
    const std::filesystem::path fromPasswd =
        std::filesystem::path(pw->pw_dir) / ".local/share/starbreak";
    struct Case {
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    } cases[] = {
        {"/x/data", "/x/home", "/x/data/starbreak"},
        {"relative", "/x/home", "/x/home/.local/share/starbreak"},
        {nullptr, nullptr, fromPasswd},
        {nullptr, "", fromPasswd},
        {"", "relative/home", fromPasswd},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(platform::DataDirectory(), c.expected)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
