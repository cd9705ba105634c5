#pragma once
#include <cstdint>
#include <memory>

#include "core/text/CommandParser.h"
#include "knclient/hud/views/HUDView.h"
#include "ui/UIRef.h"

class ContainerViewer;
class HUDDragAndDropManager;
class InventoryGrid;
class UIButton;
class UIDataSource;
class UIGrid;
class UIPage;

// The window over a container the player opens (a vehicle's trunk, a
// locker's container, anything else with an inventory grid that has no
// screen of its own): the container's grid as item icons on a copy of the
// "ContainerView" page, sized to the grid.  Items are dragged in and out
// with the HUD's drag-and-drop manager, a right click loots one into the
// player's inventory, and "inv_clear_container" empties the container.
// Closing it tells the world server that the player no longer uses it; the
// container's codes 27, 44 and 58 close it (HUDView) and make it forget the
// container, so that no such request follows for a container that is gone.
class ContainerViewerUI : public HUDView, public CommandParserInterface {
public:
    static constexpr const char* kPageName = "ContainerView";
    static constexpr const char* kLootSound = "interface_item_drop.wav";
    static constexpr const char* kClearCommandName = "inv_clear_container";
    static constexpr int kClearCommand = 0;

    // Registers the viewer as the HUD's open container viewer.
    ContainerViewerUI(const ClientContext& context, GameObject* container);
    // Sends the unuse request unless the server closed the view.
    ~ContainerViewerUI() override;

    // Builds the page copy and the grid; false when the container has no
    // inventory grid or the page, its "Inventory" grid or the rows cannot
    // be made.  The position is not used: the layout places the window.
    bool Open(const UIPoint* position) override;
    void OnClose() override;
    bool SetVisible(bool show) override;
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnButtonPressed(UIWidget* button) override;
    bool HandleCommand(int id, const ArgList& args) override;

    // Destroys every item of the container once: through the world server
    // when connected, else locally.
    void ClearContainer();

    UIPage* GetPage() const { return mPage.Get(); }
    UIGrid* GetGrid() const { return mGrid; }
    UIDataSource* GetGridDataSource() const { return mGridDataSource.Get(); }
    ContainerViewer* GetContainerViewer() const { return mContainerViewer.get(); }
    const InventoryGrid* GetInventoryGrid() const { return mInventoryGrid; }
    UIButton* GetCloseButton() const { return mCloseButton; }
    UIButton* GetHelpButton() const { return mHelpButton; }
    UIButton* GetDestroyButton() const { return mDestroyButton; }
    UIButton* GetClearButton() const { return mClearButton; }
    bool IsLockerContainer() const { return mIsLockerContainer; }

private:
    HUDDragAndDropManager* DragManager();
    // The inventory item under a point of the grid (content coordinates).
    GameObject* ItemAtPoint(UIPoint point) const;
    // Tells the drag manager the cell under the point.
    void UpdateDragTarget(UIPoint point);
    void SizeToContainer();

    UIRef<UIPage> mPage;
    const InventoryGrid* mInventoryGrid = nullptr;
    std::unique_ptr<ContainerViewer> mContainerViewer;
    UIButton* mCloseButton = nullptr;
    UIButton* mHelpButton = nullptr;
    UIGrid* mGrid = nullptr;
    UIRef<UIDataSource> mGridDataSource;
    UIButton* mDestroyButton = nullptr;
    UIButton* mClearButton = nullptr;
    bool mIsLockerContainer = false;
};
