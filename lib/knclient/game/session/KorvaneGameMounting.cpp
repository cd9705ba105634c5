// Seats, cargo and path rides: the server decides who sits where; the hub
// checks the parent links it expects and hands the change to the soldier's
// own event handling or to the client vehicles.
#include <cmath>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/math/Angle.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {
namespace FILE_LOCAL {

// Distance by which ComputePathMountPose puts the start behind the path's first point, in the same
// units as the path points.
constexpr float kPathStartBeyond = 4.0f;

// Wrong parent links are a disagreement between the server and what this
// client saw; they go to the debug trace and change nothing.
int AsInt(uint32_t value) {
    // The traces print with %d, which expects a signed int; the unsigned seat and mount values go
    // through here first.
    return static_cast<int>(value);
}

}  // namespace FILE_LOCAL
}  // namespace

// Seats a soldier by posting an event to him; no parent link is changed in this method. An unknown
// soldier is ignored, and one who already has a parent is traced and left where he sits, so a
// repeated message does not seat him twice.
void KorvaneGameMounting::MountVehicle(uint16_t soldierGuid, uint16_t vehicleGuid, uint32_t seat) {
    GameObject* soldier = mGame.FindObjectByGuid(soldierGuid);
    if (soldier == nullptr) {
        return;
    }
    if (soldier->GetParent() != nullptr) {
        klog::Debug("Game", "KNGame",
                    "KorvaneGame::MountVehicle(%d,%d,%d): MountingGuid already has a parent",
                    soldierGuid, vehicleGuid, FILE_LOCAL::AsInt(seat));
        return;
    }
    // The seat is in the low 8 bits; anything above them is dropped. A value of 259 (0x103) means
    // seat 3.
    const int32_t seatIndex = static_cast<int32_t>(seat & 0xFF);
    // The vehicle's own child handling would take the soldier in without a
    // seat to sit in; a seat the vehicle lacks changes nothing instead.
    const auto* vehicle = As<const Vehicle>(mGame.FindObjectByGuid(vehicleGuid));
    // The seat can be checked only if the vehicle is known here. For a guid that finds no vehicle
    // the event is posted all the same, and the soldier's own handling has to deal with it.
    if (vehicle != nullptr && vehicle->GetMountPoint(seatIndex) == nullptr) {
        KorvaneGame::LogError("Game",
                              "Mount of avatar %d names seat %d that vehicle %d does not have",
                              soldierGuid, seatIndex, vehicleGuid);
        return;
    }
    soldier->PostEvent(kEventMount, vehicleGuid, seatIndex);
}

// Takes a soldier out of whatever holds him. One without a parent is traced and left alone, so a
// second dismount has no effect.
void KorvaneGameMounting::DismountVehicle(uint16_t soldierGuid, bool bail) {
    GameObject* soldier = mGame.FindObjectByGuid(soldierGuid);
    if (soldier == nullptr) {
        return;
    }
    GameObject* container = soldier->GetParent();
    if (container == nullptr) {
        klog::Debug("Game", "KNGame",
                    "KorvaneGame::DismountVehicle(%d): DismountingGuid does not have a parent",
                    soldierGuid);
        return;
    }
    // The seat lets the avatar out before the avatar's own event moves it, so
    // the seat still knows who sat in it.
    if (soldier->IsKindOf(ObjectClassId::Avatar) && container->IsKindOf(ObjectClassId::Vehicle) &&
        mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->VehicleOf(*container).VehicleExit(*soldier);
    }
    // Posted for any kind of container, including one that had no vehicle exit to run above. The
    // event carries no guid or seat, because the soldier's parent link already tells what he is
    // leaving.
    soldier->PostEvent(bail ? kEventBail : kEventDismount, 0, 0);
}

