/*
 * Shows a battle frame's arm weapons and trunk in a copy of a HUD page and lets the player drag,
 * loot and destroy what is in them. Open copies the page, binds its widgets and then starts
 * observing the frame, so Open has to succeed before the mouse and button handlers have anything
 * to work on. Mouse messages become a drop target (object plus slot) that is handed to the HUD's
 * drag manager, which carries out the drop. Weapon changes come back through NotifyObjectChanged,
 * which refills the mount grids, while a ContainerViewer tracks the trunk. Once the frame is being
 * deleted, mFrame and mInventoryGrid are null and later code has to cope with that.
 */
#include "knclient/terminals/BFMViewerUI.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/views/ContainerViewer.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/terminals/ViewerSupport.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIGrid.h"
#include "ui/widgets/UIRectangle.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The position in this list is the mount number used everywhere else: it indexes mMountGrids and
// is passed to GetArmWeapon. Index 2, the gunner's, is the one treated specially for single-seat
// frames, so the order must not change.
constexpr const char* kMountNames[] = {"PilotMount1", "PilotMount2", "GunnerMount"};
// WatchFrame adds and removes observers from this one list, so a code added here is also
// unsubscribed. It needs a case in NotifyObjectChanged to have an effect.
constexpr uint32_t kFrameCodes[] = {GameObject_ChildAdded, GameObject_ChildRemoved,
                                    GameObject_Deleting};
// The component whose damage marks a mounted weapon destroyed.
constexpr int32_t kWeaponBodyComponent = 28;
// The trunk's first slot when the frame has no trunk grid.
constexpr int32_t kDefaultTrunkSlot = 30;

// Builds the "a,b" text the grid rows use for cell positions and extents, so 3 and 2 give "3,2".
// Two 32-bit numbers, the comma and the terminator need at most 24 characters, well within the
// buffer.
std::u16string Pair(int32_t a, int32_t b) {
    char buffer[48];
    (void)std::snprintf(buffer, sizeof(buffer), "%d,%d", a, b);
    return ToWideString(buffer);
}

// The class name without its arm ending: both arms show one weapon name.
std::string MountName(StringRef className) {
    // A null class name gives an empty string, which passes through the loop unchanged.
    std::string name = className.IsNull() ? std::string() : std::string(className.c_str());
    for (const char* ending : {"_left", "_right"}) {
        const size_t length = std::char_traits<char>::length(ending);
        // The length test comes first because stepping back past the start of a short name would
        // be undefined. The comparison lowers the name's characters and not the ending's, so the
        // endings in the list must be lower case: "Gun_Left" becomes "Gun".
        if (name.size() >= length &&
            std::equal(
                name.end() - static_cast<std::ptrdiff_t>(length), name.end(), ending,
                [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; })) {
            name.erase(name.size() - length);
            // At most one ending is removed: "x_right_left" becomes "x_right".
            break;
        }
    }
    return name;
}

}  // namespace FILE_LOCAL
}  // namespace

// Keeps the frame as a FrameVehicle and works out once whether it has a gunner seat. mSingleSeat
// is computed from mFrame, and members are initialised in declaration order, so mFrame must stay
// declared before mSingleSeat.
BFMViewerUI::BFMViewerUI(const ClientContext& context, GameObject* frame)
    : HUDView(context, kModeBattleFrame, frame),
      mFrame(As<FrameVehicle>(frame)),
      mSingleSeat(mFrame != nullptr && mFrame->GetSeatSlotCount() == 1) {
    if (HUD* hud = GetOwningHUD()) {
        hud->SetOpenContainerViewer(this);
    }
}

