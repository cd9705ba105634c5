#pragma once
#include <cstdint>
#include <string>

#include "ui/UIBaseObject.h"
#include "ui/UITypes.h"

class GameObject;
class InventoryGrid;
class UIWidget;

// What the viewers of other objects' inventories (container, corpse, battle
// frame) and the key card share.
namespace viewer {

// The widget of the type at the path below the page; null when either is
// missing.
template <class T>
T* Find(UIBaseObject* page, const char* path, int32_t type) {
    return page != nullptr ? static_cast<T*>(page->GetObjectFromPathTyped(path, type)) : nullptr;
}

// Whether a point of the screen lies on the shown widget.
bool Covers(const UIWidget* widget, UIPoint screen);

// The widget under a point of the screen on the page that is none of the
// page's own grids and buttons: the page itself or null when only the page
// (or nothing that takes input) is there.
UIWidget* InputWidgetAt(UIWidget& page, UIPoint screen);

// The session's player object and the player's avatar; null without them.
GameObject* PlayerObject();
GameObject* PlayerAvatar();

// The object's display name as its client object gives it (the class name
// without a client object).
std::u16string DisplayName(const GameObject& object);

// The slot of an item put down at a cell of a grid of `cells`: the cell is
// moved left and up so that the item's icon fits inside the grid.
int32_t FittedSlot(const InventoryGrid& layout, UIPoint cells, UIPoint cell,
                   const GameObject& item);

}  // namespace viewer
