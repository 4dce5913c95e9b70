/*
 * A demo file is read whole into memory, checked from the first line to the last, and only then
 * played back record by record. Open hands the text to Parse, which checks the header and passes
 * the rest to CheckBody; that one notes where each checksummed block lies. Peek and Advance later
 * parse one block at a time through LoadBlock, which ignores parse results because CheckBody has
 * already accepted the same text. Clock values are stored as differences, so playback must go
 * forward in order, with the last clock value and timer id carried from block to block.
 */
#include "platform/demo_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/printable.h"

namespace platform {

namespace {

constexpr uint32_t kTimerMessage = 275;
constexpr uint32_t kQuitMessage = 0x12;

std::string At(int line, const std::string& why) {
    return "line " + std::to_string(line) + ": " + why;
}

// An offending piece of a line in an error: quoted, cut after 40 characters.
std::string Quote(std::string_view text) {
    constexpr size_t kShown = 40;
    return JoinDemoText("'", text.substr(0, kShown), text.size() > kShown ? "...'" : "'");
}

bool ToU32(std::string_view s, uint32_t& out) {
    // Ten digits hold the largest value, 4294967295. from_chars reports a larger ten-digit number
    // as out of range and takes no sign for an unsigned type; comparing end refuses trailing
    // characters, as in "12x".
    if (s.empty() || s.size() > 10) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ToU64(std::string_view s, uint64_t& out) {
    // Twenty digits hold the largest value, 18446744073709551615.
    if (s.empty() || s.size() > 20 || s.front() == '-') return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ToI32(std::string_view s, int32_t& out) {
    // Eleven characters, to fit -2147483648 with its sign.
    if (s.empty() || s.size() > 11) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ToHex32(std::string_view s, uint32_t& out) {
    // Just eight digits, leading zeros included. from_chars would take capitals as well, so the
    // scan below refuses them and leaves a checksum one spelling.
    if (s.size() != 8) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    return ec == std::errc() && end == s.data() + s.size() &&
           std::all_of(s.begin(), s.end(), [](char c) { return !(c >= 'A' && c <= 'F'); });
}

bool ToFlag(std::string_view s, bool& out) {
    if (s != "0" && s != "1") return false;
    out = s == "1";
    return true;
}

std::vector<std::string_view> Split(std::string_view s, char by) {
    std::vector<std::string_view> parts;
    // Empty pieces are kept, so callers can tell a missing field from an empty one: "a,,b" gives
    // three pieces and an empty string gives one. The pieces are views into s and live no longer
    // than its text.
    for (;;) {
        const size_t at = s.find(by);
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos) return parts;
        s.remove_prefix(at + 1);
    }
}

// A screenshot's name from a demo is outside input: a plain PNG file name, nothing else.
bool IsPlainPngName(std::string_view name) {
    // Five characters are the shortest case, one before ".png". The leading dot is refused here
    // and a slash by the character test below, so the name cannot lead into another directory.
    if (name.size() < 5 || name.size() > 255 || name.front() == '.' || !name.ends_with(".png"))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    });
}

// One token of a record line. timer: the "T" shorthand, whose wParam is the last timer's id.
bool ParseToken(std::string_view token, DemoRecord& r, uint32_t& count, bool& timer,
                std::string& why) {
    // The token must not be empty, since front() is read below; CheckBody refuses empty tokens
    // before calling. The outputs are reset first, so a plain token keeps a count of 1 and no
    // timer mark.
    r = DemoRecord{};
    count = 1;
    timer = false;
    // A message's arrival, after the clock's last value.
    int32_t arrival = 0;
    // The suffix is cut off before the token is read, so "T@16" is parsed as "T" with an arrival
    // of 16. Only the message letters may carry one, and a zero is refused because leaving the
    // suffix off already means that.
    if (const size_t at = token.find('@'); at != std::string_view::npos) {
        const char kind = token.front();
        if ((kind != 'T' && kind != 'Q' && kind != 'm' && kind != 'q') ||
            !ToI32(token.substr(at + 1), arrival) || arrival == 0) {
            why = "a bad record " + Quote(token);
            return false;
        }
        token = token.substr(0, at);
    }
    // A negative difference is stored wrapped and comes right when added modulo 2^32: -5 becomes
    // 4294967291, and 100 plus that is 95.
    r.time = static_cast<uint32_t>(arrival);
    const char c = token.front();
    const std::string_view rest = token.substr(1);
    const auto fields = Split(rest, ',');
    // Sets the reason and answers false, so that "condition || bad()" below both reports and
    // returns in one expression.
    auto bad = [&] {
        why = "a bad record " + Quote(token);
        return false;
    };
    if ((c >= '0' && c <= '9') || c == '-') {
        r.kind = DemoRecord::Tick;
        // "16*3" is three clock readings, each 16 after the one before. Without a star, substr(0,
        // npos) takes the whole token and count stays 1.
        const size_t star = token.find('*');
        int32_t delta = 0;
        if (!ToI32(token.substr(0, star), delta)) return bad();
        r.a = static_cast<uint32_t>(delta);
        // A count of 1 is refused because a single reading is written without the star.
        if (star != std::string_view::npos && (!ToU32(token.substr(star + 1), count) || count < 2))
            return bad();
        return true;
    }
    const bool single = rest.empty();
    switch (c) {
        case 'T':
            r.kind = DemoRecord::Message;
            r.ok = true;
            r.a = kTimerMessage;
            // b stays 0 here: the timer's id depends on earlier records, so Peek fills it in.
            timer = true;
            return single || bad();
        case 'Q':
            r.kind = DemoRecord::Message;
            // ok stays false, which is how GetMessage answers the quit message.
            r.a = kQuitMessage;
            return single || bad();
        case 'm':
        case 'q':
            r.kind = DemoRecord::Message;
            // 'm' and 'q' differ only in the stored answer of GetMessage: true for 'm', false for
            // 'q'.
            r.ok = c == 'm';
            return (fields.size() == 3 && ToU32(fields[0], r.a) && ToU32(fields[1], r.b) &&
                    ToU32(fields[2], r.c)) ||
                   bad();
        case 's':
            r.kind = DemoRecord::Sleep;
            return ToU32(rest, r.a) || bad();
        case 'i':
        case 'w':
        case 'f':
            r.kind = c == 'i'   ? DemoRecord::Instance
                     : c == 'w' ? DemoRecord::Window
                                : DemoRecord::FocusShown;
            return ToFlag(rest, r.ok) || bad();
        case 'F':
        case 'C':
        case 'P':
        case 'A':
            r.kind = c == 'F'   ? DemoRecord::FullScreen
                     : c == 'C' ? DemoRecord::Buttons
                     : c == 'P' ? DemoRecord::PostQuit
                                : DemoRecord::CloseAudio;
            return single || bad();
        case 'c': {
            r.kind = DemoRecord::Cursor;
            bool none = false;
            if (!ToFlag(rest, none)) return bad();
            r.a = none ? 1 : 0;
            return true;
        }
        case 'x':
            r.kind = DemoRecord::Timer;
            return (fields.size() == 3 && ToU32(fields[0], r.a) && ToU32(fields[1], r.b) &&
                    ToFlag(fields[2], r.ok)) ||
                   bad();
        case 'a': {
            r.kind = DemoRecord::OpenAudio;
            bool stereo = false;
            if (fields.size() != 3 || !ToU32(fields[0], r.a) || !ToFlag(fields[1], stereo) ||
                !ToFlag(fields[2], r.ok))
                return bad();
            r.b = stereo ? 1 : 0;
            return true;
        }
        case 'b': {
            r.kind = DemoRecord::Box;
            bool stop = false;
            // Splitting at commas before unescaping works because a comma inside the text is
            // written %2C.
            if (fields.size() != 3 || !ToFlag(fields[0], stop) ||
                !UnescapeDemoText(fields[1], r.text) || !UnescapeDemoText(fields[2], r.caption))
                return bad();
            r.a = stop ? 1 : 0;
            return true;
        }
        case 'd':
            r.kind = DemoRecord::Detail;
            return UnescapeDemoText(rest, r.text) || bad();
        case 'S':
            r.kind = DemoRecord::Shot;
            // The name is tested after unescaping, so a slash spelled %2F is refused as well.
            if (!UnescapeDemoText(rest, r.text) || !IsPlainPngName(r.text)) {
                why = "a screenshot name that is not a plain .png file name " + Quote(token);
                return false;
            }
            return true;
        default:
            why = "an unknown record " + Quote(token);
            return false;
    }
}

// The totals a line adds: its clock time and its number of records.
struct Totals {
    uint64_t ms = 0, records = 0;
};

}  // namespace

bool DemoReader::Open(const std::filesystem::path& path, std::string& error) {
    // Non-blocking, so that a FIFO is refused instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the answer concerns the very file
    // that is read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "a directory, not a demo" : "not a regular file";
        ::close(fd);
        return false;
    }
    // Checked before the buffer is allocated, so the file's size cannot ask for more memory than
    // the limit plus one byte.
    if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
        ::close(fd);
        error = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return false;
    }
    // One byte more than allowed, so that a file that grows meanwhile is caught as well.
    std::string text(static_cast<size_t>(st.st_size) + 1, '\0');
    size_t got = 0;
    // read may return less than asked, so the loop goes on until the end of the file or a full
    // buffer. A call interrupted by a signal is repeated and does not count as a failure.
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return false;
    }
    // Drops the spare byte, and more if the file shrank after fstat, so that no zero bytes reach
    // the parser.
    text.resize(got);
    return Parse(std::move(text), error);
}

