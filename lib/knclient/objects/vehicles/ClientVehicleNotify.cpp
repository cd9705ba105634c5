// The shared vehicle's notifications as its client object turns them into
// changes of flags, sounds, physics and subscriptions.
#include <functional>
#include <utility>

#include "core/FileLocal.h"
#include "knclient/game/ClientGameObjectManager.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {

// Codes past the last one the vehicle knows are not its business.
constexpr uint32_t kLastCode = 231;
constexpr uint32_t kSharedForceFieldBit = 11;
constexpr uint32_t kClientPhysicsGone = 29;

std::function<bool()>& ThirdPersonQuery() {
    static std::function<bool()> query;
    return query;
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientVehicle::SetThirdPersonQuery(std::function<bool()> query) {
    FILE_LOCAL::ThirdPersonQuery() = std::move(query);
}

void ClientVehicle::Notify(GameObjectMessage* message) {
    ClientGameObject::Notify(message);
    if (message == nullptr || message->mCode > FILE_LOCAL::kLastCode) {
        return;
    }
    GameObject& shared = *GetGameObject();
    switch (message->mCode) {
        case GameObject_ChildAdded: {
            // A new driver starts the ground-impact record afresh.
            const auto* added = static_cast<GameObjectChildAddedMessage*>(message);
            const Vehicle* vehicle = GetVehicle();
            GameObject* child = shared.GetChildAt(added->mSlot);
            if (vehicle != nullptr && child != nullptr && vehicle->IsChildInDriverSeat(child)) {
                mGroundImpact.Reset();
            }
            break;
        }
        case Game_CameraModeChanged: {
            mVehicleFlags.Clear(kLooksOutFromInside);
            const auto& thirdPerson = FILE_LOCAL::ThirdPersonQuery();
            KorvaneGame* game = Session();
            const GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr;
            if (!thirdPerson || thirdPerson() || avatar == nullptr ||
                avatar->GetParent() != &shared) {
                break;
            }
            const Vehicle* vehicle = GetVehicle();
            const VehicleAvatarMountPoint* seat =
                vehicle != nullptr ? vehicle->GetMountPointOfChild(avatar) : nullptr;
            const ClientVehicleAvatarMountPointProperties* record = SeatRecord(seat);
            if (seat != nullptr &&
                (record == nullptr ||
                 !record->TestClientFlag(
                     ClientVehicleAvatarMountPointProperties::kRenderIfCurrentChildIn1stPerson))) {
                mVehicleFlags.Set(kLooksOutFromInside);
            }
            break;
        }
        case Game_MapLoaded: {
            // The objects are complete: a turret in a building follows its
            // power and hacking.
            GameObject* container = shared.GetParent();
            if (container != nullptr && container->IsKindOf(ObjectClassId::Building)) {
                (void)container->AddObserver(this, Building_PowerStateChanged);
                (void)container->AddObserver(this, Building_HackStateChanged);
            }
            break;
        }
        case GameObject_DeconstructChanged:
            if (mPhysics != nullptr) {
                DestroyPhysics();
            }
            SetFlag(FILE_LOCAL::kClientPhysicsGone, true);
            break;
        case GameObject_CloakChanged: {
            if (!shared.TestFlag(GameObject::kFlagActive)) {
                break;
            }
            static const StringRef kCloak = InternName("cloak");
            static const StringRef kUncloak = InternName("uncloak");
            const SoundEntry& entry = GetSoundEntry(shared.IsCloaked() ? kCloak : kUncloak);
            if (!entry.name.IsNull() && !entry.name.IsEmpty()) {
                if (mSoundEmitter != nullptr) {
                    mSoundEmitter->Stop();
                }
                ClientGameObjectManager* manager = GetClientManager();
                SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
                mSoundEmitter = sound != nullptr ? std::make_unique<SoundEmitter>(*sound)
                                                 : std::make_unique<SoundEmitter>();
                Vector3d centre;
                GetCenter(centre);
                SoundEntry once = entry;
                once.first = 0.5f;
                once.second = 30.0f;
                (void)mSoundEmitter->Start(once, false, centre, 0);
            }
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
                mVehicleFlags.Set(kForceFieldEffectShown);
            } else {
                mVehicleFlags.Clear(kForceFieldEffectShown);
            }
            break;
        case GameObject_OwnerChanged: {
            const auto* owned = dynamic_cast<GameObjectOwnerChangedMessage*>(message);
            if (owned == nullptr) {
                break;
            }
            if (owned->mOldOwner != nullptr) {
                owned->mOldOwner->RemoveObserver(this, Avatar_Attribute42Changed);
            }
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
            mStateBits.Set(kRefreshPending);
            break;
        case Building_PowerStateChanged: {
            const GameObject* container = shared.GetParent();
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
