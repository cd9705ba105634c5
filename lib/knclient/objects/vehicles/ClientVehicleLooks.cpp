// How a vehicle looks as its state changes: the wreck it becomes when it is
// destroyed (a turret kept in its building only darkens and smokes, and
// sheds the smoke again as it repairs), the material packages of its
// empire, of black-ops or of the low-resolution variants, and the owner's
// decal; the alpha, surface effects and animations that reach its extra
// meshes, and its cloak's opacity.
#include <algorithm>
#include <string>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/objects/CloakHandler.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/effects/VehicleDeployPart.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

namespace {
namespace FILE_LOCAL {

// The empire whose vehicles wear the general package.
constexpr int32_t kGeneralEmpire = 3;
// The wreck's burst fades in over this.
constexpr float kWreckFadeSeconds = 0.2f;
// The smoke of a turret's repair stages fades out over this.
constexpr float kSmokeFadeSeconds = 1.0f;
// Repair fractions that clear the smoke, heaviest first.
constexpr float kHeavySmokeGone = 0.15f;
constexpr float kMediumSmokeGone = 0.3f;
constexpr float kRepaired = 0.5f;

StringRef Name(const char* text) {
    return InternName(text);
}

// The weapons held in the vehicle's weapon mounts.
template <class Body>
void ForEachMountedWeapon(const Vehicle& vehicle, Body&& body) {
    for (size_t i = 0; i < vehicle.GetWeaponMountSlotCount(); ++i) {
        const VehicleWeaponMountPoint* mount = vehicle.GetWeaponMountPoint(static_cast<int32_t>(i));
        GameObject* weapon = mount != nullptr ? mount->GetWeapon() : nullptr;
        if (ClientGameObject* client = ClientGameObject::Of(weapon)) {
            body(*client);
        }
    }
}

}  // namespace FILE_LOCAL
}  // namespace

bool ClientVehicle::IsWreckKeptInPlace() const {
    const Vehicle* vehicle = GetVehicle();
    return (mKind == kVehicleMannedTurret || mKind == kVehicleZureSentryTurret) &&
           vehicle != nullptr && vehicle->GetLinkedObject() != nullptr;
}

void ClientVehicle::OnDestroyedWithModel() {
    // A battle frame runs its wreck from its own notices.
    if (GetGameObject()->IsKindOf(ObjectClassId::FrameVehicle)) {
        ClientGameObject::OnDestroyedWithModel();
        return;
    }
    UpdateDestroyedState();
}

void ClientVehicle::UpdateDestroyedState() {
    using namespace FILE_LOCAL;
    GameObject& shared = *GetGameObject();
    Vehicle* vehicle = GetVehicle();
    engine3d::Engine3d* engine = Engine();
    if (IsWreckKeptInPlace()) {
        // The turret stays where its building holds it, burnt and smoking.
        mStateBits.Set(kWreckInPlace);
        static const StringRef kDestroyed = Name("des");
        if (engine != nullptr) {
            for (size_t i = 0; i < GetMeshSequenceCount(); ++i) {
                (void)engine->SetSwapPackage(GetMeshSequence(i), kDestroyed, StringRef());
            }
        }
        for (const char* smoke : {"smoke1", "smoke2", "smoke3"}) {
            (void)PlayEffectKey(Name(smoke));
        }
        if (vehicle != nullptr && engine != nullptr) {
            ForEachMountedWeapon(*vehicle, [&](ClientGameObject& weapon) {
                (void)engine->SetSwapPackage(weapon.GetMeshSequence(0), kDestroyed, StringRef());
            });
        }
    } else {
        // Everything of the live vehicle goes; the wreck's meshes and
        // package are made from the destroyed type's names.
        for (const E3DHandle& extra : mMeshes.GetExtraSequences()) {
            OnEffectPackageRemoved(extra);
        }
        mMeshes.ReleaseExtraMeshes();
        mDropLanding.EndBailoutEffects();
        mEffectsAndSounds.EndBallCarrierEffect();
        mSteeringWheelBone = -1;
        if (shared.IsCloaked()) {
            shared.Uncloak();
        }
        mEffectsAndSounds.ReleaseEffectControllers();
        mWheels.clear();
        (void)InitializeMeshSequence();
        DestroyEffectPackages();
        InitializeEffectPackages();
        const E3DHandle package = GetEffectPackage(0);
        if (shared.TestFlag(GameObject::kFlagActive) && !package.IsNull()) {
            mVehicleEffects = std::make_unique<VehicleEffectSet>();
            mVehicleEffects->Initialize(package, Queue());
        }
        mPhysicsBodyIndex = -1;
        DestroyPhysics();
    }
    mStateBits.Set(kWreckVisuals);
    if (mVehicleEffects != nullptr) {
        mVehicleEffects->StartEffect(VehicleEffectSet::kExplosion, kWreckFadeSeconds);
    }
}