bool DemoReader::Parse(std::string text, std::string& error) {
    *this = DemoReader{};
    // Views are taken only after the move, because they must point into m_text. The block offsets
    // found later also index m_text, so it has to stay unchanged until the next Parse.
    m_text = std::move(text);
    const std::string_view all = m_text;
    if (all.empty()) {
        error = At(1, "an empty file, not a Starbreak demo");
        return false;
    }
    // The header, up to its checksum line.
    const std::string magic = std::string(kDemoMagic) + " ";
    size_t pos = 0;
    int number = 0;
    // Answers true only for a line that ends in a newline. A fragment is still handed out and
    // counted, so errors name its line; at the very end of the text neither line nor number
    // changes.
    auto nextLine = [&](std::string_view& line) {
        if (pos >= all.size()) return false;
        const size_t nl = all.find('\n', pos);
        ++number;
        if (nl == std::string_view::npos) {
            line = all.substr(pos);
            pos = all.size();
            return false;  // a fragment: the file ends inside this line
        }
        line = all.substr(pos, nl - pos);
        pos = nl + 1;
        return true;
    };
    std::string_view line;
    bool whole = nextLine(line);
    // Tested before completeness: some other short file is reported as not a demo, while a demo
    // cut after the magic word is reported as cut inside its header.
    if (!line.starts_with(magic)) {
        error = At(1, "not a Starbreak demo");
        return false;
    }
    uint32_t format = 0;
    if (!whole || !ToU32(line.substr(magic.size()), format)) {
        error = At(1, whole ? "not a Starbreak demo" : "the demo ends inside its header");
        return false;
    }
    if (format != static_cast<uint32_t>(kDemoFormatVersion)) {
        error = At(1, "a demo of format " + std::to_string(format) +
                          "; this program reads format " + std::to_string(kDemoFormatVersion));
        return false;
    }
    for (;;) {
        // Where this line begins. If it proves to be the checksum line, the checksum covers the
        // bytes before this point, newlines included.
        const size_t start = pos;
        whole = nextLine(line);
        if (!whole) {
            error = At(number, "the demo ends inside its header");
            return false;
        }
        if (line.size() > kMaxLineBytes) {
            error = At(number, "a line longer than " + std::to_string(kMaxLineBytes) + " bytes");
            return false;
        }
        // Tabs and carriage returns fail too, so a file saved with CR LF line ends is refused.
        for (const char ch : line)
            if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7F) {
                error = At(number, "a byte that is not printable text");
                return false;
            }
        // The program and pack lines are known by their position, so they cannot be left out or
        // swapped. After them come store rows in any number, none included, until the checksum
        // line.
        if (number == kDemoProgramLine) {
            if (!line.starts_with("program ") ||
                !UnescapeDemoText(line.substr(8), m_header.program)) {
                error = At(number, "the program's version expected");
                return false;
            }
        } else if (number == kDemoPackLine) {
            const auto w = Split(line, ' ');
            if (w.size() != 3 || w[0] != "pack" || !ToHex32(w[1], m_header.packCrc) ||
                !ToU64(w[2], m_header.packSize)) {
                error = At(number, "the pack's checksum and size expected");
                return false;
            }
        } else if (line.starts_with("~")) {
            uint32_t crc = 0;
            // The header counts as block 0: "~0 " and eight hex digits make eleven characters.
            if (line.size() != 11 || !line.starts_with("~0 ") || !ToHex32(line.substr(3), crc)) {
                error = At(number, "a bad checksum line " + Quote(line));
                return false;
            }
            if (crc != DemoCrc(all.substr(0, start))) {
                error = At(number, "the header does not match its checksum");
                return false;
            }
            m_lastWholeLine = number;
            break;
        } else if (line.starts_with("store ") && line.size() > 6) {
            // Kept escaped, just as it stands in the file; only the prefix "store " is removed.
            m_header.store.emplace_back(line.substr(6));
        } else {
            error = At(number, "a store row or the header's checksum expected");
            return false;
        }
    }
    // The position is just past the checksum line, where the first block begins.
    return CheckBody(pos, number + 1, error);
}

