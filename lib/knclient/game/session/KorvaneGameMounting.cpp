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

constexpr float kPathStartBeyond = 4.0f;

// Wrong parent links are a disagreement between the server and what this
// client saw; they go to the debug trace and change nothing.
int AsInt(uint32_t value) {
    return static_cast<int>(value);
}

}  // namespace FILE_LOCAL
}  // namespace

void KorvaneGame::MountVehicle(uint16_t soldierGuid, uint16_t vehicleGuid, uint32_t seat) {
    GameObject* soldier = FindObjectByGuid(soldierGuid);
    if (soldier == nullptr) {
        return;
    }
    if (soldier->GetParent() != nullptr) {
        klog::Debug("Game", "KNGame",
                    "KorvaneGame::MountVehicle(%d,%d,%d): MountingGuid already has a parent",
                    soldierGuid, vehicleGuid, FILE_LOCAL::AsInt(seat));
        return;
    }
    const int32_t seatIndex = static_cast<int32_t>(seat & 0xFF);
    // The vehicle's own child handling would take the soldier in without a
    // seat to sit in; a seat the vehicle lacks changes nothing instead.
    const auto* vehicle = As<const Vehicle>(FindObjectByGuid(vehicleGuid));
    if (vehicle != nullptr && vehicle->GetMountPoint(seatIndex) == nullptr) {
        LogError("Game", "Mount of avatar %d names seat %d that vehicle %d does not have",
                 soldierGuid, seatIndex, vehicleGuid);
        return;
    }
    soldier->PostEvent(kEventMount, vehicleGuid, seatIndex);
}

void KorvaneGame::DismountVehicle(uint16_t soldierGuid, bool bail) {
    GameObject* soldier = FindObjectByGuid(soldierGuid);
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
        mClientObjects != nullptr) {
        mClientObjects->VehicleOf(*container).VehicleExit(*soldier);
    }
    soldier->PostEvent(bail ? kEventBail : kEventDismount, 0, 0);
}

