#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math/BoundingVolume.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/Allocator.h"
#include "game_engine/CollisionRepresentation.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/mesh/Mesh.h"
#include "game_engine/mesh/MeshLinks.h"
#include "game_engine/resources/Skeleton.h"

class ChunkedData;

namespace engine3d {

class LODCurve;
class MeshSystemAABB;
class PortalSystem;
class UberMesh;
class EffectPackageRecord;
struct CustomMaterial;
class E3D_MeshCallback;

// Gives a load-time override set back to its pool.
struct CustomMaterialRelease {
    void operator()(CustomMaterial* record) const;
};
class Material;
struct MeshStateRef;
struct RayTraceRequest;

// Query flags of collision gathering.
namespace gatherflag {
constexpr uint32_t kCoarse = 0x40, kRepresentation = 0x80, kStayA = 0x200, kStayB = 0x800;
}

// A collision query: the box (in the caller's space), its flags, the
// placed instance's transform and owner when there is one, and where the
// triangles go (full when its calls reach its walk limit).
struct CollisionQuery {
    BoundingBox box;
    uint32_t flags = 0;
    const Matrix* pose = nullptr;
    const MeshStateRef* owners = nullptr;
    E3D_MeshCallback* results = nullptr;
};

// The caller's record of a mesh system's detail level: the level is
// looked up again only when the render core's view epoch moved on.
struct LODCache {
    float distanceScale = 1.0f;
    int32_t level = 0;
    uint32_t epoch = ~0u;
};

// Bits of a mesh system's flag word; the low ones come from the file.
namespace msf {
constexpr uint32_t MSF_PORTALS = 0x1, MSF_CONTOURS = 0x4, MSF_SKELETONS = 0x8, MSF_USER_DATA = 0x20,
                   MSF_OK = 0x40, MSF_COLLISION = 0x80, MSF_COARSE = 0x100, MSF_ALL_COARSE = 0x200,
                   MSF_NO_COARSE = 0x400, MSF_NO_ABB = 0x2000, MSF_RECENTRED = 0x4000,
                   MSF_EFFECT_BONES = 0x8000, MSF_SMALL = 0x10000, MSF_ANIMATED = 0x20000,
                   MSF_EFFECT_PACKAGE = 0x40000, MSF_SEQUENCE_BASE = 0x80000,
                   MSF_CULL_RAYTRACING = 0x100000, MSF_CULL_RENDERING = 0x200000;
// The bits a mesh-system file sets; the others are the loader's.
constexpr uint32_t kFileBits =
    MSF_PORTALS | MSF_CONTOURS | MSF_SKELETONS | MSF_USER_DATA | MSF_COLLISION | MSF_NO_ABB;
}  // namespace msf

// How a mesh system came to be.
enum class MeshLoadMode : int32_t { File = 0, Combined = 1, Built = 2, Placeholder = 3 };

// One loadable model: its meshes (base geometry and levels of detail) and the
// parts that travel with it.  Skeletons and the portal system join with
// their readers.
class MeshSystem {
public:
    static constexpr int kLodSlots = 10;

    explicit MeshSystem(StringRef meshName);
    ~MeshSystem();
    MeshSystem(const MeshSystem&) = delete;
    MeshSystem& operator=(const MeshSystem&) = delete;

    // A mesh system of the load mode: read from "<name>.msh" (File), from
    // the combined file's open entry (Combined), or empty (Built and
    // Placeholder, which are OK at once). Without MSF_OK when the load
    // failed, then cleared.
    static std::unique_ptr<MeshSystem> Create(StringRef meshName, const MeshLinks* links,
                                              UberMesh* file, MeshLoadMode mode);
    // The same, made again in the storage of an existing mesh system (which
    // is destroyed first), so that those holding its address see the new one.
    static void Recreate(MeshSystem& at, StringRef meshName, const MeshLinks* links, UberMesh* file,
                         MeshLoadMode mode);

    // Reads "<name>.msh" (or the alias target's file) / the open entry of a
    // combined mesh.
    [[nodiscard]] bool Load();
    [[nodiscard]] bool LoadFromUber(UberMesh& file);
    // Reads an open ".msh" chunk file named fileName.
    [[nodiscard]] bool Read(ChunkedData& file, const std::string& fileName);
    // The steps after a load: the small-object rule (and coarse versions).
    void SetUp();
    // Every section's vertices decoded now (a combined file's pools).
    void MakeResident();
    void Clear();