// Undoes Open in stages: observers go first, the layout is saved while the widget still exists,
// callbacks come off the child widgets, and then the page leaves its parent. It also has to work
// after an Open that failed halfway, which is why the widgets and the page are tested for null.
BFMViewerUI::~BFMViewerUI() {
    OnClose();
    WatchFrame(false);
    if (GetWidget() != nullptr) {
        (void)SaveLayout();
    }
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mMountGrids[0]), static_cast<UIWidget*>(mMountGrids[1]),
          static_cast<UIWidget*>(mMountGrids[2]), static_cast<UIWidget*>(mTrunkGrid),
          static_cast<UIWidget*>(mCloseButton), static_cast<UIWidget*>(mHelpButton),
          static_cast<UIWidget*>(mClearTrunkButton), static_cast<UIWidget*>(mClearAllButton),
          static_cast<UIWidget*>(mDestroyButton)}) {
        if (widget != nullptr) {
            widget->RemoveCallback(this);
        }
    }
    // These pointers refer to widgets inside the page, so they are cleared before the page
    // reference is released below.
    mMountGrids.fill(nullptr);
    mTrunkGrid = nullptr;
    mCloseButton = mHelpButton = mClearTrunkButton = mClearAllButton = mDestroyButton = nullptr;
    if (mPage) {
        if (UIBaseObject* parent = mPage->GetParent()) {
            (void)parent->RemoveChild(mPage.Get());
        }
        mPage->RemoveCallback(this);
        mPage.Reset(nullptr);
    }
    mTrunkDataSource.Reset(nullptr);
    mContainerViewer.reset();
    // Tells the server that the player has stopped using the frame, except when the server itself
    // closed the view. A missing player is sent as id 0.
    if (GetObject() != nullptr && !IsClosedByServer()) {
        GameObject* player = viewer::PlayerObject();
        if (KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld()) {
            world->SendUnuseItem(player != nullptr ? player->GetGuid() : 0, GetObject()->GetGuid());
        }
    }
}

// Returns null when the view has no owning HUD, so callers test the result before they use it.
HUDDragAndDropManager* BFMViewerUI::DragManager() {
    HUD* hud = GetOwningHUD();
    return hud != nullptr ? hud->GetDragAndDropManager() : nullptr;
}

// Adds or removes this view as observer of the frame for the listed codes. It reads mFrame, so it
// must run before mFrame is cleared; without a frame or a manager it does nothing.
void BFMViewerUI::WatchFrame(bool on) {
    GameObjectManager* manager = mFrame != nullptr ? mFrame->GetManager() : nullptr;
    if (manager == nullptr) {
        return;
    }
    for (uint32_t code : FILE_LOCAL::kFrameCodes) {
        if (on) {
            manager->AddObjectObserver(this, mFrame, code);
        } else {
            manager->RemoveObjectObserver(this, mFrame, code);
        }
    }
}

// Returns false when the HUD page, the frame's inventory grid, the template page or its trunk grid
// is missing. Whatever was set up before a failure stays in place and is taken down by the
// destructor.
bool BFMViewerUI::Open(const UIPoint* position) {
    (void)SubscribeToObject(position);
    RegisterCommand(InternName(kClearAllCommandName), kClearAllCommand);
    RegisterCommand(InternName(kClearTrunkCommandName), kClearTrunkCommand);
    HUD* hud = GetOwningHUD();
    UIPage* root = hud != nullptr ? hud->GetPage() : nullptr;
    if (root == nullptr || mFrame == nullptr || mFrame->GetInventoryGrid() == nullptr) {
        return false;
    }
    auto* source = static_cast<UIPage*>(root->GetObjectFromPathTyped(kPageName, UITypeId::Page));
    // The view works on a duplicate, so its size, data sources and callbacks do not alter the
    // HUD's template page.
    UIRef<UIBaseObject> copy = source != nullptr ? source->DuplicateObject() : nullptr;
    if (!copy) {
        klog::Warning("BFMViewerUI", "Open", "The HUD has no page \"%s\"", kPageName);
        return false;
    }
    mPage = UIRef<UIPage>(static_cast<UIPage*>(copy.Get()));
    (void)AttachWidget(mPage.Get());
    mPage->AddCallback(this);
    (void)mPage->SetProperty("TitleText.LocalText", std::u16string());
    BindButtons();
    // Must follow BindButtons, which stores the mount grids that this call fills.
    RefreshMounts();
    mTrunkGrid = viewer::Find<UIGrid>(mPage.Get(), "Trunk", UITypeId::Grid);
    if (mTrunkGrid == nullptr) {
        klog::Warning("BFMViewerUI", "Open", "The page \"%s\" has no grid \"Trunk\"", kPageName);
        return false;
    }
    mTrunkGrid->AddCallback(this);
    if (!root->AddChild(mPage.Get())) {
        return false;
    }
    (void)root->MoveChild(mPage.Get(), UIBaseObject::kMoveToFront);
    // SizeTrunk uses mInventoryGrid without a null test, so it is set first. The check at the top
    // of Open has already established that the frame has a grid.
    mInventoryGrid = mFrame->GetInventoryGrid();
    SizeTrunk();
    if (position != nullptr) {
        mPage->SetLocation(*position);
    }
    (void)mPage->SetVisible(true);
    mTrunkDataSource = MakeUIRef<UIDataSource>();
    // The viewer and the trunk grid share one data source: the viewer is built on it and then told
    // to track the frame's inventory, and the grid displays its rows. Both must be given the same
    // object or the trunk would not show what is tracked.
    mContainerViewer = std::make_unique<ContainerViewer>(mTrunkDataSource.Get());
    mTrunkGrid->SetDataSource(mTrunkDataSource.Get());
    mContainerViewer->Track(mFrame, mInventoryGrid);
    WatchFrame(true);
    SetFlag(kWholeScreenBounds, true);
    SetFlag(kKeepPlacementOnShow, true);
    (void)LoadLayout();
    return true;
}

