/*
 * Drives the equipment terminal's list screen by filling in the hooks of TerminalListScreen.
 * ChooseTab picks the first tab, IsEntryAvailable judges each row, and UpdateBuyButton and
 * CheckPurchase decide whether a purchase may go ahead. In the armour tab the row itself carries
 * state: IsEntryAvailable stores a purchaseID there, which PurchaseValue and IsWornArmor read
 * back. Once a second OnSecond renews the delay texts, and the favourites' availability is judged
 * from those texts, so the timers have to be refreshed before RefreshFavorites runs.
 */
#include "knclient/terminals/OrderTerminalUI.h"

#include <array>
#include <string>

#include "core/GameClock.h"
#include "core/text/TextConversion.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/objects/terminals/ClientOrderTerminal.h"
#include "knclient/terminals/TerminalWidgets.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/ArmorProperties.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/items/InventoryObjectProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knobjects/shared/weapons/WeaponProperties.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIListbox.h"

namespace {
namespace FILE_LOCAL {

// FindHolster tries slots 0 to 5 in this order, so a lower slot wins when several would take the
// item.
constexpr uint32_t kHolsterCount = 6;

// The holster an offline purchase goes into; false when none fits.
bool FindHolster(Avatar& avatar, InventoryObject& item, GameObjectManager& objects,
                 uint32_t& slot) {
    // The first slot that suits both the item and the avatar ends the search. On failure the
    // caller's slot stays untouched, and BuyOffline then turns to the inventory grid.
    for (uint32_t i = 0; i < kHolsterCount; ++i) {
        if (!item.FitsHolster(i) || !avatar.HasHolster(i)) {
            continue;
        }
        // This test comes before the occupied check below, because a filled knife slot does not
        // stop the purchase. The old knife is destroyed at once, so the caller should be ready to
        // place the new item in the slot it gets back.
        if (i == Avatar::kKnifeSlot) {
            // The knife slot is always taken: its old knife goes.
            if (GameObject* old = avatar.GetSlotObject(i)) {
                objects.DestroyGameObject(old, true);
            }
            slot = i;
            return true;
        }
        if (avatar.GetSlotObject(i) != nullptr) {
            continue;
        }
        // Slots 2 and 3 are the two back holsters and depend on each other. For i = 2 the partner
        // is slot 3, and for i = 3 it is slot 2; other slots have no partner.
        const bool back = i == 2 || i == 3;
        const bool partnerTaken = back && avatar.GetSlotObject(i == 2 ? 3 : 2) != nullptr;
        // With the partner occupied, only a one-holster item fits, and only if the item already
        // there does not claim both holsters. With the partner free, or for a slot off the back,
        // an item that needs two holsters fits only an avatar that has both.
        const bool fits = partnerTaken
                              ? !item.UsesTwoBackHolsters() && !avatar.HasTwoHolsterBackItem()
                              : !item.UsesTwoBackHolsters() || avatar.HasBothBackHolsters();
        if (fits) {
            slot = i;
            return true;
        }
    }
    return false;
}

}  // namespace FILE_LOCAL
}  // namespace

// The layout is static because the constructor hands it to the base class before this object
// exists. Names given here are widget paths below the page, and BindWidgets builds the remaining
// paths from listPage and listName.
ListScreenLayout OrderTerminalUI::Layout() {
    ListScreenLayout layout;
    layout.page = "EquipmentTerminal";
    layout.listPage = "OrderPage";
    layout.listName = "OrderTerminal";
    layout.tabs = {{"WeaponTab", kWeapons},
                   {"ArmorTab", kArmor},
                   {"EquipmentTab", kEquipment},
                   {"VehicleAmmoTab", kVehicleAmmo},
                   {"FavoritesTab", kFavorites}};
    layout.frameRects = {"BorderRect", "OrderPage.ListboxRect", "FavoritesPage.ListboxRect"};
    layout.clockCategory = 4;
    // The distance is squared: OnClock compares it with dx*dx + dy*dy + dz*dz, so 25 closes the
    // screen once the avatar is more than 5 units away.
    layout.distanceSquared = 25.0f;
    layout.grid.widthRule = IconWidthRule::kGrid;
    // With this set, item rows get a delay text, and rows that cannot be bought get an "available"
    // key of "false". UpdateBuyButton and RefreshPurchaseTimers work with those keys.
    layout.grid.purchaseKeys = true;
    layout.movesToOpenPosition = false;
    layout.centresPointer = true;
    layout.closesViewsOnHide = true;
    layout.favoritesKind = 0;
    layout.favoritesTab = kFavorites;
    layout.favoriteSlots = 10;
    layout.saveKey = "@SaveInventoryFavorite";
    layout.deleteKey = "@ConfirmDeleteInventoryFavorite";
    layout.loadedKey = "@InventoryFavoriteLoaded";
    // TerminalListScreen also tests this flag in NotifyObjectChanged, where it makes a new knife
    // or a change of armour refill the rows. Without it, IsEntryAvailable's verdict on knives and
    // suits would go stale while the screen is open.
    layout.errorSoundOnRefusedDoubleClick = true;
    layout.favoritesNeedAvailable = true;
    layout.holstersOnLoad = true;
    return layout;
}

