/*
 * Plays the system for a program on a clock that moves only when asked. Messages, actions, watches
 * and quits wait in m_schedule, pass to m_ready once their tick is reached, and leave through
 * GetMessage, which jumps the clock ahead when nothing is due. Sleep moves the clock too but runs
 * only watches. Both go through AdvanceTo, where a recording picks up its audio.
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/png_file.h"
#include "platform/stop_signals.h"
#include "platform/view_mapping.h"
#include "platform/wav_file.h"

namespace platform {

HeadlessBackend::HeadlessBackend(uint32_t startTick) : m_now(startTick) {}

// Started at 4294967290, the clock stands at 4294967300 after 10 ms and this answers 4, so callers
// see the wrap.
uint32_t HeadlessBackend::TickCount() {
    return static_cast<uint32_t>(m_now);
}

// The clock jumps the whole span before a watch runs: asleep from 100 to 150, a watch set for 120
// finds Now() at 150.
void HeadlessBackend::Sleep(uint32_t ms) {
    AdvanceTo(m_now + ms);
    RunDueWatches();
}

void HeadlessBackend::RunDueWatches() {
    MoveDueItems();
    while (!m_ready.empty() && m_ready.front().watch) {
        // Taken off the queue before it runs, since the action may schedule or sleep and so change
        // m_ready itself.
        Scheduled item = std::move(m_ready.front());
        m_ready.pop_front();
        item.action();
        MoveDueItems();
    }
}

bool HeadlessBackend::ActivateRunningInstance() {
    return otherInstanceRunning;
}

bool HeadlessBackend::CreateMainWindow() {
    windowCreated = !failWindow;
    return windowCreated;
}

void HeadlessBackend::ShowFullScreen() {
    fullScreen = true;
}

void HeadlessBackend::CaptureButtons() {
    buttonsCaptured = true;
}

void HeadlessBackend::SetCursor(Cursor c) {
    cursor = c;
}

// Returns at once, as nobody is there to dismiss a box. The texts are copied because a view does
// not own its characters.
void HeadlessBackend::MessageBox(std::string_view text, std::string_view caption,
                                 MessageIcon icon) {
    m_boxes.push_back({std::string(text), std::string(caption), icon});
    if (messageBoxesToStderr)
        std::fprintf(stderr, "starbreak: message box [%.*s]: %.*s\n",
                     static_cast<int>(caption.size()), caption.data(),
                     static_cast<int>(text.size()), text.data());
}

// A period of 0 is refused: the timer would be due again at the same tick and the clock would
// never move on. There is one timer, so a second call replaces the first.
bool HeadlessBackend::StartTimer(uint32_t id, uint32_t periodMs) {
    if (failTimer || periodMs == 0) return false;
    m_timerRunning = true;
    m_timerId = id;
    m_timerPeriod = periodMs;
    m_timerDue = m_now + periodMs;
    return true;
}

// The sequence number keeps keys unique, so emplace drops nothing when two items share a tick. A
// tick already past is simply due at the next look.
void HeadlessBackend::PostAt(uint64_t tick, const Message& msg) {
    m_schedule.emplace(std::pair(tick, m_sequence++), Scheduled{msg, {}, false});
}

void HeadlessBackend::CallAt(uint64_t tick, std::function<void()> action) {
    m_schedule.emplace(std::pair(tick, m_sequence++), Scheduled{{}, std::move(action), false});
}

void HeadlessBackend::WatchAt(uint64_t tick, std::function<void()> look) {
    m_schedule.emplace(std::pair(tick, m_sequence++), Scheduled{{}, std::move(look), false, true});
}

void HeadlessBackend::QuitAt(uint64_t tick) {
    m_schedule.emplace(std::pair(tick, m_sequence++), Scheduled{{kMsgQuit, 0, 0}, {}, true});
}

// Lands behind whatever was scheduled earlier for this tick, so those messages are still delivered
// before the quit.
void HeadlessBackend::PostQuit() {
    QuitAt(m_now);
}

// Points outside are pulled to the nearest edge: (400, -5) becomes (319, 0).
Message HeadlessBackend::StylusMessage(uint32_t message, int viewX, int viewY) {
    return {message, 0,
            DisplayPointOf(
                {std::clamp(viewX, 0, kViewWidth - 1), std::clamp(viewY, 0, kViewHeight - 1)})};
}

void HeadlessBackend::MoveDueItems() {
    while (!m_schedule.empty() && m_schedule.begin()->first.first <= m_now) {
        m_ready.push_back(std::move(m_schedule.begin()->second));
        m_schedule.erase(m_schedule.begin());
    }
}

// Each round tries a stop signal, then due items, then the timer, and only then moves the clock.
// With the clock at 100, the timer due at 120 and a message at 130, it jumps to 120 and answers
// the timer.
bool HeadlessBackend::GetMessage(Message& msg) {
    for (;;) {
        // A stop signal ends the run as the end of its script does.
        if (StopSignal() != 0 && !m_quitDelivered) {
            m_quitDelivered = true;
            m_quitTick = m_now;
            msg = {kMsgQuit, 0, 0};
            return false;
        }
        MoveDueItems();
        while (!m_ready.empty()) {
            Scheduled item = std::move(m_ready.front());
            m_ready.pop_front();
            if (item.action) {
                item.action();
                // The action may have scheduled something for this very tick, which must come
                // before the timer.
                MoveDueItems();
                continue;
            }
            msg = item.msg;
            // The mouse takes the keyboard's focus mark away.
            if (msg.message == kMsgStylusDown || msg.message == kMsgStylusMove ||
                msg.message == kMsgStylusUp)
                ShowFocusMark({});
            // Only the first quit sets m_quitTick; later ones must not extend the grace time.
            if (item.quit && !m_quitDelivered) {
                m_quitDelivered = true;
                m_quitTick = m_now;
            }
            return !item.quit;
        }
        // A modal loop that ignores the quit would run the virtual clock forever.
        if (m_quitDelivered && m_now > m_quitTick + quitGraceMs) {
            std::fprintf(stderr, "starbreak: still running %llu ms after the quit; giving up\n",
                         static_cast<unsigned long long>(m_now - m_quitTick));
            std::_Exit(1);
        }
        // The timer only speaks when nothing else waits, and never queues up.
        const bool timer = m_timerRunning && (m_active || m_keepTimer);
        if (timer && m_now >= m_timerDue) {
            // Counted from now, not from the missed tick: with period 50 and due at 100, a sleep
            // until 270 yields one message and the next is due at 320.
            m_timerDue = m_now + m_timerPeriod;
            ++timerMessages;
            msg = {kMsgTimer, m_timerId, 0};
            return true;
        }
        bool any = false;
        uint64_t next = 0;
        if (!m_schedule.empty()) {
            next = m_schedule.begin()->first.first;
            any = true;
        }
        if (timer && (!any || m_timerDue < next)) {
            next = m_timerDue;
            any = true;
        }
        if (!any) {
            // Nothing can ever arrive: a real window would block forever, a test would hang.
            msg = {kMsgQuit, 0, 0};
            return false;
        }
        // Always ahead of m_now, since due items were drained and a due timer has returned above.
        AdvanceTo(next);
    }
}

void HeadlessBackend::Present(const uint16_t* pixels, int strideBytes, const Rect* rects,
                              int count) {
    ++presentCount;
    for (int i = 0; i < count; ++i) {
        // The copied pixels cover any part of the focus mark in this rectangle, so the mark is
        // repainted after each copy.
        const Rect turned = TurnIntoView(pixels, strideBytes, rects[i], m_frame.data());
        m_mark.Repaint(m_frame, &turned, 1);
    }
}

void HeadlessBackend::ShowFocusMark(const Rect& display) {
    Rect changed[2];
    m_mark.Place(display, m_frame, changed);
}

// Setting the same state again posts nothing. Coming back starts a full timer period, so a tick
// missed meanwhile does not fire at once.
void HeadlessBackend::SetActive(bool active) {
    if (active == m_active) return;
    m_active = active;
    if (!active) PostAt(m_now, {kMsgInactive, 0, 0});
    if (active) m_timerDue = m_now + m_timerPeriod;
}

bool HeadlessBackend::SaveScreenshotPng(const std::filesystem::path& path,
                                        std::string& error) const {
    // A copy, so that taking the mark out leaves the player's view as it is.
    Frame game = m_frame;
    m_mark.Underneath(game);
    RgbImage image{kViewWidth, kViewHeight, std::vector<uint8_t>(game.size() * 3)};
    for (size_t i = 0; i < game.size(); ++i) ExpandRgb565(game[i], &image.rgb[i * 3]);
    return WritePng(path, image, error);
}

bool HeadlessBackend::SaveViewPng(const std::filesystem::path& path, std::string& error) const {
    RgbImage image{kViewWidth, kViewHeight, std::vector<uint8_t>(m_frame.size() * 3)};
    for (size_t i = 0; i < m_frame.size(); ++i) ExpandRgb565(m_frame[i], &image.rgb[i * 3]);
    return WritePng(path, image, error);
}

// A null callback is refused because the callback pointer is also what marks the audio as open.
bool HeadlessBackend::OpenAudio(int rate, bool stereo, AudioCallback callback, void* user) {
    if (failAudio || !callback) return false;
    std::lock_guard lock(m_audioLock);
    m_audioCallback = callback;
    m_audioUser = user;
    m_audioRate = rate;
    m_audioStereo = stereo;
    return true;
}

// PullAudio holds the same lock while it mixes, so once this returns no other thread is still
// inside the callback.
void HeadlessBackend::CloseAudio() {
    std::lock_guard lock(m_audioLock);
    m_audioCallback = nullptr;
    m_audioUser = nullptr;
}

void HeadlessBackend::LockAudio() {
    m_audioLock.lock();
}

void HeadlessBackend::UnlockAudio() {
    m_audioLock.unlock();
}

// 0x80 is the middle of unsigned 8-bit samples, hence silence. When muted, the callback still runs
// so that the program's playback moves on, and its output is then overwritten.
bool HeadlessBackend::PullAudio(uint8_t* buffer, size_t bytes) {
    std::lock_guard lock(m_audioLock);
    if (!m_audioCallback) {
        std::fill(buffer, buffer + bytes, uint8_t{0x80});
        return false;
    }
    m_audioCallback(m_audioUser, buffer, bytes);
    if (muted) std::fill(buffer, buffer + bytes, uint8_t{0x80});
    return true;
}

void HeadlessBackend::StartAudioRecording() {
    m_recording = true;
    m_recordStart = m_now;
    m_framesRecorded = 0;
    m_recorded.clear();
}

void HeadlessBackend::AdvanceTo(uint64_t tick) {
    m_now = tick;
    if (!m_recording) return;
    // The recording has the format of the output the game opens, 22050 Hz stereo; any other
    // output is recorded as silence rather than as noise.
    const uint64_t due = (m_now - m_recordStart) * kRecordRate / 1000;
    const size_t bytes = static_cast<size_t>(due - m_framesRecorded) * 2;
    m_framesRecorded = due;
    if (bytes == 0) return;
    const size_t at = m_recorded.size();
    m_recorded.resize(at + bytes);
    if (m_audioRate == kRecordRate && m_audioStereo)
        PullAudio(m_recorded.data() + at, bytes);
    else
        std::fill(m_recorded.begin() + at, m_recorded.end(), uint8_t{0x80});
}

bool HeadlessBackend::SaveAudioRecording(const std::filesystem::path& path,
                                         std::string& error) const {
    return WriteWavFile(path, kRecordRate, 2, m_recorded, error);
}

}  // namespace platform
