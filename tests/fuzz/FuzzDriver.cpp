// Replays a fuzz target over a fixed corpus where libFuzzer is not
// available: every corpus file as it is, its prefixes, and a fixed series of
// byte flips, insertions and deletions.
//
//   fuzz_replay TARGET CORPUS-FOLDER...
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "FuzzTarget.h"

namespace fuzzdriver {

uint32_t Next(uint32_t& state) {
    state = state * 1103515245u + 12345u;
    return state >> 8;
}

using Target = int (*)(const uint8_t* data, size_t size);

// Of each input, `prefixes` of its prefixes: the shortest half of them one
// byte apart, the other half spread over the rest, so that a grown corpus of
// hundreds of kilobyte-sized inputs replays in seconds.
void RunVariants(Target run, const std::vector<uint8_t>& input, uint32_t seed, int rounds,
                 size_t prefixes) {
    run(input.data(), input.size());
    std::vector<size_t> lengths;
    const size_t shortOnes = prefixes / 2;
    for (size_t n = 0; n < input.size() && n < shortOnes; ++n) {
        lengths.push_back(n);
    }
    if (input.size() > shortOnes) {
        const size_t spread = prefixes - shortOnes;
        const size_t rest = input.size() - shortOnes;
        for (size_t i = 0; i < spread; ++i) {
            lengths.push_back(shortOnes + rest * i / spread);
        }
    }
    for (size_t n : lengths) {
        std::vector<uint8_t> prefix(input.begin(), input.begin() + static_cast<long>(n));
        run(prefix.data(), prefix.size());
    }
    uint32_t state = seed;
    for (int round = 0; round < rounds && !input.empty(); ++round) {
        std::vector<uint8_t> mutated = input;
        const int edits = 1 + static_cast<int>(Next(state) % 4);
        for (int e = 0; e < edits && !mutated.empty(); ++e) {
            const size_t at = Next(state) % mutated.size();
            switch (Next(state) % 4) {
                case 0:
                    mutated[at] ^= static_cast<uint8_t>(1u << (Next(state) % 8));
                    break;
                case 1:
                    mutated[at] = static_cast<uint8_t>(Next(state));
                    break;
                case 2:
                    mutated.insert(mutated.begin() + static_cast<long>(at),
                                   static_cast<uint8_t>(Next(state)));
                    break;
                default:
                    mutated.erase(mutated.begin() + static_cast<long>(at));
                    break;
            }
        }
        run(mutated.data(), mutated.size());
    }
}

}  // namespace fuzzdriver

int main(int argc, char** argv) {
    fuzzdriver::Target run = nullptr;
    for (size_t i = 0; argc > 1 && i < kFuzzTargetCount; ++i) {
        if (std::string_view(argv[1]) == kFuzzTargets[i].name) {
            run = kFuzzTargets[i].run;
        }
    }
    if (run == nullptr) {
        if (argc > 1) {
            std::fprintf(stderr,
                         "fuzz_replay: no fuzz target is named '%s'; the targets are:", argv[1]);
        } else {
            std::fprintf(stderr,
                         "fuzz_replay: name a fuzz target and its corpus folders; the "
                         "targets are:");
        }
        for (size_t i = 0; i < kFuzzTargetCount; ++i) {
            std::fprintf(stderr, " %s", kFuzzTargets[i].name);
        }
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::vector<std::filesystem::path> paths;
    for (int i = 2; i < argc; ++i) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            if (entry.is_regular_file()) {
                paths.push_back(entry.path());
            }
        }
    }
    std::sort(paths.begin(), paths.end());
    // The mutations share one budget over the corpus: a grown corpus already
    // holds the inputs the fuzzer found.
    const size_t count = std::max<size_t>(paths.size(), 1);
    const int rounds = static_cast<int>(std::clamp<size_t>(2000 / count, 4, 200));
    const size_t prefixes = std::clamp<size_t>(6000 / count, 8, 128);
    size_t files = 0;
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> input((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        fuzzdriver::RunVariants(run, input, static_cast<uint32_t>(files) * 2654435761u + 1u, rounds,
                                prefixes);
        ++files;
    }
    std::printf("replayed %zu corpus files\n", files);
    return files > 0 ? 0 : 1;
}
