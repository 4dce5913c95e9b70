#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/printable.h"

namespace platform {

namespace {

constexpr char kLockName[] = "starbreak-FWK.lock";
constexpr char kSocketName[] = "starbreak-FWK.sock";
constexpr char kRaise[] = "raise\n";
// How long a second copy tries to reach the first before it gives up.
constexpr auto kAnswerTime = std::chrono::milliseconds(250);

std::string Errno(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// A directory only this user can enter, not reached through a symbolic link.
bool IsPrivateDirectory(const std::filesystem::path& dir) {
    struct stat st {};
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// The socket's file beside the lock; where that path is too long for a socket address, a name in
// Linux's abstract namespace made from it (no file, so only the peer checks keep other users out).
void FillAddress(const std::filesystem::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.native().size() < sizeof address.sun_path) {
        std::memcpy(address.sun_path, path.c_str(), path.native().size());
        return;
    }
    uint64_t hash = 0xcbf29ce484222325;  // FNV-1a: the same in every build of the program
    for (const unsigned char c : path.native()) hash = (hash ^ c) * 0x100000001b3;
    char name[64];
    const int n =
        std::snprintf(name, sizeof name, "starbreak-FWK-%u-%016llx",
                      static_cast<unsigned>(::getuid()), static_cast<unsigned long long>(hash));
    std::memcpy(address.sun_path + 1, name, static_cast<size_t>(n));
}

bool PeerIsSameUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

int MsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<int64_t>(0, left.count()));
}

// Asks the copy holding the lock to come forward, within kAnswerTime: it may still be starting
// and not listen yet, or be stopped with its queue of connections full (a blocking connect would
// then wait for ever).
bool AskFirstCopy(const std::filesystem::path& socketPath, std::string& error) {
    sockaddr_un address;
    FillAddress(socketPath, address);
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            error = Errno("socket");
            return false;
        }
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            if (!PeerIsSameUser(fd)) {
                ::close(fd);
                error = Escaped(socketPath.string()) + ": the socket belongs to another user";
                return false;
            }
            // A fresh connection's buffer takes the request at once, unless something is very
            // wrong; wait for room no longer than the deadline.
            pollfd writable{fd, POLLOUT, 0};
            const bool sent = ::poll(&writable, 1, MsUntil(deadline)) == 1 &&
                              ::write(fd, kRaise, sizeof kRaise - 1) == sizeof kRaise - 1;
            ::close(fd);
            if (!sent) error = "the running copy does not take the request";
            return sent;
        }
        ::close(fd);
        if (MsUntil(deadline) == 0) {
            error = "the running copy does not answer";
            return false;
        }
        ::usleep(10'000);
    }
}

}  // namespace

bool SingleInstance::RuntimeDirectory(std::filesystem::path& dir, std::string& error) {
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg == '/') {
        if (IsPrivateDirectory(xdg)) {
            dir = xdg;
            return true;
        }
    }
    dir = "/tmp/starbreak-" + std::to_string(::getuid());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = Errno(Escaped(dir.string()));
        return false;
    }
    if (!IsPrivateDirectory(dir)) {
        error = Escaped(dir.string()) + " is not a private directory of this user";
        return false;
    }
    return true;
}

SingleInstance::Result SingleInstance::Acquire(const std::filesystem::path& requested,
                                               std::string& error) {
    std::filesystem::path dir = requested;
    if (dir.empty() && !RuntimeDirectory(dir, error)) return Result::Unguarded;
    const std::filesystem::path lockPath = dir / kLockName;
    m_lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lock < 0) {
        error = Errno(Escaped(lockPath.string()));
        return Result::Unguarded;
    }
    const std::filesystem::path socketPath = dir / kSocketName;
    if (::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        const int flockError = errno;  // close() may overwrite it
        ::close(m_lock);
        m_lock = -1;
        if (flockError != EWOULDBLOCK) {
            errno = flockError;
            error = Errno(Escaped(lockPath.string()));
            return Result::Unguarded;
        }
        return AskFirstCopy(socketPath, error) ? Result::Activated : Result::Unanswered;
    }
    // Holding the lock, a socket file left behind by a crashed copy is ours to replace.
    sockaddr_un address;
    FillAddress(socketPath, address);
    if (address.sun_path[0] != '\0') ::unlink(socketPath.c_str());
    m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listen < 0 ||
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listen, 4) != 0) {
        error = Errno(Escaped(socketPath.string()));
        if (m_listen >= 0) ::close(m_listen);
        m_listen = -1;
        return Result::First;  // still the only copy; it just cannot be raised
    }
    if (address.sun_path[0] != '\0') m_socketPath = socketPath;
    return Result::First;
}

bool SingleInstance::TakeRaiseRequest() {
    if (m_listen < 0) return false;
    bool raise = false;
    for (;;) {
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) break;
        if (PeerIsSameUser(fd)) {
            // The peer writes its request right after connecting; wait for it only briefly.
            timeval timeout{0, 200'000};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            char buffer[sizeof kRaise - 1];
            if (::read(fd, buffer, sizeof buffer) == sizeof buffer &&
                std::memcmp(buffer, kRaise, sizeof buffer) == 0)
                raise = true;
        }
        ::close(fd);
    }
    return raise;
}

SingleInstance::~SingleInstance() {
    if (m_listen >= 0) {
        ::close(m_listen);
        if (!m_socketPath.empty()) ::unlink(m_socketPath.c_str());
    }
    if (m_lock >= 0) ::close(m_lock);
}

}  // namespace platform
