/*
 * Builds a flight from successive CLinePath legs whose x alternates around the start x while y
 * keeps one direction. Next starts another leg when the current one is near its end and records
 * the last position. IsDone tests that record, so a caller takes a point before asking.
 */
#include "game/zigzag_path.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t kFirstLegEndXLimit = 200;
constexpr int32_t kShownXLimit = 170;
constexpr int32_t kEndYTolerance = 10;
constexpr int32_t kWorldWidth = 240;
constexpr int32_t kWorldHeight = 960;

}  // namespace

CZigzagPath::CZigzagPath(int32_t startX, int32_t startY, int32_t /*endX*/, int32_t endY,
                         int32_t speed)
    : m_startX(startX),
      m_startY(startY),
      m_endY(endY),
      m_speed(speed),
      m_lastX(startX),
      m_lastY(startY),
      m_direction(startY <= endY ? 1 : -1) {
    const int32_t extentY = m_direction * (30 + m_random.Roll(1000) % 70);
    m_dx = -(5 + m_random.Roll(1000) % 45);
    StartLeg(startX, startY, std::min(startX + m_dx, kFirstLegEndXLimit), startY + extentY);
}

void CZigzagPath::StartLeg(int32_t startX, int32_t startY, int32_t endX, int32_t endY) {
    m_legStartX = startX;
    m_legStartY = startY;
    m_legEndX = endX;
    m_legEndY = endY;
    m_segment = std::make_unique<CLinePath>(startX, startY, endX, endY, m_speed);
}

PathPoint CZigzagPath::Next() {
    if (m_segment->NearEnd()) {
        const int32_t endY = m_legEndY + m_direction * (60 + m_random.Roll(1000) % 140);
        const int32_t swing = 5 + m_random.Roll(1000) % 45;
        // The swing is measured from the start x, not from the last leg's end: start x 100 with
        // swings of 20 and 30 gives leg ends at 120 and 70.
        m_dx = m_dx < 0 ? swing : -swing;
        StartLeg(m_legEndX, m_legEndY, m_startX + m_dx, endY);
    }
    PathPoint p = m_segment->Next();
    // Nothing flies lower in the player's view than this row.
    if (p.x >= kShownXLimit) {
        // While x is held at 170, m_lastX keeps its earlier value.
        p.x = kShownXLimit;
    } else {
        m_lastX = p.x;
    }
    m_lastY = p.y;
    return p;
}

bool CZigzagPath::IsDone() {
    if (m_done) return true;
    if (std::abs(m_lastY - m_endY) > kEndYTolerance) return false;
    // With end y 1000, a last y of 995 is near enough and already outside the world, so the path
    // ends.
    if (m_lastX <= 0 || m_lastX >= kWorldWidth || m_lastY <= 0 || m_lastY >= kWorldHeight) {
        m_done = 1;
    }
    return m_done != 0;
}
