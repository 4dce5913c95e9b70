/*
 * Writes the game's view as a PNG into the user's pictures folder. PicturesDirectory tries the
 * environment, then the desktop's user-dirs.dirs, then Pictures under the home folder, and gives
 * an empty path without an absolute HOME. SaveScreenshot reports that empty path as an error;
 * otherwise it creates the folder, picks an unused name from the local time and converts the
 * pixels.
 */
#include "platform/screenshot.h"

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/platform.h"
#include "platform/png_file.h"
#include "platform/printable.h"

namespace platform {

namespace {

// XDG_PICTURES_DIR as xdg-user-dirs writes it into user-dirs.dirs: "$HOME/Pictures" or an
// absolute path, in double quotes.
std::filesystem::path FromUserDirs(const std::filesystem::path& home) {
    std::filesystem::path config = home / ".config";
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') config = xdg;
    std::ifstream in(config / "user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        // The length test keeps the opening quote from passing as the closing one when the line
        // stops right after it.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME/", 0) == 0) return home / value.substr(6);
        if (!value.empty() && value[0] == '/') return value;
    }
    return {};
}

}  // namespace

std::filesystem::path PicturesDirectory() {
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') return {};
    if (auto dir = FromUserDirs(home); !dir.empty()) return dir;
    return std::filesystem::path(home) / "Pictures";
}

std::filesystem::path SaveScreenshot(const uint16_t* view, const std::filesystem::path& dir,
                                     std::time_t when, std::string& error) {
    if (dir.empty()) {
        error = "no home folder and no XDG_PICTURES_DIR";
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = Escaped(dir.string()) + ": " + ec.message();
        return {};
    }
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    std::filesystem::path path = dir / (std::string("starbreak-") + stamp + ".png");
    // A second shot within the same second gets "-2", the next "-3", so no earlier picture is
    // overwritten. If exists fails it answers false, which ends the loop.
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = dir / (std::string("starbreak-") + stamp + "-" + std::to_string(n) + ".png");
    RgbImage image{kViewWidth, kViewHeight,
                   std::vector<uint8_t>(static_cast<size_t>(kViewWidth) * kViewHeight * 3)};
    // view must hold kViewWidth * kViewHeight pixels with no padding between rows; pixel i fills
    // the three bytes from i * 3.
    for (int i = 0; i < kViewWidth * kViewHeight; ++i) ExpandRgb565(view[i], &image.rgb[i * 3]);
    if (!WritePng(path, image, error)) return {};
    return path;
}

}  // namespace platform
