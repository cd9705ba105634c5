// Around those who come aboard and leave: the chat lines about soldiers and
// carried vehicles, equipment hung on its mount, the chase camera's
// distances, the view from inside, the controls a leaving driver takes
// along, and the creation pad's door.
#include <algorithm>
#include <string>

#include "core/FileLocal.h"
#include "core/text/TextConversion.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleOccupants.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knclient/properties/ClientVehicleMountPointProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

namespace {
namespace FILE_LOCAL {

// mStateBits: the local driver's gravity boost; the speed attribute's hold.
constexpr uint32_t kGravityBoost = 23;
// Like the others here this is a bit position, not a mask. ReleaseDriverControls both reads and
// clears it, so one hold covers one release.
constexpr uint32_t kSpeedHold = 37;
// Shared flag 8: the vehicle is on its way out; no lines about it.
constexpr uint32_t kSharedQuiet = 8;
// The driving keys and modes a leaving driver takes along.
constexpr uint32_t kDriverFlags[] = {0, 1, 2, 3, 7, 8, 9, 10, 14};

// Gives an empty string for an object that is not an avatar, so a chat line built from it still
// gets its full number of arguments.
std::string NameOf(const GameObject* object) {
    const auto* avatar = As<const Avatar>(object);
    std::string name;
    if (avatar != nullptr) {
        (void)ToNarrowString(avatar->GetNameText(), name);
    }
    return name;
}

}  // namespace FILE_LOCAL
}  // namespace

void VehicleOccupants::AttachMountedEquipment(ClientGameObject& child, uint32_t slot) {
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const VehicleEquipmentMountPoint* mount =
        vehicle != nullptr ? vehicle->GetEquipmentMount(static_cast<int32_t>(slot)) : nullptr;
    // The cast yields null when the mount's properties are not of the client class, and that case
    // then leaves through the same test as a missing mount.
    const auto* record = mount != nullptr
                             ? dynamic_cast<const ClientVehicleEquipmentMountPointProperties*>(
                                   mount->GetProperties())
                             : nullptr;
    engine3d::Engine3d* engine = mVehicle.Engine();
    if (record == nullptr || !record->mustAttach || engine == nullptr) {
        return;
    }
    // Equipment that must hang on its mount does so by the bones its record
    // names, when both meshes have them.
    const engine3d::E3DHandle own = child.GetMeshSequence(0);
    const engine3d::E3DHandle carrier = mVehicle.GetMeshSequence(0);
    // Both bones are checked before anything is attached, so a mesh lacking either one leaves the
    // equipment unattached and its deploy parts unregistered.
    if (own.IsNull() || carrier.IsNull() || !engine->HasBone(own, record->attachBone) ||
        !engine->HasBone(carrier, record->parentAttachBone)) {
        return;
    }
    mVehicle.AttachChildObject(child.GetGameObject(), record->parentAttachBone, record->attachBone,
                               0);
    mVehicle.mMovingParts.AddChildDeployRecords(child);
}

void VehicleOccupants::ApplyChaseDistances() {
    SessionFace* game = mVehicle.Session();
    CameraManager* camera = game != nullptr ? game->GetCameraManager() : nullptr;
    const ClientVehicleProperties* record = mVehicle.mVehicleProperties;
    if (camera == nullptr || record == nullptr) {
        // Without a camera or a type record the current zoom limits are left untouched.
        return;
    }
    camera->SetMinZoom(record->minCamDist);
    camera->SetMaxZoom(record->maxCamDist);
}

void VehicleOccupants::RefreshInsideView() {
    // Cleared first, so every early return below leaves the flag off and only a seat that passes
    // all the tests sets it again.
    mVehicle.mVehicleFlags.Clear(ClientVehicle::kLooksOutFromInside);
    SessionFace* game = mVehicle.Session();
    const GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    if (mVehicle.IsCameraThirdPerson() || avatar == nullptr ||
        avatar->GetParent() != mVehicle.GetGameObject() || mVehicle.IsOnVehicleCreationPad()) {
        return;
    }
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const VehicleAvatarMountPoint* seat =
        vehicle != nullptr ? vehicle->GetMountPointOfChild(avatar) : nullptr;
    const ClientVehicleAvatarMountPointProperties* record = ClientVehicle::SeatRecord(seat);
    // A seat without a client record counts as one that hides its occupant, so the flag is set. A
    // record with kRenderIfCurrentChildIn1stPerson leaves it off.
    if (seat != nullptr &&
        (record == nullptr ||
         !record->TestClientFlag(
             ClientVehicleAvatarMountPointProperties::kRenderIfCurrentChildIn1stPerson))) {
        mVehicle.mVehicleFlags.Set(ClientVehicle::kLooksOutFromInside);
    }
}

