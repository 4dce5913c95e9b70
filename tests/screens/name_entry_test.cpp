#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/name_entry_view.h"
#include "screens/screen_number.h"
#include "settings_screens_fixture.h"

namespace {

using Name = CNameEntryView;

// The id of the on-screen key for a character; '<' is DEL.
uint16_t KeyFor(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint16_t>(Name::kFirstDigitId + (c - '0'));
    if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(Name::kFirstLetterId + (c - 'A'));
    if (c == ' ') return Name::kSpaceId;
    return Name::kDeleteId;
}

class NameEntryTest : public SettingsScreensTest {
  protected:
    Name& View() { return *static_cast<Name*>(views->m_views[kScreenNameEntry]); }
    void Type(const std::string& keys) {
        for (char c : keys) Tap(KeyFor(c));
    }
    std::u16string Typed() { return std::u16string(FieldText(View().m_typed)); }
};

}  // namespace

TEST_F(NameEntryTest, TypedKeysMakeTheStoredName) {
    struct Case {
        const char* keys;  // '<' is DEL
        uint16_t ending;   // OK or CANCEL
        std::u16string stored;
    } cases[] = {
        {"AB<<", Name::kOkId, u" "},  // the last delete leaves a space in the field
        {"JO E", Name::kOkId, u"JOaE"},
        {"", Name::kOkId, u"NONAME"},  // nothing typed keeps the old name
        {"XY", Name::kCancelId, u"NONAME"},
        {"123456789", Name::kOkId, u"12345678"},  // the ninth is not taken
        {"<Q", Name::kOkId, u"Q"},                // delete on an empty field does nothing
        {"A<B", Name::kOkId, u"B"},               // the space left by the delete is typed over
        {"ABC<", Name::kOkId, u"AB"},
        {"ZZZZZZZZ<W", Name::kOkId, u"ZZZZZZZW"},
    };
    for (const Case& c : cases) {
        SetField(settings->m_userName, u"NONAME");
        Open(kScreenNameEntry);
        Type(c.keys);
        EXPECT_EQ(Tap(c.ending), kConsumed);
        EXPECT_EQ(UserName(), c.stored) << c.keys;
        EXPECT_EQ(views->m_next, kScreenMainMenu) << c.keys;
        Pass();
    }
}

TEST_F(NameEntryTest, TheFieldStartsEmptyAndTheNameIsCentredOnceTyped) {
    Open(kScreenNameEntry);
    Name& view = View();
    EXPECT_EQ(view.m_controlCount, 40);
    EXPECT_EQ(view.m_length, 0);
    const CSprite& text = *view.m_nameText->Sprite();
    EXPECT_EQ(text.m_x, 7);
    EXPECT_EQ(text.m_y, 100);
    for (const char* keys : {"J", "JOE", "JO E", "JO EY<"}) {
        Open(kScreenNameEntry);
        EXPECT_EQ(View().m_length, 0) << "a new visit starts empty";
        Type(keys);
        const CSprite& t = *View().m_nameText->Sprite();
        EXPECT_EQ(t.m_x, 7) << keys;
        EXPECT_NEAR(t.m_y + t.m_height / 2.0, 190, 0.5) << keys;
        EXPECT_GT(t.m_height, 0) << keys;
        Tap(Name::kCancelId);
        Pass();
    }
}

TEST_F(NameEntryTest, TheSpaceIsKeptAsALowerCaseA) {
    Open(kScreenNameEntry);
    Type("JO E");
    EXPECT_EQ(Typed(), u"JOaE");
    EXPECT_EQ(View().m_length, 4);
    Type("<<<");
    EXPECT_EQ(Typed(), u"J");
    Type("<");
    EXPECT_EQ(Typed(), u" ");
    EXPECT_EQ(View().m_length, 0);
}

TEST_F(NameEntryTest, OnlyTheOnScreenKeysType) {
    Open(kScreenNameEntry);
    // Device keys, a tap on the text field and a press lifted off its key: nothing is typed,
    // and the screen takes every event.
    EXPECT_EQ(Pass(kEventKeys), kConsumed);
    EXPECT_EQ(Pass(kEventStylusDown, 30, 200), kConsumed);
    EXPECT_EQ(Pass(kEventStylusUp, 30, 200), kConsumed);
    const CControl* a = Control(KeyFor('A'));
    Pass(kEventStylusDown, a->m_sprite.m_x + 2, a->m_sprite.m_y + 2);
    Pass(kEventStylusUp, 2, 2);
    EXPECT_EQ(View().m_length, 0);
    EXPECT_EQ(Pass(), kConsumed);
    EXPECT_EQ(views->m_next, kScreenNameEntry);
}

TEST_F(NameEntryTest, FortyControlsInIdOrderOnTheScreen) {
    Open(kScreenNameEntry);
    const CView& view = *views->CurrentView();
    for (int i = 0; i < view.m_controlCount; ++i) {
        const CSprite& a = view.m_controls[i]->m_sprite;
        EXPECT_EQ(view.m_controls[i]->m_id, i) << "OK, CANCEL, then the keys in id order";
        EXPECT_GE(a.m_x, 0);
        EXPECT_GE(a.m_y, 0);
        EXPECT_LE(a.m_x + a.m_width, 240);
        EXPECT_LE(a.m_y + a.m_height, 320);
    }
    // A few places from the layout: the fourth digit, S at the start of the third row, space.
    EXPECT_EQ(Control(KeyFor('3'))->m_sprite.m_x, 35);
    EXPECT_EQ(Control(KeyFor('3'))->m_sprite.m_y, 6);
    EXPECT_EQ(Control(KeyFor('S'))->m_sprite.m_x, 174);
    EXPECT_EQ(Control(KeyFor('S'))->m_sprite.m_y, 290);
    EXPECT_EQ(Control(KeyFor(' '))->m_sprite.m_x, 174);
    EXPECT_EQ(Control(KeyFor(' '))->m_sprite.m_y, 72);
}
