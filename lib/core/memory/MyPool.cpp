/*
 * Sets up the engine's fixed-size element pools, takes elements from them and reports on their
 * use. MyMem's constructor calls SetUp right after building the object, and its destructor calls
 * TearDown before deleting it. In between, TakeOrShutdown either returns an element or ends the
 * process through the manager. The reports walk some pools with the pool's own cursor and ask the
 * optional readers callbacks for details of the elements, whose types are unknown here.
 */
#include "core/memory/MyPool.h"

#include "core/FileLocal.h"
#include "core/memory/MemoryLog.h"
#include "core/memory/MyMem.h"

namespace {
namespace FILE_LOCAL {
// The largest int32_t, passed as the first Init argument for pools that have no entry in
// MyPoolLimits.
constexpr int32_t kUnbounded = 2147483647;
}  // namespace FILE_LOCAL
}  // namespace

// The customMaterial, texture and material pools get a fourth argument. They are also the ones
// that SetUp starts with Reset instead of Init and that the reports walk element by element.
MyPool::MyPool()
    : customMaterial(MemCategory::Custommaterial, 56, 0, 4),
      meshSection(MemCategory::Meshsection, 124, 124),
      mesh(MemCategory::Mesh, 76, 76),
      meshSystem(MemCategory::Meshsystem, 196, 196),
      leafNode(MemCategory::Leafnode, 92, 92),
      quadTreeNode(MemCategory::Quadtreenode, 56, 56),
      texture(MemCategory::Texture, 108, 12, 16),
      material(MemCategory::Material, 164, 8, 12),
      uberAnimSpline(MemCategory::UberAnimSpline, 20, 20),
      pointTrail(MemCategory::PointTrail, kPointTrailBytes, kPointTrailBytes),
      indexBuffer(MemCategory::Indexbuffer, 48, 48),
      customColor(MemCategory::CustomColor, 72, 72),  // the 64-bit record (68 bytes on 32-bit)
      meshAction(MemCategory::Meshaction, 88, 88),
      effectControl(MemCategory::EffectControl, 92, 92),
      spherePack(MemCategory::SpherePack, 124, 124),
      float3(MemCategory::Float, 12, 4),
      float4(MemCategory::Float, 16, 4) {}

// Has to run before the first TakeOrShutdown, which needs mem_ to report an exhausted pool. Limits
// from the caller bound most pools, while the kUnbounded ones have no configured limit.
void MyPool::SetUp(MyMem& mem, const MyPoolLimits& limits) {
    using FILE_LOCAL::kUnbounded;
    mem_ = &mem;
    customMaterial.Reset(limits.max_custom_allocations);
    meshSection.Init(limits.max_mesh_sections, 0);
    mesh.Init(limits.max_meshes, 0);
    meshSystem.Init(limits.max_mesh_systems, 0);
    leafNode.Init(limits.max_leaf_nodes, 0);
    quadTreeNode.Init(kUnbounded, 72);
    texture.Reset(limits.max_textures);
    material.Reset(limits.max_materials);
    uberAnimSpline.Init(limits.max_uber_anim_spline, 1637);
    pointTrail.Init(limits.max_point_trail, 0);
    indexBuffer.Init(limits.max_index_buffer, 0);
    customColor.Init(limits.max_custom_color, 0);
    float3.Init(kUnbounded, 340);
    float4.Init(kUnbounded, 255);
    meshAction.Init(kUnbounded, 46);
    effectControl.Init(kUnbounded, 44);
    spherePack.Init(kUnbounded, 32);
}

// Destroys the pools in the reverse of the constructor's order. MyMem's destructor calls this
// while the manager is still the process-wide instance, because the pools return their memory
// through it.
void MyPool::TearDown() {
    float4.Destroy();
    float3.Destroy();
    spherePack.Destroy();
    effectControl.Destroy();
    meshAction.Destroy();
    customColor.Destroy();
    indexBuffer.Destroy();
    pointTrail.Destroy();
    uberAnimSpline.Destroy();
    material.Destroy();
    texture.Destroy();
    quadTreeNode.Destroy();
    leafNode.Destroy();
    meshSystem.Destroy();
    mesh.Destroy();
    meshSection.Destroy();
    customMaterial.Destroy();
}

void* MyPool::TakeOrShutdown(Pool& pool, const char* name) {
    void* e = pool.Take();
    if (e == nullptr) {
        // PoolShutdown doesn't return, so the pointer handed back below is never null and callers
        // need no test. The name appears in the log and in the fatal message.
        mem_->PoolShutdown(name);
    }
    return e;
}

void* MyPool::TakeOrShutdown(NonIteratablePool& pool, const char* name) {
    void* e = pool.Take();
    if (e == nullptr) {
        mem_->PoolShutdown(name);
    }
    return e;
}

