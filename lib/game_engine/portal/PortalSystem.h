#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math/BoundingVolume.h"
#include "core/math/Matrix.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/mesh/MeshItem.h"
#include "game_engine/mesh/MeshItemAABV.h"
#include "game_engine/portal/PortalDraw.h"
#include "game_engine/portal/PortalRecords.h"
#include "game_engine/portal/PortalRegion.h"
#include "game_engine/portal/PortalSystemState.h"

class ChunkedData;

namespace engine3d {

class LODCurve;
class Mesh;
class MeshSystem;
class UberMesh;

// The cell-and-portal description of an interior model: regions made of
// convex hulls, joined to each other and to the outside through portals,
// with the model's placed items, detail slots and occluders.
class PortalSystem final : public PortalStateBinder {
public:
    static constexpr int kLodSlots = 5;
    static constexpr int kMinVersion = 6;
    static constexpr int kDeferred = 64;

    // Empty, named like its owner.
    explicit PortalSystem(MeshSystem* owner);
    // Filled from the owner's detail meshes: base = level 0, slot k = level k.
    PortalSystem(MeshSystem& owner, bool fromLevels);
    ~PortalSystem() override;
    PortalSystem(const PortalSystem&) = delete;
    PortalSystem& operator=(const PortalSystem&) = delete;

    // Reads the "portal_system" chunk, mirroring what it reads into echo when
    // given. False (the owner then drops the portal system) when the chunk
    // is missing, older than version 6 or names another mesh system.
    [[nodiscard]] bool Load(ChunkedData& file, MeshSystem& owner, UberMesh* echo);
    // The combined file's copy; false when its presence word is 0.
    [[nodiscard]] bool LoadFromUberMesh(UberMesh& file, MeshSystem& owner);

    PortalRegion* FindRegion(int32_t id) const;
    // Regions in ascending id order, each region's hulls in order; the
    // region whose hull holds the point, or null.
    PortalRegion* LocateRegion(const Vector3d& local);
    bool NeedsState() const;
    int GetRegionStateCount() const { return int(regions.size()) + 1; }
    void LinkPortalItems();
    // Resolves the loaded items once every mesh system of a load is present.
    void LoadFixup();
    // The first loaded item of the name: its translation and angles.
    bool LocateItemPosition(StringRef itemName, Vector3d& position, int32_t angles[3]) const;
    void PrefetchItems();

    // A placement's states: one per loaded item, the exterior and each region
    // (in ascending id order), and one per placed item.
    void BindItemStates(MeshState* states, MeshStateOwner* owner) override;
    void BindRegionStates(MeshState* states, MeshStateOwner* owner);
    void BindPlacedItemStates(MeshState* states, MeshStateOwner* owner);
    void ClearPlacedItems();
    // One item placed by the portal editor at the local position: filed in
    // the region holding it (location 14 and the outside tree, when there
    // is one, otherwise) and in the all-items tree.
    MeshItem& AddPlacedItem(StringRef meshSystemName, int32_t id, const Vector3d& local,
                            const int32_t angles[3], bool queued, const char* text);

    // What a placement's state record asks of its portal system.
    StringRef GetStateName() const override { return name; }
    int32_t GetItemCount() const override { return itemCount; }
    int32_t GetObjectStateCount() const override { return GetRegionStateCount(); }
    int32_t GetListedCount() const override { return int32_t(placedItems.size()); }
    void BindObjectStates(MeshState* states, MeshStateOwner* owner) override {
        BindRegionStates(states, owner);
    }
    void BindListedStates(MeshState* states, MeshStateOwner* owner) override {
        BindPlacedItemStates(states, owner);
    }
    void ReleaseStates() override { ClearPlacedItems(); }

    // Drawing a placed instance (eye in world terms).
    void Render(const PortalDrawContext& context, const Vector3d& eye, const Matrix& instance,
                int32_t leafId, PortalSystemState* state, PortalLodCache* cache);
    void RenderLevel(const PortalDrawContext& context, const Vector3d& eye, const Matrix& instance,
                     int32_t leafId, PortalSystemState* state, int level);
    void RenderLod(const PortalDrawContext& context, const Matrix& instance, PortalLodCache& cache);
    void RenderFromOutside(const PortalDrawContext& context, const Vector3d& eye,
                           const Matrix& instance, int32_t leafId, PortalSystemState* state);
    // The level of the instance's cache under the render core's epoch.
    int ChooseLevel(const Matrix& instance, PortalLodCache& cache) const;
    void FlushDeferredDraws(const PortalDrawContext& context);
    // Region item trees waiting for the end of the pass.
    void DeferTree(PortalRegion& region, const Matrix& instance, PortalSystemState* state,
                   uint32_t location);

    StringRef name;
    BoundingBox bounds;
    int32_t regionCount = 0;
    std::vector<Portal> outsidePortals;
    std::vector<OccluderQuad> occluders;
    std::map<int32_t, std::unique_ptr<PortalRegion>> regions;
    Mesh* baseMesh = nullptr;
    std::array<PortalLod, kLodSlots> lods{};
    int32_t itemCount = 0;
    std::unique_ptr<MeshItem[]> items;
    std::vector<int32_t> outsideList;
    LODCurve* lodCurve = nullptr;
    std::unique_ptr<MeshItemAABV> allItemsTree;
    std::unique_ptr<MeshItemAABV> outsideTree;
    std::vector<StringRef> names;
    MeshItem exteriorItem;
    std::vector<std::unique_ptr<MeshItem>> placedItems;
    EngineHandle handle;
    int32_t editGeneration = -1;
    MeshSystem* owner = nullptr;

private:
    struct DeferredDraw {
        Matrix instance;
        PortalSystemState* state = nullptr;
        uint32_t location = 0;
        PortalRegion* region = nullptr;
    };

    bool Read(PortalSource& in, MeshSystem& owner);
    void Reset(MeshSystem& owner);
    Mesh* LookupMesh(StringRef meshName) const;
    void ReadItems(PortalSource& in);
    // A tree's record when its flag is set (named as given), else none.
    std::unique_ptr<MeshItemAABV> ReadTree(PortalSource& in, StringRef treeName);
    // The walk shared by the level draw and the draw from outside.
    void WalkFromOutside(const PortalDrawContext& context, const Vector3d& eye,
                         const Matrix& instance, int32_t leafId, PortalSystemState* state,
                         Mesh* exteriorMesh);

    std::array<DeferredDraw, kDeferred> deferred_{};
    int deferredCount_ = 0;
};

}  // namespace engine3d
