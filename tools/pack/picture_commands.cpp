// encode, decode and export: single picture streams, and a whole pack as PNG files for people.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "command.h"
#include "graphics/picture_codec.h"
#include "platform/output_file.h"
#include "platform/png_file.h"
#include "platform/printable.h"
#include "platform/resource_pack.h"

namespace fs = std::filesystem;
using platform::Escaped;

namespace {

int Complain(const std::string& line) {
    std::fprintf(stderr, "starbreak-pack: %s\n", line.c_str());
    return 1;
}

// A regular file only: a directory would throw from the stream, a FIFO would wait for a writer.
bool Slurp(const char* path, std::vector<uint8_t>& bytes, std::string& error) {
    // O_NONBLOCK makes opening a FIFO for reading return at once. The type is then checked on the
    // open descriptor, so the check applies to the very file that is read.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = Escaped(path) + ": " + (fd < 0 ? std::strerror(errno) : "not a regular file");
        if (fd >= 0) ::close(fd);
        return false;
    }
    bytes.clear();
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal can interrupt the read before any data arrives; that is no error, so it is
        // tried again. Zero means end of file and leaves the loop with error untouched.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = Escaped(path) + ": cannot read: " + std::strerror(errno);
        if (n <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    // Success is judged by the string alone, so callers must pass it in empty.
    return error.empty();
}

// The whole text has to be a number: "12x" stops before end, and an empty or overflowing text sets
// ec. The upper limit keeps the buffer in Decode to 4096 * 4096 * 2 bytes, or 32 MiB.
bool ParseSize(const char* text, int& value) {
    const char* end = text + std::char_traits<char>::length(text);
    auto [last, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && last == end && value > 0 && value <= 4096;
}

int Encode(int, char** argv) {
    std::vector<uint8_t> raw;
    std::string error;
    if (!Slurp(argv[0], raw, error)) return Complain(error);
    if (!platform::WriteOutputFile(argv[1], EncodePicture(raw), error)) return Complain(error);
    return 0;
}

// The stream is decoded into a buffer of the caller's size, and only the product of the two
// numbers counts: 2 by 8 and 4 by 4 both ask for 32 bytes.
int Decode(int, char** argv) {
    std::vector<uint8_t> resource;
    std::string error;
    if (!Slurp(argv[0], resource, error)) return Complain(error);
    int width = 0, height = 0;
    if (!ParseSize(argv[1], width) || !ParseSize(argv[2], height))
        return Complain("WIDTH and HEIGHT must be whole numbers from 1 to 4096");
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 2);
    DecodePictureStream(resource, raw.data(), raw.size());
    if (!platform::WriteOutputFile(argv[3], raw, error)) return Complain(error);
    return 0;
}

// Width and height are those of the stored pixels; ViewImage swaps them unless upright is set.
struct PictureSize {
    int width, height;
    bool upright;
};

// Export needs this table to size its buffers and to know which pictures to turn. If an id
// occurred twice, the later row would win.
std::map<uint32_t, PictureSize> PictureSizes() {
    std::map<uint32_t, PictureSize> sizes;
    for (const assets::Picture& p : assets::kPictures) sizes[p.id] = {p.width, p.height, p.upright};
    return sizes;
}

// Stored pixels as the player sees them: turned pictures a quarter turn clockwise (stored
// (x, y) at view (H - 1 - y, x)), upright ones as stored.
platform::RgbImage ViewImage(const std::vector<uint8_t>& raw, const PictureSize& size) {
    const int w = size.width, h = size.height;
    platform::RgbImage image{size.upright ? w : h, size.upright ? h : w, {}};
    image.rgb.resize(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t at = (static_cast<size_t>(y) * w + x) * 2;
            const uint16_t v = static_cast<uint16_t>(raw[at] | raw[at + 1] << 8);
            // A stored picture 2 wide and 3 high becomes 3 wide and 2 high: stored (0, 0) lands at
            // (2, 0) and stored (1, 2) at (0, 1).
            const int vx = size.upright ? x : h - 1 - y, vy = size.upright ? y : x;
            platform::ExpandRgb565(v, &image.rgb[(static_cast<size_t>(vy) * image.width + vx) * 3]);
        }
    }
    return image;
}

// Digits 3 x 5, one bit a pixel, rows top-down, for the contact sheet's labels.
constexpr uint16_t kDigits[10] = {0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9,
                                  0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};

// Does no clipping, so the rectangle must lie wholly inside the sheet.
void Fill(platform::RgbImage& sheet, int x, int y, int w, int h, uint8_t grey) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            std::fill_n(&sheet.rgb[(static_cast<size_t>(j) * sheet.width + i) * 3], 3, grey);
}

