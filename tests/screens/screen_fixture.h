// A small world for driving one screen at a time: the scene, the view manager, the sound
// service and the settings, a stand-in screen to come from and go back to, and a pack of test
// pictures with the click and page waves.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>

#include "graphics/animation_list.h"
#include "graphics/graphics_fixture.h"
#include "graphics/scene.h"
#include "screens/view.h"
#include "screens/view_manager.h"
#include "sound/sound_service.h"
#include "sound/wave_image.h"
#include "storage/settings.h"

// The screen the tests start on; it counts how often it was entered.
class CStubView : public CView {
  public:
    void Enter() override { ++enters; }
    void Leave() override {}
    int Process(InputEvent&) override { return kConsumed; }
    int enters = 0;
};

// Sounds started, counted by kind.
struct Played {
    int clicks = 0, pages = 0;
    bool operator==(const Played&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Played& p) {
    return os << "{clicks " << p.clicks << ", pages " << p.pages << "}";
}

class ScreenTest : public GraphicsTest {
  protected:
    static constexpr unsigned kStubScreen = 0;
    // Each wave plays at its own level, so one mixed sample counts what is playing.
    static constexpr uint8_t kClickLevel = 1, kPageLevel = 10;

    ~ScreenTest() override {
        settings.reset();
        sound.reset();
    }

    // Installs the pictures with the test waves, then makes the sound service and the
    // settings, and starts on the stand-in screen.
    void Install(const std::map<uint32_t, TestPicture>& pictures) {
        auto wave = [](uint8_t level) {
            WaveImage image;
            image.samples.assign(1008, static_cast<uint8_t>(128 + level));
            return image.Bytes();
        };
        InstallPictures(pictures, {{540, wave(kClickLevel)}, {578, wave(kPageLevel)}});
        m_backend.Sleep(5000);
        sound = std::make_unique<CSoundService>();
        settings = std::make_unique<CSettings>(sound.get());
        animations.SetScene(&scene);
        scene.SetAnimationList(&animations);
        Add(stub, kStubScreen);
        views.Start(kStubScreen);
    }
    void Add(CView& view, unsigned number) {
        view.m_scene = &scene;
        view.m_views = &views;
        views.AddView(&view, number);
    }

    // One pass, 10 ms after the last (positions in display coordinates).
    int Pass(int32_t type = kEventNothing, int x = 0, int y = 0) {
        m_backend.Sleep(10);
        InputEvent e;
        e.type = type;
        e.x = static_cast<int16_t>(x);
        e.y = static_cast<int16_t>(y);
        return views.Process(e);
    }
    int Keys(int32_t key) {
        m_backend.Sleep(10);
        InputEvent e;
        e.type = kEventKeys;
        e.keyCount = 1;
        e.keys[0] = key;
        return views.Process(e);
    }
    void Tap(int x, int y) {
        Pass(kEventStylusDown, x, y);
        Pass(kEventStylusUp, x, y);
    }
    // What the player sees at display point (x, y).
    uint16_t Shown(int x, int y) const { return m_backend.ViewPixel(319 - y, x); }
    const CDisplaySurface& Back() const { return *scene.m_renderer.BackBuffer(); }

    // The sounds started since the last call; stops them.
    Played Sounds() {
        uint8_t frame[2] = {};
        m_backend.PullAudio(frame, sizeof frame);
        sound->StopAll();
        const int level = frame[0] - 128;
        return {level % kPageLevel, level / kPageLevel};
    }

    CScene scene{1, 3, 240, 320};
    CViewManager views;
    CAnimationList animations;
    CStubView stub;
    std::unique_ptr<CSoundService> sound;
    std::unique_ptr<CSettings> settings;
};
