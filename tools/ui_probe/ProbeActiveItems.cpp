#include "ui_probe/ProbeActiveItems.h"

#include <memory>

#include "knclient/hud/HUD.h"
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knclient/hud/status/HUDVehicleIcon.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarProperties.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/items/InventoryObjectProperties.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/FrameVehicleProperties.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIGrid.h"

namespace ui_probe {

namespace {

// The objects the screen shows, made without an object manager: the UI
// reads only their own state.
struct Objects {
    AvatarProperties soldierRecord;
    FrameVehicleProperties frameRecord;
    std::unique_ptr<Avatar> soldier;
    std::unique_ptr<FrameVehicle> frame;
    // The dragged crate, the two items that block its way and the cells of
    // the soldier's backpack they lie in.
    InventoryObjectProperties crateRecord;
    InventoryObjectProperties pegRecord;
    std::unique_ptr<InventoryObject> crate;
    std::unique_ptr<InventoryObject> pegs[2];
    std::unique_ptr<InventoryGrid> backpack;
};
Objects& TheObjects() {
    static Objects objects;
    return objects;
}

// The backpack's first slot and the crate's target: cell (2, 1).
constexpr uint32_t kBackpackFirstSlot = 6;
constexpr uint32_t kCrateColumn = 2;
constexpr uint32_t kCrateRow = 1;

// "inventorydrag free|blocked": the crate dragged over the light armour
// page's backpack grid, the drag manager told the target as the inventory
// window tells it.  The grid lists no items, so the highlight cells show
// as they lie under the grid.
bool ShowInventoryDrag(HUD& hud, Objects& objects, std::istringstream& in, std::string& error) {
    std::string kind;
    if (!(in >> kind) || (kind != "free" && kind != "blocked")) {
        error = "inventorydrag needs free or blocked";
        return false;
    }
    HUDDragAndDropManager* drag = hud.GetDragAndDropManager();
    UIPage* page = hud.GetPage();
    auto* inventory =
        page != nullptr
            ? static_cast<UIPage*>(page->GetObjectFromPathTyped("Inventory", UITypeId::Page))
            : nullptr;
    auto* armour = inventory != nullptr ? static_cast<UIPage*>(inventory->GetObjectFromPathTyped(
                                              "SoldierLightArmor", UITypeId::Page))
                                        : nullptr;
    auto* grid =
        armour != nullptr
            ? static_cast<UIGrid*>(armour->GetObjectFromPathTyped("backpack", UITypeId::Grid))
            : nullptr;
    if (drag == nullptr || grid == nullptr) {
        error = "the hud page has no Inventory.SoldierLightArmor.backpack grid";
        return false;
    }
    inventory->SetVisible(true);
    armour->SetVisible(true);
    const UIPoint cells = grid->GetCellCount();
    const auto columns = static_cast<uint32_t>(cells.x);
    objects.backpack = std::make_unique<InventoryGrid>();
    if (!objects.backpack->Init(kBackpackFirstSlot, columns, static_cast<uint32_t>(cells.y))) {
        error = "the backpack grid has no cells";
        return false;
    }
    objects.soldierRecord.typeName = InternName("avatar");
    objects.soldier = std::make_unique<Avatar>(&objects.soldierRecord, 1);
    objects.crateRecord.typeName = InternName("sample_crate");
    objects.crateRecord.iconWidth = 2;
    objects.crateRecord.iconHeight = 2;
    objects.crate = std::make_unique<InventoryObject>(&objects.crateRecord, 2);
    const uint32_t target = kBackpackFirstSlot + kCrateRow * columns + kCrateColumn;
    if (kind == "blocked") {
        // One in the crate's top left cell, one in its bottom right.
        objects.pegRecord.typeName = InternName("sample_peg");
        objects.pegRecord.iconWidth = 1;
        objects.pegRecord.iconHeight = 1;
        const uint32_t places[2] = {target, target + columns + 1};
        for (int i = 0; i < 2; ++i) {
            objects.pegs[i] =
                std::make_unique<InventoryObject>(&objects.pegRecord, static_cast<uint16_t>(3 + i));
            if (!objects.backpack->Place(objects.pegs[i].get(), places[i])) {
                error = "a blocking item did not fit the backpack";
                return false;
            }
        }
    }
    drag->SetDraggedObject(objects.crate.get());
    drag->SetDropContainer(objects.soldier.get());
    drag->SetDropGrid(objects.backpack.get());
    drag->SetDropSlot(static_cast<int32_t>(target));
    drag->SetTargetGrid(grid);
    drag->RefreshDropTarget();
    drag->SetTargetGrid(nullptr);
    if (drag->GetCellsInUse().size() != 4) {
        error = "the drag painted " + std::to_string(drag->GetCellsInUse().size()) +
                " cells, not the crate's four";
        return false;
    }
    return true;
}

}  // namespace

bool RunActiveItemsLine(HUD& hud, const std::string& word, std::istringstream& in,
                        std::string& error) {
    Objects& objects = TheObjects();
    if (word == "inventorydrag") {
        return ShowInventoryDrag(hud, objects, in, error);
    }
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
