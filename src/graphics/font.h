// A proportional font stored as one picture: a strip one glyph wide with the glyphs stacked
// upwards from the bottom row, their boundaries marked in column 0.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/picture.h"

class CFont {
  public:
    static constexpr int32_t kMaxGlyphs = 100;
    struct GlyphEntry {
        uint16_t start = 0;   // distance of the glyph's lowest row from the strip's bottom row
        uint16_t height = 0;  // rows
    };

    CFont() = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;
    virtual ~CFont();

    void Load(uint32_t pictureId, int32_t stripWidth, int32_t stripHeight, uint16_t firstCode);
    void Load(const assets::Picture& strip, uint16_t firstCode) {
        Load(strip.id, strip.width, strip.height, firstCode);
    }
    // The same from a strip already in memory (the art tool's mock-ups use it).
    void LoadFromPicture(std::unique_ptr<CPicture> strip, uint16_t firstCode);
    // index = character code - first code, as an unsigned byte.
    GlyphEntry Glyph(uint8_t index) const;
    GlyphEntry BlankGlyph() const { return m_glyphs[m_lastGlyph]; }
    // The glyph's rows in the strip.
    Rect GlyphRect(const GlyphEntry& glyph) const;
    void Unload();

    int32_t m_stripHeight = 0;
    std::unique_ptr<CPicture> m_strip;
    GlyphEntry m_glyphs[kMaxGlyphs] = {};
    uint8_t m_lastGlyph = 0;
    uint8_t m_cellWidth = 0;
    uint16_t m_firstCode = 0;
};
