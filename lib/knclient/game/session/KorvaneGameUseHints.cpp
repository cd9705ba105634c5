// The use hint for vehicles near the player on foot: which vehicle, which
// of its seat zones, and the code the prompt display turns into text.
#include <algorithm>
#include <array>
#include <cmath>

#include "knclient/game/objects/BuildingPort.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/view/ViewForward.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountZoneProperties.h"

namespace {

// Picks, from the objects near the player, the vehicle he could use, and records a hint code with
// the zone and distance behind it. UpdateVehicleUseHint is the entry: it runs
// ChooseVehicleUseHint, which passes a driving player to ChooseDrivingUseHint and a winning
// equipment zone to ChooseEquipmentUseHint, then lets the building around a parked vehicle replace
// the code. A code of 0 stands for no hint. The chosen vehicle is held by KorvaneGame, the zones
// and distance here, so a change of vehicle goes through ClearUseHintVehicle, which drops them
// together with the observers.
constexpr float kNoDistance = 3.4028235e38f;
constexpr uint32_t kFlagHintHidden = 16;
// The building kind whose vehicles are parked in its bay.
constexpr int32_t kInfoKindVehicleBay = 1;

struct SeatRefusal {
    int32_t reason;
    int32_t code;
};
// Pairs a reason reported by CanMount with its prompt code. Reasons must stay unique, because the
// lookup stops at the first match.
constexpr SeatRefusal kSeatRefusals[] = {
    {Vehicle::kMountBattleRank, 60},    {Vehicle::kMountAnchored, 75},
    {Vehicle::kMountNotUsable, 59},     {Vehicle::kMountNotUsableAwards, 61},
    {Vehicle::kMountArmour, 63},        {Vehicle::kMountCarriesKind1, 64},
    {Vehicle::kMountCarriesKind3, 65},  {Vehicle::kMountCarriesKind2, 66},
    {Vehicle::kMountCarriesOther, 67},  {Vehicle::kMountFlightPackActive, 73},
    {Vehicle::kMountFrameNotReady, 74}, {Vehicle::kMountNotAllowed, 78},
};

// Index 0 answers for the whole list of mount points, cargo mounts and equipment mounts. A vehicle
// that fails here is skipped in the search on foot, so it cannot hide a usable one that stands
// farther away.
bool HasPlaces(const Vehicle& vehicle) {
    return vehicle.GetMountPoint(0) != nullptr || vehicle.GetCargoMount(0) != nullptr ||
           vehicle.GetEquipmentMount(0) != nullptr || vehicle.GetCargoZoneCount() != 0 ||
           vehicle.GetEquipmentZoneCount() != 0;
}

}  // namespace

// A reason missing from the table gives 0, so such a refusal shows no hint; kMountAnchored, for
// example, gives 75.
int32_t KorvaneGameUseHints::SeatRefusalHint(int32_t reason) {
    for (const SeatRefusal& refusal : kSeatRefusals) {
        if (refusal.reason == reason) {
            return refusal.code;
        }
    }
    return 0;
}

// Leaves mUseHintCode untouched; the callers set the code themselves after this.
void KorvaneGameUseHints::ClearUseHintVehicle() {
    mUseHintSeatZone = nullptr;
    mUseHintEquipmentZone = nullptr;
    mUseHintCargoZone = nullptr;
    mUseHintDistance = kNoDistance;
    // Observers come off only if WatchUseHintVehicle put them on. This has to happen before the
    // pointer is nulled below, as the removal needs the vehicle.
    if (mGame.mUseHintVehicle != nullptr && mUseHintWatched && mGame.mObjectManager != nullptr) {
        mGame.mObjectManager->RemoveObjectObserver((&mGame), mGame.mUseHintVehicle,
                                                   GameObject_Destroyed);
        // The Deleting notice stays while the vehicle is also watched or driven: those uses share
        // the same observer, mGame, and would lose the notice with it.
        if (!mGame.Watches().IsWatched(mGame.mUseHintVehicle) &&
            !mGame.mMounting.IsDrivenVehicle(mGame.mUseHintVehicle)) {
            mGame.mObjectManager->RemoveObjectObserver((&mGame), mGame.mUseHintVehicle,
                                                       GameObject_Deleting);
        }
    }
    mUseHintWatched = false;
    mGame.mUseHintVehicle = nullptr;
}

