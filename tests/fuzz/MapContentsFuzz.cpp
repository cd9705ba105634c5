// A map's contents file ("contents_<map>.mpo", a chunk file) and its
// ground-cover list, as the map loader reads them through the asset
// database.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzTarget.h"
#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "knshare/zones/MapContents.h"

namespace mapcontentsfuzz {

struct World {
    CommandParser parser;
    std::string folder;
    World() {
        // In memory where the system has such a folder: every run writes.
        char pattern[] = "/dev/shm/korvane-mapfuzz-XXXXXX";
        if (::access("/dev/shm", W_OK) != 0) {
            std::snprintf(pattern, sizeof pattern, "/tmp/korvane-mapfuzz-XXXXXX");
        }
        const char* made = ::mkdtemp(pattern);
        folder = made != nullptr ? made : "/tmp";
        if (made != nullptr) {
            static std::string kept = folder;
            // Nothing stays behind when the run ends.
            std::atexit([] { std::filesystem::remove_all(kept); });
        }
        DataBaseManager& database = DataBaseManager::CreateInstance(folder);
        database.allowLooseReads = true;
        for (const char* name : {"contents_fuzz.mpo", "groundcover_fuzz.lst"}) {
            const std::string path = folder + "/" + name;
            if (FILE* file = std::fopen(path.c_str(), "wb")) {
                std::fclose(file);
            }
            database.AddLooseFile(InternName(name), InternName(folder.c_str()),
                                  InternName(path.c_str()));
        }
    }
    void Write(const char* name, const uint8_t* data, size_t size) const {
        if (FILE* file = std::fopen((folder + "/" + name).c_str(), "wb")) {
            if (size > 0) {
                std::fwrite(data, 1, size, file);
            }
            std::fclose(file);
        }
    }
};

}  // namespace mapcontentsfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static mapcontentsfuzz::World world;
    // The same bytes as the contents file and as the ground-cover list.
    world.Write("contents_fuzz.mpo", data, size);
    world.Write("groundcover_fuzz.lst", data, size);
    MapContents contents(InternName("fuzz"), 1024.0f, 1024.0f);
    (void)contents.Load(0);
    for (uint32_t i = 0; i <= contents.names.size(); ++i) {
        (void)contents.GetName(i);
    }
    return 0;
}
