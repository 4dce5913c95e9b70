/*
 * Walks a line in whole pixels: the constructor sorts the two distances into a major and a minor
 * axis, and Next moves along the major one in each sub-step and along the minor one when the error
 * overflows.
 */
#include "game/line_path.h"

#include <cstdlib>

namespace {

constexpr int32_t kEndTolerance = 5;

}  // namespace

CLinePath::CLinePath(int32_t startX, int32_t startY, int32_t endX, int32_t endY, int32_t speed)
    : m_x(startX), m_y(startY), m_endX(endX), m_endY(endY), m_speed(static_cast<int8_t>(speed)) {
    const int32_t dx = std::abs(startX - endX);
    const int32_t dy = std::abs(startY - endY);
    const int32_t sx = endX >= startX ? 1 : -1;
    const int32_t sy = endY >= startY ? 1 : -1;
    if (dx >= dy) {
        m_xMajorStep = sx;
        m_yMinorStep = sy;
        m_longDelta = dx;
        m_shortDelta = dy;
    } else {
        m_yMajorStep = sy;
        m_xMinorStep = sx;
        m_longDelta = dy;
        m_shortDelta = dx;
    }
    // Starting at half centres the minor steps: for 10 across and 4 down the error runs 5, 9, then
    // 13, which drops to 3 and moves one down.
    m_error = m_longDelta / 2;
}

PathPoint CLinePath::Next() {
    for (int32_t i = 0; i < m_speed; ++i) {
        m_error += m_shortDelta;
        if (m_error >= m_longDelta) {
            m_error -= m_longDelta;
            m_x += m_xMinorStep;
            m_y += m_yMinorStep;
        }
        m_x += m_xMajorStep;
        m_y += m_yMajorStep;
    }
    return {m_x, m_y};
}

bool CLinePath::NearEnd() const {
    return std::abs(m_x - m_endX) <= kEndTolerance && std::abs(m_y - m_endY) <= kEndTolerance;
}

bool CLinePath::IsDone() {
    if (m_done) return true;
    // Along the major axis the walk has reached the end once its distance to it is no longer
    // positive in the walking direction.
    const int32_t ahead =
        m_xMajorStep != 0 ? (m_endX - m_x) * m_xMajorStep : (m_endY - m_y) * m_yMajorStep;
    // At speed 15 with 8 pixels left, a move lands 7 past the end, outside the tolerance, but
    // ahead is then -7.
    if (m_speed <= 0 || NearEnd() || ahead <= 0) m_done = 1;
    return m_done != 0;
}
