#include "game_engine/decals/DecalPackage.h"

#include <algorithm>

namespace engine3d {

DecalMaterial::DecalMaterial() {
    (void)frameRate.Parse("30");
    (void)size.Parse("1");
    (void)width.Parse("1");
    (void)height.Parse("1");
}

bool DecalMaterial::AcceptsSurface(int32_t surfaceType) const {
    return !Has(decalflag::kIncludeList) || std::find(includedTypes.begin(), includedTypes.end(),
                                                      surfaceType) != includedTypes.end();
}

bool DecalPackage::Excludes(int32_t surfaceType) const {
    return std::find(excludedTypes.begin(), excludedTypes.end(), surfaceType) !=
           excludedTypes.end();
}

}  // namespace engine3d
