// Straight legs that swing from one side of the start x to the other while y travels towards
// the end y. The end x plays no part; the path ends only once it is near the end y and outside
// the scene, so its users give an end y beyond the world.
#pragma once

#include <cstdint>
#include <memory>

#include "game/line_path.h"
#include "game/motion_path.h"
#include "game/random.h"

class CZigzagPath : public CMotionPath {
  public:
    CZigzagPath(int32_t startX, int32_t startY, int32_t endX, int32_t endY, int32_t speed);

    PathPoint Next() override;
    bool IsDone() override;

    uint8_t m_done = 0;
    std::unique_ptr<CLinePath> m_segment;
    int32_t m_startX, m_startY, m_endY;
    int32_t m_dx = 0;
    int32_t m_speed;
    int32_t m_legStartX = 0, m_legStartY = 0, m_legEndX = 0, m_legEndY = 0;
    int32_t m_lastX, m_lastY;
    int32_t m_direction;
    CRandom m_random;

  private:
    void StartLeg(int32_t startX, int32_t startY, int32_t endX, int32_t endY);
};
