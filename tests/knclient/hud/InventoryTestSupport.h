#pragma once
// The inventory tests' parts: the HUD kit with a player soldier in armour
// (medium: a six-column backpack and no left back holster; heavy: ten
// columns and every holster) and the sample items.
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/hud/views/InventoryOverlay.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UIGrid.h"

namespace hudtest {

class InventoryFixture : public HUDFixture {
protected:
    static constexpr uint32_t kFirst = 6;
    static constexpr int32_t kToggleInventoryAction = 80;

    InventoryFixture() {
        objects.makeInventoryGrids = true;
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"olmmed",
             {{"type", "armor"},
              {"armortype", "med_armor"},
              {"inventory_x_dim", "6"},
              {"inventory_y_dim", "6"},
              {"hasrighthipholster", "true"},
              {"haslefthipholster", "true"},
              {"hasrightbackholster", "true"},
              {"hasleftbackholster", "false"}}},
            {"olhev",
             {{"type", "armor"},
              {"armortype", "heavy"},
              {"inventory_x_dim", "10"},
              {"inventory_y_dim", "6"},
              {"hasrighthipholster", "true"},
              {"haslefthipholster", "true"},
              {"hasrightbackholster", "true"},
              {"hasleftbackholster", "true"}}},
            {"rifle",
             {{"type", "inventoryobject"},
              {"icon_width", "2"},
              {"icon_height", "3"},
              {"fitsinbackholster", "true"},
              {"can_pickup", "true"}}},
            {"launcher",
             {{"type", "inventoryobject"},
              {"icon_width", "2"},
              {"icon_height", "3"},
              {"fitsinbackholster", "true"},
              {"uses_two_back_holsters", "true"}}},
            {"medkit",
             {{"type", "inventoryobject"},
              {"icon_width", "1"},
              {"icon_height", "1"},
              {"stack_size_max", "5"}}},
            {"box",
             {{"type", "inventoryobject"},
              {"icon_width", "2"},
              {"icon_height", "2"},
              {"can_pickup", "false"}}},
            {"badge",
             {{"type", "inventoryobject"},
              {"icon_width", "1"},
              {"icon_height", "1"},
              {"nodrop", "true"}}},
        });
        player = MakePlayer(10);
        player->SetEmpire(1);
        player->SetSex(1);
        player->SetExosuit(1, 0);
        drag = hud->GetDragAndDropManager();
    }

    // An item of the record in the player's slot.
    InventoryObject* Carry(const char* type, uint16_t guid, uint32_t slot, int32_t quantity = 1) {
        auto* item = dynamic_cast<InventoryObject*>(objects.Create(type, guid));
        EXPECT_NE(item, nullptr) << type;
        if (item != nullptr) {
            item->SetQuantity(quantity);
            player->AddChild(item, slot);
            EXPECT_EQ(item->GetParent(), player) << type << " in slot " << slot;
        }
        return item;
    }
    // The player's inventory window, opened as the "I" key does.
    InventoryOverlay* OpenInventory() {
        ui->ExecuteKeyCommand(kToggleInventoryAction);
        if (!hud->IsInventoryOpen()) {
            return nullptr;
        }
        // The open view of the player is taken back as it stands.
        return dynamic_cast<InventoryOverlay*>(
            hud->OpenObjectView(player, HUDView::kModeInventory));
    }
    // A mouse message on the widget at the point (its own coordinates).
    static void Mouse(InventoryOverlay* window, UIWidget* widget, UIMessage::Kind kind,
                      UIPoint at) {
        UIMessage message;
        message.kind = kind;
        message.location = at;
        (void)window->OnMessage(widget, message);
    }
    // The centre of backpack cell (column, row) in the grid's coordinates.
    static UIPoint Cell(int32_t column, int32_t row) {
        return UIPoint(column * 24 + 12, row * 24 + 12);
    }

    Avatar* player = nullptr;
    HUDDragAndDropManager* drag = nullptr;
};

}  // namespace hudtest
