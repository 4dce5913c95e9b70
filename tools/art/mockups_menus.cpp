// Mock-ups of the menu screens, composed from the positions the screens use.
#include <string>

#include "art.h"
#include "graphics/surface.h"
#include "graphics/transforms.h"

namespace art {
namespace {

// The high-score screen's PutText: the text ends at display row y.
void PutText(Mockup& m, const std::string& t, int x, int y) {
    // The height depends on the text, so it is measured first: text 40 rows high ending at 270
    // starts at 230. A shared end row gives a shared left edge in the landscape view.
    m.Text(503, t, x, y - m.TextHeight(503, t));
}

void ScoreTable(Mockup& m) {
    m.Place(398, 0, 0);
    PutText(m, "NAME", 58, 270);
    PutText(m, "SCORE", 58, 130);
    const char* names[5] = {"ACE", "NOVA", "PILOT", "ZED", "NONAME"};
    const char* scores[5] = {"1480", "1215", "990", "610", "75"};
    for (int i = 0; i < 5; ++i) {
        // Lines are 18 columns apart: 81, 99, 117, 135 and 153.
        int x = i * 18 + 81;
        PutText(m, names[i], x, 270);
        PutText(m, scores[i], x, 130);
        // The third line shows picture 506 in place of its number.
        if (i == 2)
            m.Place(506, x + 2, 280);
        else
            PutText(m, std::to_string(i + 1), x, 300);
    }
}

void MainMenu(Mockup& m) {
    m.Place(355, 0, 0);
    struct E {
        int id, x, y;
    };
    for (E e : {E{366, 8, 182}, E{358, 41, 200}, E{368, 74, 220}, E{362, 107, 238},
                E{360, 140, 248}, E{364, 203, 182}})
        m.Place(e.id, e.x, e.y);
    m.Place(689, 178, 180);
    // The name drawn into the blank bar, centred on display row 390 - 320.
    int h = m.TextHeight(503, "COMMANDO");
    // Picture 364 sits at (203, 182), so the middle is row 252: a name 60 rows high starts at 222
    // and ends at 282.
    m.Text(503, "COMMANDO", 203 + 4, 182 + 70 - h / 2);
}

}  // namespace

static const bool kRegistered = [] {
    RegisterMockup("main_menu", MainMenu);
    RegisterMockup("main_menu_pressed", [](Mockup& m) {
        MainMenu(m);
        // Lies exactly over picture 366, which MainMenu has just drawn.
        m.Place(367, 8, 182);
    });
    RegisterMockup("options", [](Mockup& m) {
        m.Place(370, 0, 0);
        m.Place(380, 63, 25);
        m.Place(379, 108, 25);
        // Knob at value 64 and 30: y = 25 + 172 - v * 2 - 22.
        m.Place(377, 63, 25 + 172 - 64 * 2 - 22);
        // Each unit moves the knob two rows: value 64 gives row 47 and value 30 gives row 115. A
        // higher value is thus further right in the landscape view.
        m.Place(377, 108, 25 + 172 - 30 * 2 - 22);
        // Passing false copies the picture whole, key-coloured pixels included.
        m.Place(375, 160, 145, false);
        m.Place(682, 160, 26, false);
        m.Place(372, 204, 10, false);
    });
    RegisterMockup("high_scores", ScoreTable);
    RegisterMockup("high_scores_stats", [](Mockup& m) {
        m.Place(398, 0, 0);
        m.Place(504, 204, 184, false);
        struct L {
            const char* label;
            int x;
            const char* value;
            int vy;
        };
        // The menu strip has a percent sign where the game strip has a comma, hence "57,".
        for (L l : {L{"NAME:", 63, "PILOT", 225}, L{"SCORE:", 83, "990", 210},
                    L{"SHIPS HIT:", 103, "41", 165}, L{"ASTEROIDS HIT:", 123, "12", 100},
                    L{"PENALTY POINTS:", 143, "50", 75}, L{"ACCURACY:", 163, "57,", 155}}) {
            PutText(m, l.label, l.x, 300);
            PutText(m, l.value, l.x, l.vy);
        }
    });
    RegisterMockup("confirm_reset", [](Mockup& m) {
        ScoreTable(m);
        m.Place(532, 55, 26);
        m.Place(533, 142, 162, false);
    });
    RegisterMockup("name_entry", [](Mockup& m) {
        m.Place(502, 0, 0);
        int h = m.TextHeight(503, "PILOT");
        m.Text(503, "PILOT", 7, 190 - h / 2);
        m.Place(459, 54 + 0, 131, false);  // G held down
    });
    RegisterMockup("help_page", [](Mockup& m) {
        m.Place(383, 0, 0);
        m.Place(401, 51, 35, false);
        m.Place(389, 155, 17, false);
    });
    RegisterMockup("pause", [](Mockup& m) {
        // The lookup happens when the mock-up is drawn, so the order of registration does not
        // matter; an unknown name would throw. GreyOut works on the whole frame, so the pictures
        // placed after it keep their full colour.
        Mockups().at("game_middle")(m);
        m.GreyOut();
        m.Place(518, 70, 200, false);
        m.Place(526, 202, 206, false);
    });
    return true;
}();

}  // namespace art

