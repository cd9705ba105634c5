/*
 * Mirrors an avatar's inventory, shortcuts and favorites into interface data and keeps them
 * current by observing the avatar and the items in its slots. BindAvatar moves the observers to a
 * new avatar and refreshes everything once; from then on NotifyObjectChanged maps each message
 * code to the refresh it needs. The inventory is not patched: RefreshInventoryIcons clears the
 * data source and rebuilds a row per drawn child. Observers are registered through the object's
 * own manager, so mAvatar must still point to the old avatar when they are removed.
 */
#include "knclient/hud/views/AvatarViewer.h"

#include <cstdio>
#include <string>

#include "core/FileLocal.h"
#include "core/text/TextConversion.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"

namespace {
namespace FILE_LOCAL {

// One table serves both adding and removing the observers, which keeps the two in step. A code
// added here also needs a case in NotifyObjectChanged, or its message falls through to the
// default.
constexpr uint32_t kAvatarCodes[] = {GameObject_ChildAdded,
                                     GameObject_ChildRemoved,
                                     GameObject_ChildMoved,
                                     GameObject_Deleting,
                                     GameObject_ParentChanged,
                                     Avatar_ShortcutChanged,
                                     Avatar_ShortcutBankChanged,
                                     Avatar_ImplantStateChanged,
                                     Avatar_ImplantChanged,
                                     Avatar_ImplantEnabled,
                                     Avatar_ImplantProbationChanged,
                                     Avatar_ArmorChanged,
                                     Avatar_InventoryFavoritesChanged,
                                     Avatar_VehicleFavoritesChanged,
                                     Avatar_BFMFavoritesChanged};
// Observed on the items themselves, so in these messages the subject is the item and not the
// avatar.
constexpr uint32_t kItemCodes[] = {InventoryObject_QuantityChanged, InventoryObject_InTradeChanged};
// Slots 0 to 5 are holsters and slots from 250 are hands. The knife's slot 4 lies among the
// holsters, so it is placed like them and differs only in its template.
constexpr uint32_t kHolsterSlots = 6;
constexpr uint32_t kHandSlot = 250;
constexpr uint32_t kKnifeSlot = 4;

std::u16string Pair(int32_t a, int32_t b) {
    // Two 32-bit numbers with signs, the comma and the terminator take at most 24 characters, so
    // nothing is cut off.
    char buffer[48];
    (void)std::snprintf(buffer, sizeof(buffer), "%d,%d", a, b);
    return ToWideString(buffer);
}

}  // namespace FILE_LOCAL
}  // namespace

void AvatarViewer::WatchAvatar(bool on) {
    GameObjectManager* manager = mAvatar != nullptr ? mAvatar->GetManager() : nullptr;
    if (manager == nullptr) {
        return;
    }
    for (uint32_t code : FILE_LOCAL::kAvatarCodes) {
        if (on) {
            manager->AddObjectObserver(this, mAvatar, code);
        } else {
            manager->RemoveObjectObserver(this, mAvatar, code);
        }
    }
}

void AvatarViewer::WatchItem(GameObject* item, bool on, bool ammunition) {
    // Empty slots arrive here as null and are skipped, which lets BindAvatar pass every slot's
    // child without testing it.
    GameObjectManager* manager = item != nullptr ? item->GetManager() : nullptr;
    if (manager == nullptr) {
        return;
    }
    for (uint32_t code : FILE_LOCAL::kItemCodes) {
        if (on) {
            manager->AddObjectObserver(this, item, code);
        } else {
            manager->RemoveObjectObserver(this, item, code);
        }
    }
    // Grenades held when the avatar is bound also report their ammunition.
    if (on && ammunition && item->IsKindOf(ObjectClassId::HandGrenade)) {
        manager->AddObjectObserver(this, item, Weapon_AmmunitionChanged);
    }
}

void AvatarViewer::BindAvatar(GameObject* avatar) {
    // WatchAvatar works on mAvatar, so the old observers have to be removed before the pointer
    // changes and the new ones added after it.
    WatchAvatar(false);
    mAvatar = avatar;
    WatchAvatar(true);
    if (mAvatar != nullptr) {
        const uint32_t end = mAvatar->GameObject::GetSlotCount();
        for (uint32_t slot = 0; slot < end; ++slot) {
            WatchItem(mAvatar->GetChildAt(slot), true, true);
        }
    }
    // Runs for a null avatar too, which is how unbinding empties the inventory.
    RefreshInventoryIcons(nullptr);
    RefreshShortcuts(nullptr);
    RefreshInventoryFavorites();
    RefreshVehicleFavorites();
    RefreshBFMFavorites();
}

