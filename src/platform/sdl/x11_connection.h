// The X server connection under an SDL window, so the backend can sleep on its socket itself:
// SDL's own wait pumps every event source on every wake-up, which at the game's 100 passes a
// second is most of what an idle game costs. Kept apart because Xlib's headers define macros
// (None, Bool, Status ...) that clash with ordinary names.
#pragma once

struct SDL_Window;

namespace platform {

struct X11Connection {
    void* display = nullptr;  // Display*, or null when the window is not an X11 one
    int fd = -1;
};

X11Connection X11ConnectionOf(SDL_Window* window);
// Events Xlib has already read from the socket and holds (polling the socket misses them).
bool X11HasQueuedEvents(const X11Connection& connection);

}  // namespace platform
