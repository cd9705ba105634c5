/*
 * Answers the world data's engine queries by forwarding them to the 3D engine. Bone queries go
 * through the engine's aliases, while mesh system and quad tree handles are first resolved by its
 * validation, and a handle that doesn't resolve makes the query return false. The map from objects
 * to mesh systems is filled from outside through SetObjectMeshSystem. Debug shapes go to the
 * render core's wire triangle pool.
 */
#include "knshare/engine/EngineWorldData.h"

#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/MeshSystem.h"
#include "game_engine/RenderCore.h"
#include "game_engine/Validate.h"
#include "game_engine/WireTrianglePool.h"
#include "game_engine/world/QuadTree.h"

void EngineWorldData::SetObjectMeshSystem(const GameObject* object, E3DHandle system) {
    if (object != nullptr) {
        // Registering an object again replaces its handle. The key is the bare address, so
        // ForgetObject has to run before that address is reused, or a new object would inherit the
        // old mesh system.
        meshSystems_[object] = system;
    }
}

int32_t EngineWorldData::FindBoneIndex(StringRef model, StringRef bone) {
    return engine3d::aliases::FindBoneIndex(engine_, model, bone);
}

bool EngineWorldData::GetBonePos(E3DHandle sequence, int32_t bone, Vector3d& out) {
    return engine3d::aliases::GetBonePos(engine_, sequence, bone, out);
}

bool EngineWorldData::GetBoneRot(E3DHandle sequence, int32_t bone, int32_t out[3]) {
    return engine3d::aliases::GetBoneRot(engine_, sequence, bone, out);
}

WorldDataThunk::E3DHandle EngineWorldData::GetObjectMeshSystem(const GameObject& object) {
    // Uses find so that asking about an unregistered object adds no entry; the answer is then a
    // default handle.
    const auto it = meshSystems_.find(&object);
    return it != meshSystems_.end() ? it->second : E3DHandle{};
}

bool EngineWorldData::LocateMeshSystemPosition(E3DHandle system, StringRef name, Vector3d& out) {
    const auto* mesh = engine3d::Validate::Get<engine3d::MeshSystem>(
        system, engine3d::HandleTag::MeshSystem, "LocateMeshSystemPosition");
    // LocatePosition also wants room for angles; this query drops them.
    int32_t angles[3] = {0, 0, 0};
    return mesh != nullptr && mesh->LocatePosition(name, out, angles);
}

bool EngineWorldData::GetQuadTreeTri(E3DHandle tree, const Vector3d& point, Vector3d corners[3]) {
    auto* quadTree = engine3d::Validate::Get<engine3d::QuadTree>(
        tree, engine3d::HandleTag::QuadTree, "GetQuadTreeTri");
    // The lookup gets a local copy, so the caller's point can't change.
    Vector3d at = point;
    return quadTree != nullptr && quadTree->GetQuadTreeTri(at, corners[0], corners[1], corners[2]);
}

void EngineWorldData::DrawSphere(const Vector3d& centre, float radius, uint32_t colour,
                                 float threshold) {
    engine3d::RenderCore& core = engine_.GetRenderCore();
    // Below the threshold a sphere outside the view is skipped.
    core.GetWireTriangles().DrawWireSphere(centre, radius, colour, 0.0f,
                                           threshold < 0.5f ? &core.GetFrustum() : nullptr);
}

void EngineWorldData::DrawLine(const Vector3d& from, const Vector3d& to, uint32_t colour, float) {
    // A wire triangle folded onto the segment draws it as a line.
    engine_.GetRenderCore().GetWireTriangles().AddWireTriangle(from, to, to, colour, 0.0f);
}

void EngineWorldData::DrawBox(const Vector3d& low, const Vector3d& high, uint32_t colour, float) {
    engine_.GetRenderCore().GetWireTriangles().DrawWireBox(low, high, colour, 0.0f);
}