OrderTerminalUI::OrderTerminalUI(const ClientContext& context, GameObject* terminal)
    : TerminalListScreen(context, terminal, Layout()) {}

// Besides choosing a tab, this disables and fades the tabs a virtual reality zone does not allow.
// OnShow enables every bound tab just before the call, so a restriction from an earlier showing
// does not linger.
int32_t OrderTerminalUI::ChooseTab() {
    Avatar* avatar = GetAvatar();
    SessionFace* game = HUDSession();
    if (avatar == nullptr || game == nullptr) {
        return GetSelectedTab();
    }
    // Without an avatar or a session the current tab stays as it is and no tab is disabled.
    const int32_t zone = game->GetZone();
    auto disable = [this](int32_t tab) {
        if (UICheckbox* button = FindTab(tab)) {
            button->SetEnabled(false);
            button->SetOpacity(0.5f);
        }
    };
    if (IsVRShootingZone(zone)) {
        disable(kVehicleAmmo);
        return kWeapons;
    }
    if (IsVRDrivingZone(zone)) {
        for (int32_t tab : {kWeapons, kArmor, kEquipment, kFavorites}) {
            disable(tab);
        }
        return kVehicleAmmo;
    }
    return avatar->HasInventoryFavorites() ? kFavorites : kWeapons;
}

// Only an armour row has a purchase number; for the other tabs, or an armour row without the key,
// the value is 0.
uint32_t OrderTerminalUI::PurchaseValue() const {
    UIData* row = GetSelectedRow();
    int32_t id = 0;
    if (GetSelectedTab() == kArmor && row != nullptr && row->GetPropertyInteger("purchaseID", id)) {
        return static_cast<uint32_t>(id);
    }
    return 0;
}

// The answer depends on the open tab as well as on the entry, so rows have to be refilled after
// the tab changes.
bool OrderTerminalUI::IsEntryAvailable(const TerminalItem& entry, UIData& row) {
    Avatar* avatar = GetAvatar();
    if (avatar == nullptr) {
        return true;
    }
    // The row keeps the entry's subtype as its purchaseID even when the suit is unavailable. A
    // suit is unavailable exactly when its subtype equals the avatar's exosuit type: with type 3
    // worn, the row of subtype 3 is refused and subtype 4 passes.
    if (GetSelectedTab() == kArmor) {
        (void)row.SetProperty("purchaseID", ToWideString(std::to_string(entry.subtype)));
        return entry.subtype != avatar->GetExosuitType();
    }
    if (GetSelectedTab() == kWeapons) {
        PropertiesManager* properties = PropertiesManager::Instance();
        WeaponProperties* weapon =
            properties != nullptr ? properties->FindWeaponProperties(entry.typeName) : nullptr;
        GameObject* knife = avatar->GetSlotObject(kKnifeSlot);
        // A melee weapon is refused only when the knife slot already holds an object of the same
        // class; a different knife may still be bought and would replace it.
        if (weapon != nullptr && weapon->TestWeaponFlag(WeaponProperties::kMelee) &&
            knife != nullptr && knife->GetClassName() == entry.typeName) {
            return false;
        }
    }
    return true;
}

// The id starts at -1 but is compared only when the row really has a purchaseID, so a row without
// the key never counts as worn.
bool OrderTerminalUI::IsWornArmor(const UIData& row) const {
    Avatar* avatar = GetAvatar();
    int32_t id = -1;
    return avatar != nullptr && row.GetPropertyInteger("purchaseID", id) &&
           id == avatar->GetExosuitType();
}

void OrderTerminalUI::UpdateBuyButton() {
    UIButton* buy = GetBuyButton();
    if (buy == nullptr) {
        return;
    }
    UIData* row = GetSelectedRow();
    Avatar* avatar = GetAvatar();
    // The null tests come first because the later terms and the armour branch use the row and the
    // avatar. A selected sub-item skips the test of the row's "available" flag, since that flag
    // was decided for the row's main item alone.
    bool enabled = avatar != nullptr && GetTerminal() != nullptr && row != nullptr &&
                   !terminalwidgets::ReadFlag(row, "IsHeading", true) &&
                   (HasSubItemSelected() || terminalwidgets::ReadFlag(row, "available", true));
    if (enabled && GetSelectedTab() == kArmor) {
        // A worn suit normally cannot be bought again. An avatar whose armour type is
        // kHeavyExosuit is exempt, and its button stays enabled even on the row of its own suit.
        enabled = avatar->GetArmorType() == kHeavyExosuit || !IsWornArmor(*row);
    } else if (GetSelectedTab() == kFavorites) {
        enabled = false;
    }
    buy->SetEnabled(enabled);
}

