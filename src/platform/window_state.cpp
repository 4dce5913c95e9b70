/*
 * Turns the window's state into lines of text and back, and keeps that text in a file. Load hands
 * the bytes it reads to Parse, and Save writes what Format returns, so a line added to Format
 * needs its branch in Parse. Parse checks the values with the small helpers here and refuses a
 * line as a whole, while the other lines still count. Only Save reports an error; Load answers
 * trouble with a default WindowState.
 */
#include "platform/window_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

namespace platform {

namespace {

// Far more than the file ever holds; a bigger one is not ours.
constexpr size_t kMaxFile = 4096;
// DisplayName cuts a name to this length and Parse refuses a longer one, so a name that went
// through DisplayName can be read back.
constexpr size_t kMaxName = 128;
// Window sizes and positions the desktop could have (SDL keeps them in 16 bits on X11).
constexpr int kMaxSize = 32767, kMaxPosition = 32767;

// Takes one number off the front of text and leaves text at the first character after it: " 640
// 480" gives 640 and leaves " 480". On failure out keeps its old value, but the leading spaces are
// already gone.
bool Number(std::string_view& text, int low, int high, int& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for an int arrives as an error in ec, so the range test only judges
    // values that were really read.
    if (ec != std::errc() || end == text.data() || value < low || value > high) return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    out = value;
    return true;
}

// Refuses leftovers, so a size line with a third number fails instead of passing on its first two.
bool Ends(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

bool Printable(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    return true;
}

}  // namespace

std::string WindowState::DisplayName(const char* name) {
    std::string out;
    for (const char* c = name; c && *c && out.size() < kMaxName; ++c)
        out += static_cast<unsigned char>(*c) >= 0x20 && static_cast<unsigned char>(*c) < 0x7F
                   ? *c
                   : '?';
    return out;
}

// A name without a branch, such as the "#" of the heading, is skipped. When a name is repeated the
// last line wins, even if it is a bad one that clears an earlier good one.
WindowState WindowState::Parse(const std::string& text) {
    WindowState s;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::string_view rest = line;
        const size_t space = rest.find(' ');
        const std::string_view name = rest.substr(0, space);
        // The space stays at the front of rest: Number skips it, while the display and view
        // branches test for it.
        rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space);
        int a = 0, b = 0;
        if (name == "size") {
            s.hasSize = Number(rest, kViewWidth, kMaxSize, a) &&
                        Number(rest, kViewHeight, kMaxSize, b) && Ends(rest);
            // a may already hold a good width when the height fails, so both are taken only if the
            // whole line passed.
            s.width = s.hasSize ? a : 0;
            s.height = s.hasSize ? b : 0;
        } else if (name == "position") {
            s.hasPosition = Number(rest, -kMaxPosition, kMaxPosition, a) &&
                            Number(rest, -kMaxPosition, kMaxPosition, b) && Ends(rest);
            s.x = s.hasPosition ? a : 0;
            s.y = s.hasPosition ? b : 0;
        } else if (name == "fullscreen") {
            s.fullscreen = Number(rest, 0, 1, a) && Ends(rest) && a == 1;
        } else if (name == "display") {
            // The index, then the name as the rest of the line.
            s.hasDisplay = Number(rest, 0, 255, a) && !rest.empty() && rest.front() == ' ' &&
                           rest.size() - 1 <= kMaxName && Printable(rest.substr(1));
            s.displayIndex = s.hasDisplay ? a : 0;
            // Only the one separating space is cut, so "display 1 Left Screen" gives index 1 and
            // the name "Left Screen".
            s.displayName = s.hasDisplay ? std::string(rest.substr(1)) : std::string();
        } else if (name == "view") {
            s.hasView = rest == " integer" || rest == " fit";
            s.view = rest == " fit" ? ViewMode::Fit : ViewMode::Integer;
        }
    }
    return s;
}

// displayName goes out as it stands, so it must have been through DisplayName first: a line break
// in it would start a line of its own.
std::string WindowState::Format() const {
    std::ostringstream out;
    out << "# The Starbreak window at the last exit\n";
    if (hasSize) out << "size " << width << ' ' << height << '\n';
    if (hasPosition) out << "position " << x << ' ' << y << '\n';
    out << "fullscreen " << (fullscreen ? 1 : 0) << '\n';
    if (hasDisplay) out << "display " << displayIndex << ' ' << displayName << '\n';
    if (hasView) out << "view " << (view == ViewMode::Fit ? "fit" : "integer") << '\n';
    return out.str();
}

WindowState WindowState::Load(const std::filesystem::path& file) {
    // Never waits on a FIFO put there, never reads more than the file can hold.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    std::string text;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
        static_cast<size_t>(st.st_size) <= kMaxFile) {
        // One byte more than the limit, so a file that grew after fstat fills 4097 bytes and is
        // refused below.
        text.resize(kMaxFile + 1);
        size_t got = 0;
        for (ssize_t n;
             got < text.size() && (n = ::read(fd, &text[got], text.size() - got)) != 0;) {
            if (n < 0) {
                if (errno == EINTR) continue;
                got = text.size();  // unreadable: as if too long
                break;
            }
            got += static_cast<size_t>(n);
        }
        text.resize(got);
    }
    ::close(fd);
    if (text.size() > kMaxFile) return {};
    return Parse(text);
}

bool WindowState::Save(const std::filesystem::path& file, std::string& error) const {
    const std::string text = Format();
    // The new file lies in the same folder, so the rename can replace the old one in a single
    // step.
    std::filesystem::path partial = file;
    partial += ".new";
    const int fd =
        ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = partial.string() + ": " + std::strerror(errno);
        return false;
    }
    size_t put = 0;
    while (put < text.size()) {
        const ssize_t n = ::write(fd, text.data() + put, text.size() - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        put += static_cast<size_t>(n);
    }
    const int saved = errno;
    // The contents are flushed before the rename, so the final name is not given to data still
    // waiting to be written.
    const bool written = put == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(partial.c_str(), file.c_str()) != 0) {
        error = file.string() + ": " + std::strerror(written ? errno : saved);
        ::unlink(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
