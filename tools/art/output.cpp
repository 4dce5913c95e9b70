// Writing pictures and waves to files.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "platform/png_file.h"
#include "platform/wav_file.h"

namespace art {

bool WritePng(const std::string& path, const Image& img) {
    // 8-bit RGB, each channel the expanded RGB565 value, through the game's own PNG writer.
    platform::RgbImage out{img.w, img.h, std::vector<uint8_t>(img.px.size() * 3)};
    for (size_t i = 0; i < img.px.size(); ++i) platform::ExpandRgb565(img.px[i], &out.rgb[i * 3]);
    std::string error;
    return platform::WritePng(path, out, error);
}

bool WriteWave(const std::string& path, const std::vector<float>& samples, int rate,
               float* peakOut) {
    std::vector<uint8_t> data;
    data.reserve(samples.size());
    float peak = 0;
    // Triangular dither from a fixed generator keeps quiet tails smooth and output repeatable.
    uint32_t seed = 0x1234567u;
    auto rnd = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);
    };
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
        double v = std::clamp(double(s), -1.0, 1.0) * 127.0 + 128.0 + (rnd() - rnd()) * 0.5;
        data.push_back(uint8_t(std::clamp(std::lround(v), 0L, 255L)));
    }
    if (peakOut) *peakOut = peak;
    std::string error;
    return platform::WriteWavFile(path, rate, 1, data, error);
}

}  // namespace art
