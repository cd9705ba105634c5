#pragma once
#include <cstdint>

#include "core/memory/MyPoolLimits.h"
#include "core/memory/NonIteratablePool.h"
#include "core/memory/Pool.h"

class MyMem;

// The engine's seventeen typed pools, owned by the memory manager.  A take
// answers raw element storage of the pool's element size: the element's type
// brings it into its empty state and initialises it; a give takes it back after
// the type's clean-up.  Bounded pools that run dry end the process with a
// report (PoolShutdown), except PointTrail and the pools that can't run dry in
// practice, which answer null.
class MyPool {
public:
    // What the reports read from elements in use; each hook may be left null.
    struct ElementReaders {
        void (*customMaterialLists)(const void* element, int32_t& hideCount,
                                    int32_t& swapCount) = nullptr;
        void (*textureNames)(const void* element, const char* names[3]) = nullptr;
        const char* (*materialName)(const void* element) = nullptr;
    };

    // A point trail's element: the 64-bit record (5,220 bytes on 32-bit),
    // its ring positions kept as slot indices.
    static constexpr int32_t kPointTrailBytes = 5232;

    MyPool();
    MyPool(const MyPool&) = delete;
    MyPool& operator=(const MyPool&) = delete;

    // Sizes every pool from the limits; only the three iteratable pools take
    // memory now.
    void SetUp(MyMem& mem, const MyPoolLimits& limits);
    // Destroys the pools in reverse order.
    void TearDown();

    void* AllocCustomMaterial() { return TakeOrShutdown(customMaterial, "CustomMaterial"); }
    void* AllocMeshSection() { return TakeOrShutdown(meshSection, "MeshSection"); }
    void* AllocMesh() { return TakeOrShutdown(mesh, "Mesh"); }
    void* AllocMeshSystem() { return TakeOrShutdown(meshSystem, "MeshSystem"); }
    void* AllocLeafNode() { return TakeOrShutdown(leafNode, "LeafNode"); }
    void* AllocQuadTreeNode() { return TakeOrShutdown(quadTreeNode, "QuadTreeNode"); }
    void* AllocTexture() { return TakeOrShutdown(texture, "Texture"); }
    void* AllocMaterial() { return TakeOrShutdown(material, "Material"); }
    void* AllocUberAnimSpline() { return TakeOrShutdown(uberAnimSpline, "UberAnimSpline"); }
    void* AllocPointTrail() { return pointTrail.Take(); }
    void* AllocIndexBuffer() { return TakeOrShutdown(indexBuffer, "IndexBuffer"); }
    void* AllocCustomColor() { return TakeOrShutdown(customColor, "CustomColor"); }
    void* NewMeshAction() { return meshAction.Take(); }
    void* AllocEffectControl() { return effectControl.Take(); }
    void* AllocSpherePack() { return spherePack.Take(); }
    float* AllocFloat3() { return static_cast<float*>(float3.Take()); }
    float* AllocFloat4() { return static_cast<float*>(float4.Take()); }

    void FreeCustomMaterial(void* e) { GiveBack(customMaterial, e); }
    void FreeMeshSection(void* e) { GiveBack(meshSection, e); }
    void FreeMesh(void* e) { GiveBack(mesh, e); }
    void FreeMeshSystem(void* e) { GiveBack(meshSystem, e); }
    void FreeLeafNode(void* e) { GiveBack(leafNode, e); }
    void FreeQuadTreeNode(void* e) { GiveBack(quadTreeNode, e); }
    void FreeTexture(void* e) { GiveBack(texture, e); }
    void FreeMaterial(void* e) { GiveBack(material, e); }
    void FreeUberAnimSpline(void* e) { GiveBack(uberAnimSpline, e); }
    void FreePointTrail(void* e) { GiveBack(pointTrail, e); }
    void FreeIndexBuffer(void* e) { GiveBack(indexBuffer, e); }
    void FreeCustomColor(void* e) { GiveBack(customColor, e); }
    void FreeMeshAction(void* e) { GiveBack(meshAction, e); }
    void FreeEffectControl(void* e) { GiveBack(effectControl, e); }
    void FreeSpherePack(void* e) { GiveBack(spherePack, e); }
    void FreeFloat3(float* e) { GiveBack(float3, e); }
    void FreeFloat4(float* e) { GiveBack(float4, e); }

    // The pool part of the memory report and the texture and material listing.
    void Report();
    void TextureReport();

    ElementReaders readers;

    Pool customMaterial;
    NonIteratablePool meshSection;
    NonIteratablePool mesh;
    NonIteratablePool meshSystem;
    NonIteratablePool leafNode;
    NonIteratablePool quadTreeNode;
    Pool texture;
    Pool material;
    NonIteratablePool uberAnimSpline;
    NonIteratablePool pointTrail;
    NonIteratablePool indexBuffer;
    NonIteratablePool customColor;
    NonIteratablePool meshAction;
    NonIteratablePool effectControl;
    NonIteratablePool spherePack;
    NonIteratablePool float3;
    NonIteratablePool float4;

private:
    void* TakeOrShutdown(Pool& pool, const char* name);
    void* TakeOrShutdown(NonIteratablePool& pool, const char* name);
    static void GiveBack(Pool& pool, void* e) {
        if (e != nullptr) {
            pool.Give(e);
        }
    }
    static void GiveBack(NonIteratablePool& pool, void* e) {
        if (e != nullptr) {
            pool.Give(e);
        }
    }

    MyMem* mem_ = nullptr;
};
