// The push button: idle and pressed pictures, activated by lifting the stylus over it after
// pressing it there.
#pragma once

#include <cstdint>

#include "graphics/picture.h"
#include "widgets/control.h"

class CButton : public CControl {
  public:
    enum State : int32_t { kIdle = 0, kPressed = 1, kDisabled = 2 };

    // Init's values by name, in Init's order, for calls that read better with designated
    // initialisers.
    struct Options {
        uint16_t id = 0;
        int32_t x = 0, y = 0, width = 0, height = 0;
        uint32_t firstPicture = 0, lastPicture = 0;  // frame 0 idle, frame 1 pressed
        int32_t state = kIdle;
        uint8_t visible = 1;
        bool keyed = false;
        bool blend = false;
        int32_t interval = 100;
        uint32_t mode = 65535;
        bool saveUnder = false;
    };

    CButton() = default;

    // Loads the pictures firstId .. lastId: frame 0 idle, frame 1 pressed.
    void Init(uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t firstId,
              uint32_t lastId, int32_t state, uint8_t visible, bool keyed, bool blend,
              int32_t interval, uint32_t mode, bool saveUnder);
    void Init(const Options& o) {
        Init(o.id, o.x, o.y, o.width, o.height, o.firstPicture, o.lastPicture, o.state, o.visible,
             o.keyed, o.blend, o.interval, o.mode, o.saveUnder);
    }
    // Borrows up to 30 pictures that stay owned by the caller.
    void InitShared(uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                    CPicture* const* pictures, int32_t count, int32_t state, uint8_t visible,
                    bool keyed, bool blend, int32_t interval, uint32_t mode, bool saveUnder);

    uint8_t HandleInput(InputEvent& event) override;
    // Both right and bottom bounds are inclusive: the area is one pixel wider and taller.
    uint8_t HitTest(int32_t x, int32_t y) override;
    // Every event other than stylus down and up while the button is held down.
    virtual void OnHeld() {}

    int32_t m_state = kIdle;
    uint8_t m_tracking = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;

  private:
    void InitSprite(uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height, int32_t state,
                    uint8_t visible, bool keyed, bool blend, int32_t interval, uint32_t mode,
                    bool saveUnder);
};
