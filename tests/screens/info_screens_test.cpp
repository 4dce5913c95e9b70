// The help guide, the credits roll and the about panel, driven pass by pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "assets/assets.h"
#include "graphics/transforms.h"
#include "screen_fixture.h"
#include "screens/about_view.h"
#include "screens/credits_view.h"
#include "screens/help_view.h"
#include "screens/screen_table.h"

namespace {

// The colour ranges of the test pictures do not overlap: the background gives 0x8000 to 0x87C8,
// the pages 38897 to 41110, the about panel 0x0400 to 0x071D, and the buttons lie outside all
// three. One matching pixel therefore tells which picture is on top there.
uint16_t BackgroundPixel(int x, int y) {
    return static_cast<uint16_t>(0x8000 | ((x * 7 + y) & 0x7FFF));
}
// Neighbouring pages differ by 97 at the same point, so a page that failed to turn is noticed.
uint16_t PagePixel(uint32_t page, int x, int y) {
    return static_cast<uint16_t>(page * 97 + x * 3 + y * 5);
}
uint16_t AboutPixel(int x, int y) {
    return static_cast<uint16_t>(0x0400 | (x + 2 * y));
}
constexpr uint16_t kIdle = 0x0100, kPressed = 0xF000;  // plus the button's id
constexpr uint16_t kInk = 0xFFFF;                      // credit lines: ink inside, key round it

struct Place {
    int x, y, width, height;
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
};
// Display coordinates. Both the taps and the pixel checks use them, so they have to agree with
// where the screens put their buttons and the page.
constexpr Place kOk{204, 10, 30, 50}, kCredits{204, 62, 30, 124}, kNext{155, 17, 36, 16},
    kPrevious{17, 17, 36, 16}, kAbout{204, 188, 30, 100}, kPage{51, 35, 142, 262};

// One fixture serves all three screens because the guide leads to the other two and they lead back
// to it. It holds the views itself and registers them by reference.
class InfoScreensTest : public ScreenTest {
  protected:
    InfoScreensTest() {
        std::map<uint32_t, TestPicture> pictures = {
            {pic::kHelpBackground.id, MakeTestPicture(240, 320, BackgroundPixel)},
            {pic::kAboutPanel.id, MakeTestPicture(196, 302, AboutPixel)},
        };
        const struct {
            assets::Picture idle;
            uint16_t id;
        } buttons[] = {{pic::kHelpOk, 0},
                       {pic::kHelpCredits, 1},
                       {pic::kHelpNext, 2},
                       {pic::kHelpPrevious, 3},
                       {pic::kHelpAbout, 4}};
        for (const auto& b : buttons) {
            const uint16_t id = b.id;
            pictures[b.idle.id] = MakeTestPicture(b.idle.width, b.idle.height,
                                                  [id](int, int) { return uint16_t(kIdle + id); });
            // The pressed picture of a button has the id right after its idle one.
            pictures[b.idle.id + 1] = MakeTestPicture(
                b.idle.width, b.idle.height, [id](int, int) { return uint16_t(kPressed + id); });
        }
        for (uint32_t page = 401; page <= 406; ++page)
            pictures[page] =
                MakeTestPicture(142, 262, [page](int x, int y) { return PagePixel(page, x, y); });
        for (const assets::Picture& line : kLines)
            pictures[line.id] = MakeTestPicture(line.width, line.height, [](int x, int y) {
                // Column 0 and row 0 hold the key colour 0, so a line's corner must stay
                // see-through while any point further in is ink.
                return x == 0 || y == 0 ? uint16_t(0) : kInk;
            });
        Install(pictures);
        help = std::make_unique<CHelpView>(sound.get());
        credits = std::make_unique<CCreditsView>();
        about = std::make_unique<CAboutView>(&animations, settings.get(), sound.get());
        Add(*help, kScreenHelp);
        Add(*credits, kScreenCredits);
        Add(*about, kScreenAbout);
    }

