/*
 * Feeds hand-built platform messages to BuildEvent and NextModalEvent and checks the InputEvent
 * that results. BuildEvent folds a message into a HeldInputState and rewrites part of the event
 * from it, so an expected value depends on the messages fed before. The modal source takes its
 * messages from a backend and its state from a pointer, both installed process-wide, so its test
 * has to take them down again.
 */
#include "input/input_event.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless_backend.h"

using platform::Message;

namespace {

Message KeyDown(uint32_t key) {
    return {platform::kMsgKeyDown, key, 0};
}
Message KeyUp(uint32_t key) {
    return {platform::kMsgKeyUp, key, 0};
}
Message HotKey(uint32_t id) {
    return {platform::kMsgHotKey, id, 0};
}
Message Stylus(uint32_t msg, int x, int y) {
    return {msg, 0, platform::MakePoint(x, y)};
}
// Changes nothing that is held, so feeding it shows what the state alone still yields: after a key
// down, the key is reported again.
const Message kTimer{platform::kMsgTimer, 15000, 0};

// Takes only the first keyCount entries; codes from earlier messages may still lie beyond them.
std::vector<int32_t> Keys(const InputEvent& e) {
    return {e.keys, e.keys + e.keyCount};
}

// The main loop's way: one record, rewritten in place for every message.
struct Loop {
    HeldInputState state;
    InputEvent event;
    // Returns the one event that the next Feed overwrites, so a test that wants to keep a result
    // copies it.
    const InputEvent& Feed(const Message& m) {
        BuildEvent(m, state, event);
        return event;
    }
};

}  // namespace

