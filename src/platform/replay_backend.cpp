#include "platform/replay_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/stop_signals.h"

namespace platform {

namespace {
// A program that never quits once the demo is over would replay for ever.
constexpr uint64_t kMaxCallsAfterEnd = 50'000'000;
}  // namespace

ReplayBackend::ReplayBackend(DemoReader& demo, Backend& output, Hooks hooks)
    : m_demo(demo), m_output(output), m_hooks(std::move(hooks)) {}

void ReplayBackend::Over() {
    m_over = true;
}

void ReplayBackend::Differs(const DemoRecord& record, const std::string& why) {
    if (m_fault.empty()) m_fault = "line " + std::to_string(record.line) + ": " + why;
    Over();
}

bool ReplayBackend::Take(DemoRecord::Kind kind, const char* what, DemoRecord& record) {
    if (m_over) {
        if (++m_callsAfterEnd > kMaxCallsAfterEnd) {
            std::fputs("starbreak: the program did not end after the demo; giving up\n", stderr);
            std::_Exit(1);
        }
        return false;
    }
    while (m_demo.Peek(record) && record.kind == DemoRecord::Shot) {
        if (m_hooks.screenshot) m_hooks.screenshot(record.text);
        m_demo.Advance();
    }
    // SIGTERM, SIGINT or SIGHUP: the replay stops as the window's Escape stops it.
    if (StopSignal() != 0) {
        m_stopped = true;
        Over();
        return false;
    }
    if (!m_demo.Peek(record)) {
        Over();  // a demo cut short: the program quits here
        return false;
    }
    if (record.kind != kind) {
        Differs(record, std::string("the program asks for ") + what + " where the demo has " +
                            DescribeDemoRecord(record));
        return false;
    }
    m_demo.Advance();
    return true;
}

bool ReplayBackend::Finish() {
    DemoRecord record;
    if (!m_over) {
        while (m_demo.Peek(record) && record.kind == DemoRecord::Shot) {
            if (m_hooks.screenshot) m_hooks.screenshot(record.text);
            m_demo.Advance();
        }
        if (m_demo.Peek(record) && record.kind != DemoRecord::End)
            Differs(record,
                    "the program ended where the demo goes on with " + DescribeDemoRecord(record));
    }
    return m_fault.empty();
}

void ReplayBackend::ClockAt(uint32_t value) {
    // A value after sleeps is at least as late as the sleeps were long.
    const uint64_t slept = m_elapsed + m_slept;
    if (!m_started) {
        m_started = true;
    } else if (const auto step = static_cast<int32_t>(value - m_tick); step > 0) {
        m_elapsed += static_cast<uint64_t>(step);
    }
    m_elapsed = std::max(m_elapsed, slept);
    m_slept = 0;
    m_tick = value;
    Advance(m_elapsed);
}

void ReplayBackend::Advance(uint64_t ms) {
    if (m_hooks.advance && !m_hooks.advance(ms)) {
        m_stopped = true;
        Over();
    }
}

uint32_t ReplayBackend::TickCount() {
    DemoRecord r;
    if (Take(DemoRecord::Tick, "a clock reading", r)) ClockAt(r.a);
    return m_tick;
}

void ReplayBackend::Sleep(uint32_t ms) {
    DemoRecord r;
    if (!Take(DemoRecord::Sleep, "a sleep", r)) {
        m_tick += ms;  // so that a loop waiting for the clock ends
        return;
    }
    if (r.a != ms) {
        Differs(r, "the program sleeps " + std::to_string(ms) + " ms where the demo has " +
                       DescribeDemoRecord(r));
        return;
    }
    // The sleep's time passes for the output now, not only at the next reading: what the
    // program stops in between (the sound of a game's end) was heard for that long.
    m_slept += ms;
    Advance(m_elapsed + m_slept);
}

bool ReplayBackend::ActivateRunningInstance() {
    DemoRecord r;
    return Take(DemoRecord::Instance, "the look for a running copy", r) && r.ok;
}

bool ReplayBackend::CreateMainWindow() {
    DemoRecord r;
    if (Take(DemoRecord::Window, "the window's creation", r) && !r.ok) return false;
    if (m_output.CreateMainWindow()) return true;
    // This machine's own failure, not the demo's: the program says why and ends.
    m_outputFailed = true;
    Over();
    return false;
}

void ReplayBackend::ShowFullScreen() {
    DemoRecord r;
    Take(DemoRecord::FullScreen, "the window shown", r);
    m_output.ShowFullScreen();
}

void ReplayBackend::CaptureButtons() {
    DemoRecord r;
    Take(DemoRecord::Buttons, "the buttons captured", r);
    m_output.CaptureButtons();
}

void ReplayBackend::SetCursor(Cursor cursor) {
    DemoRecord r;
    if (Take(DemoRecord::Cursor, "a cursor", r) && r.a != (cursor == Cursor::Wait ? 0u : 1u))
        Differs(r, "the program sets another cursor than " + DescribeDemoRecord(r));
    m_output.SetCursor(cursor);
}

void ReplayBackend::MessageBox(std::string_view text, std::string_view caption, MessageIcon icon) {
    DemoRecord r;
    if (Take(DemoRecord::Box, "a message box", r) &&
        (r.text != text || r.caption != caption || r.a != (icon == MessageIcon::Stop ? 1u : 0u)))
        Differs(r, "the program shows another message box than the demo");
    m_output.MessageBox(text, caption, icon);
}

bool ReplayBackend::StartTimer(uint32_t id, uint32_t periodMs) {
    DemoRecord r;
    if (!Take(DemoRecord::Timer, "a timer", r)) return true;
    if (r.a != id || r.b != periodMs)
        Differs(r, "the program starts timer " + std::to_string(id) + " every " +
                       std::to_string(periodMs) + " ms where the demo has " +
                       DescribeDemoRecord(r));
    return r.ok;
}

bool ReplayBackend::GetMessage(Message& msg) {
    DemoRecord r;
    if (!Take(DemoRecord::Message, "a message", r)) {
        msg = {kMsgQuit, 0, 0};
        return false;
    }
    msg = {r.a, r.b, r.c};
    // When it came: the pace of the passes, and where the sounds of the pass begin.
    ClockAt(r.time);
    return r.ok;
}

void ReplayBackend::PostQuit() {
    DemoRecord r;
    Take(DemoRecord::PostQuit, "a quit posted", r);
}

void ReplayBackend::Present(const uint16_t* pixels, int strideBytes, const Rect* rects, int count) {
    m_output.Present(pixels, strideBytes, rects, count);
}

bool ReplayBackend::OpenAudio(int rate, bool stereo, AudioCallback callback, void* user) {
    DemoRecord r;
    if (!Take(DemoRecord::OpenAudio, "audio", r))
        return m_output.OpenAudio(rate, stereo, callback, user);
    if (r.a != static_cast<uint32_t>(rate) || r.b != (stereo ? 1u : 0u))
        Differs(r, "the program opens audio at " + std::to_string(rate) +
                       " Hz where the demo has " + DescribeDemoRecord(r));
    // The game hears the recorded answer; whether this machine plays it does not change it.
    if (r.ok) m_output.OpenAudio(rate, stereo, callback, user);
    return r.ok;
}

void ReplayBackend::CloseAudio() {
    DemoRecord r;
    Take(DemoRecord::CloseAudio, "audio closed", r);
    m_output.CloseAudio();
}

void ReplayBackend::LockAudio() {
    m_output.LockAudio();
}

void ReplayBackend::UnlockAudio() {
    m_output.UnlockAudio();
}

bool ReplayBackend::FocusMarkShown() const {
    DemoRecord r;
    // The mouse took the ring away or not, as it did in the recorded run.
    if (const_cast<ReplayBackend*>(this)->Take(DemoRecord::FocusShown, "the focus ring", r))
        return r.ok;
    return m_output.FocusMarkShown();
}

std::string ReplayBackend::FailureDetail() const {
    DemoRecord r;
    if (!m_outputFailed &&
        const_cast<ReplayBackend*>(this)->Take(DemoRecord::Detail, "the window's failure", r))
        return r.text;
    return m_output.FailureDetail();
}

}  // namespace platform