// Zero means there is no reason to refuse, which includes the cases where nothing is selected or
// the item has no properties. A caller cannot take 0 as proof that there is something to buy.
int32_t OrderTerminalUI::CheckPurchase() {
    Avatar* avatar = GetAvatar();
    PropertiesManager* properties = PropertiesManager::Instance();
    const std::string& name = GetSelectedItem();
    if (avatar == nullptr || GetTerminal() == nullptr || GetSelectedTab() == kFavorites ||
        GetSelectedRow() == nullptr || properties == nullptr || name.empty()) {
        return 0;
    }
    const StringRef item = InternName(name.c_str());
    // Armour is looked up in its own table and leaves here, so the rank and inventory checks below
    // never see it. CanUseObject fills awardsOnly, which chooses between code 52 for a missing
    // award and code 6 for a missing certification.
    if (GetSelectedTab() == kArmor) {
        ArmorProperties* armor = properties->FindArmorProperties(item);
        bool awardsOnly = false;
        if (armor == nullptr || avatar->CanUseObject(armor, &awardsOnly)) {
            return 0;
        }
        return awardsOnly ? kErrorAwardRequired : kErrorCertification;
    }
    // The later check overwrites the earlier one. With rank 1, a required rank of 3 and an
    // unusable item, code becomes 47 and then 13, and 13 is returned.
    int32_t code = 0;
    WeaponProperties* weapon = properties->FindWeaponProperties(item);
    if (weapon != nullptr && avatar->GetCommandRank() < weapon->requiredCommandRank) {
        code = kErrorCommandExperience;
    }
    // A missing certification outranks a missing command rank.
    InventoryObjectProperties* inventory = properties->FindInventoryObjectProperties(item);
    if (inventory != nullptr && !avatar->CanUseObject(inventory)) {
        code = kErrorItemNotAvailable;
    }
    return code;
}

// Carries out the purchase locally: the object is made, filled, and then either placed on the
// avatar or destroyed. Armour creates no object and only changes the exosuit.
void OrderTerminalUI::BuyOffline() {
    Avatar* avatar = GetAvatar();
    SessionFace* game = HUDSession();
    GameObjectManager* objects = SessionObjects();
    if (avatar == nullptr || game == nullptr || objects == nullptr) {
        return;
    }
    if (GetSelectedTab() == kArmor) {
        avatar->SetExosuit(static_cast<int32_t>(PurchaseValue()), 0);
        return;
    }
    GameObject* made =
        game->CreateLocalObject(0, GetSelectedItem().c_str(), Vector3d(), {0, 0, 0}, false);
    auto* item = As<InventoryObject>(made);
    if (made == nullptr) {
        return;
    }
    // A stackable item arrives as a full stack. Only other items are tested for being a weapon,
    // which then gets its standard ammunition.
    if (item != nullptr && item->GetStackSizeMax() > 1) {
        item->SetQuantity(item->GetStackSizeMax());
    } else if (made->IsKindOf(ObjectClassId::Weapon)) {
        static_cast<Weapon*>(made)->CreateStandardAmmo(false);
    }
    uint32_t slot = 0;
    bool placed = false;
    // The empire check precedes the holster search because that search may destroy the old knife;
    // a forbidden item must not cost the avatar its knife.
    if (avatar->IsItemAllowedForEmpire(made, false)) {
        placed = item != nullptr && FILE_LOCAL::FindHolster(*avatar, *item, *objects, slot);
        // The grid is the second choice, and FindPlacement supplies the slot that AddChild uses
        // below.
        if (!placed && avatar->GetInventoryGrid() != nullptr) {
            placed = avatar->GetInventoryGrid()->FindPlacement(made, -1, slot);
        }
    }
    if (placed) {
        avatar->AddChild(made, slot);
    } else {
        // An object that found no place has no parent here, so it is destroyed rather than left
        // behind.
        objects->DestroyGameObject(made, true);
    }
}

bool OrderTerminalUI::IsFavoriteLoadable(UIData& row) const {
    return terminalwidgets::ReadFlag(&row, "available", false);
}

