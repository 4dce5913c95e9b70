// A route that yields the next position each time it is asked and says when it has ended. The
// owner of a moving sprite asks IsDone before each move and otherwise places its sprite at Next.
#pragma once

#include <cstdint>
#include <memory>

struct PathPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// The kinds an owner's SetPath names by number.
enum PathKind : int32_t { kPathLine = 1, kPathZigzag = 4, kPathShuttle = 5 };

// Start and end in scene coordinates, then the kind's own values: speed for the line and the
// zigzag; x step, y step and wait for the shuttle.
struct PathParameters {
    int32_t startX = 0, startY = 0, endX = 0, endY = 0;
    int32_t speed = 0;
    int32_t xStep = 0, yStep = 0, wait = 0;
};

class CMotionPath {
  public:
    virtual ~CMotionPath() = default;
    virtual PathPoint Next() = 0;
    // Once true, stays true.
    virtual bool IsDone() = 0;
};

// A path of the given kind; none for a kind that names no path.
std::unique_ptr<CMotionPath> MakeMotionPath(int32_t kind, const PathParameters& p);