    // Opens the guide from the stand-in screen; the first pass draws it.
    void OpenHelp() {
        views.GoTo(kScreenHelp, 1);
        Pass();
        ASSERT_EQ(views.m_current, kScreenHelp);
        // Reading the counts also starts them afresh, so a test hears only what it does after
        // opening. A failed ASSERT above leaves only this helper, and the test body still goes on.
        Sounds();
    }
    void TapOn(const Place& p) { Tap(p.CentreX(), p.CentreY()); }
    // The page the player sees, checked at a few points; empty when it matches.
    std::string PageShown(uint32_t page) {
        // The first two points are opposite corners of the 142 by 262 page, which catches a page
        // that is shifted or cut short.
        for (auto [x, y] : {std::pair{0, 0}, {141, 261}, {70, 130}, {3, 200}})
            if (Shown(kPage.x + x, kPage.y + y) != PagePixel(page, x, y))
                return "page " + std::to_string(page) + " not shown at " + std::to_string(x) + "," +
                       std::to_string(y);
        return {};
    }

    static constexpr assets::Picture kLines[] = {
        pic::kCreditsLine0, pic::kCreditsLine1, pic::kCreditsLine2, pic::kCreditsLine3,
        pic::kCreditsLine4, pic::kCreditsLine5, pic::kCreditsLine6, pic::kCreditsLine7,
        pic::kCreditsLine8, pic::kCreditsLine9, pic::kCreditsLine10};
    // The display x at which each line starts, in the order of kLines. Moving up the screen means
    // a falling x, and lines from 240 on start beyond the display.
    static constexpr int32_t kStartX[] = {220, 240, 260, 300, 320, 360, 380, 420, 440, 480, 500};

    std::unique_ptr<CHelpView> help;
    std::unique_ptr<CCreditsView> credits;
    std::unique_ptr<CAboutView> about;
};

}  // namespace

// ---- Help -----------------------------------------------------------------------------------

using HelpViewTest = InfoScreensTest;

TEST_F(HelpViewTest, FirstPassShowsTheBackgroundTheButtonsAndTheFirstPage) {
    OpenHelp();
    // The page covers x 51 to 192 and y 35 to 296, so (50, 34) and (193, 297) lie just outside two
    // opposite corners of it.
    for (auto [x, y] : {std::pair{0, 0}, {239, 319}, {50, 34}, {193, 297}, {100, 310}})
        EXPECT_EQ(Shown(x, y), BackgroundPixel(x, y)) << x << "," << y;
    const struct {
        Place place;
        uint16_t id;
    } buttons[] = {{kOk, 0}, {kCredits, 1}, {kNext, 2}, {kPrevious, 3}, {kAbout, 4}};
    for (const auto& b : buttons) {
        // Both end corners are checked, so a button of the wrong size fails as well as one in the
        // wrong place.
        EXPECT_EQ(Shown(b.place.x, b.place.y), kIdle + b.id) << b.id;
        EXPECT_EQ(Shown(b.place.x + b.place.width - 1, b.place.y + b.place.height - 1),
                  kIdle + b.id)
            << b.id;
    }
    EXPECT_EQ(PageShown(401), "");
    EXPECT_EQ(help->m_page, 401);
    EXPECT_EQ(help->m_controlCount, 5);
    EXPECT_EQ(scene.m_sprites.Count(), 6);
    EXPECT_EQ(help->m_pageSprite->m_layer, 2);
}

