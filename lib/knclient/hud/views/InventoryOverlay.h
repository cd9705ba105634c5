#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/text/CommandParser.h"
#include "knclient/hud/views/HUDView.h"
#include "ui/UIRef.h"

class Avatar;
class ContainerViewer;
class HUDDragAndDropManager;
class InventoryObject;
class UIButton;
class UIDataSource;
class RepeatingLocationEffector;
class UIGrid;
class UIPage;
class UIText;
class UIWidget;

// The player's inventory window (the HUD's view of mode 0 for an avatar): the
// armour page that matches the worn armour, with the holsters, the backpack
// grid and the use, drop, destroy and clear buttons.  Mouse input picks items
// up and puts them down through the HUD's drag-and-drop manager; a right
// click equips or moves an item; "inv_clear" destroys the carried items.
class InventoryOverlay : public HUDView, public CommandParserInterface {
public:
    static constexpr int32_t kHolsters = 5;
    static constexpr int32_t kKnifeHolster = 4;
    static constexpr const char* kArmorPages[] = {"SoldierLightArmor", "SoldierMediumArmor",
                                                  "SoldierHeavyArmor", "SoldierStealthArmor",
                                                  "SoldierStandardArmor"};
    // The zones of HitTest.
    enum Zone : int32_t {
        kZoneNone = 0,
        kZoneDrop = 1,
        kZoneInventory = 2,
        kZoneUse = 4,
        kZoneDestroy = 5,
        kZoneClear = 6,
        kZoneOther = 8,
    };
    struct Hit {
        int32_t zone = kZoneNone;
        GameObject* container = nullptr;
        int32_t slot = 0;
    };

    InventoryOverlay(const ClientContext& context, GameObject* avatar);
    ~InventoryOverlay() override;

    bool Open(const UIPoint* position) override;
    void OnClose() override;
    void DetachWidget() override;
    bool HandleCommand(int id, const ArgList& args) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnButtonPressed(UIWidget* button) override;

    void BuildArmorPage();
    void UpdateButtons();
    // What lies under the point (in the widget's own coordinates).
    Hit HitTest(UIWidget* widget, UIPoint point) const;
    void ClearInventory();
    void UseOrEquipItem(GameObject* item);

    UIPage* GetInventoryPage() const { return mInventoryPage; }
    UIPage* GetArmorPage() const { return mArmorPage; }
    UIGrid* GetBackpackGrid() const { return mBackpackGrid; }
    UIGrid* GetHolsterGrid(int32_t index) const {
        return index >= 0 && index < kHolsters ? mHolsterGrids[static_cast<size_t>(index)]
                                               : nullptr;
    }
    UIText* GetHolsterText(int32_t index) const {
        return index >= 0 && index < kHolsters ? mHolsterTexts[static_cast<size_t>(index)]
                                               : nullptr;
    }
    UIButton* GetButton(const char* name) const;
    Avatar* GetAvatar() const;
    // The animations the window runs (the blur line's), with their widgets.
    using EffectList = std::vector<std::pair<UIRef<RepeatingLocationEffector>, UIRef<UIWidget>>>;
    const EffectList& GetEffects() const { return mEffects; }

private:
    void ForgetWidgets();
    void BindArmorWidgets();
    void FillHolsterRows();
    // The blur line slides up from the foot of its page to where the markup
    // puts it, again and again.
    void StartBlurLine();
    // Newest first: each widget goes back where the markup put it.
    void StopEffects();
    void Subscribe(bool on);
    GameObject* ItemAt(UIWidget* widget, UIPoint point) const;
    HUDDragAndDropManager* DragManager();
    bool HandleDraggedPress(UIWidget* widget, const UIMessage& message);
    void PickUp(UIWidget* widget, UIPoint point);
    void Equip(InventoryObject& item);
    // The item and the holster's occupant (children of one parent) change
    // places through the hand slot; only while the world is connected.
    void SwapWithHolster(InventoryObject& item, GameObject& occupant);
    // Moves the item into the open container viewer's container where it
    // fits; false when no container viewer is open.
    bool MoveToContainer(InventoryObject& item);

    UIPage* mInventoryPage = nullptr;
    UIPage* mArmorPage = nullptr;
    UIButton* mHelpButton = nullptr;
    UIButton* mCloseButton = nullptr;
    UIButton* mMinimizeButton = nullptr;
    UIButton* mUseButton = nullptr;
    UIButton* mDropButton = nullptr;
    UIButton* mDestroyButton = nullptr;
    UIButton* mClearButton = nullptr;
    UIGrid* mBackpackGrid = nullptr;
    std::array<UIGrid*, kHolsters> mHolsterGrids{};
    std::array<UIText*, kHolsters> mHolsterTexts{};
    // The rows the grids draw: the backpack's from the avatar's grid, the
    // holsters' in the bands of rows the holster grids scroll to.
    UIRef<UIDataSource> mBackpackSource;
    UIRef<UIDataSource> mHolsterSource;
    std::unique_ptr<ContainerViewer> mBackpackViewer;
    EffectList mEffects;
    GameObject* mAvatar;
    bool mSubscribed = false;
};
