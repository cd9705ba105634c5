#pragma once
#include <cstdint>
#include <string>

#include "knclient/terminals/TerminalListScreen.h"
#include "knclient/terminals/VehicleRows.h"

class Vehicle;

// The battle-frame terminal's screen.  A pad terminal (one with a creation
// pad, or any terminal while the game runs offline) sells frames on its
// Chassis tab; a loadout terminal sells arm weapons for the frame the
// player sits in on its Pilot and Gunner tabs, and sells back what the
// player holds.  Both load saved frame favourites; a loadout terminal also
// saves them.  A frame purchase or a favourite load at a pad blocks every
// button and tab until its result.
class BFMTerminalUI : public TerminalListScreen {
public:
    enum Tab : int32_t { kChassis = 0, kPilot = 1, kGunner = 2, kFavorites = 3 };
    static constexpr int32_t kClockCategory = 27;
    static constexpr int32_t kErrorCertification = 6;
    static constexpr int32_t kErrorItemNotAvailable = 13;
    static constexpr int32_t kErrorAwardRequired = 52;
    static constexpr int32_t kFavoriteSlots = 5;

    BFMTerminalUI(const ClientContext& context, GameObject* terminal);
    static ListScreenLayout Layout();

    bool Open(const UIPoint* position) override;
    void DetachWidget() override;
    void FillItemGrid() override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    void OnTransactionResult(const ItemTransactionResultMessage& message) override;

    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxSet(UIWidget* checkbox) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnListboxDoubleClick(UIWidget* listbox) override;

    // 0, or the terminal error code that refuses the selected item.
    int32_t CheckPurchase() override;
    // The frame purchase (Chassis tab).
    void BuyChassis();
    void FillChassisList();
    // The player sits in a frame of more than one seat that the empire may
    // use, at a loadout terminal.
    bool CanUseGunnerTab() const;

    bool IsPadTerminal() const { return mPadTerminal; }
    bool IsPurchasePending() const { return mPurchasePending; }
    UIListbox* GetChassisListbox() const { return mChassisListbox; }
    UIDataSource* GetChassisDataSource() const { return mChassisDataSource; }
    UIButton* GetChassisBuyButton() const { return mChassisBuyButton; }
    UIText* GetChassisInfoText() const { return mChassisInfoText; }
    using TerminalListScreen::GetLoadButton;
    using TerminalListScreen::GetSaveButton;

protected:
    int32_t ChooseTab() override;
    void UpdateBuyButton() override;
    void UpdateItemInfo() override;
    void UpdateTabs() override;
    void UpdateFavoriteButtons() override;
    bool IsFavoriteLoadable(UIData& row) const override;
    void RefreshFavorites() override;
    bool RefreshFavoriteTimers() override;
    void OnEmptyFavoriteChosen() override;
    void OnFavoriteLoadSent() override;
    void OnSecond() override;
    void OnTabChanged() override;

private:
    void UpdateChassisInfo();
    void RefreshChassisDelays();
    void SelectChassisRow(int32_t index);
    // The frame the player sits in when its empire may use it; null
    // otherwise.
    Vehicle* UsableFrame() const;
    VehicleRowRules ChassisRules(Avatar& avatar) const;

    UIPage* mChassisPage = nullptr;
    UIButton* mChassisBuyButton = nullptr;
    UIText* mChassisInfoText = nullptr;
    UIDataSource* mChassisDataSource = nullptr;
    UIListbox* mChassisListbox = nullptr;
    bool mPurchasePending = false;
    bool mPadTerminal = false;
};