// Bit 14 is a digit's top left pixel and bit 0 its bottom right (14 - 4 * 3 - 2). Each pixel
// becomes a 2 x 2 block, so a digit covers 6 x 10 and the step of 8 leaves a gap of 2.
void Label(platform::RgbImage& sheet, int x, int y, uint32_t id) {
    const std::string text = std::to_string(id);
    for (size_t c = 0; c < text.size(); ++c) {
        const uint16_t bits = kDigits[text[c] - '0'];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (bits >> (14 - row * 3 - col) & 1)
                    Fill(sheet, x + static_cast<int>(c) * 8 + col * 2, y + row * 2, 2, 2, 255);
    }
}

// A thumbnail starts 5 pixels into its cell, and 5 + 160 + 5 makes 170. Labels cover rows 2 to 11
// of the 14 above it. Place does not clip, so changed values must still fit together.
constexpr int kCell = 170, kThumb = 160, kLabelHeight = 14, kColumns = 10;

void Place(platform::RgbImage& sheet, int cell, uint32_t id, const platform::RgbImage& picture) {
    // Cells fill row by row: cell 23 is column 3 of row 2, at x 510 and y 2 * 184 = 368.
    const int cx = (cell % kColumns) * kCell, cy = (cell / kColumns) * (kCell + kLabelHeight);
    Label(sheet, cx + 4, cy + 2, id);
    // Shrunk by nearest sampling to fit the thumbnail box, never enlarged.
    const double scale =
        std::min(1.0, static_cast<double>(kThumb) / std::max(picture.width, picture.height));
    // A picture of 320 x 100 has scale 0.5 and shrinks to 160 x 50. For a very thin one, such as
    // 1000 x 2, the height would truncate to 0, so at least one pixel is kept.
    const int tw = std::max(1, static_cast<int>(picture.width * scale));
    const int th = std::max(1, static_cast<int>(picture.height * scale));
    for (int y = 0; y < th; ++y) {
        for (int x = 0; x < tw; ++x) {
            // The division can round up to the picture's edge, so the index is held to the last
            // column.
            const int sx = std::min(picture.width - 1, static_cast<int>(x / scale));
            const int sy = std::min(picture.height - 1, static_cast<int>(y / scale));
            std::copy_n(
                &picture.rgb[(static_cast<size_t>(sy) * picture.width + sx) * 3], 3,
                &sheet.rgb[(static_cast<size_t>(cy + kLabelHeight + y) * sheet.width + cx + 5 + x) *
                           3]);
        }
    }
}

int Export(int, char** argv) {
    std::string error;
    auto resources = platform::ResourcePack::FromFile(argv[0], error);
    if (!resources) return Complain(Escaped(argv[0]) + ": " + error);
    const fs::path dir = argv[1];
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return Complain(Escaped(dir.string()) + ": " + ec.message());

    const auto sizes = PictureSizes();
    std::vector<std::pair<uint32_t, platform::RgbImage>> pictures;
    for (const platform::PackEntry& e : resources->Entries()) {
        if (e.type != platform::ResourceType::Picture) continue;
        auto size = sizes.find(e.id);
        // Without a size the stream cannot be laid out as an image. The picture is reported and
        // left out, and the export carries on.
        if (size == sizes.end()) {
            std::fprintf(stderr, "starbreak-pack: picture %u has no size in the asset table\n",
                         e.id);
            continue;
        }
        std::vector<uint8_t> raw(static_cast<size_t>(size->second.width) * size->second.height * 2);
        DecodePictureStream(resources->Find(e.type, e.id), raw.data(), raw.size());
        // The views are kept until the end because the sheet's height depends on how many there
        // are.
        pictures.emplace_back(e.id, ViewImage(raw, size->second));
        const fs::path file = dir / ("pct_" + std::to_string(e.id) + ".png");
        if (!platform::WritePng(file, pictures.back().second, error)) return Complain(error);
    }

    // Rounds up: 23 pictures give (23 + 9) / 10 = 3 rows. With no pictures this is 0, and the
    // sheet below still gets one row so that its height is not zero.
    const int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
    platform::RgbImage sheet{kColumns * kCell, std::max(1, rows) * (kCell + kLabelHeight), {}};
    // All three channels get the same value, so a plain byte fill gives an even dark grey behind
    // the thumbnails and white labels.
    sheet.rgb.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, 40);
    for (size_t i = 0; i < pictures.size(); ++i)
        Place(sheet, static_cast<int>(i), pictures[i].first, pictures[i].second);
    const fs::path sheetFile = dir / "contact_sheet.png";
    if (!platform::WritePng(sheetFile, sheet, error)) return Complain(error);
    std::printf("%s: %zu pictures and contact_sheet.png\n", Escaped(dir.string()).c_str(),
                pictures.size());
    return 0;
}

const PackCommand::Register kEncode({"encode", "IN.raw OUT.pct", 2, Encode});
const PackCommand::Register kDecode({"decode", "IN.pct WIDTH HEIGHT OUT.raw", 4, Decode});
const PackCommand::Register kExport({"export", "PACK DIR", 2, Export});

}  // namespace
