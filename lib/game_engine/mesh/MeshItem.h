#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/BoundingVolume.h"
#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

class ChunkedData;

namespace engine3d {

class E3D_MeshCallback;
class EffectPackageRecord;
class LODCurve;
struct LODCache;
class Mesh;
class MeshSequence;
class MeshState;
class MeshStateOwner;
class MeshSystem;
class PortalSystemState;
class Skeleton;
class UberMesh;
struct CustomMaterial;
struct MeshLinks;
struct RayTraceRequest;
struct SwapPackageEntry;

// What item drawing hands on: the mesh drawing of a mesh system, a mesh or a
// model instance, and the view tests. The engine installs one; without it
// items are culled and stamped but nothing is queued.
class MeshItemRenderer {
public:
    virtual ~MeshItemRenderer() = default;
    // 1 inside, 2 crossing, 3 outside (box: min x, y, z, max x, y, z).
    virtual int ClassifyBox(const float box[6]) = 0;
    // With a detail record the level comes from the system's curve (cached
    // in the record); without one the system draws in full.
    virtual void QueueMeshSystem(MeshSystem& system, const Matrix* world, CustomMaterial* custom,
                                 LODCache* lodState) = 0;
    virtual void QueueMesh(Mesh& mesh, const Matrix* world, CustomMaterial* custom) = 0;
    virtual void DrawSequence(MeshSequence& sequence) = 0;
    // Queues the mesh system's materials for loading under the overrides.
    virtual void Prefetch(MeshSystem& system, CustomMaterial* custom) = 0;
    // A matrix that stays put until the queues are drawn (the 4,096-slot ring).
    virtual Matrix* TakeTransform() = 0;
};

// The portal renderer's suppression switch: cleared when a portal location
// starts drawing and set by the portal traversal.
extern uint8_t gPortalItemSuppression;

// One placed mesh of a portal system: a name, the mesh system it shows, its
// material overrides, placement and world box, and what animates or
// decorates it. Its run-time record per placement is a MeshState.
class MeshItem {
public:
    // Flag bits.
    static constexpr uint32_t kObjectState = 0x1, kAnimated = 0x4, kSwapPackages = 0x8,
                              kEffectPackage = 0x10, kAttachments = 0x20, kEffectPoints = 0x40,
                              kSuppressible = 0x80, kNoQueries = 0x100, kListedState = 0x200,
                              kQueued = 0x400, kFacade = 0x1000;
    static constexpr int32_t kNoRegion = 37, kRuntimeKind = 37, kOutsideRegion = 14;
    // Draw passes: 1 drawn as reached, 2 culled against the view first.
    static constexpr int32_t kPassDraw = 1, kPassCull = 2;

    MeshItem();
    ~MeshItem();
    MeshItem(const MeshItem&) = delete;
    MeshItem& operator=(const MeshItem&) = delete;

    // Reads one item from a portal-system chunk and resolves it at once;
    // every value read is mirrored to the echo. False when the chunk ended
    // before the item did (the fields read so far are kept).
    bool Load(ChunkedData& file, UberMesh* echo, const std::vector<StringRef>& materialNames,
              const MeshLinks* links);
    // Reads the same fields from a combined file's entry; LoadFixup resolves
    // them once every mesh system is present.
    bool Load(UberMesh& reader);
    void LoadFixup(const std::vector<StringRef>& materialNames, const MeshLinks* links);
    // An item placed at run time ("<mesh system>_<number>", kind 37).
    void CreateRuntime(StringRef meshSystemName, int32_t number, int32_t stateIndex, int32_t group,
                       const Vector3d& position, const int32_t angles[3], bool queued,
                       const MeshLinks* links);
    void BindState(MeshState& state, MeshStateOwner* owner);

    // The item's state in the placement's states; null (logged once per
    // item) when the state index lies outside the array it selects.
    MeshState* FindState(PortalSystemState* states, bool drawPath) const;

    // Queries and drawing; each does its work once per visit.
    // from and to in the portal system's space; hits go out through the
    // item's matrix, then the instance's when one is given.
    bool SegmentQuery(RayTraceRequest& request, const Vector3d& from, const Vector3d& to,
                      PortalSystemState* states, const Matrix* instance = nullptr);
    void BoxQuery(const BoundingBox& box, E3D_MeshCallback& callback, PortalSystemState* states,
                  uint32_t queryFlags, const Matrix* instance = nullptr);
    void Draw(const Matrix& instanceMatrix, PortalSystemState* states, int32_t pass,
              int32_t locationId = 0);
    void DrawFacade(const Matrix& instanceMatrix);
    void DrawReplacement(Mesh* mesh, const Matrix& instanceMatrix, PortalSystemState* states,
                         int32_t pass, int32_t locationId = 0);

