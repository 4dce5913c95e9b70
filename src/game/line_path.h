// A straight line walked with Bresenham's steps, speed sub-steps per call. The walk does not stop
// at the end point: asked again it carries on along the same line.
#pragma once

#include <cstdint>

#include "game/motion_path.h"

class CLinePath : public CMotionPath {
  public:
    CLinePath(int32_t startX, int32_t startY, int32_t endX, int32_t endY, int32_t speed);

    PathPoint Next() override;
    // True once the point is within 5 pixels of the end on both axes, or a move has reached or
    // passed the end (a fast walk can step over that window); at once for a speed that cannot
    // move.
    bool IsDone() override;
    // Only the 5-pixel window: the zigzag turns its legs on this alone.
    bool NearEnd() const;

    uint8_t m_done = 0;
    int32_t m_x, m_y;
    int32_t m_endX, m_endY;
    int32_t m_xMinorStep = 0, m_xMajorStep = 0, m_yMinorStep = 0, m_yMajorStep = 0;
    int32_t m_error = 0;
    int32_t m_shortDelta = 0, m_longDelta = 0;
    int8_t m_speed;
};
