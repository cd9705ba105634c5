/*
 * Adapts the shared terminal list screen to a single list that is filled only at a shield
 * generator, and supplies the purchase made in the local session. BuyOffline passes the selected
 * item's name to BuyIntoInventory, which creates the object there and hands it to the player's
 * avatar.
 */
#include "knclient/terminals/AmmoTerminalUI.h"

#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIListbox.h"

void BuyIntoInventory(const std::string& itemName) {
    SessionFace* game = HUDSession();
    auto* avatar = game != nullptr ? As<Avatar>(game->GetPlayerObject()) : nullptr;
    GameObjectManager* objects = HUDView::SessionObjects();
    if (avatar == nullptr || objects == nullptr) {
        return;
    }
    // The object has to exist before room is sought, because both the empire check and
    // FindPlacement take the object itself. From here on it must either become the avatar's child
    // or be destroyed.
    GameObject* made = game->CreateLocalObject(0, itemName.c_str(), Vector3d(), {0, 0, 0}, false);
    if (made == nullptr) {
        return;
    }
    // An item whose stack maximum is 1 keeps the quantity it was created with; one with a maximum
    // of 50 gets 50.
    if (auto* item = As<InventoryObject>(made); item != nullptr && item->GetStackSizeMax() > 1) {
        item->SetQuantity(item->GetStackSizeMax());
    }
    uint32_t slot = 0;
    // FindPlacement fills in the slot that AddChild uses, so it has to run, and succeed, before
    // the object is added.
    if (avatar->IsItemAllowedForEmpire(made, false) && avatar->GetInventoryGrid() != nullptr &&
        avatar->GetInventoryGrid()->FindPlacement(made, -1, slot)) {
        avatar->AddChild(made, slot);
    } else {
        objects->DestroyGameObject(made, true);
    }
}

ListScreenLayout AmmoTerminalUI::Layout() {
    ListScreenLayout layout;
    layout.page = "AmmoTerminal";
    layout.listPage = "AmmoPage";
    layout.listName = "AmmoTerminal";
    layout.tabs = {{"EquipmentTab", static_cast<int32_t>(kListIndex)}};
    layout.frameRects = {"BRearmRect", "AmmoPage.ListboxRect"};
    layout.clockCategory = 29;
    layout.grid.widthRule = IconWidthRule::kScaled;
    layout.grid.listEveryRow = true;
    return layout;
}

AmmoTerminalUI::AmmoTerminalUI(const ClientContext& context, GameObject* terminal)
    : TerminalListScreen(context, terminal, Layout()) {}

void AmmoTerminalUI::FillItemGrid() {
    GameObject* terminal = GetTerminal();
    if (terminal != nullptr && terminal->IsKindOf(ObjectClassId::ShieldGenerator)) {
        TerminalListScreen::FillItemGrid();
        return;
    }
    // Another kind of terminal offers nothing here.
    if (UIListbox* list = GetItemListbox(); list != nullptr && list->GetDataSource() != nullptr) {
        list->GetDataSource()->Clear();
    }
}

void AmmoTerminalUI::BuyOffline() {
    BuyIntoInventory(GetSelectedItem());
}