void ClientVehicle::UpdateRepairStages(float fraction) {
    using namespace FILE_LOCAL;
    if (mKind != kVehicleMannedTurret && mKind != kVehicleZureSentryTurret) {
        return;
    }
    if (fraction >= kHeavySmokeGone) {
        (void)FadeOutEffectKey(Name("smoke3"), kSmokeFadeSeconds);
    }
    if (fraction >= kMediumSmokeGone) {
        (void)FadeOutEffectKey(Name("smoke2"), kSmokeFadeSeconds);
    }
    if (fraction < kRepaired) {
        return;
    }
    mStateBits.Clear(kWreckInPlace);
    RefreshTextureSet();
    (void)FadeOutEffectKey(Name("smoke1"), kSmokeFadeSeconds);
    const Vehicle* vehicle = GetVehicle();
    engine3d::Engine3d* engine = Engine();
    if (vehicle != nullptr && engine != nullptr) {
        static const StringRef kGeneral = Name("gen");
        ForEachMountedWeapon(*vehicle, [&](ClientGameObject& weapon) {
            for (size_t i = 0; i < weapon.GetMeshSequenceCount(); ++i) {
                (void)engine->SetSwapPackage(weapon.GetMeshSequence(i), kGeneral, StringRef());
            }
        });
    }
}

void ClientVehicle::RefreshTextureSet() {
    using namespace FILE_LOCAL;
    if (mStateBits.Test(kWreckInPlace) || GetMeshSequence(0).IsNull()) {
        return;
    }
    GameObject& shared = *GetGameObject();
    const bool low = mMeshes.UsesLowResolutionForms();
    // The paint's low form when low detail is chosen; a type without the low
    // form of a package wears the full one.
    const auto wear = [&](const std::string& paint) {
        return (low && mMeshes.ApplySwapPackageToMeshes(Name((paint + "_low").c_str()))) ||
               mMeshes.ApplySwapPackageToMeshes(Name(paint.c_str()));
    };
    bool blackOps = false;
    if (shared.TestFlag(GameObject::kFlagPrivileged)) {
        // Every mesh must have the package, or the vehicle keeps its
        // empire's look.
        blackOps = wear("blackops");
        if (blackOps) {
            mMeshes.ApplySwapPackageToExtraMeshes(Name("blackops"));
        }
    }
    // A vehicle of no empire the codes know (none, or out of range) wears
    // the general package as the neutral one does.
    const char* code = shared.GetEmpireCode();
    const std::string empire =
        shared.GetHealth() <= 0.0f || shared.GetEmpire() == kGeneralEmpire || code == nullptr
            ? std::string("gen")
            : std::string(code);
    if (const Vehicle* vehicle = GetVehicle(); vehicle != nullptr) {
        if (engine3d::Engine3d* engine = Engine()) {
            const StringRef name = Name(empire.c_str());
            ForEachMountedWeapon(*vehicle, [&](ClientGameObject& weapon) {
                for (size_t i = 0; i < weapon.GetMeshSequenceCount(); ++i) {
                    (void)engine->SetSwapPackage(weapon.GetMeshSequence(i), name, StringRef());
                }
            });
        }
    }
    if (!blackOps) {
        mMeshes.ApplySwapPackageToExtraMeshes(Name(empire.c_str()));
        (void)wear(empire);
    }
    UpdateOwnerDecal();
}

StringRef ClientVehicle::GetOwnerDecal() const {
    const GameObject* owner = GetGameObject()->GetOwner();
    auto* avatar = owner != nullptr && owner->IsKindOf(ObjectClassId::Avatar)
                       ? As<ClientAvatar>(ClientGameObject::Of(owner))
                       : nullptr;
    return avatar != nullptr ? avatar->Looks().GetDecalMaterial() : StringRef::NullName();
}

