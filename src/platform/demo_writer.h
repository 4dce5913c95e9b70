// Writes a demo as the run goes: the header at once, then the records in blocks, each block
// written whole with its checksum at least once a second of the run, so that a recording killed
// at any moment keeps everything but its last second.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/demo_format.h"

namespace platform {

class DemoWriter {
  public:
    DemoWriter() = default;
    ~DemoWriter();  // Close
    DemoWriter(const DemoWriter&) = delete;
    DemoWriter& operator=(const DemoWriter&) = delete;

    // Creates (or empties) path, a regular file, and writes the header block. False with error.
    bool Open(const std::filesystem::path& path, const DemoHeader& header, std::string& error);
    // The header block as written, checksum line included.
    static std::string EncodeHeader(const DemoHeader& header);

    void Add(const DemoRecord& record);
    // Ends the line in hand: one line for each message the program received.
    void EndLine();
    // Writes the block in hand when it began at least a second (of nowMs) ago.
    void FlushIfDue(uint32_t nowMs);
    void Flush();
    // The end record and the last block; nothing is written after it.
    void Close();

    // Set once a write failed; nothing more is written then.
    const std::string& Error() const { return m_error; }
    uint64_t BytesWritten() const { return m_written; }

  private:
    void AddToken(std::string_view token);
    void EndTickRun();
    void EndRepeat();
    void Write(const std::string& bytes);

    int m_fd = -1;
    std::string m_path;
    std::string m_error;
    uint64_t m_written = 0;
    uint32_t m_sequence = 1;  // the header is block 0
    std::string m_block;      // whole lines not yet written
    std::string m_line;       // the line in hand
    std::string m_previous;   // the last whole line of the block, for repeats
    uint32_t m_repeats = 0;   // times m_previous came again
    bool m_blockStarted = false;
    uint32_t m_blockStart = 0;
    uint32_t m_lastTick = 0;
    int32_t m_runDelta = 0;
    uint32_t m_runCount = 0;
    bool m_haveTimer = false;
    uint32_t m_timerId = 0;
};

}  // namespace platform
