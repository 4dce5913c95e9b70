// Surface-to-surface operations beyond the fixed blits: a keyed blit with variable opacity, and
// the logo's rotation by integer stepping along a digital line. Neither records dirty areas.
#pragma once

#include <cstdint>

#include "graphics/blit.h"
#include "graphics/surface.h"

void BlitKeyedAlpha(const CSurface& source, CSurface& destination, int32_t x, int32_t y,
                    const Rect& rect, uint16_t key, float opacity);

// The source is 180 x 180. Writes rows top .. top + height inclusive (a row past the rectangle;
// rows outside the destination are skipped) and columns left .. right - 1.
void RotateLogo(const CSurface& source, CSurface& destination, const Rect& rect, double angle);
