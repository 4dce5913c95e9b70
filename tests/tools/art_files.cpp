/*
 * Locates the generated art and the asset table and turns them into plain structs for the art
 * tests to compare. Environment variables pick both folders, with paths fixed at build time as the
 * fallback. The functions keep no state, so each call reads the disk again.
 */
#include "art_files.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

std::filesystem::path ArtDir() {
    const char* bin = std::getenv("STARBREAK_BINARY_DIR");
    return std::filesystem::path(bin ? bin : STARBREAK_TEST_BINARY_DIR) / "art";
}

std::vector<AssetRow> AssetRows() {
    const char* src = std::getenv("STARBREAK_SOURCE_DIR");
    std::ifstream in(std::filesystem::path(src ? src : STARBREAK_TEST_SOURCE_DIR) / "data" /
                     "assets.tsv");
    std::vector<AssetRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        AssetRow r;
        std::string id, a, b;
        std::getline(f, r.type, '\t');
        std::getline(f, id, '\t');
        std::getline(f, a, '\t');
        std::getline(f, b, '\t');
        std::getline(f, r.orientation, '\t');
        // Other row types leave before the number conversions, so their columns may hold anything;
        // std::stoi and std::stod would throw on an empty field.
        if (r.type != "PCT" && r.type != "WAVE") continue;
        r.id = std::stoi(id);
        r.a = std::stod(a);
        r.b = std::stod(b);
        rows.push_back(r);
    }
    return rows;
}

ArtPicture LoadArtPicture(int id) {
    ArtPicture pic;
    std::string path = (ArtDir() / ("pct_" + std::to_string(id) + ".png")).string();
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        ADD_FAILURE() << "cannot read " << path;
        return pic;
    }
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> buf(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) {
        ADD_FAILURE() << "cannot decode " << path;
        return pic;
    }
    pic.w = int(img.width);
    pic.h = int(img.height);
    pic.px.resize(size_t(pic.w) * pic.h);
    for (size_t i = 0; i < pic.px.size(); ++i) {
        int r = buf[i * 3], g = buf[i * 3 + 1], b = buf[i * 3 + 2];
        int r5 = r >> 3, g6 = g >> 2, b5 = b >> 3;
        // Widening repeats the top bits in the low ones, so only such values survive the round
        // trip: red 132 gives 16 and back 132, while 130 also gives 16 and marks the picture
        // inexact.
        if ((r5 << 3 | r5 >> 2) != r || (g6 << 2 | g6 >> 4) != g || (b5 << 3 | b5 >> 2) != b)
            pic.exact = false;
        pic.px[i] = uint16_t(r5 << 11 | g6 << 5 | b5);
    }
    return pic;
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not a test failure.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
