/*
 * Checks how a view offers input to its controls and keeps its control list in step with the
 * scene's sprites. The fixture registers three fake controls with a view and shows them in a real
 * scene over a headless backend. Each test then calls the view's control methods directly and
 * reads the result from the event, the offer counters, the sprite count and the presented pixels.
 */
#include <gtest/gtest.h>

#include <deque>

#include "graphics/scene.h"
#include "platform/headless/headless_backend.h"
#include "screens/view.h"
#include "widgets/control.h"

namespace {

// Listed as the fixture's first base, so the backend is installed before the scene member is built
// and taken away only after it is destroyed.
struct WithBackend {
    WithBackend() { platform::SetBackend(&backend); }
    ~WithBackend() { platform::SetBackend(nullptr); }
    platform::HeadlessBackend backend{0};
};

// Takes the event when told to and then rewrites it into a notification carrying its id.
class FakeControl : public CControl {
  public:
    FakeControl(uint16_t id, int x) {
        m_id = id;
        m_picture.Create(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int i = 0; i < 4; ++i) m_picture.m_surface->SetPixel(i, y, 0xF800);
        m_sprite.SetPictureDirect(&m_picture, x, 0, false, false, false, 0);
    }
    ~FakeControl() override {
        // The sprite lives in the base class and outlasts m_picture, so its pointer is cleared
        // before the picture goes.
        m_sprite.m_picture = nullptr;
        m_picture.Release();
    }
    uint8_t HandleInput(InputEvent& e) override {
        // Counted before the accept check, so a refused offer counts too.
        ++offered;
        if (!accept) return 0;
        e.type = kEventButtonActivated;
        e.controlId = m_id;
        return 1;
    }
    uint8_t HitTest(int32_t, int32_t) override { return 0; }
    bool accept = false;
    int offered = 0;
    CPicture m_picture;
};

class PlainView : public CView {
  public:
    void Enter() override {}
    void Leave() override {}
    int Process(InputEvent&) override { return 0; }
};

class ViewControlsTest : public WithBackend, public ::testing::Test {
  protected:
    ViewControlsTest() : scene(1, 3, 240, 320) {
        view.m_scene = &scene;
        for (uint16_t id = 1; id <= 3; ++id) {
            // Ids 1 to 3 sit at x 10, 20 and 30, so controls[i] has id i + 1.
            view.AddControl(&controls.emplace_back(id, id * 10));
            view.ShowControl(&controls.back(), CView::kControlLayer);
        }
    }
    CScene scene;
    PlainView view;
    // A deque, because the view keeps pointers to the controls and emplace_back must not move the
    // earlier ones.
    std::deque<FakeControl> controls;
};

}  // namespace

TEST_F(ViewControlsTest, FirstControlThatTakesTheEventWinsAndIsDrawnAtOnce) {
    InputEvent event;
    event.type = kEventStylusDown;
    EXPECT_EQ(view.OfferToControls(event), 0);
    EXPECT_EQ(event.type, kEventStylusDown);  // untouched when nobody takes it
    EXPECT_EQ(backend.presentCount, 0);

    controls[1].accept = controls[2].accept = true;
    // The refused offer above has already raised the counters.
    for (auto& c : controls) c.offered = 0;
    EXPECT_EQ(view.OfferToControls(event), 1);
    EXPECT_EQ(event.type, kEventButtonActivated);
    EXPECT_EQ(event.controlId, 2);
    EXPECT_EQ(controls[0].offered, 1);
    EXPECT_EQ(controls[1].offered, 1);
    EXPECT_EQ(controls[2].offered, 0);  // after the taker: never sees it
    EXPECT_EQ(backend.presentCount, 1);
    // Control 2 sits at display (20, 0): the view's top edge, near its right end.
    EXPECT_EQ(backend.ViewPixel(319, 20), 0xF800);
}

TEST_F(ViewControlsTest, ShowAddsOnlyVisibleControlsAndRemoveKeepsTheListDense) {
    EXPECT_EQ(scene.m_sprites.Count(), 3);
    EXPECT_EQ(controls[0].m_sprite.m_layer, CView::kControlLayer);
    FakeControl hidden(9, 100);
    hidden.m_visible = 2;  // any value but 1 keeps it out of the scene
    view.AddControl(&hidden);
    view.ShowControl(&hidden, CView::kControlLayer);
    EXPECT_EQ(scene.m_sprites.Count(), 3);
    EXPECT_EQ(view.m_controlCount, 4);

    // Four controls are listed but only three have sprites; removing the first leaves three and
    // two.
    view.RemoveControl(0);
    EXPECT_EQ(view.m_controlCount, 3);
    EXPECT_EQ(view.m_controls[0], &hidden);  // the last one took the freed place
    EXPECT_EQ(scene.m_sprites.Count(), 2);
    view.RemoveControl(7);  // out of range: nothing happens
    EXPECT_EQ(view.m_controlCount, 3);
}

TEST_F(ViewControlsTest, ClearEmptiesTheWholeSceneListAndAddStopsAtForty) {
    // A sprite that belongs to no control, to show that clearing takes it as well.
    CSprite other;
    scene.AddSprite(&other, 5);
    view.ClearControls();
    EXPECT_EQ(scene.m_sprites.Count(), 0);
    EXPECT_EQ(view.m_controlCount, 0);
    // The same control is added each time, so repeats take up places too, and 45 tries overrun the
    // limit.
    for (int i = 0; i < 45; ++i) view.AddControl(&controls[0]);
    EXPECT_EQ(view.m_controlCount, CView::kMaxControls);
}
