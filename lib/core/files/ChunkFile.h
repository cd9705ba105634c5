#pragma once
#include <string_view>

#include "core/files/ChunkedData.h"

// An engine data file read whole through the file services (the asset
// database), or straight from disk for the engine's own scripts.
class ChunkFile : public ChunkedData {
public:
    ChunkFile(StringRef name, bool wantChunks);

    // Data files are read whole; one larger than this is not read at all.
    static constexpr uint64_t kMaxFileBytes = 0x7FFFFFFF;

    // (Re)reads the file by name; true when bytes were obtained.
    bool Load();
    // Reads the file named by the name's text from disk, without container
    // detection; the bytes or null.
    const uint8_t* ReadFromDisk();
    // The same from the path as spelled (the name atom keeps the first
    // spelling interned, which may differ in letter case).
    const uint8_t* ReadFromDisk(const char* path);
};
