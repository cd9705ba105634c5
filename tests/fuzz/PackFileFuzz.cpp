// Whole pack files: signature, header, index and every entry.
#include <cstdio>
#include <string>

#include "FuzzTarget.h"
#include "core/files/PackFile.h"

namespace packfilefuzz {
// Returns instead of ending the process, so a malformed pack does not stop the whole fuzzing run.
void IgnoreFatal(const std::string&) {}
}  // namespace packfilefuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PackFile::SetFatalHandler(&packfilefuzz::IgnoreFatal);
    if (size == 0) {
        return 0;
    }
    // The stream is opened for reading only, so casting away const does not lead to writes into
    // the fuzzer's buffer.
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file) {
        return 0;
    }
    PackFile::EntryMap entries;
    PackFile pack(file, "fuzz.pak", "fuzz.pak", entries);
    for (const auto& [name, entry] : entries) {
        entry.Read(name);
    }
    return 0;
}
