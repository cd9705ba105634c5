/*
 * Shows the contents of an opened container in a window of its own and turns mouse input on its
 * grid into drag, drop and loot actions. The constructor takes the HUD's container viewer link,
 * Open copies the page, sizes it to the container and hands the container to a ContainerViewer
 * working on the grid's data source, and the destructor takes the page down and sends the unuse
 * request. Grid messages reach OnMessage, which finds items through ItemAtPoint and keeps the drag
 * target current through UpdateDragTarget. The clear button goes through a dialog whose command
 * comes back to HandleCommand and ClearContainer.
 */
#include "knclient/terminals/ContainerViewerUI.h"

#include <algorithm>
#include <vector>

#include "core/diagnostics/Log.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/views/ContainerViewer.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/terminals/ViewerSupport.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIGrid.h"

// The link to the HUD is made here, before Open has run, so the HUD can already refer to a viewer
// whose page, grid and inventory pointers are still null.
ContainerViewerUI::ContainerViewerUI(const ClientContext& context, GameObject* container)
    : HUDView(context, kModeTerminal, container) {
    if (HUD* hud = GetOwningHUD()) {
        hud->SetOpenContainerViewer(this);
    }
}

ContainerViewerUI::~ContainerViewerUI() {
    // A later viewer may have taken the HUD's link while this one waited in
    // the closed queue: only its own registration is cleared.
    viewer::ReleaseOpenViewer(*this);
    // The layout is saved first, while the widget is still attached and the page has its final
    // place.
    if (GetWidget() != nullptr) {
        (void)SaveLayout();
    }
    // The widgets hold this object as a callback and may outlive it, so each one found by Open has
    // to drop it here. Widgets that Open did not reach are still null and are skipped.
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mGrid), static_cast<UIWidget*>(mCloseButton),
          static_cast<UIWidget*>(mHelpButton), static_cast<UIWidget*>(mDestroyButton),
          static_cast<UIWidget*>(mClearButton)}) {
        if (widget != nullptr) {
            widget->RemoveCallback(this);
        }
    }
    mGrid = nullptr;
    mCloseButton = mHelpButton = mDestroyButton = mClearButton = nullptr;
    // The page is taken out of the HUD page before this reference is given up, otherwise the
    // parent would keep showing a copy that has no owner.
    if (mPage) {
        if (UIBaseObject* parent = mPage->GetParent()) {
            (void)parent->RemoveChild(mPage.Get());
        }
        mPage->RemoveCallback(this);
        mPage.Reset(nullptr);
    }
    // The ContainerViewer was built on a raw pointer to the data source, so it goes before the
    // reference to that source is released.
    mContainerViewer.reset();
    mGridDataSource.Reset(nullptr);
    mInventoryGrid = nullptr;
    // A container that is gone or a view the server closed gets no unuse request. Without a player
    // object the request carries 0 as the player's id.
    if (GetObject() != nullptr && !IsClosedByServer()) {
        GameObject* player = viewer::PlayerObject();
        if (KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld()) {
            world->SendUnuseItem(player != nullptr ? player->GetGuid() : 0, GetObject()->GetGuid());
        }
    }
}

HUDDragAndDropManager* ContainerViewerUI::DragManager() {
    HUD* hud = GetOwningHUD();
    return hud != nullptr ? hud->GetDragAndDropManager() : nullptr;
}

