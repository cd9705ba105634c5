#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/EngineHandle.h"

// One upward-facing triangle of a ground query: corners in the order the
// engine gave them, unit normal, plane constant (n.p + d = 0) and the
// negated reciprocal of the normal's z (0 when z is 0).
struct GroundTriangle {
    Vector3d t1, t2, t3;
    Vector3d normal;
    float d = 0;
    float negInvNz = 0;
    engine3d::Material* material = nullptr;
};

// The ground under a point of the loaded map without asking the server: it
// keeps the current map's quad trees, keeps the engine's world pointed at
// them, and answers ground heights and tilts from the map's triangles. One
// process-wide object. Main thread only; GetGroundZ reuses one list, so it
// must not run from inside another query's mesh callback.
class CollisionSystem final : public engine3d::E3D_MeshCallback {
public:
    using E3DHandle = engine3d::E3DHandle;

    // Faces whose normal z is at or below this are dropped when gathered.
    static constexpr float kGatherMinNormalZ = 0.01f;
    // Faces whose normal z is below this are never ground.
    static constexpr float kGroundMinNormalZ = 0.1f;

    // The process's system, which the start-up installs.
    static CollisionSystem& Instance();
    static std::unique_ptr<CollisionSystem> Create();

    // The map's name for the world announcements.
    void SetWorldName(StringRef name) { mWorldName = name; }
    StringRef GetWorldName() const { return mWorldName; }
    // How often the world was announced to the engine (`SetUniverse`).
    uint32_t GetAnnouncements() const { return mAnnouncements; }
    // Where the second tree is published as the process-wide terrain tree
    // (the world's TerrainQuadTree::Set, installed by the engine front; the
    // world sits beside this target, not below it).
    using TerrainTreeSink = void (*)(E3DHandle tree);
    void SetTerrainTreeSink(TerrainTreeSink sink) { mTerrainTreeSink = sink; }
    // Each setter stores and announces the world again.
    void SetSphereFactory(E3DHandle factory);
    void SetMainTree(E3DHandle tree);
    // The second tree also becomes the process-wide terrain tree.
    void SetSecondaryTrees(E3DHandle second, E3DHandle third);
    // An untiled map's one tree; clears the third tree.
    void SetSingleTree(E3DHandle tree);
    // The start of a map load: every tree null, without telling the engine.
    void ResetTrees();

    // The switch (a byte) that makes ground heights come from the engine's
    // ray traces instead of the terrain map; off until something turns it
    // on.  Vehicles read it: one held by forced controls under it counts as
    // driven from elsewhere, and one driven off its creation pad opens the
    // bay's door.
    void SetGroundFromRayTraces(bool on) { mGroundFromRayTraces = on; }
    bool IsGroundFromRayTraces() const { return mGroundFromRayTraces; }

    E3DHandle GetMainTree() const { return mMainTree; }
    E3DHandle GetSecondTree() const { return mSecondTree; }
    E3DHandle GetThirdTree() const { return mThirdTree; }
    E3DHandle GetSingleTree() const { return mSingleTree; }

    // Walks the single tree, or the main and then the second tree, over the
    // box into `list` (emptied first); the number of triangles gathered.
    int32_t GatherTriangles(const Vector3d& low, const Vector3d& high,
                            std::vector<GroundTriangle>& list, uint32_t flags);
    void OnTriangle(engine3d::Material* material, const Vector3d& a, const Vector3d& b,
                    const Vector3d& c) override;
    // The ground height nearest in height to p within +-1000 units and its
    // tilt as three angles (16,384 a turn); 0 when no face qualifies.
    float GetGroundZ(const Vector3d& p, int32_t angles[3]);
    // The engine location (leaf) of the point; null without a tree.
    E3DHandle FindLocation(const Vector3d& p);
    // Walks the second tree over a square around the centre (z +-100) with
    // the caller's callback.
    bool GatherAround(engine3d::E3D_MeshCallback& callback, const Vector3d& centre, float halfSize);

    // The triangle record of three corners: normal (T2 - T1) x (T3 - T2).
    static GroundTriangle MakeTriangle(const Vector3d& a, const Vector3d& b, const Vector3d& c);
    // Whether (x, y) lies inside the triangle's plan view by the half-open
    // crossing rule, so a point on a shared edge belongs to one side only.
    static bool ContainsInPlan(const GroundTriangle& t, float x, float y);
    // The height of the face nearest in height to p among those with normal
    // z >= 0.1 that hold p in plan view (the first of equals); `normal`
    // becomes its normal, or zero with none (height 0).
    static float PickGround(const std::vector<GroundTriangle>& list, const Vector3d& p,
                            Vector3d& normal);
    // The angles of a frame whose third axis is the normal and whose first
    // is the world x axis made perpendicular to it.
    static void AnglesFromNormal(const Vector3d& normal, int32_t angles[3]);

private:
    CollisionSystem() = default;
    void Announce();

    StringRef mWorldName;
    E3DHandle mMainTree, mSecondTree, mThirdTree;
    E3DHandle mSphereFactory;
    E3DHandle mSingleTree;
    TerrainTreeSink mTerrainTreeSink = nullptr;
    std::vector<GroundTriangle>* mOutput = nullptr;
    std::vector<GroundTriangle> mQueryList;
    uint32_t mAnnouncements = 0;
    bool mGroundFromRayTraces = false;
};
