/*
 * Fills in the shared list screen for vehicle ammunition and vehicle favourites. The layout names
 * the page and its widgets, ChooseTab picks the opening tab, CheckPurchase tests command rank
 * alone, and BuyOffline hands the selected item to the base class.
 */
#include "knclient/terminals/RearmTerminalUI.h"

#include "knclient/terminals/AmmoTerminalUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/weapons/WeaponProperties.h"
#include "ui/widgets/UIButton.h"

// No distance is set, so the default of ListScreenLayout applies; OnClock uses the terminal's own
// radius if that default is zero or less.
ListScreenLayout RearmTerminalUI::Layout() {
    ListScreenLayout layout;
    layout.page = "RearmTerminal";
    layout.listPage = "RearmPage";
    layout.listName = "RearmTerminal";
    // The first entry is the tab the base constructor starts with, and the numbers 3 and 4 are the
    // ones SetTab stores in the client terminal.
    layout.tabs = {{"VehicleAmmoTab", kVehicleAmmo}, {"FavoritesTab", kFavorites}};
    layout.frameRects = {"BRearmRect", "RearmPage.ListboxRect", "FavoritesPage.ListboxRect"};
    layout.clockCategory = 25;
    layout.grid.widthRule = IconWidthRule::kScaled;
    // Rows are listed even when their entry lacks the kAvailable bit.
    layout.grid.listEveryRow = true;
    layout.favoritesKind = 1;
    layout.favoritesTab = kFavorites;
    layout.favoriteSlots = 5;
    layout.saveKey = "@SaveVehicleFavorite";
    layout.deleteKey = "@ConfirmDeleteVehicleFavorite";
    layout.loadedKey = "@VehicleFavoriteLoaded";
    return layout;
}

RearmTerminalUI::RearmTerminalUI(const ClientContext& context, GameObject* terminal)
    : TerminalListScreen(context, terminal, Layout()) {}

// Without an avatar the ammunition tab is chosen, as it is for an avatar that has no vehicle
// favourites.
int32_t RearmTerminalUI::ChooseTab() {
    Avatar* avatar = GetAvatar();
    return avatar != nullptr && avatar->HasVehicleFavorites() ? kFavorites : kVehicleAmmo;
}

int32_t RearmTerminalUI::CheckPurchase() {
    Avatar* avatar = GetAvatar();
    PropertiesManager* properties = PropertiesManager::Instance();
    if (avatar == nullptr || GetTerminal() == nullptr || GetSelectedRow() == nullptr ||
        IsFavoritesTab() || properties == nullptr || GetSelectedItem().empty()) {
        return 0;
    }
    WeaponProperties* weapon =
        properties->FindWeaponProperties(InternName(GetSelectedItem().c_str()));
    // A rank equal to the requirement is enough: required 3 with rank 3 gives 0, with rank 2 it
    // gives 47. An item without weapon properties is not refused.
    return weapon != nullptr && weapon->requiredCommandRank > avatar->GetCommandRank()
               ? kErrorCommandExperience
               : 0;
}

void RearmTerminalUI::BuyOffline() {
    // The favourites tab has no item to buy, so the call does nothing there.
    if (GetSelectedTab() == kVehicleAmmo) {
        BuyIntoInventory(GetSelectedItem());
    }
}
