#include "ui_probe/ProbeActiveItems.h"

#include <memory>

#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDActiveItemOverlay.h"
#include "knclient/hud/HUDVehicleIcon.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarProperties.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/FrameVehicleProperties.h"

namespace ui_probe {

namespace {

// The objects the screen shows, made without an object manager: the UI
// reads only their own state.
struct Objects {
    AvatarProperties soldierRecord;
    FrameVehicleProperties frameRecord;
    std::unique_ptr<Avatar> soldier;
    std::unique_ptr<FrameVehicle> frame;
};
Objects& TheObjects() {
    static Objects objects;
    return objects;
}

}  // namespace

bool RunActiveItemsLine(HUD& hud, const std::string& word, std::istringstream& in,
                        std::string& error) {
    Objects& objects = TheObjects();
    if (word == "statusbars") {
        // "statusbars HEALTH": a soldier of 100 health with that much left,
        // the HUD's player, on foot; the bars refreshed as the HUD does.
        float health = 0.0f;
        auto* items = hud.GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems);
        if (!(in >> health) || items == nullptr) {
            error =
                items == nullptr ? "the hud page has no ActiveItems" : "statusbars needs HEALTH";
            return false;
        }
        objects.soldierRecord.typeName = InternName("avatar");
        objects.soldierRecord.maxHealth = 100.0f;
        objects.soldier = std::make_unique<Avatar>(&objects.soldierRecord, 1);
        objects.soldier->SetHealth(health);
        items->SetAvatar(objects.soldier.get());
        hud.SetPlayerObject(objects.soldier.get());
        hud.RefreshStatusValues();
        return true;
    }
    if (word == "activeitems") {
        int armour = 0;
        auto* items = hud.GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems);
        if (!(in >> armour) || armour < 0 || armour > 4 || items == nullptr) {
            error = items == nullptr ? "the hud page has no ActiveItems"
                                     : "activeitems needs an armour type 0..4";
            return false;
        }
        objects.soldierRecord.typeName = InternName("avatar");
        objects.soldierRecord.maxHealth = 100.0f;
        objects.soldier = std::make_unique<Avatar>(&objects.soldierRecord, 1);
        objects.soldier->SetExosuit(armour, 0);
        items->SetAvatar(objects.soldier.get());
        return true;
    }
    // "vehicleicon COMPONENT SHIELD": the sample battle frame ("walker_ar")
    // with one damaged component, its icon window shown at the shield level.
    int component = 0;
    float shield = 0.0f;
    auto* icon = hud.GetWindowAs<HUDVehicleIcon>(HUDRole::kVehicleIcons);
    if (!(in >> component >> shield) || icon == nullptr) {
        error = icon == nullptr ? "the hud page has no VehicleIcons"
                                : "vehicleicon needs COMPONENT SHIELD";
        return false;
    }
    objects.frameRecord.typeName = InternName("walker_ar");
    objects.frameRecord.maxHealth = 100.0f;
    objects.frame = std::make_unique<FrameVehicle>(&objects.frameRecord, 2);
    // Its damage table is made as the object is set up.
    (void)objects.frame->PostCreate();
    objects.frame->SetComponentDamage(component, 1, 1.0f, false);
    if (!icon->SetVehicle(objects.frame.get())) {
        error = "the sample markup has no picture of walker_ar";
        return false;
    }
    (void)icon->SetVisible(true);
    icon->SetShieldActive(true);
    icon->SetShieldLevel(shield);
    return true;
}

void ReleaseActiveItemsObjects() {
    TheObjects().frame.reset();
    TheObjects().soldier.reset();
}

}  // namespace ui_probe