void ClientVehicle::UpdateOwnerDecal() {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    static const StringRef kDecal = FILE_LOCAL::Name("decal");
    const StringRef decal = GetOwnerDecal();
    const bool shown = !decal.IsNull() && !decal.IsEmpty();
    auto apply = [&](E3DHandle sequence) {
        if (sequence.IsNull()) {
            return;
        }
        if (shown) {
            (void)engine->SwapMaterial(sequence, kDecal, decal, StringRef::NullName());
            (void)engine->ShowMaterial(sequence, kDecal, 0);
        } else {
            (void)engine->HideMaterial(sequence, kDecal, 0);
        }
    };
    for (size_t i = 0; i < GetMeshSequenceCount(); ++i) {
        apply(GetMeshSequence(i));
    }
    for (const E3DHandle& extra : mMeshes.GetExtraSequences()) {
        apply(extra);
    }
}

void ClientVehicle::SetAlpha(uint32_t alpha, int32_t fadeA, int32_t fadeB, int32_t fadeC,
                             bool immediate, int32_t spare) {
    // The armour that cloaks with its vehicle.
    constexpr int32_t kStealthArmour = 3;
    ClientGameObject::SetAlpha(alpha, fadeA, fadeB, fadeC, immediate, spare);
    const Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) {
        return;
    }
    const auto shown = static_cast<uint32_t>(GetAppliedAlpha());
    for (uint32_t slot = 0; slot < vehicle->GetSlotCount(); ++slot) {
        GameObject* child = vehicle->GetChildAt(slot);
        ClientGameObject* client = Of(child);
        if (client == nullptr) {
            continue;
        }
        if (const auto* avatar = As<const Avatar>(child);
            avatar != nullptr &&
            (!vehicle->UsesAvatarCloaking() || avatar->GetArmorType() != kStealthArmour)) {
            continue;
        }
        client->SetAlpha(shown, fadeA, fadeB, fadeC, immediate, spare);
    }
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || (!TestFlag(Flag::kDrawn) && !immediate)) {
        return;
    }
    // The meshes the base does not know: the extra meshes and the meshes of
    // the children that carry deploy parts, each once and the way the base
    // sends its own. A nearly opaque alpha shows whole at once.
    constexpr int32_t kWhole = 250;
    const auto worked = static_cast<int32_t>(GetAlphaScale2() * GetOpacity() * GetAlphaScale() *
                                             static_cast<float>(GetAlpha()));
    if (worked >= kWhole) {
        fadeA = 0;
        fadeB = 0;
    }
    const auto value = static_cast<int32_t>(shown);
    auto apply = [&](E3DHandle mesh) {
        if (immediate) {
            (void)engine->SetAlpha(mesh, value, fadeA, fadeB, fadeC != 0);
        } else {
            (void)engine->SurfaceEffectAlphaChange(mesh, value, 2.0f, fadeA, fadeB, fadeC != 0);
        }
    };
    for (const E3DHandle& extra : mMeshes.GetExtraSequences()) {
        apply(extra);
    }
    for (const auto& part : mMovingParts.GetDeployRecords()) {
        if (part->onChildMesh && !part->onExtraMesh && !part->mesh.IsNull()) {
            apply(part->mesh);
        }
    }
}

void ClientVehicle::StartSurfaceEffect(StringRef material, uint32_t colour, float a, float b,
                                       float c, int32_t spare) {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || TestFlag(Flag::kVrEffectOn)) {
        return;
    }
    ClientGameObject::StartSurfaceEffect(material, colour, a, b, c, spare);
    for (const E3DHandle& extra : mMeshes.GetExtraSequences()) {
        (void)engine->SurfaceEffectSecondPassChange(extra, material, colour, a, b, c, true);
    }
    // The extra meshes that carry deploy parts had theirs above: once each.
    for (const auto& part : mMovingParts.GetDeployRecords()) {
        if (part->onChildMesh && !part->onExtraMesh && !part->mesh.IsNull()) {
            (void)engine->SurfaceEffectSecondPassChange(part->mesh, material, colour, a, b, c,
                                                        true);
        }
    }
}

void ClientVehicle::AdvanceAnimation(float step) {
    ClientGameObject::AdvanceAnimation(step);
    if (engine3d::Engine3d* engine = Engine()) {
        for (const E3DHandle& extra : mMeshes.GetExtraSequences()) {
            (void)engine->ProcessAnims(extra, step);
        }
    }
}

uint32_t ClientVehicle::GetCloakOpacity() const {
    if (mCloakHandler == nullptr) {
        return 0;
    }
    // Truncated like every conversion outside the kit's integration.
    const float opacity = std::clamp(mCloakHandler->GetOpacity(), 0.0f, 1.0f);
    return static_cast<uint32_t>(255.0f * opacity);
}
