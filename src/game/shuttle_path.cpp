/*
 * Walks a point from start to end and back by fixed steps, with Next moving it and IsDone
 * switching the phases, so a caller must keep asking IsDone between moves.
 */
#include "game/shuttle_path.h"

#include <cstdlib>

namespace {

// The steps must bring both axes within 5 of the end at the same moment, or the outward leg never
// ends.
constexpr int32_t kTolerance = 5;

bool Near(int32_t x, int32_t y, int32_t px, int32_t py) {
    return std::abs(x - px) <= kTolerance && std::abs(y - py) <= kTolerance;
}

}  // namespace

CShuttlePath::CShuttlePath(int32_t startX, int32_t startY, int32_t endX, int32_t endY,
                           int32_t xStep, int32_t yStep, int32_t wait)
    : m_wait(static_cast<uint16_t>(wait)),
      m_startX(startX),
      m_startY(startY),
      m_endX(endX),
      m_endY(endY),
      m_x(startX),
      m_y(startY),
      m_xStep(static_cast<int16_t>(xStep)),
      m_yStep(static_cast<int16_t>(yStep)) {}

PathPoint CShuttlePath::Next() {
    if (m_phase == kOutward) {
        m_x += m_xStep;
        m_y += m_yStep;
    } else if (m_phase == kBack) {
        m_x -= m_xStep;
        m_y -= m_yStep;
    }
    return {m_x, m_y};
}

bool CShuttlePath::IsDone() {
    if (m_done) return true;
    if (m_phase == kWaiting) {
        // The turn comes on the question that finds 0: a wait of 2 takes three.
        if (m_wait == 0) m_phase = kBack;
        --m_wait;
        return false;
    }
    if (m_phase == kOutward) {
        if (Near(m_x, m_y, m_endX, m_endY)) m_phase = kWaiting;
        return false;
    }
    if (Near(m_x, m_y, m_startX, m_startY)) m_done = 1;
    return m_done != 0;
}
