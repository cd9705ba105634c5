// Sample bank indexes: every line checked against a sample file whose size
// comes from the first bytes.
#include <cstring>

#include "FuzzTarget.h"
#include "knclient/sound/BankIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t fileSize = 1u << 20;
    if (size >= 4) {
        std::memcpy(&fileSize, data, 4);
        data += 4;
        size -= 4;
    }
    BankIndex index;
    index.Read(reinterpret_cast<const char*>(data), size, fileSize);
    for (const BankIndexLine& line : index.lines) {
        if (line.offset < 0 || static_cast<uint64_t>(line.offset) + line.size > fileSize) {
            __builtin_trap();  // a checked line never reaches outside the file
        }
    }
    return 0;
}
