// The server's attribute and action messages as the vehicle reads them
// (permission groups, the state flags, the resource count, the harvester's
// effects, the health bonus, the speed attribute, the ability charge, the
// privileged flag) and the driver's ability key.
#include "core/FileLocal.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/game/parts/KorvaneGameMounting.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {

enum Attribute : uint32_t {
    kPermissionFirst = 10,  // groups 1..4 are ids 10..13
    kPermissionLast = 13,
    kTeleportPadsOff = 16,
    kStateFlag1 = 22,
    kResourceCount = 45,
    kHarvestAttribute = 49,
    kUnloadAttribute = 52,
    kStateFlag4 = 61,
    kHealthBonus = 80,
    kKeepsSpeed = 81,
    kAbilityCharge = 113,
};
enum ActionCode : uint32_t {
    kDriveTimerStart = 24,
    kDriveTimerStop = 25,
    kHornSounded = 54,
    kPrivilegedOn = 56,
    kPrivilegedOff = 57,
};
// mStateBits: the speed attribute (the velocity stays when the driver leaves).
constexpr uint32_t kKeepsSpeedBit = 37;
// The generic object action of the APC kinds' ability.
constexpr uint32_t kAbilityAction = 55;
constexpr int32_t kCloakingSuit = 3;
constexpr int32_t kCloakBlockingImplant = 5;

bool IsApcKind(int32_t kind) {
    return kind == kVehicleApc || kind == kVehicleApcAu || kind == kVehicleApcZu ||
           kind == kVehicleApcOl;
}

}  // namespace FILE_LOCAL
}  // namespace

bool ClientVehicle::SetAttribute(uint32_t id, int32_t value) {
    using namespace FILE_LOCAL;
    Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) {
        return ClientGameObject::SetAttribute(id, value);
    }
    if (id >= kPermissionFirst && id <= kPermissionLast) {
        vehicle->SetPermission(value, static_cast<int32_t>(id - kPermissionFirst) + 1);
        return true;
    }
    switch (id) {
        case kTeleportPadsOff:
            // A change also switches the vehicle's teleport pads off.
            vehicle->SetFlag2(value != 0);
            return true;
        case kStateFlag1:
            vehicle->SetFlag1(value != 0);
            return true;
        case kResourceCount:
            vehicle->SetResourceStep(value);
            return true;
        case kHarvestAttribute:
        case kUnloadAttribute:
            // The harvester's effects; the server only switches them on.
            if (mKind == kVehicleAnt && value != 0) {
                if (id == kHarvestAttribute) {
                    mDeploy.SetHarvestEffect(true);
                } else {
                    mDeploy.SetUnloadEffect(true);
                }
            }
            return true;
        case kStateFlag4:
            vehicle->SetFlag4(value != 0);
            return true;
        case kHealthBonus:
            // Percent on the wire: 150 is a bonus of 1.5.
            vehicle->SetMaxHealthBonus(static_cast<float>(value) * 0.01f);
            return true;
        case kKeepsSpeed:
            mStateBits.Set(kKeepsSpeedBit, value != 0);
            return true;
        case kAbilityCharge:
            // The charge of the vehicle's capacitor: the shared vehicle
            // keeps it and announces a change (code 193).
            vehicle->SetAuxValue(static_cast<float>(value));
            return true;
        default:
            return ClientGameObject::SetAttribute(id, value);
    }
}

bool ClientVehicle::HandleAction(uint32_t code) {
    using namespace FILE_LOCAL;
    switch (code) {
        case kPrivilegedOn:
        case kPrivilegedOff:
            // Answered even when the flag does not change.
            GetGameObject()->SetPrivileged(code == kPrivilegedOn);
            return true;
        case kDriveTimerStart:
        case kDriveTimerStop:
            // The world asks this client to move the vehicle for a while
            // (and report it), or to stop.
            if (SessionFace* game = Session()) {
                if (code == kDriveTimerStart) {
                    (void)game->Mounting().AddDrivenVehicle(GetGameObject());
                } else {
                    game->Mounting().RemoveDrivenVehicle(GetGameObject());
                }
            }
            return true;
        case kHornSounded:
            // Another client's driver sounded the horn.
            SoundHorn();
            return true;
        default:
            return ClientGameObject::HandleAction(code);
    }
}

int32_t ClientVehicle::GetAbilityCharge() const {
    const Vehicle* vehicle = GetVehicle();
    return vehicle != nullptr ? static_cast<int32_t>(vehicle->GetCapacitor()) : 0;
}

void ClientVehicle::ToggleDriverCloak() {
    using namespace FILE_LOCAL;
    const Vehicle* vehicle = GetVehicle();
    GameObject& shared = *GetGameObject();
    GameObject* driver = vehicle != nullptr ? vehicle->GetDriver() : nullptr;
    const ClientGameObject* client = driver != nullptr ? Of(driver) : nullptr;
    if (!shared.CanCloak() || client == nullptr ||
        !client->TestFlag(ClientObjectFlags::kPlayerObject)) {
        return;
    }
    if (!vehicle->UsesAvatarCloaking()) {
        shared.ToggleCloak();
        return;
    }
    // A vehicle that cloaks with its driver does so only for a driver in
    // the cloaking suit whose implant of that kind is not running.
    const auto* soldier = As<const Avatar>(driver);
    uint32_t slot = 0;
    if (soldier == nullptr || soldier->GetArmorType() != kCloakingSuit ||
        soldier->FindActiveImplant(kCloakBlockingImplant, slot)) {
        return;
    }
    if (shared.IsCloaked()) {
        shared.Uncloak();
        driver->Uncloak();
    } else {
        shared.SetCloakFlag();
        driver->SetCloakFlag();
    }
}

bool ClientVehicle::UseVehicleAbility() {
    using namespace FILE_LOCAL;
    ToggleDriverCloak();
    const Vehicle* vehicle = GetVehicle();
    const VehicleProperties* record =
        vehicle != nullptr ? vehicle->GetVehicleProperties() : nullptr;
    if (record == nullptr || !IsApcKind(mKind) ||
        !(vehicle->GetCapacitor() > record->capacitorSpecialCost - 1.0f)) {
        return false;
    }
    KorvaneComm* session = WorldSession();
    if (session == nullptr) {
        return false;
    }
    // Handed to the session; its delivery is the connection's business.
    GenericObjectActionMessage message(GetGameObject()->GetGuid(), kAbilityAction);
    (void)session->Send(message);
    return true;
}
