// The facade's decal, shadow and per-frame effect rows.
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/decals/DecalFactory.h"
#include "game_engine/effectpackages/EffectPackageFactory.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/shadows/ShadowFactory.h"

namespace engine3d {

bool Engine3d::PlaceDecal(StringRef package, const Vector3d& position) {
    return thunk_->PlaceDecal(package, position);
}

// The names, position, radius and amount all go to the thunk's WeakenDecals. True says only that a
// decal factory exists, not that a decal was touched.
bool Engine3d::PlaceDecalOnSurface(StringRef nameA, StringRef nameB, const Vector3d& position,
                                   float radius, float amount) {
    if (decals_ == nullptr) {
        return false;
    }
    thunk_->WeakenDecals(nameA, nameB, position, radius, amount);
    return true;
}

// With no decal factory every position counts as allowed, so true is no promise that a decal can
// appear.
bool Engine3d::IsDecalAllowedAt(const Vector3d& position) const {
    return decals_ == nullptr || decals_->IsAllowedAt(position);
}

// Gives back the filter passed in, not the one it replaces, so a caller that wants to restore the
// old filter must keep it. With no factory the filter is not stored.
DecalFilter* Engine3d::SetDecalFilter(DecalFilter* filter) {
    if (decals_ != nullptr) {
        decals_->SetFilter(filter);
    }
    return filter;
}

bool Engine3d::PrefetchDecalPackage(StringRef name) {
    return decals_ != nullptr && decals_->PrefetchPackage(name);
}

bool Engine3d::RenderDecals() {
    thunk_->RenderDecalsAndShadows();
    return true;
}

bool Engine3d::SetShadowDetail(int32_t value) {
    thunk_->SetShadowMode(value);
    return true;
}

bool Engine3d::SetDecalDetail(int32_t value) {
    thunk_->SetDecalLevel(value);
    return true;
}

// Runs animations, then effect packages, then effects. Each service is skipped when absent, and
// the result is true either way.
bool Engine3d::UpdateEffects(const Vector3d& camera, float timeStep) {
    if (AnimationFactory* cache = AnimationFactory::Instance(); cache != nullptr) {
        cache->Update();
    }
    // The addenda have no per-frame work.  The packages drawn this frame go
    // before the effect factory's own update.
    if (effectPackages_ != nullptr) {
        effectPackages_->Update(camera, timeStep);
    }
    if (effects_ != nullptr) {
        // The audio link is set again before each update, so the effects work with the engine's
        // current audio_ even after it changes.
        effects_->GetLinks().audio = audio_;
        effects_->Update(camera, timeStep);
    }
    return true;
}

void Engine3d::UpdateEffects(const Vector3d& camera) {
    (void)UpdateEffects(camera, core_->GetFrameTime());
}

}  // namespace engine3d
