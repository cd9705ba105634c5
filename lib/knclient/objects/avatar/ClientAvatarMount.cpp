// Using a vehicle from the ground: its seats through the mount zones, its
// trunk and its equipment slots, with every refusal shown; the wait for the
// held item to go away before a mount, and the mount whose vehicle went away.
#include <limits>

#include "knclient/game/links/GameHud.h"
#include "knclient/game/parts/KorvaneGameActions.h"
#include "knclient/game/parts/KorvaneGameMounting.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/world/KorvanePathManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/registry/GameObjectStates.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPointProperties.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPointProperties.h"

namespace {
namespace FILE_LOCAL {

using SeatFlag = VehicleAvatarMountPointProperties::SeatFlag;

// The refused action a dismount request leaves behind.
constexpr int32_t kUseAction = 33;
// A driven vehicle faster than this (m/s) cannot be mounted.
constexpr float kMountSpeedLimit = 2.0f;
// The trunk is used from nearer than this.
constexpr float kTrunkReach = 2.25f;
// The orbital shuttle mounts only docked (flight state 10).
constexpr int32_t kShuttleKind = 12;
// The value GetFlightState must return before UseObject lets a shuttle be mounted.
constexpr int32_t kShuttleDocked = 10;
constexpr int32_t kNeutralEmpire = 3;
// Stands for "no such zone": as the largest float it loses every strict less-than comparison in
// UseVehicle.
constexpr float kNoDistance = std::numeric_limits<float>::max();

// Takes a bit position, not a mask: bit 3 tests the value 8.
bool TestSeatFlag(const VehicleAvatarMountPointProperties& seat, uint32_t bit) {
    return ((seat.seatFlags >> bit) & 1u) != 0;
}

// The vehicle's child slot of the seat (the seat number a mount names); -1
// when the vehicle does not hold it.
int32_t SeatIndexOf(const Vehicle& vehicle, const VehicleAvatarMountPoint* seat) {
    // Seats are compared by identity, and the slot number found here is what the mount request
    // sends as the seat.
    for (size_t n = 0; n < vehicle.GetSeatSlotCount(); ++n) {
        if (vehicle.GetMountPoint(static_cast<int32_t>(n)) == seat) {
            return static_cast<int32_t>(n);
        }
    }
    return -1;
}

// Asks the server to use an object without naming an item: the trunk passes the vehicle itself, an
// equipment slot passes the terminal mounted in it. Without a connection nothing is sent.
void SendPlainUse(KorvaneComm* comm, uint16_t user, const GameObject& object) {
    if (comm == nullptr) {
        return;
    }
    UseItemMessage message;
    message.mUserGuid = user;
    message.mItemGuid = 0;
    message.mGuid3 = object.GetGuid();
    message.mValue1 = object.GetTypeId();
    // The cast wraps minus one to 4294967295, the largest 32-bit value.
    message.mValue2 = static_cast<uint32_t>(-1);
    message.mFlag = 0;
    comm->SendUseItem(message);
}

}  // namespace FILE_LOCAL
}  // namespace

GameObject* AvatarSeat::GetUseTarget() const {
    return mSoldier.mUseTarget.GetObject();
}

GameObject* AvatarSeat::GetMountRequestVehicle() const {
    return mSoldier.mMountRequestVehicle.GetObject();
}

// Both sides must exist and name the same shared object; with no request outstanding the answer is
// false even for a null vehicle.
bool ClientAvatar::IsMountingVehicle(PhysicsOwner* vehicle) {
    const auto* client = ClientObjectOf(vehicle);
    const GameObject* target = mMountRequestVehicle.GetObject();
    return client != nullptr && target != nullptr && client->GetGameObject() == target;
}

// Puts the soldier on the nearest point of the fallback path group, facing the zero orientation. A
// negative result means no point was found, and he then stays where he is.
void AvatarSeat::OnMountRequestVehicleGone() {
    Avatar& avatar = *mSoldier.GetAvatar();
    Vector3d point;
    if (KorvanePathManager::GetInstance().FindNearestPathPoint(
            ClientAvatar::kMountFallbackPathGroup, avatar.GetPosition(), point) < 0) {
        return;
    }
    const int32_t north[3] = {0, 0, 0};
    // The physics body and the shared avatar each hold a position, so both are moved; moving only
    // one would leave them apart. Without a body the avatar alone is set.
    if (Physics_C* physics = mSoldier.GetPhysics()) {
        physics->WarpToPosition(point, false);
        physics->WarpToOrientation(north, false);
    }
    avatar.SetPosition(point);
    avatar.SetOrientation(0, 0, 0);
}