// Compares the links and traces a disagreement; no object changes in either branch. The vehicle to
// be loaded must be free, and the child must already sit in it.
void KorvaneGameMounting::MountVehicleCargo(uint16_t mountingGuid, uint16_t childGuid,
                                            uint16_t value3, uint32_t value4) {
    GameObject* mounting = mGame.FindObjectByGuid(mountingGuid);
    GameObject* child = mGame.FindObjectByGuid(childGuid);
    if (mounting == nullptr) {
        return;
    }
    if (mounting->GetParent() != nullptr) {
        klog::Debug(
            "Game", "KNGame",
            "KorvaneGame::MountVehicleCargo(%d,%d,%d,%d): MountingGuid already has a parent",
            mountingGuid, childGuid, value3, FILE_LOCAL::AsInt(value4));
    } else if (child == nullptr || child->GetParent() != mounting) {
        klog::Debug("Game", "KNGame",
                    "KorvaneGame::MountVehicleCargo(%d,%d,%d,%d): MountingGuid is not parent of "
                    "ChildAvatarGuid",
                    mountingGuid, childGuid, value3, FILE_LOCAL::AsInt(value4));
    }
}

// Prepares a carrier for a vehicle about to be loaded. Three objects take part: the rider, the
// vehicle he sits in, and the carrier. The vehicle must have no parent yet and must be the rider's
// parent, and the carrier must be a flight vehicle; otherwise nothing changes. The parent links
// are not touched here.
void KorvaneGameMounting::MountVehicle(uint16_t childGuid, uint16_t mountingGuid,
                                       uint16_t carrierGuid, int32_t mountPoint) {
    GameObject* mounting = mGame.FindObjectByGuid(mountingGuid);
    GameObject* child = mGame.FindObjectByGuid(childGuid);
    if (mounting == nullptr) {
        return;
    }
    if (mounting->GetParent() != nullptr) {
        klog::Debug("Game", "KNGame",
                    "KorvaneGame::MountVehicle(%d,%d,%d,%d): MountingGuid already has a parent",
                    childGuid, mountingGuid, carrierGuid, mountPoint);
        return;
    }
    if (child == nullptr || child->GetParent() != mounting) {
        klog::Debug(
            "Game", "KNGame",
            "KorvaneGame::MountVehicle(%d,%d,%d,%d): MountingGuid is not parent of ChildAvatarGuid",
            childGuid, mountingGuid, carrierGuid, mountPoint);
        return;
    }
    GameObject* carrier = mGame.FindObjectByGuid(carrierGuid);
    if (!IsOfClass(carrier, ObjectClassId::FlightVehicle) || mGame.mClientObjects == nullptr) {
        return;
    }
    // Set before the mount point is looked up, so the carrier knows its incoming cargo even if the
    // point does not exist.
    mGame.mClientObjects->VehicleOf(*carrier).SetIncomingCargo(mounting);
    // A mount point the carrier does not have changes nothing.
    if (ClientMountPoint* point =
            mGame.mClientObjects->VehicleOf(*carrier).GetCarrierMountPoint(mountPoint);
        point != nullptr) {
        // The old state has to be saved before the new one is written. A point in state 0 ends
        // with previousState 0 and state 1; in the other order both would be 1 and the change
        // would be lost.
        point->previousState = point->state;
        point->state = 1;
    }
}

// The cargo form of dismounting: the rider's vehicle leaves its carrier, while the rider stays in
// it. The links must form a chain, rider in cargo and cargo in carrier, and a break in it is
// traced and ends the call.
void KorvaneGameMounting::DismountVehicle(uint16_t childGuid, uint16_t dismountingGuid, bool bail) {
    GameObject* cargo = mGame.FindObjectByGuid(dismountingGuid);
    GameObject* child = mGame.FindObjectByGuid(childGuid);
    if (cargo == nullptr) {
        return;
    }
    GameObject* carrier = cargo->GetParent();
    if (carrier == nullptr) {
        klog::Debug("Game", "KNGame",
                    "KorvaneGame::DismountVehicle(%d,%d): DismountingGuid does not have a parent",
                    childGuid, dismountingGuid);
        return;
    }
    if (child == nullptr || child->GetParent() != cargo) {
        klog::Debug(
            "Game", "KNGame",
            "KorvaneGame::DismountVehicle(%d,%d): ChildAvatarGuid does not have parent equal to "
            "DismountingGuid",
            childGuid, dismountingGuid);
        return;
    }
    // A bailing driver leaves his vehicle where it is; the cargo stays.
    if (bail || mGame.mClientObjects == nullptr) {
        return;
    }
    mGame.mClientObjects->VehicleOf(*carrier).SetOutgoingCargo(cargo);
    // Looked up by the cargo itself, as the message names no mount point. If none holds it, the
    // point's state is skipped, but the outgoing cargo stays set and the player still sees the
    // message.
    if (ClientMountPoint* point =
            mGame.mClientObjects->VehicleOf(*carrier).FindCarrierMountPointOf(*cargo);
        point != nullptr) {
        point->previousState = point->state;
        point->state = 1;
    }
    if (mGame.mHost != nullptr) {
        mGame.mHost->ShowCenterMessage("@CargoIsDismountingMessage", kCargoMessageMilliseconds);
    }
}

