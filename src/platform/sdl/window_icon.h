// The game's own icon on its window, from the desktop icon embedded in the executable.
#pragma once

struct SDL_Window;

namespace platform {

// Answers false (and leaves the window as it is) when the executable carries no icon or it
// cannot be read; the window then shows whatever the desktop gives it.
bool SetWindowIcon(SDL_Window* window);

}  // namespace platform
