#include <gtest/gtest.h>

#include <string>

#include "assets/assets.h"
#include "menu_fixture.h"
#include "storage/wide_field.h"

namespace {

// Display points in the middle of each settled entry.
struct EntryCase {
    CMainMenuView::Entry entry;
    int x, y;
    unsigned leadsTo;
};
constexpr EntryCase kEntryCases[] = {
    {CMainMenuView::kNewGame, 23, 250, kScreenGame},
    {CMainMenuView::kOptions, 56, 260, kScreenOptions},
    {CMainMenuView::kScore, 89, 270, kScreenHiScore},
    {CMainMenuView::kHelp, 122, 279, kScreenHelp},
    {CMainMenuView::kName, 218, 250, kScreenNameEntry},
};
constexpr int kExitX = 155, kExitY = 284;

// Steps of 14 per strip plus the pass that moves on to the next, then the ship's and the
// finishing pass: 10 + 9 + 8 + 6 + 6 + 10 strips, 10 for the ship, 7 passes in between and after.
constexpr int kSlideInPasses = 49 + 10 + 7;

using MainMenuTest = MenuScreensTest;

TEST_F(MainMenuTest, StripsSlideInOneAfterTheOtherThenBecomeButtons) {
    Arrive(kScreenTitle, kScreenMainMenu);
    ASSERT_EQ(views.m_current, kScreenMainMenu);
    EXPECT_EQ(menu->m_controlCount, 0);
    // Strip 0 moves first, 14 pixels a pass, while the others wait below the screen.
    std::vector<int32_t> firstStrip = {menu->m_stripSprites[0]->m_y};
    while (g_mainMenuRun.stage == 0) {
        EXPECT_EQ(menu->m_stripSprites[1]->m_y, 320);
        Pass();
        firstStrip.push_back(menu->m_stripSprites[0]->m_y);
    }
    EXPECT_EQ(firstStrip,
              (std::vector<int32_t>{306, 292, 278, 264, 250, 236, 222, 208, 194, 182, 182}));
    int passes = static_cast<int>(firstStrip.size());
    while (menu->m_animating && passes < 500) {
        Pass();
        ++passes;
    }
    EXPECT_EQ(passes, kSlideInPasses);
    EXPECT_EQ(g_mainMenuRun.stage, 0);

    // NEW GAME, OPTIONS, SCORE, HELP, the name, EXIT.
    ASSERT_EQ(menu->m_controlCount, 6);
    const uint16_t order[] = {0, 1, 2, 3, 5, 4};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(menu->m_controls[i]->m_id, order[i]) << i;
    for (int i = 0; i < CMainMenuView::kExit + 1; ++i) EXPECT_EQ(menu->m_stripSprites[i], nullptr);
    EXPECT_EQ(menu->m_shipSprite->m_y, 180);
    EXPECT_EQ(menu->m_stripSprites[CMainMenuView::kName]->m_y, 182);
    // The name strip and the ship stay, with the six buttons.
    EXPECT_EQ(scene->m_sprites.Count(), 8);
    const CButton& exit = *menu->m_buttons[CMainMenuView::kExit];
    EXPECT_EQ(exit.m_sprite.m_x, 140);
    EXPECT_EQ(exit.m_sprite.m_y, 248);
    EXPECT_EQ(exit.m_sprite.m_keyed, 1);
}

TEST_F(MainMenuTest, WithoutMenuAnimationTheButtonsComeOnTheEnteringPass) {
    Start();
    settings->m_menuAnimation = false;
    Arrive(kScreenTitle, kScreenMainMenu);
    EXPECT_EQ(menu->m_animating, 0);
    EXPECT_EQ(menu->m_controlCount, 6);
    EXPECT_EQ(menu->m_shipSprite->m_y, 180);
    // No entry strip ever moved: they went straight from below the screen to buttons.
    EXPECT_EQ(menu->m_stripSprites[0], nullptr);
    EXPECT_EQ(g_mainMenuRun.stage, 0);
    // And it works at once.
    EXPECT_EQ(Tap(kExitX, kExitY), kQuit);
}

TEST_F(MainMenuTest, TapsAndKeysDuringTheSlideInDoNothing) {
    Arrive(kScreenOptions, kScreenMainMenu);
    const int voices = PlayingVoices();
    for (int round = 0; round < 2; ++round) {
        for (const EntryCase& c : kEntryCases) EXPECT_EQ(Tap(c.x, c.y), kConsumed);
        EXPECT_EQ(Tap(kExitX, kExitY), kConsumed);
        Pass(kEventKeys);
    }
    ASSERT_EQ(menu->m_animating, 1);
    EXPECT_EQ(views.m_next, kScreenMainMenu);
    EXPECT_EQ(PlayingVoices(), voices);  // not even a click
    EXPECT_NE(menu->m_shipSprite, nullptr);
}

TEST_F(MainMenuTest, MenuMusicStartsOnlyWhenComingFromTheTitle) {
    Arrive(kScreenTitle, kScreenMainMenu);
    EXPECT_EQ(sound->Take(), (std::vector<HeardSound::Call>{{wav::kMenuMusic.id, true, true}}));
    EXPECT_EQ(PlayingVoices(), 1);
    Settle();
    for (const EntryCase& c : {kEntryCases[1], kEntryCases[2], kEntryCases[3]}) {
        sound->StopAll();
        Tap(c.x, c.y);
        Pass();
        ASSERT_EQ(views.m_current, c.leadsTo);
        sound->StopAll();
        views.Back();
        Pass();
        ASSERT_EQ(views.m_current, kScreenMainMenu);
        EXPECT_EQ(PlayingVoices(), 0) << "back from " << c.leadsTo;
        for (const HeardSound::Call& call : sound->Take())
            EXPECT_NE(call.wave, wav::kMenuMusic.id) << "back from " << c.leadsTo;
        Settle();
    }
}

TEST_F(MainMenuTest, EachEntryClicksTakesTheShipAwayAndGoesToItsScreenRemembered) {
    for (const EntryCase& c : kEntryCases) {
        Arrive(kScreenTitle, kScreenMainMenu);
        Settle();
        sound->StopAll();
        sound->Take();
        Pass(kEventStylusDown, c.x, c.y);
        EXPECT_NE(menu->m_shipSprite, nullptr);
        EXPECT_EQ(Pass(kEventStylusUp, c.x, c.y), kConsumed);
        EXPECT_EQ(menu->m_shipSprite, nullptr) << c.entry;
        EXPECT_EQ(sound->Take(),
                  (std::vector<HeardSound::Call>{{wav::kButtonClick.id, false, false}}));
        EXPECT_EQ(views.m_next, c.leadsTo);
        EXPECT_EQ(views.m_historyDepth, 2);  // the title's start and the menu
        EXPECT_EQ(views.m_history[1], kScreenMainMenu);
        const int visits = standIns[c.leadsTo].entered;
        const int menuSprites = scene->m_sprites.Count();
        Pass();
        EXPECT_EQ(views.m_current, c.leadsTo);
        if (c.leadsTo != kScreenOptions) {
            EXPECT_EQ(standIns[c.leadsTo].entered, visits + 1);
            // Left: no control and no sprite of the menu is anywhere.
            EXPECT_EQ(menuSprites, 7);  // the name strip and six buttons
            EXPECT_EQ(scene->m_sprites.Count(), 0);
        }
        EXPECT_EQ(menu->m_controlCount, 0);
        // Leave whatever came next properly before the next round.
        views.SwitchTo(kScreenHiScore);
        Pass();
        views.m_historyDepth = 0;
    }
}

TEST_F(MainMenuTest, ComingBackSlidesEverythingInAgainShipIncluded) {
    Arrive(kScreenTitle, kScreenMainMenu);
    Settle();
    Tap(kEntryCases[2].x, kEntryCases[2].y);
    Pass();
    views.Back();
    Pass();
    ASSERT_EQ(views.m_current, kScreenMainMenu);
    EXPECT_EQ(menu->m_animating, 1);
    ASSERT_NE(menu->m_shipSprite, nullptr);
    EXPECT_EQ(menu->m_shipSprite->m_y, 320);
    EXPECT_EQ(Settle(), kSlideInPasses);
    EXPECT_EQ(menu->m_controlCount, 6);
    EXPECT_EQ(menu->m_shipSprite->m_y, 180);
}

TEST_F(MainMenuTest, ExitEndsTheProgramAndLeavesTheMenu) {
    Arrive(kScreenTitle, kScreenMainMenu);
    Settle();
    sound->StopAll();
    Pass(kEventStylusDown, kExitX, kExitY);
    EXPECT_EQ(Pass(kEventStylusUp, kExitX, kExitY), kQuit);
    EXPECT_EQ(PlayingVoices(), 1);
    EXPECT_EQ(menu->m_controlCount, 0);
    EXPECT_EQ(menu->m_font, nullptr);
    EXPECT_EQ(scene->m_sprites.Count(), 0);
}

TEST_F(MainMenuTest, KeysAndTapsBesideTheEntriesDoNothing) {
    Arrive(kScreenTitle, kScreenMainMenu);
    Settle();
    const int voices = PlayingVoices();
    EXPECT_EQ(Pass(kEventKeys), kConsumed);
    EXPECT_EQ(Tap(120, 100), kConsumed);  // the sky beside the entries
    // Pressed on an entry, lifted off it: no choice.
    Pass(kEventStylusDown, kEntryCases[0].x, kEntryCases[0].y);
    EXPECT_EQ(Pass(kEventStylusUp, 120, 100), kConsumed);
    EXPECT_EQ(views.m_next, kScreenMainMenu);
    EXPECT_EQ(PlayingVoices(), voices);
    EXPECT_NE(menu->m_shipSprite, nullptr);
}

// The name drawn into the bar: what the text sprite rendered, and whether the bar shows ink.
class MenuNameTest : public MenuScreensTest {
  protected:
    int32_t RenderedHeight(std::u16string_view name) {
        CFont font;
        font.Load(pic::kMenuFont.id, pic::kMenuFont.width, pic::kMenuFont.height, u'0');
        int32_t h = 0;
        for (char16_t ch : name.substr(0, 8))
            h += (ch == u' ' ? font.BlankGlyph()
                             : font.Glyph(static_cast<uint8_t>((ch & 0xFF) - u'0')))
                     .height;
        return h;
    }
    // Pixels of the name bar that differ from the blank bar's picture.
    int Ink() {
        CPicture blank;
        blank.Load(pic::kMenuName.id, pic::kMenuName.width, pic::kMenuName.height);
        int n = 0;
        for (int y = 0; y < blank.m_height; ++y)
            for (int x = 0; x < blank.m_width; ++x)
                n += blank.Pixel(x, y) != menu->m_namePictures[0]->Pixel(x, y);
        return n;
    }
};

TEST_F(MenuNameTest, NamesAreDrawnCutToEightAndWithoutGlyphsBlank) {
    struct Case {
        std::u16string stored;
        std::u16string shown;  // the characters that get a glyph's height
        bool ink;
    } cases[] = {
        {u"NONAME", u"NONAME", true},
        {u"ABCDEFGH", u"ABCDEFGH", true},
        {u"ABCDEFGHI", u"ABCDEFGH", true},
        {u" ", u" ", false},
        {u"a", u"a", false},
        {u"JOaE", u"JOaE", true},
        {u"", u" ", false},  // an empty name shows the blank of the text sprite's start
    };
    Start();
    for (const Case& c : cases) {
        // Nine characters fill the field with no terminator: the text stops at its end.
        std::copy_n(c.stored.begin(), std::min<size_t>(c.stored.size(), 9), settings->m_userName);
        if (c.stored.size() < 9) settings->m_userName[c.stored.size()] = 0;
        Arrive(kScreenHiScore, kScreenMainMenu);
        const CSprite& text = *menu->m_nameText->Sprite();
        EXPECT_EQ(text.m_height, RenderedHeight(c.shown))
            << std::string(c.shown.begin(), c.shown.end());
        EXPECT_EQ(text.m_y, 390 - text.m_height / 2);
        EXPECT_EQ(Ink() > 0, c.ink) << std::string(c.stored.begin(), c.stored.end());
        // Both looks of the bar carry the name.
        Settle();
        EXPECT_EQ(menu->m_buttons[CMainMenuView::kName]->m_sprite.m_picture,
                  menu->m_namePictures[0]);
        views.SwitchTo(kScreenHiScore);
        Pass();
    }
}

}  // namespace
