/*
 * Works out what putting the carried item down at the target would do, and paints cells over the
 * grid to show it. The windows supply container, slot and, if they wish, the grid beforehand.
 * ShowTarget then clears the old cells, has ComputeDropResult try the target first as an avatar's
 * holster and then as a cell layout, and paints from the result, partner, slot and size left in
 * mDrop, so computing has to come before painting. Cell pages move between mFreeCells and
 * mCellsInUse rather than being made anew on each pass.
 */
#include <algorithm>
#include <vector>

#include "knclient/hud/HUD.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIGrid.h"

// Where the carried item may go: the drop result for the target under the
// mouse, and the highlight cells painted over the target grid.

namespace {
namespace FILE_LOCAL {

constexpr uint32_t kLastHolsterSlot = 5;
constexpr uint32_t kVehicleTypeId = 80;
// Holster slot i is drawn in the band of rows 3i + 15 of the avatar's grid.
constexpr int32_t kHolsterFirstRow = 15;
// Slot 0 covers rows 15 to 17, and slot 5, the last, rows 30 to 32.
constexpr int32_t kHolsterRows = 3;

InventoryObject* AsItem(GameObject* object) {
    return object != nullptr && object->IsKindOf(InventoryGrid::kInventoryObjectTypeId)
               ? As<InventoryObject>(object)
               : nullptr;
}

// Whether the dragged item joins the partner's stack: the same class, and
// the partner below its stack maximum.
bool Stacks(GameObject* dragged, GameObject* partner) {
    // Only the partner's present quantity counts, not how much the dragged item brings: with a
    // maximum of 50 a stack of 49 is joined whatever is carried, while one of 50 is not.
    const InventoryObject* typed = AsItem(partner);
    return typed != nullptr && dragged != nullptr &&
           dragged->GetClassName() == partner->GetClassName() &&
           partner->GetQuantity() < typed->GetStackSizeMax();
}

}  // namespace FILE_LOCAL
}  // namespace

UIGrid* HUDDragAndDropManager::GridUnderMouse() const {
    if (mGivenGrid != nullptr) {
        return mGivenGrid;
    }
    UIManager* manager = UIManager::Find();
    if (mHudPage == nullptr || manager == nullptr) {
        return nullptr;
    }
    // The page looks up points from its own corner, so its world location is taken off: a mouse at
    // 500, 300 over a page at 100, 50 is looked up at 400, 250.
    const UIPoint mouse = manager->GetLastMouseCoord();
    const UIPoint page = mHudPage->GetWorldLocation();
    UIWidget* under =
        mHudPage->GetWidgetFromPoint(UIPoint(mouse.x - page.x, mouse.y - page.y), false);
    if (under == nullptr) {
        return nullptr;
    }
    if (under->TypeId() == UITypeId::Grid) {
        return static_cast<UIGrid*>(under);
    }
    return static_cast<UIGrid*>(under->GetParentOfType(UITypeId::Grid));
}

// Takes the highlight off the grid but keeps its pages for the next pass. The UIRef in the list
// still holds a page after its parent lets go of it.
void HUDDragAndDropManager::RecycleCells() {
    for (UIRef<UIPage>& cell : mCellsInUse) {
        if (UIBaseObject* parent = cell->GetParent()) {
            (void)parent->RemoveChild(cell.Get());
        }
        mFreeCells.push_back(cell);
    }
    mCellsInUse.clear();
}

void HUDDragAndDropManager::ShowTarget() {
    // The old highlight goes first, even with nothing carried: this is how the last cells
    // disappear when a drag ends.
    RecycleCells();
    if (mDrop.mObject == nullptr) {
        return;
    }
    ComputeDropResult();
    PaintCells();
}

void HUDDragAndDropManager::ComputeDropResult() {
    mDrop.mTargetGrid = GridUnderMouse();
    mDrop.mPartner = nullptr;
    if (mDrop.mContainer == nullptr) {
        mDrop.mResult = HUDDropTarget::kInvalid;
        return;
    }
    // Holsters are tried first because for an avatar the slot numbers 0 to 5 mean holsters and
    // must not reach SlotToCell.
    if (ComputeHolsterTarget()) {
        return;
    }
    ComputeGridTarget();
}