// The null test matters, because with no target waiting GetObject returns null and a null object
// would otherwise count as the target.
bool ClientAvatar::IsUseTarget(const GameObject* object) const {
    return object != nullptr && object == mUseTarget.GetObject();
}

// Ends the wait for a holster. The automatic holster is ended only if a target was really waiting,
// so calling this with none has no effect.
void ClientAvatar::ClearUseTarget() {
    if (mUseTarget.GetObject() == nullptr) {
        return;
    }
    GetAvatar()->EndAutoHolster();
    mUseTarget.SetObject(nullptr);
}

void AvatarSeat::PrintChatKey(const char* key) const {
    SessionFace* game = mSoldier.Session();
    if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
        hud->chat->PrintChatLocalized(key, {});
    }
}

// Checks what can be refused before the vehicle is examined closely, then hands over to
// UseVehicle. True means that a mount, a deploy or a terminal use was set going. False covers
// refusals, but also a mount that waits for the holster and the use of the trunk.
bool ClientAvatar::UseObject(GameObject* target) {
    using namespace FILE_LOCAL;
    auto* vehicle = As<Vehicle>(target);
    auto* client = vehicle != nullptr ? As<ClientVehicle>(Of(vehicle)) : nullptr;
    // Only a vehicle in the same place as the soldier (outdoors, or the
    // same building's inside) is considered.
    if (client == nullptr ||
        static_cast<uint16_t>(client->GetLocationId()) != static_cast<uint16_t>(GetLocationId())) {
        return false;
    }
    Avatar& avatar = *GetAvatar();
    // A soldier riding a sinking hover vehicle waits for it first.
    if (mStateBits.Test(kBitUseOutstanding) || mSeat.GetRiddenVehicle() != nullptr) {
        mControls.ShowCenterMessage("@Busy");
        return false;
    }
    // Only flight vehicles of the shuttle kind are held to the docked state. The waiting target is
    // dropped as well, so the end of the holster does not try this mount again.
    if (vehicle->IsKindOf(ObjectClassId::FlightVehicle) &&
        vehicle->GetVehicleType() == kShuttleKind && client->GetFlightState() != kShuttleDocked) {
        mControls.ShowCenterMessage("@OSMustBeDockedToMount");
        ClearUseTarget();
        return false;
    }
    // Using a different vehicle while one is waiting only cancels the wait; the new vehicle needs
    // another use. The same vehicle passes on, which is how the retry from OnPutAwayDone gets
    // through.
    GameObject* pending = mUseTarget.GetObject();
    if (pending != nullptr && pending != vehicle) {
        ClearUseTarget();
        return false;
    }
    return mSeat.UseVehicle(*vehicle, *client, avatar);
}

