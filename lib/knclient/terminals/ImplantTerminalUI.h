#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "knclient/hud/views/TerminalUI.h"
#include "knclient/objects/terminals/TerminalItem.h"

class Avatar;
class ClientTerminal;
class UIButton;
class UIData;
class UIDataSource;
class UIListbox;
class UIPage;
class UIText;
class UIWidget;

// The implant terminal's screen: the implants the player's avatar lacks and
// those it has, side by side, the description of the selected one and the
// number of free implant slots.  Buying and selling are item transactions;
// a terminal hum loops while the screen shows.  At a terminal inside a
// vehicle every way of leaving the screen asks to dismount.
class ImplantTerminalUI : public TerminalUI {
public:
    static constexpr const char* kPageName = "ImplantTerminal";
    static constexpr const char* kSoundName = "implant_terminal_use.wav";
    static constexpr const char* kHelpTopic = "HUDImplant";
    static constexpr uint32_t kTransactionAcquire = 1;
    static constexpr uint32_t kTransactionSell = 3;

    // Fills the two lists' entries; by default the terminal's client object
    // sorts its implants for the player's avatar.
    using EntrySource = std::function<void(std::vector<TerminalItem>& unacquired,
                                           std::vector<TerminalItem>& acquired)>;

    ImplantTerminalUI(const ClientContext& context, GameObject* terminal);
    ~ImplantTerminalUI() override;

    // False without the HUD page or its "ImplantTerminal".
    bool Open(const UIPoint* position) override;
    void DetachWidget() override;
    void FillItemGrid() override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    void OnTransactionResult(const ItemTransactionResultMessage& message) override;

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnListboxDoubleClick(UIWidget* listbox) override;

    void UpdateItemInfo();
    void UpdateAvailableSlots();
    // The text of "@" + name + "_Descrip".
    std::u16string GetItemDescription(const std::string& name) const;

    void SetEntrySource(EntrySource source) { mEntrySource = std::move(source); }

    // The terminal hum's handle while the screen shows; 0 otherwise.
    uint32_t GetSoundHandle() const { return mSoundHandle; }
    bool IsSoundRunning() const { return mSoundRunning; }
    UIListbox* GetUnacquiredListbox() const { return mUnacquiredListbox; }
    UIListbox* GetAcquiredListbox() const { return mAcquiredListbox; }
    UIDataSource* GetUnacquiredDataSource() const { return mUnacquiredDataSource; }
    UIDataSource* GetAcquiredDataSource() const { return mAcquiredDataSource; }
    UIText* GetItemInfoText() const { return mItemInfoText; }
    UIText* GetAvailableCurrency() const { return mAvailableCurrency; }
    UIButton* GetBuyButton() const { return mBuyButton; }
    UIButton* GetSellButton() const { return mSellButton; }
    UIButton* GetCancelButton() const { return mCancelButton; }

private:
    Avatar* GetAvatar() const;
    ClientTerminal* GetClientTerminal() const;
    int32_t ListIndex() const;
    void BindPlayer(bool on);
    void ListenToWidgets(bool on);
    // Showing's steps after the fill: selections, buttons and texts.
    void ResetSelection();
    void UpdateButtons();
    UIData* SelectedRow(UIListbox* list) const;
    void SendTransaction(uint32_t kind, UIListbox* list);
    // Asks to dismount when the player sits in a vehicle.
    void DismountFromVehicle();

    uint32_t mSoundHandle = 0;
    bool mSoundRunning = false;
    UIPage* mPage = nullptr;
    UIDataSource* mUnacquiredDataSource = nullptr;
    UIListbox* mUnacquiredListbox = nullptr;
    UIDataSource* mAcquiredDataSource = nullptr;
    UIListbox* mAcquiredListbox = nullptr;
    UIText* mItemInfoText = nullptr;
    UIText* mAvailableCurrency = nullptr;
    UIButton* mBuyButton = nullptr;
    UIButton* mSellButton = nullptr;
    UIButton* mCancelButton = nullptr;
    UIButton* mHelpButton = nullptr;
    bool mClearingOther = false;
    bool mShown = false;
    GameObject* mWatchedAvatar = nullptr;
    EntrySource mEntrySource;
};
