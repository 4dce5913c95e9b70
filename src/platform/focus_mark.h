// The desktop's keyboard focus as the player sees it: a ring around the focused control, drawn
// into the landscape frame a backend shows, never into the game's back buffer. It keeps what it
// covers, so it can be taken away again and a screenshot can leave it out.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace platform {

class FocusMark {
  public:
    using Frame = std::array<uint16_t, kViewWidth * kViewHeight>;
    // How far the ring stands out from the control, in view pixels.
    static constexpr int kReach = 3;

    // Moves the ring round this display rectangle (empty: takes it away). Writes into out the
    // view rectangles whose pixels changed and answers how many (0 to 2).
    int Place(const Rect& display, Frame& frame, Rect out[2]);
    bool Shown() const { return !m_pixels.empty(); }
    const Rect& Target() const { return m_target; }

    // New pixels were turned into these view rectangles of frame: the ring stays on top.
    void Repaint(Frame& frame, const Rect* viewRects, int count);
    // Puts back what the ring covers, in a copy of the frame (screenshots show the game alone).
    void Underneath(Frame& frame) const;

  private:
    struct Pixel {
        int index;
        uint16_t colour, under;
    };
    std::vector<Pixel> m_pixels;
    Rect m_target{};  // display
    Rect m_bounds{};  // view, the ring's pixels
};

}  // namespace platform
