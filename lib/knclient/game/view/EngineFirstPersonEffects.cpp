// The first-person models' effects over the engine: the weapon's effect
// package on the model that shows the weapon, the view's own charge, beam and
// head effects, the chainblade's scrolling tread, the light at the camera and
// the pose of a cycling part.
#include <utility>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "game_engine/effects/EffectFactory.h"
#include "knclient/game/view/EngineFirstPersonModels.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// The "active" effect keys of the empire-coloured weapons (AU, OL, ZU).
constexpr const char* kEmpireActive[] = {"active_au", "active_ol", "active_zu"};
// The material of the chainblade's tread.
constexpr const char* kScrollMaterial = "vehiclegentread_3";
// Entry 1 of the view's table ("changefiremode1") never plays, so its slot
// is free on every model to pose the cycling part by.
constexpr int32_t kCycleSlot = 1;

}  // namespace FILE_LOCAL
}  // namespace

using engine3d::E3DHandle;
using engine3d::EffectFactory;

bool EngineFirstPersonModels::BuildModels(Weapon* weapon, bool heavyArmor) {
    // The old package went with the old models.
    // The weapon's model names both the instances and the package.
    const StringRef weaponModel =
        weapon != nullptr && mModelName ? mModelName(*weapon) : StringRef();
    const bool heavyArms = BuildInstances(weapon, heavyArmor, weaponModel);
    if (weapon != nullptr) {
        CreatePackage(*weapon, weaponModel);
    }
    return heavyArms;
}

FirstPersonModels::Model EngineFirstPersonModels::ActiveModel() const {
    return mModels[kWeapon].sequence.IsNull() ? kArms : kWeapon;
}

void EngineFirstPersonModels::CreatePackage(const Weapon& weapon, StringRef name) {
    const E3DHandle shown = mModels[ActiveModel()].sequence;
    if (shown.IsNull() || Unnamed(name)) {
        return;
    }
    mPackage = mEngine.CreateEffectPackage(shown, name);
    if (mPackage.IsNull()) {
        return;
    }
    // An empire-coloured weapon has its empire's "active" effect; any other
    // has the plain one.
    const int32_t empire = weapon.GetEmpire();
    if (empire >= 0 && empire <= 2) {
        mActiveIndex =
            mEngine.GetEffectIndex(mPackage, InternName(FILE_LOCAL::kEmpireActive[empire]));
    }
    if (mActiveIndex < 0) {
        mActiveIndex = mEngine.GetEffectIndex(mPackage, InternName("active"));
    }
}

void EngineFirstPersonModels::ReleaseEffects() {
    // The charge-up glow and the beam hang on the old model; the head effect
    // is the avatar's and outlives a change of weapon.
    for (Effect effect : {kChargeEffect, kBeamEffect}) {
        ReleaseEffect(effect, 0.0f);
    }
    if (!mPackage.IsNull()) {
        (void)mEngine.ReleaseEffectPackage(mPackage);
    }
    mPackage = {};
    mActiveIndex = -1;
}

void EngineFirstPersonModels::ReleaseAll() {
    ReleaseEffect(kHeadEffect, 0.0f);
    Release();
    ReleasePortal();
}

void EngineFirstPersonModels::ReleasePortal() {
    if (!mMembership.IsNull()) {
        (void)mEngine.ReleasePortalMembership(mMembership);
    }
    mMembership = {};
}

E3DHandle* EngineFirstPersonModels::OwnEffect(Effect effect) {
    return effect >= kChargeEffect && effect <= kHeadEffect ? &mEffects[effect] : nullptr;
}

E3DHandle EngineFirstPersonModels::GetEffect(Effect effect) const {
    return effect >= kChargeEffect && effect <= kHeadEffect && mEffects[effect].IsLive()
               ? mEffects[effect]
               : E3DHandle();
}

void EngineFirstPersonModels::TriggerEffect(StringRef name) {
    if (!mPackage.IsNull()) {
        (void)mEngine.TriggerEffect(mPackage, name);
    }
}

void EngineFirstPersonModels::FadeEffect(StringRef name, bool in, float seconds) {
    if (mPackage.IsNull()) {
        return;
    }
    // "active" is the weapon's own active effect, which may be its empire's.
    if (name == InternName("active")) {
        if (mActiveIndex >= 0) {
            (void)(in ? mEngine.FadeIn(mPackage, mActiveIndex, seconds)
                      : mEngine.FadeOut(mPackage, mActiveIndex, seconds));
        }
        return;
    }
    (void)(in ? mEngine.FadeInKey(mPackage, name, seconds)
              : mEngine.FadeOutKey(mPackage, name, seconds));
}

