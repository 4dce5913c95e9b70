/*
 * Steps the line, zigzag and shuttle paths point by point and checks where they go and when they
 * report their end. A caller asks IsDone before each Next, and most loops here keep that order
 * because the shuttle changes its phase inside IsDone. Lines are also run side by side with a
 * plain Bresenham walk that ends only inside a window around the end point. Zigzags take their
 * swings from a sequence that depends on the clock, so those tests install a headless backend
 * first and check ranges instead of exact points.
 */
#include "game/motion_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/line_path.h"
#include "game/shuttle_path.h"
#include "game/zigzag_path.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

namespace {

// Argument-dependent lookup from googletest's templates does not reach into an unnamed namespace,
// so the tests compare points themselves and pass the result to EXPECT_TRUE.
bool operator==(const PathPoint& a, const PathPoint& b) {
    return a.x == b.x && a.y == b.y;
}

// Never asks IsDone, so it walks on past an end if n is large enough.
std::vector<PathPoint> Walk(CMotionPath& path, int n) {
    std::vector<PathPoint> points;
    for (int i = 0; i < n; ++i) points.push_back(path.Next());
    return points;
}

// The error starts at 10 / 2 = 5 and gains 3 a step: 8, then 11, which reaches 10, so y becomes 1
// at x 2 and 1 is left over. Then 4, 7 and 10 follow, and y becomes 2 at x 5. At (4,1) the end is
// still 6 away in x, so the walk is not done there.
TEST(LinePath, WalksBresenhamStepsAndEndsWithinFivePixels) {
    CLinePath line(0, 0, 10, 3, 1);
    const std::vector<PathPoint> expected = {{1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}};
    for (const PathPoint& want : expected) {
        EXPECT_FALSE(line.IsDone()) << "before (" << want.x << "," << want.y << ")";
        const PathPoint p = line.Next();
        EXPECT_EQ(p.x, want.x);
        EXPECT_EQ(p.y, want.y);
    }
    EXPECT_TRUE(line.IsDone());  // x = 5 is within 5 of the end
    // The walk goes on along the line when asked, and the answer stays.
    const PathPoint p = line.Next();
    EXPECT_EQ(p.x, 6);
    EXPECT_TRUE(line.IsDone());
}

TEST(LinePath, SpeedIsSubStepsPerCall) {
    CLinePath slow(0, 0, 10, 3, 1);
    CLinePath fast(0, 0, 10, 3, 3);
    const auto slowPoints = Walk(slow, 9);
    const auto fastPoints = Walk(fast, 3);
    // Move i of the fast line covers slow moves 3i to 3i + 2, so its point matches the last of
    // those. For i = 0 that is index 2, the point (3,1).
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(fastPoints[i] == slowPoints[3 * i + 2]) << i;
    EXPECT_EQ(fastPoints[0].x, 3);
    EXPECT_EQ(fastPoints[0].y, 1);
}

TEST(LinePath, YMajorAndBackwardLinesAndSpeedZero) {
    CLinePath steep(100, 50, 97, 40, 1);  // y is the major axis, both steps negative
    const auto points = Walk(steep, 10);
    // Ten moves cover the long side of 10 exactly, and the short side has made its three steps by
    // then, so the walk lands on the end itself.
    EXPECT_TRUE(points.back() == (PathPoint{97, 40}));
    for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i].y, 49 - static_cast<int>(i));

    // A speed that cannot move ends at once instead of parking for the rest of the game.
    CLinePath parked(10, 20, 200, 900, 0);
    EXPECT_TRUE(parked.IsDone());
    EXPECT_TRUE(parked.Next() == (PathPoint{10, 20}));
}

