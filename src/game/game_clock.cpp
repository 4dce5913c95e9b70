/*
 * Counts whole seconds down from polled ticks and draws them, with the pause button, as two scene
 * sprites. Init builds the sprites and leaves the clock stopped; Start begins the count, and Tick,
 * called often, takes off a second when one has passed. Hide and Show take both sprites out of the
 * scene and put them back, stopping and restarting the count. Release must come while the scene
 * still exists, because it takes the sprites out of it.
 */
#include "game/game_clock.h"

#include "assets/assets.h"
#include "graphics/scene.h"
#include "platform/platform.h"
#include "platform/statdump.h"

namespace {

constexpr uint8_t kMaxChars = 10;
constexpr uint32_t kSecondMs = 1000;
constexpr uint16_t kFirstCode = 48;

}  // namespace

CGameClock::~CGameClock() {
    SetStatProvider("clock", nullptr);
}

std::u16string CGameClock::TimeText(uint32_t seconds) {
    // Pads to two digits but does not cut longer numbers: 125 seconds give 02:05, and 6000 give
    // 100:00.
    auto two = [](uint32_t v) {
        std::u16string s;
        if (v < 10) s += u'0';
        for (char c : std::to_string(v)) s += static_cast<char16_t>(c);
        return s;
    };
    return two(seconds / 60) + u":" + two(seconds % 60);
}

void CGameClock::ShowTime() {
    // Needs both m_text and m_scene; Tick and Show check them before calling.
    m_text->SetTextAndMark(TimeText(m_remaining), *m_scene);
}

void CGameClock::Init(int32_t offsetX, int32_t offsetY, uint32_t seconds, CScene* scene) {
    // A game that was never released gives its sprites back first.
    if (m_scene) Release();
    m_remaining = seconds;
    m_running = 0;
    m_offsetX = offsetX;
    m_offsetY = offsetY;
    m_scene = scene;

    m_font = std::make_unique<CFont>();
    m_font->Load(pic::kGameFont, kFirstCode);
    m_text = std::make_unique<CTextSprite>();
    m_text->Init(scene->ViewX() + offsetX, scene->ViewY() + offsetY, m_font.get(), kMaxChars, true,
                 false);
    scene->AddSprite(m_text->Sprite(), kLayer);
    ShowTime();

    m_pauseIconPicture = std::make_unique<CPictureHolder>(pic::kPauseButton);
    m_pauseIcon = std::make_unique<CSprite>(m_pauseIconPicture.get(), scene->ViewX() + kPauseX,
                                            scene->ViewY() + kPauseY, false, true, false, 0xFFFF);
    scene->AddSprite(m_pauseIcon.get(), kLayer);
    scene->MarkChanged(m_pauseIcon.get());

    SetStatProvider("clock", [this](StatLines& lines) {
        lines.Add("clock_seconds", static_cast<long long>(m_remaining));
    });
}

uint32_t CGameClock::Start() {
    // The count starts from now, so time spent stopped or hidden is not charged.
    m_lastTick = platform::TickCount();
    m_running = 1;
    return m_remaining;
}

uint32_t CGameClock::Stop() {
    m_running = 0;
    return m_remaining;
}

uint32_t CGameClock::Tick() {
    const uint32_t now = platform::TickCount();
    // The unsigned difference stays right when the tick counter wraps round. However late the
    // call, at most one second comes off.
    if (!m_running || now - m_lastTick <= kSecondMs) return m_remaining;
    // The next second runs from this pass, so a second lasts at least 1001 ms.
    m_lastTick = now;
    if (m_remaining > 0) --m_remaining;
    if (m_text && m_scene) ShowTime();
    if (m_remaining == 0) Stop();
    return m_remaining;
}

void CGameClock::AddTime(int32_t seconds) {
    const int64_t v = seconds;
    // Worked in 64 bits so that negating the lowest int32_t cannot overflow. With 20 seconds left,
    // -30 gives 0 instead of wrapping to a huge time.
    if (v < 0 && m_remaining < static_cast<uint64_t>(-v)) {
        m_remaining = 0;
        Stop();
        return;
    }
    m_remaining = static_cast<uint32_t>(m_remaining + v);
    // The running second starts afresh.
    m_lastTick = platform::TickCount();
}

uint32_t CGameClock::FollowView() {
    if (!m_scene || !m_text || !m_pauseIcon) return m_remaining;
    CSprite* text = m_text->Sprite();
    text->m_x = m_scene->ViewX() + m_offsetX;
    text->m_y = m_scene->ViewY() + m_offsetY;
    Tick();
    m_pauseIcon->m_x = m_scene->ViewX() + kPauseX;
    m_pauseIcon->m_y = m_scene->ViewY() + kPauseY;
    m_scene->MarkChanged(m_pauseIcon.get());
    return Tick();
}

void CGameClock::Hide() {
    if (m_scene) {
        if (m_text) m_scene->RemoveSprite(m_text->Sprite());
        if (m_pauseIcon) m_scene->RemoveSprite(m_pauseIcon.get());
    }
    Stop();
}

void CGameClock::Show() {
    Start();
    if (!m_scene || !m_text || !m_pauseIcon) return;
    m_scene->AddSprite(m_text->Sprite(), kLayer);
    ShowTime();
    m_scene->AddSprite(m_pauseIcon.get(), kLayer);
    m_scene->MarkChanged(m_pauseIcon.get());
}

void CGameClock::Release() {
    SetStatProvider("clock", nullptr);
    m_remaining = 0;
    m_lastTick = 0;
    m_running = 0;
    // The text sprite was built on m_font, so it leaves the scene before the font is unloaded.
    if (m_text && m_scene) m_scene->RemoveSprite(m_text->Sprite());
    if (m_font) {
        m_font->Unload();
        m_font.reset();
    } else {
        // Reached when Release runs without an Init before it, or twice.
        platform::MessageBox("m_font = NULL");
    }
    if (m_text) {
        m_text->Release();
        m_text.reset();
    } else {
        platform::MessageBox("m_editField = NULL");
    }
    if (m_pauseIcon) {
        if (m_scene) m_scene->RemoveSprite(m_pauseIcon.get());
        m_pauseIcon->Release();
        m_pauseIcon.reset();
    }
    if (m_pauseIconPicture) {
        m_pauseIconPicture->Release();
        m_pauseIconPicture.reset();
    }
    m_scene = nullptr;
}
