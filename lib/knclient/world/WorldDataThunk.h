#pragma once
// The engine as the per-map world data sees it: terrain cells of underground
// maps, bones of animated models, named points of placed meshes, the terrain
// quad tree's triangles, debug drawing and the cable drawing of zip lines.
// The engine facade answers through an adapter (lib/knclient/world/engine); while
// none is installed every question gets its failure value, so the world data
// also works in tools and headless tests.
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"

class E3D_BoundingVolume;
class GameObject;

// One engine terrain cell (heights in world units).
struct TerrainCell {
    static constexpr int32_t kNoSurface = 52;

    int32_t firstSurface = kNoSurface;
    int32_t secondSurface = kNoSurface;
    float lowerHeight = 0.0f;  // 0 when the first surface is none
    float upperHeight = 0.0f;  // 0 when the second surface is none
    float waterLevel = 0.0f;
    bool flag = false;
    bool waterPresent = false;
};

class WorldDataThunk {
public:
    using E3DHandle = engine3d::E3DHandle;

    WorldDataThunk() = default;
    WorldDataThunk(const WorldDataThunk&) = delete;
    WorldDataThunk& operator=(const WorldDataThunk&) = delete;
    virtual ~WorldDataThunk() = default;

    // The installed engine, or null.
    static WorldDataThunk* Get();

    // Whether the engine has terrain cells at all.
    virtual bool HasTerrain() { return false; }
    // True when the cell has a floor; false without terrain (cell untouched)
    // or outside the cells (flag cleared).
    virtual bool GetTerrainCell(int32_t x, int32_t y, TerrainCell& cell) {
        (void)x, (void)y, (void)cell;
        return false;
    }
    virtual int32_t FindBoneIndex(StringRef model, StringRef bone) {
        (void)model, (void)bone;
        return -1;
    }
    virtual bool GetBonePos(E3DHandle sequence, int32_t bone, Vector3d& out) {
        (void)sequence, (void)bone, (void)out;
        return false;
    }
    virtual bool GetBoneRot(E3DHandle sequence, int32_t bone, int32_t out[3]) {
        (void)sequence, (void)bone, (void)out;
        return false;
    }
    // The mesh system the client placed for a map object; null when none.
    virtual E3DHandle GetObjectMeshSystem(const GameObject& object) {
        (void)object;
        return {};
    }
    virtual bool LocateMeshSystemPosition(E3DHandle system, StringRef name, Vector3d& out) {
        (void)system, (void)name, (void)out;
        return false;
    }
    virtual bool GetQuadTreeTri(E3DHandle tree, const Vector3d& point, Vector3d corners[3]) {
        (void)tree, (void)point, (void)corners;
        return false;
    }
    virtual void ReleaseCollisionZone(E3DHandle zone) { (void)zone; }
    virtual bool IsEngineFlagSet(uint32_t bits) {
        (void)bits;
        return false;
    }
    virtual StringRef GetWorldName() { return StringRef::NullName(); }
    // The placed object of the model near the point (its mesh state).
    virtual E3DHandle LocateObject(StringRef model, const Vector3d& point, Vector3d& position) {
        (void)model, (void)point, (void)position;
        return {};
    }
    virtual void FadeInKey(E3DHandle state, StringRef key, float time, int32_t mode) {
        (void)state, (void)key, (void)time, (void)mode;
    }
    virtual void FadeOutKey(E3DHandle state, StringRef key, float time, int32_t mode) {
        (void)state, (void)key, (void)time, (void)mode;
    }
    virtual E3DHandle LocateMaterial(StringRef name) {
        (void)name;
        return {};
    }
    // Debug drawing for this frame.
    virtual void DrawSphere(const Vector3d& centre, float radius, uint32_t colour,
                            float threshold) {
        (void)centre, (void)radius, (void)colour, (void)threshold;
    }
    virtual void DrawLine(const Vector3d& from, const Vector3d& to, uint32_t colour, float width) {
        (void)from, (void)to, (void)colour, (void)width;
    }
    virtual void DrawBox(const Vector3d& low, const Vector3d& high, uint32_t colour, float width) {
        (void)low, (void)high, (void)colour, (void)width;
    }
    // Camera-facing drawing: a strip between two points, a sprite at one.
    virtual void Facing(E3DHandle material, const Vector3d& from, const Vector3d& to, float width,
                        float firstV, float secondV, uint32_t fromColour, uint32_t toColour) {
        (void)material, (void)from, (void)to, (void)width, (void)firstV, (void)secondV,
            (void)fromColour, (void)toColour;
    }
    virtual void Facing(E3DHandle material, const Vector3d& position, float width, float height) {
        (void)material, (void)position, (void)width, (void)height;
    }
    // A group of volumes drawn as a unit; the volumes stay the caller's.
    virtual E3DHandle CreateBoundingVolumeSystem(StringRef name,
                                                 const std::vector<E3D_BoundingVolume*>& volumes) {
        (void)name, (void)volumes;
        return {};
    }
    virtual void RenderBoundingVolumeSystem(E3DHandle system) { (void)system; }
    virtual void ReleaseBoundingVolumeSystem(E3DHandle system) { (void)system; }
};
