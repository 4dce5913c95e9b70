// Out to the end in fixed steps, a wait there, and back to the start. The wait counts questions
// to IsDone, not moves.
#pragma once

#include <cstdint>

#include "game/motion_path.h"

class CShuttlePath : public CMotionPath {
  public:
    CShuttlePath(int32_t startX, int32_t startY, int32_t endX, int32_t endY, int32_t xStep,
                 int32_t yStep, int32_t wait);

    PathPoint Next() override;
    bool IsDone() override;

    uint16_t m_wait;
    int32_t m_startX, m_startY, m_endX, m_endY, m_x, m_y;
    int16_t m_xStep, m_yStep;
    int8_t m_phase = kOutward;
    uint8_t m_done = 0;

    static constexpr int8_t kOutward = 1, kWaiting = 0, kBack = -1;
};