// Lines gather in pending until a checksum line closes their block. Its number and checksum are
// compared first and its records are parsed after that, so plain damage is reported as a mismatch
// and not as some odd record.
bool DemoReader::CheckBody(size_t pos, int number, std::string& error) {
    const std::string_view all = m_text;
    // Starts at 1 because the header's checksum line carries 0.
    uint32_t sequence = 1;
    bool ended = false;
    // This flag and the totals live outside checkLines, since a timer may be started in one block
    // and fire in another, and the limits apply to the whole demo.
    bool haveTimer = false;
    Totals total;
    // Lines of the block in hand: start, length, number.
    struct Pending {
        size_t start, size;
        int number;
    };
    std::vector<Pending> pending;
    size_t blockStart = pos;

    // Checks the lines of one block (or of the cut tail) in order.
    auto checkLines = [&]() {
        // Fresh for each block, so a repeat cannot reach back into the block before. LoadBlock
        // depends on this when it takes the last line of its own block.
        Totals previous;
        bool previousIsRecord = false;
        for (size_t i = 0; i < pending.size(); ++i) {
            const std::string_view text = all.substr(pending[i].start, pending[i].size);
            const int n = pending[i].number;
            auto fail = [&](const std::string& why) {
                error = At(n, why);
                return false;
            };
            if (ended) return fail("more after the end of the demo");
            if (text == "end") {
                // "end" must be the last line of its block, with only the checksum line after it.
                if (i + 1 != pending.size()) return fail("more after the end of the demo");
                ended = true;
                continue;
            }
            if (text.starts_with("*")) {
                uint64_t k = 0;
                // k is bounded before it is used as a factor below.
                if (!ToU64(text.substr(1), k) || k == 0 || k > kMaxRecords)
                    return fail("a bad repeat " + Quote(text));
                if (!previousIsRecord) return fail("a repeat that follows no line of records");
                // A repeat adds k further rounds to the one already counted. After "16 16", worth
                // 32 ms and 2 records, "*3" adds 96 ms and 6 records, making 128 ms and 8 records.
                total.ms += std::min(previous.ms, kMaxClockMs + 1) * k;
                total.records += previous.records * k;
                // A second repeat directly after this one is refused, so one line of records has
                // at most one.
                previousIsRecord = false;
            } else {
                if (text.empty()) return fail("an empty line");
                previous = {};
                for (const std::string_view token : Split(text, ' ')) {
                    if (token.empty()) return fail("two spaces, or a space at an end of the line");
                    DemoRecord r;
                    uint32_t count = 1;
                    bool timer = false;
                    std::string why;
                    if (!ParseToken(token, r, count, timer, why)) return fail(why);
                    // Such a message takes its id from the last timer record, so one must come
                    // first.
                    if (timer && !haveTimer) return fail("a timer message before any timer");
                    if (r.kind == DemoRecord::Timer) haveTimer = true;
                    // Only forward steps count; a clock that steps back does not win time back.
                    // The product is taken in 64 bits: "16*3" adds 48.
                    if (r.kind == DemoRecord::Tick && static_cast<int32_t>(r.a) > 0)
                        previous.ms += uint64_t{r.a} * count;
                    if (r.kind == DemoRecord::Message && static_cast<int32_t>(r.time) > 0)
                        previous.ms += r.time;
                    previous.records += count;
                }
                total.ms += previous.ms;
                total.records += previous.records;
                previousIsRecord = true;
            }
            // Checked after every line, so the totals cannot pile up over many lines before a
            // limit is noticed.
            if (total.ms > kMaxClockMs) return fail("the demo's clock runs past one day");
            if (total.records > kMaxRecords)
                return fail("more than " + std::to_string(kMaxRecords) + " records");
        }
        return true;
    };

    while (pos < all.size()) {
        const size_t start = pos;
        // Without a newline this is the file's last line, and a cut one. It still has to pass the
        // length and character checks below.
        const size_t nl = all.find('\n', pos);
        const bool whole = nl != std::string_view::npos;
        const std::string_view line = all.substr(pos, (whole ? nl : all.size()) - pos);
        pos = whole ? nl + 1 : all.size();
        auto fail = [&](const std::string& why) {
            error = At(number, why);
            return false;
        };
        if (line.size() > kMaxLineBytes)
            return fail("a line longer than " + std::to_string(kMaxLineBytes) + " bytes");
        for (const char ch : line)
            if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7F)
                return fail("a byte that is not printable text");
        if (ended) return fail("more after the end of the demo");
        if (!whole) {
            // The file was cut inside this line. A checksum line cut short is still one in
            // shape; anything longer is damage, not a cut.
            if (line.starts_with("~")) {
                // Each part may be missing or short: "~", "~12" and "~12 3af" all pass as cut
                // lines. Nine hex digits or a letter outside a to f do not.
                const size_t space = line.find(' ');
                const std::string_view seq = line.substr(
                    1, space == std::string_view::npos ? std::string_view::npos : space - 1);
                const std::string_view crc =
                    space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
                uint32_t ignored = 0;
                if ((!seq.empty() && !ToU32(seq, ignored)) || crc.size() > 8 ||
                    !std::all_of(crc.begin(), crc.end(), [](char c) {
                        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                    }))
                    return fail("a bad checksum line " + Quote(line));
            }
            // The fragment itself is dropped; the whole lines before it are still in pending and
            // are checked after the loop.
            break;
        }
        if (line.starts_with("~")) {
            const auto w = Split(line.substr(1), ' ');
            uint32_t seq = 0, crc = 0;
            if (w.size() != 2 || !ToU32(w[0], seq) || !ToHex32(w[1], crc))
                return fail("a bad checksum line " + Quote(line));
            // A block that is missing, doubled or out of place has a correct checksum of its own,
            // so only the running number gives it away.
            if (seq != sequence)
                return fail("block " + std::to_string(seq) + " where block " +
                            std::to_string(sequence) + " was due");
            const int first = pending.empty() ? number : pending.front().number;
            if (pending.empty()) return fail("an empty block");
            // Covers the block's lines with their newlines, but not the checksum line itself.
            if (crc != DemoCrc(all.substr(blockStart, start - blockStart)))
                return fail("the block of lines " + std::to_string(first) + " to " +
                            std::to_string(number - 1) + " does not match its checksum");
            if (!checkLines()) return false;
            // The block ends where its checksum line starts, so LoadBlock sees only record lines,
            // each ending in a newline.
            m_blocks.push_back({blockStart, start, first});
            m_lastWholeLine = number;
            pending.clear();
            ++sequence;
            blockStart = pos;
        } else {
            // Limits the text LoadBlock has to parse at once; the line is measured before it joins
            // the block.
            if (start - blockStart + line.size() > kMaxBlockBytes)
                return fail("a block longer than " + std::to_string(kMaxBlockBytes >> 20) + " MiB");
            pending.push_back({start, line.size(), number});
        }
        ++number;
    }
    if (!ended) {
        // Killed between two blocks or inside one: the whole blocks are the demo.
        m_cut = true;
        // The tail's lines must still be well formed, but they are not added to m_blocks, so
        // playback stops after the last block with a matching checksum.
        if (!checkLines()) return false;
    }
    return true;
}