// Builds the window in steps and returns false at the first one that cannot be done. Nothing is
// rolled back on failure: page, callbacks and widget pointers set so far stay in the members, and
// the destructor clears them, which is why it tests each for null.
bool ContainerViewerUI::Open(const UIPoint* position) {
    (void)SubscribeToObject(position);
    RegisterCommand(InternName(kClearCommandName), kClearCommand);
    GameObject* container = GetObject();
    HUD* hud = GetOwningHUD();
    UIPage* root = hud != nullptr ? hud->GetPage() : nullptr;
    // SizeToContainer and ClearContainer work on the inventory grid, so a container without one is
    // turned away before any page is copied.
    if (root == nullptr || container == nullptr || container->GetInventoryGrid() == nullptr) {
        return false;
    }
    auto* source = static_cast<UIPage*>(root->GetObjectFromPathTyped(kPageName, UITypeId::Page));
    // The window lives on a duplicate, so the sizing, title and callbacks below leave the HUD's
    // own page as it was.
    UIRef<UIBaseObject> copy = source != nullptr ? source->DuplicateObject() : nullptr;
    if (!copy) {
        klog::Warning("ContainerViewerUI", "Open", "The HUD has no page \"%s\"", kPageName);
        return false;
    }
    mPage = UIRef<UIPage>(static_cast<UIPage*>(copy.Get()));
    (void)AttachWidget(mPage.Get());
    mPage->AddCallback(this);
    mIsLockerContainer = container->IsKindOf(ObjectClassId::LockerContainer);
    (void)mPage->SetProperty("TitleText.LocalText", mIsLockerContainer
                                                        ? viewer::DisplayName(*container)
                                                        : std::u16string());
    mCloseButton = viewer::Find<UIButton>(mPage.Get(), "Close", UITypeId::Button);
    mHelpButton = viewer::Find<UIButton>(mPage.Get(), "HelpButton", UITypeId::Button);
    mClearButton = viewer::Find<UIButton>(mPage.Get(), "ClearButton", UITypeId::Button);
    mDestroyButton = viewer::Find<UIButton>(mPage.Get(), "DestroyButton", UITypeId::Button);
    for (UIButton* button : {mCloseButton, mHelpButton, mClearButton, mDestroyButton}) {
        if (button != nullptr) {
            button->AddCallback(this);
        }
    }
    mGrid = viewer::Find<UIGrid>(mPage.Get(), "Inventory", UITypeId::Grid);
    if (mGrid == nullptr) {
        klog::Warning("ContainerViewerUI", "Open", "The page \"%s\" has no grid \"Inventory\"",
                      kPageName);
        return false;
    }
    mGrid->AddCallback(this);
    if (!root->AddChild(mPage.Get())) {
        return false;
    }
    (void)root->MoveChild(mPage.Get(), UIBaseObject::kMoveToFront);
    (void)mPage->SetProperty("BorderRect.GetsInput", u"False");
    // SizeToContainer reads this pointer without a null test, so it has to be set first. It also
    // needs the page to have its parent already, to keep the window inside it.
    mInventoryGrid = container->GetInventoryGrid();
    SizeToContainer();
    mGridDataSource = MakeUIRef<UIDataSource>();
    mContainerViewer = std::make_unique<ContainerViewer>(mGridDataSource.Get());
    mGrid->SetDataSource(mGridDataSource.Get());
    mContainerViewer->Track(container, mInventoryGrid);
    (void)LoadLayout();
    return true;
}

// Resizes the grid to the container's cell count and lets the page grow or shrink by the same
// difference. For 5 by 4 cells of 30 pixels the grid becomes 151 by 121; a page of 200 by 200
// around an old grid of 101 by 101 then becomes 250 by 220.
void ContainerViewerUI::SizeToContainer() {
    const UIPoint count(static_cast<int32_t>(mInventoryGrid->GetWidth()),
                        static_cast<int32_t>(mInventoryGrid->GetHeight()));
    mGrid->SetCellCount(count);
    const UIPoint cell = mGrid->GetCellSize();
    // One pixel more than the cells, for the closing grid line.
    const UIPoint gridSize(cell.x * count.x + 1, cell.y * count.y + 1);
    // Both old sizes are read before either widget is resized, because the page's new size comes
    // from the difference.
    const UIPoint oldGrid = mGrid->GetSize();
    const UIPoint oldPage = mPage->GetSize();
    const UIPoint pageSize(oldPage.x + gridSize.x - oldGrid.x, oldPage.y + gridSize.y - oldGrid.y);
    mGrid->SetSize(gridSize);
    mPage->SetSize(pageSize);
    mPage->Pack();
    const UIPoint root = mPage->GetParent() != nullptr
                             ? static_cast<UIWidget*>(mPage->GetParent())->GetSize()
                             : pageSize;
    UIPoint at = mPage->GetLocation();
    // Pulls the page back when it sticks out at the right or the bottom. At x 900 with a width of
    // 250 in a root 1024 wide, the right edge would be 1150, so x becomes 774.
    if (at.x + pageSize.x > root.x) {
        at.x = root.x - pageSize.x;
    }
    if (at.y + pageSize.y > root.y) {
        at.y = root.y - pageSize.y;
    }
    mPage->SetLocation(at);
    (void)mPage->SetVisible(true);
}

void ContainerViewerUI::OnClose() {
    viewer::ReleaseOpenViewer(*this);
}

// Showing or hiding passes through the HUD's viewer link first, then the base class changes the
// visibility.
bool ContainerViewerUI::SetVisible(bool show) {
    viewer::ClaimOpenViewer(*this, show);
    return HUDView::SetVisible(show);
}

// A grid row's id, cut to 16 bits, is the object id looked up in the session. The result is null
// for an empty cell, without a session, or when the object is not an inventory object.
GameObject* ContainerViewerUI::ItemAtPoint(UIPoint point) const {
    UIData* row = mGrid != nullptr ? mGrid->GetItemAtPoint(point) : nullptr;
    GameObjectManager* objects = SessionObjects();
    GameObject* object = row != nullptr && objects != nullptr
                             ? objects->GetObject(static_cast<uint16_t>(row->GetId()))
                             : nullptr;
    return object != nullptr && object->IsKindOf(ObjectClassId::InventoryObject) ? object : nullptr;
}

