/*
 * Works out what lies under the mouse on an inventory viewer's page, which viewer the HUD holds as
 * open, how an object is named and which slot a dropped item takes. PointedGrid tries the given
 * grids through Covers and falls back on the page's own hit test in InputWidgetAt. The functions
 * keep no state of their own: the mouse point, the open viewer and the player are fetched again on
 * each call from the UI manager, the HUD and the session.
 */
#include "knclient/terminals/ViewerSupport.h"

#include <algorithm>

#include "core/text/TextConversion.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/registry/GameObject.h"
#include "ui/UIManager.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"
#include "ui/widgets/UIGrid.h"

namespace viewer {

bool Covers(const UIWidget* widget, UIPoint screen) {
    if (widget == nullptr || !widget->IsVisible()) {
        return false;
    }
    const UIPoint at = widget->GetWorldLocation();
    const UIPoint size = widget->GetSize();
    // The right and bottom edges lie outside: a widget at x 10 with width 5 covers 10 to 14, so
    // two widgets side by side never both claim a point.
    return screen.x >= at.x && screen.y >= at.y && screen.x < at.x + size.x &&
           screen.y < at.y + size.y;
}

UIWidget* InputWidgetAt(UIWidget& page, UIPoint screen) {
    if (!Covers(&page, screen)) {
        return nullptr;
    }
    // The hit test takes the point relative to the page's corner: on a page at (100, 50) the
    // screen point (130, 60) becomes (30, 10).
    const UIPoint at = page.GetWorldLocation();
    UIWidget* under = page.GetWidgetFromPoint(UIPoint(screen.x - at.x, screen.y - at.y), true);
    return under != nullptr ? under : &page;
}

int32_t IndexOfGrid(std::span<UIGrid* const> grids, const UIWidget* grid) {
    if (grid == nullptr) {
        return -1;
    }
    const auto found = std::find(grids.begin(), grids.end(), grid);
    return found != grids.end() ? static_cast<int32_t>(found - grids.begin()) : -1;
}

Pointed PointedGrid(UIWidget* page, std::span<UIGrid* const> grids, UIPoint& mouse, UIGrid*& grid) {
    grid = nullptr;
    UIManager* manager = UIManager::GetInstance();
    if (page == nullptr || manager == nullptr) {
        return Pointed::kNoMouse;
    }
    mouse = manager->GetLastMouseCoord();
    // Where two grids overlap the earlier in the span wins; Covers passes over a null or hidden
    // one.
    for (UIGrid* candidate : grids) {
        if (Covers(candidate, mouse)) {
            grid = candidate;
            return Pointed::kGrid;
        }
    }
    UIWidget* under = InputWidgetAt(*page, mouse);
    if (under == nullptr || under == page) {
        return Pointed::kNothing;
    }
    grid = under->TypeId() == UITypeId::Grid
               ? static_cast<UIGrid*>(under)
               : static_cast<UIGrid*>(under->GetParentOfType(UITypeId::Grid));
    return grid != nullptr ? Pointed::kGrid : Pointed::kOtherWidget;
}

void ClaimOpenViewer(HUDView& view, bool show) {
    // A closed viewer the HUD takes back from its queue is the open one again.
    if (show && view.GetObject() != nullptr) {
        if (HUD* hud = view.GetOwningHUD()) {
            hud->SetOpenContainerViewer(&view);
        }
    }
}

void ReleaseOpenViewer(HUDView& view) {
    if (HUD* hud = view.GetOwningHUD(); hud != nullptr && hud->GetOpenContainerViewer() == &view) {
        hud->SetOpenContainerViewer(nullptr);
    }
}

GameObject* PlayerObject() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->GetPlayerObject() : nullptr;
}

GameObject* PlayerAvatar() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->GetPlayerAvatar() : nullptr;
}

std::u16string DisplayName(const GameObject& object) {
    SessionFace* game = HUDSession();
    if (const ClientGameObject* client = game != nullptr ? game->OwnedClientOf(&object) : nullptr) {
        return ToWideString(client->GetDisplayName());
    }
    // Without a client object the class's own text names it.
    const StringRef name = object.GetClassName();
    return name.IsNull()
               ? std::u16string()
               : StringTable::GetInstance().GetString(("@" + std::string(name.c_str())).c_str());
}

int32_t FittedSlot(const InventoryGrid& layout, UIPoint cells, UIPoint cell,
                   const GameObject& item) {
    // An object that is no InventoryObject counts as one cell. With 10 columns and an item 3 wide,
    // column 9 becomes min(9, 7) = 7; for an item 12 wide the min gives -2, which the max raises
    // to 0.
    const auto* typed = As<const InventoryObject>(&item);
    const int32_t width = typed != nullptr ? typed->GetIconWidth() : 1;
    const int32_t height = typed != nullptr ? typed->GetIconHeight() : 1;
    // An item larger than the grid starts at its first cell.
    const int32_t column = std::max(0, std::min(cell.x, cells.x - width));
    const int32_t row = std::max(0, std::min(cell.y, cells.y - height));
    // Slots run row by row: with first slot 100 and a layout width of 10, row 2 and column 7 give
    // 127.
    return static_cast<int32_t>(layout.GetFirstSlot()) +
           static_cast<int32_t>(layout.GetWidth()) * row + column;
}

}  // namespace viewer