// Runs the refusals in order (wreck, building power, busy, range, empire, speed) and then chooses
// between trunk, seat and equipment by which is nearest. The first check that fails decides which
// message the player sees.
bool AvatarSeat::UseVehicle(Vehicle& vehicle, ClientVehicle& client, Avatar& avatar) {
    using namespace FILE_LOCAL;
    if (client.GetStateBits().Test(ClientVehicle::kWreckVisuals) || vehicle.IsDestroyed()) {
        return false;
    }
    GameObject* container = vehicle.GetParent();
    const Building* building = container != nullptr && container->IsKindOf(ObjectClassId::Building)
                                   ? static_cast<const Building*>(container)
                                   : nullptr;
    // Applies only to a vehicle whose direct parent is a building; outdoors the building is null
    // and power plays no part.
    if (building != nullptr && building->GetPowerState() == 1) {
        mSoldier.ClearUseTarget();
        mSoldier.Controls().ShowCenterMessage("@VehicleMount_BuildingHasNoPower");
        return false;
    }
    // The message is left out when the last refused action was the use action itself, but the use
    // is refused either way. OnPutAwayDone clears this flag before its retry for that reason.
    if (avatar.TestFlag(GameObject::kFlagBusy)) {
        if (mSoldier.mLastRefusedAction != kUseAction) {
            mSoldier.Controls().ShowCenterMessage("@Busy");
        }
        return false;
    }
    const Vector3d here = avatar.GetPosition();
    // Measured to the vehicle's position, not to its zones; a soldier exactly at the use radius
    // still passes.
    if ((vehicle.GetPosition() - here).Length() > vehicle.GetUseRadius()) {
        mSoldier.Controls().ShowCenterMessage("@TooFarFromObject");
        return false;
    }
    SessionFace* game = mSoldier.Session();
    // Offline play skips the empire and speed checks and, further down, acts directly instead of
    // asking a server.
    const bool local = game != nullptr && game->TestStateBit(SessionFace::kBitOffline);
    // Ownership is checked only for vehicles inside a building that are not hacked. A neutral
    // vehicle (empire 3) is foreign only with the privileged flag; any other is foreign when its
    // empire differs, so a vehicle of empire 1 refuses a soldier of empire 2.
    if (building != nullptr && !vehicle.IsHacked()) {
        const int32_t owner = static_cast<int32_t>(vehicle.GetEmpire());
        const bool foreign = owner == kNeutralEmpire
                                 ? vehicle.TestFlag(GameObject::kFlagPrivileged)
                                 : owner != static_cast<int32_t>(avatar.GetEmpire());
        if (foreign && !local) {
            // The notice names the vehicle's class.
            const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
            if (hud != nullptr) {
                hud->vehicle->ShowVehicleNotice("@DifferingVehicleEmpire",
                                                vehicle.GetClassName().c_str());
            }
            return false;
        }
    }
    // A vehicle without a driver may be mounted at any speed, and exactly 2 m/s is still allowed
    // with one.
    if (!local && vehicle.HasDriver() && client.GetSpeed() > kMountSpeedLimit) {
        mSoldier.Controls().ShowCenterMessage("@TooFastToMount");
        return false;
    }
    float seatDistance = kNoDistance;
    float equipmentDistance = kNoDistance;
    float trunkDistance = kNoDistance;
    VehicleMountZone* seatZone =
        vehicle.FindNearestMountZone(here, false, seatDistance, nullptr, false);
    VehicleEquipmentMountZone* equipmentZone = vehicle.FindNearestEquipmentMountZone(
        here, Vehicle::kAnyEquipmentZone, equipmentDistance, nullptr, false);
    (void)vehicle.GetTrunkDistance(here, trunkDistance);
    // A missing zone must lose the comparison whatever the search left in its distance, so the
    // distance is put back to the largest value.
    if (seatZone == nullptr) {
        seatDistance = kNoDistance;
    }
    if (equipmentZone == nullptr) {
        equipmentDistance = kNoDistance;
    }
    // The trunk must be strictly nearer than both zones. With the trunk at 1.0, a seat at 1.5 and
    // no equipment zone, the trunk is chosen, and 1.0 is within its reach of 2.25.
    if (trunkDistance < seatDistance && trunkDistance < equipmentDistance) {
        // The trunk: its window opens with the server's answer.
        if (trunkDistance < kTrunkReach) {
            if (!local) {
                SendPlainUse(mSoldier.Controls().WorldSession(), avatar.GetGuid(), vehicle);
            } else if (game != nullptr) {
                // Without a server the trunk opens at once.
                (void)game->Actions().OpenObjectView(avatar.GetGuid(), 0, vehicle.GetGuid());
            }
        }
        // A nearest trunk ends the use here, so a seat farther away is not tried. The result is
        // false even when the request was sent, since nothing was mounted.
        return false;
    }
    // On equal distances the equipment zone is taken, because the seat must be strictly nearer.
    if (seatZone != nullptr && seatDistance < equipmentDistance) {
        return MountThroughZone(vehicle, *seatZone, avatar, local);
    }
    if (seatZone == nullptr && equipmentZone == nullptr) {
        mSoldier.Controls().ShowCenterMessage("@TooFarFromObject");
        return false;
    }
    if (equipmentZone == nullptr) {
        PrintChatKey("@EquipNoZone");
        return false;
    }
    return UseEquipmentZone(vehicle, client, *equipmentZone, avatar, local);
}