TEST_F(HelpViewTest, EachNextPageShowsTheHalfMixThenTheNewPage) {
    OpenHelp();
    for (uint32_t page = 402; page <= 406; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        // The lift comes 20 ms from now; look 75 ms into the pause that follows it.
        std::vector<uint16_t> mid;
        // The tap does not return until the pause is over, so the half mix can only be seen by a
        // watcher set up beforehand. It samples every seventh row and every fifth column.
        m_backend.WatchAt(m_backend.Now() + 20 + 75, [&] {
            for (int y = 0; y < kPage.height; y += 7)
                for (int x = 0; x < kPage.width; x += 5)
                    mid.push_back(Shown(kPage.x + x, kPage.y + y));
        });
        const uint64_t before = m_backend.Now();
        TapOn(kNext);
        EXPECT_EQ(help->m_page, static_cast<int32_t>(page));
        EXPECT_EQ(Sounds(), (Played{.clicks = 1, .pages = 1}));
        // The tap itself takes 20 ms, and the pause with the mixed page comes on top.
        EXPECT_GE(m_backend.Now() - before, 20u + CHelpView::kMixMs);
        // If the watcher never ran, mid is empty and the indexing below would read past its end.
        ASSERT_FALSE(mid.empty()) << "the pause was not seen";
        size_t i = 0;
        // These loops must keep the order and strides of the watcher's loops, since i alone pairs
        // a sample with its point.
        for (int y = 0; y < kPage.height; y += 7)
            for (int x = 0; x < kPage.width; x += 5, ++i)
                ASSERT_EQ(mid[i], Average565(PagePixel(page, x, y), PagePixel(page - 1, x, y)))
                    << x << "," << y;
        EXPECT_EQ(PageShown(page), "");
        // The blend must be off again after the turn, or the new page would go on being mixed when
        // drawn.
        EXPECT_EQ(help->m_pageSprite->m_blend, 0);
    }
    // Five page turns leave no extra sprite behind in the scene.
    EXPECT_EQ(scene.m_sprites.Count(), 6);
}

TEST_F(HelpViewTest, PreviousPageTurnsBackTheSameWay) {
    OpenHelp();
    TapOn(kNext);
    TapOn(kNext);
    Sounds();
    // Two taps on next have led from 401 to 403, so one step back is 402, a page with neighbours
    // on both sides.
    TapOn(kPrevious);
    EXPECT_EQ(help->m_page, 402);
    EXPECT_EQ(Sounds(), (Played{.clicks = 1, .pages = 1}));
    EXPECT_EQ(PageShown(402), "");
}

// At the first and the last page the arrow that leads out only clicks: no page sound, no pause,
// nothing presented beyond the button itself.
TEST_F(HelpViewTest, ArrowsBeyondTheFirstAndLastPageOnlyClick) {
    const struct {
        // Taps on next that lead from 401 to the page under test: five of them reach 406.
        int nextTaps;
        Place arrow;
        uint32_t page;
    } cases[] = {{0, kPrevious, 401}, {5, kNext, 406}};
    for (const auto& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page));
        OpenHelp();
        for (int i = 0; i < c.nextTaps; ++i) TapOn(kNext);
        // The sounds and presents of the walk to this page are dropped here, so that the checks
        // below see the one arrow tap alone.
        Sounds();
        m_backend.presents.clear();
        const uint64_t before = m_backend.Now();
        TapOn(c.arrow);
        EXPECT_EQ(help->m_page, static_cast<int32_t>(c.page));
        EXPECT_EQ(Sounds(), (Played{.clicks = 1, .pages = 0}));
        // Exactly the time of the tap itself. A page turn would add the mix pause.
        EXPECT_EQ(m_backend.Now() - before, 20u);
        for (const auto& present : m_backend.presents)
            for (const platform::Rect& r : present)
                EXPECT_EQ(r, R(c.arrow.x, c.arrow.y, c.arrow.x + c.arrow.width,
                               c.arrow.y + c.arrow.height));
        EXPECT_EQ(PageShown(c.page), "");
        TapOn(kOk);
        Pass();
        ASSERT_EQ(views.m_current, kStubScreen);
    }
}

