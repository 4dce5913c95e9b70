/*
 * Turns a kind number into a new path owned by the caller, passing on just the parameters that
 * kind uses.
 */
#include "game/motion_path.h"

#include "game/line_path.h"
#include "game/shuttle_path.h"
#include "game/zigzag_path.h"

std::unique_ptr<CMotionPath> MakeMotionPath(int32_t kind, const PathParameters& p) {
    switch (kind) {
        case kPathLine:
            return std::make_unique<CLinePath>(p.startX, p.startY, p.endX, p.endY, p.speed);
        case kPathZigzag:
            return std::make_unique<CZigzagPath>(p.startX, p.startY, p.endX, p.endY, p.speed);
        case kPathShuttle:
            return std::make_unique<CShuttlePath>(p.startX, p.startY, p.endX, p.endY, p.xStep,
                                                  p.yStep, p.wait);
        // A number between the kinds, such as 2, ends here too.
        default:
            return nullptr;
    }
}
