// The vehicle's two effect controllers on its first effect package: the
// effect set (running effects and seat effects) and the damage effects.
// Both are made again whenever the vehicle's meshes change, and the mount
// zones look their marker effects up again in the new package.  Also the
// name of the ball carrier's effect (VehicleEffectsAndSounds shows it), the
// vehicle shown and hidden, its own loop while it harvests, unloads or
// cloaks, the driver's horn and what the vehicle does once, on its first
// frame.
#include <algorithm>
#include <array>

#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/objects/CloakHandler.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleMountZones.h"
#include "knclient/options/Settings.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientBallProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {

// The glow every vehicle shows once its package is set up.
constexpr float kGlowFadeSeconds = 0.2f;
// The object action that tells the world the driver sounded the horn.
constexpr uint32_t kHornObjectAction = 54;
// The player's option that lets other drivers' horns be heard.
constexpr const char* kHornsOption = "sound horns";

}  // namespace

void ClientVehicle::RebuildEffectPackages() {
    mMeshes.CreateAnimationSystems();
    if (GetMeshSequence(0).IsNull()) {
        return;
    }
    mEffectsAndSounds.ReleaseEffectControllers();
    DestroyEffectPackages();
    if (GetEffectPackage(0).IsNull()) {
        InitializeEffectPackages();
    }
    const E3DHandle package = GetEffectPackage(0);
    if (!package.IsNull() && mVehicleEffects == nullptr && mDamageEffects == nullptr) {
        mVehicleEffects = std::make_unique<VehicleEffectSet>();
        mVehicleEffects->Initialize(package, Queue());
        mVehicleEffects->StartEffect(VehicleEffectSet::kGlow, kGlowFadeSeconds);
        mDamageEffects = std::make_unique<VehicleDamageEffects>();
        mDamageEffects->Build(package, Queue());
    }
    ResolveZoneEffects();
}

void ClientVehicle::ResolveZoneEffects() {
    mZoneMarkers.ResolveTrunkEffects();
    Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) {
        return;
    }
    for (size_t i = 0; i < vehicle->GetMountZoneCount(); ++i) {
        if (auto* zone = ClientZoneOf(vehicle->GetMountZone(static_cast<int32_t>(i)))) {
            zone->ResolveEffects();
        }
    }
    for (size_t i = 0; i < vehicle->GetCargoZoneCount(); ++i) {
        if (auto* zone = ClientZoneOf(vehicle->GetCargoZone(static_cast<int32_t>(i)))) {
            zone->ResolveEffects();
        }
    }
    for (size_t i = 0; i < vehicle->GetEquipmentZoneCount(); ++i) {
        if (auto* zone = ClientZoneOf(vehicle->GetEquipmentZone(static_cast<int32_t>(i)))) {
            zone->ResolveEffects();
        }
    }
}

StringRef ClientVehicle::GetCarrierEffectName() const {
    const Vehicle* vehicle = GetVehicle();
    const ClientGameObject* carried =
        vehicle != nullptr ? ClientGameObject::Of(vehicle->GetCarriedObject()) : nullptr;
    const auto* record = carried != nullptr
                             ? dynamic_cast<const ClientBallProperties*>(carried->GetProperties())
                             : nullptr;
    if (record == nullptr) {
        return StringRef::NullName();
    }
    // A ball names the effect it shows on a vehicle, else the one on a soldier.
    const StringRef name = record->vehicleCarrierEffect;
    return !name.IsNull() && !name.IsEmpty() ? name : record->carrierEffect;
}

void ClientVehicle::RefreshVisibility(bool visible) {
    ClientGameObject::RefreshVisibility(visible);
    UpdateAmsSphereEffect(!visible);
    engine3d::Engine3d* engine = Engine();
    const E3DHandle carrier = mEffectsAndSounds.GetCarrierEffect();
    if (!carrier.IsNull() && engine != nullptr) {
        (void)(visible ? engine->ShowEffect(carrier) : engine->HideEffect(carrier));
    }
}

