/*
 * Answers world queries and drawing requests by passing them to the engine facade, its alias
 * functions or the render core. The one piece of state kept here is a map from object pointers to
 * mesh system handles, filled by SetObjectMeshSystem and read by GetObjectMeshSystem. Material and
 * cable calls first fetch the engine's thunk, which can be null, and then return a null handle or
 * draw nothing. Debug shapes bypass the thunk and go straight to the wire triangle pool.
 */
#include "knclient/world/engine/EngineWorldData.h"

#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/MyThunk.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/WireTrianglePool.h"
#include "game_engine/world/Engine3dWorld.h"

// The map is keyed by address and does not own the object, so an entry stays until ForgetObject
// erases it. Setting the same object again replaces its handle, and a null object is ignored.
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
    // Uses find rather than the index operator so that asking about an unregistered object does
    // not insert an entry; such an object yields a null handle.
    const auto it = meshSystems_.find(&object);
    return it != meshSystems_.end() ? it->second : E3DHandle{};
}

bool EngineWorldData::LocateMeshSystemPosition(E3DHandle system, StringRef name, Vector3d& out) {
    // The engine call also fills in angles, which this interface has no place for, so they land in
    // a local and are dropped.
    int32_t angles[3] = {0, 0, 0};
    return engine_.LocateMeshSystemPosition(system, name, out, angles);
}

bool EngineWorldData::GetQuadTreeTri(E3DHandle tree, const Vector3d& point, Vector3d corners[3]) {
    // The engine works on a copy, so the caller's point stays as it was whatever the call does
    // with its argument.
    Vector3d at = point;
    return engine_.GetQuadTreeTri(tree, at, corners[0], corners[1], corners[2]);
}

bool EngineWorldData::HasTerrain() {
    return engine_.GetWorldState().surfaceMap != nullptr;
}

// Without a surface map the cell is left untouched. With one, its values travel through locals in
// both directions, and the cell is written back even when the result is false.
bool EngineWorldData::GetTerrainCell(int32_t x, int32_t y, TerrainCell& cell) {
    if (!HasTerrain()) {
        return false;
    }
    // What the surface map leaves unwritten (a point outside its cells)
    // keeps the cell's own value.
    int first = cell.firstSurface, second = cell.secondSurface;
    float lower = cell.lowerHeight, upper = cell.upperHeight, water = cell.waterLevel;
    // Unlike the surfaces and heights, these two start at false rather than at the cell's own
    // values, so a flag left over from an earlier query is cleared when the engine does not set
    // it.
    bool flag = false, wet = false;
    const bool floor = engine3d::aliases::GetTerrainCell(engine_, x, y, &first, &second, &lower,
                                                         &upper, &water, &flag, &wet);
    cell.firstSurface = first;
    cell.secondSurface = second;
    cell.lowerHeight = lower;
    cell.upperHeight = upper;
    cell.waterLevel = water;
    cell.flag = flag;
    cell.waterPresent = wet;
    return floor;
}

void EngineWorldData::ReleaseCollisionZone(E3DHandle zone) {
    (void)engine_.ReleaseCollisionZone(zone);
}

bool EngineWorldData::IsEngineFlagSet(uint32_t bits) {
    return engine3d::Engine3d::IsEngineFlagSet(bits);
}

StringRef EngineWorldData::GetWorldName() {
    // A failed query returns a fresh null name, so anything the engine may have put into the local
    // before failing is not passed on.
    StringRef name = StringRef::NullName();
    return engine3d::aliases::GetWorldName(engine_, name) ? name : StringRef::NullName();
}

WorldDataThunk::E3DHandle EngineWorldData::LocateObject(StringRef model, const Vector3d& point,
                                                        Vector3d& position) {
    return engine_.LocateObject(model, point, nullptr, &position, nullptr);
}

void EngineWorldData::FadeInKey(E3DHandle state, StringRef key, float time, int32_t mode) {
    (void)engine3d::aliases::FadeInKey(engine_, state, key, time, mode);
}

void EngineWorldData::FadeOutKey(E3DHandle state, StringRef key, float time, int32_t mode) {
    (void)engine3d::aliases::FadeOutKey(engine_, state, key, time, mode);
}

WorldDataThunk::E3DHandle EngineWorldData::LocateMaterial(StringRef name) {
    engine3d::MyThunk* thunk = engine_.GetThunk();
    // A missing thunk gives the same null handle type as a result, so callers need just one check
    // with IsNull.
    return thunk != nullptr ? thunk->LocateMaterial(name) : E3DHandle{};
}

void EngineWorldData::Facing(E3DHandle material, const Vector3d& from, const Vector3d& to,
                             float width, float firstV, float secondV, uint32_t fromColour,
                             uint32_t toColour) {
    // A missing thunk means this cable piece is not drawn; nothing is queued for later.
    if (engine3d::MyThunk* thunk = engine_.GetThunk()) {
        engine3d::aliases::Facing(*thunk, material, from, to, width, firstV, secondV, fromColour,
                                  toColour);
    }
}

void EngineWorldData::Facing(E3DHandle material, const Vector3d& position, float width,
                             float height) {
    if (engine3d::MyThunk* thunk = engine_.GetThunk()) {
        engine3d::aliases::Facing(*thunk, material, position, width, height);
    }
}

WorldDataThunk::E3DHandle EngineWorldData::CreateBoundingVolumeSystem(
    StringRef name, const std::vector<E3D_BoundingVolume*>& volumes) {
    return engine_.CreateBoundingVolumeSystem(name, volumes);
}

void EngineWorldData::RenderBoundingVolumeSystem(E3DHandle system) {
    (void)engine_.RenderBoundingVolumeSystem(system);
}

void EngineWorldData::ReleaseBoundingVolumeSystem(E3DHandle system) {
    (void)engine_.ReleaseBoundingVolumeSystem(system);
}

void EngineWorldData::DrawSphere(const Vector3d& centre, float radius, uint32_t colour,
                                 float threshold) {
    // The threshold works as a switch at 0.5: 0.4 passes the view frustum for culling, while 0.5
    // or 1.0 passes null and the sphere is drawn without that test.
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