void EngineFirstPersonModels::CreateEffect(Effect effect, StringRef name, uint16_t owner,
                                           uint32_t collision) {
    E3DHandle* slot = OwnEffect(effect);
    if (slot == nullptr || Unnamed(name)) {
        return;
    }
    // A second creation replaces the first: an infinite effect left behind
    // would run on with nobody to end it.
    ReleaseEffect(effect, 0.0f);
    if (effect == kHeadEffect) {
        // The avatar's own effect; each frame puts it at the eye.
        *slot = mEngine.CreateEffect(name, nullptr, nullptr, E3DHandle(), 0,
                                     EffectFactory::AnyEffector);
        return;
    }
    // The charge-up glow and the beam are the package's, at their bones of
    // the model that shows the weapon.
    if (mPackage.IsNull()) {
        return;
    }
    const int32_t index = mEngine.GetEffectIndex(mPackage, name);
    if (index < 0) {
        return;
    }
    const StringRef script = mEngine.GetActualEffectName(mPackage, index);
    const int32_t bone = mEngine.GetBoneIndex(mPackage, index);
    *slot = mEngine.CreateEffect(
        script, nullptr, nullptr, mModels[ActiveModel()].sequence, bone,
        effect == kBeamEffect ? EffectFactory::InfiniteOnly : EffectFactory::AnyEffector);
    if (slot->IsNull() || collision == 0) {
        return;
    }
    // The beam stops at what it hits, never at its owner.
    (void)mEngine.SetEffectRaytrace(*slot, true, owner, nullptr);
    (void)mEngine.SetEffectRaytraceCollisionZoneFlags(*slot, collision);
}

void EngineFirstPersonModels::ReleaseEffect(Effect effect, float fade) {
    E3DHandle* slot = OwnEffect(effect);
    if (slot == nullptr) {
        // The package's effect stays with the package; it only fades.
        if (effect == kActiveEffect && !mPackage.IsNull() && mActiveIndex >= 0) {
            (void)mEngine.FadeOut(mPackage, mActiveIndex, fade);
        }
        return;
    }
    const E3DHandle going = std::exchange(*slot, E3DHandle());
    if (!going.IsLive()) {
        return;
    }
    if (fade > 0.0f) {
        (void)mEngine.FadeOut(going, fade, true);
    } else {
        (void)mEngine.TerminateEffect(going);
    }
}

bool EngineFirstPersonModels::HasEffect(Effect effect) {
    if (effect == kActiveEffect) {
        return !mPackage.IsNull() && mActiveIndex >= 0;
    }
    return !GetEffect(effect).IsNull();
}

void EngineFirstPersonModels::ShowEffect(Effect effect, bool shown) {
    if (effect == kActiveEffect) {
        // Showing a finite effect of a package starts a new one each time;
        // only the kept (infinite) "active" effect is shown and hidden.
        if (!mPackage.IsNull() && mActiveIndex >= 0 && mEngine.IsInfinite(mPackage, mActiveIndex)) {
            (void)(shown ? mEngine.Show(mPackage, mActiveIndex)
                         : mEngine.Hide(mPackage, mActiveIndex));
        }
        return;
    }
    const E3DHandle handle = GetEffect(effect);
    if (!handle.IsNull()) {
        (void)(shown ? mEngine.ShowEffect(handle) : mEngine.HideEffect(handle));
    }
}

void EngineFirstPersonModels::PlaceEffect(Effect effect, const Vector3d& point,
                                          const std::array<int32_t, 3>& angles) {
    if (effect == kActiveEffect) {
        if (!mPackage.IsNull() && mActiveIndex >= 0) {
            (void)mEngine.SetWorldPositionAndOrientation(mPackage, mActiveIndex, point,
                                                         angles.data());
        }
        return;
    }
    const E3DHandle handle = GetEffect(effect);
    if (handle.IsNull()) {
        return;
    }
    // The beam starts at the muzzle and reaches the point (the laser dot).
    if (effect == kBeamEffect) {
        (void)mEngine.SetEffectEndPoint(handle, point);
        return;
    }
    (void)mEngine.SetEffectPosition(handle, point);
    (void)mEngine.SetEffectOrientation(handle, angles.data());
}

void EngineFirstPersonModels::SetScrollSpeed(float speed) {
    const E3DHandle blade = mModels[ActiveModel()].sequence;
    if (blade.IsNull()) {
        return;
    }
    // The tread runs along its texture's v direction.
    const E3DHandle tread =
        mEngine.GetThunk()->LocateMaterial(InternName(FILE_LOCAL::kScrollMaterial));
    (void)mEngine.SetSpeedRollUV(blade, tread, 0.0f, speed);
}

void EngineFirstPersonModels::LightAt(const Vector3d& camera) {
    if (mMembership.IsNull()) {
        mMembership = mEngine.CreatePortalMembership();
    }
    (void)mEngine.NewPortalPos(mMembership, camera);
    const bool outside = mEngine.IsOutside(mMembership);
    std::array<float, 3> colour{1.0f, 1.0f, 1.0f};
    const bool weatherLit = outside && mOutdoorLight && mOutdoorLight(camera, colour);
    for (Model model : {kArms, kWeapon}) {
        const E3DHandle sequence = mModels[model].sequence;
        if (sequence.IsNull()) {
            continue;
        }
        (void)mEngine.SetOutside(sequence, outside);
        if (weatherLit) {
            (void)mEngine.SetLightModulation(sequence, colour[0], colour[1], colour[2]);
        } else {
            (void)mEngine.ClearLightModulation(sequence);
        }
    }
}

void EngineFirstPersonModels::SetAnimationFrame(Model model, StringRef name, float seconds) {
    const E3DHandle system = FindAnimation(model, name);
    if (system.IsNull()) {
        return;
    }
    // Every system got the table's slots when the models were built.
    if (mEngine.AnimId(system, FILE_LOCAL::kCycleSlot, name) == 0) {
        return;
    }
    (void)mEngine.SetAnimationTime(system, FILE_LOCAL::kCycleSlot, seconds);
}
