// Surface-to-surface blits in the four draw modes. They do no clipping: the caller keeps the
// source rectangle inside the source and its image at (x, y) inside the destination.
#pragma once

#include <cstdint>

#include "graphics/surface.h"
#include "platform/platform.h"

using platform::Rect;

// Per-channel floor((s + d) / 2) on RGB565, without unpacking the channels.
inline uint16_t Average565(uint16_t s, uint16_t d) {
    return static_cast<uint16_t>(((s & 0xF7DEu) >> 1) + ((d & 0xF7DEu) >> 1) + (s & d & 0x0821u));
}

void BlitOpaque(const CSurface& source, CSurface& destination, int32_t x, int32_t y,
                const Rect& rect);
void BlitOpaqueWhole(const CSurface& source, CSurface& destination, int32_t x, int32_t y);
void BlitKeyed(const CSurface& source, CSurface& destination, int32_t x, int32_t y,
               const Rect& rect, uint16_t key);
void BlitBlend(const CSurface& source, CSurface& destination, int32_t x, int32_t y,
               const Rect& rect);
void BlitKeyedBlend(const CSurface& source, CSurface& destination, int32_t x, int32_t y,
                    const Rect& rect, uint16_t key);

// The blit of the mode the two flags name.
void BlitInMode(const CSurface& source, CSurface& destination, int32_t x, int32_t y,
                const Rect& rect, bool keyed, uint16_t key, bool blend);
