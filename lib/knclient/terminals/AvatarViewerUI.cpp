/*
 * Shows another body's inventory on its own copy of a HUD page and turns mouse input on the grids
 * into drags, drops and loot requests. Open copies the page, ShowArmorLayout picks the sub-page
 * and binds its widgets, and then one data source goes both to the bound grids and to the
 * AvatarViewer. Mouse input arrives in OnMessage, which asks FindDropTarget where a dragged item
 * would land and ItemAt which item was clicked. The widget pointers lead into the page copy, so
 * ReleaseWidgets has to clear them before that page is let go.
 */
#include "knclient/terminals/AvatarViewerUI.h"

#include <algorithm>
#include <array>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/views/AvatarViewer.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/terminals/ViewerSupport.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIGrid.h"

namespace {
namespace FILE_LOCAL {

// The holster grids by the avatar's slot number.
constexpr const char* kHolsterNames[] = {"righthipholster", "lefthipholster", "rightbackholster",
                                         "leftbackholster"};
// Each grid appears here twice, as its surrounding "Rect" and under its own name. BindWidgets
// looks at the type of what it finds, so a name that leads to a real grid is left alone.
constexpr const char* kFrameNames[] = {"backpackRect",        "righthipholsterRect",
                                       "lefthipholsterRect",  "rightbackholsterRect",
                                       "leftbackholsterRect", "backpack",
                                       "righthipholster",     "lefthipholster",
                                       "rightbackholster",    "leftbackholster"};

}  // namespace FILE_LOCAL
}  // namespace

AvatarViewerUI::AvatarViewerUI(const ClientContext& context, GameObject* avatar)
    : HUDView(context, kModeTerminal, avatar) {}

// Tears down in the reverse order of Open. The layout is saved while the widget is still attached,
// the viewer goes before the data source it was given as a plain pointer, and the callbacks come
// off while the page still holds the widgets. ReleaseWidgets is virtual, but a call from here runs
// this class's version, so a derived class has to release its own widgets in its own destructor.
AvatarViewerUI::~AvatarViewerUI() {
    if (GetWidget() != nullptr) {
        (void)SaveLayout();
    }
    mAvatarViewer.reset();
    mGridDataSource.Reset(nullptr);
    ReleaseWidgets();
    if (mPage) {
        if (UIBaseObject* parent = mPage->GetParent()) {
            (void)parent->RemoveChild(mPage.Get());
        }
        mPage->RemoveCallback(this);
        mPage.Reset(nullptr);
    }
    // A view closed by the server sends nothing back. Otherwise the request names the player and
    // the body, with 0 as the player's id if there is no player object.
    if (GetObject() != nullptr && !IsClosedByServer()) {
        GameObject* player = viewer::PlayerObject();
        if (KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld()) {
            world->SendUnuseItem(player != nullptr ? player->GetGuid() : 0, GetObject()->GetGuid());
        }
    }
}

HUDDragAndDropManager* AvatarViewerUI::DragManager() {
    HUD* hud = GetOwningHUD();
    return hud != nullptr ? hud->GetDragAndDropManager() : nullptr;
}

// The order matters: ShowArmorLayout must have bound the grids before the data source is handed to
// them further down, and the avatar's inventory grid is checked before anything is built.
bool AvatarViewerUI::Open(const UIPoint* position) {
    (void)SubscribeToObject(position);
    GameObject* avatar = GetObject();
    HUD* hud = GetOwningHUD();
    if (hud == nullptr || avatar == nullptr || avatar->GetInventoryGrid() == nullptr) {
        return false;
    }
    UIPage* root = hud->GetPage();
    if (root == nullptr) {
        return false;
    }
    // Stays true when the HUD has no such page, so that case only logs a warning and still opens,
    // with the viewer and data source but no grids.
    bool attached = true;
    if (auto* source =
            static_cast<UIPage*>(root->GetObjectFromPathTyped(kPageName, UITypeId::Page))) {
        // Working on a duplicate leaves the HUD's own page unchanged, so the next window starts
        // from the same source.
        UIRef<UIBaseObject> copy = source->DuplicateObject();
        if (!copy) {
            return false;
        }
        mPage = UIRef<UIPage>(static_cast<UIPage*>(copy.Get()));
        attached = AttachWidget(mPage.Get());
        mPage->AddCallback(this);
        ShowArmorLayout();
        if (!root->AddChild(mPage.Get())) {
            return false;
        }
        (void)root->MoveChild(mPage.Get(), UIBaseObject::kMoveToFront);
        if (position != nullptr) {
            mPage->SetLocation(*position);
        }
    } else {
        klog::Warning("AvatarViewerUI", "Open", "The HUD has no page \"%s\"", kPageName);
    }
    mGridDataSource = MakeUIRef<UIDataSource>();
    for (UIGrid* grid : mHolsterGrids) {
        if (grid != nullptr) {
            grid->SetDataSource(mGridDataSource.Get());
        }
    }
    if (mBackpackGrid != nullptr) {
        mBackpackGrid->SetDataSource(mGridDataSource.Get());
    }
    // The viewer gets the data source first and the avatar second, and both steps come after the
    // grids were connected to that same source.
    mAvatarViewer = std::make_unique<AvatarViewer>(mGridDataSource.Get());
    mAvatarViewer->SetObject(avatar);
    // A failed attachment is reported only here, once the viewer exists; LoadLayout is then
    // skipped.
    if (!attached) {
        return false;
    }
    (void)LoadLayout();
    return true;
}

