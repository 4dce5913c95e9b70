// One running copy per user: a lock file held for the life of the process, and a Unix socket
// beside it (or, where that path is too long for a socket, a name derived from it in the
// abstract namespace) through which a second copy asks the first to come forward.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

class SingleInstance {
  public:
    enum class Result {
        First,      // this copy holds the lock and listens
        Activated,  // another copy holds it and was asked to come forward
        // Another copy holds it but could not be reached within a quarter second (stopped, or
        // hung); error says why. Do not start a second game.
        Unanswered,
        Unguarded,  // the guard could not be set up; error says why, the program may run anyway
    };

    SingleInstance() = default;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // dir: where the lock and socket live; empty for the default (RuntimeDirectory).
    Result Acquire(const std::filesystem::path& dir, std::string& error);

    // Non-blocking: true when a copy of the same user asked this one to come forward since the
    // last call. Peers of another user are refused.
    bool TakeRaiseRequest();
    int ListenSocket() const { return m_listen; }

    // $XDG_RUNTIME_DIR when it is a private directory of this user, else /tmp/starbreak-<uid>
    // (made 0700 and checked to be ours).
    static bool RuntimeDirectory(std::filesystem::path& dir, std::string& error);

  private:
    int m_lock = -1;
    int m_listen = -1;
    std::filesystem::path m_socketPath;
};

}  // namespace platform
