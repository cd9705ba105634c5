// ".ubr" combined mesh files: loaded from a temp folder, then every entry
// demand-loaded through a map load's steps, fatal errors thrown back here.
#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/mesh/UberMeshManager.h"
#include "game_engine/render/VertexBuffer.h"

namespace {

// A type of its own lets the catch below take just the errors raised through RaiseError; a
// different exception still ends the run as a crash.
struct Fatal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Files : public engine3d::E3D_FileServices {
public:
    std::vector<uint8_t> LoadFile(StringRef) override { return {}; }
    bool FileExists(StringRef) override { return false; }
    std::string ResolveFileName(StringRef name) override { return name.c_str(); }
    // It may not return, so throwing is how control gets from deep inside a load back to the fuzz
    // entry point.
    [[noreturn]] void RaiseError(const char* text, const char*, int) override { throw Fatal(text); }
    bool LookupFileAlias(StringRef, std::string&) override { return false; }
    bool LocatePackedFile(StringRef, StringRef&, uint32_t&) override { return false; }
    float GetTime() override { return 0; }
};

std::string Folder() {
    // The lambda runs once per process, so later inputs reuse the same folder. mkdtemp fills in
    // the X characters in place, which is why the pattern is a writable array.
    static std::string folder = [] {
        char pattern[] = "/tmp/korvane-ubr-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Files files;
    {
        // The inner block closes the stream, which flushes the bytes before Load opens the file by
        // name. Truncating drops the tail of a longer earlier input.
        std::ofstream out(Folder() + "/fuzz.ubr", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    engine3d::VertexBufferManager buffers;
    engine3d::MeshLinks links;
    links.files = &files;
    links.vertexBuffers = &buffers;
    engine3d::MeshFactory factory(links);
    engine3d::UberMeshManager manager(&factory);
    manager.SetClock([] { return 0u; });
    factory.SetUberMeshManager(&manager);
    try {
        // One pass without records, then one with them. The try surrounds the loop, so a fatal
        // error in the first pass also skips the second.
        for (bool withRecords : {false, true}) {
            engine3d::UberMesh file("fuzz", &manager, Folder());
            if (!file.Load(withRecords)) {
                break;
            }
            manager.BeginMapLoad();
            float fraction = 0;
            while (manager.LoadStep(fraction)) {
            }
            manager.EndMapLoad();
        }
    } catch (const Fatal&) {
    }
    return 0;
}