TEST_F(HelpViewTest, KeysAndTapsOffTheButtonsDoNothing) {
    OpenHelp();
    // The guide reports the keys as consumed although they change nothing, so the result alone
    // does not show that a key had an effect.
    for (int32_t key : {kInputLeft, kInputRight, kInputUp, kInputDown, kInputAction, kInputButton1,
                        kInputButton2, kInputButton3, kInputButton4})
        EXPECT_EQ(Keys(key), kConsumed);
    Tap(kPage.CentreX(), kPage.CentreY());
    // Pressed on next, lifted on the page.
    Pass(kEventStylusDown, kNext.CentreX(), kNext.CentreY());
    Pass(kEventStylusUp, kPage.CentreX(), kPage.CentreY());
    EXPECT_EQ(help->m_page, 401);
    // Not even a click: the press on next makes no sound unless the lift comes on the button too.
    EXPECT_EQ(Sounds(), Played{});
    EXPECT_EQ(views.m_current, kScreenHelp);
    // While m_next equals m_current, no change of screen is waiting for the next pass.
    EXPECT_EQ(views.m_next, kScreenHelp);
}

// Credits and about are remembered, so a tap there comes back here, to the first page again.
TEST_F(HelpViewTest, CreditsAndAboutComeBackToTheFirstPage) {
    const struct {
        Place button;
        unsigned screen;
    } cases[] = {{kCredits, kScreenCredits}, {kAbout, kScreenAbout}};
    // Opened once for both cases, because closing the credits or the about panel enters the guide
    // again.
    OpenHelp();
    for (const auto& c : cases) {
        SCOPED_TRACE("screen " + std::to_string(c.screen));
        // Moves on to page 403, so that finding 401 after the return proves the guide began anew.
        TapOn(kNext);
        TapOn(kNext);
        Sounds();
        TapOn(c.button);
        EXPECT_EQ(Sounds().clicks, 1);
        // The tap only asks for the screen. The change itself happens in the next pass.
        EXPECT_EQ(views.m_next, c.screen);
        Pass();
        ASSERT_EQ(views.m_current, c.screen);
        EXPECT_EQ(help->m_pageSprite, nullptr);
        // The press asks to go back and the pass with the lift carries it out, so no further Pass
        // is needed. The point is outside the about panel and off the guide's buttons.
        Tap(5, 5);
        ASSERT_EQ(views.m_current, kScreenHelp);
        EXPECT_EQ(help->m_page, 401);
        EXPECT_EQ(PageShown(401), "");
    }
    TapOn(kOk);
    Pass();
    EXPECT_EQ(views.m_current, kStubScreen);
}

TEST_F(HelpViewTest, OkGoesBackAndTheGuideCanBeOpenedAgain) {
    for (int visit = 1; visit <= 3; ++visit) {
        OpenHelp();
        TapOn(kNext);
        Sounds();
        TapOn(kOk);
        EXPECT_EQ(Sounds(), (Played{.clicks = 1, .pages = 0}));
        Pass();
        ASSERT_EQ(views.m_current, kStubScreen);
        EXPECT_EQ(stub.enters, visit + 1);
        EXPECT_EQ(views.m_historyDepth, 0);
        // Leaving took everything out of the scene.
        EXPECT_EQ(scene.m_sprites.Count(), 0);
        EXPECT_EQ(help->m_controlCount, 0);
        EXPECT_EQ(help->m_pageSprite, nullptr);
        EXPECT_EQ(help->m_okButton, nullptr);
    }
}

// ---- Credits --------------------------------------------------------------------------------

class CreditsViewTest : public InfoScreensTest {
  protected:
    void OpenCredits() {
        views.GoTo(kScreenCredits, 1);
        Pass();  // enters and takes the first step
        ASSERT_EQ(views.m_current, kScreenCredits);
    }
    // The next step: more than 50 ms after the last.
    void Step() {
        // The pass accounts for the other 10 ms: 50 + 1 - 10 = 41 ms of sleep and 10 ms in the
        // pass make 51.
        m_backend.Sleep(CCreditsView::kStepMs + 1 - 10);
        Pass();
    }
    // Usable only while the credits are open, since leaving them sets the line sprites to null.
    CSprite& Line(int i) { return *credits->m_lineSprites[i]; }
    // Where line i is seen: a point inside its ink at display row x.
    uint16_t InkShown(int i, int x) { return Shown(x + 5, Line(i).m_y + 40); }
};