    // The mesh of the name: the last one found, else the map; a new empty
    // mesh of the kind when create is set.
    Mesh* FindMesh(StringRef meshName, bool create, int32_t meshKind);
    Mesh* FindMesh(StringRef meshName) { return FindMesh(meshName, false, meshkind::kBase); }
    // Adds one triangle of the material, building the mesh and section it
    // needs; the system's box grows only for unlit vertices.
    bool AddQuickTri(StringRef material, int32_t format, const void* const vertices[3]);
    // The section of a mesh index and section index, or null.
    MeshSection* FindSection(int32_t meshIndex, int32_t sectionIndex);
    // The mesh of a detail level (0 the base): a skeleton's of that level
    // first, else the first mesh of it in map order.
    Mesh* FindMeshForLevel(int32_t level) const;
    // A portal system made from the detail levels, for a placed model that
    // came without one.
    void CreatePortalSystem();
    // The first box-tree triangle covering (x, y); false without a tree.
    bool FindTriangleAt(float x, float y, Vector3d corners[3]);
    bool GetOrigin(float& x, float& y) const {
        x = originX, y = originY;
        return true;
    }
    const uint8_t* GetUserData(uint32_t& size) const {
        size = uint32_t(userData.size());
        return userData.empty() ? nullptr : userData.data();
    }
    // The mesh whose 1-based index is given, or null.
    Mesh* FindMeshByIndex(int32_t index) const;
    bool IsOk() const { return (flags & msf::MSF_OK) != 0; }

    // Every triangle of every walkable section (not kind 36 nor a detail
    // level) to the visitor's OnInstance.
    void PerformCallbacks(E3D_MeshCallback& visitor);
    Skeleton* FindSkeleton(StringRef skeletonName) const;
    // A named point of the skeletons (the last that has it) with its facing
    // in angle units; false when none has it.
    bool LocatePosition(StringRef pointId, Vector3d& position, int32_t angles[3]) const;
    int32_t CollectMeshNames(std::vector<StringRef>& out) const;
    // Section materials, and the alternate names of combined ones, once each.
    int32_t CollectMaterialNames(std::vector<StringRef>& out) const;
    // The LOD curve of the name, looked up once.
    LODCurve* GetLODCurve();
    // Makes every built section drawable; answers the triangles.
    int32_t Collect();
    // Ray tests against the box tree: the ray brought into model space by
    // the matrix, else by the inverse of the pose.  The clipped form first
    // drops rays that miss the bounds.
    void RayTest(RayTraceRequest& request, const Matrix* pose, const Matrix* matrix,
                 const MeshStateRef* owners);
    void RayTestClipped(RayTraceRequest& request, const Vector3d& start, const Vector3d& end,
                        const Matrix* pose, const Matrix* matrix, const MeshStateRef* owners);
    // The interior's items against the model-space segment, with the
    // placement's states (the owner's); hits go out through the pose.
    void RayTestItems(RayTraceRequest& request, const Vector3d& start, const Vector3d& end,
                      const Matrix* pose, const MeshStateRef* owners);
    // Collision gathering through the coarse chain; the InBox form takes a
    // box already in model space.
    void GatherCollision(CollisionQuery& query);
    void GatherCollisionInBox(CollisionQuery& query, const BoundingBox& localBox);

