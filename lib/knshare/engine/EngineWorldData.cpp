#include "knshare/engine/EngineWorldData.h"

#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/MeshSystem.h"
#include "game_engine/Validate.h"
#include "game_engine/world/QuadTree.h"

void EngineWorldData::SetObjectMeshSystem(const GameObject* object, E3DHandle system) {
    if (object != nullptr) {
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
    const auto it = meshSystems_.find(&object);
    return it != meshSystems_.end() ? it->second : E3DHandle{};
}

bool EngineWorldData::LocateMeshSystemPosition(E3DHandle system, StringRef name, Vector3d& out) {
    const auto* mesh = engine3d::Validate::Get<engine3d::MeshSystem>(
        system, engine3d::HandleTag::MeshSystem, "LocateMeshSystemPosition");
    int32_t angles[3] = {0, 0, 0};
    return mesh != nullptr && mesh->LocatePosition(name, out, angles);
}

bool EngineWorldData::GetQuadTreeTri(E3DHandle tree, const Vector3d& point, Vector3d corners[3]) {
    auto* quadTree = engine3d::Validate::Get<engine3d::QuadTree>(
        tree, engine3d::HandleTag::QuadTree, "GetQuadTreeTri");
    Vector3d at = point;
    return quadTree != nullptr && quadTree->GetQuadTreeTri(at, corners[0], corners[1], corners[2]);
}