bool DemoReader::CheckProgram(std::string_view version, uint32_t packCrc, uint64_t packSize,
                              std::string& error) const {
    // The version is compared before the pack, so when both differ the error speaks of the
    // version. Call this after a successful Parse, which fills the header.
    if (m_header.program != version) {
        // The version is the file's text, unescaped: it may hold any byte.
        error =
            At(kDemoProgramLine, "recorded by starbreak '" + Escaped(m_header.program, '\'', 40) +
                                     "'" + ", this is starbreak " + std::string(version));
        return false;
    }
    if (m_header.packCrc != packCrc || m_header.packSize != packSize) {
        // The longest possible text is 131 characters, with two sizes of twenty digits, so it
        // fits.
        char text[160];
        std::snprintf(text, sizeof text,
                      "recorded with another resource pack (checksum %08x, %llu bytes; this "
                      "one: %08x, %llu bytes)",
                      m_header.packCrc, static_cast<unsigned long long>(m_header.packSize), packCrc,
                      static_cast<unsigned long long>(packSize));
        error = At(kDemoPackLine, text);
        return false;
    }
    return true;
}

// index must lie within m_blocks. The cursors go back to the start of the block, while m_lastTick
// and m_timerId are left alone because the next block's differences continue from them.
bool DemoReader::LoadBlock(size_t index) {
    m_items.clear();
    m_lines.clear();
    m_line = 0;
    m_repeatDone = 0;
    m_item = 0;
    m_countDone = 0;
    const Block& block = m_blocks[index];
    std::string_view text = std::string_view(m_text).substr(block.begin, block.end - block.begin);
    int number = block.firstLine;
    for (; !text.empty(); ++number) {
        const size_t nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        // nl is always found, because a block's text ends just after a newline.
        text.remove_prefix(nl + 1);
        if (line.starts_with("*")) {
            uint64_t k = 0;
            ToU64(line.substr(1), k);
            // A line is there to take: checkLines refused a repeat at the start of a block. The
            // repeat line makes no entry of its own and only raises the count of the line above
            // it.
            Line& last = m_lines.back();
            last.repeat += k;
            last.repeatLine = number;
            continue;
        }
        Line entry;
        // An index and not a pointer, because m_items may move as it grows.
        entry.firstItem = m_items.size();
        entry.number = number;
        if (line == "end") {
            Item item;
            // The end becomes an ordinary item, so the caller receives it through Peek like any
            // other record.
            item.record.kind = DemoRecord::End;
            m_items.push_back(item);
        } else {
            for (const std::string_view token : Split(line, ' ')) {
                Item item;
                std::string why;
                ParseToken(token, item.record, item.count, item.timer, why);
                m_items.push_back(std::move(item));
            }
        }
        entry.items = m_items.size() - entry.firstItem;
        m_lines.push_back(entry);
    }
    return true;
}

