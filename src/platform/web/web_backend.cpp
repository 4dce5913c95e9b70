#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <string>

#include "platform/data_directory.h"
#include "platform/statdump.h"

// The page's side, in web_backend.js.
extern "C" {
int starbreak_web_lock_start();
int starbreak_web_lock_state();
int starbreak_web_lock_lost();
void starbreak_web_message_show(const char* text, const char* caption, int stop);
int starbreak_web_message_open();
void starbreak_web_sync_start();
int starbreak_web_sync_state();
void starbreak_web_first_frame();

// The statdump for the page's starbreakStatdump(): taken now while the game runs, or the one
// last taken once it has ended and its objects are gone.
EMSCRIPTEN_KEEPALIVE const char* starbreak_statdump(int now) {
    if (now) CaptureStats();
    return CapturedStats().c_str();
}
}

namespace platform {

namespace {

enum AsyncState { kPending = 0, kDone = 1, kFailed = 2 };

// Each save waits until the browser has it: a reload right after a save keeps it.
void WriteThrough() {
    starbreak_web_sync_start();
    while (starbreak_web_sync_state() == kPending) emscripten_sleep(2);
}

}  // namespace

WebBackend::WebBackend(bool mute) : SdlBackend({1, false, mute, Options::Present::Surface, true}) {
    SetSaveHook(&WriteThrough);
}

WebBackend::~WebBackend() {
    SetSaveHook(nullptr);
}

bool WebBackend::ActivateRunningInstance() {
    if (!starbreak_web_lock_start()) return false;  // no locks in this browser: unguarded
    // The browser answers at once when the lock is free or held; two seconds bound a stuck one.
    for (int waited = 0; starbreak_web_lock_state() == kPending && waited < 2000; waited += 5)
        emscripten_sleep(5);
    return starbreak_web_lock_state() == kFailed;  // held by another tab, which the page said
}

void WebBackend::MessageBox(std::string_view text, std::string_view caption, MessageIcon icon) {
    const std::string t(text), c(caption);
    starbreak_web_message_show(t.c_str(), c.c_str(), icon == MessageIcon::Stop);
    // Modal, as on the desktop: the game waits for OK while the page stays live.
    while (starbreak_web_message_open()) emscripten_sleep(20);
}

bool WebBackend::GetMessage(Message& msg) {
    if (starbreak_web_lock_lost()) return false;
    return SdlBackend::GetMessage(msg);
}

void WebBackend::Present(const uint16_t* pixels, int strideBytes, const Rect* rects, int count) {
    SdlBackend::Present(pixels, strideBytes, rects, count);
    if (m_presented) return;
    m_presented = true;
    starbreak_web_first_frame();
}

}  // namespace platform