void VehicleOccupants::ReleaseDriverControls() {
    using namespace FILE_LOCAL;
    ClientVehicle& v = mVehicle;
    GameObject& shared = *v.GetGameObject();
    v.mStateBits.Clear(ClientVehicle::kEngineEffects);
    // These bits belong to mVehicleFlags, while the kGravityBoost and kSpeedHold positions belong
    // to mStateBits; the two sets must not be mixed.
    for (uint32_t bit : kDriverFlags) {
        v.mVehicleFlags.Clear(bit);
    }
    v.SetBraking(false);
    v.mThrottle = 0.0f;
    v.mSpeedFraction = 0.0f;
    v.mInclineTime = 0.0f;
    // Controls held by game code stay as they are.
    if (!v.mStateBits.Test(ClientVehicle::kSteerForced)) {
        v.SetSteerInput(0.0f);
    }
    // The velocity is kept both on the shared object and on the client vehicle, with mSpeed beside
    // it, so all three are zeroed together or all left alone. Throttle and speed fraction have
    // already been zeroed above in either case.
    if (!v.mStateBits.Test(ClientVehicle::kThrottleForced) && !v.mStateBits.Test(kSpeedHold)) {
        shared.SetVelocity(Vector3d());
        v.SetVelocityVector(Vector3d());
        v.mSpeed = 0.0f;
    }
    // Cleared only after the test above has read it; cleared earlier, the hold would never keep
    // the speed.
    v.mStateBits.Clear(kSpeedHold);
    v.mStateBits.Clear(kGravityBoost);
}

// Works in two stages: first the conditions that silence the vehicle altogether, then the player's
// relation to the object. `self` is written on every path, so callers may rely on it even when the
// answer is false.
bool VehicleOccupants::ShouldAnnounce(const GameObject& object, bool& self) const {
    using namespace FILE_LOCAL;
    self = false;
    const GameObject& shared = *mVehicle.GetGameObject();
    const GameObject* container = shared.GetParent();
    SessionFace* game = mVehicle.Session();
    const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    const int32_t kind = mVehicle.mKind;
    if (!shared.TestFlag(GameObject::kFlagActive) || shared.TestFlag(kSharedQuiet) ||
        kind == kVehicleDropPod || kind == kVehicleOrbitalShuttle ||
        (container != nullptr && container->IsKindOf(ObjectClassId::Building)) ||
        player == nullptr || ClientGameObject::Of(const_cast<GameObject*>(player)) == nullptr) {
        return false;
    }
    // Must come before the parent test. A player who has just boarded may already have this
    // vehicle as parent, and would then get the line meant for onlookers instead of his own.
    if (&object == player) {
        self = true;
        return true;
    }
    // Someone else comes or goes while the player is a direct child of this vehicle, so he gets
    // the general form.
    if (player->GetParent() == &shared) {
        return true;
    }
    if (&object == player->GetParent()) {
        // The player sits in the vehicle being loaded.
        self = true;
        return true;
    }
    return false;
}

