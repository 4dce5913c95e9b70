/*
 * Cuts a strip of stacked glyphs into row ranges by scanning column 0 for a marker colour, then
 * maps character indices to those ranges. Loading fills the glyph table that Glyph reads, and
 * GlyphRect turns an entry into a strip rectangle. The font owns its strip and drops the previous
 * one on each load.
 */
#include "graphics/font.h"

CFont::~CFont() {
    Unload();
}

void CFont::Load(uint32_t pictureId, int32_t stripWidth, int32_t stripHeight, uint16_t firstCode) {
    auto strip = std::make_unique<CPicture>();
    strip->Load(pictureId, stripWidth, stripHeight);
    LoadFromPicture(std::move(strip), firstCode);
}

void CFont::LoadFromPicture(std::unique_ptr<CPicture> picture, uint16_t firstCode) {
    Unload();
    m_strip = std::move(picture);
    m_stripHeight = m_strip->m_height;
    m_cellWidth = static_cast<uint8_t>(m_strip->m_width);
    m_firstCode = firstCode;
    for (GlyphEntry& g : m_glyphs) g = GlyphEntry{};
    m_lastGlyph = 0;

    const int32_t H = m_stripHeight;
    if (m_strip->m_width < 1 || H < 2) return;
    CSurface& strip = *m_strip->m_surface;
    // Both colours are read before any pixel changes, because the scan paints over each marker it
    // finds.
    const uint16_t marker = strip.Pixel(0, H - 2);
    const uint16_t replacement = strip.Pixel(0, H - 1);
    strip.SetPixel(0, H - 2, replacement);
    int32_t count = 0;
    for (int32_t r = H - 3; r >= 1; --r) {
        if (strip.Pixel(0, r) != marker) continue;
        // With H = 50 and a marker at row 39, e is 10: glyph 0 gets height 10 (rows 40 to 49) and
        // glyph 1 starts at 10, so the marked row is the next glyph's lowest.
        const int32_t e = H - 1 - r;
        m_glyphs[count].height = static_cast<uint16_t>(e - m_glyphs[count].start);
        ++count;
        strip.SetPixel(0, r, replacement);
        // Stops before the next start is stored, as entry 100 would lie past the table.
        if (count == kMaxGlyphs) break;
        m_glyphs[count].start = static_cast<uint16_t>(e);
    }
    // A strip without any marker has no complete glyph: entry 0 stays empty and serves as the
    // blank for every character.
    m_lastGlyph = static_cast<uint8_t>(count > 0 ? count - 1 : 0);
}

CFont::GlyphEntry CFont::Glyph(uint8_t index) const {
    uint8_t i = index;
    const int32_t code = i + m_firstCode;
    // Closes the six-code gap between 'Z' and 'a'. With first code 32, 'a' has index 65 and
    // becomes 59, right after 'Z' at 58.
    if (code >= 91 && code <= 122) i = static_cast<uint8_t>(i - 6);
    if (i < m_lastGlyph) return m_glyphs[i];
    int32_t fixed = -1;
    switch (i) {
        case 247:
            fixed = 14;
            break;
        case 248:
            fixed = 15;
            break;
        case 249:
            fixed = 16;
            break;
        case 252:
            fixed = 13;
            break;
        case 254:
            fixed = 12;
            break;
        default:
            break;
    }
    // A strip too short to hold the punctuation glyph shows it blank.
    if (fixed >= 0 && fixed < m_lastGlyph) return m_glyphs[fixed];
    return m_glyphs[m_lastGlyph];
}

Rect CFont::GlyphRect(const GlyphEntry& glyph) const {
    return Rect{0, m_stripHeight - glyph.start - glyph.height, m_cellWidth,
                m_stripHeight - glyph.start};
}

void CFont::Unload() {
    if (m_strip) m_strip->Release();
    m_strip.reset();
}
