// starbreak-art OUTDIR [--mockups DIR] [--icons DIR]: draws every picture and synthesises every
// wave of the asset table into OUTDIR (pct_<id>.png in display-memory orientation,
// wave_<id>.wav), optionally composes the mock-up screens and draws the desktop icons.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <set>
#include <string>

#include "art.h"

// Cairo keeps freed patterns in pools the leak checker cannot see into; this short-lived tool
// leaves them to the exit.
extern "C" const char* __asan_default_options() {
    // The AddressSanitizer runtime finds this function by name, hence the C linkage.
    return "detect_leaks=0";
}

namespace {

// Stands in for a picture nobody has drawn yet, loud enough that nobody ships it.
art::Rendered Placeholder(int w, int h) {
    art::Canvas c(w, h);
    // Squares alternate along both axes: (0, 0) gives 0 and takes kInk, (4, 0) gives 1 and takes
    // kKey, (4, 4) gives 2 and takes kInk again.
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4)
            c.Rect(x, y, 4, 4, ((x + y) / 4) % 2 ? art::pal::kKey : art::pal::kInk);
    // Marked as not keyed, so a mock-up copies the kKey squares too instead of letting the
    // background through.
    return art::Rendered{art::QuantiseOpaque(c, false), false, 0};
}

int Usage() {
    std::fputs("usage: starbreak-art [OUTDIR] [--mockups DIR] [--icons DIR]\n", stderr);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, mockDir, iconDir;
    // An option given last, without its directory, fails the i + 1 test and falls through to the
    // '-' check, which prints the usage. A second plain argument does the same.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mockups") == 0 && i + 1 < argc)
            mockDir = argv[++i];
        else if (std::strcmp(argv[i], "--icons") == 0 && i + 1 < argc)
            iconDir = argv[++i];
        else if (argv[i][0] == '-' || !outDir.empty())
            return Usage();
        else
            outDir = argv[i];
    }
    // OUTDIR may be left out when mock-ups or icons are asked for; the picture and wave files are
    // then skipped.
    if (outDir.empty() && mockDir.empty() && iconDir.empty()) return Usage();

    try {
        art::Registry& reg = art::GlobalRegistry();
        // A registered id that the table lacks stops the run before any output, because the table
        // supplies the size a picture is drawn at and is what the output loops walk.
        std::set<int> tableIds;
        for (const auto& p : art::PictureTable()) tableIds.insert(p.id);
        for (const auto& [id, fn] : reg.pictures())
            if (!tableIds.count(id)) {
                std::fprintf(stderr, "starbreak-art: picture %d is not in the asset table\n", id);
                return 1;
            }
        std::set<int> waveIds;
        for (const auto& w : art::WaveTable()) waveIds.insert(w.id);
        for (const auto& [id, fn] : reg.waves())
            if (!waveIds.count(id)) {
                std::fprintf(stderr, "starbreak-art: wave %d is not in the asset table\n", id);
                return 1;
            }

        // Undrawn pictures get a placeholder so the pack stays complete while work goes on.
        std::vector<int> missing;
        // This has to come before the first rendering: Registry::Get throws for an id without a
        // drawing function, and mock-ups may place undrawn pictures too. The count test also keeps
        // Picture from aborting on a second registration.
        for (const auto& p : art::PictureTable())
            if (!reg.pictures().count(p.id)) {
                missing.push_back(p.id);
                reg.Picture(p.id, [](art::Registry&, int w, int h) { return Placeholder(w, h); });
            }

        if (!outDir.empty()) {
            std::filesystem::create_directories(outDir);
            for (const auto& p : art::PictureTable()) {
                // Get draws a picture once and keeps it, so the mock-ups below reuse what is
                // rendered here.
                const art::Rendered& r = reg.Get(p.id);
                // Pictures are drawn as the player sees them; those not marked upright are turned
                // to display-memory orientation for the file.
                art::Image stored = p.upright ? r.view : art::TurnToStored(r.view);
                std::string path = outDir + "/pct_" + std::to_string(p.id) + ".png";
                if (!art::WritePng(path, stored)) {
                    std::fprintf(stderr, "starbreak-art: cannot write %s\n", path.c_str());
                    return 1;
                }
            }
            std::vector<int> silent;
            for (const auto& w : art::WaveTable()) {
                // The length is rounded to the nearest sample, so 0.5 s at 11025 Hz gives 5513.
                // The buffer starts as zeros, so a wave without a function is still written, as
                // silence.
                std::vector<float> samples(size_t(std::lround(w.seconds * w.rate)), 0.0f);
                auto it = reg.waves().find(w.id);
                if (it != reg.waves().end())
                    it->second(samples, w.rate);
                else
                    silent.push_back(w.id);
                float peak = 0;
                std::string path = outDir + "/wave_" + std::to_string(w.id) + ".wav";
                if (!art::WriteWave(path, samples, w.rate, &peak)) {
                    std::fprintf(stderr, "starbreak-art: cannot write %s\n", path.c_str());
                    return 1;
                }
                // WriteWave measures the peak before it clamps the samples. A clipped wave is
                // already written by now, and the warning does not change the exit code.
                if (peak > 1.0f)
                    std::fprintf(stderr, "starbreak-art: wave %d clips (peak %.2f)\n", w.id, peak);
            }
            // The list lets tests and reviewers see what is still undrawn.
            FILE* f = std::fopen((outDir + "/placeholders.txt").c_str(), "w");
            if (f) {
                for (int id : missing) std::fprintf(f, "PCT %d\n", id);
                for (int id : silent) std::fprintf(f, "WAVE %d\n", id);
                std::fclose(f);
            }
            // Placeholders are only reported; the run still counts as a success.
            if (!missing.empty() || !silent.empty())
                std::fprintf(stderr, "starbreak-art: %zu pictures and %zu waves are placeholders\n",
                             missing.size(), silent.size());
        }

        if (!iconDir.empty() && !art::WriteIcons(iconDir)) {
            std::fprintf(stderr, "starbreak-art: cannot write the icons to %s\n", iconDir.c_str());
            return 1;
        }
        if (!mockDir.empty()) {
            std::filesystem::create_directories(mockDir);
            // Each mock-up starts on a fresh frame but shares the registry, and with it the
            // pictures already rendered.
            for (const auto& [name, fn] : art::Mockups()) {
                art::Mockup m(reg);
                fn(m);
                std::string path = mockDir + "/" + name + ".png";
                if (!art::WritePng(path, m.frame())) {
                    std::fprintf(stderr, "starbreak-art: cannot write %s\n", path.c_str());
                    return 1;
                }
            }
        }
    } catch (const std::exception& e) {
        // Exceptions from font loading, rendering or creating directories end here as one message
        // and exit code 1.
        std::fprintf(stderr, "starbreak-art: %s\n", e.what());
        return 1;
    }
    return 0;
}