// False means the target is no holster and the grid rules apply. True means mResult is settled,
// refusals included, so the caller must not go on.
bool HUDDragAndDropManager::ComputeHolsterTarget() {
    auto* avatar = As<Avatar>(mDrop.mContainer);
    if (avatar == nullptr || mDrop.mSlot < 0 ||
        mDrop.mSlot > static_cast<int32_t>(FILE_LOCAL::kLastHolsterSlot)) {
        return false;
    }
    auto slot = static_cast<uint32_t>(mDrop.mSlot);
    // The highlight fills the whole widget: a grid of 90 by 120 with cells of 30 gives 3 by 4. A
    // cell size of zero gives 1 instead of a division by zero.
    if (UIGrid* grid = mDrop.mTargetGrid) {
        const UIPoint cell = grid->GetCellSize();
        const UIPoint size = grid->GetSize();
        mDrop.mWidth = cell.x > 0 ? size.x / cell.x : 1;
        mDrop.mHeight = cell.y > 0 ? size.y / cell.y : 1;
    }
    InventoryObject* item = FILE_LOCAL::AsItem(mDrop.mObject);
    if (item == nullptr || !item->FitsHolster(slot) || !avatar->HasHolster(slot)) {
        mDrop.mResult = HUDDropTarget::kInvalid;
        return true;
    }
    GameObject* partner = avatar->GetChildAt(slot);
    // Slots 2 and 3 are the back pair, which a single item can occupy together. Such an item sits
    // in slot 2, so with the mouse over slot 3 it is still found there and becomes the partner.
    if (slot == 2 || slot == 3) {
        const InventoryObject* inTwo = FILE_LOCAL::AsItem(avatar->GetChildAt(2));
        if (inTwo != nullptr && inTwo != item && inTwo->UsesTwoBackHolsters()) {
            partner = avatar->GetChildAt(2);
        } else if (item->UsesTwoBackHolsters()) {
            // A dragged item that needs both back holsters can displace one item at most. Over an
            // empty slot 3 with something in slot 2, that becomes the partner; with both filled
            // the drop is blocked.
            GameObject* other = avatar->GetChildAt(slot == 2 ? 3 : 2);
            if (other == item) {
                other = nullptr;
            }
            if (!avatar->HasBothBackHolsters() || (other != nullptr && partner != nullptr)) {
                mDrop.mResult = HUDDropTarget::kBlocked;
                return true;
            }
            if (partner == nullptr) {
                partner = other;
            }
            slot = 2;
            // The target itself moves to slot 2, so the highlight starts at row 3 * 2 + 15 = 21
            // even with the mouse over slot 3.
            mDrop.mSlot = 2;
        }
    }
    if (partner == item) {
        partner = nullptr;
    }
    if (partner == nullptr) {
        mDrop.mResult = HUDDropTarget::kFree;
    } else if (FILE_LOCAL::AsItem(partner) == nullptr || FILE_LOCAL::Stacks(item, partner)) {
        mDrop.mResult = HUDDropTarget::kBlocked;
    } else {
        mDrop.mResult = HUDDropTarget::kSwap;
        mDrop.mPartner = partner;
    }
    return true;
}

