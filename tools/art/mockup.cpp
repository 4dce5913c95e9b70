// Mock-ups: compositions of the rendered pictures as the player will see a screen.
#include <algorithm>
#include <string>

#include "art.h"
#include "graphics/blit.h"
#include "graphics/font.h"
#include "graphics/surface.h"
#include "graphics/text_sprite.h"

namespace art {

static std::map<std::string, MockupFn>& MockupMap() {
    static std::map<std::string, MockupFn> m;
    return m;
}
void RegisterMockup(const std::string& name, MockupFn fn) {
    MockupMap()[name] = std::move(fn);
}
const std::map<std::string, MockupFn>& Mockups() {
    return MockupMap();
}

Mockup::Mockup(Registry& reg, int w, int h) : reg_(reg), frame_(w, h, 0) {}

void Mockup::Blit(const Image& view, int lx, int ly, bool useKey, uint16_t key, bool blend) {
    for (int y = 0; y < view.h; ++y)
        for (int x = 0; x < view.w; ++x) {
            int fx = lx + x, fy = ly + y;
            if (fx < 0 || fy < 0 || fx >= frame_.w || fy >= frame_.h) continue;
            uint16_t p = view.at(x, y);
            if (useKey && p == key) continue;
            if (blend) p = Average565(p, frame_.at(fx, fy));  // the game's 50 % blend
            frame_.at(fx, fy) = p;
        }
}

void Mockup::Place(int id, int dx, int dy, bool keyed, bool blend) {
    const Rendered& r = reg_.Get(id);
    const PictureInfo& info = PictureById(id);
    if (info.upright) {
        // Upright pictures are seen as stored; the mock-up frame is then the stored display.
        Blit(r.view, dx, dy, keyed && r.keyed, r.key, blend);
        return;
    }
    LandRect lr = DisplayToLandscape(dx, dy, info.w, info.h, frame_.w);
    Blit(r.view, lr.x, lr.y, keyed && r.keyed, r.key, blend);
}

Image Mockup::Stored(int id) {
    const Rendered& r = reg_.Get(id);
    return PictureById(id).upright ? r.view : TurnToStored(r.view);
}

namespace {
// The text as the game's text sprite renders it with the glyph-strip font (first character at
// the bottom of the picture), so a mock-up shows exactly what the game will.
struct RenderedText {
    Image stored;
    uint16_t key = 0;
};
RenderedText RenderText(const Image& strip, std::string_view text) {
    auto picture = std::make_unique<CPicture>();
    picture->Create(strip.w, strip.h);
    for (int y = 0; y < strip.h; ++y)
        for (int x = 0; x < strip.w; ++x) picture->m_surface->SetPixel(x, y, strip.at(x, y));
    CFont font;
    font.LoadFromPicture(std::move(picture), '0');
    CTextSprite sprite;
    sprite.Init(0, 0, &font, static_cast<uint8_t>(std::min<size_t>(text.size(), 255)), true, false);
    sprite.SetText(std::u16string(text.begin(), text.end()));
    RenderedText out{Image(sprite.m_picture->m_width, sprite.m_picture->m_height),
                     sprite.Sprite()->m_key};
    for (int y = 0; y < out.stored.h; ++y)
        for (int x = 0; x < out.stored.w; ++x) out.stored.at(x, y) = sprite.m_picture->Pixel(x, y);
    sprite.Release();
    return out;
}
}  // namespace

int Mockup::TextHeight(int stripId, std::string_view text) {
    return RenderText(Stored(stripId), text).stored.h;
}

void Mockup::Text(int stripId, std::string_view text, int dx, int dy) {
    const RenderedText t = RenderText(Stored(stripId), text);
    LandRect lr = DisplayToLandscape(dx, dy, t.stored.w, t.stored.h, frame_.w);
    Blit(TurnToLandscape(t.stored), lr.x, lr.y, true, t.key);
}

void Mockup::GreyOut() {
    // The game's own grey-out, so the mock-up shows what the player will see.
    CSurface view(frame_.px.data(), frame_.w, frame_.h, frame_.w * 2);
    view.GreyOut();
}

}  // namespace art
