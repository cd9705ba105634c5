/*
 * Keeps a frame vehicle's flags, shield and autorun state and applies them to mounting, flight and
 * arm weapons. The public setters return early on an unchanged value, then store and only then
 * announce, so receivers see the new state. PostCreate takes the flight pack flag from the record,
 * and flight status changes depend on it.
 */
#include "knobjects/shared/vehicles/FrameVehicle.h"

#include <cstring>
#include <string>

#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/vehicles/FrameVehicleProperties.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleMessages.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/ComponentDamageTable.h"

// The shield starts at the record's maximum, or 0 without a record. ResolveProperties may swap the
// record later but leaves the current shield as it is.
FrameVehicle::FrameVehicle(FrameVehicleProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid),
      mFrameProperties(properties),
      mShield(properties != nullptr ? properties->bfmShieldMaxValue : 0) {}

FrameVehicle::~FrameVehicle() = default;

bool FrameVehicle::PostCreate() {
    const bool answer = Vehicle::PostCreate();
    AssignFrameFlag(kFrameHasFlightPack, TestPropertyFlag(VehicleProperties::kHasFlightPack));
    mComponentDamage.Ensure();
    return answer;
}

void FrameVehicle::ResolveProperties() {
    Vehicle::ResolveProperties();
    if (GameObjectManager* manager = GetManager()) {
        if (FrameVehicleProperties* record = manager->FindFrameVehicleProperties(GetClassName())) {
            // A failed lookup keeps the record given to the constructor.
            mFrameProperties = record;
        }
    }
}

bool FrameVehicle::CanMount(GameObject* avatar, VehicleMountZone* zone, int32_t& reason) const {
    if (!Vehicle::CanMount(avatar, zone, reason)) {
        return false;
    }
    // Tested before readiness, so a frame that is both flying and not ready reports the flight
    // pack. A refusal by the base keeps the base's reason.
    if (TestFrameFlag(kFrameFlightPackActive)) {
        reason = kMountFlightPackActive;
        return false;
    }
    if (!TestFrameFlag(kFrameReady)) {
        reason = kMountFrameNotReady;
        return false;
    }
    return true;
}

bool FrameVehicle::CanCarryInSeat(const GameObject* carried,
                                  const VehicleAvatarMountPoint* seat) const {
    return CarriedBallFitsSeat(carried, seat, BallProperties::kCarrierCanPilotBfm,
                               BallProperties::kCarrierCanEnterBfm);
}

StringRef FrameVehicle::GetVariantName() const {
    const char* name = GetClassName().c_str();
    if (name == nullptr) {
        return GetClassName();
    }
    // Cuts at the first underscore: "frame_left_arm" becomes "frame", or "frame_variant" with two
    // seats.
    const char* underscore = std::strchr(name, '_');
    std::string variant = underscore != nullptr ? std::string(name, underscore) : std::string(name);
    size_t seats = 0;
    for (size_t i = 0; i < GetSeatSlotCount(); ++i) {
        // Slots without a mount point don't count, so three slots with one empty make two seats.
        seats += GetMountPoint(static_cast<int32_t>(i)) != nullptr ? 1 : 0;
    }
    if (seats >= 2) {
        variant += "_variant";
    }
    return InternName(variant.c_str());
}

void FrameVehicle::AssignFrameFlag(uint32_t bit, bool on) {
    mFrameFlags = on ? (mFrameFlags | (1u << bit)) : (mFrameFlags & ~(1u << bit));
}

void FrameVehicle::SetAutorunState(int32_t state) {
    if (state == mAutorunState) {
        return;
    }
    mAutorunState = state;
    SendMessage(FrameVehicle_AutorunStateChanged);
}

void FrameVehicle::SetFrameFlag(bool on) {
    if (TestFrameFlag(kFrameReady) == on) {
        return;
    }
    AssignFrameFlag(kFrameReady, on);
    SendMessage(FrameVehicle_ReadyChanged);
}

void FrameVehicle::SetFlag7(bool on) {
    if (TestFrameFlag(kFrameFlag7) == on) {
        return;
    }
    AssignFrameFlag(kFrameFlag7, on);
    SendMessage(FrameVehicle_Flag7Changed);
}

void FrameVehicle::SetShield(uint32_t value) {
    if (value == mShield) {
        return;
    }
    mShield = value;
    SendMessage(FrameVehicle_ShieldChanged);
}

uint32_t FrameVehicle::GetMaxShield() const {
    return mFrameProperties != nullptr ? mFrameProperties->bfmShieldMaxValue : 0;
}

void FrameVehicle::SetFlightStatus(bool on) {
    // Without a flight pack both on and off are ignored.
    if (!TestFrameFlag(kFrameHasFlightPack) || TestFrameFlag(kFrameFlightPackActive) == on) {
        return;
    }
    AssignFrameFlag(kFrameFlightPackActive, on);
    // The flag has two states, so the old status is simply the opposite one: switching on reports
    // 0 then 7, switching off 7 then 0.
    VehicleFlightStatusChangedMessage message(this, on ? 0 : 7, on ? 7 : 0);
    Deliver(message);
}

GameObject* FrameVehicle::GetArmWeapon(int32_t n) const {
    if (n < 0 || n > 2) {
        return nullptr;
    }
    // Weapon mounts are numbered after the seat slots; with 2 of those, n from 0 to 2 reaches
    // mounts 2 to 4.
    VehicleWeaponMountPoint* mount =
        GetWeaponMountPoint(n + static_cast<int32_t>(GetSeatSlotCount()));
    return mount != nullptr ? mount->GetWeapon() : nullptr;
}

uint8_t FrameVehicle::FractionToByte(float fraction) {
    constexpr float kLowest = 3.0f / 255.0f;
    // Keeps a small remainder from looking like none: 0.005 would truncate to 1 but gives 3.
    // Larger values truncate, so 0.5 gives 127.
    if (fraction > 1e-7f && fraction < kLowest) {
        return 3;  // the raised fraction, without a rounding detour
    }
    if (fraction > 1.0f) {
        fraction = 1.0f;
    }
    // Written as a negation so that NaN, which fails every comparison, also gives 0 instead of
    // reaching the cast.
    if (!(fraction > 0.0f)) {
        return 0;
    }
    return static_cast<uint8_t>(fraction * 255.0f);
}
