/*
 * Records a run by wrapping the backend in use: Start opens the demo and makes the wrapper
 * current, and Finish closes the demo and puts the inner backend back.
 */
#include "app/demo_recording.h"

#include "app/demo_replay.h"
#include "platform/printable.h"
#include "platform/store_snapshot.h"

bool CDemoRecording::Start(const std::string& path, platform::Backend& inner, std::string& error) {
    platform::DemoHeader header;
    if (!CurrentDemoHeader(header, error)) return false;
    if (!m_writer.Open(path, header, error)) {
        error = platform::Escaped(path) + ": cannot write the demo: " + error;
        return false;
    }
    m_path = path;
    m_inner = &inner;
    m_backend = std::make_unique<platform::RecordingBackend>(inner, m_writer);
    platform::SetBackend(m_backend.get());
    return true;
}

void CDemoRecording::MarkScreenshot(const std::string& name) {
    if (m_backend) m_backend->MarkScreenshot(name);
}

bool CDemoRecording::Finish(std::string& error) {
    // No wrapper means Start failed or was not called, or Finish has already run; there is nothing
    // to end.
    if (!m_backend) return true;
    m_writer.Close();
    // Comes before the reset, so the current backend is never a destroyed wrapper.
    platform::SetBackend(m_inner);
    m_backend.reset();
    if (m_writer.Error().empty()) return true;
    error = platform::Escaped(m_path) + ": cannot write the demo: " + m_writer.Error();
    return false;
}
