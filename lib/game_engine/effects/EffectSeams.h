#pragma once
#include "core/StringRef.h"

namespace engine3d {

class DecalPackage;

// Where effect scripts find their decal packages (the decal database).
class DecalPackageLocator {
public:
    virtual ~DecalPackageLocator() = default;
    // Null when the database holds no package of that name.
    virtual DecalPackage* LocateDecalPackage(StringRef name) = 0;
};

}  // namespace engine3d
