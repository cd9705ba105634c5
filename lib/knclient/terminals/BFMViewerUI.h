#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/text/CommandParser.h"
#include "knclient/hud/views/HUDView.h"
#include "ui/UIRef.h"

class ContainerViewer;
class FrameVehicle;
class HUDDragAndDropManager;
class InventoryGrid;
class UIButton;
class UIDataSource;
class UIGrid;
class UIPage;
class UIRectangle;
class UIText;

// The window over a battle frame's equipment, on a copy of the "BFMView"
// page: the frame's trunk as an item grid sized to its cells (its rows kept
// by a ContainerViewer) and the arm weapon mounts as one-item grids (two for
// a single-seat frame, whose gunner mount is greyed out).  Items are dragged
// in and out with the HUD's drag-and-drop manager; "inv_clear_bfm_trunk"
// empties the trunk and "inv_clear_bfm" the trunk and the mounts.  Closing
// it tells the world server that the player no longer uses the frame.
// While open it is the HUD's open container viewer, so that the inventory
// window's right click moves an item straight into the trunk.
class BFMViewerUI : public HUDView, public CommandParserInterface {
public:
    static constexpr const char* kPageName = "BFMView";
    static constexpr const char* kLootSound = "interface_item_drop.wav";
    static constexpr const char* kHelpTopic = "HUDBFMView";
    static constexpr const char* kClearAllCommandName = "inv_clear_bfm";
    static constexpr const char* kClearTrunkCommandName = "inv_clear_bfm_trunk";
    static constexpr int kClearAllCommand = 0;
    static constexpr int kClearTrunkCommand = 1;
    static constexpr int32_t kMounts = 3;
    // The gunner header's colour on a frame without a gunner.
    static constexpr uint8_t kGreyedHeader = 128;
    enum DropTarget : int32_t {
        kNoTarget = 0,
        kFrameSlot = 2,
        kDestroyButton = 5,
        kClearButton = 6,
        kMountSlot = 7,
        kOtherWidget = 8,
    };

    // Registers the viewer as the HUD's open container viewer.
    BFMViewerUI(const ClientContext& context, GameObject* frame);
    // Sends the unuse request unless the server closed the view.
    ~BFMViewerUI() override;

    // False for an object that is not a frame with a trunk, or when the
    // page, its "Trunk" grid or the rows cannot be made.
    bool Open(const UIPoint* position) override;
    void OnClose() override;
    bool SetVisible(bool show) override;
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnButtonPressed(UIWidget* button) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    bool HandleCommand(int id, const ArgList& args) override;

    // Lists each mount's weapon in its grid.
    void RefreshMounts();
    // Empties the data source and lists the weapon (when there is one).
    static void FillMountGrid(UIDataSource* source, GameObject* weapon);
    DropTarget FindDropTarget(GameObject*& object, int32_t& slot);
    // Destroys every item of the trunk once: through the world server when
    // connected, else locally.
    void ClearTrunk();
    // The trunk, then every mounted weapon.
    void ClearAll();

    UIPage* GetPage() const { return mPage.Get(); }
    FrameVehicle* GetFrame() const { return mFrame; }
    bool IsSingleSeat() const { return mSingleSeat; }
    UIGrid* GetTrunkGrid() const { return mTrunkGrid; }
    UIGrid* GetMountGrid(int32_t mount) const {
        return mount >= 0 && mount < kMounts ? mMountGrids[static_cast<size_t>(mount)] : nullptr;
    }
    UIText* GetGunnerHeader() const { return mGunnerHeader; }
    UIRectangle* GetGunnerMountRect() const { return mGunnerMountRect; }
    UIDataSource* GetTrunkDataSource() const { return mTrunkDataSource.Get(); }
    ContainerViewer* GetContainerViewer() const { return mContainerViewer.get(); }
    UIButton* GetCloseButton() const { return mCloseButton; }
    UIButton* GetHelpButton() const { return mHelpButton; }
    UIButton* GetClearTrunkButton() const { return mClearTrunkButton; }
    UIButton* GetClearAllButton() const { return mClearAllButton; }
    UIButton* GetDestroyButton() const { return mDestroyButton; }

private:
    HUDDragAndDropManager* DragManager();
    int32_t MountOf(const UIWidget* grid) const;
    GameObject* ItemAt(UIGrid* grid, UIPoint point) const;
    // The target from FindDropTarget, handed to the drag manager.
    DropTarget UpdateDragTarget();
    void UpdateTrunkTarget(UIPoint point);
    bool OnTrunkMessage(const UIMessage& message);
    void BindButtons();
    void SizeTrunk();
    void WatchFrame(bool on);
    void DestroyObject(GameObject* object);

    UIRef<UIPage> mPage;
    FrameVehicle* mFrame;
    bool mSingleSeat;
    const InventoryGrid* mInventoryGrid = nullptr;
    std::unique_ptr<ContainerViewer> mContainerViewer;
    UIButton* mCloseButton = nullptr;
    UIButton* mHelpButton = nullptr;
    std::array<UIGrid*, kMounts> mMountGrids{};
    UIText* mGunnerHeader = nullptr;
    UIRectangle* mGunnerMountRect = nullptr;
    UIGrid* mTrunkGrid = nullptr;
    UIRef<UIDataSource> mTrunkDataSource;
    UIButton* mClearTrunkButton = nullptr;
    UIButton* mClearAllButton = nullptr;
    UIButton* mDestroyButton = nullptr;
};
