#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

// One record of an input recording: six little-endian 32-bit words (kind,
// game-clock milliseconds, A, B, C, D); kinds 8 and 9 carry B bytes of data
// after them.
struct InputRecord {
    enum Kind : uint32_t {
        kMouse = 1,
        kJoystickValue = 2,
        kValue = 3,
        kKeyUp = 4,
        kKeyDown = 5,
        kKeyPress = 6,
        kFrame = 7,
        kData = 8,
        kLoginData = 9,
        kInputMethod = 10,
    };
    static constexpr size_t kSize = 24;
    // A data block longer than this marks a broken file.
    static constexpr uint32_t kMaxData = 65536;

    uint32_t kind = 0;
    uint32_t time = 0;
    uint32_t a = 0;
    uint32_t b = 0;
    uint32_t c = 0;
    uint32_t d = 0;
    std::vector<uint8_t> data;

    static bool IsData(uint32_t kind) { return kind == kData || kind == kLoginData; }

    // Writes the record (and its data); false on a write error.
    bool Write(std::FILE* file) const;

    enum class ReadOutcome { kRecord, kEnd, kBroken };
    // Reads one record: kEnd at a clean end of file, kBroken for a short
    // record, a short or oversized data block.
    ReadOutcome Read(std::FILE* file);
};