void AvatarViewerUI::ShowArmorLayout() {
    auto* avatar = As<Avatar>(GetObject());
    if (!mPage || avatar == nullptr) {
        return;
    }
    // Dropping the old bindings first lets this method run again, for example after a change of
    // armour, without registering the callbacks twice.
    ReleaseWidgets();
    for (const char* name : kArmorPages) {
        (void)mPage->SetProperty(std::string(name) + ".Visible", u"False");
    }
    // The armour type is an index into kArmorPages: 1 shows "MediumArmor". A value below 0 or
    // above 4 matches no sub-page, so all five stay hidden and no widgets are bound, yet the page
    // itself is still shown and the sound played.
    const int32_t kind = avatar->GetArmorType();
    if (kind >= 0 && kind < static_cast<int32_t>(std::size(kArmorPages))) {
        mArmorPage = viewer::Find<UIPage>(mPage.Get(), kArmorPages[kind], UITypeId::Page);
    }
    if (mArmorPage != nullptr) {
        (void)mArmorPage->SetProperty("BorderRect.GetsInput", u"False");
        (void)mArmorPage->SetProperty("TitleText.LocalText", viewer::DisplayName(*avatar));
        BindWidgets();
        mArmorPage->SetLocation(UIPoint(0, 0));
        (void)mArmorPage->SetVisible(true);
        // The outer page takes the size of the chosen sub-page, which sits at its origin, so the
        // window is exactly as large as the visible layout.
        mPage->SetSize(mArmorPage->GetSize());
        SetFrame(mArmorPage);
    }
    (void)mPage->SetVisible(true);
    (void)SoundSystem::GetInstance().PlaySound(InternName(kOpenSound), 1);
}

void AvatarViewerUI::BindWidgets() {
    if (mArmorPage == nullptr) {
        return;
    }
    mCloseButton = viewer::Find<UIButton>(mArmorPage, "CloseButton", UITypeId::Button);
    mHelpButton = viewer::Find<UIButton>(mArmorPage, "HelpButton", UITypeId::Button);
    mBackpackGrid = viewer::Find<UIGrid>(mArmorPage, "backpack", UITypeId::Grid);
    // Four holsters have names while the array holds kHolsterGrids, that is 6, entries. Slots 4
    // and 5 stay null, which is why every use of the array tests for null.
    for (size_t slot = 0; slot < std::size(FILE_LOCAL::kHolsterNames); ++slot) {
        mHolsterGrids[slot] =
            viewer::Find<UIGrid>(mArmorPage, FILE_LOCAL::kHolsterNames[slot], UITypeId::Grid);
    }
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mCloseButton), static_cast<UIWidget*>(mHelpButton),
          static_cast<UIWidget*>(mBackpackGrid)}) {
        if (widget != nullptr) {
            widget->AddCallback(this);
        }
    }
    if (mBackpackGrid != nullptr) {
        mBackpackGrid->SetScrollLocation(UIPoint(0, 0));
    }
    // The holsters share one data source with the backpack, so a scroll offset selects what each
    // one shows. With cells 10 high, slot 0 scrolls to 10 * 5 * 3 = 150 and slot 1 to 10 * 6 * 3 =
    // 180, so neighbouring bands lie three cells apart. The backpack stays at 0.
    for (int32_t slot = 0; slot < kHolsterGrids; ++slot) {
        if (UIGrid* grid = mHolsterGrids[static_cast<size_t>(slot)]) {
            grid->AddCallback(this);
            // The band in which the avatar viewer draws the slot's item.
            grid->SetScrollLocation(UIPoint(0, grid->GetCellSize().y * (slot + 5) * 3));
        }
    }
    // The frames round the grids and the grids' own names: those that are
    // mere rectangles let the clicks through.
    for (const char* name : FILE_LOCAL::kFrameNames) {
        auto* widget = static_cast<UIWidget*>(mArmorPage->GetObjectFromPath(name));
        // The exact type is compared, so only a plain rectangle stops taking input and a grid of
        // the same name keeps receiving its clicks.
        if (widget != nullptr && widget->IsA(UITypeId::Widget) &&
            widget->TypeId() == UITypeId::Rectangle) {
            widget->SetGetsInput(false);
        }
    }
}