void VehicleOccupants::AnnounceOccupant(const GameObject& avatar, uint32_t slot, const char* key,
                                        const char* selfKey) const {
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const VehicleAvatarMountPoint* seat =
        vehicle != nullptr ? vehicle->GetMountPoint(static_cast<int32_t>(slot)) : nullptr;
    bool self = false;
    if (seat == nullptr || !ShouldAnnounce(avatar, self)) {
        return;
    }
    // The driver test comes first, so a seat that is both driver's and gunner's is announced as
    // the driver's.
    const char* label = seat->IsDriverSeat()   ? "@driver"
                        : seat->IsGunnerSeat() ? "@gunner"
                                               : "@passenger";
    // Used without a null check because ShouldAnnounce returns true only after finding the player
    // through this same session.
    SessionFace* game = mVehicle.Session();
    const GameHud* hud = game->GetHud();
    // Without a HUD the raw key, such as "@driver", goes into the line untranslated.
    const std::string labelText = hud != nullptr ? hud->chat->LocalizeGameText(label) : label;
    mVehicle.ShowChatLine(self ? selfKey : key, {FILE_LOCAL::NameOf(&avatar), labelText});
}

void VehicleOccupants::AnnounceCargoVehicle(const GameObject& carried, const char* key,
                                            const char* selfKey) const {
    const auto* cargo = As<const Vehicle>(&carried);
    const GameObject* driver = cargo != nullptr ? cargo->GetDriver() : nullptr;
    bool self = false;
    // Carried objects that are not vehicles, and vehicles without a driver, get no line, because
    // the driver's name is its first argument.
    if (driver == nullptr || !ShouldAnnounce(carried, self)) {
        return;
    }
    const ClientGameObject* client = ClientGameObject::Of(const_cast<GameObject*>(&carried));
    // The class name stands in when the carried vehicle has no client object to give a display
    // name.
    const std::string name =
        client != nullptr ? client->GetDisplayName() : std::string(carried.GetClassName().c_str());
    mVehicle.ShowChatLine(self ? selfKey : key, {FILE_LOCAL::NameOf(driver), name});
}

bool VehicleOccupants::DriverSeatCarriesWeapon() const {
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const GameObject* driver = vehicle != nullptr ? vehicle->GetDriver() : nullptr;
    // A driver found above implies a vehicle, so testing the driver alone is enough to use both.
    const VehicleAvatarMountPoint* seat =
        driver != nullptr ? vehicle->GetMountPointOfChild(driver) : nullptr;
    // Also reached when nobody is driving: a weapon at an empty driver's seat does not count.
    if (seat == nullptr) {
        return false;
    }
    const auto& mounts = seat->GetWeaponMountPoints();
    return std::any_of(mounts.begin(), mounts.end(), [](const VehicleWeaponMountPoint* mount) {
        return mount != nullptr && mount->GetWeapon() != nullptr;
    });
}

void VehicleOccupants::OpenPadDoor(const GameObject& pad) {
    // The vehicle this client drives off the pad opens the bay's door for
    // its driver while the ground comes from ray traces; an aircraft lifts
    // off instead.
    GameObject& shared = *mVehicle.GetGameObject();
    const Behavior* behavior = mVehicle.GetBehavior();
    // Only the client whose behavior is local goes on, so other clients that see the same vehicle
    // leave do not send the request too.
    if (shared.IsKindOf(ObjectClassId::FlightVehicle) ||
        !CollisionSystem::Instance().IsGroundFromRayTraces() || behavior == nullptr ||
        !behavior->IsLocal()) {
        return;
    }
    const GameObjectManager* objects = shared.GetManager();
    // Nearest is measured from the pad, not from the vehicle, which may already have rolled toward
    // another door.
    const GameObject* door =
        objects != nullptr ? objects->FindNearestObject(pad.GetPosition(), ObjectClassId::Door)
                           : nullptr;
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const GameObject* driver = vehicle != nullptr ? vehicle->GetDriver() : nullptr;
    KorvaneComm* comm = mVehicle.WorldSession();
    if (door == nullptr || driver == nullptr || comm == nullptr) {
        return;
    }
    UseItemMessage message;
    // The driver is named as the user and the door travels in mGuid3 with its type id in mValue1,
    // while mItemGuid stays 0.
    message.mUserGuid = driver->GetGuid();
    message.mItemGuid = 0;
    message.mGuid3 = door->GetGuid();
    message.mValue1 = door->GetTypeId();
    // The cast wraps -1 to 4294967295, the largest value of the unsigned field.
    message.mValue2 = static_cast<uint32_t>(-1);
    message.mFlag = 0;
    comm->SendUseItem(message);
}
