#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Texture archives: "FLAT", version 1, 0, the entry count, an unused word,
// then {u32 name length, name + 0, u32 size, data} per entry; the index
// ".fdx" holds {u32 length, name + 0, u32 offset, u32 size} per entry after
// its count.
namespace fatwriter {

struct FatEntry {
    std::string name;  // empty: an entry of name length 0
    std::vector<uint8_t> data;
};

// The archive's bytes; offsets[i] receives where entry i's data starts.
std::vector<uint8_t> BuildFlatFile(const std::vector<FatEntry>& entries,
                                   std::vector<uint32_t>* offsets = nullptr);
std::vector<uint8_t> BuildIndex(const std::vector<FatEntry>& entries,
                                const std::vector<uint32_t>& offsets);
// Writes path (".fat") and, with index, the ".fdx" beside it.
bool WriteFlatFile(const std::string& path, const std::vector<FatEntry>& entries, bool index);

}  // namespace fatwriter