void AvatarViewer::RefreshInventoryIcons(const GameObject* excluded) {
    if (mInventory == nullptr) {
        return;
    }
    // Cleared before the avatar is tested, so that without an avatar no old rows remain.
    mInventory->Clear();
    if (mAvatar == nullptr) {
        return;
    }
    const InventoryGrid* layout = mAvatar->GetInventoryGrid();
    // The whole slot table: an avatar counts only its holsters as its slots.
    const uint32_t end = mAvatar->GameObject::GetSlotCount();
    for (uint32_t slot = 0; slot < end; ++slot) {
        GameObject* child = mAvatar->GetChildAt(slot);
        if (child == nullptr || child == excluded) {
            continue;
        }
        int32_t x = 0;
        int32_t y = 0;
        // Holsters stay in column 0 and take their row from HolsterRow.
        if (slot < FILE_LOCAL::kHolsterSlots) {
            y = HolsterRow(static_cast<int32_t>(slot));
        } else if (slot >= FILE_LOCAL::kHandSlot) {
            // Hand slots are placed ten rows apart: slot 250 gives row 33 and slot 251 gives row
            // 43.
            y = 10 * static_cast<int32_t>(slot) - 2467;
        } else if (layout != nullptr && layout->GetWidth() != 0 && slot >= layout->GetFirstSlot()) {
            // The cell number is split into column and row. With a first slot of 6 and a width of
            // 9, slot 26 has offset 20, hence column 2 and row 2. The condition above rules out a
            // division by zero and an unsigned wrap for slots before the grid.
            const uint32_t offset = slot - layout->GetFirstSlot();
            x = static_cast<int32_t>(offset % layout->GetWidth());
            y = static_cast<int32_t>(offset / layout->GetWidth());
        } else {
            continue;  // neither a holster, a hand nor a cell: nothing to draw
        }
        UIRef<UIData> row = MakeUIRef<UIData>();
        row->SetId(child->GetGuid());
        (void)row->SetProperty("L", FILE_LOCAL::Pair(x, y));
        // A child that is not an inventory object has no icon size to ask for, so it is drawn as a
        // single cell below.
        const auto* item = child->IsKindOf(InventoryGrid::kInventoryObjectTypeId)
                               ? As<const InventoryObject>(child)
                               : nullptr;
        if (item != nullptr) {
            const int32_t width = item->GetIconWidth();
            const int32_t height = item->GetIconHeight();
            (void)row->SetProperty("E", FILE_LOCAL::Pair(width, height));
            // The icon templates are named height first.
            char buffer[48];
            (void)std::snprintf(buffer, sizeof(buffer), "/Icons.%dx%d", height, width);
            (void)row->SetProperty("T", slot == FILE_LOCAL::kKnifeSlot
                                            ? std::u16string(u"/Icons.knife")
                                            : ToWideString(buffer));
            // The property is set only from two upwards, so a single item carries no number.
            if (item->GetQuantity() >= 2) {
                (void)row->SetProperty("qty", ToWideString(std::to_string(item->GetQuantity())));
            }
        } else {
            (void)row->SetProperty("E", u"1,1");
            (void)row->SetProperty("T", u"/Icons.1x1");
        }
        (void)row->SetProperty("guid", ToWideString(std::to_string(child->GetGuid())));
        // The class name may be null, and building a std::string from a null pointer is undefined;
        // an empty name stands in, and the tooltip key is then just "@".
        const StringRef name = child->GetClassName();
        row->SetName(name.IsNull() ? "" : name.c_str());
        (void)row->SetProperty("tooltip",
                               ToWideString("@" + std::string(name.IsNull() ? "" : name.c_str())));
        (void)row->SetProperty("handvisible", u"false");
        (void)row->SetProperty("isDestroyed", u"false");
        (void)mInventory->AddChild(row.Get());
    }
}

void AvatarViewer::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr || mAvatar == nullptr) {
        return;
    }
    switch (message->mCode) {
        case GameObject_ChildAdded:
            if (message->mSubject == mAvatar) {
                WatchItem(static_cast<GameObjectChildAddedMessage*>(message)->mChild, true);
                RefreshInventoryIcons(nullptr);
                RefreshShortcuts(nullptr);
            }
            break;
        case GameObject_ChildRemoved:
            if (message->mSubject == mAvatar) {
                GameObject* child = static_cast<GameObjectChildRemovedMessage*>(message)->mChild;
                // The observers go as soon as the child leaves, so later changes to an item the
                // avatar no longer holds do not trigger refreshes.
                WatchItem(child, false);
                // The child may still sit in its slot while the notice runs:
                // neither the grid nor the bar's counts may show it.
                RefreshInventoryIcons(child);
                RefreshShortcuts(child);
            }
            break;
        // No test of the subject in this group, because the item codes arrive with the item as
        // subject; comparing it with mAvatar would drop them.
        case GameObject_ChildMoved:
        case InventoryObject_QuantityChanged:
        case InventoryObject_InTradeChanged:
        case Weapon_AmmunitionChanged:
            RefreshInventoryIcons(nullptr);
            RefreshShortcuts(nullptr);
            break;
        // These changes affect the shortcut bar but not which item sits in which slot, so the
        // inventory rows are left alone.
        case GameObject_ParentChanged:
        case Avatar_ArmorChanged:
        case Avatar_ImplantStateChanged:
        case Avatar_ImplantChanged:
        case Avatar_ImplantEnabled:
        case Avatar_ImplantProbationChanged:
        case Avatar_ShortcutChanged:
        case Avatar_ShortcutBankChanged:
            if (message->mSubject == mAvatar) {
                RefreshShortcuts(nullptr);
            }
            break;
        case Avatar_InventoryFavoritesChanged:
            if (message->mSubject == mAvatar) {
                RefreshInventoryFavorites();
            }
            break;
        case Avatar_VehicleFavoritesChanged:
            if (message->mSubject == mAvatar) {
                RefreshVehicleFavorites();
            }
            break;
        case Avatar_BFMFavoritesChanged:
            if (message->mSubject == mAvatar) {
                RefreshBFMFavorites();
            }
            break;
        case GameObject_Deleting:
            if (message->mSubject == mAvatar) {
                // Has to come before the pointer is cleared, since WatchAvatar reaches the manager
                // through it. With mAvatar null, further notices return at the top until the next
                // BindAvatar.
                WatchAvatar(false);
                mAvatar = nullptr;
            }
            break;
        default:
            break;
    }
}
