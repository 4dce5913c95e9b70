// Reads a demo back: checks the whole file first (its header, every block's checksum and every
// line), then hands out the records in order, one block at a time. A file cut short (a
// recording killed mid-block) reads as its whole blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/demo_format.h"

namespace platform {

class DemoReader {
  public:
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;
    static constexpr size_t kMaxBlockBytes = size_t{1} << 20;
    static constexpr size_t kMaxLineBytes = 64 * 1024;
    // More of either is no recording of a game: a crafted file must not run for ever.
    static constexpr uint64_t kMaxClockMs = 24ull * 60 * 60 * 1000;
    static constexpr uint64_t kMaxRecords = 200'000'000;

    // A regular file (never waits on a FIFO) of at most kMaxFileBytes. False with one line:
    // "line N: ..." for a fault in the file, or why it cannot be read.
    bool Open(const std::filesystem::path& path, std::string& error);
    // The same for a file's bytes.
    bool Parse(std::string text, std::string& error);

    const DemoHeader& Header() const { return m_header; }
    // False with "line N: ..." when the demo was made by another version or with another pack.
    bool CheckProgram(std::string_view version, uint32_t packCrc, uint64_t packSize,
                      std::string& error) const;

    // The file ends inside a block; the records end with the last whole one.
    bool CutShort() const { return m_cut; }
    // The last line of the last whole block.
    int LastWholeLine() const { return m_lastWholeLine; }

    // The next record (its line set); false when there are no more (after End, or at the cut).
    bool Peek(DemoRecord& record);
    void Advance();

  private:
    struct Block {
        size_t begin = 0, end = 0;  // the record lines' bytes, without the checksum line
        int firstLine = 0;
    };
    struct Item {
        DemoRecord record;  // a tick's a is its delta
        uint32_t count = 1;
        bool timer = false;  // the timer shorthand: wParam is the last timer's id
    };
    struct Line {
        size_t firstItem = 0, items = 0;
        uint64_t repeat = 1;  // the line and its "*K" copies
        int number = 0, repeatLine = 0;
    };
    bool CheckBody(size_t from, int lineNumber, std::string& error);
    bool LoadBlock(size_t index);

    std::string m_text;
    DemoHeader m_header;
    std::vector<Block> m_blocks;
    bool m_cut = false;
    int m_lastWholeLine = 0;

    // The cursor: the block in hand, its lines and items, and where the next record is.
    size_t m_block = 0;
    bool m_loaded = false;
    std::vector<Item> m_items;
    std::vector<Line> m_lines;
    size_t m_line = 0;
    uint64_t m_repeatDone = 0;
    size_t m_item = 0;
    uint32_t m_countDone = 0;
    uint32_t m_lastTick = 0;
    uint32_t m_timerId = 0;
};

}  // namespace platform
