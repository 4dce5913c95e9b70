/*
 * Writes 8-bit PCM samples as a WAVE file. The whole header is built in memory first, with sizes
 * worked out from the sample count, so the file is written front to back without seeking.
 */
#include "platform/wav_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/output_file.h"
#include "platform/printable.h"

namespace platform {

namespace {
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    // Low byte first, as RIFF wants on any host: 0x1234 is stored as 34 12.
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
}  // namespace

bool WriteWavFile(const std::filesystem::path& path, int rate, int channels,
                  std::span<const uint8_t> samples, std::string& error) {
    // RIFF sizes are 32-bit; leave room for the header and the pad byte.
    if (samples.size() > 0xFFFFFF00u || rate <= 0 || (channels != 1 && channels != 2)) {
        error = "cannot describe this audio as a WAVE file";
        return false;
    }
    const uint32_t dataSize = static_cast<uint32_t>(samples.size());
    const bool pad = dataSize % 2 != 0;
    std::vector<uint8_t> header;
    PutTag(header, "RIFF");
    // Counts everything after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // chunk's header, then samples and pad. Three sample bytes give 40, while the data size below
    // stays 3.
    PutU32(header, 36 + dataSize + (pad ? 1 : 0));
    PutTag(header, "WAVE");
    PutTag(header, "fmt ");
    PutU32(header, 16);
    PutU16(header, 1);  // PCM
    PutU16(header, static_cast<uint32_t>(channels));
    PutU32(header, static_cast<uint32_t>(rate));
    // Bytes per second; a sample is one byte, so 22050 Hz stereo gives 44100.
    PutU32(header, static_cast<uint32_t>(rate) * static_cast<uint32_t>(channels));
    PutU16(header, static_cast<uint32_t>(channels));
    PutU16(header, 8);
    PutTag(header, "data");
    PutU32(header, dataSize);

    std::FILE* file = OpenOutputStream(path, error);
    if (!file) return false;
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
              std::fwrite(samples.data(), 1, samples.size(), file) == samples.size() &&
              (!pad || std::fputc(0, file) != EOF);
    // fclose comes first in the expression so that it runs even after a failed write; it also
    // reports errors met while flushing.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) error = Escaped(path.string()) + ": write failed";
    return ok;
}

}  // namespace platform
