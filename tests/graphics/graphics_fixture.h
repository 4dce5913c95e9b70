// Shared set-up for the graphics tests: a headless backend that also keeps the rectangles of
// every present, and pictures installed as a resource pack.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "graphics/picture.h"
#include "graphics/surface.h"
#include "platform/headless/headless_backend.h"

class RecordingBackend : public platform::HeadlessBackend {
  public:
    void Present(const uint16_t* pixels, int strideBytes, const platform::Rect* rects,
                 int count) override {
        presents.emplace_back(rects, rects + count);
        HeadlessBackend::Present(pixels, strideBytes, rects, count);
    }
    std::vector<std::vector<platform::Rect>> presents;
};

// Pixels of one picture, row by row.
struct TestPicture {
    int width, height;
    std::vector<uint16_t> pixels;
};

class GraphicsTest : public ::testing::Test {
  protected:
    GraphicsTest();
    ~GraphicsTest() override;

    // Encodes the pictures with the game's encoder and installs them, with the wave images, as
    // the resource pack.
    void InstallPictures(const std::map<uint32_t, TestPicture>& pictures,
                         const std::map<uint32_t, std::vector<uint8_t>>& waves = {});

    RecordingBackend m_backend;
};

// A picture of the given size filled by f(x, y).
template <typename F>
TestPicture MakeTestPicture(int width, int height, F f) {
    TestPicture p{width, height, std::vector<uint16_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.pixels[static_cast<size_t>(y) * width + x] = f(x, y);
    return p;
}

// A CPicture made in memory (no resource), filled by f(x, y).
template <typename F>
std::unique_ptr<CPicture> MakePicture(int width, int height, F f) {
    auto p = std::make_unique<CPicture>();
    p->Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p->m_surface->SetPixel(x, y, f(x, y));
    return p;
}

inline platform::Rect R(int l, int t, int r, int b) {
    return platform::Rect{l, t, r, b};
}
namespace platform {
inline bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
}  // namespace platform