void GameMessageReceiver::OnReceive(const MountVehicleMsg& message) {
    mGame.Mounting().MountVehicle(message.mMountingGuid, message.mVehicleGuid, message.mSeat);
}

// Two arguments select the soldier form of DismountVehicle. Any nonzero flag counts as bailing
// out.
void GameMessageReceiver::OnReceive(const DismountVehicleMsg& message) {
    mGame.Mounting().DismountVehicle(message.mGuid, message.mFlag1 != 0);
}

void GameMessageReceiver::OnReceive(const MountVehicleCargoMsg& message) {
    mGame.Mounting().MountVehicleCargo(message.mGuid1, message.mGuid2, message.mGuid3,
                                       message.mMountPoint);
}

// Three arguments select the cargo form: the first guid is the rider, the second the vehicle
// leaving the carrier. Swapping them would fail the parent checks.
void GameMessageReceiver::OnReceive(const DismountVehicleCargoMsg& message) {
    mGame.Mounting().DismountVehicle(message.mGuid1, message.mGuid2, message.mFlags[0] != 0);
}

// Serves two unrelated cases that share one message. If the carrier guid finds a flight vehicle,
// its cargo point is updated and the method ends. Otherwise the cargo guid may name a weapon,
// whose place on its vehicle takes the status. If neither fits, nothing happens.
void GameMessageReceiver::OnReceive(const CargoMountPointStatusMessage& message) {
    if (mGame.mClientObjects == nullptr) {
        return;
    }
    GameObject* carrier = mGame.FindObjectByGuid(message.mCarrierGuid);
    GameObject* cargo = mGame.FindObjectByGuid(message.mCargoGuid);
    if (IsOfClass(carrier, ObjectClassId::FlightVehicle)) {
        ClientMountPoint* point = mGame.mClientObjects->VehicleOf(*carrier).GetCarrierMountPoint(
            static_cast<int32_t>(message.mMountPoint));
        // The carrier does not know this point, so there is no state to store; its cargo is
        // refreshed instead.
        if (point == nullptr) {
            mGame.mClientObjects->VehicleOf(*carrier).RefreshCargo();
            return;
        }
        // The cargo already sits at the point, so the transfer is over and both pending entries
        // are cleared. Otherwise a vehicle named as mounting is noted as incoming, and the
        // dismounting guid is looked at only when there is no such vehicle. At most one of the
        // three steps runs.
        if (cargo != nullptr && point->occupant == cargo) {
            mGame.mClientObjects->VehicleOf(*carrier).SetOutgoingCargo(nullptr);
            mGame.mClientObjects->VehicleOf(*carrier).SetIncomingCargo(nullptr);
        } else if (GameObject* in = mGame.FindObjectByGuid(message.mMountingGuid);
                   IsOfClass(in, ObjectClassId::Vehicle)) {
            mGame.mClientObjects->VehicleOf(*carrier).SetIncomingCargo(in);
        } else if (GameObject* out = mGame.FindObjectByGuid(message.mDismountingGuid);
                   IsOfClass(out, ObjectClassId::Vehicle)) {
            mGame.mClientObjects->VehicleOf(*carrier).SetOutgoingCargo(out);
        }
        point->previousState = point->state;
        point->state = static_cast<int32_t>(message.mStatus);
        // Here mOrientation is a direction, not an angle: 1 turns at the positive door rate, 2 at
        // the same rate backwards, and any other value stops the movement. The weapon case below
        // reads the same field as an angle.
        point->angularRate = message.mOrientation == 1   ? KorvaneGameMounting::kCargoDoorRate
                             : message.mOrientation == 2 ? -KorvaneGameMounting::kCargoDoorRate
                                                         : 0;
        return;
    }
    // A weapon mounted on a vehicle: its place takes the state and angle.
    if (!IsOfClass(cargo, ObjectClassId::Weapon)) {
        return;
    }
    GameObject* vehicle = cargo->GetParent();
    if (!IsOfClass(vehicle, ObjectClassId::Vehicle)) {
        return;
    }
    // The weapon must hang directly on a vehicle, because the place is found by asking that
    // vehicle for the weapon. The angle is cut to the valid range by the mask, and progress
    // restarts at 0 so the movement begins anew.
    if (ClientMountPoint* point = mGame.mClientObjects->VehicleOf(*vehicle).GetMountPointOf(*cargo);
        point != nullptr) {
        point->state = static_cast<int32_t>(message.mStatus);
        point->angle = static_cast<int32_t>(message.mOrientation & kAngleMask);
        point->progress = 0.0f;
    }
}

