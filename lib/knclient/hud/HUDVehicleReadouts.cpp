/*
 * Keeps the vehicle icon and the detailed damage display in step with the vehicle the player sits
 * in, which is the parent of mPlayerObject. RefreshVehicleIcon does the work: it notices a change
 * of vehicle, then updates seats, health, damage, shield and headings. The damage list is refilled
 * only when a digest of the damage differs from mDamageSignature.
 */
#include <cstring>

#include "knclient/hud/HUD.h"
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knclient/hud/status/HUDVehicleIcon.h"
#include "knclient/hud/status/HUDVehicleStatus.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knshare/DamageTokens.h"

float HUD::HealthFraction(float health, float maximum) {
    // A vehicle without a maximum shows none rather than a division by 0.
    return maximum > 0.0f ? health / maximum : 0.0f;
}

namespace {
namespace FILE_LOCAL {

// A digest of the frame's component damage; the list is filled again when
// it changes.
uint64_t DamageSignature(const FrameVehicle& frame) {
    // An undamaged frame returns this start value, which differs from the 0 that
    // RefreshVehicleIcon stores to force a refill.
    uint64_t signature = 1469598103934665603ull;
    for (int32_t type = 0; type < kDamageTokenCount; ++type) {
        uint16_t value = 0;
        float modifier = 0.0f;
        bool flag = false;
        if (!frame.IsComponentDamaged(type) ||
            !frame.GetComponentDamage(type, value, modifier, flag)) {
            continue;
        }
        // The modifier goes in by its bit pattern, as a cast to an integer would turn both 0.25
        // and 0.5 into 0 and hide the change.
        uint32_t bits = 0;
        static_assert(sizeof(bits) == sizeof(modifier));
        std::memcpy(&bits, &modifier, sizeof(bits));
        for (const uint64_t part : {static_cast<uint64_t>(type), static_cast<uint64_t>(value),
                                    static_cast<uint64_t>(bits)}) {
            signature = (signature ^ part) * 1099511628211ull;
        }
    }
    return signature;
}

// Shows the same three values that DamageSignature mixes in; a further one shown here has to go
// into the digest too, or its changes leave the list stale.
void FillDamageList(HUDVehicleStatus& status, const FrameVehicle& frame) {
    status.ClearDamageList();
    for (int32_t type = 0; type < kDamageTokenCount; ++type) {
        uint16_t value = 0;
        float modifier = 0.0f;
        bool flag = false;
        if (frame.IsComponentDamaged(type) &&
            frame.GetComponentDamage(type, value, modifier, flag)) {
            status.AddDamageEntry(type, DamageTokenHitLocation(type), value, modifier);
        }
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// Hiding works wherever the player is, but showing needs a FrameVehicle as the player's parent;
// otherwise the window stays as it was.
void HUD::ShowVehicleStatus(bool show) {
    auto* status = GetWindowAs<HUDVehicleStatus>(HUDRole::kDetailedDamageDisplay);
    if (status == nullptr) {
        return;
    }
    if (!show) {
        if (status->IsWidgetVisible()) {
            (void)status->SetVisible(false);
        }
        return;
    }
    const GameObject* container = mPlayerObject != nullptr ? mPlayerObject->GetParent() : nullptr;
    if (container != nullptr && container->IsKindOf(ObjectClassId::FrameVehicle)) {
        (void)status->SetVisible(true);
    }
}

void HUD::ToggleDetailedDamageDisplay() {
    const auto* status = GetWindowAs<HUDVehicleStatus>(HUDRole::kDetailedDamageDisplay);
    ShowVehicleStatus(status == nullptr || !status->IsWidgetVisible());
}

void HUD::ToggleVehicleIcons() {
    if (auto* icon = GetWindowAs<HUDVehicleIcon>(HUDRole::kVehicleIcons)) {
        icon->ToggleDirectionIndicator();
    }
}

void HUD::RefreshVehicleIcon() {
    auto* icon = GetWindowAs<HUDVehicleIcon>(HUDRole::kVehicleIcons);
    if (icon == nullptr) {
        return;
    }
    GameObject* container = mPlayerObject != nullptr ? mPlayerObject->GetParent() : nullptr;
    auto* vehicle = container != nullptr && container->IsKindOf(ObjectClassId::Vehicle)
                        ? static_cast<Vehicle*>(container)
                        : nullptr;
    // The GUID is compared as well because a new vehicle can sit at the address of a deleted one.
    // On foot both pointers are null, which counts as no change.
    const bool same =
        vehicle == mIconVehicle && (vehicle == nullptr || vehicle->GetGuid() == mIconVehicleGuid);
    if (!same) {
        mIconVehicle = vehicle;
        mIconVehicleGuid = vehicle != nullptr ? vehicle->GetGuid() : 0;
        // The strip's check box may keep the icon window switched off.
        const auto* items = GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems);
        // SetVehicle stands left of the && on the next line so that the icon takes the new vehicle
        // even while it is switched off.
        const bool enabled = items == nullptr || items->IsVehicleIconEnabled();
        (void)icon->SetVisible(icon->SetVehicle(vehicle) && enabled);
        // With 0 here the next digest differs, so the new vehicle's list replaces the old one even
        // if it has no damage.
        mDamageSignature = 0;
        ShowVehicleStatus(false);
    }
    if (vehicle == nullptr || icon->GetIconPage() == nullptr) {
        return;
    }
    // Seats fill and empty without the player moving.
    icon->UpdateSeatButtons(vehicle, mPlayerObject);
    icon->SetProgress(HealthFraction(vehicle->GetHealth(), vehicle->GetMaxHealth()));
    if (vehicle->IsKindOf(ObjectClassId::FrameVehicle)) {
        const auto* frame = static_cast<const FrameVehicle*>(vehicle);
        const uint32_t maximum = frame->GetMaxShield();
        // The signature is stored only when the window exists, so a window made later still gets
        // its list filled.
        if (auto* status = GetWindowAs<HUDVehicleStatus>(HUDRole::kDetailedDamageDisplay)) {
            const uint64_t signature = FILE_LOCAL::DamageSignature(*frame);
            if (signature != mDamageSignature) {
                mDamageSignature = signature;
                FILE_LOCAL::FillDamageList(*status, *frame);
            }
        }
        // The casts keep the fraction: a shield of 50 out of 200 gives 0.25, where whole numbers
        // would give 0.
        icon->SetShieldLevel(maximum > 0 ? static_cast<float>(frame->GetShield()) /
                                               static_cast<float>(maximum)
                                         : 0.0f);
    }
    icon->UpdateTurretHeadings(vehicle);
    icon->UpdateDirectionNeedle(mPlayerObject);
}
