/*
 * Platform messages are folded into a mask of what is held down, and each event is derived from
 * that mask rather than from the message alone. BuildEvent and NextModalEvent both call
 * UpdateState first, because ApplyKeys and ApplyStylus read the mask it leaves. The Apply step
 * that runs last decides the type when keys and stylus are both held. The modal route also shares
 * file-wide state: a registered input state, a message source and a quit flag.
 */
#include "input/input_event.h"

namespace {

// Borrowed, not owned: whoever registers a state must keep it alive until another pointer or null
// replaces it.
HeldInputState* g_modalState = nullptr;
ModalMessageSource g_modalSource = nullptr;
void* g_modalSourceUser = nullptr;
bool g_quitRequested = false;

// Key list order of the event: Left, Right, Up, Down, Action, buttons 193 to 196.
constexpr struct {
    uint16_t bit;
    int32_t code;
} kKeyOrder[] = {
    {kHeldLeft, kInputLeft},       {kHeldRight, kInputRight},     {kHeldUp, kInputUp},
    {kHeldDown, kInputDown},       {kHeldAction, kInputAction},   {kHeldButton1, kInputButton1},
    {kHeldButton2, kInputButton2}, {kHeldButton3, kInputButton3}, {kHeldButton4, kInputButton4},
};

uint16_t KeyBit(uint32_t key) {
    switch (key) {
        case platform::kKeyAction:
            return kHeldAction;
        case platform::kKeyLeft:
            return kHeldLeft;
        case platform::kKeyUp:
            return kHeldUp;
        case platform::kKeyRight:
            return kHeldRight;
        case platform::kKeyDown:
            return kHeldDown;
        default:
            return 0;
    }
}

uint16_t ButtonBit(uint32_t key) {
    switch (key) {
        case platform::kKeyApp1:
            return kHeldButton1;
        case platform::kKeyApp2:
            return kHeldButton2;
        case platform::kKeyApp3:
            return kHeldButton3;
        case platform::kKeyApp4:
            return kHeldButton4;
        default:
            return 0;
    }
}

// Answers true for a stylus message, with its position.
bool UpdateState(const platform::Message& msg, HeldInputState& state, int16_t& x, int16_t& y) {
    switch (msg.message) {
        case platform::kMsgKeyDown:
            state.m_heldInput |= KeyBit(msg.wParam);
            return false;
        case platform::kMsgKeyUp:
            // The app buttons go down through kMsgHotKey but come up through an ordinary key-up,
            // so a key-up clears whichever of the two bits the key maps to.
            state.m_heldInput &= ~(KeyBit(msg.wParam) | ButtonBit(msg.wParam));
            return false;
        case platform::kMsgHotKey:
            state.m_heldInput |= ButtonBit(msg.wParam);
            return false;
        case platform::kMsgStylusDown:
            state.m_heldInput |= kHeldStylus;
            break;
        case platform::kMsgStylusUp:
            state.m_heldInput &= ~kHeldStylus;
            break;
        case platform::kMsgStylusMove:
            break;
        default:
            return false;
    }
    // x sits in the low half and y in the high half: 7864440 is 0x00780078, so both are 120. The
    // casts keep the sign, so 0xFFFF reads as -1.
    x = static_cast<int16_t>(msg.lParam & 0xFFFF);
    y = static_cast<int16_t>(msg.lParam >> 16);
    return true;
}

void ApplyKeys(const HeldInputState& state, InputEvent& event) {
    for (const auto& k : kKeyOrder) {
        if (!(state.m_heldInput & k.bit)) continue;
        event.type = kEventKeys;
        // keyCount must be 0 on entry; the table's nine rows then just fit the nine slots of keys.
        event.keys[event.keyCount++] = k.code;
    }
}

void ApplyStylus(HeldInputState& state, int16_t x, int16_t y, InputEvent& event) {
    // m_penDown is what the last event reported, so a press or a release is reported once; further
    // messages, key messages included, give kEventStylusHeld.
    const bool held = state.m_heldInput & kHeldStylus;
    if (held && !state.m_penDown) {
        event.type = kEventStylusDown;
        state.m_penDown = 1;
    } else if (state.m_penDown && !held) {
        event.type = kEventStylusUp;
        state.m_penDown = 0;
    } else if (state.m_penDown) {
        event.type = kEventStylusHeld;
    } else {
        return;
    }
    event.x = x;
    event.y = y;
}

}  // namespace

void BuildEvent(const platform::Message& msg, HeldInputState& state, InputEvent& event) {
    UpdateState(msg, state, state.m_stylusX, state.m_stylusY);
    event.keyCount = 0;
    // Releasing the stylus can empty the mask and set kEventNothing here; ApplyStylus then
    // overwrites it with kEventStylusUp, since m_penDown is still set.
    if (!state.m_heldInput) event.type = kEventNothing;
    ApplyKeys(state, event);
    ApplyStylus(state, state.m_stylusX, state.m_stylusY, event);
}

void SetModalInputState(HeldInputState* state) {
    g_modalState = state;
}

void SetModalMessageSource(ModalMessageSource source, void* user) {
    g_modalSource = source;
    g_modalSourceUser = user;
}

InputEvent NextModalEvent() {
    static HeldInputState fallback;  // only when no application registered its state
    HeldInputState& state = g_modalState ? *g_modalState : fallback;
    platform::Message msg;
    const bool more = g_modalSource ? g_modalSource(msg, g_modalSourceUser)
                                    : platform::CurrentBackend().GetMessage(msg);
    // Stays set until ClearQuitRequest, however many more messages are read.
    if (!more) g_quitRequested = true;
    int16_t x = 0, y = 0;
    if (UpdateState(msg, state, x, y)) {
        state.m_stylusX = x;
        state.m_stylusY = y;
    }
    InputEvent event;
    if (!state.m_heldInput) event.type = kEventNothing;
    ApplyStylus(state, x, y, event);
    ApplyKeys(state, event);
    return event;
}

bool QuitRequested() {
    return g_quitRequested;
}

void ClearQuitRequest() {
    g_quitRequested = false;
}