// Puts the start on the line through both points, kPathStartBeyond behind the first, facing along
// the path. For first (0,0,0) and second (3,0,4) the direction away is (-0.6,0,-0.8), so the start
// is (-2.4,0,-3.2). Both points must differ, or there is no direction to take.
void KorvaneGameMounting::ComputePathMountPose(const Vector3d& first, const Vector3d& second,
                                               Vector3d& start, std::array<int32_t, 3>& angles) {
    Vector3d away = first - second;
    away.Normalize();
    start = first + away * FILE_LOCAL::kPathStartBeyond;
    Vector3d heading = second - start;
    // The height is dropped from the heading only; the start keeps the slope of the path. In the
    // example above (5.4,0,7.2) becomes (1,0,0), which gives yaw 0. Normalizing has to come after
    // this, or the level heading would be shorter than 1.
    heading.z = 0.0f;
    heading.Normalize();
    // The heading is level, so the pitch is always 0.
    const int32_t pitch = -RadiansToAngleRounded(std::asin(heading.z));
    const int32_t yaw = RadiansToAngleRounded(std::atan2(heading.y, heading.x)) & kAngleMask;
    angles = {pitch, pitch, yaw};
}

void GameMessageReceiver::OnReceive(const DelayedPathMountMsg& message) {
    GameObject* avatar = mGame.FindObjectByGuid(message.mAvatarGuid);
    if (!IsOfClass(avatar, ObjectClassId::Avatar) || mGame.mClientObjects == nullptr) {
        return;
    }
    const auto path = static_cast<int32_t>(message.mPathIndex);
    Vector3d first;
    Vector3d second;
    // The second point is read only if the first was found, and both are filled before the pose is
    // computed from them.
    if (mGame.mWorld == nullptr || !mGame.mWorld->GetPathPoint(path, 0, first) ||
        !mGame.mWorld->GetPathPoint(path, 1, second)) {
        // Without both points there is no pose to start from.
        KorvaneGame::LogError("Game",
                              "Delayed path mount for avatar %d names path %d without two points",
                              message.mAvatarGuid, path);
        return;
    }
    Vector3d start;
    std::array<int32_t, 3> angles{};
    KorvaneGameMounting::ComputePathMountPose(first, second, start, angles);
    mGame.mClientObjects->SoldierOf(*avatar).SetPathMountPose(start, angles);
}

// Applies to the vehicle the player sits in directly, found through his parent link and not
// through the message. It is dropped if he is on foot by the time it arrives.
void GameMessageReceiver::OnReceive(const ServerVehicleOverrideMsg& message) {
    GameObject* player = mGame.mPlayerObject;
    GameObject* vehicle = player != nullptr ? player->GetParent() : nullptr;
    if (IsOfClass(vehicle, ObjectClassId::Vehicle) && mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->VehicleOf(*vehicle).ApplyServerOverride(message);
    }
}
