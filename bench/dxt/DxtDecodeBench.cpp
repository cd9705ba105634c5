// Decoding a 256 × 256 DXT1 and DXT5 surface to RGBA8: our decoder beside
// libsquish's, the library a user would pick for it.
#include <benchmark/benchmark.h>
#include <squish.h>

#include <cstdint>
#include <vector>

#include "platform/device/DeviceTypes.h"
#include "platform/device/DxtDecoder.h"
#include "support/Ratios.h"

namespace {

namespace fmt = platform::device::fmt;
constexpr int kSide = 256;

std::vector<uint8_t> Blocks(int flags) {
    std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4);
    for (size_t i = 0; i < rgba.size(); ++i) {
        // A repeatable scramble of the index, so both decoders get identical blocks on every run:
        // byte 0 is 0 and byte 1 is 187.
        rgba[i] = uint8_t((i * 2654435761u) >> 13);
    }
    // The surface is 64 × 64 blocks of 4 × 4 texels: 32,768 bytes at 8 per DXT1 block, 65,536 at
    // 16 per DXT5 block.
    std::vector<uint8_t> blocks(size_t(squish::GetStorageRequirements(kSide, kSide, flags)));
    // The range-fit flag only chooses how the encoder picks colours; the block layout stays the
    // same for the decoders.
    squish::CompressImage(rgba.data(), kSide, kSide, blocks.data(),
                          flags | squish::kColourRangeFit);
    return blocks;
}

// The flags choose how the blocks are made and format how they are read, so both must name the
// same compression.
void Ours(benchmark::State& state, uint32_t format, int flags) {
    const std::vector<uint8_t> blocks = Blocks(flags);
    std::vector<uint8_t> out(size_t(kSide) * kSide * 4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::device::DecodeDxtSurface(
            format, blocks.data(), blocks.size(), kSide, kSide, out.data()));
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void Squish(benchmark::State& state, int flags) {
    const std::vector<uint8_t> blocks = Blocks(flags);
    std::vector<uint8_t> out(size_t(kSide) * kSide * 4);
    for (auto _ : state) {
        squish::DecompressImage(out.data(), kSide, kSide, blocks.data(), flags);
        // DecompressImage returns nothing, so the output buffer is what marks the work as used.
        benchmark::DoNotOptimize(out.data());
    }
    // An item is a texel, 65,536 per iteration, counted as in Ours so the rates compare.
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_OursDxt1(benchmark::State& s) {
    Ours(s, fmt::kDxt1, squish::kDxt1);
}
void BM_SquishDxt1(benchmark::State& s) {
    Squish(s, squish::kDxt1);
}
void BM_OursDxt5(benchmark::State& s) {
    Ours(s, fmt::kDxt5, squish::kDxt5);
}
void BM_SquishDxt5(benchmark::State& s) {
    Squish(s, squish::kDxt5);
}
BENCHMARK(BM_OursDxt1);
BENCHMARK(BM_SquishDxt1);
BENCHMARK(BM_OursDxt5);
BENCHMARK(BM_SquishDxt5);

}  // namespace

int main(int argc, char** argv) {
    // Each row finds its two benchmarks by name, so renaming a function above means changing its
    // string here.
    return benchratio::RunAndCompare(
        argc, argv,
        {{"DXT1 256x256 decode (texels/s)", "BM_OursDxt1", "BM_SquishDxt1", "items_per_second"},
         {"DXT5 256x256 decode (texels/s)", "BM_OursDxt5", "BM_SquishDxt5", "items_per_second"}});
}
