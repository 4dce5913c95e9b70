/*
 * Walks the tables of pictures and waves, looks each one up in the pack and tries it with the
 * caller's readers. Every entry yields at most one line, and the walk stops once maxFaults lines
 * are gathered.
 */
#include "platform/pack_check.h"

#include "assets/assets.h"

namespace platform {

namespace {

// A stream's last token may run a byte or two past the picture (the decoder drops them); any more,
// or any less, is a picture of another size.
constexpr size_t kPictureSlack = 2;

std::string Name(const char* type, uint32_t id, const char* name) {
    return std::string(type) + " " + std::to_string(id) + " (" + name + ")";
}

}  // namespace

std::vector<std::string> FindPackFaults(const ResourcePack& pack, const PackReaders& readers,
                                        size_t maxFaults) {
    std::vector<std::string> faults;
    std::vector<uint8_t> picture;
    for (const assets::Picture& p : assets::kPictures) {
        if (faults.size() >= maxFaults) return faults;
        const std::string name = Name("PCT", p.id, p.name);
        const auto bytes = pack.Find(ResourceType::Picture, p.id);
        if (bytes.empty()) {
            faults.push_back(name + ": missing");
            continue;
        }
        // Two bytes a pixel: a 10 x 10 picture needs 200.
        const size_t need = static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 2;
        // One byte more than is tolerated, so that a stream that is too long shows. For 200 bytes
        // the buffer holds 203: 200 to 202 pass, 203 is a fault. The buffer is reused from picture
        // to picture.
        picture.resize(need + kPictureSlack + 1);
        const size_t got = readers.decodePicture(bytes, picture.data(), picture.size());
        if (got < need || got > need + kPictureSlack)
            faults.push_back(name + ": decodes to " +
                             (got > need + kPictureSlack ? "more than " : "") +
                             std::to_string(got) + " bytes, a " + std::to_string(p.width) + " x " +
                             std::to_string(p.height) + " picture has " + std::to_string(need));
    }
    for (const assets::Wave& w : assets::kWaves) {
        if (faults.size() >= maxFaults) return faults;
        const std::string name = Name("WAVE", w.id, w.name);
        const auto bytes = pack.Find(ResourceType::Wave, w.id);
        uint32_t rate = 0;
        // The order matters: the reader is given only bytes that exist, and the rate is compared
        // only after the reader has set it.
        if (bytes.empty())
            faults.push_back(name + ": missing");
        else if (!readers.waveRate(bytes, rate))
            faults.push_back(name + ": not an 8-bit mono wave the game can play");
        else if (rate != w.rate)
            faults.push_back(name + ": " + std::to_string(rate) + " Hz, the game plays it at " +
                             std::to_string(w.rate) + " Hz");
    }
    return faults;
}

}  // namespace platform
