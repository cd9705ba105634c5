// Pack entry reads (file read, unscrambling, pack check, block check, LZO1X
// decoding) beside lzo1x_decompress_safe alone on the same blocks.
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/files/CompressedBlock.h"
#include "core/files/PackFile.h"
#include "packwriter/PackWriter.h"
#include "support/Ratios.h"

namespace {

// With 16 entries, one pass decodes 4 MiB. Both benchmarks also use this size to check each
// result.
constexpr size_t kEntryBytes = 256 * 1024;
constexpr int kEntries = 16;

// Asset-like content: runs of words from a small vocabulary mixed with
// numbers and a little noise, so LZO1X packs it about 2:1 to 3:1.
std::vector<uint8_t> MakeEntry(uint32_t seed) {
    static const char* const kWords[] = {"vertex ",   "normal ", "texture ", "0.000000 ",
                                         "1.000000 ", "-0.5 ",   "model ",   "bone ",
                                         "frame ",    "\n",      "weight ",  "index "};
    // Seeded with the entry's number, so the bytes are the same in each fixture and run, and the
    // two benchmarks decode equal content.
    std::mt19937 random(seed);
    std::vector<uint8_t> data;
    data.reserve(kEntryBytes);
    while (data.size() < kEntryBytes) {
        // About one draw in five adds two noise bytes taken from higher bits of r; the others add
        // a word.
        uint32_t r = random();
        if (r % 5 == 0) {
            data.push_back(static_cast<uint8_t>(r >> 8));
            data.push_back(static_cast<uint8_t>(r >> 16));
            continue;
        }
        const char* word = kWords[(r >> 3) % (sizeof(kWords) / sizeof(kWords[0]))];
        data.insert(data.end(), word, word + std::strlen(word));
    }
    // The last word may run up to 8 bytes past the target, so the excess is cut off.
    data.resize(kEntryBytes);
    return data;
}

// Holds the same entries in two forms: inside a pack file, for the full read path, and as bare
// compressed blocks, for the decompressor alone.
struct PackFixture {
    explicit PackFixture(uint32_t version) {
        PackWriter writer(version, true);
        for (int i = 0; i < kEntries; ++i) {
            std::vector<uint8_t> data = MakeEntry(static_cast<uint32_t>(i));
            // Must come before AddFile, which is handed the data by move.
            blocks.push_back(CompressedBlock::Encode(data.data(), data.size(), false));
            writer.AddFile("entry" + std::to_string(i), std::move(data));
        }
        std::vector<uint8_t> bytes = writer.Build("bench.pak");
        FILE* file = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        // Moves back to the start for reading. C also requires a repositioning or flush between
        // writing to a stream and reading from it.
        std::rewind(file);
        pack = std::make_unique<PackFile>(file, "bench.pak", "bench.pak", entries);
        // The index is copied into a vector so that the timed loop walks a plain array.
        for (const auto& [name, entry] : pack->GetIndex()) {
            index.push_back({name, entry});
        }
    }
    // Declared before pack, so it is destroyed after it.
    PackFile::EntryMap entries;
    std::unique_ptr<PackFile> pack;
    std::vector<std::pair<StringRef, PackEntry>> index;
    std::vector<std::vector<uint8_t>> blocks;
};

void BM_PackRead(benchmark::State& state) {
    PackFixture fixture(static_cast<uint32_t>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& [name, entry] : fixture.index) {
            // One timed read covers the whole path from file to decoded bytes. Decoded bytes are
            // counted, as in the raw benchmark, so the two rates share a unit.
            std::vector<uint8_t> data = entry.Read(name);
            if (data.size() != kEntryBytes) {
                state.SkipWithError("read failed");
                return;
            }
            bytes += data.size();
            benchmark::DoNotOptimize(data.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_PackRead)->Arg(1)->Arg(2);

// The floor: the decompressor alone on the same blocks into a ready buffer.
void BM_RawLzoDecompress(benchmark::State& state) {
    // The version makes no difference here: only the blocks are used, and they are encoded without
    // it.
    PackFixture fixture(2);
    if (lzo_init() != LZO_E_OK) {
        state.SkipWithError("lzo_init failed");
        return;
    }
    std::vector<uint8_t> out(kEntryBytes);
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::vector<uint8_t>& block : fixture.blocks) {
            // Goes in as the room available and comes back as the length written, so it has to be
            // set again for each block.
            lzo_uint produced = out.size();
            // The header in front of each encoded block is not LZO data and is stepped over. The
            // decompressor needs no work memory, hence the null.
            int result = lzo1x_decompress_safe(block.data() + CompressedBlock::kHeaderSize,
                                               block.size() - CompressedBlock::kHeaderSize,
                                               out.data(), &produced, nullptr);
            if (result != LZO_E_OK || produced != kEntryBytes) {
                state.SkipWithError("decompression failed");
                return;
            }
            bytes += produced;
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_RawLzoDecompress);

}  // namespace

int main(int argc, char** argv) {
    // The name of the counter that SetBytesProcessed produces.
    const std::string rate = "bytes_per_second";
    return benchratio::RunAndCompare(
        argc, argv,
        {
            {"pack read, scrambled v1 vs raw LZO", "BM_PackRead/1", "BM_RawLzoDecompress", rate},
            {"pack read, plain v2 vs raw LZO", "BM_PackRead/2", "BM_RawLzoDecompress", rate},
        });
}
