// Chunk containers and text files: the chunk walk with payload reads, the
// line walk and the line tokeniser.
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "core/files/AssetFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    AssetFile chunks("fuzz.bin", bytes, true);
    while (chunks.NextChunk()) {
        uint32_t value = 0;
        float number = 0;
        std::string text;
        chunks.Reader().ReadU32(value);
        chunks.Reader().ReadFloat(number);
        while (chunks.ReadString(text)) {
        }
    }
    uint8_t major = 0;
    uint8_t minor = 0;
    AssetFile search("fuzz.bin", bytes, true);
    search.FindChunk("mesh", major, minor);

    AssetFile lines("fuzz.txt", std::move(bytes), false);
    lines.ForEachLine([](char* line) {
        char* tokens[16];
        TokenizeLine(line, tokens, 16);
    });
    return 0;
}
