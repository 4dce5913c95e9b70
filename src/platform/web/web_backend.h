// The backend of the browser build: the SDL backend drawing into the page's canvas, with the
// page's own answers where a browser differs from a desktop: a lock between tabs instead of the
// single-instance socket, a message in the page instead of a dialog window, and the data folder
// written through to the browser's storage at each save.
#pragma once

#include "platform/sdl/sdl_backend.h"

namespace platform {

class WebBackend : public SdlBackend {
  public:
    explicit WebBackend(bool mute);
    ~WebBackend() override;

    bool ActivateRunningInstance() override;
    void MessageBox(std::string_view text, std::string_view caption, MessageIcon icon) override;
    // Quits when another tab has taken the game over: only one tab may write the saves.
    bool GetMessage(Message& msg) override;
    // The first one is timed for the page (Module.starbreakFirstFrame).
    void Present(const uint16_t* pixels, int strideBytes, const Rect* rects, int count) override;

  private:
    bool m_presented = false;
};

}  // namespace platform
