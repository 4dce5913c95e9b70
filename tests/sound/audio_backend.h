// A backend with nothing but an audio output that the test pulls from.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

class AudioTestBackend : public platform::Backend {
  public:
    bool openSucceeds = true;
    int openedRate = 0;
    bool openedStereo = false;
    int closeCount = 0;

    AudioTestBackend() { platform::SetBackend(this); }
    ~AudioTestBackend() override { platform::SetBackend(nullptr); }

    // The next block of the mix, as the audio thread would receive it.
    std::vector<uint8_t> Pull(size_t bytes) {
        std::vector<uint8_t> out(bytes, 0x11);
        if (m_callback) m_callback(m_user, out.data(), out.size());
        return out;
    }
    bool IsOpen() const { return m_callback != nullptr; }

    uint32_t TickCount() override { return 0; }
    void Sleep(uint32_t) override {}
    bool ActivateRunningInstance() override { return false; }
    bool CreateMainWindow() override { return true; }
    void ShowFullScreen() override {}
    void CaptureButtons() override {}
    void SetCursor(platform::Cursor) override {}
    void MessageBox(std::string_view, std::string_view) override {}
    bool StartTimer(uint32_t, uint32_t) override { return true; }
    bool GetMessage(platform::Message&) override { return false; }
    void PostQuit() override {}
    void Present(const uint16_t*, int, const platform::Rect*, int) override {}

    bool OpenAudio(int rate, bool stereo, platform::AudioCallback callback, void* user) override {
        if (!openSucceeds) return false;
        openedRate = rate;
        openedStereo = stereo;
        m_callback = callback;
        m_user = user;
        return true;
    }
    void CloseAudio() override {
        ++closeCount;
        m_callback = nullptr;
    }
    void LockAudio() override {}
    void UnlockAudio() override {}

  private:
    platform::AudioCallback m_callback = nullptr;
    void* m_user = nullptr;
};