void KorvaneGame::MountVehicleCargo(uint16_t mountingGuid, uint16_t childGuid, uint16_t value3,
                                    uint32_t value4) {
    GameObject* mounting = FindObjectByGuid(mountingGuid);
    GameObject* child = FindObjectByGuid(childGuid);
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

void KorvaneGame::MountVehicle(uint16_t childGuid, uint16_t mountingGuid, uint16_t carrierGuid,
                               int32_t mountPoint) {
    GameObject* mounting = FindObjectByGuid(mountingGuid);
    GameObject* child = FindObjectByGuid(childGuid);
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
    GameObject* carrier = FindObjectByGuid(carrierGuid);
    if (!IsOfClass(carrier, ObjectClassId::FlightVehicle) || mClientObjects == nullptr) {
        return;
    }
    mClientObjects->VehicleOf(*carrier).SetIncomingCargo(mounting);
    // A mount point the carrier does not have changes nothing.
    if (ClientMountPoint* point =
            mClientObjects->VehicleOf(*carrier).GetCarrierMountPoint(mountPoint);
        point != nullptr) {
        point->previousState = point->state;
        point->state = 1;
    }
}

void KorvaneGame::DismountVehicle(uint16_t childGuid, uint16_t dismountingGuid, bool bail) {
    GameObject* cargo = FindObjectByGuid(dismountingGuid);
    GameObject* child = FindObjectByGuid(childGuid);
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
    if (bail || mClientObjects == nullptr) {
        return;
    }
    mClientObjects->VehicleOf(*carrier).SetOutgoingCargo(cargo);
    if (ClientMountPoint* point =
            mClientObjects->VehicleOf(*carrier).FindCarrierMountPointOf(*cargo);
        point != nullptr) {
        point->previousState = point->state;
        point->state = 1;
    }
    if (mHost != nullptr) {
        mHost->ShowCenterMessage("@CargoIsDismountingMessage", kCargoMessageMilliseconds);
    }
}

void KorvaneGame::OnReceive(const MountVehicleMsg& message) {
    MountVehicle(message.mMountingGuid, message.mVehicleGuid, message.mSeat);
}

void KorvaneGame::OnReceive(const DismountVehicleMsg& message) {
    DismountVehicle(message.mGuid, message.mFlag1 != 0);
}

void KorvaneGame::OnReceive(const MountVehicleCargoMsg& message) {
    MountVehicleCargo(message.mGuid1, message.mGuid2, message.mGuid3, message.mMountPoint);
}

void KorvaneGame::OnReceive(const DismountVehicleCargoMsg& message) {
    DismountVehicle(message.mGuid1, message.mGuid2, message.mFlags[0] != 0);
}

void KorvaneGame::OnReceive(const CargoMountPointStatusMessage& message) {
    if (mClientObjects == nullptr) {
        return;
    }
    GameObject* carrier = FindObjectByGuid(message.mCarrierGuid);
    GameObject* cargo = FindObjectByGuid(message.mCargoGuid);
    if (IsOfClass(carrier, ObjectClassId::FlightVehicle)) {
        ClientMountPoint* point = mClientObjects->VehicleOf(*carrier).GetCarrierMountPoint(
            static_cast<int32_t>(message.mMountPoint));
        if (point == nullptr) {
            mClientObjects->VehicleOf(*carrier).RefreshCargo();
            return;
        }
        if (cargo != nullptr && point->occupant == cargo) {
            mClientObjects->VehicleOf(*carrier).SetOutgoingCargo(nullptr);
            mClientObjects->VehicleOf(*carrier).SetIncomingCargo(nullptr);
        } else if (GameObject* in = FindObjectByGuid(message.mMountingGuid);
                   IsOfClass(in, ObjectClassId::Vehicle)) {
            mClientObjects->VehicleOf(*carrier).SetIncomingCargo(in);
        } else if (GameObject* out = FindObjectByGuid(message.mDismountingGuid);
                   IsOfClass(out, ObjectClassId::Vehicle)) {
            mClientObjects->VehicleOf(*carrier).SetOutgoingCargo(out);
        }
        point->previousState = point->state;
        point->state = static_cast<int32_t>(message.mStatus);
        point->angularRate = message.mOrientation == 1   ? kCargoDoorRate
                             : message.mOrientation == 2 ? -kCargoDoorRate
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
    if (ClientMountPoint* point = mClientObjects->VehicleOf(*vehicle).GetMountPointOf(*cargo);
        point != nullptr) {
        point->state = static_cast<int32_t>(message.mStatus);
        point->angle = static_cast<int32_t>(message.mOrientation & kAngleMask);
        point->progress = 0.0f;
    }
}

void KorvaneGame::ComputePathMountPose(const Vector3d& first, const Vector3d& second,
                                       Vector3d& start, std::array<int32_t, 3>& angles) {
    Vector3d away = first - second;
    away.Normalize();
    start = first + away * FILE_LOCAL::kPathStartBeyond;
    Vector3d heading = second - start;
    heading.z = 0.0f;
    heading.Normalize();
    // The heading is level, so the pitch is always 0.
    const int32_t pitch = -RadiansToAngleRounded(std::asin(heading.z));
    const int32_t yaw = RadiansToAngleRounded(std::atan2(heading.y, heading.x)) & kAngleMask;
    angles = {pitch, pitch, yaw};
}

void KorvaneGame::OnReceive(const DelayedPathMountMsg& message) {
    GameObject* avatar = FindObjectByGuid(message.mAvatarGuid);
    if (!IsOfClass(avatar, ObjectClassId::Avatar) || mClientObjects == nullptr) {
        return;
    }
    const auto path = static_cast<int32_t>(message.mPathIndex);
    Vector3d first;
    Vector3d second;
    if (mWorld == nullptr || !mWorld->GetPathPoint(path, 0, first) ||
        !mWorld->GetPathPoint(path, 1, second)) {
        // Without both points there is no pose to start from.
        LogError("Game", "Delayed path mount for avatar %d names path %d without two points",
                 message.mAvatarGuid, path);
        return;
    }
    Vector3d start;
    std::array<int32_t, 3> angles{};
    ComputePathMountPose(first, second, start, angles);
    mClientObjects->SoldierOf(*avatar).SetPathMountPose(start, angles);
}

void KorvaneGame::OnReceive(const ServerVehicleOverrideMsg& message) {
    GameObject* player = mPlayerObject;
    GameObject* vehicle = player != nullptr ? player->GetParent() : nullptr;
    if (IsOfClass(vehicle, ObjectClassId::Vehicle) && mClientObjects != nullptr) {
        mClientObjects->VehicleOf(*vehicle).ApplyServerOverride(message);
    }
}