void BFMViewerUI::OnClose() {
    viewer::ReleaseOpenViewer(*this);
}

// The open-viewer claim is updated before the base class changes the visibility, and it is told
// about hiding as well as showing.
bool BFMViewerUI::SetVisible(bool show) {
    viewer::ClaimOpenViewer(*this, show);
    return HUDView::SetVisible(show);
}

// Looks up the page's widgets and registers for their messages. Widgets absent from the page are
// tolerated: their pointers stay null and the handlers test for that.
void BFMViewerUI::BindButtons() {
    UIPage* page = mPage.Get();
    mCloseButton = viewer::Find<UIButton>(page, "Close", UITypeId::Button);
    mHelpButton = viewer::Find<UIButton>(page, "HelpButton", UITypeId::Button);
    mClearTrunkButton = viewer::Find<UIButton>(page, "ClearTrunkButton", UITypeId::Button);
    mClearAllButton = viewer::Find<UIButton>(page, "ClearAllButton", UITypeId::Button);
    mDestroyButton = viewer::Find<UIButton>(page, "DestroyButton", UITypeId::Button);
    for (UIButton* button :
         {mCloseButton, mHelpButton, mClearTrunkButton, mClearAllButton, mDestroyButton}) {
        if (button != nullptr) {
            button->AddCallback(this);
        }
    }
    for (UIButton* button : {mClearTrunkButton, mClearAllButton}) {
        if (button != nullptr) {
            button->SetEnabled(true);
        }
    }
    mGunnerHeader = viewer::Find<UIText>(page, "GunnerHeader", UITypeId::Text);
    // On a single-seat frame the gunner header is greyed and the mount rectangle below it is
    // hidden, to match the disabled gunner grid.
    if (mGunnerHeader != nullptr && mSingleSeat) {
        mGunnerHeader->SetTextColor(UIColor(kGreyedHeader, kGreyedHeader, kGreyedHeader, 255));
    }
    mGunnerMountRect = viewer::Find<UIRectangle>(page, "GunnerMountRect", UITypeId::Rectangle);
    if (mGunnerMountRect != nullptr) {
        (void)mGunnerMountRect->SetVisible(!mSingleSeat);
    }
    for (size_t mount = 0; mount < std::size(FILE_LOCAL::kMountNames); ++mount) {
        auto* grid = viewer::Find<UIGrid>(page, FILE_LOCAL::kMountNames[mount], UITypeId::Grid);
        if (grid == nullptr) {
            continue;
        }
        // The continue at the end of this branch leaves mMountGrids[2] unset, so MountOf,
        // RefreshMounts and the destructor do not treat the grid as a mount and no callback is
        // registered on it.
        if (mount == 2 && mSingleSeat) {
            // No gunner, no gunner weapon: the grid shows nothing and takes
            // nothing.
            if (UIDataSource* rows = grid->GetDataSource()) {
                rows->Clear();
            }
            grid->SetDataSource(nullptr);
            grid->SetEnabled(false);
            continue;
        }
        grid->SetEnabled(true);
        grid->AddCallback(this);
        mMountGrids[mount] = grid;
    }
}

