// Texture archives and their indexes: the input is a u32 index length, the
// index bytes (none when the length is 0 or too long), then the archive.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzTarget.h"
#include "core/files/FileMemory.h"
#include "core/text/StringRef.h"
#include "game_engine/FlatFile.h"

namespace flatfilefuzz {

std::string& FolderName() {
    static std::string folder;
    return folder;
}

// The two files' folder, made once and removed when the run ends.
const std::string& Folder() {
    std::string& folder = FolderName();
    if (folder.empty()) {
        char pattern[] = "/tmp/korvane-fuzz-fat-XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made != nullptr ? made : "";
        std::atexit([] {
            const std::string& f = FolderName();
            std::remove((f + "/fuzz.fat").c_str());
            std::remove((f + "/fuzz.fdx").c_str());
            rmdir(f.c_str());
        });
    }
    return folder;
}

void Save(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr) {
        if (size > 0) {
            std::fwrite(data, 1, size, file);
        }
        std::fclose(file);
    }
}

}  // namespace flatfilefuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace f = flatfilefuzz;
    if (size < 4) {
        return 0;
    }
    uint32_t indexBytes = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                          uint32_t(data[3]) << 24;
    data += 4;
    size -= 4;
    const std::string fat = f::Folder() + "/fuzz.fat", fdx = f::Folder() + "/fuzz.fdx";
    std::remove(fdx.c_str());
    if (indexBytes != 0 && indexBytes <= size) {
        f::Save(fdx, data, indexBytes);
        data += indexBytes;
        size -= indexBytes;
    }
    f::Save(fat, data, size);
    engine3d::FlatFile file(InternName("fuzz.fat"), fat);
    (void)file.Open(FileMemory::kStreamed);
    for (const auto& entry : file.GetEntries()) {
        (void)file.Find(entry.name);
        (void)file.ReadAt(entry.offset, entry.size);
    }
    return 0;
}