TEST_F(CreditsViewTest, EnteringPlacesTheLinesBelowTheViewAndDrawsNothingYet) {
    OpenCredits();
    for (int i = 0; i < CCreditsView::kLines; ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        // The first step has moved every line up by 2.
        EXPECT_EQ(Line(i).m_x, kStartX[i] - 2);
        // The lines may differ in height, but all of them end at the same display y.
        EXPECT_EQ(Line(i).m_y + Line(i).m_height, 260);
        EXPECT_EQ(Line(i).m_keyed, 1);
        EXPECT_EQ(Line(i).m_key, 0);
    }
    for (int y = 0; y < 320; y += 3)
        for (int x = 0; x < 240; x += 3) ASSERT_EQ(Shown(x, y), 0) << x << "," << y;
    // The line sprites exist, yet none is in the scene: the credits view draws them itself.
    EXPECT_EQ(scene.m_sprites.Count(), 0);
}

// Each row band's opacity, at the edges of the bands: the line is drawn where it stands and then
// moves up by 2.
TEST_F(CreditsViewTest, EachRowIsDrawnWithItsBandsOpacity) {
    OpenCredits();
    CSurface black(20, 1);
    CSurface ink(20, 1);
    ink.Fill(kInk);
    // Gets the expected colour from the blit routine itself, so its rounding need not be repeated
    // here. The surface is blackened before each use because the blit mixes with what is already
    // there.
    auto blended = [&](float opacity) {
        black.Fill(0);
        BlitKeyedAlpha(ink, black, 0, 0, Rect{0, 0, 20, 1}, 0, opacity);
        return black.Pixel(5, 0);
    };
    const struct {
        // The cases fit bands of ten rows. Coming in, the tenths are (219 - x) / 10 + 1 in whole
        // numbers, so x 150 gives 6 + 1, or 0.7. Going out they are x / 10, so 89 gives 0.8.
        // Between them, 129 to 100 is opaque, and from 9 down nothing is drawn.
        int32_t x;
        float opacity;  // 0 not drawn, 1 opaque
    } cases[] = {{220, 0},    {219, 0.1f}, {210, 0.1f}, {209, 0.2f}, {200, 0.2f},
                 {199, 0.3f}, {150, 0.7f}, {140, 0.8f}, {139, 0.9f}, {130, 0.9f},
                 {129, 1},    {100, 1},    {99, 0.9f},  {90, 0.9f},  {89, 0.8f},
                 {20, 0.2f},  {19, 0.1f},  {10, 0.1f},  {9, 0},      {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.x));
        for (int i = 1; i < CCreditsView::kLines; ++i) Line(i).m_x = 300;
        Line(0).m_x = c.x;
        Step();
        const uint16_t expected = c.opacity == 0 ? 0 : c.opacity == 1 ? kInk : blended(c.opacity);
        EXPECT_EQ(InkShown(0, c.x), expected);
        EXPECT_EQ(Line(0).m_x, c.x - 2);
        // The key round the ink stays black whatever the band.
        EXPECT_EQ(Shown(c.x, Line(0).m_y), 0);
        // The back buffer is black again for the next step.
        EXPECT_EQ(Back().Pixel(std::max(c.x, 0) + 5, Line(0).m_y + 40), 0);
    }
    // Neighbouring bands have to give different pixels, or the cases above could not tell one band
    // from the next.
    EXPECT_NE(blended(0.1f), blended(0.2f));
    EXPECT_NE(blended(0.9f), kInk);
}

