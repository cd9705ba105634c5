// The shared vehicle's notifications as its client object turns them into
// changes of flags, sounds, physics and subscriptions.
#include <functional>
#include <utility>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleMessages.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {

// Codes past the last one the vehicle knows are not its business.
constexpr uint32_t kLastCode = 231;
// Tested against the shared object's flags, unlike kForceFieldState19, which lives in
// mVehicleFlags; the force field shows only while both are set.
constexpr uint32_t kSharedForceFieldBit = 11;
constexpr uint32_t kClientPhysicsGone = 29;
// The force-field effect runs until the vehicle ends it.
constexpr uint32_t kInfiniteEffect = 2;

// One query serves all vehicles. As a static inside the function it is built on first use, and the
// returned reference lets the setter replace it in place.
std::function<bool()>& ThirdPersonQuery() {
    static std::function<bool()> query;
    return query;
}

}  // namespace FILE_LOCAL
}  // namespace

// Takes effect for every vehicle at its next camera question. Passing an empty function hands the
// decision back to the camera manager.
void ClientVehicle::SetThirdPersonQuery(std::function<bool()> query) {
    FILE_LOCAL::ThirdPersonQuery() = std::move(query);
}

bool ClientVehicle::IsCameraThirdPerson() const {
    const auto& query = FILE_LOCAL::ThirdPersonQuery();
    // A query that is set decides alone, and the camera manager is then not asked. Without a
    // query, a missing session or camera counts as first person.
    if (query) {
        return query();
    }
    const SessionFace* game = Session();
    const CameraManager* camera = game != nullptr ? game->GetCameraManager() : nullptr;
    return camera != nullptr && camera->IsThirdPerson();
}