// The walk as it was before a move past the end finished it: the same Bresenham sub-steps, done
// only inside the 5-pixel window.
struct OldLineWalk {
    // The longer side becomes the major axis, which moves on every sub-step, and the other moves
    // only when the error overflows. Equal sides take x as major. For (100,50) to (97,40), y is
    // major with step -1, and x steps by -1 three times in ten.
    OldLineWalk(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t s)
        : x(x0), y(y0), endX(x1), endY(y1), speed(s) {
        const int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
        const int32_t sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
        if (dx >= dy) {
            xMajor = sx, yMinor = sy, longDelta = dx, shortDelta = dy;
        } else {
            yMajor = sy, xMinor = sx, longDelta = dy, shortDelta = dx;
        }
        // Starting at half puts the minor steps in the middle of their runs. For 10 by 3 the first
        // comes on the second sub-step; from 0 it would come on the fourth.
        error = longDelta / 2;
    }
    PathPoint Next() {
        for (int32_t i = 0; i < speed; ++i) {
            error += shortDelta;
            // One subtraction is enough when the ends differ: the error was below longDelta and
            // shortDelta is no larger than longDelta.
            if (error >= longDelta) {
                error -= longDelta;
                x += xMinor, y += yMinor;
            }
            x += xMajor, y += yMajor;
        }
        return {x, y};
    }
    // The window is 11 pixels wide on each axis, so a fast walk can jump over it. From (0,0) to
    // (50,50) at speed 30 the points are 30, 60 and so on, 20 short and then 10 past.
    bool InWindow() const { return std::abs(x - endX) <= 5 && std::abs(y - endY) <= 5; }

    int32_t x, y, endX, endY, speed;
    int32_t xMajor = 0, yMajor = 0, xMinor = 0, yMinor = 0;
    int32_t error = 0, longDelta = 0, shortDelta = 0;
};

struct Line {
    int32_t x0, y0, x1, y1;
};

// The courses the game sets (field ships down and up, asteroids, launches, near-miss flights
// from anywhere, formations, points labels) and the short and level cases around them.
constexpr Line kLines[] = {
    {10, -100, 140, 1035}, {130, 1000, 5, -75},   {-50, 300, 290, 100},   {150, 1050, 0, -160},
    {79, -199, 0, 1120},   {120, 400, 159, -160}, {20, 1280, 60, -320},   {105, -240, 80, 1280},
    {0, 0, 50, 50},        {50, 50, 0, 0},        {100, -150, 104, -160}, {20, 20, 23, 21},
    {0, 0, 12, 0},         {60, 1110, 40, 1120},  {0, 500, 240, 500},     {80, 1280, 80, -320},
    {5, 5, 5, 5},          {200, 90, 211, 79},
};

TEST(LinePath, EveryLineEndsWhereTheOldWalkReachedOrPassedItsEnd) {
    int oldNeverEnds = 0;
    for (const Line& l : kLines) {
        const int32_t longDelta = std::max(std::abs(l.x1 - l.x0), std::abs(l.y1 - l.y0));
        for (int32_t speed = 0; speed <= 30; ++speed) {
            SCOPED_TRACE(::testing::Message() << "(" << l.x0 << "," << l.y0 << ")->(" << l.x1 << ","
                                              << l.y1 << ") speed " << speed);
            CLinePath line(l.x0, l.y0, l.x1, l.y1, speed);
            OldLineWalk old(l.x0, l.y0, l.x1, l.y1, speed);
            // Each move walks speed major steps and longDelta of them reach the end.
            const int32_t bound = speed == 0 ? 0 : (longDelta + speed - 1) / speed;
            int32_t moves = 0;
            while (!line.IsDone()) {
                // Together with the bound this holds the end from both sides: the line may not go
                // on once the old walk is in its window, nor make more moves than the rounded-up
                // length over speed. For a length of 50 at speed 30 that is 79 / 30 = 2 moves.
                ASSERT_FALSE(old.InWindow()) << "the old walk would have ended here";
                ASSERT_LT(moves, bound);
                const PathPoint p = line.Next();
                const PathPoint q = old.Next();
                ASSERT_TRUE(p == q) << "move " << moves << ": (" << p.x << "," << p.y
                                    << ") against (" << q.x << "," << q.y << ")";
                ++moves;
            }
            // Where the old walk never met its window, it flew on for ever.
            if (speed > 0) {
                bool ended = old.InWindow();
                // The longest line in the table is 1600 pixels, so 5600 further moves carry even
                // speed 1 far past the end, and a walk never turns back.
                for (int i = 0; i < 4 * 1400 && !ended; ++i) {
                    old.Next();
                    ended = old.InWindow();
                }
                oldNeverEnds += !ended;
            }
        }
    }
    EXPECT_GT(oldNeverEnds, 0) << "the table should hold lines the old rule never ended";
}

