// The how-to-play guide: six pages turned with two arrow buttons, with ways on to the credits
// and the about panel. A turn shows the new page half mixed with the old one for a moment.
#pragma once

#include <cstdint>
#include <memory>

#include "assets/assets.h"
#include "graphics/picture_holder.h"
#include "graphics/sprite.h"
#include "screens/view.h"
#include "widgets/button.h"

class CSoundService;

class CHelpView : public CView {
  public:
    enum ButtonId : uint16_t {
        kOk = 0,
        kCredits = 1,
        kNextPage = 2,
        kPreviousPage = 3,
        kAbout = 4
    };
    static constexpr int32_t kFirstPage = pic::kHelpPage0.id;
    static constexpr int32_t kLastPage = pic::kHelpPage5.id;
    static constexpr int32_t kPageX = 51, kPageY = 35;
    static constexpr uint8_t kPageLayer = 2;
    static constexpr uint32_t kMixMs = 150;

    explicit CHelpView(CSoundService* sound) : m_sound(sound) {}
    ~CHelpView() override;

    void Enter() override;
    void Leave() override;
    int Process(InputEvent& event) override;

    std::unique_ptr<CButton> m_okButton;
    std::unique_ptr<CButton> m_creditsButton;
    std::unique_ptr<CButton> m_previousButton;
    std::unique_ptr<CButton> m_nextButton;
    std::unique_ptr<CButton> m_aboutButton;
    CPictureHolder* m_pagePicture = nullptr;  // the page sprite's holder, freed through it
    std::unique_ptr<CSprite> m_pageSprite;
    int32_t m_page = kFirstPage;

  private:
    void TurnPage(int32_t step);
    void PlayEffect(uint32_t waveId);
    void ReleasePage();

    CSoundService* m_sound;  // not owned
};