void AvatarViewerUI::ReleaseWidgets() {
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mCloseButton), static_cast<UIWidget*>(mHelpButton),
          static_cast<UIWidget*>(mBackpackGrid)}) {
        if (widget != nullptr) {
            widget->RemoveCallback(this);
        }
    }
    // The loop variable is a reference to the pointer, so the assignment below clears the array
    // entry itself and not a copy.
    for (UIGrid*& grid : mHolsterGrids) {
        if (grid != nullptr) {
            grid->RemoveCallback(this);
        }
        grid = nullptr;
    }
    mCloseButton = mHelpButton = nullptr;
    mBackpackGrid = nullptr;
    mArmorPage = nullptr;
}

int32_t AvatarViewerUI::HolsterOf(const UIWidget* grid) const {
    return viewer::IndexOfGrid(mHolsterGrids, grid);
}

// Both outputs are reset first, so a caller that ignores the result still gets a null object and
// slot 0 when no grid is under the mouse. The holsters are tested before the backpack, because a
// holster's index is already the avatar's slot number while a backpack cell has to be converted.
AvatarViewerUI::DropTarget AvatarViewerUI::FindDropTarget(GameObject*& object, int32_t& slot) {
    object = nullptr;
    slot = 0;
    // One extra element holds the backpack, placed last behind the six holster entries.
    std::array<UIGrid*, kHolsterGrids + 1> grids{};
    std::copy(mHolsterGrids.begin(), mHolsterGrids.end(), grids.begin());
    grids.back() = mBackpackGrid;
    UIPoint mouse;
    UIGrid* grid = nullptr;
    switch (viewer::PointedGrid(mPage.Get(), grids, mouse, grid)) {
        case viewer::Pointed::kNoMouse:
        case viewer::Pointed::kNothing:
            return kNoTarget;
        case viewer::Pointed::kOtherWidget:
            return kOtherWidget;
        case viewer::Pointed::kGrid:
            break;
    }
    if (const int32_t holster = HolsterOf(grid); holster >= 0) {
        object = GetObject();
        slot = holster;
        return kAvatarSlot;
    }
    if (grid != mBackpackGrid) {
        return kOtherWidget;
    }
    object = GetObject();
    const InventoryGrid* layout = object != nullptr ? object->GetInventoryGrid() : nullptr;
    HUDDragAndDropManager* drag = DragManager();
    GameObject* dragged = drag != nullptr ? drag->GetDraggedItem() : nullptr;
    // Without an inventory layout no cell can be turned into a slot, so the answer is the avatar
    // with slot 0.
    if (layout == nullptr) {
        return kAvatarSlot;
    }
    // The mouse position is in screen coordinates and the grid wants its own scrolled content.
    // With the mouse at x 130, the grid at 100 and a scroll of 20, the point looked up is 130 -
    // 100 + 20 = 50.
    const UIPoint at = grid->GetWorldLocation();
    const UIPoint scroll = grid->GetScrollLocation();
    UIPoint cell(0, 0);
    (void)GetGridCellAtPoint(grid, UIPoint(mouse.x - at.x + scroll.x, mouse.y - at.y + scroll.y),
                             cell);
    const UIPoint cells(static_cast<int32_t>(layout->GetWidth()),
                        static_cast<int32_t>(layout->GetHeight()));
    // With an item in hand, FittedSlot picks the slot from the cell and the item. Otherwise slots
    // count row by row from the first one: with a first slot of 6, a width of 9 and cell (2, 3),
    // the slot is 6 + 9 * 3 + 2 = 35.
    slot = dragged != nullptr
               ? viewer::FittedSlot(*layout, cells, cell, *dragged)
               : static_cast<int32_t>(layout->GetFirstSlot()) + cells.x * cell.y + cell.x;
    return kAvatarSlot;
}

