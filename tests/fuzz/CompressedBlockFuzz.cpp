// Compressed blocks as they come out of a pack: header, check, LZO stream.
#include <vector>

#include "FuzzTarget.h"
#include "core/files/CompressedBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out;
    if (CompressedBlock::Decode(data, size, out) && size >= CompressedBlock::kHeaderSize) {
        // What decodes must re-encode and decode to the same bytes.
        std::vector<uint8_t> again = CompressedBlock::Encode(out.data(), out.size(), false);
        std::vector<uint8_t> back;
        if (!CompressedBlock::Decode(again.data(), again.size(), back) || back != out) {
            __builtin_trap();
        }
    }
    return 0;
}