// Registers both notices once per chosen vehicle; mUseHintWatched blocks a second registration
// until ClearUseHintVehicle resets it. The choosing methods do not call this, so a new choice is
// unobserved until it runs.
void KorvaneGameUseHints::WatchUseHintVehicle() {
    if (mGame.mUseHintVehicle != nullptr && !mUseHintWatched && mGame.mObjectManager != nullptr) {
        mGame.mObjectManager->AddObjectObserver((&mGame), mGame.mUseHintVehicle,
                                                GameObject_Deleting);
        mGame.mObjectManager->AddObjectObserver((&mGame), mGame.mUseHintVehicle,
                                                GameObject_Destroyed);
        mUseHintWatched = true;
    }
}

void KorvaneGameUseHints::UpdateVehicleUseHint(const std::vector<GameObject*>& nearby) {
    ChooseVehicleUseHint(nearby);
    GameObject* container =
        mGame.mUseHintVehicle != nullptr ? mGame.mUseHintVehicle->GetParent() : nullptr;
    // Only an existing hint is replaced. With code 0 the building adds nothing, so it cannot raise
    // a prompt where the vehicle gave none.
    if (mUseHintCode == 0 || container == nullptr ||
        !container->IsKindOf(ObjectClassId::Building) || mGame.mClientObjects == nullptr) {
        return;
    }
    // A vehicle parked in a building speaks of the building instead.
    int32_t code = 0;
    if (mGame.mClientObjects->BuildingOf(*container).GetBuildingInfoKind() == kInfoKindVehicleBay) {
        code = kUseHintInBay;
    } else if (static_cast<Building*>(container)->IsBeingCaptured() &&
               !mGame.mUseHintVehicle->IsHacked()) {
        // A hacked vehicle keeps its own hint during a capture; the bay case above makes no such
        // exception.
        code = kUseHintBuildingCaptured;
    }
    if (code != 0) {
        // Clearing first leaves the building's code standing alone, with no vehicle or zone behind
        // it that could be mounted.
        ClearUseHintVehicle();
        mUseHintCode = code;
    }
}

// Choosing the same vehicle again keeps its zones, distance and observers; only a real change
// clears them.
void KorvaneGameUseHints::SetUseHintVehicleKept(GameObject* vehicle) {
    if (vehicle != mGame.mUseHintVehicle) {
        ClearUseHintVehicle();
        mGame.mUseHintVehicle = vehicle;
    }
}

bool KorvaneGameUseHints::FitsFlightState(GameObject& carrier,
                                          const VehicleEquipmentMountZone& zone) {
    if (!carrier.IsKindOf(ObjectClassId::FlightVehicle)) {
        return true;
    }
    const int32_t state = mGame.mClientObjects != nullptr
                              ? mGame.mClientObjects->VehicleOf(carrier).GetFlightState()
                              : 0;
    // A zone with the airborne flag works in every flight state but the transition, one without it
    // only in state 0. State 0 is also what a missing client host yields.
    return (zone.GetPropertyFlags() & kZoneFlagAirborne) != 0 ? state != kFlightStateTransition
                                                              : state == 0;
}