// Fits the trunk grid to the frame's inventory dimensions. For example, 6 by 4 cells of 10 by 10
// pixels give a grid of 61 by 41 pixels. Needs mInventoryGrid, mTrunkGrid and mPage to be set.
void BFMViewerUI::SizeTrunk() {
    const UIPoint count(static_cast<int32_t>(mInventoryGrid->GetWidth()),
                        static_cast<int32_t>(mInventoryGrid->GetHeight()));
    mTrunkGrid->SetCellCount(count);
    const UIPoint cell = mTrunkGrid->GetCellSize();
    // One pixel more than the cells, for the closing grid line.
    const UIPoint size(cell.x * count.x + 1, cell.y * count.y + 1);
    // The grid is centred horizontally and keeps its vertical position: in a page 301 pixels wide,
    // a grid of 61 is placed at x = 120.
    mTrunkGrid->SetSize(size);
    mTrunkGrid->SetLocation(
        UIPoint((mPage->GetSize().x - size.x) / 2, mTrunkGrid->GetLocation().y));
    // The grid draws only its items; a backdrop of the page marks its cells.
    if (auto* back = viewer::Find<UIWidget>(mPage.Get(), "TrunkBack", UITypeId::Widget)) {
        back->SetLocation(mTrunkGrid->GetLocation());
        back->SetSize(size);
    }
}

// Rebuilds the mount grids from the frame's current weapons instead of applying a single change,
// so it can be called after any child is added or removed. Without a frame the mounts come out
// empty.
void BFMViewerUI::RefreshMounts() {
    for (int32_t mount = 0; mount < kMounts; ++mount) {
        UIGrid* grid = mMountGrids[static_cast<size_t>(mount)];
        if (grid == nullptr || (mount == 2 && mSingleSeat)) {
            continue;
        }
        // A data source that the grid already has is reused; a new one is made just for a grid
        // without one, so repeated refreshes do not replace it.
        if (grid->GetDataSource() == nullptr) {
            UIRef<UIDataSource> rows = MakeUIRef<UIDataSource>();
            grid->SetDataSource(rows.Get());
        }
        FillMountGrid(grid->GetDataSource(),
                      mFrame != nullptr ? mFrame->GetArmWeapon(mount) : nullptr);
    }
}

void BFMViewerUI::FillMountGrid(UIDataSource* source, GameObject* weapon) {
    if (source == nullptr) {
        return;
    }
    // Clearing comes before the weapon test, so an empty mount also loses the row of the weapon
    // that was there.
    source->Clear();
    // A weapon on its way out of the mount is not shown.
    if (weapon == nullptr || weapon->TestFlag(GameObject::kFlagBeingRemoved)) {
        return;
    }
    const auto* item = As<const InventoryObject>(weapon);
    // An object that is not an inventory item is drawn as one cell. With a width of 3 and a height
    // of 2 the extent is "3,2" and the icon template is "/Icons.2x3".
    const int32_t width = item != nullptr ? item->GetIconWidth() : 1;
    const int32_t height = item != nullptr ? item->GetIconHeight() : 1;
    UIRef<UIData> row = MakeUIRef<UIData>();
    // ItemAt turns this id back into the game object, so it has to be the weapon's GUID.
    row->SetId(weapon->GetGuid());
    (void)row->SetProperty("L", u"0,0");
    (void)row->SetProperty("E", FILE_LOCAL::Pair(width, height));
    // The icon templates are named height first.
    char icon[48];
    (void)std::snprintf(icon, sizeof(icon), "/Icons.%dx%d", height, width);
    (void)row->SetProperty("T", ToWideString(icon));
    // A single item gets no count; the quantity is written from 2 upwards.
    if (item != nullptr && item->GetQuantity() >= 2) {
        (void)row->SetProperty("qty", ToWideString(std::to_string(item->GetQuantity())));
    }
    (void)row->SetProperty("guid", ToWideString(std::to_string(weapon->GetGuid())));
    const std::string name = FILE_LOCAL::MountName(weapon->GetClassName());
    row->SetName(name);
    (void)row->SetProperty("tooltip", ToWideString("@" + name));
    (void)row->SetProperty("handvisible", u"false");
    // The component test exists for weapons alone, so any other object in a mount is reported as
    // not destroyed.
    const auto* gun = weapon->IsKindOf(ObjectClassId::Weapon) ? As<const Weapon>(weapon) : nullptr;
    const bool destroyed =
        gun != nullptr && gun->IsComponentDamaged(FILE_LOCAL::kWeaponBodyComponent);
    (void)row->SetProperty("isDestroyed", destroyed ? u"true" : u"false");
    (void)source->AddChild(row.Get());
}

