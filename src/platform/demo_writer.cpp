/*
 * Turns a stream of records into compact text and appends it to a file in checksummed blocks. Open
 * must succeed before Add, EndLine or a flush has any effect. Add encodes each record as a token
 * of the line in hand, EndLine moves that line into the block or counts it as a repeat, and Flush
 * seals the block and hands it to Write. Times are stored as differences from the last time seen,
 * so steady play gives identical lines that fold together.
 */
#include "platform/demo_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// A block is written at the latest after this much of the run, or once it is this large.
constexpr uint32_t kFlushMs = 1000;
constexpr size_t kFlushBytes = 256 * 1024;

// Zero-padded to a fixed eight digits, so 0x1a2b gives "00001a2b"; the ninth byte holds the
// terminator.
std::string Hex8(uint32_t v) {
    char s[9];
    std::snprintf(s, sizeof s, "%08x", v);
    return s;
}

std::string BlockEnd(uint32_t sequence, std::string_view block) {
    return JoinDemoText("~", std::to_string(sequence), " ", Hex8(DemoCrc(block)), "\n");
}

}  // namespace

DemoWriter::~DemoWriter() {
    Close();
}

std::string DemoWriter::EncodeHeader(const DemoHeader& header) {
    std::string text =
        JoinDemoText(kDemoMagic, " ", std::to_string(kDemoFormatVersion), "\n", "program ",
                     EscapeDemoText(header.program), "\n", "pack ", Hex8(header.packCrc), " ",
                     std::to_string(header.packSize), "\n");
    for (const std::string& row : header.store) text += JoinDemoText("store ", row, "\n");
    return text + BlockEnd(0, text);
}

