/*
 * Fills a chunk file from the database manager by name, or straight from a disk path; both routes
 * end in SetBytes.
 */
#include "core/ChunkFile.h"

#include <cstdio>

#include "core/DataBaseManager.h"

ChunkFile::ChunkFile(StringRef name, bool wantChunks) {
    name_ = name;
    wantChunks_ = wantChunks;
    Load();
}

bool ChunkFile::Load() {
    SetBytes(DataBaseManager::GetInstance().GetFile(name_), wantChunks_);
    return IsLoaded();
}

const uint8_t* ChunkFile::ReadFromDisk() {
    return ReadFromDisk(name_.c_str());
}

// A null path, a failed open, an empty file, one above 0x7FFFFFFF bytes or a short read all hand
// SetBytes an empty vector.
const uint8_t* ChunkFile::ReadFromDisk(const char* path) {
    std::vector<uint8_t> bytes;
    if (FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr) {
        if (fseeko(file, 0, SEEK_END) == 0) {
            const off_t size = ftello(file);
            if (size > 0 && static_cast<uint64_t>(size) <= 0x7FFFFFFFu) {
                bytes.resize(static_cast<size_t>(size));
                std::rewind(file);
                if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
                    bytes.clear();
                }
            }
        }
        std::fclose(file);
    }
    // Passes false whatever wantChunks_ holds, unlike Load.
    SetBytes(std::move(bytes), false);
    return GetData();
}