// Finds the next record without using it up, so calling it twice gives the same one. It may still
// load a block or step over a finished line on the way; each pass of the loop settles one such
// step and looks again. False means no blocks are left, with record untouched.
bool DemoReader::Peek(DemoRecord& record) {
    for (;;) {
        if (!m_loaded) {
            if (m_block >= m_blocks.size()) return false;
            LoadBlock(m_block);
            m_loaded = true;
        }
        // Covers the end of a block: the next pass loads the following one, or stops if this was
        // the last.
        if (m_line >= m_lines.size()) {
            ++m_block;
            m_loaded = false;
            continue;
        }
        const Line& line = m_lines[m_line];
        if (m_item >= line.items) {
            m_item = 0;
            // One round of the line is done. With a repeat of 4 the same items are handed out four
            // times before m_line moves on.
            if (++m_repeatDone >= line.repeat) {
                m_repeatDone = 0;
                ++m_line;
            }
            continue;
        }
        const Item& item = m_items[line.firstItem + m_item];
        record = item.record;
        // Only the copy becomes absolute; the item keeps its difference, so repeats go on from the
        // latest clock. From 1000, "16*3" gives 1016, 1032 and 1048.
        if (record.kind == DemoRecord::Tick) record.a = m_lastTick + item.record.a;
        // Without an arrival suffix the difference is 0, and the message arrives at the last clock
        // value.
        if (record.kind == DemoRecord::Message) record.time = m_lastTick + item.record.time;
        if (item.timer) record.b = m_timerId;
        // In the first round this is the line itself, in later rounds the "*" line that asked for
        // them, so a fault points at the right place.
        record.line = m_repeatDone == 0 ? line.number : line.repeatLine;
        return true;
    }
}

void DemoReader::Advance() {
    DemoRecord record;
    // Peek also moves the cursors onto a real item, which the indexing below needs. At the end of
    // the demo there is none, and nothing changes.
    if (!Peek(record)) return;
    const Item& item = m_items[m_lines[m_line].firstItem + m_item];
    // These take Peek's absolute values, and only once the record is used up; updating them in
    // Peek would add the same difference again at each look.
    if (record.kind == DemoRecord::Tick) m_lastTick = record.a;
    if (record.kind == DemoRecord::Message) m_lastTick = record.time;
    if (record.kind == DemoRecord::Timer) m_timerId = record.a;
    // An item with a count is handed out that many times before the next one. m_item may then
    // stand past the line's last item, which the next Peek puts right.
    if (++m_countDone >= item.count) {
        m_countDone = 0;
        ++m_item;
    }
}

}  // namespace platform
