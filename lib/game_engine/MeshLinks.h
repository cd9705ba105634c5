#pragma once

namespace engine3d {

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
};

}  // namespace engine3d
