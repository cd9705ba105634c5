#pragma once
// The world data's engine over the real one: bones of model instances, named
// points of mesh systems and the terrain quad tree's triangles, each handle
// checked by the engine's validation, and the debug views as the render
// core's wire shapes.  The client registers the mesh system
// it placed for each map object.
#include <map>

#include "knshare/world/WorldDataThunk.h"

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
