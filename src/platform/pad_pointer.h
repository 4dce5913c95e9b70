// The gamepad's pointer over the landscape view: the left stick moves it, faster the further the
// stick leans, so that at full tilt it crosses the whole view in half a second and near the
// middle it creeps for fine aim. Pure arithmetic, in view pixels; the SDL backend draws it and
// presses the stylus where it is.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/platform.h"

namespace platform {

class PadPointer {
  public:
    // Sticks rest a little off centre; below this lean the pointer stays put.
    static constexpr double kDeadZone = 0.15;
    // View pixels a second at full tilt: any point of the view within half a second.
    static constexpr double kFullSpeed = 2.0 * kViewWidth;

    // Stick axes from -1 (left, up) to 1 (right, down).
    void SetStick(double x, double y) {
        m_stickX = std::clamp(x, -1.0, 1.0);
        m_stickY = std::clamp(y, -1.0, 1.0);
    }
    // Asked on every pass: no square root.
    bool Tilted() const {
        return m_stickX * m_stickX + m_stickY * m_stickY > kDeadZone * kDeadZone;
    }

    // Moves for elapsedMs; true when the view pixel under the pointer changed.
    bool Advance(uint32_t elapsedMs) {
        const double lean = Lean();
        if (lean <= kDeadZone || elapsedMs == 0) return false;
        // The square of the lean past the dead zone: slow and fine near it, fast at the rim.
        const double t = (std::min(lean, 1.0) - kDeadZone) / (1.0 - kDeadZone);
        const double step = kFullSpeed * t * t * std::min<uint32_t>(elapsedMs, 100) / 1000.0;
        const int oldX = X(), oldY = Y();
        m_x = std::clamp(m_x + step * m_stickX / lean, 0.0, kViewWidth - 1.0);
        m_y = std::clamp(m_y + step * m_stickY / lean, 0.0, kViewHeight - 1.0);
        return X() != oldX || Y() != oldY;
    }

    int X() const { return static_cast<int>(m_x + 0.5); }
    int Y() const { return static_cast<int>(m_y + 0.5); }

  private:
    double Lean() const { return std::hypot(m_stickX, m_stickY); }

    double m_x = kViewWidth / 2.0, m_y = kViewHeight / 2.0;
    double m_stickX = 0, m_stickY = 0;
};

}  // namespace platform
