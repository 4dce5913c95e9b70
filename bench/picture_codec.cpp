// Decoding and encoding a full-screen picture: our stream format against zlib and LZ4 on the
// same pixels, and the fast encoder against the plain search it must match.
#include "graphics/picture_codec.h"

#include <benchmark/benchmark.h>
#include <lz4.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_data.h"
#include "codec_models.h"

namespace {

// Made at the first call and kept for the life of the process, so the codecs all work on the same
// bytes and the pack is read at most once.
const std::vector<uint8_t>& Pixels() {
    static const std::vector<uint8_t> pixels = FullScreenPicture();
    return pixels;
}

// Ends the whole process with status 1, so no figures are reported for a codec that returned wrong
// data. It is called after the timed loops, which keeps the comparison out of the times.
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "benchmark data check failed: %s\n", what);
        std::exit(1);
    }
}

void BM_DecodeOurs(benchmark::State& state) {
    const std::vector<uint8_t> stream = EncodePicture(Pixels());
    // Allocated once before the loop, so the time is that of decoding alone.
    std::vector<uint8_t> out(Pixels().size());
    for (auto _ : state) {
        DecodePictureStream(stream, out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    Check(out == Pixels(), "our decode");
    // Throughput counts raw picture bytes, not packed ones, so formats with different ratios can
    // be compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
    state.counters["compressed"] = static_cast<double>(stream.size());
}
BENCHMARK(BM_DecodeOurs);

void BM_DecodeZlib(benchmark::State& state) {
    const std::vector<uint8_t>& pixels = Pixels();
    // Starts as the worst-case size, which is the room compress2 is given; the call then replaces
    // it with the real packed length, used below for decoding and for the counter.
    uLongf packedSize = compressBound(pixels.size());
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, pixels.data(), pixels.size(), 9);
    std::vector<uint8_t> out(pixels.size());
    for (auto _ : state) {
        // In and out argument: the capacity going in, the decoded length coming out. It is
        // therefore set again on each pass.
        uLongf outSize = out.size();
        uncompress(out.data(), &outSize, packed.data(), packedSize);
        benchmark::DoNotOptimize(out.data());
    }
    Check(out == pixels, "zlib");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
    state.counters["compressed"] = static_cast<double>(packedSize);
}
BENCHMARK(BM_DecodeZlib);

void BM_DecodeLz4(benchmark::State& state) {
    const std::vector<uint8_t>& pixels = Pixels();
    std::vector<char> packed(LZ4_compressBound(static_cast<int>(pixels.size())));
    // The return value is the packed length. LZ4_decompress_safe needs exactly that length, not
    // the size of the larger buffer.
    const int packedSize =
        LZ4_compress_default(reinterpret_cast<const char*>(pixels.data()), packed.data(),
                             static_cast<int>(pixels.size()), static_cast<int>(packed.size()));
    std::vector<uint8_t> out(pixels.size());
    for (auto _ : state) {
        LZ4_decompress_safe(packed.data(), reinterpret_cast<char*>(out.data()), packedSize,
                            static_cast<int>(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
    Check(out == pixels, "lz4");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
    state.counters["compressed"] = packedSize;
}
BENCHMARK(BM_DecodeLz4);

// Times the model decoder on the same stream BM_DecodeOurs reads, so the two rates show what the
// faster decoder gains.
void BM_DecodeBitByBitModel(benchmark::State& state) {
    const std::vector<uint8_t> stream = EncodePicture(Pixels());
    for (auto _ : state) benchmark::DoNotOptimize(ModelDecode(stream, Pixels().size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Pixels().size()));
}
BENCHMARK(BM_DecodeBitByBitModel);

void BM_EncodeOurs(benchmark::State& state) {
    std::vector<uint8_t> stream;
    for (auto _ : state) {
        // The previous result is replaced inside the timed loop, so handling the output vector is
        // part of the figure.
        stream = EncodePicture(Pixels());
        benchmark::DoNotOptimize(stream.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Pixels().size()));
}
BENCHMARK(BM_EncodeOurs)->Unit(benchmark::kMillisecond);

void BM_EncodeReferenceSearch(benchmark::State& state) {
    std::vector<uint8_t> stream;
    for (auto _ : state) {
        stream = ModelEncode(Pixels());
        benchmark::DoNotOptimize(stream.data());
    }
    // Byte-for-byte equality, not just a stream that decodes to the same picture: a change to the
    // match choice in either encoder stops the run here.
    Check(stream == EncodePicture(Pixels()), "reference encoder output");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Pixels().size()));
}
// The count is fixed at three passes instead of letting the library repeat the search until it has
// a minimum time.
BENCHMARK(BM_EncodeReferenceSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EncodeZlib9(benchmark::State& state) {
    const std::vector<uint8_t>& pixels = Pixels();
    std::vector<uint8_t> packed(compressBound(pixels.size()));
    for (auto _ : state) {
        // compress2 overwrites this with the packed length, so the full capacity has to be
        // restored before each pass. Level 9 is zlib's strongest.
        uLongf packedSize = packed.size();
        compress2(packed.data(), &packedSize, pixels.data(), pixels.size(), 9);
        benchmark::DoNotOptimize(packed.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixels.size()));
}
BENCHMARK(BM_EncodeZlib9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
