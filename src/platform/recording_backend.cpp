/*
 * Wraps a real backend and writes a demo record of the calls a replay has to answer or repeat.
 * Each recorded method calls m_inner first and then hands m_writer the arguments or the result, so
 * the order of records is the order in which calls returned. Drawing and audio locking are only
 * forwarded. GetMessage also ends the demo line and notes the arrival time, which its next call
 * uses to decide on a flush.
 */
#include "platform/recording_backend.h"

namespace platform {

// What a, b and c mean depends on kind; unused ones stay 0. Records that carry text are built by
// their callers instead.
void RecordingBackend::Add(DemoRecord::Kind kind, bool ok, uint32_t a, uint32_t b, uint32_t c) {
    DemoRecord r;
    r.kind = kind;
    r.ok = ok;
    r.a = a;
    r.b = b;
    r.c = c;
    m_writer.Add(r);
}

// Touches only the demo; the real backend is not called.
void RecordingBackend::MarkScreenshot(const std::string& name) {
    DemoRecord r;
    r.kind = DemoRecord::Shot;
    r.text = name;
    m_writer.Add(r);
}

// The clock is read once, so the program and the demo get the same number.
uint32_t RecordingBackend::TickCount() {
    const uint32_t now = m_inner.TickCount();
    Add(DemoRecord::Tick, false, now);
    return now;
}

void RecordingBackend::Sleep(uint32_t ms) {
    m_inner.Sleep(ms);
    Add(DemoRecord::Sleep, false, ms);
}

bool RecordingBackend::ActivateRunningInstance() {
    const bool ok = m_inner.ActivateRunningInstance();
    Add(DemoRecord::Instance, ok);
    return ok;
}

bool RecordingBackend::CreateMainWindow() {
    const bool ok = m_inner.CreateMainWindow();
    Add(DemoRecord::Window, ok);
    return ok;
}

void RecordingBackend::ShowFullScreen() {
    m_inner.ShowFullScreen();
    Add(DemoRecord::FullScreen);
}

void RecordingBackend::CaptureButtons() {
    m_inner.CaptureButtons();
    Add(DemoRecord::Buttons);
}

void RecordingBackend::SetCursor(Cursor cursor) {
    m_inner.SetCursor(cursor);
    // Wait is stored as 0 and any other cursor as 1.
    Add(DemoRecord::Cursor, false, cursor == Cursor::Wait ? 0 : 1);
}

void RecordingBackend::MessageBox(std::string_view text, std::string_view caption,
                                  MessageIcon icon) {
    m_inner.MessageBox(text, caption, icon);
    DemoRecord r;
    r.kind = DemoRecord::Box;
    r.a = icon == MessageIcon::Stop ? 1 : 0;
    r.text = text;
    r.caption = caption;
    m_writer.Add(r);
}

bool RecordingBackend::StartTimer(uint32_t id, uint32_t periodMs) {
    const bool ok = m_inner.StartTimer(id, periodMs);
    Add(DemoRecord::Timer, ok, id, periodMs);
    return ok;
}

// The message is recorded with its result even when ok is false.
bool RecordingBackend::GetMessage(Message& msg) {
    // Before a wait that may be long (a window in the background gets no timer).
    m_writer.FlushIfDue(m_lastArrival);
    const bool ok = m_inner.GetMessage(msg);
    DemoRecord r;
    r.kind = DemoRecord::Message;
    r.ok = ok;
    r.a = msg.message;
    r.b = msg.wParam;
    r.c = msg.lParam;
    // Asks the inner backend directly, as going through this class's own TickCount would add a
    // Tick record the program never caused.
    r.time = m_lastArrival = m_inner.TickCount();
    m_writer.Add(r);
    m_writer.EndLine();
    return ok;
}

void RecordingBackend::PostQuit() {
    m_inner.PostQuit();
    Add(DemoRecord::PostQuit);
}

// Leaves no record in the demo.
void RecordingBackend::Present(const uint16_t* pixels, int strideBytes, const Rect* rects,
                               int count) {
    m_inner.Present(pixels, strideBytes, rects, count);
}

bool RecordingBackend::OpenAudio(int rate, bool stereo, AudioCallback callback, void* user) {
    const bool ok = m_inner.OpenAudio(rate, stereo, callback, user);
    Add(DemoRecord::OpenAudio, ok, static_cast<uint32_t>(rate), stereo ? 1 : 0);
    return ok;
}

void RecordingBackend::CloseAudio() {
    m_inner.CloseAudio();
    Add(DemoRecord::CloseAudio);
}

void RecordingBackend::LockAudio() {
    m_inner.LockAudio();
}

void RecordingBackend::UnlockAudio() {
    m_inner.UnlockAudio();
}

// Can write although const, since m_writer is a reference to an object outside this one.
bool RecordingBackend::FocusMarkShown() const {
    const bool shown = m_inner.FocusMarkShown();
    DemoRecord r;
    r.kind = DemoRecord::FocusShown;
    r.ok = shown;
    m_writer.Add(r);
    return shown;
}

std::string RecordingBackend::FailureDetail() const {
    std::string detail = m_inner.FailureDetail();
    DemoRecord r;
    r.kind = DemoRecord::Detail;
    r.text = detail;
    m_writer.Add(r);
    return detail;
}

}  // namespace platform