TEST(LinePath, CoincidingEndsAreDoneAtOnce) {
    CLinePath line(42, 17, 42, 17, 2);
    EXPECT_TRUE(line.IsDone());
}

class ZigzagTest : public ::testing::Test {
  protected:
    ZigzagTest() : m_backend(1234) { platform::SetBackend(&m_backend); }
    // Clears the global pointer before the backend member it points to is destroyed.
    ~ZigzagTest() override { platform::SetBackend(nullptr); }
    platform::HeadlessBackend m_backend;
};

TEST_F(ZigzagTest, LegsSwingToAlternateSidesAndNoXPassesTheLimit) {
    for (int seed = 0; seed < 40; ++seed) {
        m_backend.Sleep(7);  // another tick, another sequence
        const int32_t startX = 60 + seed * 3;
        CZigzagPath path(startX, -20, 0, 1120, 2);
        ASSERT_LT(path.m_dx, 0) << "the first leg swings towards smaller x";
        // Start x is at most 177 and the first swing is negative, so the cap of 200 cannot act in
        // this test.
        EXPECT_EQ(path.m_legEndX, std::min(startX + path.m_dx, 200));
        EXPECT_LE(path.Next().x, startX);

        int32_t legEndY = path.m_legEndY;
        int32_t previousDx = path.m_dx;
        int legs = 1;
        for (int i = 0; i < 3000 && !path.IsDone(); ++i) {
            const PathPoint p = path.Next();
            EXPECT_LE(p.x, 170);
            // A new leg is noticed by its changed end y. This works because a leg is at least 60
            // high, so two legs in a row cannot share an end.
            if (path.m_legEndY != legEndY) {
                ++legs;
                EXPECT_EQ(path.m_legStartY, legEndY) << "a leg starts where the last one ended";
                EXPECT_NE(path.m_dx < 0, previousDx < 0) << "leg " << legs;
                // The swing counts from the path's start x, not from where the last leg ended, so
                // the legs do not wander off sideways.
                EXPECT_EQ(path.m_legEndX, startX + path.m_dx);
                EXPECT_GE(path.m_legEndY - legEndY, 60);
                EXPECT_LT(path.m_legEndY - legEndY, 200);
                legEndY = path.m_legEndY;
                previousDx = path.m_dx;
            }
        }
        EXPECT_TRUE(path.IsDone()) << "seed " << seed;
        // Five legs of under 200 pixels from y -20 reach at most 975, short of 1110, so a sixth
        // must have begun.
        EXPECT_GT(legs, 5);
        // A path may stop up to 10 pixels short of its end y: 1110 for 1120 here, and -150 for
        // -160 in the upward test.
        EXPECT_GE(path.m_lastY, 1110);
    }
}

TEST_F(ZigzagTest, EndsOnlyOutsideTheWorld) {
    // End y inside the world: the path passes it and goes on for ever.
    CZigzagPath inside(120, 100, 0, 500, 3);
    for (int i = 0; i < 3000; ++i) {
        ASSERT_FALSE(inside.IsDone()) << i;
        inside.Next();
    }
    // Upwards to -160: done only near the end y, which lies above the world.
    CZigzagPath up(120, 900, 0, -160, 3);
    EXPECT_EQ(up.m_direction, -1);
    int calls = 0;
    while (!up.IsDone() && calls < 5000) {
        up.Next();
        ++calls;
    }
    EXPECT_TRUE(up.IsDone());
    EXPECT_LE(up.m_lastY, -150);
    // From 900 to -150 is 1050 pixels, which takes 350 calls at 3 pixels a call, above the floor
    // of 333.
    EXPECT_GT(calls, 1000 / 3);
}

