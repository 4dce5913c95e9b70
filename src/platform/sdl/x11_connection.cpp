/*
 * Borrows the X display and its socket from SDL, which keeps owning both, and tells whether events
 * already wait in memory.
 */
#include "platform/sdl/x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {

X11Connection X11ConnectionOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // SDL refuses the query unless the caller's version is stamped in first.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.display)
        // ConnectionNumber is a field of the display: nothing of Xlib needs linking.
        return {info.info.x11.display, ConnectionNumber(info.info.x11.display)};
#endif
    (void)window;
    // No X11 window: null display, fd -1.
    return {};
}

bool X11HasQueuedEvents(const X11Connection& connection) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // Reads Xlib's in-memory count only; the socket is not touched.
    return connection.display && QLength(static_cast<Display*>(connection.display)) > 0;
#else
    (void)connection;
    return false;
#endif
}

}  // namespace platform
