#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ClockObserver.h"
#include "knclient/hud/views/TerminalUI.h"
#include "knclient/objects/terminals/TerminalItem.h"
#include "knclient/terminals/VehicleRows.h"

class Avatar;
class SessionFace;
class UIButton;
class UIData;
class UIDataSource;
class UIListbox;
class UIPage;
class UIText;
class VehicleCreationPad;

// The vehicle terminal's screen: one list of the vehicles the terminal
// offers, each with its icon, its purchase delay and a warning when the
// player's armour cannot drive it.  One purchase at a time: a sent purchase
// blocks the buttons until its result comes, and a success closes the
// screen.
class VehicleTerminalUI : public TerminalUI, public ClockObserver {
public:
    static constexpr int32_t kClockCategory = 6;
    static constexpr float kDistanceSquared = 25.0f;
    static constexpr uint32_t kTransactionBuyVehicle = 1;
    // The purchase's list index: the other screens send their tab, this one
    // has none.
    static constexpr uint32_t kListIndex = 0;
    static constexpr uint32_t kCodeItemListChanged = 251;
    // "@TerminalErrorCreationPadNotClear".
    static constexpr int32_t kErrorPadNotClear = 18;
    // Orientation units of a whole turn.
    static constexpr int32_t kTurn = 16384;

    VehicleTerminalUI(const ClientContext& context, GameObject* terminal);
    ~VehicleTerminalUI() override;

    bool Open(const UIPoint* position) override;
    void DetachWidget() override;
    void FillItemGrid() override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    void OnTransactionResult(const ItemTransactionResultMessage& message) override;
    void OnClock(GameClock* clock) override;

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnListboxDoubleClick(UIWidget* listbox) override;

    void Buy();
    // The local purchase check: the selected type, and always 0.
    int32_t CheckPurchase(std::string& typeName) const;
    // The offline purchase: the vehicle made on the terminal's pad, owned
    // and controlled by the player, the player's previous vehicle deleted
    // as the world server would.  A pad that is not clear shows error 18.
    // Answers the object made (null when none).
    GameObject* CreateVehicleLocally(Avatar& player, GameObject& terminal, const std::string& type);
    // The same in a given session, without closing the views.
    static GameObject* MakeVehicleOnPad(SessionFace& game, Avatar& player, GameObject& terminal,
                                        const std::string& type);
    // The creation pad of a vehicle or battle-frame terminal: the one it
    // found nearby, else the object it links to.
    static VehicleCreationPad* FindPad(GameObject& terminal);
    static void ShowErrorText(int32_t code);
    // The terminal's entries; by default its client object builds them.
    using EntrySource = std::function<std::vector<TerminalItem>()>;
    void SetEntrySource(EntrySource source) { mEntrySource = std::move(source); }

    bool IsPurchasePending() const { return mPurchasePending; }
    UIListbox* GetListbox() const { return mVehicleListbox; }
    UIButton* GetBuyButton() const { return mBuyButton; }
    UIText* GetInfoText() const { return mVehicleInfoText; }
    UIDataSource* GetDataSource() const { return mVehicleDataSource; }

private:
    void BindPlayer(bool on);
    void UpdateVehicleInfo();
    void UpdatePurchaseDelays();
    void UpdateBuyButton();
    void CloseAllViews();
    std::vector<TerminalItem> BuildEntries() const;
    VehicleRowRules RowRules(Avatar& avatar) const;

    int32_t mSelectedIndex = 0;
    UIPage* mPage = nullptr;
    UIText* mVehicleInfoText = nullptr;
    UIDataSource* mVehicleDataSource = nullptr;
    UIListbox* mVehicleListbox = nullptr;
    UIButton* mBuyButton = nullptr;
    UIButton* mCancelButton = nullptr;
    UIButton* mHelpButton = nullptr;
    bool mPurchasePending = false;
    uint32_t mLastTick = 0;
    bool mClockRegistered = false;
    bool mWatchingTerminal = false;
    EntrySource mEntrySource;
};