// Looks for a carrier of the player's own empire that can take the driven vehicle, by cargo zone
// or equipment zone. Distances run from the driven vehicle, not from the avatar. The caller must
// have made sure that mPlayerObject is set.
void KorvaneGameUseHints::ChooseDrivingUseHint(Vehicle& driven,
                                               const std::vector<GameObject*>& nearby) {
    const Vector3d& at = driven.GetPosition();
    GameObject* playerRoot = mGame.mPlayerObject->GetRootParent();
    // Serves as range limit and as best distance so far. A zone at exactly kCargoReach fails the
    // strict test below; after one at 6, a zone at 8 is skipped and one at 4 takes over.
    float nearestCargo = kCargoReach;
    for (GameObject* object : nearby) {
        if (object == nullptr || !object->IsKindOf(ObjectClassId::Vehicle) ||
            object->IsDestroyed() || object->GetEmpire() != mGame.mPlayerObject->GetEmpire()) {
            continue;
        }
        auto& carrier = static_cast<Vehicle&>(*object);
        float cargoDistance = kNoDistance;
        float equipmentDistance = kNoDistance;
        VehicleCargoMountZone* cargo =
            carrier.FindNearestCargoMountZone(at, true, cargoDistance, nullptr, false);
        VehicleEquipmentMountZone* equipment = carrier.FindNearestEquipmentMountZone(
            at, VehicleEquipmentMountZoneProperties::kUsableByVehicles, equipmentDistance, nullptr,
            false);
        // A zone that was not found must not win the comparison below, whatever the search left in
        // its distance.
        if (cargo == nullptr) {
            cargoDistance = kNoDistance;
        }
        if (equipment == nullptr) {
            equipmentDistance = kNoDistance;
        }
        // Equal distances go to the equipment branch. Without an equipment zone its distance is
        // kNoDistance, so a found cargo zone wins.
        if (cargo != nullptr && cargoDistance < equipmentDistance) {
            if (carrier.GetCargoZoneCount() == 0 || &carrier == &driven ||
                !(cargoDistance < nearestCargo)) {
                continue;
            }
            nearestCargo = cargoDistance;
            // The carrier is kept and the code reset before the checks, so a carrier that is full
            // or has cargo in transit becomes the hint vehicle without a prompt.
            SetUseHintVehicleKept(&carrier);
            mUseHintCode = 0;
            mUseHintCargoZone = nullptr;
            const bool inTransit = carrier.IsKindOf(ObjectClassId::FlightVehicle) &&
                                   mGame.mClientObjects != nullptr &&
                                   mGame.mClientObjects->VehicleOf(carrier).HasCargoInTransit();
            if (inTransit || cargo->FindFreeMountPoint() == nullptr ||
                mGame.mClientObjects == nullptr) {
                continue;
            }
            using Fit = VehiclePort::CargoFit;
            // Only kFits records the zone and distance; a refusal sets its code and leaves the
            // cargo zone null.
            switch (mGame.mClientObjects->VehicleOf(carrier).CheckCargoFit(driven)) {
                case Fit::kFits:
                    mUseHintCode = kUseHintMount;
                    mUseHintCargoZone = cargo;
                    mUseHintDistance = cargoDistance;
                    break;
                case Fit::kClassRefused:
                    mUseHintCode = kUseHintCargoClassRefused;
                    break;
                case Fit::kVehicleRefuses:
                    mUseHintCode = kUseHintCargoVehicleRefuses;
                    break;
                case Fit::kRefused1:
                    mUseHintCode = kUseHintCargoRefused1;
                    break;
                case Fit::kRefused2:
                    mUseHintCode = kUseHintCargoRefused2;
                    break;
                case Fit::kRefused:
                    mUseHintCode = kUseHintCargoRefused;
                    break;
            }
        } else if (equipment != nullptr && equipment->FindFreeMountPoint() != nullptr) {
            SetUseHintVehicleKept(&carrier);
            // Besides range and flight state, this rules out the player's own vehicle, its root
            // and whatever hangs from that root, so he is not offered a place on something he
            // already rides with.
            if (FitsFlightState(carrier, *equipment) &&
                equipment->GetRange() >= equipmentDistance && &carrier != playerRoot &&
                &carrier != mGame.mPlayerObject->GetParent() &&
                carrier.GetVehicleType() != kVehicleKindNoEquipment &&
                carrier.GetRootParent() != playerRoot) {
                mUseHintCode = kUseHintMount;
                mUseHintEquipmentZone = equipment;
                mUseHintDistance = equipmentDistance;
            }
        }
    }
}

