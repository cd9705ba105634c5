/*
 * Fills the inherited chunk buffer by name through the database manager or from a path on disk,
 * replacing the earlier bytes each time.
 */
#include "core/files/ChunkFile.h"

#include "core/files/DataBaseManager.h"
#include "platform/os/File.h"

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

const uint8_t* ChunkFile::ReadFromDisk(const char* path) {
    std::vector<uint8_t> bytes;
    if (path != nullptr) {
        (void)platform::os::ReadWholeFile(path, bytes, kMaxFileBytes);
    }
    // Runs for a null path too, so the earlier bytes are dropped.
    SetBytes(std::move(bytes), false);
    return GetData();
}