    // Effects and material swaps. Swap packages come from the mesh links'
    // swap-package source under the mesh system's name; the attachment list
    // is the mesh system's skeleton of its own name.
    void StartEffects(MeshState& state, const Matrix* ownerMatrix);
    bool PlayEffectKey(StringRef swapPackage, StringRef rule, StringRef material);
    bool HasEffectKey(StringRef swapPackage) const;
    bool ApplyMaterialSwap(CustomMaterial* list, StringRef swapPackage, StringRef tag,
                           MeshSequence* sequence);
    // Takes the swaps of the tag off the list; for the untagged group the
    // item's own swaps come back in their place.
    void ResetMaterialSwaps(CustomMaterial& list, StringRef tag) const;
    void ApplyCustomMaterials();
    // Asks the item's mesh system to queue its materials, with the item's
    // material overrides.
    void Prefetch();

    Vector3d GetPosition() const { return matrix.GetTranslation(); }
    void GetAngles(int32_t angles[3]) const;
    // Whether this item was reached in the current traversal; marks it.
    bool Visit();

    // Starts a traversal: every item may be visited once more.
    static void NewVisit();
    static uint32_t GetVisitCounter();
    // Where drawing goes (null: nowhere).
    static void SetRenderer(MeshItemRenderer* renderer);
    static MeshItemRenderer* GetRenderer();

    // The names the portal system's code uses.
    void InitPlaced(StringRef meshSystemName, int32_t id, const Vector3d& position,
                    const int32_t angles[3], int32_t locationId, int32_t controlIndex, bool queued,
                    const MeshLinks* links) {
        CreateRuntime(meshSystemName, id, controlIndex, locationId, position, angles, queued,
                      links);
    }
    bool LoadFromUberMesh(UberMesh& reader) { return Load(reader); }
    static void NextDrawStamp() { NewVisit(); }
    void DrawAlternate(const Matrix& instanceMatrix) { DrawFacade(instanceMatrix); }
    void DrawWithMesh(Mesh* mesh, const Matrix& instanceMatrix, PortalSystemState* states,
                      int32_t pass, int32_t locationId = 0) {
        DrawReplacement(mesh, instanceMatrix, states, pass, locationId);
    }
    void SetMesh(Mesh* mesh) { replacement = mesh; }
    // Stores the package (or none) with the flags its content gives: an
    // effect package, and swap packages when it has any.
    void SetEffectPackage(EffectPackageRecord* package);
    int32_t& ControlIndex() { return stateIndex; }
    int32_t& Id() { return number; }
    int32_t& RegionA() { return group; }
    int32_t& RegionB() { return kind; }

    // Fields, in the stream's order first.
    int32_t spare = 0;
    int32_t stateIndex = 0;  // the portal system's "control index"
    int32_t number = 0;      // "id": the group id of loaded items, a placement id
    uint32_t flags = 0;
    int32_t group = kNoRegion;  // "region A"
    int32_t kind = kNoRegion;   // "region B"
    StringRef name;
    StringRef meshSystemName;
    Vector3d position;
    Matrix matrix;
    BoundingBox bounds;
    MeshSystem* meshSystem = nullptr;
    MeshSystem* facade = nullptr;  // the "alternate model"
    Mesh* replacement = nullptr;   // the "mesh override"
    const Skeleton* attachments = nullptr;
    EffectPackageRecord* effectPackage = nullptr;
    uint32_t visitStamp = 0;
    std::vector<int32_t> materialIndices;
    std::vector<StringRef> materialNames;
    CustomMaterial* customMaterials = nullptr;
    LODCurve* lodCurve = nullptr;
    std::string text;

private:
    // Steps shared by both resolving passes; `pass` names the operation in
    // the log lines.
    void Resolve(const std::vector<StringRef>& tableNames, const MeshLinks* links,
                 const char* pass);
    void ResolveMeshSystem(const MeshLinks* links);
    void SetBoundsFromMeshSystem();
    void FreeCustomMaterials();
    // The named swap package of the item's mesh system, or null.
    const std::vector<SwapPackageEntry>* FindSwapPackage(StringRef package) const;
    // Whether the item's geometry (its replacement mesh when it has one) uses the material.
    bool ShowsMaterial(StringRef material) const;
    bool DrawStateReady(const Matrix& instanceMatrix, PortalSystemState* states, int32_t pass,
                        MeshState*& state);

    mutable bool stateLogged_ = false;
    // The services the item resolved through; they outlive it.
    const MeshLinks* links_ = nullptr;
};

}  // namespace engine3d