// Gives the mount number of a grid, or a negative value for a widget that is not a mount grid;
// callers test for zero or more.
int32_t BFMViewerUI::MountOf(const UIWidget* grid) const {
    return viewer::IndexOfGrid(mMountGrids, grid);
}

// Finds what lies under the mouse and fills in the object and slot a drop would go to. Both
// outputs are reset first, so every result without a target object leaves null and 0. It changes
// nothing itself; UpdateDragTarget passes the result on to the drag manager.
BFMViewerUI::DropTarget BFMViewerUI::FindDropTarget(GameObject*& object, int32_t& slot) {
    object = nullptr;
    slot = 0;
    const std::array<UIGrid*, kMounts + 1> grids = {mMountGrids[0], mMountGrids[1], mMountGrids[2],
                                                    mTrunkGrid};
    UIPoint mouse;
    UIGrid* grid = nullptr;
    const viewer::Pointed pointed = viewer::PointedGrid(mPage.Get(), grids, mouse, grid);
    if (pointed == viewer::Pointed::kNoMouse) {
        return kNoTarget;
    }
    if (pointed != viewer::Pointed::kGrid) {
        // The buttons are tested before the general answer, because otherwise they would be
        // reported as plain other widgets and a drop on the destroy button could not be
        // recognised.
        if (viewer::Covers(mDestroyButton, mouse)) {
            return kDestroyButton;
        }
        if (viewer::Covers(mClearTrunkButton, mouse) || viewer::Covers(mClearAllButton, mouse)) {
            return kClearButton;
        }
        return pointed == viewer::Pointed::kOtherWidget ? kOtherWidget : kNoTarget;
    }
    if (const int32_t mount = MountOf(grid); mount >= 0) {
        object = mFrame;
        slot = mount;
        return kMountSlot;
    }
    if (grid != mTrunkGrid) {
        return kOtherWidget;
    }
    object = mFrame;
    HUDDragAndDropManager* drag = DragManager();
    // A dragged item barred from trunks still gets the frame and a slot as its target, but the
    // result is kOtherWidget, and OnMessage drops into the trunk just for kFrameSlot.
    if (drag != nullptr && !drag->IsDraggedAllowedInTrunk()) {
        slot = mInventoryGrid != nullptr ? static_cast<int32_t>(mInventoryGrid->GetFirstSlot())
                                         : FILE_LOCAL::kDefaultTrunkSlot;
        return kOtherWidget;
    }
    if (mInventoryGrid == nullptr) {
        slot = FILE_LOCAL::kDefaultTrunkSlot;
        return kFrameSlot;
    }
    // The mouse is in the same space as the grid's world location, so subtracting gives a point
    // within the grid: mouse (130,75) with the grid at (100,60) gives (30,15).
    const UIPoint at = grid->GetWorldLocation();
    UIPoint cell(0, 0);
    (void)GetGridCellAtPoint(grid, UIPoint(mouse.x - at.x, mouse.y - at.y), cell);
    GameObject* dragged = drag != nullptr ? drag->GetDraggedItem() : nullptr;
    // With an item in hand the slot is fitted to that item. Otherwise slots are counted row by row
    // from the first one: with first slot 30 and a width of 6, column 2 of row 1 is 30 + 6 * 1 + 2
    // = 38.
    slot = dragged != nullptr
               ? viewer::FittedSlot(*mInventoryGrid, grid->GetCellCount(), cell, *dragged)
               : static_cast<int32_t>(mInventoryGrid->GetFirstSlot()) +
                     static_cast<int32_t>(mInventoryGrid->GetWidth()) * cell.y + cell.x;
    return kFrameSlot;
}

