#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ClockObserver.h"
#include "core/text/StringRef.h"
#include "knclient/game/objects/ClientObjectFlags.h"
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

// The certification terminal's screen: the certifications the player's
// avatar can still learn and those it holds, side by side, with the points
// left, an information text for the selected one and, while the avatar's
// unlearn timer runs, the time left.  Buy learns, Sell unlearns and Sell
// All asks for a full recertification, each after a confirmation; learning
// and unlearning are item transactions.
class CertificationTerminalUI : public TerminalUI, public ClockObserver {
public:
    static constexpr const char* kPageName = "CertificationTerminal";
    static constexpr int32_t kClockCategory = 3;
    // The player may walk 5 metres away.
    static constexpr double kDistanceSquared = 25.0;
    // How often the unlearn timer is looked at, in game-clock milliseconds.
    static constexpr uint32_t kTimerCheckMs = 800;
    static constexpr uint32_t kTransactionLearn = 1;
    static constexpr uint32_t kTransactionUnlearn = 3;
    static constexpr const char* kHelpTopic = "HUDCertification";
    // The client avatar's flag while a sale only shows the grace-period notice.
    static constexpr uint32_t kUnlearnGracePeriodFlag = ClientObjectFlags::kGameFlag16;

    // Fills the two lists' entries; by default the terminal's client object
    // builds them for the player's avatar.
    using EntrySource = std::function<void(std::vector<TerminalItem>& unacquired,
                                           std::vector<TerminalItem>& acquired)>;

    CertificationTerminalUI(const ClientContext& context, GameObject* terminal);
    ~CertificationTerminalUI() override;

    // False without the HUD page or its "CertificationTerminal".
    bool Open(const UIPoint* position) override;
    void DetachWidget() override;
    // Fills both lists.
    void FillItemGrid() override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    void OnTransactionResult(const ItemTransactionResultMessage& message) override;
    void OnClock(GameClock* clock) override;

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnListboxDoubleClick(UIWidget* listbox) override;

    // Refills the lists and resets the selections, buttons and texts.
    void RefreshLists();
    void UpdateInfoText();
    void UpdateAvailablePoints();
    void UpdateUnlearnTime();
    // The string-table title and description of a certification, with the
    // empire's suffix where its text depends on the empire.
    std::u16string GetTitle(StringRef name) const;
    std::u16string GetDescription(StringRef name) const;

    void SetEntrySource(EntrySource source) { mEntrySource = std::move(source); }

    UIListbox* GetUnacquiredListbox() const { return mUnacquiredListbox; }
    UIListbox* GetAcquiredListbox() const { return mAcquiredListbox; }
    UIDataSource* GetUnacquiredDataSource() const { return mUnacquiredDataSource; }
    UIDataSource* GetAcquiredDataSource() const { return mAcquiredDataSource; }
    UIText* GetItemInfoText() const { return mItemInfoText; }
    UIText* GetAvailableCurrency() const { return mAvailableCurrency; }
    UIText* GetUnlearnTime() const { return mUnlearnTime; }
    UIWidget* GetUnlearnRect() const { return mUnlearnRect; }
    UIButton* GetBuyButton() const { return mBuyButton; }
    UIButton* GetSellButton() const { return mSellButton; }
    UIButton* GetSellAllButton() const { return mSellAllButton; }
    UIButton* GetCancelButton() const { return mCancelButton; }
    UIButton* GetBuyOkButton() const { return mBuyOkButton; }
    UIButton* GetSellOkButton() const { return mSellOkButton; }
    UIButton* GetRecertOkButton() const { return mRecertOkButton; }
    UIButton* GetDialogCancelButton() const { return mDialogCancelButton; }

private:
    Avatar* GetAvatar() const;
    ClientTerminal* GetClientTerminal() const;
    // The terminal's list index (0 without a client object).
    int32_t ListIndex() const;
    void BindPlayer(bool on);
    void ListenToWidgets(bool on);
    void ReleaseDialogButtons();
    void UpdateButtons();
    UIData* SelectedRow(UIListbox* list) const;
    // The empire whose texts the titles use.
    int32_t TextEmpire() const;
    std::u16string EmpireText(const std::string& key, StringRef name) const;
    void Buy();
    void Sell();
    bool IsInUnlearnGracePeriod() const;
    // The string-table key of the grace-period notice with its days and minutes.
    std::string GracePeriodNoticeKey() const;
    void ConfirmBuy();
    void ConfirmSell();
    void SendTransaction(uint32_t kind, const std::string& name);

    uint32_t mLastTick = 0;
    bool mUnlearnTimerRunning = false;
    UIPage* mPage = nullptr;
    UIDataSource* mUnacquiredDataSource = nullptr;
    UIListbox* mUnacquiredListbox = nullptr;
    UIDataSource* mAcquiredDataSource = nullptr;
    UIListbox* mAcquiredListbox = nullptr;
    UIText* mItemInfoText = nullptr;
    UIText* mAvailableCurrency = nullptr;
    UIText* mUnlearnTime = nullptr;
    UIWidget* mUnlearnRect = nullptr;
    UIButton* mBuyButton = nullptr;
    UIButton* mSellButton = nullptr;
    UIButton* mSellAllButton = nullptr;
    UIButton* mCancelButton = nullptr;
    UIButton* mHelpButton = nullptr;
    UIButton* mSellOkButton = nullptr;
    UIButton* mRecertOkButton = nullptr;
    UIButton* mBuyOkButton = nullptr;
    UIButton* mDialogCancelButton = nullptr;
    // Clearing one list's selection from the other's must not clear back.
    bool mClearingOther = false;
    bool mClockRegistered = false;
    GameObject* mWatchedAvatar = nullptr;
    EntrySource mEntrySource;
};
