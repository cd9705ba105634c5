/*
 * Builds an archive and its optional index in memory, then saves each with a single write.
 * BuildFlatFile notes where each entry's data begins and BuildIndex needs those offsets, so the
 * archive comes first and both calls must get the same entries in the same order.
 */
#include "fatwriter/FatWriter.h"

#include <fstream>

namespace fatwriter {

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(uint8_t(v >> (8 * i)));
    }
}

// The stored length leaves out the zero byte: "ab" gives 2, 0, 0, 0, 'a', 'b', 0. An empty name is
// four zero bytes, with a terminator after them only in the index.
void PutName(std::vector<uint8_t>& out, const std::string& name, bool alwaysTerminate) {
    Put32(out, uint32_t(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    if (!name.empty() || alwaysTerminate) {
        out.push_back(0);
    }
}

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

std::vector<uint8_t> BuildFlatFile(const std::vector<FatEntry>& entries,
                                   std::vector<uint32_t>* offsets) {
    std::vector<uint8_t> out{'F', 'L', 'A', 'T'};
    Put32(out, 1);
    Put32(out, 0);
    Put32(out, uint32_t(entries.size()));
    Put32(out, 0);
    for (const FatEntry& entry : entries) {
        PutName(out, entry.name, false);
        Put32(out, uint32_t(entry.data.size()));
        // Taken after the size word, so it counts from the start of the file to the first data
        // byte: 20 + 4 + 3 + 4 = 31 for a first entry named "ab".
        if (offsets != nullptr) {
            offsets->push_back(uint32_t(out.size()));
        }
        out.insert(out.end(), entry.data.begin(), entry.data.end());
    }
    return out;
}

std::vector<uint8_t> BuildIndex(const std::vector<FatEntry>& entries,
                                const std::vector<uint32_t>& offsets) {
    std::vector<uint8_t> out;
    Put32(out, uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        PutName(out, entries[i].name, true);
        Put32(out, i < offsets.size() ? offsets[i] : 0);
        Put32(out, uint32_t(entries[i].data.size()));
    }
    return out;
}

bool WriteFlatFile(const std::string& path, const std::vector<FatEntry>& entries, bool index) {
    // Has to start empty, because BuildFlatFile appends to it and BuildIndex pairs offsets[i] with
    // entries[i].
    std::vector<uint32_t> offsets;
    if (!Save(path, BuildFlatFile(entries, &offsets))) {
        return false;
    }
    if (!index) {
        return true;
    }
    std::string indexPath = path;
    if (indexPath.size() >= 4) {
        indexPath.replace(indexPath.size() - 4, 4, ".fdx");
    }
    return Save(indexPath, BuildIndex(entries, offsets));
}

}  // namespace fatwriter