// The lines keep their distances, so what the player sees repeats every 291 steps, though the
// lines that started below row 220 only join the cycle on their first way round.
TEST_F(CreditsViewTest, TheRollStepsEveryFiftyOneMsAndRepeatsAfter291Steps) {
    OpenCredits();
    m_backend.Sleep(CCreditsView::kStepMs - 10);
    Pass();  // 50 ms after the first step: too early
    EXPECT_EQ(Line(0).m_x, 218);
    // Folds the pixels, in order, into one number, so that 582 whole frames need not be kept for
    // the comparison.
    auto frameHash = [this] {
        uint64_t h = 1469598103934665603ull;
        for (uint16_t px : m_backend.ViewFrame()) h = (h ^ px) * 1099511628211ull;
        return h;
    };
    // The entry at index s is the frame after step s + 1.
    std::vector<uint64_t> frames = {frameHash()};  // after step 1
    std::vector<int> firstSeen(CCreditsView::kLines, 0);
    for (int step = 2; step <= 2 * 291; ++step) {
        // The positions are taken before the step, because a step draws each line where it stands
        // and only then moves it.
        std::vector<int32_t> at;
        for (int i = 0; i < CCreditsView::kLines; ++i) at.push_back(Line(i).m_x);
        Step();
        frames.push_back(frameHash());
        for (int i = 0; i < CCreditsView::kLines; ++i)
            if (!firstSeen[i] && at[i] < 220 && at[i] >= 0 && InkShown(i, at[i]) != 0)
                firstSeen[i] = step;
        if (step == 291) {
            EXPECT_EQ(Line(0).m_x, 220);
        }
    }
    EXPECT_EQ(firstSeen[0], 2);
    EXPECT_EQ(firstSeen[1], 12);
    EXPECT_EQ(firstSeen[10], 142);
    for (size_t s = 0; s < 291; ++s) ASSERT_EQ(frames[s], frames[s + 291]) << "step " << s + 1;
    // Without this, a picture that never changed would pass the comparison above.
    EXPECT_NE(frames[1], frames[2]);
}

TEST_F(CreditsViewTest, ALineAt360AboveTheTopStartsAgainBelow) {
    OpenCredits();
    Line(0).m_x = -358;
    Step();
    // The line rests at -360 for one step. The wrap comes with the step after it, in place of a
    // move to -362.
    EXPECT_EQ(Line(0).m_x, -360);
    Step();
    EXPECT_EQ(Line(0).m_x, 220);
}

TEST_F(CreditsViewTest, ATapGoesBackAndTheRollStartsAgain) {
    OpenCredits();
    for (int i = 0; i < 40; ++i) Step();
    for (int32_t key : {kInputUp, kInputAction, kInputButton4}) EXPECT_EQ(Keys(key), kConsumed);
    // The lift is consumed without leaving. It is the press that goes back.
    EXPECT_EQ(Pass(kEventStylusUp, 100, 100), kConsumed);
    EXPECT_EQ(views.m_next, kScreenCredits);
    EXPECT_EQ(Pass(kEventStylusDown, 100, 100), kConsumed);
    EXPECT_EQ(views.m_next, kStubScreen);
    Pass();
    ASSERT_EQ(views.m_current, kStubScreen);
    EXPECT_EQ(credits->m_lineSprites[0], nullptr);
    // Leaving the credits is silent, with neither a click nor a page sound.
    EXPECT_EQ(Sounds(), Played{});
    OpenCredits();
    EXPECT_EQ(Line(0).m_x, 218);
    EXPECT_EQ(Line(10).m_x, 498);
}

// ---- About ----------------------------------------------------------------------------------

class AboutViewTest : public InfoScreensTest {
  protected:
    // From the guide, as the player gets there.
    void OpenAbout() {
        OpenHelp();
        TapOn(kAbout);
        // The tap on the guide's button gives the click alone. The page sound follows in the next
        // pass, when the panel is entered, and is left for the test to count.
        EXPECT_EQ(Sounds(), (Played{.clicks = 1, .pages = 0}));
        Pass();
        ASSERT_EQ(views.m_current, kScreenAbout);
    }
};

