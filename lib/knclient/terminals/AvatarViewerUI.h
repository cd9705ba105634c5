#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "knclient/hud/views/HUDView.h"
#include "ui/UIRef.h"

class AvatarViewer;
class HUDDragAndDropManager;
class UIButton;
class UIDataSource;
class UIGrid;
class UIPage;

// The window over another avatar's or a corpse's inventory: the backpack and
// holster grids over the sub-page of the body's armour kind, on a copy of
// the "AvatarView" page.  Items are dragged out with the HUD's drag-and-drop
// manager or looted with a right click; one AvatarViewer fills the one data
// source that the backpack and every holster grid share (each holster grid
// scrolled to the band of its slot).  Closing it tells the world server
// that the player no longer searches the body, unless the server closed it.
class AvatarViewerUI : public HUDView {
public:
    static constexpr const char* kPageName = "AvatarView";
    static constexpr const char* kOpenSound = "player_looting_begin.wav";
    static constexpr const char* kLootSound = "interface_item_select.wav";
    static constexpr const char* kHelpTopic = "HUDCorpse";
    // The armour kinds' sub-pages, by Avatar::GetArmorType.
    static constexpr const char* kArmorPages[] = {"LightArmor", "MediumArmor", "HeavyArmor",
                                                  "StealthArmor", "StandardArmor"};
    static constexpr int32_t kHolsterGrids = 6;
    enum DropTarget : int32_t { kNoTarget = 0, kAvatarSlot = 2, kOtherWidget = 8 };

    AvatarViewerUI(const ClientContext& context, GameObject* avatar);
    // Sends the unuse request unless the server closed the view.
    ~AvatarViewerUI() override;

    // False without the HUD's root page, for an avatar without an inventory
    // grid, or when the page copy fails; without an "AvatarView" page the
    // window opens without one.
    bool Open(const UIPoint* position) override;
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnButtonPressed(UIWidget* button) override;

    // Shows only the sub-page of the avatar's armour kind and binds its
    // widgets.
    void ShowArmorLayout();
    virtual void BindWidgets();
    virtual void ReleaseWidgets();
    // What lies under the UI manager's last mouse position: the avatar and
    // a slot (kAvatarSlot), nothing (kNoTarget) or some other widget.
    DropTarget FindDropTarget(GameObject*& object, int32_t& slot);

    UIPage* GetPage() const { return mPage.Get(); }
    UIPage* GetArmorPage() const { return mArmorPage; }
    UIGrid* GetBackpackGrid() const { return mBackpackGrid; }
    UIGrid* GetHolsterGrid(int32_t slot) const {
        return slot >= 0 && slot < kHolsterGrids ? mHolsterGrids[static_cast<size_t>(slot)]
                                                 : nullptr;
    }
    UIDataSource* GetGridDataSource() const { return mGridDataSource.Get(); }
    AvatarViewer* GetAvatarViewer() const { return mAvatarViewer.get(); }
    UIButton* GetCloseButton() const { return mCloseButton; }
    UIButton* GetHelpButton() const { return mHelpButton; }

private:
    HUDDragAndDropManager* DragManager();
    // The holster slot of a grid, or -1.
    int32_t HolsterOf(const UIWidget* grid) const;
    // The inventory item at a point of one of the grids (its own
    // coordinates): the row under it, else the holster's own item.
    GameObject* ItemAt(UIGrid* grid, UIPoint point) const;
    void UpdateDragTarget();

    UIRef<UIPage> mPage;
    std::unique_ptr<AvatarViewer> mAvatarViewer;
    UIButton* mCloseButton = nullptr;
    UIButton* mHelpButton = nullptr;
    UIPage* mArmorPage = nullptr;
    UIGrid* mBackpackGrid = nullptr;
    std::array<UIGrid*, kHolsterGrids> mHolsterGrids{};
    UIRef<UIDataSource> mGridDataSource;
};
