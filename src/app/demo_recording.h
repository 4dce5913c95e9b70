// --record FILE: the run, window or headless, recorded into a demo as it goes.
#pragma once

#include <memory>
#include <string>

#include "platform/demo_writer.h"
#include "platform/recording_backend.h"

class CDemoRecording {
  public:
    // Writes the header (this program, the installed pack, the store as it stands now, read
    // through the current backend) and installs a recording backend around inner. False with
    // one line.
    bool Start(const std::string& path, platform::Backend& inner, std::string& error);
    // F12's screenshot, saved as name.
    void MarkScreenshot(const std::string& name);
    // Ends the demo and puts inner back; false with one line when a write failed.
    bool Finish(std::string& error);

  private:
    std::string m_path;
    platform::DemoWriter m_writer;
    std::unique_ptr<platform::RecordingBackend> m_backend;
    platform::Backend* m_inner = nullptr;
};