void HUDDragAndDropManager::ComputeGridTarget() {
    GameObject* container = mDrop.mContainer;
    const InventoryGrid* layout =
        container->GetInventoryGrid() != nullptr ? container->GetInventoryGrid() : mDrop.mLayout;
    InventoryObject* item = FILE_LOCAL::AsItem(mDrop.mObject);
    const int32_t width = item != nullptr ? item->GetIconWidth() : 1;
    const int32_t height = item != nullptr ? item->GetIconHeight() : 1;
    mDrop.mWidth = width;
    mDrop.mHeight = height;
    uint32_t column = 0;
    uint32_t row = 0;
    if (layout == nullptr || mDrop.mSlot < 0 ||
        !layout->SlotToCell(static_cast<uint32_t>(mDrop.mSlot), column, row) ||
        row >= layout->GetHeight()) {
        mDrop.mResult = HUDDropTarget::kInvalid;
        return;
    }
    // The trunk rule is settled before the cells are looked at, so an item a vehicle does not take
    // is kInvalid even over free cells.
    if (container->IsKindOf(FILE_LOCAL::kVehicleTypeId) &&
        (item == nullptr || !item->IsAllowedInTrunk())) {
        mDrop.mResult = HUDDropTarget::kInvalid;
        return;
    }
    // The distinct items under the cells the dragged one would cover,
    // clipped to the layout.
    std::vector<GameObject*> found;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            GameObject* at =
                layout->GetCell(static_cast<int32_t>(column) + x, static_cast<int32_t>(row) + y);
            // An item can lie under several cells, so the search keeps it from counting twice: a 2
            // by 2 item wholly covered turns up four times and is still one. The dragged item is
            // passed over and never blocks itself.
            if (at != nullptr && at != mDrop.mObject &&
                std::find(found.begin(), found.end(), at) == found.end()) {
                found.push_back(at);
            }
        }
    }
    if (found.empty()) {
        mDrop.mResult = HUDDropTarget::kFree;
        return;
    }
    if (found.size() == 1) {
        mDrop.mPartner = found[0];
        mDrop.mResult = FILE_LOCAL::Stacks(mDrop.mObject, found[0]) ? HUDDropTarget::kStack
                                                                    : HUDDropTarget::kSwap;
        return;
    }
    GameObject* stack = nullptr;
    // Over several items the drop still works if exactly one of them can take the dragged one. A
    // second match leaves no clear partner, so the search ends with none.
    for (GameObject* candidate : found) {
        if (FILE_LOCAL::Stacks(mDrop.mObject, candidate)) {
            if (stack != nullptr) {
                stack = nullptr;
                break;
            }
            stack = candidate;
        }
    }
    if (stack == nullptr) {
        mDrop.mResult = HUDDropTarget::kBlocked;
        return;
    }
    mDrop.mPartner = stack;
    // The target moves to the stack's own slot, and the area takes the larger of both sizes: a 2
    // by 1 dragged item and a 1 by 3 stack give 2 by 3.
    mDrop.mSlot = static_cast<int32_t>(stack->GetSlotIndex());
    if (const InventoryObject* typed = FILE_LOCAL::AsItem(stack)) {
        mDrop.mWidth = std::max(width, typed->GetIconWidth());
        mDrop.mHeight = std::max(height, typed->GetIconHeight());
    }
    mDrop.mResult = HUDDropTarget::kStack;
}

void HUDDragAndDropManager::PaintCells() {
    UIGrid* grid = mDrop.mTargetGrid;
    if (grid == nullptr || mDrop.mContainer == nullptr) {
        return;
    }
    UIPoint start(0, 0);
    int32_t width = mDrop.mWidth;
    int32_t height = mDrop.mHeight;
    const bool holster = As<Avatar>(mDrop.mContainer) != nullptr && mDrop.mSlot >= 0 &&
                         mDrop.mSlot <= static_cast<int32_t>(FILE_LOCAL::kLastHolsterSlot);
    if (holster) {
        start = UIPoint(0, FILE_LOCAL::kHolsterRows * mDrop.mSlot + FILE_LOCAL::kHolsterFirstRow);
    } else {
        const GameObject* container = mDrop.mContainer;
        const InventoryGrid* layout = container->GetInventoryGrid() != nullptr
                                          ? container->GetInventoryGrid()
                                          : mDrop.mLayout;
        uint32_t column = 0;
        uint32_t row = 0;
        if (layout == nullptr || mDrop.mSlot < 0 ||
            !layout->SlotToCell(static_cast<uint32_t>(mDrop.mSlot), column, row)) {
            return;
        }
        start = UIPoint(static_cast<int32_t>(column), static_cast<int32_t>(row));
        // Only the layout's cells exist, however many the widget shows.
        width = std::min(width, static_cast<int32_t>(layout->GetWidth() - column));
        // In a layout 10 wide an item 3 wide at column 8 paints 2 columns; rows are cut the same
        // way.
        height = std::min(height, static_cast<int32_t>(layout->GetHeight()) - start.y);
    }
    PaintArea(grid, start, width, height);
    // The picture goes back to the front once the cells are added, so that they do not cover it.
    if (mDragImage && mHudPage != nullptr) {
        (void)mHudPage->MoveChild(mDragImage.Get(), UIBaseObject::kMoveToFront);
    }
}

