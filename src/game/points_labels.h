// The floating points labels of enemy ships hit: up to 35 at once, each removed a little over
// 400 ms after it appeared.
#pragma once

#include <cstdint>
#include <memory>

#include "game/points_label.h"
#include "input/input_event.h"

class CFont;
class CScene;

class CPointsLabels {
  public:
    static constexpr int kSlots = 35;
    static constexpr uint8_t kLayer = 244;

    CPointsLabels() = default;
    CPointsLabels(const CPointsLabels&) = delete;
    CPointsLabels& operator=(const CPointsLabels&) = delete;
    virtual ~CPointsLabels();

    // scene and font are not owned; the font is the game controller's.
    void Init(CScene* scene, CFont* font);
    // kind is the ship's and plays no part here. Nothing is added while every slot is in use.
    void Add(int32_t x, int32_t y, uint8_t kind, int32_t points);
    // Steps every label live at the start of the call; a label moved into a freed slot waits
    // for the next call.
    void Update(const InputEvent& event);
    void Remove(int j);
    void Release();

    uint8_t Count() const { return m_count; }

    std::unique_ptr<CPointsLabel> m_labels[kSlots];
    uint8_t m_count = 0;
    CScene* m_scene = nullptr;
    CFont* m_font = nullptr;
};
