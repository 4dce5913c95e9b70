// The real program ended by a signal: a headless run cleans up after itself and ends by the
// signal; the window saves and quits as it does when closed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Polls for a condition for at most 30 s.
template <typename Condition>
bool Within30s(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The wait status of the child, which is killed if it does not end within 30 s.
int WaitFor(pid_t child) {
    int status = 0;
    if (!Within30s([&] { return waitpid(child, &status, WNOHANG) == child; })) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "the program did not end";
    }
    return status;
}

// Starts the program with every signal at its default action, except those ignored.
pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
            std::initializer_list<int> ignored = {}) {
    std::vector<std::string> all = {BuiltProgram("starbreak").string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText = env;
    for (char** e = environ; *e; ++e) envText.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        for (int s : {SIGTERM, SIGINT, SIGHUP}) signal(s, SIG_DFL);
        for (int s : ignored) signal(s, SIG_IGN);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return child;
}

// The headless run's own data folder in tmp, once its database is open.
fs::path ScratchDatabase(const fs::path& tmp) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(tmp, ec))
        if (fs::exists(entry.path() / "starbreak.sqlite", ec)) return entry.path();
    return {};
}

}  // namespace

TEST(StopSignalRun, AHeadlessRunEndedBySignalRemovesItsDataFolder) {
    // A virtual day takes minutes of real time: the signal always lands in the run.
    const fs::path script = TestTempRoot() / "long-run.txt";
    std::ofstream(script) << "wait 86400000\n";
    struct Case {
        const char* name;
        int signal;
        std::initializer_list<int> ignored;
    } cases[] = {
        {"SIGTERM", SIGTERM, {}},
        {"SIGINT", SIGINT, {}},
        {"SIGHUP", SIGHUP, {}},
        // Under nohup a hang-up is not for the program; the later SIGTERM still is.
        {"SIGHUP under nohup", SIGHUP, {SIGHUP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path tmp = TestTempRoot() / "signal-tmp";
        fs::remove_all(tmp);
        fs::create_directories(tmp);
        const pid_t child = Start({"--headless", "--mute", "--script", script.string()},
                                  {"TMPDIR=" + tmp.string()}, c.ignored);
        ASSERT_GT(child, 0);
        ASSERT_TRUE(Within30s([&] { return !ScratchDatabase(tmp).empty(); }));
        ASSERT_EQ(kill(child, c.signal), 0);
        int ended = c.signal;
        if (c.ignored.size() != 0) {
            // Still running a moment later; then ended as a plain SIGTERM would.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_EQ(waitpid(child, nullptr, WNOHANG), 0);
            ASSERT_EQ(kill(child, SIGTERM), 0);
            ended = SIGTERM;
        }
        const int status = WaitFor(child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == ended) << status;
        EXPECT_TRUE(fs::is_empty(tmp)) << fs::directory_iterator(tmp)->path();
    }
}

// The window saves and exits 0 when its terminal closes (SIGHUP), as for SIGTERM.
TEST(StopSignalRun, TheWindowSavesOnSigtermAndSighup) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const fs::path data = TestTempRoot() / "signal-window";
        fs::remove_all(data);
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        ASSERT_NE(runtime, nullptr);
        const fs::path socket = fs::path(runtime) / "starbreak-FWK.sock";
        fs::remove(socket);
        const pid_t child =
            Start({"--mute", "--data-dir", data.string()}, {"SDL_VIDEODRIVER=dummy"});
        ASSERT_GT(child, 0);
        // Until the game runs: it listens for a second copy once its window is up.
        ASSERT_TRUE(Within30s([&] { return fs::exists(socket); }));
        ASSERT_EQ(kill(child, signal), 0);
        const int status = WaitFor(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        // Saved at exit (the first start writes its settings then), the log folded back in.
        EXPECT_FALSE(fs::exists(data / "starbreak.sqlite-wal"));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2((data / "starbreak.sqlite").c_str(), &db, SQLITE_OPEN_READONLY,
                                  nullptr),
                  SQLITE_OK);
        sqlite3_stmt* count = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM registry", -1, &count, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(count, 0), 11);
        sqlite3_finalize(count);
        sqlite3_close(db);
    }
}