// Finds the item by the id of the row at the point. If that yields no object and the grid is a
// mount, the mounted weapon is used, so a click beside the icon still picks it up. Objects that
// are not inventory items are rejected.
GameObject* BFMViewerUI::ItemAt(UIGrid* grid, UIPoint point) const {
    UIData* row = grid != nullptr ? grid->GetItemAtPoint(point) : nullptr;
    GameObjectManager* objects = SessionObjects();
    GameObject* object = row != nullptr && objects != nullptr
                             ? objects->GetObject(static_cast<uint16_t>(row->GetId()))
                             : nullptr;
    if (const int32_t mount = MountOf(grid); object == nullptr && mount >= 0 && mFrame != nullptr) {
        object = mFrame->GetArmWeapon(mount);
    }
    return object != nullptr && object->IsKindOf(ObjectClassId::InventoryObject) ? object : nullptr;
}

// Targets by the current mouse position over the whole page, whereas UpdateTrunkTarget works from
// a point within the trunk. The drag manager gets the object and slot before its display is
// refreshed, so the display matches the returned target.
BFMViewerUI::DropTarget BFMViewerUI::UpdateDragTarget() {
    HUDDragAndDropManager* drag = DragManager();
    GameObject* object = nullptr;
    int32_t slot = 0;
    const DropTarget target = FindDropTarget(object, slot);
    if (drag != nullptr) {
        drag->SetTargetObject(object);
        drag->SetTargetSlot(slot);
        drag->RefreshDragDisplay();
    }
    return target;
}

// Expects a trunk point that already includes the scroll offset. With nothing in hand it leaves
// the target alone; a point outside the cells clears it, so an earlier slot cannot linger.
void BFMViewerUI::UpdateTrunkTarget(UIPoint point) {
    HUDDragAndDropManager* drag = DragManager();
    GameObject* dragged = drag != nullptr ? drag->GetDraggedItem() : nullptr;
    if (dragged == nullptr) {
        return;
    }
    UIPoint cell;
    if (mInventoryGrid != nullptr && GetGridCellAtPoint(mTrunkGrid, point, cell)) {
        drag->SetTargetObject(mFrame);
        drag->SetTargetSlot(
            viewer::FittedSlot(*mInventoryGrid, mTrunkGrid->GetCellCount(), cell, *dragged));
    } else {
        drag->SetTargetObject(nullptr);
        drag->SetTargetSlot(0);
    }
    // The target grid is set just for this refresh and cleared straight after, so later refreshes
    // from UpdateDragTarget do not inherit the trunk as their grid.
    drag->SetTargetGrid(mTrunkGrid);
    drag->RefreshDragDisplay();
    drag->SetTargetGrid(nullptr);
}

// Handles clicks and movement in the trunk: left picks up or drops, right loots to the player's
// avatar. It uses the drag manager without a test, so it may be called only after OnMessage has
// checked it.
bool BFMViewerUI::OnTrunkMessage(const UIMessage& message) {
    HUDDragAndDropManager* drag = DragManager();
    const UIPoint scroll = mTrunkGrid->GetScrollLocation();
    // The message location is relative to the visible part; adding the scroll gives the position
    // in the full grid. A click at y = 15 after scrolling down 40 means y = 55.
    const UIPoint point(message.location.x + scroll.x, message.location.y + scroll.y);
    GameObject* dragged = drag->GetDraggedItem();
    if (message.kind == UIMessage::LeftButtonDown) {
        if (dragged != nullptr) {
            // An item that may not go into trunks stays in the hand.
            if (drag->IsDraggedAllowedInTrunk()) {
                // The target must be brought up to date before the drop, since the drag manager
                // drops on whatever target was set last.
                UpdateTrunkTarget(point);
                drag->DropOnTarget();
            }
        } else if (GameObject* item = ItemAt(mTrunkGrid, point)) {
            // The drag has to begin first: UpdateTrunkTarget returns at once while nothing is in
            // hand.
            drag->BeginDrag(item);
            UpdateTrunkTarget(point);
        }
    } else if (message.kind == UIMessage::RightButtonDown) {
        GameObject* item = ItemAt(mTrunkGrid, point);
        GameObject* avatar = viewer::PlayerAvatar();
        if (item != nullptr && avatar != nullptr) {
            // Looting is a request to the server, so nothing is moved here. The sound plays even
            // when there is no connected world to send to.
            if (KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld()) {
                world->SendLootItem(item->GetGuid(), avatar->GetGuid());
            }
            (void)SoundSystem::GetInstance().PlaySound(InternName(kLootSound), 1);
        }
    } else if (message.kind == UIMessage::MouseMove) {
        UpdateTrunkTarget(point);
    }
    return false;
}

