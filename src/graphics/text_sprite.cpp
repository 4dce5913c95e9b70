/*
 * Renders a string into a picture of its own and shows it through an owned sprite. Init must come
 * first, since it makes the sprite and stores the font; SetText then builds a new picture and
 * gives it to the sprite. An empty text changes nothing, so a single space is the way to blank the
 * display.
 */
#include "graphics/text_sprite.h"

#include <vector>

void CTextSprite::Init(int32_t x, int32_t y, CFont* font, uint8_t maxChars, bool keyed,
                       bool blend) {
    m_font = font;
    m_maxChars = maxChars;
    m_sprite = std::make_unique<CSprite>();
    m_sprite->m_x = x;
    m_sprite->m_y = y;
    m_sprite->m_keyed = keyed;
    m_sprite->m_blend = blend;
    const CPicture* strip = font ? font->m_strip.get() : nullptr;
    if (strip && strip->m_surface && strip->m_width > 0 && strip->m_height > 0) {
        m_sprite->m_key = strip->Pixel(0, 0);
    }
    SetText(u" ");
}

void CTextSprite::SetText(std::u16string_view text) {
    // The length is held in 8 bits, so texts must stay under 256 characters.
    const uint8_t n = static_cast<uint8_t>(text.size());
    if (n == 0 || !m_font || !m_font->m_strip || !m_sprite) return;
    if (m_picture) m_picture->Release();
    m_picture.reset();

    const uint32_t m = n < m_maxChars ? n : m_maxChars;
    std::vector<CFont::GlyphEntry> glyphs;
    uint32_t total = 0;
    for (uint32_t i = 0; i < m; ++i) {
        const char16_t ch = text[i];
        const CFont::GlyphEntry g =
            ch == u' ' ? m_font->BlankGlyph()
                       : m_font->Glyph(static_cast<uint8_t>((ch & 0xFF) - m_font->m_firstCode));
        // The picture's height is 16-bit: characters that would pass it are left out.
        if (total + g.height > 0xFFFF) break;
        total += g.height;
        glyphs.push_back(g);
    }

    m_picture = std::make_unique<CPicture>();
    m_picture->Create(m_font->m_cellWidth, static_cast<int32_t>(total));
    CSurface* saved = g_drawTarget;
    g_drawTarget = m_picture->m_surface.get();
    // Counts up from the picture's bottom edge: heights 10, 6 and 8 place the glyphs at y 14, 8
    // and 0.
    uint32_t pos = total;
    for (const CFont::GlyphEntry& g : glyphs) {
        pos -= g.height;
        m_font->m_strip->DrawRect(0, static_cast<uint16_t>(pos), m_font->GlyphRect(g));
    }
    // Without this, later picture draws would land in the text picture instead of the back buffer.
    g_drawTarget = saved;

    CSprite& s = *m_sprite;
    s.SetPictureDirect(m_picture.get(), s.m_x, s.m_y, true, s.m_keyed, s.m_blend, s.m_key);
}

void CTextSprite::SetTextAndMark(std::u16string_view text, CLayeredScene& scene) {
    SetText(text);
    if (m_sprite) scene.MarkChanged(m_sprite.get());
}

void CTextSprite::Release() {
    // The sprite goes first because it points at m_picture. SetText then does nothing until Init
    // makes a new sprite.
    m_sprite.reset();
    if (m_picture) m_picture->Release();
    m_picture.reset();
}