TEST_F(ZigzagTest, ShownXIsCappedButTheLastXKeepsItsValue) {
    // Starting at 236, well beyond 170, makes sure that the first moves are capped.
    CZigzagPath path(236, 0, 0, 1120, 4);
    bool capped = false;
    for (int i = 0; i < 600 && !path.IsDone(); ++i) {
        // Read before Next, since a capped move has to leave this value as it was.
        const int32_t lastX = path.m_lastX;
        const PathPoint p = path.Next();
        EXPECT_LE(p.x, 170);
        // The segment keeps the uncapped x. Exactly 170 counts as capped too: the point shown is
        // the same, but it is not remembered.
        if (path.m_segment->m_x >= 170) {
            capped = true;
            EXPECT_EQ(p.x, 170);
            EXPECT_EQ(path.m_lastX, lastX) << "a capped x is not remembered";
        } else {
            EXPECT_EQ(path.m_lastX, p.x);
        }
    }
    EXPECT_TRUE(capped);
}

struct ShuttleCase {
    int32_t wait;
    int stays;  // moves that leave the point at the far end, counting the arrival
};

class ShuttleWait : public ::testing::TestWithParam<ShuttleCase> {};

TEST_P(ShuttleWait, GoesOutWaitsAndComesBack) {
    const ShuttleCase c = GetParam();
    CShuttlePath path(240, 300, 170, 300, -10, 0, c.wait);
    std::vector<PathPoint> points;
    while (!path.IsDone() && points.size() < 200) points.push_back(path.Next());
    ASSERT_TRUE(path.IsDone());
    int atFarEnd = 0;
    for (const PathPoint& p : points) {
        EXPECT_EQ(p.y, 300);
        EXPECT_GE(p.x, 170);
        EXPECT_LE(p.x, 240);
        atFarEnd += p.x == 170;
    }
    // The seventh outward move already lands on 170, and the stays come on top of it.
    EXPECT_EQ(atFarEnd, c.stays + 1);
    // Seven moves of 10 lead from 240 to 170 and seven lead back. With a wait of 10 that makes 7 +
    // 11 + 7 = 25 points.
    EXPECT_EQ(points.size(), 7u + static_cast<size_t>(c.stays) + 7u);
    EXPECT_EQ(points.back().x, 240);
    EXPECT_TRUE(path.IsDone());
}

INSTANTIATE_TEST_SUITE_P(Waits, ShuttleWait,
                         ::testing::Values(ShuttleCase{0, 1}, ShuttleCase{1, 2},
                                           ShuttleCase{10, 11}));

TEST(ShuttlePath, WaitZeroTurnsBackOnTheSecondQuestionAtTheFarEnd) {
    CShuttlePath path(0, 0, 20, 0, 10, 0, 0);
    path.Next();
    path.Next();  // at the far end
    // IsDone moves the shuttle on: the first call at the far end starts the wait, and the second,
    // with a wait of 0, starts the way back. Asking more than once per move would therefore
    // shorten the stay.
    EXPECT_FALSE(path.IsDone());
    EXPECT_EQ(path.m_phase, CShuttlePath::kWaiting);
    EXPECT_FALSE(path.IsDone());
    EXPECT_EQ(path.m_phase, CShuttlePath::kBack);
    EXPECT_EQ(path.Next().x, 10);
}

TEST(MotionPath, KindsByNumber) {
    platform::HeadlessBackend backend;
    platform::SetBackend(&backend);
    const PathParameters p{.startX = 0, .startY = 0, .endX = 10, .endY = 3, .speed = 1};
    EXPECT_NE(dynamic_cast<CLinePath*>(MakeMotionPath(kPathLine, p).get()), nullptr);
    EXPECT_NE(dynamic_cast<CZigzagPath*>(MakeMotionPath(kPathZigzag, p).get()), nullptr);
    auto shuttle = MakeMotionPath(
        kPathShuttle,
        {.startX = 240, .startY = 9, .endX = 170, .endY = 9, .xStep = -10, .wait = 10});
    auto* s = dynamic_cast<CShuttlePath*>(shuttle.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_xStep, -10);
    EXPECT_EQ(s->m_wait, 10);
    // An unknown kind gives a null pointer, so a caller has to check before using the path.
    for (int32_t kind : {0, 2, 3, 6}) EXPECT_EQ(MakeMotionPath(kind, p), nullptr) << kind;
    platform::SetBackend(nullptr);
}

}  // namespace