// Routes mouse messages by widget: trunk, mount grid, or the page itself while an item is in hand.
// Returning true keeps the message from the base class; grid messages are handled here and then
// still passed on.
bool BFMViewerUI::OnMessage(UIWidget* widget, const UIMessage& message) {
    HUDDragAndDropManager* drag = DragManager();
    if (widget == nullptr || drag == nullptr || !mPage) {
        return HUDView::OnMessage(widget, message);
    }
    GameObject* dragged = drag->GetDraggedItem();
    if (widget == mTrunkGrid) {
        (void)OnTrunkMessage(message);
    } else if (MountOf(widget) >= 0) {
        if (message.kind == UIMessage::LeftButtonDown && dragged == nullptr) {
            auto* grid = static_cast<UIGrid*>(widget);
            const UIPoint scroll = grid->GetScrollLocation();
            GameObject* item =
                ItemAt(grid, UIPoint(message.location.x + scroll.x, message.location.y + scroll.y));
            if (item != nullptr && !item->IsDisabled()) {
                drag->BeginDrag(item);
                (void)UpdateDragTarget();
            }
        } else if (message.kind == UIMessage::LeftButtonDown && !dragged->IsDisabled()) {
            // An item is certainly in hand here, because the branch above takes the left clicks
            // made with an empty hand. The target is worked out again, and a drop happens just
            // when the mouse really is over a mount.
            if (UpdateDragTarget() == kMountSlot) {
                drag->DropOnTarget();
            }
        } else if (message.kind == UIMessage::MouseMove && dragged != nullptr) {
            (void)UpdateDragTarget();
        }
    } else if (widget == mPage.Get() && dragged != nullptr) {
        if (message.kind == UIMessage::LeftButtonDown && !dragged->IsDisabled()) {
            const DropTarget target = UpdateDragTarget();
            // A click on the page over no target is swallowed, while one over a clear button or
            // another widget goes on to the base class.
            bool consumed = true;
            if (target == kFrameSlot || target == kMountSlot) {
                drag->DropOnTarget();
            } else if (target == kDestroyButton) {
                drag->DestroyDraggedItem();
            } else if (target != kNoTarget) {
                consumed = false;
            }
            if (mDestroyButton != nullptr) {
                // The dragged item is read again because the drop or destruction above may have
                // emptied the hand; the button stays enabled only while something is still held.
                mDestroyButton->SetEnabled(drag->GetDraggedItem() != nullptr);
            }
            for (UIButton* button : {mClearTrunkButton, mClearAllButton}) {
                if (button != nullptr) {
                    button->SetEnabled(true);
                }
            }
            if (consumed) {
                return true;
            }
        } else if (message.kind == UIMessage::MouseMove) {
            const DropTarget target = UpdateDragTarget();
            if (mDestroyButton != nullptr) {
                mDestroyButton->SetHighlight(target == kDestroyButton);
            }
            // Movement over the destroy and clear buttons continues to the base class; other
            // movement with an item in hand ends here.
            if (target != kDestroyButton && target != kClearButton) {
                return true;
            }
        }
    }
    return HUDView::OnMessage(widget, message);
}