// Takes a free seat of the zone, checks that the avatar may have it, and then holsters first,
// mounts directly when offline, or asks the server. The mount is complete on return only in the
// offline case.
bool AvatarSeat::MountThroughZone(Vehicle& vehicle, VehicleMountZone& zone, Avatar& avatar,
                                  bool local) {
    using namespace FILE_LOCAL;
    VehicleAvatarMountPoint* seat = zone.FindFreeMountPoint();
    const VehicleAvatarMountPointProperties* record =
        seat != nullptr ? seat->GetProperties() : nullptr;
    // Any free seat of the zone is offered, not only a driver's: a
    // passenger of a driven vehicle gets in through the same door.  A
    // duplicate seat record is never mounted.
    if (record == nullptr || TestSeatFlag(*record, SeatFlag::kDuplicate)) {
        return false;
    }
    // The server and the game name a seat by its slot number, so a seat the vehicle does not list
    // cannot be requested.
    const int32_t seatIndex = SeatIndexOf(vehicle, seat);
    if (seatIndex < 0) {
        return false;
    }
    // CanMountSeat fills in the reason when it refuses. Only a missing certification and the wrong
    // armour have a message; other reasons refuse silently.
    int32_t reason = Vehicle::kMountAllowed;
    if (!vehicle.CanMountSeat(&avatar, &zone, reason)) {
        if (reason == Vehicle::kMountNotUsable) {
            mSoldier.Controls().ShowCenterMessage("@NotCertifiedToDrive");
        } else if (reason == Vehicle::kMountArmour) {
            mSoldier.Controls().ShowCenterMessage("@ArmorTypeCannotMount");
        }
        return false;
    }
    // The heavy exosuit skips the holster step. So does a retry: OnPutAwayDone keeps the target
    // set while it calls UseObject, and without the last condition the holster would begin again
    // instead of the mount.
    if (avatar.GetHeldObject() != nullptr &&
        avatar.GetExosuitType() != ClientAvatar::kHeavyExosuit &&
        mSoldier.mUseTarget.GetObject() == nullptr) {
        // The item goes into its holster first; the mount follows when the
        // holster is done.
        mSoldier.ClearUseTarget();
        // The target is set before the holster begins, because OnHeldItemPutAway schedules the
        // retry only if it finds one waiting.
        mSoldier.mUseTarget.SetObject(&vehicle);
        avatar.BeginAutoHolster();
        return false;
    }
    // With no server to answer, the vehicle takes the soldier's empire and the game mounts him at
    // once.
    if (local) {
        vehicle.SetEmpire(avatar.GetEmpire());
        if (SessionFace* game = mSoldier.Session()) {
            game->Mounting().MountVehicle(avatar.GetGuid(), vehicle.GetGuid(),
                               static_cast<uint32_t>(seatIndex));
        }
        return true;
    }
    // Seats without this flag remember the vehicle as requested, which is what IsMountingVehicle
    // and GetMountRequestVehicle answer from. It is set before the message goes out.
    if (!TestSeatFlag(*record, SeatFlag::kNeedsStateSent)) {
        mSoldier.mMountRequestVehicle.SetObject(&vehicle);
    }
    if (KorvaneComm* comm = mSoldier.Controls().WorldSession()) {
        comm->SendMountVehicle(avatar.GetGuid(), vehicle.GetGuid(),
                               static_cast<uint32_t>(seatIndex));
    }
    // Keeps the soldier busy for half a second after the request.
    mSoldier.SetBusyTime(0.5f);
    return true;
}