// Only the event after a case's last message is compared. The order of the presses does not
// matter: "all nine" goes in backwards, hot keys first, and still lists 1 to 9.
TEST(BuildEvent, KeysAndButtonsGiveTheirCodesInTheFixedOrder) {
    struct Case {
        const char* what;
        std::vector<Message> messages;
        int32_t type;
        std::vector<int32_t> keys;
    } cases[] = {
        {"nothing", {kTimer}, kEventNothing, {}},
        {"up held", {KeyDown(platform::kKeyUp), kTimer}, kEventKeys, {kInputUp}},
        {"right then left",
         {KeyDown(platform::kKeyRight), KeyDown(platform::kKeyLeft)},
         kEventKeys,
         {kInputLeft, kInputRight}},
        {"left then right",
         {KeyDown(platform::kKeyLeft), KeyDown(platform::kKeyRight)},
         kEventKeys,
         {kInputLeft, kInputRight}},
        {"all nine",
         {HotKey(196), HotKey(195), HotKey(194), HotKey(193), KeyDown(13), KeyDown(40), KeyDown(38),
          KeyDown(39), KeyDown(37)},
         kEventKeys,
         {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"button 195 as hot key", {HotKey(195), kTimer}, kEventKeys, {kInputButton3}},
        {"button released by key up", {HotKey(195), KeyUp(195)}, kEventNothing, {}},
        {"hot keys 197 to 207 ignored", {HotKey(197), HotKey(207)}, kEventNothing, {}},
        {"key down of a button ignored", {KeyDown(193)}, kEventNothing, {}},
        {"unknown key ignored", {KeyDown(65), KeyDown(0)}, kEventNothing, {}},
        {"key released", {KeyDown(13), KeyUp(13)}, kEventNothing, {}},
        {"other messages keep what is held", {KeyDown(13), {0x000F, 0, 0}}, kEventKeys, {5}},
    };
    for (const Case& c : cases) {
        Loop loop;
        for (const Message& m : c.messages) loop.Feed(m);
        EXPECT_EQ(loop.event.type, c.type) << c.what;
        EXPECT_EQ(Keys(loop.event), c.keys) << c.what;
    }
}

TEST(BuildEvent, StylusGoesDownIsHeldAndLiftsOnceAndTakesPrecedenceOverKeys) {
    Loop loop;
    loop.Feed(KeyDown(platform::kKeyUp));
    InputEvent e = loop.Feed(Stylus(platform::kMsgStylusDown, 10, 20));
    EXPECT_EQ(e.type, kEventStylusDown);
    EXPECT_EQ(Keys(e), std::vector<int32_t>{kInputUp});  // keys still listed
    EXPECT_EQ(e.x, 10);
    EXPECT_EQ(e.y, 20);

    // The timer brings no position, so the 10 is what the stylus message left in the event.
    e = loop.Feed(kTimer);
    EXPECT_EQ(e.type, kEventStylusHeld);
    EXPECT_EQ(e.x, 10);
    e = loop.Feed(Stylus(platform::kMsgStylusMove, 30, 40));
    EXPECT_EQ(e.type, kEventStylusHeld);
    EXPECT_EQ(e.x, 30);
    EXPECT_EQ(e.y, 40);
    // Up is let go before the stylus lifts; otherwise keyCount would not be 0 below and the next
    // timer would report keys.
    loop.Feed(KeyUp(platform::kKeyUp));

    e = loop.Feed(Stylus(platform::kMsgStylusUp, 50, 60));
    EXPECT_EQ(e.type, kEventStylusUp);
    EXPECT_EQ(e.x, 50);
    EXPECT_EQ(e.y, 60);
    EXPECT_EQ(e.keyCount, 0);
    e = loop.Feed(kTimer);
    EXPECT_EQ(e.type, kEventNothing);
    EXPECT_EQ(e.x, 50);  // types 0 and 4 keep the last position
    loop.Feed(KeyDown(platform::kKeyDown));
    EXPECT_EQ(loop.event.type, kEventKeys);
    EXPECT_EQ(loop.event.y, 60);
}

TEST(BuildEvent, RewritesOnlyTypeKeyCountAndPosition) {
    Loop loop;
    loop.event.controlId = 77;
    loop.event.detail = 3;
    loop.event.sliderValue = 9;
    // With both down, the fixed order puts Left in slot 0 and the action in slot 1. Releasing 13
    // rewrites slot 0 only and releasing 37 writes no slot, so both codes outlive their keys.
    loop.Feed(KeyDown(13));
    loop.Feed(KeyDown(37));
    loop.Feed(KeyUp(13));
    loop.Feed(KeyUp(37));
    EXPECT_EQ(loop.event.keyCount, 0);
    EXPECT_EQ(loop.event.keys[0], kInputLeft);  // stale entries beyond keyCount stay
    EXPECT_EQ(loop.event.keys[1], kInputAction);
    EXPECT_EQ(loop.event.controlId, 77);
    EXPECT_EQ(loop.event.detail, 3);
    EXPECT_EQ(loop.event.sliderValue, 9);
    // A type written by a screen (20) or a control (10) is replaced by the next message.
    loop.event.type = kEventScreenEntered;
    loop.Feed(kTimer);
    EXPECT_EQ(loop.event.type, kEventNothing);
}

TEST(NextModalEvent, KeysTakePrecedenceAndOtherMessagesCarryNoPosition) {
    ClearQuitRequest();  // process-wide: an earlier test in this program may have left one
    platform::HeadlessBackend backend(0);
    platform::SetBackend(&backend);
    HeldInputState state;
    SetModalInputState(&state);
    // One message for each of the six calls below. Up overlaps the stylus: the pen goes down while
    // the key is held, and the key is released first.
    backend.Post(KeyDown(platform::kKeyUp));
    backend.Post(Stylus(platform::kMsgStylusDown, 10, 20));
    backend.Post(kTimer);
    backend.Post(KeyUp(platform::kKeyUp));
    backend.Post(Stylus(platform::kMsgStylusUp, 11, 21));
    backend.Post(kTimer);

    InputEvent e = NextModalEvent();
    EXPECT_EQ(e.type, kEventKeys);
    e = NextModalEvent();
    EXPECT_EQ(e.type, kEventKeys);  // stylus down while Up is held: the key wins here
    EXPECT_EQ(Keys(e), std::vector<int32_t>{kInputUp});
    EXPECT_EQ(e.x, 10);
    // The pen is recorded as down although the event reports keys, so it can surface as held once
    // Up is released.
    EXPECT_EQ(state.m_penDown, 1);
    e = NextModalEvent();
    EXPECT_EQ(e.type, kEventKeys);
    EXPECT_EQ(e.x, 0);  // a timer message has no position in the modal source
    e = NextModalEvent();
    EXPECT_EQ(e.type, kEventStylusHeld);
    e = NextModalEvent();
    EXPECT_EQ(e.type, kEventStylusUp);
    EXPECT_EQ(e.x, 11);
    EXPECT_EQ(e.y, 21);
    EXPECT_EQ(state.m_penDown, 0);
    e = NextModalEvent();
    EXPECT_EQ(e.type, kEventNothing);
    EXPECT_EQ(e.keyCount, 0);

    // The loop's state is shared: what the modal source saw is held afterwards.
    backend.Post(HotKey(195));
    NextModalEvent();
    InputEvent loopEvent;
    BuildEvent(kTimer, state, loopEvent);
    EXPECT_EQ(Keys(loopEvent), std::vector<int32_t>{kInputButton3});

    EXPECT_FALSE(QuitRequested());
    backend.PostQuit();
    NextModalEvent();
    EXPECT_TRUE(QuitRequested());
    ClearQuitRequest();
    // Both pointers refer to locals of this test, so they are reset before those go out of scope.
    SetModalInputState(nullptr);
    platform::SetBackend(nullptr);
}