    // Drawing.  A null context draws at the identity.  Render uses the
    // override set, else materialOverrides; RenderAll draws without one.
    void Render(const Matrix* context, CustomMaterial* override);
    void RenderAll(const Matrix* context);
    // The detail level's mesh when the curve gives one; nothing when the
    // level has none but slot 0 holds a base mesh; every mesh otherwise.
    void RenderLOD(const Matrix* context, CustomMaterial* override, LODCache* cache);
    // Enters sections and materials in the prefetch queue (with the engine's
    // new_texture option); without an override set at most once a frame.
    void RegisterPrefetch(CustomMaterial* override);
    // Applies the effect package's swap package of the name to
    // materialOverrides; false without either.
    bool SetSwapPackage(StringRef packageName, StringRef mode);
    // Swaps every material whose name (cut at '+') contains the pattern.
    bool SwapSkin(CustomMaterial& set, StringRef replacement, const char* pattern, StringRef mode);
    bool UsesMaterial(StringRef materialName) const;
    bool CollectSwapNames(StringRef materialName, const char* suffix, std::vector<StringRef>& names,
                          std::vector<StringRef>& swapNames) const;
    // Asks the effect-package entry's test (AppliesTo) of each mesh in map
    // order; true at the first it accepts.
    bool AnyMeshInPackage(const std::function<bool(Mesh&)>& appliesTo) const;
    // Hides every section of the material and marks the material listed.
    void RemoveMeshSectionsByMaterial(Material* material);

    EngineHandle handle;
    // The services loading reads through; null reads with none.
    const MeshLinks* links = nullptr;
    StringRef name;
    UberMesh* combinedFile = nullptr;
    MeshLoadMode loadMode = MeshLoadMode::File;
    uint32_t flags = 0;
    int32_t meshCount = 0;
    BoundingBox bounds;
    Mesh* lastMesh = nullptr;
    std::map<StringRef, std::unique_ptr<Mesh>> meshes;
    uint32_t fileMeshCount = 0;
    std::vector<uint8_t> userData;
    std::unique_ptr<MeshSystemAABB> aabb;
    std::unique_ptr<CollisionRepresentation> collision;
    // The interior of a mesh system with MSF_PORTALS (and of one built in
    // code); none when its chunk failed to load.
    std::unique_ptr<PortalSystem> portalSystem;
    std::unique_ptr<Allocator> allocator;
    // The set in use: the one made at load for a model with an effect
    // package (ownOverrides), or one a caller lends.
    CustomMaterial* materialOverrides = nullptr;
    std::unique_ptr<CustomMaterial, CustomMaterialRelease> ownOverrides;
    std::vector<std::vector<Vector3d>> contours;
    std::map<StringRef, std::unique_ptr<Skeleton>> skeletons;
    MeshSystem* coarse = nullptr;
    LODCurve* lodCurve = nullptr;
    float originX = 0, originY = 0;
    // Slot 0 the base mesh, slots 1..8 the meshes of kinds 1001..1008.
    std::array<Mesh*, kLodSlots> lodMeshes{};
    bool lodCurveLookedUp = false;
    // The frame of the last prefetch registration without an override set.
    uint32_t prefetchFrame = ~0u;

private:
    // The load of Create into this (freshly constructed) mesh system.
    void Fill(const MeshLinks* links, UberMesh* file, MeshLoadMode mode);
    // The mesh system that answers a collision query, following the coarse
    // chain; null when the query ends.
    MeshSystem* GatherTarget(uint32_t queryFlags);
    void Gather(CollisionQuery& query, const BoundingBox& localBox);
    // The shared tail of both readers: the LOD curve and its slots, and the
    // animated flag.
    void FinishLoad();
    // Enters the replacement materials the package's swap packages name for
    // this system's sections in the prefetch queue.
    void PrefetchSwapMaterials(const EffectPackageRecord& package);
    bool ReadUberParts(UberMesh& file, std::vector<Mesh*>& fileOrder);
    void ReadContours(ChunkedData& file);
    void ReadSkeletons(ChunkedData& file, bool hasSkins);
    // What a skeleton of this mesh system reads through: the name, the
    // addenda and the base meshes its skins name.
    SkeletonLinks MakeSkeletonLinks();
    // Keeps a loaded skeleton under its name (a later one of the same name
    // replaces the earlier) and notes whether it carries effect bones.
    void KeepSkeleton(std::unique_ptr<Skeleton> skeleton);
    // Files a loaded mesh under its name and in file order; a mesh it
    // replaces in the map stays alive in `replaced` until the sections of the
    // file have been read past.
    void KeepMesh(std::unique_ptr<Mesh> mesh, std::vector<Mesh*>& fileOrder,
                  std::vector<std::unique_ptr<Mesh>>& replaced);
};

}  // namespace engine3d