void HUDDragAndDropManager::PaintArea(UIGrid* grid, UIPoint start, int32_t width, int32_t height) {
    auto* page = As<UIPage>(grid->GetParent());
    const UIPoint size = grid->GetCellSize();
    if (page == nullptr || size.x <= 0 || size.y <= 0) {
        return;
    }
    // Only the cells the grid has: an item hanging over the last column
    // paints the columns that exist.
    const UIPoint count = grid->GetCellCount();
    // The cells are children of the grid's page, so scrolling has to be taken off by hand: with
    // cells of 30, a grid at 10 and a scroll of 60, column 4 lands at 4 * 30 + 10 - 60 = 70.
    const UIPoint origin(grid->GetLocation().x - grid->GetScrollLocation().x,
                         grid->GetLocation().y - grid->GetScrollLocation().y);
    for (int32_t y = start.y; y < start.y + height && y < count.y; ++y) {
        for (int32_t x = start.x; x < start.x + width && x < count.x; ++x) {
            if (x < 0 || y < 0) {
                continue;
            }
            UIRef<UIPage> cell;
            // Opacity and input are set once, when a page is made. Place, size and colour follow
            // on every use, since a recycled page still carries its old ones.
            if (!mFreeCells.empty()) {
                cell = mFreeCells.back();
                mFreeCells.pop_back();
            } else {
                cell = MakeUIRef<UIPage>();
                cell->SetOpacity(kCellOpacity);
                cell->SetGetsInput(false);
                cell->SetBackgroundOpacity(1.0f);
            }
            cell->SetLocation(UIPoint(x * size.x + origin.x, y * size.y + origin.y));
            cell->SetSize(size);
            cell->SetBackgroundColor(CellColor(UIPoint(x - start.x, y - start.y)));
            if (page->AddChild(cell.Get())) {
                mCellsInUse.push_back(cell);
            } else {
                mFreeCells.push_back(cell);
            }
        }
    }
}

UIColor HUDDragAndDropManager::CellColor(UIPoint offset) const {
    switch (mDrop.mResult) {
        case HUDDropTarget::kSwap:
        case HUDDropTarget::kStack:
        case HUDDropTarget::kFree:
            return kAllowedColor;
        case HUDDropTarget::kBlocked:
            break;
        default:
            return kRefusedColor;
    }
    // Blocked: each cell by what it holds (a holster by its one item).
    GameObject* held = nullptr;
    const GameObject* container = mDrop.mContainer;
    if (const auto* avatar = As<const Avatar>(container);
        avatar != nullptr && mDrop.mSlot >= 0 &&
        mDrop.mSlot <= static_cast<int32_t>(FILE_LOCAL::kLastHolsterSlot)) {
        held = avatar->GetChildAt(static_cast<uint32_t>(mDrop.mSlot));
        return held == nullptr || held == mDrop.mObject || FILE_LOCAL::Stacks(mDrop.mObject, held)
                   ? kAllowedColor
                   : kRefusedColor;
    }
    const InventoryGrid* layout = container != nullptr && container->GetInventoryGrid() != nullptr
                                      ? container->GetInventoryGrid()
                                      : mDrop.mLayout;
    uint32_t column = 0;
    uint32_t row = 0;
    if (layout == nullptr || mDrop.mSlot < 0 ||
        !layout->SlotToCell(static_cast<uint32_t>(mDrop.mSlot), column, row)) {
        return kRefusedColor;
    }
    // The offset counts from the first highlighted cell. In a blocked area of 3 by 1 with items
    // that do not stack at offsets 0 and 2, those two are refused and offset 1 is allowed.
    held = layout->GetCell(static_cast<int32_t>(column) + offset.x,
                           static_cast<int32_t>(row) + offset.y);
    if (held == nullptr || held == mDrop.mObject || FILE_LOCAL::Stacks(mDrop.mObject, held)) {
        return kAllowedColor;
    }
    return kRefusedColor;
}
