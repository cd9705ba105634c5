/*
 * Turns the items held in a container into data source rows and keeps those rows current from
 * object messages. Watch lists what already lies in the grid's slots, then subscribes to the
 * container; each listed item is also watched for its quantity and trade mark. NotifyObjectChanged
 * receives both kinds of message and adds, removes, replaces or edits rows. The item's guid ties
 * the two sides together: it is the row's id, so a later message finds its row without a separate
 * table.
 */
#include "knclient/hud/views/ContainerViewer.h"

#include <cstdio>
#include <string>

#include "core/text/TextConversion.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"

namespace {
namespace FILE_LOCAL {

// The buffer holds the longest result of the formats used here: "/Icons." with two 11-character
// numbers and the "x" takes 30 characters and the terminator.
std::u16string Printed(const char* format, int32_t a, int32_t b) {
    char buffer[48];
    (void)std::snprintf(buffer, sizeof(buffer), format, a, b);
    return ToWideString(buffer);
}

std::u16string Number(int32_t value) {
    return ToWideString(std::to_string(value));
}

// Gives null for a null object and for a child that is no inventory object, so callers can test
// and cast in one step.
InventoryObject* AsItem(GameObject* object) {
    return object != nullptr && object->IsKindOf(InventoryGrid::kInventoryObjectTypeId)
               ? As<InventoryObject>(object)
               : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

// The layout and container are stored before the early return, so a null container still replaces
// the earlier pair but lists and watches nothing.
void ContainerViewer::Watch(GameObject* container, const InventoryGrid* layout) {
    mLayout = layout;
    mContainer = container;
    GameObjectManager* manager = container != nullptr ? container->GetManager() : nullptr;
    if (container == nullptr || manager == nullptr) {
        return;
    }
    // Without a layout the loop starts at 0, but InGrid then refuses each slot and no row appears.
    const uint32_t first = layout != nullptr ? layout->GetFirstSlot() : 0;
    // The whole slot table: an avatar counts only its holsters as its slots.
    const uint32_t end = container->GameObject::GetSlotCount();
    for (uint32_t slot = first; slot < end; ++slot) {
        GameObject* child = container->GetChildAt(slot);
        if (FILE_LOCAL::AsItem(child) != nullptr && InGrid(slot)) {
            AddItem(child);
            WatchItem(child, true);
        }
    }
    // The container is subscribed even when no item was listed, since later arrivals are what fill
    // an empty grid.
    for (uint32_t code : kContainerCodes) {
        manager->AddObjectObserver(this, container, code);
    }
}

// With first slot 10, width 4 and end slot 30, slots 10 to 29 pass and slot 30 does not. A width
// of 0 drops the upper bound, though AddItem makes no row for such a layout.
bool ContainerViewer::InGrid(uint32_t slot) const {
    // A slot past the cells (the avatar's slot of the carried item) has no
    // cell to draw it in.
    return mLayout != nullptr && slot >= mLayout->GetFirstSlot() &&
           (mLayout->GetWidth() == 0 || slot < mLayout->GetEndSlot());
}

// Both codes are added and removed as a pair. Calls must balance with the item's row: on when it
// gains one, off when it loses it.
void ContainerViewer::WatchItem(GameObject* item, bool on) {
    GameObjectManager* manager = item->GetManager();
    if (manager == nullptr) {
        return;
    }
    for (uint32_t code : {InventoryObject_QuantityChanged, InventoryObject_InTradeChanged}) {
        if (on) {
            manager->AddObjectObserver(this, item, code);
        } else {
            manager->RemoveObjectObserver(this, item, code);
        }
    }
}

// The cell comes from the item's own slot index, so the item must already sit in its slot when
// this is called.
void ContainerViewer::AddItem(GameObject* object) {
    InventoryObject* item = FILE_LOCAL::AsItem(object);
    if (item == nullptr || mLayout == nullptr || mDataSource == nullptr ||
        mLayout->GetWidth() == 0) {
        return;
    }
    // With first slot 10 and width 4, slot 17 gives offset 7, hence column 3 and row 1. The
    // subtraction is unsigned and would wrap for a slot before the first, so callers here check
    // InGrid beforehand.
    const uint32_t offset = item->GetSlotIndex() - mLayout->GetFirstSlot();
    const auto column = static_cast<int32_t>(offset % mLayout->GetWidth());
    const auto row = static_cast<int32_t>(offset / mLayout->GetWidth());
    const int32_t width = item->GetIconWidth();
    const int32_t height = item->GetIconHeight();
    UIRef<UIData> data = MakeUIRef<UIData>();
    // NotifyObjectChanged looks rows up by this id, so it has to be the guid.
    data->SetId(item->GetGuid());
    (void)data->SetProperty("L", FILE_LOCAL::Printed("%d,%d", column, row));
    (void)data->SetProperty("E", FILE_LOCAL::Printed("%d,%d", width, height));
    // The icon templates are named height first.
    (void)data->SetProperty("T", FILE_LOCAL::Printed("/Icons.%dx%d", height, width));
    (void)data->SetProperty("guid", FILE_LOCAL::Number(item->GetGuid()));
    // A single item starts without a "qty" property; a later quantity message sets it whatever the
    // number is.
    if (item->GetQuantity() > 1) {
        (void)data->SetProperty("qty", FILE_LOCAL::Number(item->GetQuantity()));
    }
    const StringRef name = item->GetClassName();
    data->SetName(name.IsNull() ? "" : name.c_str());
    (void)data->SetProperty("handvisible", u"false");
    (void)mDataSource->AddChild(data.Get());
}

void ContainerViewer::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case GameObject_ChildAdded: {
            const auto* added = static_cast<GameObjectChildAddedMessage*>(message);
            GameObject* child = added->mChild;
            if (InGrid(added->mSlot) && FILE_LOCAL::AsItem(child) != nullptr) {
                AddItem(child);
                WatchItem(child, true);
            }
            break;
        }
        // No slot test is needed: the row is looked up by guid.
        case GameObject_ChildRemoved: {
            GameObject* child = static_cast<GameObjectChildRemovedMessage*>(message)->mChild;
            if (FILE_LOCAL::AsItem(child) != nullptr) {
                if (mDataSource != nullptr) {
                    (void)mDataSource->RemoveChildById(child->GetGuid());
                }
                WatchItem(child, false);
            }
            break;
        }
        case GameObject_ChildMoved: {
            // A move inside the container (the avatar picking an item up into
            // its hand slot) changes the row's cell, or takes it off the grid.
            const auto* moved = static_cast<GameObjectChildMovedMessage*>(message);
            GameObject* child = moved->mChild;
            if (FILE_LOCAL::AsItem(child) == nullptr || mDataSource == nullptr) {
                break;
            }
            // Read before the row is dropped, because it tells a move within the grid from one
            // that enters or leaves it. The old row goes first, so an item never has two, and
            // AddItem builds a new one with the new cell.
            const bool listed = mDataSource->GetChildById(child->GetGuid()) != nullptr;
            if (listed) {
                (void)mDataSource->RemoveChildById(child->GetGuid());
            }
            if (InGrid(moved->mNewSlot)) {
                AddItem(child);
                // An item that was listed is still watched from before; only one entering the grid
                // needs the observers.
                if (!listed) {
                    WatchItem(child, true);
                }
            } else if (listed) {
                WatchItem(child, false);
            }
            break;
        }
        // The observers are removed while the container can still name its manager; only then is
        // the pointer cleared.
        case GameObject_Deleting:
            if (message->mSubject == mContainer && mContainer != nullptr) {
                if (GameObjectManager* manager = mContainer->GetManager()) {
                    for (uint32_t code : kContainerCodes) {
                        manager->RemoveObjectObserver(this, mContainer, code);
                    }
                }
                mContainer = nullptr;
            }
            break;
        case InventoryObject_QuantityChanged:
        case InventoryObject_InTradeChanged: {
            InventoryObject* item = FILE_LOCAL::AsItem(message->mSubject);
            UIData* row = item != nullptr && mDataSource != nullptr
                              ? mDataSource->GetChildById(item->GetGuid())
                              : nullptr;
            // An item without a row has nothing to update.
            if (row == nullptr) {
                break;
            }
            if (message->mCode == InventoryObject_QuantityChanged) {
                (void)row->SetProperty("qty", FILE_LOCAL::Number(item->GetQuantity()));
            } else {
                // "%f" writes six decimals, so an item in a trade gets "0.500000" and is drawn
                // half transparent, and one taken out of it gets "1.000000".
                char buffer[32];
                (void)std::snprintf(buffer, sizeof(buffer), "%f", item->IsInTrade() ? 0.5 : 1.0);
                (void)row->SetProperty("opacity", ToWideString(buffer));
            }
            break;
        }
        default:
            break;
    }
}