// Sorts the message by its code, casts it to the message type that code carries and hands the
// values to the method that does the work. The vehicle also observes its building, its owner and
// game-wide codes, so cases that concern only the vehicle itself compare mSubject with the shared
// object first.
void ClientVehicle::Notify(GameObjectMessage* message) {
    // The base class gets the message before the checks below, so it also receives a null message
    // and codes above kLastCode.
    ClientGameObject::Notify(message);
    // The limit is inclusive: code 231 still reaches the switch, 232 ends here.
    if (message == nullptr || message->mCode > FILE_LOCAL::kLastCode) {
        return;
    }
    GameObject& shared = *GetGameObject();
    switch (message->mCode) {
        case Game_CameraModeChanged:
            mOccupants.RefreshInsideView();
            break;
        case Game_PlayerAvatarChanged: {
            // OnChildAdded registers for this code when a driver boards while no player avatar
            // exists. One arrival is enough, so the observer is taken off before anything else.
            if (GameObjectManager* objects = shared.GetManager()) {
                objects->RemoveCodeObserver(this, Game_PlayerAvatarChanged);
            }
            // The avatar may have arrived somewhere else; OnLocalPlayerEntered checks that it sits
            // in this vehicle and otherwise does nothing. The active items below are refreshed
            // either way.
            OnLocalPlayerEntered();
            SessionFace* game = Session();
            if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
                hud->player->RefreshActiveItems();
            }
            break;
        }
        case Game_MapLoaded: {
            // The objects are complete: a turret in a building follows its
            // power and hacking.
            if (GameObjectManager* objects = shared.GetManager()) {
                objects->RemoveCodeObserver(this, Game_MapLoaded);
            }
            GameObject* container = shared.GetParent();
            // The vehicle's kind is not checked here, so any vehicle inside a building is
            // registered. The power case filters by kind itself, and OnParentChanged takes both
            // observers off when the vehicle leaves the building.
            if (container != nullptr && container->IsKindOf(ObjectClassId::Building)) {
                (void)container->AddObserver(this, Building_PowerStateChanged);
                (void)container->AddObserver(this, Building_HackStateChanged);
            }
            break;
        }
        case GameObject_ActiveChanged:
            SwitchDeployState();
            break;
        case GameObject_EmpireChanged:
            if (message->mSubject != &shared) {
                break;
            }
            // A vehicle taken over wears its new empire's paint.
            RefreshTextureSet();
            if (mKind == kVehicleZureSentryTurret && !GetSpherePack().IsNull()) {
                // A turret taken over is a target again.
                if (engine3d::Engine3d* engine = Engine()) {
                    (void)engine->SetSpherePackRaytrace(GetSpherePack(), true);
                }
            } else if (mKind == kVehicleRouter) {
                const auto* change = dynamic_cast<GameObjectEmpireChangedMessage*>(message);
                const Vehicle* vehicle = GetVehicle();
                // Only deploy state 3 turns the effect on; without a vehicle it is turned off.
                // Previous empire 0 stands in when the message is not of the expected type.
                SetRouterActiveEffect(vehicle != nullptr && vehicle->GetDeployState() == 3,
                                      change != nullptr ? change->mPreviousEmpire : 0);
            }
            break;
        case GameObject_Destroyed:
            // The subject is passed on without comparison, because it can be another object this
            // vehicle watches.
            OnWatchedObjectDestroyed(message->mSubject);
            break;
        case GameObject_HealthChanged:
            if (const auto* change = dynamic_cast<GameObjectHealthChangedMessage*>(message)) {
                OnHealthChanged(change->mPreviousHealth);
            }
            break;
        case Avatar_Attribute42Changed:
            UpdateOwnerDecal();
            break;
        case GameObject_ParentChanged: {
            const auto* change = dynamic_cast<GameObjectParentChangedMessage*>(message);
            if (change != nullptr && message->mSubject == &shared) {
                OnParentChanged(change->mOldParent, change->mNewParent, change->mOldSlot);
            }
            break;
        }
        case GameObject_Deleting:
            OnWatchedObjectGoingAway(message->mSubject);
            break;
        case GameObject_StateChanged:
            if (const auto* change = dynamic_cast<GameObjectStateChangedMessage*>(message);
                change != nullptr && message->mSubject == &shared) {
                OnObjectStateChanged(change->mKind, change->mAdded != 0);
            }
            break;
        case GameObject_PrivilegedChanged:
            RefreshTextureSet();
            break;
        case GameObject_BallCarrierChanged:
            if (message->mSubject == &shared) {
                mEffectsAndSounds.UpdateBallCarrierEffect();
            }
            break;
        case Vehicle_DeployStateChanged: {
            const auto* change = dynamic_cast<VehicleDeployStateChangedMessage*>(message);
            if (change != nullptr) {
                OnDeployStateChanged(change->mState, change->mPreviousState);
            }
            break;
        }
        case Vehicle_PowerStateChanged:
            if (const auto* change = dynamic_cast<VehiclePowerStateChangedMessage*>(message)) {
                OnPowerStateChanged(change->mState);
            }
            break;
        case GameObject_DeconstructChanged:
            // A vehicle without a physics body skips the destruction but is still marked below, so
            // the flag does not depend on whether a body existed.
            if (mPhysics != nullptr) {
                DestroyPhysics();
            }
            SetFlag(FILE_LOCAL::kClientPhysicsGone, true);
            break;
        case GameObject_CloakChanged: {
            // An inactive vehicle changes its cloak silently and leaves kCloakEmitter as it was.
            if (!shared.TestFlag(GameObject::kFlagActive)) {
                break;
            }
            static const StringRef kCloak = InternName("cloak");
            static const StringRef kUncloak = InternName("uncloak");
            // The flag is read after the change, so a vehicle that is cloaked by now plays the
            // cloak sound and any other the uncloak sound.
            const SoundEntry& entry = GetSoundEntry(shared.IsCloaked() ? kCloak : kUncloak);
            if (!entry.name.IsNull() && !entry.name.IsEmpty()) {
                // There is one emitter per vehicle. The old sound is stopped before its emitter is
                // replaced, so cloaking and uncloaking in quick succession do not overlap.
                if (mSoundEmitter != nullptr) {
                    mSoundEmitter->Stop();
                }
                ClientGameObjectManager* manager = GetClientManager();
                SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
                // Without a sound system a default emitter is still made, so the Start call below
                // always has an object to work on.
                mSoundEmitter = sound != nullptr ? std::make_unique<SoundEmitter>(*sound)
                                                 : std::make_unique<SoundEmitter>();
                Vector3d centre;
                GetCenter(centre);
                // The entry is read-only here, so the two distances' values are set on a copy and
                // the stored sound keeps its own.
                SoundEntry once = entry;
                once.first = 0.5f;
                once.second = 30.0f;
                (void)mSoundEmitter->Start(once, false, centre, 0);
            }
            // This also holds when no sound was named but an emitter from an earlier change is
            // still there.
            if (mSoundEmitter != nullptr) {
                mStateBits.Set(kCloakEmitter);
            }
            break;
        }
        case GameObject_Flag11Changed:
            if (message->mSubject != &shared) {
                break;
            }
            if (shared.TestFlag(FILE_LOCAL::kSharedForceFieldBit) &&
                mVehicleFlags.Test(kForceFieldState19)) {
                // Set before the effect is attempted, so the flag stands even when no effect is
                // named or the engine is absent.
                mVehicleFlags.Set(kForceFieldEffectShown);
                const StringRef effect = mVehicleProperties != nullptr
                                             ? mVehicleProperties->forceFieldDamageEffect
                                             : StringRef::NullName();
                engine3d::Engine3d* engine = Engine();
                // The null test on the handle keeps a repeated notification from creating a second
                // endless effect over the first.
                if (mForceFieldEffect.IsNull() && !effect.IsNull() && !effect.IsEmpty() &&
                    engine != nullptr) {
                    const Vector3d at = shared.GetPosition();
                    const std::array<int32_t, 3> angles = shared.GetOrientation();
                    mForceFieldEffect = engine->CreateEffect(
                        effect, &at, angles.data(), E3DHandle(), 0, FILE_LOCAL::kInfiniteEffect);
                }
                UpdateAmsSphereEffect();
            } else {
                // Reached when either condition fails. Only the flag changes here; the effect's
                // handle is left alone.
                mVehicleFlags.Clear(kForceFieldEffectShown);
            }
            break;
        case GameObject_OwnerChanged: {
            UpdateOwnerDecal();
            const auto* owned = dynamic_cast<GameObjectOwnerChangedMessage*>(message);
            if (owned == nullptr) {
                break;
            }
            // The old owner is released before the new one is observed. If both are the same
            // avatar, the reverse order would end with nobody watched.
            if (owned->mOldOwner != nullptr) {
                owned->mOldOwner->RemoveObserver(this, Avatar_Attribute42Changed);
            }
            // Stays null unless AddObserver succeeds, so a non-null mWatchedOwner means the
            // observer is really registered.
            mWatchedOwner = nullptr;
            if (owned->mNewOwner != nullptr &&
                owned->mNewOwner->AddObserver(this, Avatar_Attribute42Changed)) {
                mWatchedOwner = owned->mNewOwner;
            }
            break;
        }
        case Vehicle_Permission1Changed:
        case Vehicle_Permission2Changed:
        case 185:
        case 186:
        case 187:
        case Building_HackStateChanged:
            // These changes only leave a request. The bit can be set many times and still stands
            // for one refresh, so a burst of them costs no more than a single change.
            mStateBits.Set(kRefreshPending);
            break;
        case Building_PowerStateChanged: {
            const GameObject* container = shared.GetParent();
            // Game_MapLoaded registers every kind of vehicle found in a building, but power
            // concerns only these two kinds, so the others are dropped here.
            if (container != nullptr && container->IsKindOf(ObjectClassId::Building) &&
                (mKind == kVehicleMannedTurret || mKind == kVehicleImplantTerminal)) {
                mStateBits.Set(kRefreshPending);
            }
            break;
        }
        default:
            break;
    }
}