bool DemoWriter::Open(const std::filesystem::path& path, const DemoHeader& header,
                      std::string& error) {
    // A demo still open gets its end record and last block before its state is reset.
    Close();
    // Non-blocking, so that a FIFO there is refused instead of waited on.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = fd < 0 ? std::strerror(errno) : "not a regular file";
        if (fd >= 0) ::close(fd);
        return false;
    }
    // Emptied only here, once the descriptor is known to be a regular file.
    if (::ftruncate(fd, 0) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path.string();
    m_error.clear();
    m_written = 0;
    m_sequence = 1;
    m_block.clear();
    m_line.clear();
    m_previous.clear();
    m_repeats = 0;
    m_blockStarted = false;
    m_lastTick = 0;
    m_runCount = 0;
    m_haveTimer = false;
    Write(EncodeHeader(header));
    if (!m_error.empty()) {
        error = m_error;
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    return true;
}

void DemoWriter::AddToken(std::string_view token) {
    if (!m_line.empty()) m_line += ' ';
    m_line += token;
}

// Ticks at 100, 116, 132 and 148 in a new demo give the deltas 100, 16, 16, 16 and so the tokens
// "100 16*3".
void DemoWriter::EndTickRun() {
    if (m_runCount == 0) return;
    std::string token = std::to_string(m_runDelta);
    if (m_runCount > 1) token += JoinDemoText("*", std::to_string(m_runCount));
    m_runCount = 0;
    AddToken(token);
}

void DemoWriter::Add(const DemoRecord& r) {
    if (m_fd < 0) return;
    if (r.kind == DemoRecord::Tick) {
        // Unsigned subtraction keeps the delta right when the clock wraps: from 4294967290 to 4 is
        // 10.
        const auto delta = static_cast<int32_t>(r.a - m_lastTick);
        m_lastTick = r.a;
        if (m_runCount > 0 && delta == m_runDelta) {
            ++m_runCount;
            return;
        }
        EndTickRun();
        m_runDelta = delta;
        m_runCount = 1;
        return;
    }
    // The pending ticks came before this record, so their token must go in first.
    EndTickRun();
    auto n = [](uint32_t v) { return std::to_string(v); };
    auto flag = [](bool b) { return b ? "1" : "0"; };
    switch (r.kind) {
        case DemoRecord::Message: {
            // The short "T" stands for a message carrying the id of the last Timer record; any
            // other id, or a nonzero c, is spelled out in full.
            std::string token =
                r.ok && m_haveTimer && r.a == 275 && r.b == m_timerId && r.c == 0 ? "T"
                : !r.ok && r.a == 0x12 && r.b == 0 && r.c == 0
                    ? "Q"
                    : JoinDemoText(r.ok ? "m" : "q", n(r.a), ",", n(r.b), ",", n(r.c));
            // With the last tick at 1000, a message timed 1005 gets "@5", and a following tick at
            // 1016 is then stored as 11.
            if (const auto delta = static_cast<int32_t>(r.time - m_lastTick); delta != 0)
                token += JoinDemoText("@", std::to_string(delta));
            m_lastTick = r.time;
            AddToken(token);
            break;
        }
        case DemoRecord::Sleep:
            AddToken(JoinDemoText("s", n(r.a)));
            break;
        case DemoRecord::Instance:
            AddToken(std::string("i") + flag(r.ok));
            break;
        case DemoRecord::Window:
            AddToken(std::string("w") + flag(r.ok));
            break;
        case DemoRecord::FocusShown:
            AddToken(std::string("f") + flag(r.ok));
            break;
        case DemoRecord::FullScreen:
            AddToken("F");
            break;
        case DemoRecord::Buttons:
            AddToken("C");
            break;
        case DemoRecord::Cursor:
            AddToken(JoinDemoText("c", n(r.a)));
            break;
        case DemoRecord::Timer:
            m_haveTimer = true;
            m_timerId = r.a;
            AddToken(JoinDemoText("x", n(r.a), ",", n(r.b), ",", flag(r.ok)));
            break;
        case DemoRecord::PostQuit:
            AddToken("P");
            break;
        case DemoRecord::OpenAudio:
            AddToken(JoinDemoText("a", n(r.a), ",", n(r.b), ",", flag(r.ok)));
            break;
        case DemoRecord::CloseAudio:
            AddToken("A");
            break;
        case DemoRecord::Box:
            AddToken(JoinDemoText("b", n(r.a), ",", EscapeDemoText(r.text), ",",
                                  EscapeDemoText(r.caption)));
            break;
        case DemoRecord::Detail:
            AddToken(JoinDemoText("d", EscapeDemoText(r.text)));
            break;
        case DemoRecord::Shot:
            AddToken(JoinDemoText("S", EscapeDemoText(r.text)));
            break;
        // Ticks have already returned above, and the end record is written by Close.
        case DemoRecord::Tick:
        case DemoRecord::End:
            break;
    }
}

void DemoWriter::EndRepeat() {
    if (m_repeats == 0) return;
    m_block += JoinDemoText("*", std::to_string(m_repeats), "\n");
    m_repeats = 0;
}

void DemoWriter::EndLine() {
    if (m_fd < 0) return;
    EndTickRun();
    if (m_line.empty()) return;
    // A line seen three times running is stored once, followed by "*2".
    if (m_line == m_previous) {
        ++m_repeats;
    } else {
        EndRepeat();
        m_block += m_line + "\n";
        m_previous = std::move(m_line);
    }
    m_line.clear();
    if (m_block.size() >= kFlushBytes) Flush();
}

void DemoWriter::FlushIfDue(uint32_t nowMs) {
    if (m_fd < 0) return;
    if (!m_blockStarted) {
        m_blockStarted = true;
        m_blockStart = nowMs;
        return;
    }
    // The unsigned difference survives a wrap of nowMs. A line still in hand is not flushed; it
    // goes into a later block.
    if (nowMs - m_blockStart < kFlushMs) return;
    Flush();
    m_blockStart = nowMs;
}

void DemoWriter::Flush() {
    if (m_fd < 0) return;
    EndRepeat();
    m_previous.clear();  // a repeat never reaches back into an earlier block
    if (m_block.empty()) return;
    // The checksum is taken over the block's lines before its own line is appended.
    m_block += BlockEnd(m_sequence++, m_block);
    Write(m_block);
    m_block.clear();
}

void DemoWriter::Close() {
    if (m_fd < 0) return;
    EndLine();
    // The repeat count must directly follow the line it repeats, so it goes in ahead of "end".
    EndRepeat();
    m_block += "end\n";
    Flush();
    ::close(m_fd);
    m_fd = -1;
}

void DemoWriter::Write(const std::string& bytes) {
    // After a failure later blocks are dropped, so none can follow a gap in the file.
    if (!m_error.empty()) return;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure too, or the loop might never finish.
        if (n <= 0) {
            m_error = n < 0 ? std::strerror(errno) : "nothing written";
            return;
        }
        done += static_cast<size_t>(n);
    }
    m_written += bytes.size();
}

}  // namespace platform