GameObject* AvatarViewerUI::ItemAt(UIGrid* grid, UIPoint point) const {
    // A row's id is the object's id, cut to 16 bits for the lookup. If no row lies at the point, a
    // holster falls back to the avatar's child in that slot, so a click beside the drawn item
    // still finds it. The backpack has no such fallback. The last test drops objects that are not
    // inventory items.
    UIData* row = grid->GetItemAtPoint(point);
    GameObjectManager* objects = SessionObjects();
    GameObject* object = row != nullptr && objects != nullptr
                             ? objects->GetObject(static_cast<uint16_t>(row->GetId()))
                             : nullptr;
    const int32_t holster = HolsterOf(grid);
    if (object == nullptr && holster >= 0 && GetObject() != nullptr) {
        object = GetObject()->GetChildAt(static_cast<uint32_t>(holster));
    }
    return object != nullptr && object->IsKindOf(ObjectClassId::InventoryObject) ? object : nullptr;
}

void AvatarViewerUI::UpdateDragTarget() {
    HUDDragAndDropManager* drag = DragManager();
    if (drag == nullptr || drag->GetDraggedItem() == nullptr) {
        return;
    }
    GameObject* object = nullptr;
    int32_t slot = 0;
    (void)FindDropTarget(object, slot);
    // The target is set even when nothing suitable was found. The null object and slot 0 then
    // replace the previous target, so no stale one is left behind.
    drag->SetTargetObject(object);
    drag->SetTargetSlot(slot);
    drag->RefreshDragDisplay();
}

bool AvatarViewerUI::OnMessage(UIWidget* widget, const UIMessage& message) {
    HUDDragAndDropManager* drag = DragManager();
    // Only the page, the backpack and the holsters are handled here. The cast to UIGrid further
    // down relies on this test: once the page is ruled out, the widget can only be one of the
    // grids.
    const bool ours = widget != nullptr && mPage &&
                      (widget == mPage.Get() || widget == mBackpackGrid || HolsterOf(widget) >= 0);
    if (!ours || drag == nullptr) {
        return HUDView::OnMessage(widget, message);
    }
    const bool dragging = drag->GetDraggedItem() != nullptr;
    // During a drag a left press ends or directs the drag and never starts a new one. Over nothing
    // the item is released outside, over a grid it is dropped there, and over another widget the
    // press is consumed while the drag goes on.
    if (dragging && message.kind == UIMessage::LeftButtonDown) {
        GameObject* object = nullptr;
        int32_t slot = 0;
        const DropTarget target = FindDropTarget(object, slot);
        if (target == kNoTarget) {
            (void)drag->ReleaseOutside();
        } else if (target == kAvatarSlot) {
            drag->SetTargetObject(object);
            drag->SetTargetSlot(slot);
            drag->DropOnTarget();
        }
        return true;
    }
    if (dragging && message.kind == UIMessage::MouseMove) {
        UpdateDragTarget();
        return true;
    }
    if (widget != mPage.Get()) {
        auto* grid = static_cast<UIGrid*>(widget);
        // The message's location lies within the visible grid, so the scroll offset is added
        // before ItemAt looks it up. Without it each holster would be searched outside its own
        // band.
        const UIPoint scroll = grid->GetScrollLocation();
        const UIPoint point(message.location.x + scroll.x, message.location.y + scroll.y);
        if (message.kind == UIMessage::LeftButtonDown) {
            if (GameObject* item = ItemAt(grid, point)) {
                drag->BeginDrag(item);
                // Sets the target at once, so the drag has one before the first mouse movement.
                UpdateDragTarget();
            }
        } else if (message.kind == UIMessage::RightButtonDown) {
            GameObject* item = ItemAt(grid, point);
            GameObject* avatar = viewer::PlayerAvatar();
            if (item != nullptr && avatar != nullptr) {
                // Looting is only a request: nothing is moved here, and the sound plays whether or
                // not a world connection was there to take it.
                if (KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld()) {
                    world->SendLootItem(item->GetGuid(), avatar->GetGuid());
                }
                (void)SoundSystem::GetInstance().PlaySound(InternName(kLootSound), 1);
            }
        }
    }
    return HUDView::OnMessage(widget, message);
}

void AvatarViewerUI::OnButtonPressed(UIWidget* button) {
    HUD* hud = GetOwningHUD();
    if (button == nullptr || hud == nullptr) {
        return;
    }
    if (button == mCloseButton) {
        // Queued, not deleted: the inventory opened beside the corpse may
        // still want the cursor.
        (void)hud->CloseView(this);
        hud->RefreshObjectViews();
    } else if (button == mHelpButton) {
        hud->ShowHelpTopic(kHelpTopic);
    }
}