namespace art {
static const bool kRegisteredInfo = [] {
    RegisterMockup("splash_1_request", [](Mockup& m) {
        m.Upright();
        m.Place(351, 0, 53);
        m.Place(693, 150, 285);
    });
    // The logo as the splash shows it: faded in half way, then turning with the game's own
    // transforms (the last frame as the landscape player sees it).
    auto logoFrame = [](Mockup& m, double angle, float opacity, bool landscape) {
        m.Upright();
        Image logo = m.Stored(350);
        CSurface src(logo.px.data(), logo.w, logo.h, logo.w * 2);
        // Both surfaces work directly on existing pixels, with the pitch in bytes, two per pixel.
        // The logo image must outlive src, and the frame must really be 240 by 320 here.
        CSurface dst(m.frame().px.data(), 240, 320, 240 * 2);
        if (angle == 90) {
            // An opacity of 0.5 makes five passes, 0.1 to 0.5, each over the last. The extra 0.01
            // keeps rounding in the float sum from dropping the final pass. At other angles the
            // opacity is not used.
            for (float o = 0.1f; o <= opacity + 0.01f; o += 0.1f)
                BlitKeyedAlpha(src, dst, 30, 70, Rect{0, 0, 180, 180}, 0, o);
        } else {
            // This rectangle gives edges, not a size: 180 by 180 at (30, 70), the same place as
            // the fade.
            RotateLogo(src, dst, Rect{30, 70, 210, 250}, angle);
        }
        // The turn replaces the frame, so it has to follow all drawing through dst.
        if (landscape) m.frame() = TurnToLandscape(m.frame());
    };
    RegisterMockup("splash_2_logo_fading",
                   [logoFrame](Mockup& m) { logoFrame(m, 90, 0.5f, false); });
    RegisterMockup("splash_3_logo_turning",
                   [logoFrame](Mockup& m) { logoFrame(m, 134, 1, false); });
    RegisterMockup("splash_4_logo_upright", [logoFrame](Mockup& m) { logoFrame(m, 182, 1, true); });
    RegisterMockup("title", [](Mockup& m) {
        m.Place(583, 0, 0);
        m.Place(584, 201, 217, false);
    });
    RegisterMockup("credits", [](Mockup& m) {
        // A moment of the roll: lines at their rows, fully opaque for the look.
        const int ids[11] = {407, 408, 409, 410, 411, 412, 413, 415, 416, 419, 420};
        const int start[11] = {220, 240, 260, 300, 320, 360, 380, 420, 440, 480, 500};
        for (int i = 0; i < 11; ++i) {
            int x = start[i] - 120;
            // Lines outside columns 10 to 219 are left out: start 220 gives 100 and is shown, 360
            // gives 240 and is not. With these numbers the first five remain.
            if (x < 10 || x >= 220) continue;
            int h = PictureById(ids[i]).h;
            // Every line ends at row 260, whatever its height, so their left edges agree in the
            // landscape view.
            m.Place(ids[i], x, 260 - h);
        }
    });
    RegisterMockup("about", [](Mockup& m) {
        Mockups().at("help_page")(m);
        m.Place(509, 23, 9, false);
    });
    RegisterMockup("game_over", [](Mockup& m) {
        Mockups().at("game_middle")(m);
        m.GreyOut();
        m.Place(511, 22, 12, false);
    });
    RegisterMockup("loading", [](Mockup& m) {
        Mockups().at("game_start")(m);
        // Scene row 715 seen from view row 639, the one game_start uses, which is screen row 76.
        m.Place(581, 97, 715 - 639);
    });
    return true;
}();
}  // namespace art