// A zone either deploys the vehicle or leads to the object mounted in its slot. Deploying is
// decided first, so it needs neither an occupant nor a vehicle already deployed.
bool AvatarSeat::UseEquipmentZone(Vehicle& vehicle, ClientVehicle& client,
                                  VehicleEquipmentMountZone& zone, Avatar& avatar, bool local) {
    VehicleEquipmentMountPoint* point = zone.FindFreeMountPoint();
    if (point == nullptr) {
        PrintChatKey("@EquipZoneNoPt");
        return false;
    }
    const VehicleEquipmentMountPointProperties* record = point->GetProperties();
    if (record == nullptr) {
        return false;
    }
    if (record->TestEquipmentFlag(VehicleEquipmentMountPointProperties::kDeploysTheVehicle)) {
        if (avatar.GetEmpire() != vehicle.GetEmpire()) {
            mSoldier.Controls().ShowCenterMessage("@DifferingDeployVehicleEmpire");
            return false;
        }
        client.RequestDeploy(zone.GetId());
        return true;
    }
    if (zone.IsFlagged() && vehicle.GetDeployState() != Vehicle::kDeployed) {
        PrintChatKey("@VehicleMustBeDeployed");
        return false;
    }
    // The sign is tested before the cast, since a slot index of -1 would turn into 4294967295.
    GameObject* occupant = point->mSlotIndex >= 0
                               ? vehicle.GetChildAt(static_cast<uint32_t>(point->mSlotIndex))
                               : nullptr;
    if (occupant == nullptr) {
        PrintChatKey("@EquipSlotNotOccupied");
        return false;
    }
    // Offline there is no server to carry out the use, so each kind of occupant gets its own
    // refusal and nothing is sent.
    if (local) {
        if (occupant->IsKindOf(ObjectClassId::SpawnTerminal)) {
            PrintChatKey("@CannotBindIfNotConnected");
        } else if (occupant->IsKindOf(ObjectClassId::Terminal)) {
            PrintChatKey("@CannotUseTermIfNotConnected");
        } else if (SessionFace* game = mSoldier.Session()) {
            // The line has no string-table key: its text is printed as it is.
            game->PrintChatLine("Cannot obtain thingy in slotty if Not Connected");
        }
        return false;
    }
    // Only terminals can be used through an equipment slot; any other occupant is ignored without
    // a message.
    if (!occupant->IsKindOf(ObjectClassId::Terminal)) {
        return false;
    }
    FILE_LOCAL::SendPlainUse(mSoldier.Controls().WorldSession(), avatar.GetGuid(), *occupant);
    return true;
}

// Called when the hands have become empty. It does nothing unless a vehicle is waiting, so an
// ordinary put-away schedules no retry.
void AvatarArms::OnHeldItemPutAway(GameObject* item) {
    if (mSoldier.mUseTarget.GetObject() == nullptr || item == nullptr) {
        return;
    }
    // The put-away's end (the item's holster time) retries the waiting mount.
    const uint32_t slot = item->GetSlotIndex();
    const auto* inventory = As<const InventoryObject>(item);
    const float seconds = inventory != nullptr ? inventory->GetHolsterTime() : 0.0f;
    // The step's number carries the holster slot: slot 3 gives kStepPutAwayDone + 3, while slots
    // above 5 count as 0. A holster time of 0.5 seconds delays the event by 500 ms, and an item
    // without one retries with no delay.
    const int32_t data =
        ClientAvatar::kStepPutAwayDone + static_cast<int32_t>(slot <= 5 ? slot : 0);
    (void)mSoldier.ScheduleTimedEvent(
        ClientAvatar::kEventStep, seconds > 0.0f ? static_cast<uint32_t>(seconds * 1000.0f) : 0u, 0,
        0, data);
}

// Retries the waiting mount. The busy flag has to go first, because UseVehicle refuses a busy
// avatar, and the target is cleared only after UseObject, which needs it to recognise the retry.
void AvatarArms::OnPutAwayDone() {
    GameObject* target = mSoldier.mUseTarget.GetObject();
    if (target == nullptr) {
        return;
    }
    // The use view ends; a target destroyed meanwhile is not tried again.
    mSoldier.GetAvatar()->AssignFlag(GameObject::kFlagBusy, false);
    if (target->IsDestroyed()) {
        mSoldier.ClearUseTarget();
        return;
    }
    (void)mSoldier.UseObject(target);
    // Whatever the retry decided, the wait is over.
    mSoldier.ClearUseTarget();
}