// Does nothing unless an item is being dragged. Over a cell the target is this container and the
// slot fitted to the dragged item; elsewhere the target is cleared, so an old cell does not stay
// chosen.
void ContainerViewerUI::UpdateDragTarget(UIPoint point) {
    HUDDragAndDropManager* drag = DragManager();
    GameObject* dragged = drag != nullptr ? drag->GetDraggedItem() : nullptr;
    if (dragged == nullptr) {
        return;
    }
    UIPoint cell;
    if (mInventoryGrid != nullptr && GetGridCellAtPoint(mGrid, point, cell)) {
        const int32_t slot =
            viewer::FittedSlot(*mInventoryGrid, mGrid->GetCellCount(), cell, *dragged);
        drag->SetTargetObject(GetObject());
        drag->SetTargetSlot(slot);
    } else {
        drag->SetTargetObject(nullptr);
        drag->SetTargetSlot(0);
    }
    // The drag manager knows this grid only while the display is refreshed. Clearing it straight
    // afterwards leaves no pointer to a grid that goes away with the window.
    drag->SetTargetGrid(mGrid);
    drag->RefreshDragDisplay();
    drag->SetTargetGrid(nullptr);
}

bool ContainerViewerUI::OnMessage(UIWidget* widget, const UIMessage& message) {
    HUDDragAndDropManager* drag = DragManager();
    if (widget != nullptr && widget == mGrid && drag != nullptr) {
        const UIPoint scroll = mGrid->GetScrollLocation();
        // Message locations are relative to the visible part of the grid, while item and cell
        // lookups use content coordinates. With the grid scrolled down by 60, a click at (10, 20)
        // means the content point (10, 80).
        const UIPoint point(message.location.x + scroll.x, message.location.y + scroll.y);
        if (message.kind == UIMessage::LeftButtonDown) {
            // Dragging works by two clicks: the first picks an item up, the next one drops it. The
            // drop does not compute a target itself, so the one from the last mouse move or
            // pick-up stands.
            if (drag->GetDraggedItem() != nullptr) {
                if (mIsLockerContainer || drag->IsDraggedAllowedInTrunk()) {
                    drag->DropOnTarget();
                }
            } else if (GameObject* item = ItemAtPoint(point)) {
                drag->BeginDrag(item);
                // Sets a target at once, so the drag has one even if the mouse does not move
                // before the next click.
                UpdateDragTarget(point);
            }
        } else if (message.kind == UIMessage::RightButtonDown) {
            GameObject* item = ItemAtPoint(point);
            GameObject* avatar = viewer::PlayerAvatar();
            if (item != nullptr && avatar != nullptr) {
                if (KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld()) {
                    world->SendLootItem(item->GetGuid(), avatar->GetGuid());
                }
                (void)SoundSystem::GetInstance().PlaySound(InternName(kLootSound), 1);
            }
        } else if (message.kind == UIMessage::MouseMove) {
            UpdateDragTarget(point);
        }
    }
    return HUDView::OnMessage(widget, message);
}

void ContainerViewerUI::OnButtonPressed(UIWidget* button) {
    HUD* hud = GetOwningHUD();
    if (button == nullptr || hud == nullptr) {
        return;
    }
    if (button == mCloseButton) {
        GameObject* player = viewer::PlayerObject();
        KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld();
        if (player != nullptr && world != nullptr && GetObject() != nullptr) {
            world->SendUnuseItem(player->GetGuid(), GetObject()->GetGuid());
        }
        (void)hud->CloseView(this);
    } else if (button == mHelpButton) {
        hud->ShowHelpTopic(mIsLockerContainer ? "HUDLocker" : "HUDTrunk");
    } else if (button == mClearButton) {
        // Nothing is destroyed yet. The dialog is given two commands, and the first must match
        // kClearCommandName, which Open registered, or the confirmation would not reach
        // HandleCommand.
        if (KorvaneUI* ui = Context().ui) {
            (void)ui->ShowMessageDialog(
                2, mIsLockerContainer ? "@ConfirmClearLocker" : "@ConfirmClearTrunk",
                "inv_clear_container\nui_hidedialog", nullptr, KorvaneUI::DialogParts{});
        }
    } else if (button == mDestroyButton) {
        if (HUDDragAndDropManager* drag = DragManager()) {
            drag->DestroyDraggedItem();
        }
    }
}

bool ContainerViewerUI::HandleCommand(int id, const ArgList& args) {
    (void)args;
    if (id != kClearCommand) {
        return false;
    }
    ClearContainer();
    return true;
}

// Collects the items first and destroys them in a second pass, because a local destruction may
// change the cells the scan is reading. An item of 2 by 3 cells is met six times but listed once.
void ContainerViewerUI::ClearContainer() {
    if (mInventoryGrid == nullptr) {
        return;
    }
    // An item covering several cells is destroyed once.
    std::vector<GameObject*> items;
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
    KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld();
    GameObjectManager* objects = SessionObjects();
    for (GameObject* item : items) {
        // With a connection the server is only asked to destroy each item; the local destruction
        // is for a session without one.
        if (world != nullptr) {
            world->SendRequestDestroy(item->GetGuid());
        } else if (objects != nullptr) {
            objects->DestroyGameObject(item, true);
        }
    }
}
