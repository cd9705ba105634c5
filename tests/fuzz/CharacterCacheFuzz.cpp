// The account's character file: whatever it held, the rewritten file has
// lines of exactly five fields, and the world's own rows come last.
#include <sstream>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "knclient/frontend/CharacterCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string current(reinterpret_cast<const char*>(data), size);
    const std::vector<CharacterCache::Row> rows = {{"Ann", 0, 7}, {"Bo", 1, 8}};
    // With 8, the last value of Bo's row matches, so Bo's fourth field becomes 1 and Ann's stays
    // 0. With 0, neither row matches, and only the line format and the number of lines are
    // checked.
    for (const uint32_t played : {0u, 8u}) {
        const std::string out =
            CharacterCache::Rewrite(current, "Korvane Alpha", "korvane-alpha", rows, played);
        std::istringstream lines(out);
        std::string line;
        std::vector<std::string> all;
        while (std::getline(lines, line)) {
            CharacterCache::Line parsed;
            if (!CharacterCache::ParseLine(line, parsed) || parsed.fields.size() != 5) {
                __builtin_trap();
            }
            all.push_back(line);
        }
        // Must come before the comparison below: with fewer than two lines, size() - 2 would wrap
        // around and index far outside the vector.
        if (all.size() < rows.size()) {
            __builtin_trap();
        }
        if (played == 8 && (all[all.size() - 2] != "Korvane Alpha,Ann,0,0,korvane-alpha" ||
                            all[all.size() - 1] != "Korvane Alpha,Bo,1,1,korvane-alpha")) {
            __builtin_trap();
        }
    }
    return 0;
}