void KorvaneGameUseHints::ChooseVehicleUseHint(const std::vector<GameObject*>& nearby) {
    mUseHintCode = 0;
    mUseHintEquipmentZone = nullptr;
    mUseHintCargoZone = nullptr;
    auto* avatar = mGame.PlayerAvatar();
    if (avatar == nullptr) {
        return;
    }
    // A player with a parent ends here: a driver gets the driving search, a passenger keeps code
    // 0.
    if (GameObject* seat = avatar->GetParent()) {
        if (seat->IsKindOf(ObjectClassId::Vehicle) &&
            static_cast<Vehicle*>(seat)->GetDriver() == avatar) {
            ChooseDrivingUseHint(*static_cast<Vehicle*>(seat), nearby);
        }
        return;
    }
    const Vector3d& feet = avatar->GetPosition();
    Vehicle* vehicle = nullptr;
    float nearest2 = kNoDistance;
    for (GameObject* object : nearby) {
        if (object == nullptr || !object->IsKindOf(ObjectClassId::Vehicle) ||
            !HasPlaces(static_cast<Vehicle&>(*object))) {
            continue;
        }
        // Squared distances avoid a root: an offset of (3, 4, 0) gives 25, which is why the limit
        // kUseHintRange2 is compared with a square too.
        const Vector3d offset = object->GetPosition() - feet;
        const float d2 = offset.Dot(offset);
        if (d2 < nearest2) {
            nearest2 = d2;
            vehicle = static_cast<Vehicle*>(object);
        }
    }
    if (vehicle == nullptr || nearest2 > kUseHintRange2) {
        return;
    }
    // The vehicle is kept even when it gives no code.
    if (vehicle != mGame.mUseHintVehicle) {
        ClearUseHintVehicle();
        mGame.mUseHintVehicle = vehicle;
    }
    const int32_t empire = mGame.mPlayerObject->GetEmpire();
    // A neutral or hacked vehicle passes the empire test whoever asks. The test comes after the
    // vehicle was stored, so a refused one is still the hint vehicle.
    if (vehicle->TestFlag(GameObject::kFlagDestroyed) ||
        (vehicle->GetEmpire() != GameObject::kNeutralEmpire && vehicle->GetEmpire() != empire &&
         !vehicle->IsHacked()) ||
        vehicle->TestFlag(kFlagHintHidden) ||
        (mGame.mClientObjects != nullptr &&
         mGame.mClientObjects->VehicleOf(*vehicle).HidesUseHint()) ||
        (vehicle->TestFlag(GameObject::kFlagPrivileged) &&
         !mGame.mPlayerObject->TestFlag(GameObject::kFlagPrivileged))) {
        return;
    }
    float seatDistance = kNoDistance;
    Vector3d seatPosition = vehicle->GetPosition();
    VehicleMountZone* seat =
        vehicle->FindNearestMountZone(feet, true, seatDistance, &seatPosition, false);
    if (seat == nullptr) {
        seatDistance = kNoDistance;
    }
    // Only a vehicle in front of the player, at about his height, under the
    // same force dome.
    Vector3d eye;
    std::array<int32_t, 3> angles{};
    mGame.mFire.GetEyePose(*avatar, eye, angles);
    // The product is negative when the vehicle's position lies behind the player; exactly beside
    // him it is 0 and passes.
    if ((vehicle->GetPosition() - feet).Dot(ViewForward(angles)) < 0.0f) {
        return;
    }
    float equipmentDistance = kNoDistance;
    Vector3d equipmentPosition = vehicle->GetPosition();
    VehicleEquipmentMountZone* equipment = vehicle->FindNearestEquipmentMountZone(
        feet, Vehicle::kAnyEquipmentZone, equipmentDistance, &equipmentPosition, false);
    // A full equipment zone counts as none, which lets a seat farther away win.
    if (equipment != nullptr && equipment->FindFreeMountPoint() == nullptr) {
        equipment = nullptr;
    }
    if (equipment == nullptr) {
        equipmentDistance = kNoDistance;
    }
    // A missing zone holds kNoDistance and loses to a found one. If both are missing, anyZone
    // keeps this position out of the height test.
    const Vector3d& zonePosition =
        equipmentDistance < seatDistance ? equipmentPosition : seatPosition;
    const bool anyZone = seat != nullptr || equipment != nullptr;
    // The smaller height difference counts: a vehicle whose position is 5 above the feet but whose
    // zone is 1 above them has a rise of 1.
    const float rise = std::min(std::fabs(vehicle->GetPosition().z - feet.z),
                                anyZone ? std::fabs(zonePosition.z - feet.z) : kNoDistance);
    if (rise > kUseHintHeight || !mGame.mLockOn.IsInPlayerDome(*vehicle)) {
        return;
    }
    float trunkDistance = kNoDistance;
    // The trunk wins only when nearer than both zones. It then ends the choice even beyond
    // kTrunkReach, where the code is 0 and no seat is offered instead.
    if (vehicle->GetTrunkDistance(feet, trunkDistance) && trunkDistance < seatDistance &&
        trunkDistance < equipmentDistance) {
        mUseHintCode = trunkDistance < kTrunkReach ? kUseHintTrunk : 0;
        return;
    }
    // Equal distances go to the seat. With neither zone found, the call gets a null zone and
    // returns without a code.
    if (seat == nullptr || equipmentDistance < seatDistance) {
        ChooseEquipmentUseHint(*vehicle, *avatar, equipment, equipmentDistance);
        return;
    }
    int32_t reason = 0;
    if (vehicle->CanMount(avatar, seat, reason)) {
        mUseHintCode = kUseHintMount;
        mUseHintSeatZone = seat;
        mUseHintDistance = seatDistance;
    } else {
        mUseHintCode = SeatRefusalHint(reason);
    }
}

