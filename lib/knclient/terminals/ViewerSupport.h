#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "ui/UIBaseObject.h"
#include "ui/UITypes.h"

class GameObject;
class HUDView;
class InventoryGrid;
class UIGrid;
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

// The grid's index among `grids`; -1 when it is none of them (or null).
int32_t IndexOfGrid(std::span<UIGrid* const> grids, const UIWidget* grid);

// Where the UI manager's last mouse point falls on a viewer's page.
enum class Pointed {
    kNoMouse,      // no page or no UI manager
    kNothing,      // off the page, or on the page alone
    kGrid,         // on a grid (set in `grid`)
    kOtherWidget,  // on another widget of the page
};
// The grid is the first of `grids` the point lies on, else the grid the
// page's widget under the point is or lies in.  `mouse` is the point.
Pointed PointedGrid(UIWidget* page, std::span<UIGrid* const> grids, UIPoint& mouse, UIGrid*& grid);

// The HUD's open container viewer (one link the container, corpse and frame
// viewers share): a viewer shown again with an object claims it, and one
// closing releases it only while it is still its own (a later viewer may
// hold it by now).
void ClaimOpenViewer(HUDView& view, bool show);
void ReleaseOpenViewer(HUDView& view);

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
