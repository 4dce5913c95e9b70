// The one record every screen, control and the game read input from: what the player holds at
// this moment, rebuilt for every message, plus the notifications controls write into it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

enum InputEventType : int32_t {
    kEventNothing = 0,
    kEventStylusDown = 1,
    kEventStylusUp = 2,
    kEventStylusHeld = 3,
    kEventKeys = 4,
    kEventButtonActivated = 10,
    kEventCheckBoxToggled = 11,
    kEventSliderMoved = 14,
    kEventSliderReleased = 15,
    kEventScreenEntered = 20,
};

// What every screen's and the game's Process answers.
enum ProcessResult : int {
    kNotConsumed = 0,  // the next stage of the pass sees the event too
    kConsumed = 1,
    kQuit = 2,
};

// Codes in InputEvent::keys.
enum InputKey : int32_t {
    kInputLeft = 1,
    kInputRight = 2,
    kInputUp = 3,
    kInputDown = 4,
    kInputAction = 5,
    kInputButton1 = 6,
    kInputButton2 = 7,
    kInputButton3 = 8,
    kInputButton4 = 9,
};

struct InputEvent {
    int32_t type = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t keyCount = 0;
    int32_t keys[9] = {};
    int32_t controlId = 0;
    int32_t detail = 0;
    int16_t sliderMin = 0;
    int16_t sliderMax = 0;
    int16_t sliderValue = 0;
    int16_t sliderPrevious = 0;
};

// Bits of HeldInputState::m_heldInput.
enum HeldBit : uint16_t {
    kHeldStylus = 0x8000,
    kHeldButton1 = 0x4000,
    kHeldButton2 = 0x2000,
    kHeldButton3 = 0x1000,
    kHeldButton4 = 0x0800,
    kHeldLeft = 0x0400,
    kHeldUp = 0x0200,
    kHeldRight = 0x0100,
    kHeldDown = 0x0080,
    kHeldAction = 0x0040,
};

// What the player holds; the application object keeps one for its whole life.
struct HeldInputState {
    uint16_t m_heldInput = 0;
    uint8_t m_penDown = 0;
    int16_t m_stylusX = 0;  // last stylus position, display coordinates
    int16_t m_stylusY = 0;
};

// Updates the state from one message and rewrites the event in place: type and keyCount always,
// the position only for stylus events; the stylus decides the type over held keys.
void BuildEvent(const platform::Message& msg, HeldInputState& state, InputEvent& event);

// The modal source reads the application's state; the application registers it.
void SetModalInputState(HeldInputState* state);
// Where the modal source takes its messages from: the application's own reading of the
// backend (desktop keys made into what they stand for), or the backend itself when null.
// False for the quit message, as the backend's GetMessage answers.
using ModalMessageSource = bool (*)(platform::Message& msg, void* user);
void SetModalMessageSource(ModalMessageSource source, void* user);
// Waits for one message and returns a fresh event; here held keys decide the type over the
// stylus. A quit message read here is remembered (QuitRequested) instead of being lost; a modal
// loop should end when QuitRequested() turns true, and the main loop then ends too.
InputEvent NextModalEvent();
bool QuitRequested();
void ClearQuitRequest();
