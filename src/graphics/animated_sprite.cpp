#include "graphics/animated_sprite.h"

#include "platform/platform.h"

CAnimatedSprite::CAnimatedSprite() {
    // Every owner of random numbers reseeds the shared run-time generator when it is made.
    platform::SeedRandom(platform::TickCount());
}

int32_t CAnimatedSprite::Init(const CFrameSet& frames, int32_t x, int32_t y, bool saveUnder,
                              bool keyed, bool blend, int32_t interval, uint32_t mode, uint16_t key,
                              int32_t holdFrame, int32_t holdTime, bool randomHold) {
    m_mode = mode;
    m_interval = interval;
    m_lastTick = platform::TickCount();
    m_count = frames.m_count;
    m_current = 0;
    m_holdTime = m_baseHoldTime = holdTime;
    m_holdFrame = holdFrame;
    m_randomHold = randomHold;
    m_frames[0] = frames.m_frames[0];
    SetPictureDirect(m_frames[0], x, y, saveUnder, keyed, blend, key);
    // A set without frames gives nothing to show or to step through.
    if (m_count <= 0 || m_frames[0] == nullptr) {
        m_count = 0;
        return 0;
    }
    if (m_count > kMaxFrames) m_count = kMaxFrames - 1;

    if (mode == kBackAndForth || mode == kBackAndForthHold) {
        // f0, f0, f1 ... f(n-1), f(n-1), f(n-2) ... f1, then f0 once more: what fits of it in
        // the 30 slots is kept, so sets of more than 14 frames play a cut sequence.
        const int32_t n = frames.m_count < kMaxFrames ? frames.m_count : kMaxFrames;
        int32_t filled = 0;
        auto put = [&](int32_t k) {
            if (filled < kMaxFrames) m_frames[filled++] = frames.m_frames[k];
        };
        put(0);
        for (int32_t k = 0; k < n; ++k) put(k);
        for (int32_t k = n - 1; k >= 1; --k) put(k);
        put(0);
        const int32_t sequence = 2 * n;
        m_count = sequence > kMaxFrames ? kMaxFrames - 1 : sequence;
    } else {
        for (int32_t k = 1; k < m_count; ++k) m_frames[k] = frames.m_frames[k];
    }
    return 1;
}

void CAnimatedSprite::Show() {
    m_picture = m_frames[m_current];
}

void CAnimatedSprite::Advance() {
    if (m_count <= 0) return;
    if (m_mode == kOnce) {
        if (m_current < m_count - 1) ++m_current;
    } else {
        m_current = (m_current + 1) % m_count;
    }
    Show();
}

void CAnimatedSprite::Back() {
    if (m_count <= 0) return;
    m_current = m_current < 1 ? m_count - 1 : m_current - 1;
    m_current %= m_count;
    Show();
}

void CAnimatedSprite::SetFrame(int32_t i) {
    if (m_count <= 0) return;
    m_current = ((i % m_count) + m_count) % m_count;
    Show();
}

bool CAnimatedSprite::OnHoldFrame() const {
    return m_mode == kBackAndForthHold &&
           (m_current == m_holdFrame || m_current == m_count + 1 - m_holdFrame);
}

int32_t CAnimatedSprite::Tick() {
    const uint32_t now = platform::TickCount();
    // A count behind the last change means the tick count wrapped: timing starts again.
    int64_t elapsed = static_cast<int64_t>(now) - static_cast<int64_t>(m_lastTick);
    if (elapsed < 0) m_lastTick = now;
    const bool hold = OnHoldFrame();
    if (!hold && elapsed >= m_interval) {
        Advance();
        m_lastTick = now;
        return 1;
    }
    if (hold && elapsed >= m_holdTime) {
        Advance();
        m_lastTick = now;
        if (m_randomHold) {
            const int32_t bound = m_baseHoldTime + m_baseHoldTime / 2;
            const int32_t r = bound > 0 ? platform::NextRandom() % bound : 0;
            m_holdTime = r + m_baseHoldTime / 4;
        }
        return 1;
    }
    return 0;
}
