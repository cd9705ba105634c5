// ".ref" reference-pose grids: read, then looked up across the direction range.
#include <vector>

#include "FuzzTarget.h"
#include "core/files/AssetFile.h"
#include "game_engine/resources/ReferencePose.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AssetFile file("fuzz.ref", std::vector<uint8_t>(data, data + size), true);
    engine3d::ReferencePose pose;
    pose.Read(file);
    for (int32_t a : {-100000, -4096, 0, 4095, 100000}) {
        int32_t x = 0, y = 0;
        (void)pose.Lookup(a, -a, x, y);
    }
    return 0;
}