void MyPool::Report() {
    const char* separator =
        "MyPool::Report: "
        "======================================================================\n";
    memory_log::Printf("%s", separator);
    memory_log::Printf("MyPool::Report: MemoryPools Report\n");
    memory_log::Printf("%s", separator);
    // Each pool's Report gets these three sums by turns, and they are printed in MB after the last
    // pool. The float3 and float4 pools aren't passed along, so the totals don't include them.
    int64_t usedTotal = 0;
    int64_t freeTotal = 0;
    int64_t reservedTotal = 0;
    customMaterial.Report("CustomMaterial", usedTotal, freeTotal, reservedTotal);
    meshSection.Report("MeshSection", usedTotal, freeTotal, reservedTotal);
    mesh.Report("Mesh", usedTotal, freeTotal, reservedTotal);
    meshSystem.Report("MeshSystem", usedTotal, freeTotal, reservedTotal);
    leafNode.Report("LeafNode", usedTotal, freeTotal, reservedTotal);
    pointTrail.Report("PointTrail", usedTotal, freeTotal, reservedTotal);
    indexBuffer.Report("IndexBuffer", usedTotal, freeTotal, reservedTotal);
    customColor.Report("CustomColor", usedTotal, freeTotal, reservedTotal);
    quadTreeNode.Report("QuadTreeNode", usedTotal, freeTotal, reservedTotal);
    texture.Report("Texture", usedTotal, freeTotal, reservedTotal);
    material.Report("Material", usedTotal, freeTotal, reservedTotal);
    uberAnimSpline.Report("UberAnimSpline", usedTotal, freeTotal, reservedTotal);
    meshAction.Report("MeshAction", usedTotal, freeTotal, reservedTotal);
    effectControl.Report("EffectControl", usedTotal, freeTotal, reservedTotal);
    spherePack.Report("SpherePack", usedTotal, freeTotal, reservedTotal);
    const double mb = 1048576.0;
    memory_log::Printf("%s", separator);
    memory_log::Printf("MyPool::Report: Total Used:     %0.2f MB\n",
                       static_cast<double>(usedTotal) / mb);
    memory_log::Printf("MyPool::Report: Total Free:     %0.2f MB\n",
                       static_cast<double>(freeTotal) / mb);
    memory_log::Printf("MyPool::Report: Total Reserved: %0.2f MB\n",
                       static_cast<double>(reservedTotal) / mb);
    memory_log::Printf("%s", separator);

    int32_t maxHide = 0;
    int32_t maxSwap = 0;
    // The cursor belongs to the pool, so this moves it for everyone. A report must not run in the
    // middle of another walk over the same pool that still needs its position.
    customMaterial.cursor = customMaterial.usedHead;
    for (int32_t i = 0; i < customMaterial.used; ++i) {
        const void* e = customMaterial.Next();
        // The walk ends at the used count or at the first null, whichever comes first, so a list
        // shorter than the count is harmless.
        if (e == nullptr) {
            break;
        }
        // Cleared for each element, so without a reader both maxima stay 0 and no value carries
        // over from the element before.
        int32_t hide = 0;
        int32_t swap = 0;
        if (readers.customMaterialLists != nullptr) {
            readers.customMaterialLists(e, hide, swap);
        }
        // The two maxima are independent and may come from different elements: lists of 3 and 1,
        // then 2 and 5, give MaxHide 3 and MaxSwap 5.
        maxHide = hide > maxHide ? hide : maxHide;
        maxSwap = swap > maxSwap ? swap : maxSwap;
    }
    memory_log::Printf("MyPool::Report: MaxHide: %d MaxSwap: %d\n", maxHide, maxSwap);
}

// Lists the used textures and then the used materials, one line each. It restarts both pools'
// cursors, so the rule about walks in progress holds here as well.
void MyPool::TextureReport() {
    memory_log::Printf("MyPool::TextureReport: There are %d textures!\n", texture.used);
    texture.cursor = texture.usedHead;
    for (int32_t i = 0; i < texture.used; ++i) {
        const void* e = texture.Next();
        if (e == nullptr) {
            break;
        }
        // Empty strings are the fallback when no reader is installed, so a line is still written
        // for each texture and the lines match the count above.
        const char* names[3] = {"", "", ""};
        if (readers.textureNames != nullptr) {
            readers.textureNames(e, names);
        }
        // A reader may store null for a name it lacks. The loop variable is a reference so that
        // the replacement lands in the array, since passing null to %s is undefined.
        for (const char*& n : names) {
            n = n != nullptr ? n : "";
        }
        memory_log::Printf("MyPool::TextureReport: TEXTURE: %-40s : %-40ss : %-40ss\n", names[0],
                           names[1], names[2]);
    }
    memory_log::Printf("MyPool::MaterialReport: There are %d materials!\n", material.used);
    material.cursor = material.usedHead;
    for (int32_t i = 0; i < material.used; ++i) {
        const void* e = material.Next();
        if (e == nullptr) {
            break;
        }
        // Covers two cases in two steps: a missing reader gives an empty name here, and a null
        // answer from an installed reader is replaced in the print call.
        const char* name = readers.materialName != nullptr ? readers.materialName(e) : "";
        memory_log::Printf("MyPool::MaterialReport: MATERIAL: %s\n", name != nullptr ? name : "");
    }
}
