// The facade's decal and shadow operations.
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "game_engine/decals/DecalFactory.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/shadows/ShadowFactory.h"

namespace engine3d {

// Runs RemoveDecalsNear for the package around the point and adds nothing; CreateDecal is the call
// that makes a decal.
bool MyThunk::PlaceDecal(StringRef package, const Vector3d& point) {
    DecalFactory* decals = engine_.GetDecalFactory();
    return decals != nullptr && decals->RemoveDecalsNear(package, point);
}

// Answers 0 without a decal factory or for a package the factory can't locate. A package can only
// be found through a factory, so testing the package alone also covers the later use of the
// factory.
int32_t MyThunk::CreateDecal(StringRef package, const RayTraceTask& result) {
    DecalFactory* decals = engine_.GetDecalFactory();
    DecalPackage* found = decals != nullptr ? decals->LocateDecalPackage(package) : nullptr;
    if (found == nullptr) {
        return 0;
    }
    const DecalHit hit = DecalHit::FromTask(result, engine_.GetMeshSequenceFactory());
    const int32_t none[3] = {0, 0, 0};
    return decals->CreateDecal(found, hit, hit.point, none);
}

void MyThunk::WeakenDecals(StringRef nameA, StringRef nameB, const Vector3d& point, float radius,
                           float amount) {
    if (DecalFactory* decals = engine_.GetDecalFactory(); decals != nullptr) {
        decals->WeakenDecalsNear(nameA, nameB, point, radius, amount);
    }
}

DecalSurfaceCallback* MyThunk::GetSurfaceCallback() {
    DecalFactory* decals = engine_.GetDecalFactory();
    return decals != nullptr ? decals->GetSurfaceCallback() : nullptr;
}

// Without a decal factory the callback is dropped, not kept for later, so the factory must exist
// before this is called. SetDecalLevel and SetShadowMode drop their values in the same way.
void MyThunk::SetSurfaceCallback(DecalSurfaceCallback* callback) {
    if (DecalFactory* decals = engine_.GetDecalFactory(); decals != nullptr) {
        decals->SetSurfaceCallback(callback);
    }
}

void MyThunk::SetDecalLevel(int32_t level) {
    if (DecalFactory* decals = engine_.GetDecalFactory(); decals != nullptr) {
        decals->SetDecalLevel(level);
    }
}

void MyThunk::SetShadowMode(int32_t mode) {
    if (ShadowFactory* shadows = engine_.GetShadowFactory(); shadows != nullptr) {
        shadows->SetShadowMode(mode);
    }
}

// Decals are updated before shadows are drawn, and either step is skipped alone when its factory
// is missing. Each call passes the whole frame time to the decals, so it belongs once in a frame.
void MyThunk::RenderDecalsAndShadows() {
    if (DecalFactory* decals = engine_.GetDecalFactory(); decals != nullptr) {
        decals->Update(engine_.GetRenderCore().GetFrameTime());
    }
    if (ShadowFactory* shadows = engine_.GetShadowFactory(); shadows != nullptr) {
        shadows->Draw();
    }
}

}  // namespace engine3d