void ClientVehicle::UpdateStatusSounds(float elapsed, const Vector3d& listener) {
    ClientGameObject::UpdateStatusSounds(elapsed, listener);
    ClientGameObjectManager* manager = GetClientManager();
    SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
    if (sound == nullptr || sound->IsSoundOff()) {
        return;
    }
    if (!mStateBits.Test(kCloakEmitter) && !mStateBits.Test(kHarvesting) &&
        !mStateBits.Test(kUnloading)) {
        if (mSoundEmitter != nullptr) {
            mSoundEmitter->Stop();
            mSoundEmitter.reset();
        }
        return;
    }
    Vector3d centre;
    GetCenter(centre);
    if (mSoundEmitter != nullptr) {
        if (mSoundEmitter->IsPlaying()) {
            mSoundEmitter->Update(centre);
        } else {
            mSoundEmitter.reset();
            mStateBits.Clear(kCloakEmitter);
        }
        return;
    }
    static const StringRef kUnload = InternName("unload");
    static const StringRef kSpecialMode = InternName("special_mode");
    mSoundEmitter = std::make_unique<SoundEmitter>(*sound);
    (void)mSoundEmitter->Start(GetSoundEntry(mStateBits.Test(kUnloading) ? kUnload : kSpecialMode),
                               true, centre, 0);
}

void ClientVehicle::SoundHorn() {
    const Vehicle* vehicle = GetVehicle();
    const GameObject* driver = vehicle != nullptr ? vehicle->GetDriver() : nullptr;
    if (driver == nullptr || !driver->IsKindOf(ObjectClassId::Avatar) ||
        mVehicleProperties == nullptr) {
        return;
    }
    const SoundEntry& horn = mVehicleProperties->GetSoundEntry(InternName("horn"));
    if (horn.name.IsNull() || horn.name.IsEmpty()) {
        return;
    }
    if (driver->TestFlag(GameObject::kFlagPlayerObject)) {
        // Each press of this client's own driver tells the world.
        if (KorvaneComm* session = WorldSession()) {
            GenericObjectActionMessage message(GetGameObject()->GetGuid(), kHornObjectAction);
            (void)session->Send(message);
        }
    } else {
        // Another driver's horn (the world's action) sounds only for a
        // player who hears horns.
        SessionFace* game = Session();
        const Settings* options = game != nullptr ? game->GetOptions() : nullptr;
        if (options == nullptr || !options->GetBool(kHornsOption)) {
            return;
        }
    }
    // A horn still sounding is not restarted.
    ClientGameObjectManager* manager = GetClientManager();
    SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
    if (mHornSound != 0 || sound == nullptr) {
        return;
    }
    mHornSound = sound->PlaySoundEntry(horn, 1, GetGameObject()->GetPosition(), 0);
    const int32_t length = sound->GetSoundLength(horn);
    StartTimedEvent(kEventHorn, static_cast<float>(std::max(length, 1)) * 0.001f);
}

void ClientVehicle::FirstUpdate() {
    if (mStateBits.Test(kFirstUpdateDone)) {
        return;
    }
    mStateBits.Set(kFirstUpdateDone);
    mTurretAim.ScanBoneAimWeapons();
    // Without a settled body under it the first zone's ground is measured.
    if (Physics_C* physics = GetPhysics(); physics == nullptr || !physics->IsAtRest()) {
        mZoneMarkers.ComputeZoneGroundPose();
    }
    GameObject& shared = *GetGameObject();
    if (!mAnimationSystem.IsNull()) {
        if (IsSpitfireTurret(mKind)) {
            mStateBits.Set(kWreckVisuals);
        }
        const StringRef created = mVehicleProperties != nullptr
                                      ? mVehicleProperties->triggerAnimationOnCreation
                                      : StringRef::NullName();
        engine3d::Engine3d* engine = Engine();
        DeferredCommandQueue* queue = Queue();
        if (!created.IsNull() && !created.IsEmpty() && engine != nullptr) {
            (void)engine->ReserveAnimIndex(mAnimationSystem, 1, this);
            if (engine->AnimId(mAnimationSystem, 0, created) != 0 && queue != nullptr) {
                AnimationRequest request;
                request.system = mAnimationSystem;
                request.index = 0;
                request.speed = 1.0f;
                (void)queue->QueueAnimationRequest(request);
            }
        }
    }
    // The cloaking gun cloaks at once unless it is being built up.
    if (mKind == kVehicleSpitfireCloaked && !shared.TestFlag(GameObject::kFlagConstructed) &&
        mCloakHandler != nullptr) {
        mCloakHandler->SetEnabled(true);
        shared.SetCloakFlag();
    }
}
