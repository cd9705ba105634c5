#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The payload of the "asciidatabase" chunk of a compiled text database, read
// with every count and offset checked against the bytes that are there:
//   begin command (text ended by a zero, CR or LF; leading CR/LF skipped),
//   u32 S, S bytes of zero-terminated strings, u32 N, N x {u32 name offset,
//   u32 first word index}, u32 W, W x u32 words. Little-endian.
struct AdbPayload {
    std::string beginCommand;
    // The table as read plus one zero byte, so every string ends inside it.
    std::vector<char> table;
    uint32_t tableSize = 0;
    std::vector<std::pair<uint32_t, uint32_t>> records;  // {name offset, first word}
    std::vector<int32_t> words;
    bool hasBeginCommand = false;
    std::string error;  // empty when the whole payload was read

    // Reads what is there; false (with error set) at the first field that is
    // cut short, negative or out of range. Records before the fault are kept.
    bool Parse(const uint8_t* data, size_t size);

    // The string at offset, or null when the offset is outside the table.
    const char* StringAt(uint32_t offset) const {
        return offset < tableSize ? table.data() + offset : nullptr;
    }

    // The payload of the chunk "asciidatabase" of a chunk file in bytes;
    // false when the file holds no such chunk or is damaged.
    static bool FindDatabaseChunk(const std::vector<uint8_t>& file, std::vector<uint8_t>& payload);
};
