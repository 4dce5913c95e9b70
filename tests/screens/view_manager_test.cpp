/*
 * Drives a CViewManager one pass at a time and compares the calls its screens receive with a
 * literal log. Five logging screens sit at numbers 0, 1, 5, 7 and 12, so the gaps serve as
 * unregistered numbers. Start enters a screen at once, while SwitchTo, GoTo and Back only set the
 * next number, and the change shows at the start of the following pass. Refused requests are read
 * back from the message boxes that the headless backend collects.
 */
#include "screens/view_manager.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "screens/view.h"

namespace {

// A screen that writes what happens to it into a shared log.
class LogView : public CView {
  public:
    LogView(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}
    void Enter() override { m_log.push_back(m_name + ".Enter"); }
    void Leave() override { m_log.push_back(m_name + ".Leave"); }
    int Process(InputEvent& e) override {
        m_log.push_back(m_name + ".Process " + std::to_string(e.type));
        // Runs in the middle of the manager's pass, so a test can request a change while this
        // screen is still being processed.
        if (onProcess) onProcess();
        return result;
    }
    int result = 1;
    std::function<void()> onProcess;

  private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class ViewManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        backend.messageBoxesToStderr = false;
        platform::SetBackend(&backend);
        for (unsigned n : {0u, 1u, 5u, 7u, 12u})
            manager.AddView(&views.emplace_back("v" + std::to_string(n), log), n);
    }
    // The backend is a member of the fixture, so the global pointer to it is cleared before it is
    // destroyed.
    void TearDown() override { platform::SetBackend(nullptr); }
    // Valid only for numbers registered in SetUp; an unused slot holds null.
    LogView& View(unsigned n) { return *static_cast<LogView*>(manager.m_views[n]); }
    int Pass(int type = kEventNothing) {
        InputEvent e;
        e.type = type;
        return manager.Process(e);
    }

    platform::HeadlessBackend backend{0};
    std::vector<std::string> log;
    std::deque<LogView> views;  // stable addresses
    CViewManager manager;
};

}  // namespace

TEST_F(ViewManagerTest, ChangeRequestedInOnePassHappensAtTheStartOfTheNext) {
    manager.Start(12);
    View(12).onProcess = [&] { manager.SwitchTo(0); };
    Pass(kEventStylusDown);
    View(12).onProcess = nullptr;
    EXPECT_EQ(manager.m_current, 12);  // still current in the requesting pass
    Pass(kEventNothing);
    // The second pass was given kEventNothing, logged as 0, yet v0 sees type 20: the first Process
    // after a change carries that type instead, and the next pass is back to 0.
    EXPECT_EQ(log, (std::vector<std::string>{"v12.Enter", "v12.Process 1", "v12.Leave", "v0.Enter",
                                             "v0.Process 20"}));
    log.clear();
    Pass(kEventNothing);
    EXPECT_EQ(log, std::vector<std::string>{"v0.Process 0"});
}

TEST_F(ViewManagerTest, GoToRemembersAndBackReturns) {
    manager.Start(1);
    manager.GoTo(5, 1);
    EXPECT_EQ(manager.m_previous, 1);
    EXPECT_EQ(manager.m_next, 5);
    Pass();
    manager.Back();
    EXPECT_EQ(manager.m_previous, 5);
    EXPECT_EQ(manager.m_next, 1);
    Pass();
    EXPECT_EQ(manager.m_current, 1);
    EXPECT_EQ(manager.m_historyDepth, 0);
}

TEST_F(ViewManagerTest, BackWithNothingToGoBackToStays) {
    manager.Start(7);
    manager.Back();
    // With an empty history the next number stays equal to the current one, so the following pass
    // sees no change.
    EXPECT_EQ(manager.m_next, 7);
    log.clear();
    Pass();
    EXPECT_EQ(log, std::vector<std::string>{"v7.Process 0"});  // no Leave/Enter
    EXPECT_EQ(manager.m_historyDepth, 0);
}

TEST_F(ViewManagerTest, LaterOfTwoRequestsWinsAndOwnNumberChangesNothing) {
    manager.Start(0);
    manager.GoTo(5, 1);
    manager.GoTo(7, 1);
    // Only the last target is kept, so screen 5 is never entered, but both return numbers stay in
    // the history.
    EXPECT_EQ(manager.m_historyDepth, 2);  // each request pushed
    log.clear();
    Pass();
    EXPECT_EQ(log, (std::vector<std::string>{"v0.Leave", "v7.Enter", "v7.Process 20"}));
    log.clear();
    manager.SwitchTo(7);
    Pass();
    EXPECT_EQ(log, std::vector<std::string>{"v7.Process 0"});
}

TEST_F(ViewManagerTest, HistoryKeepsNineteenAndLosesFurtherPushes) {
    for (int i = 1; i <= 25; ++i) manager.Push(static_cast<uint8_t>(i));
    EXPECT_EQ(manager.m_historyDepth, 19);
    // Pushes 1 to 19 fill slots 0 to 18. Each later push overwrites slot 19 without raising the
    // depth, so 25 is left there and the first Pop returns 19 from slot 18.
    EXPECT_EQ(manager.m_history[19], 25);
    for (int i = 19; i >= 1; --i) EXPECT_EQ(manager.Pop(), i);
    EXPECT_EQ(manager.m_historyDepth, 0);
}

TEST_F(ViewManagerTest, QuitResultLeavesTheScreenOnce) {
    manager.Start(0);
    View(0).result = 2;
    EXPECT_EQ(Pass(), 2);
    // Leave follows Process within the same pass, before the result 2 reaches the caller.
    EXPECT_EQ(log, (std::vector<std::string>{"v0.Enter", "v0.Process 0", "v0.Leave"}));
}

TEST_F(ViewManagerTest, RefusedRequestsShowTheirMessage) {
    manager.Start(0);
    manager.AddView(&views.front(), 20);
    manager.Start(3);
    manager.SwitchTo(9);
    manager.GoTo(19, 1);
    manager.GoTo(250, 1);
    std::vector<std::string> texts;
    for (const auto& box : backend.MessageBoxes()) texts.push_back(box.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "More views than are permited", "This view is not added to View List",
                         "Not such View in View List", "Not such View in View List",
                         "Not such View in View List"}));
    EXPECT_EQ(manager.m_current, 0);
    EXPECT_EQ(manager.m_next, 0);
    // Both GoTo calls passed 1 as the return number, so this 0 is the current screen's number and
    // not that argument.
    EXPECT_EQ(manager.m_previous, 0);  // set even though the request was dropped
    EXPECT_EQ(manager.m_historyDepth, 0);
    EXPECT_EQ(manager.m_views[3], nullptr);
}