TEST_F(AboutViewTest, EnteringAndLeavingEachPlayThePageSoundOnce) {
    OpenAbout();
    EXPECT_EQ(Sounds(), (Played{.clicks = 0, .pages = 1}));
    // Well outside the panel.
    EXPECT_EQ(Pass(kEventStylusDown, 2, 318), kConsumed);
    // The page sound comes with the press, while the change back to the guide waits for the pass
    // with the lift. That pass adds no sound.
    EXPECT_EQ(Sounds(), (Played{.clicks = 0, .pages = 1}));
    Pass(kEventStylusUp, 2, 318);
    EXPECT_EQ(views.m_current, kScreenHelp);
    EXPECT_EQ(Sounds(), Played{});
}

// The panel shows over the guide, which stays visible round it, whether or not the menu
// animation first brings the display up to date.
TEST_F(AboutViewTest, ThePanelShowsOverThePreviousScreen) {
    for (bool animation : {true, false}) {
        SCOPED_TRACE(animation ? "menu animation on" : "menu animation off");
        settings->m_menuAnimation = animation;
        CAnimatedSprite spinning;
        animations.Add(&spinning);
        OpenAbout();
        // Opening the panel must have emptied the animation list. The list was given the address
        // of a local sprite that ends with this round of the loop.
        EXPECT_EQ(animations.m_sprites.Count(), 0);
        // The panel lies at (23, 9) and is 196 by 302, so it covers x 23 to 218 and y 9 to 310.
        for (auto [x, y] : {std::pair{0, 0}, {195, 301}, {100, 150}})
            EXPECT_EQ(Shown(23 + x, 9 + y), AboutPixel(x, y)) << x << "," << y;
        for (auto [x, y] : {std::pair{22, 9}, {23, 8}, {219, 311}, {218, 312}, {5, 200}})
            EXPECT_EQ(Shown(x, y), BackgroundPixel(x, y)) << x << "," << y;
        // The panel hides the left part of the OK button. This point, at x 224, is in the strip
        // still showing to its right.
        EXPECT_EQ(Shown(kOk.x + 20, kOk.y + 2), kIdle + 0);
        // A press on the panel itself closes it too. The lift then reaches the guide on its page,
        // where there is no button to set off.
        Tap(120, 160);
        ASSERT_EQ(views.m_current, kScreenHelp);
        TapOn(kOk);
        Pass();
        ASSERT_EQ(views.m_current, kStubScreen);
    }
}

TEST_F(AboutViewTest, OnlyAStylusDownIsConsumed) {
    OpenAbout();
    EXPECT_EQ(Pass(), kNotConsumed);
    EXPECT_EQ(Pass(kEventStylusUp, 100, 100), kNotConsumed);
    EXPECT_EQ(Pass(kEventStylusHeld, 100, 100), kNotConsumed);
    EXPECT_EQ(Keys(kInputAction), kNotConsumed);
    EXPECT_EQ(Keys(kInputButton1), kNotConsumed);
    EXPECT_EQ(views.m_next, kScreenAbout);
    EXPECT_EQ(Pass(kEventStylusDown, 100, 100), kConsumed);
    EXPECT_EQ(views.m_next, kScreenHelp);
}

// ---- The table that makes them --------------------------------------------------------------

TEST(ScreenTable, ListsTheScreensInTheGameControllersCreationOrder) {
    const std::vector<unsigned> order = {8, 0, 12, 10, 7, 3, 11, 4, 5, 14};
    std::vector<unsigned> listed;
    for (const ScreenMaker& maker : ScreenTable()) listed.push_back(maker.number);
    // Needed because the expected list is filtered by what is listed: a missing screen would drop
    // out of both lists unnoticed.
    for (unsigned n : {kScreenHelp, kScreenCredits, kScreenAbout})
        EXPECT_NE(std::find(listed.begin(), listed.end(), n), listed.end()) << n;
    std::vector<unsigned> expected;
    std::copy_if(order.begin(), order.end(), std::back_inserter(expected), [&](unsigned n) {
        return std::find(listed.begin(), listed.end(), n) != listed.end();
    });
    // Screens of the order may be absent from the table, but a number listed twice, out of order
    // or unknown to the order makes the lists differ.
    EXPECT_EQ(listed, expected);
}