void KorvaneGameUseHints::ChooseEquipmentUseHint(Vehicle& vehicle, GameObject& avatar,
                                                 VehicleEquipmentMountZone* zone, float distance) {
    // A vehicle whose client keeps its equipment closed offers none.
    if (zone == nullptr ||
        (mGame.mClientObjects != nullptr &&
         mGame.mClientObjects->ObjectOf(vehicle).TestClientStateBit(kClientBitEquipmentClosed))) {
        return;
    }
    // Zone and distance are stored before the access checks, so a refused zone is recorded too,
    // while a refused seat leaves only a code.
    mUseHintEquipmentZone = zone;
    mUseHintDistance = distance;
    using Flags = VehicleEquipmentMountZoneProperties;
    const uint32_t flags = zone->GetPropertyFlags();
    // The property names are bit numbers, hence the shifts: number 3 would test mask 8. Permission
    // comes before deployment, so a refused player sees the refusal even at a vehicle that is not
    // deployed.
    if ((flags & (1u << Flags::kRequiresOwnerPermission)) != 0 && mGame.mClientObjects != nullptr &&
        mGame.mClientObjects->VehicleOf(vehicle).RefusesEquipmentAccess(avatar)) {
        mUseHintCode = kUseHintEquipmentRefused;
    } else if ((flags & (1u << Flags::kRequiresDeployment)) != 0) {
        mUseHintCode =
            vehicle.GetDeployState() == Vehicle::kDeployed ? kUseHintMount : kUseHintNotDeployed;
    } else {
        mUseHintCode = kUseHintMount;
    }
}
