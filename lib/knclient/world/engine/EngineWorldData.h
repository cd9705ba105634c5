#pragma once
// The world data's engine over the real one: every question goes to the
// engine facade or its alias rows, which check the handles (bones of model
// instances, named points of mesh systems, the terrain quad tree's
// triangles, terrain cells, placed objects and their key fades, cable
// drawing and bounding volumes), and the debug views are the render core's
// wire shapes.  The client registers the mesh system it placed for each map
// object.
#include <map>

#include "knclient/world/WorldDataThunk.h"

namespace engine3d {
class Engine3d;
}

class EngineWorldData : public WorldDataThunk {
public:
    explicit EngineWorldData(engine3d::Engine3d& engine) : engine_(engine) {}

    void SetObjectMeshSystem(const GameObject* object, E3DHandle system);
    void ForgetObject(const GameObject* object) { meshSystems_.erase(object); }

    int32_t FindBoneIndex(StringRef model, StringRef bone) override;
    bool GetBonePos(E3DHandle sequence, int32_t bone, Vector3d& out) override;
    bool GetBoneRot(E3DHandle sequence, int32_t bone, int32_t out[3]) override;
    E3DHandle GetObjectMeshSystem(const GameObject& object) override;
    bool LocateMeshSystemPosition(E3DHandle system, StringRef name, Vector3d& out) override;
    bool GetQuadTreeTri(E3DHandle tree, const Vector3d& point, Vector3d corners[3]) override;
    // Terrain cells are the engine's surface map, once one is loaded.
    bool HasTerrain() override;
    bool GetTerrainCell(int32_t x, int32_t y, TerrainCell& cell) override;
    void ReleaseCollisionZone(E3DHandle zone) override;
    bool IsEngineFlagSet(uint32_t bits) override;
    StringRef GetWorldName() override;
    E3DHandle LocateObject(StringRef model, const Vector3d& point, Vector3d& position) override;
    void FadeInKey(E3DHandle state, StringRef key, float time, int32_t mode) override;
    void FadeOutKey(E3DHandle state, StringRef key, float time, int32_t mode) override;
    E3DHandle LocateMaterial(StringRef name) override;
    void Facing(E3DHandle material, const Vector3d& from, const Vector3d& to, float width,
                float firstV, float secondV, uint32_t fromColour, uint32_t toColour) override;
    void Facing(E3DHandle material, const Vector3d& position, float width, float height) override;
    E3DHandle CreateBoundingVolumeSystem(StringRef name,
                                         const std::vector<E3D_BoundingVolume*>& volumes) override;
    void RenderBoundingVolumeSystem(E3DHandle system) override;
    void ReleaseBoundingVolumeSystem(E3DHandle system) override;
    // Debug shapes go to the render core's wire shapes for one frame; the
    // wire lines have one width, so the widths asked for are not kept.
    void DrawSphere(const Vector3d& centre, float radius, uint32_t colour,
                    float threshold) override;
    void DrawLine(const Vector3d& from, const Vector3d& to, uint32_t colour, float width) override;
    void DrawBox(const Vector3d& low, const Vector3d& high, uint32_t colour, float width) override;

private:
    engine3d::Engine3d& engine_;
    std::map<const GameObject*, E3DHandle> meshSystems_;
};