// The two clear buttons destroy nothing themselves: they open a confirmation dialog, and the
// clearing is done when the matching command reaches HandleCommand.
void BFMViewerUI::OnButtonPressed(UIWidget* button) {
    HUD* hud = GetOwningHUD();
    if (button == nullptr || hud == nullptr) {
        return;
    }
    KorvaneUI* ui = Context().ui;
    if (button == mCloseButton) {
        GameObject* player = viewer::PlayerObject();
        KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld();
        // The unuse message is sent before CloseView, while the view's object is still at hand.
        if (player != nullptr && world != nullptr && GetObject() != nullptr) {
            world->SendUnuseItem(player->GetGuid(), GetObject()->GetGuid());
        }
        (void)hud->CloseView(this);
    } else if (button == mHelpButton) {
        hud->ShowHelpTopic(kHelpTopic);
    } else if (button == mClearTrunkButton && ui != nullptr) {
        (void)ui->ShowMessageDialog(2, "@ConfirmClearTrunk", "inv_clear_bfm_trunk\nui_hidedialog",
                                    nullptr, KorvaneUI::DialogParts{});
    } else if (button == mClearAllButton && ui != nullptr) {
        (void)ui->ShowMessageDialog(2, "@ConfirmClearBFMInventory", "inv_clear_bfm\nui_hidedialog",
                                    nullptr, KorvaneUI::DialogParts{});
    } else if (button == mDestroyButton) {
        if (HUDDragAndDropManager* drag = DragManager()) {
            drag->DestroyDraggedItem();
        }
    }
}

void BFMViewerUI::NotifyObjectChanged(GameObjectMessage* message) {
    // Messages about other objects skip the switch, but the base class receives every message,
    // including the frame's own.
    if (message != nullptr && mFrame != nullptr && message->mSubject == mFrame) {
        switch (message->mCode) {
            case GameObject_ChildAdded:
            case GameObject_ChildRemoved:
                RefreshMounts();
                break;
            case GameObject_Deleting:
                // Observers are removed while mFrame is still set, since WatchFrame needs it. Both
                // pointers are then cleared, because the inventory grid was obtained from the
                // frame and must not be used after it is gone.
                WatchFrame(false);
                mFrame = nullptr;
                mInventoryGrid = nullptr;
                break;
            default:
                break;
        }
    }
    HUDView::NotifyObjectChanged(message);
}

// Returns true for the two commands registered in Open and false for any other id.
bool BFMViewerUI::HandleCommand(int id, const ArgList& args) {
    (void)args;
    if (id == kClearAllCommand) {
        ClearAll();
        return true;
    }
    if (id == kClearTrunkCommand) {
        ClearTrunk();
        return true;
    }
    return false;
}

// With a connected world the destruction is a request, so the object still exists when this
// returns; without one it is destroyed at once. The object must not be null.
void BFMViewerUI::DestroyObject(GameObject* object) {
    if (KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld()) {
        world->SendRequestDestroy(object->GetGuid());
    } else if (GameObjectManager* objects = SessionObjects()) {
        objects->DestroyGameObject(object, true);
    }
}

void BFMViewerUI::ClearTrunk() {
    if (mInventoryGrid == nullptr) {
        return;
    }
    // An item covering several cells is destroyed once.
    std::vector<GameObject*> items;
    // Items are collected before any is destroyed, because a local destruction could change the
    // grid while its cells are being read. An item of 2 by 2 cells is met four times but listed
    // once.
    const auto width = static_cast<int32_t>(mInventoryGrid->GetWidth());
    const auto height = static_cast<int32_t>(mInventoryGrid->GetHeight());
    for (int32_t column = 0; column < width; ++column) {
        for (int32_t row = 0; row < height; ++row) {
            GameObject* item = mInventoryGrid->GetCell(column, row);
            if (item != nullptr && std::find(items.begin(), items.end(), item) == items.end()) {
                items.push_back(item);
            }
        }
    }
    for (GameObject* item : items) {
        DestroyObject(item);
    }
}

void BFMViewerUI::ClearAll() {
    ClearTrunk();
    // The frame is tested before each pass because NotifyObjectChanged can set mFrame to null.
    for (int32_t mount = 0; mount < kMounts && mFrame != nullptr; ++mount) {
        if (GameObject* weapon = mFrame->GetArmWeapon(mount)) {
            DestroyObject(weapon);
        }
        // The rows are emptied straight away rather than when the frame reports the weapon's
        // removal, which may come later if the destruction was only requested.
        if (UIGrid* grid = mMountGrids[static_cast<size_t>(mount)]) {
            if (UIDataSource* rows = grid->GetDataSource()) {
                rows->Clear();
            }
        }
    }
    if (HUD* hud = GetOwningHUD()) {
        hud->RefreshStatusBars();
    }
}
