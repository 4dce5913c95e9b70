// An untouched game, looked at late through the statdump's object lines: every object of the
// field and the fleet is in or near the world and on its way, none left behind for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWorldWidth = 240;
constexpr int kWorldHeight = 960;
// The widest start or end margin an untouched game's courses have beyond the world.
constexpr int kMargin = 360;

struct Placed {
    std::string table;  // "field" or "fleet"
    int kind, x, y;
    auto Key() const { return std::tie(table, kind, x, y); }
    bool operator<(const Placed& o) const { return Key() < o.Key(); }
    bool Outside() const { return x < 0 || x >= kWorldWidth || y < 0 || y >= kWorldHeight; }
    int Beyond() const { return std::max({0, -x, x - kWorldWidth, -y, y - kWorldHeight}); }
};

struct Sample {
    std::string text;
    std::map<std::string, long> values;
    std::vector<Placed> objects;
};

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The splash skipped, the title tapped, NEW GAME `lead` ms after the menu has slid in, and then
// nothing for `playMs`.
Sample Play(int lead, int playMs) {
    static int runs = 0;
    const std::string name = "untouched-" + std::to_string(++runs);
    const fs::path script = TestTempRoot() / (name + ".txt");
    const fs::path stats = TestTempRoot() / (name + ".stats");
    std::ofstream(script) << "wait 1500\ntap 23 190\nwait 1000\ntap 160 120\nwait " << 1500 + lead
                          << "\ntap 70 22\nwait " << playMs << "\n";
    const CommandResult r =
        RunCommand("'" + BuiltProgram("starbreak").string() + "' --headless --mute --script '" +
                   script.string() + "' --statdump '" + stats.string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    Sample s;
    s.text = Read(stats);
    std::istringstream lines(s.text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "field" || word == "fleet") {
            Placed p{word, 0, 0, 0};
            int slot = -1;
            EXPECT_TRUE(words >> slot >> p.kind >> p.x >> p.y) << line;
            s.objects.push_back(p);
        } else {
            long value = 0;
            if (words >> value) s.values[word] = value;
        }
    }
    return s;
}

// Start moments a few hundred ms apart give different games (the generators seed from the
// clock); each is looked at twice late, and again a second later.
class UntouchedGame : public ::testing::TestWithParam<int> {};

TEST_P(UntouchedGame, EveryObjectLateInTheGameIsNearTheWorldAndMoving) {
    const int lead = GetParam();
    for (const int at : {75000, 165000}) {
        SCOPED_TRACE(::testing::Message() << "start +" << lead << " ms, " << at << " ms in");
        const Sample now = Play(lead, at);
        const Sample later = Play(lead, at + 1000);
        ASSERT_EQ(now.values.at("game_running"), 1);
        ASSERT_EQ(later.values.at("game_running"), 1);
        EXPECT_EQ(static_cast<long>(now.objects.size()),
                  now.values.at("targets") + now.values.at("saucers"));
        std::vector<Placed> outsideLater;
        for (const Placed& p : later.objects)
            if (p.Outside()) outsideLater.push_back(p);
        std::sort(outsideLater.begin(), outsideLater.end());
        for (const Placed& p : now.objects) {
            EXPECT_LE(p.Beyond(), kMargin)
                << p.table << " kind " << p.kind << " at " << p.x << "," << p.y;
            if (!p.Outside()) continue;
            EXPECT_FALSE(std::binary_search(outsideLater.begin(), outsideLater.end(), p))
                << p.table << " kind " << p.kind << " still at " << p.x << "," << p.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(StartMoments, UntouchedGame, ::testing::Values(0, 137, 311, 529));

TEST(UntouchedGame, TheSameScriptGivesTheSameStatdump) {
    const Sample a = Play(223, 150000);
    EXPECT_FALSE(a.objects.empty());
    EXPECT_EQ(Play(223, 150000).text, a.text);
}

}  // namespace
