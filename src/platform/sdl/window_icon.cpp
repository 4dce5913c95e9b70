/*
 * Decodes the PNG linked into the executable to RGBA in memory and hands it to SDL as the window's
 * icon, giving up with false at the first step that fails.
 */
#include "platform/sdl/window_icon.h"

#include <SDL.h>
#include <png.h>

#include <cstdint>
#include <vector>

// Defined by the executable's embedded_pack.S; weak so that tests link without it.
extern const uint8_t starbreak_embedded_icon[] __attribute__((weak));
extern const uint8_t starbreak_embedded_icon_end[] __attribute__((weak));

namespace platform {

bool SetWindowIcon(SDL_Window* window) {
    if (!window || !starbreak_embedded_icon || !starbreak_embedded_icon_end) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(
            &image, starbreak_embedded_icon,
            static_cast<size_t>(starbreak_embedded_icon_end - starbreak_embedded_icon)))
        return false;
    image.format = PNG_FORMAT_RGBA;
    if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024) {
        // The two read calls release the image themselves when they fail, and the second also when
        // it succeeds, so only this early exit between them has to free it.
        png_image_free(&image);
        return false;
    }
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return false;
    // The surface borrows the pixels of rgba instead of copying them, so the vector has to outlive
    // it.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        rgba.data(), static_cast<int>(image.width), static_cast<int>(image.height), 32,
        static_cast<int>(image.width * 4), SDL_PIXELFORMAT_RGBA32);
    if (!icon) return false;
    SDL_SetWindowIcon(window, icon);  // SDL keeps its own copy
    SDL_FreeSurface(icon);
    return true;
}

}  // namespace platform
