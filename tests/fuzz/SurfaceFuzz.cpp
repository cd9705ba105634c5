// Terrain surface files: the names file's "groundcover" chunk and the
// 256 x 256 unit blocks of texels.
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "knclient/engine/SurfaceFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    SurfaceFactory surfaces;
    if (surfaces.ReadNames(bytes, "fuzz.srf")) {
        for (size_t i = 0; i < surfaces.GetNames().size(); ++i) {
            (void)SurfaceFactory::KindOfName(surfaces.GetSurfaceName(int32_t(i)).c_str());
        }
        (void)surfaces.GetSurfaceKind(Vector3d(10, 10, 0));
    }
    (void)SurfaceFactory::ReadBlock(bytes, "fuzz0000.srf");
    return 0;
}