// Only rows marked as items are touched; headings have no delay. The avatar stores the second at
// which a delay ends, so the remaining time is worked out anew on each call.
void OrderTerminalUI::RefreshPurchaseTimers() {
    Avatar* avatar = GetAvatar();
    UIListbox* list = GetItemListbox();
    UIDataSource* rows = list != nullptr ? list->GetDataSource() : nullptr;
    if (avatar == nullptr || rows == nullptr) {
        return;
    }
    const uint32_t now = Context().clock.wallSeconds;
    UIObjectList children;
    rows->GetChildren(children);
    for (UIBaseObject* child : children) {
        if (!terminalwidgets::ReadFlag(static_cast<UIData*>(child), "IsItem", false)) {
            continue;
        }
        const uint32_t end = avatar->GetPurchaseTimer(InternName(child->GetName().c_str()));
        std::u16string time;
        // Both values are unsigned, so the subtraction is made only while the end lies ahead: end
        // 1000 and now 940 leave 60 seconds. Once end equals now, the text becomes empty.
        if (end > now) {
            char16_t buffer[32] = {};
            time = FormatDuration(buffer, end - now, true);
        }
        std::u16string old;
        // The property is written only if it is missing or different, so rows without a running
        // delay are not set again every second.
        if (!child->GetProperty("time", old) || old != time) {
            (void)child->SetProperty("time", time);
        }
    }
}

void OrderTerminalUI::OnSecond() {
    // Tabs 0 to 2 show purchase delays in their rows, and the vehicle ammunition tab does nothing
    // here. The favourites are judged again only when a delay has just run out, because until then
    // their availability has not changed through time.
    if (GetSelectedTab() <= kEquipment) {
        RefreshPurchaseTimers();
    } else if (GetSelectedTab() == kFavorites && RefreshFavoriteTimers()) {
        RefreshFavorites();
    }
}

std::string OrderTerminalUI::WornModelName() const {
    Avatar* avatar = GetAvatar();
    std::string model;
    if (avatar != nullptr) {
        (void)GetAvatarModelName(avatar->GetEmpire(), avatar->GetExosuitType(), avatar->GetSex(),
                                 model, avatar->GetWeaponLoadoutId());
    }
    return model;
}

// Compares suits by model name. The "time" text serves as the mark of a running delay, so it has
// to be current before this runs; UpdateTabs and OnSecond both refresh the timers first.
void OrderTerminalUI::RefreshFavorites() {
    Avatar* avatar = GetAvatar();
    UIDataSource* rows = GetFavoritesDataSource();
    if (avatar == nullptr || rows == nullptr) {
        return;
    }
    const std::string worn = WornModelName();
    // If the client terminal is of another class this is null, and only favourites in the worn
    // suit remain available.
    auto* terminal = dynamic_cast<ClientOrderTerminal*>(GetClientTerminal());
    const terminalwidgets::AvailabilityColours colours(Context().colours);
    UIObjectList children;
    rows->GetChildren(children);
    for (UIBaseObject* child : children) {
        auto* row = static_cast<UIData*>(child);
        std::string armor;
        std::u16string time;
        // A suit without a model name reads as an empty name.
        (void)row->GetPropertyNarrow("armorType", armor);
        (void)row->GetProperty("time", time);
        bool available = false;
        // An empty favourite stays unavailable even if its missing armour name equals an empty
        // worn name. For a filled one, the worn suit counts whatever delay is running, while
        // another suit must be offered and free of delay.
        if (!terminalwidgets::ReadFlag(row, "isEmpty", true)) {
            available = armor == worn || (terminal != nullptr &&
                                          terminal->OffersArmor(armor, avatar) && time.empty());
        }
        colours.Mark(*row, available);
    }
    UpdateFavoriteButtons();
}

// Answers true only on the change from a shown delay to none. The text is cleared in the same
// step, so the next call does not report the same delay again.
bool OrderTerminalUI::RefreshFavoriteTimers() {
    Avatar* avatar = GetAvatar();
    UIDataSource* rows = GetFavoritesDataSource();
    if (avatar == nullptr || rows == nullptr || GetSelectedTab() != kFavorites) {
        return false;
    }
    const uint32_t now = Context().clock.wallSeconds;
    bool ranOut = false;
    UIObjectList children;
    rows->GetChildren(children);
    for (UIBaseObject* child : children) {
        std::string armor;
        // A favourite without an armour name has no timer to look up and keeps its row unchanged.
        if (!child->GetPropertyNarrow("armorType", armor) || armor.empty()) {
            continue;
        }
        const uint32_t end = avatar->GetPurchaseTimer(InternName(armor.c_str()));
        std::u16string old;
        (void)child->GetProperty("time", old);
        if (end > now) {
            char16_t buffer[32] = {};
            (void)child->SetProperty("time", FormatDuration(buffer, end - now, true));
        } else if (!old.empty()) {
            (void)child->SetProperty("time", u"");
            ranOut = true;
        }
    }
    return ranOut;
}
