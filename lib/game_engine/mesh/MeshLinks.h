#pragma once

#include "core/text/StringRef.h"

namespace engine3d {

class Addendum;
class AddendumFactory;
class AnimationPackageFactory;
class EffectPackageFactory;
class E3D_FileServices;
class IndexBufferFactory;
class LODCurveFactory;
class MaterialBinder;
class MeshFaceCache;
class MeshFactory;
class RenderCore;
class SwapPackageSource;
class VertexBufferManager;

// The name maps of the shadow database that mesh loading reads: coarse
// versions of mesh systems and facade interiors; the null name when absent.
class MeshNameMaps {
public:
    virtual ~MeshNameMaps() = default;
    virtual StringRef FindCoarse(StringRef name) const = 0;
    virtual StringRef FindAllCoarse(StringRef name) const = 0;
    virtual StringRef FindNoCoarse(StringRef name) const = 0;
    virtual StringRef FindFacade(StringRef name) const = 0;
};

// The engine services a mesh system reads through while it loads; any may be
// null where a caller has none (then that part is skipped), except files,
// whose RaiseError ends a load that can't go on.
struct MeshLinks {
    E3D_FileServices* files = nullptr;
    VertexBufferManager* vertexBuffers = nullptr;
    IndexBufferFactory* indexBuffers = nullptr;
    MaterialBinder* materials = nullptr;
    RenderCore* core = nullptr;
    AddendumFactory* addenda = nullptr;
    LODCurveFactory* curves = nullptr;
    AnimationPackageFactory* packages = nullptr;
    MeshFaceCache* faceCache = nullptr;
    MeshFactory* factory = nullptr;
    // The swap packages of effect packages (drawing reads them).
    SwapPackageSource* swapPackages = nullptr;
    // The effect-package definitions of mesh systems and items.
    EffectPackageFactory* effectPackages = nullptr;
    // Coarse versions and facades by name.
    const MeshNameMaps* names = nullptr;
};

// What the sections of a mesh system load through: its links, or links with
// every service null when it has none.
const MeshLinks& LinksOrNone(const MeshLinks* links);
// The addendum of that name; null without links, an addendum factory or
// such an addendum.
const Addendum* FindAddendumOf(const MeshLinks* links, StringRef name);

}  // namespace engine3d
