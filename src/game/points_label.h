// One floating number at a hit position: it drifts a few pixels along a motion path and then
// reports itself finished.
#pragma once

#include <cstdint>
#include <memory>

#include "game/motion_path.h"
#include "graphics/font.h"
#include "graphics/text_sprite.h"

class CScene;

// A label's path, in the compact form the labels keep: 16-bit coordinates, 8-bit speed.
struct LabelPath {
    int16_t startX = 0, startY = 0, endX = 0, endY = 0;
    uint8_t speed = 0;
};

class CPointsLabel {
  public:
    CPointsLabel() = default;
    CPointsLabel(const CPointsLabel&) = delete;
    CPointsLabel& operator=(const CPointsLabel&) = delete;
    virtual ~CPointsLabel() = default;

    // Shows value at (x, y) on the layer; font and scene are not owned.
    void Create(int32_t x, int32_t y, int32_t value, CFont* font, CScene* scene, uint8_t layer);
    void SetPath(int32_t kind, const LabelPath& path);
    // One move every 50-odd ms while the path lasts; at its end the label is finished.
    void Step();
    void Hide();
    void Show(uint8_t layer);
    void Release();

    bool Finished() const { return m_finished != 0; }
    CSprite* Sprite() const { return m_label ? m_label->Sprite() : nullptr; }

    CFont* m_font = nullptr;
    std::unique_ptr<CTextSprite> m_label;
    std::unique_ptr<CMotionPath> m_path;
    int16_t m_height = 0;
    int16_t m_width = 0;
    uint8_t m_finished = 0;
    CScene* m_scene = nullptr;
    uint32_t m_lastMove = 0;
};
