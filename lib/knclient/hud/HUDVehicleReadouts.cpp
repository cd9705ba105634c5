#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDVehicleIcon.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/Vehicle.h"

float HUD::HealthFraction(float health, float maximum) {
    // A vehicle without a maximum shows none rather than a division by 0.
    return maximum > 0.0f ? health / maximum : 0.0f;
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
    const bool same =
        vehicle == mIconVehicle && (vehicle == nullptr || vehicle->GetGuid() == mIconVehicleGuid);
    if (!same) {
        mIconVehicle = vehicle;
        mIconVehicleGuid = vehicle != nullptr ? vehicle->GetGuid() : 0;
        (void)icon->SetVisible(icon->SetVehicle(vehicle));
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
        icon->SetShieldLevel(maximum > 0 ? static_cast<float>(frame->GetShield()) /
                                               static_cast<float>(maximum)
                                         : 0.0f);
    }
    icon->UpdateTurretHeadings(vehicle);
    icon->UpdateDirectionNeedle(mPlayerObject);
}
