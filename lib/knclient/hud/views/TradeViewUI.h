#pragma once
#include <cstdint>
#include <string>

#include "core/ClockObserver.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/session/SessionReceivers.h"
#include "ui/UIRef.h"

class GameObject;
class HUDDragAndDropManager;
class TradeContainer;
class UIButton;
class UIDataSource;
class UIGrid;
class UIImage;
class UIPage;
class UIText;
class UIWidget;

// The window in which two players exchange inventory items: the HUD's view
// of mode 2 over the other player's avatar.  It shows the invitation prompt
// or the trading page on a copy of the "TradeView" page, puts the player's
// items on the own side of the trade and takes them back, mirrors what the
// other player offers, and tells the world server every step.  The server
// owns the trade: its trade container holds both offers and it decides when
// the exchange completes.
class TradeViewUI : public HUDView, public ClockObserver, public TradeViewInterface {
public:
    enum TradeState : int32_t {
        kStateCreated = 0,
        kStateOpened = 1,
        kStateInvited = 2,
        kStateTrading = 3,
        kStateCompleted = 6,
        kStateCancelled = 7,
    };
    // The message types the window sends and takes.
    enum MessageType : uint32_t {
        kCompleted = 0,
        kInvite = 1,
        kAccept = 2,
        kDecline = 3,
        kAddItem = 4,
        kRemoveItem = 5,
        kReady = 6,
        kItemNotice = 7,
        kLeave = 8,
        kCancel = 9,
    };
    // Cancel reasons.
    static constexpr uint32_t kReasonBusy = 1;
    static constexpr uint32_t kReasonNoTrade = 3;
    static constexpr uint32_t kReasonWalkedAway = 7;
    static constexpr int32_t kClockCategory = 5;
    static constexpr const char* kPageName = "TradeView";
    // Each side's offer is 12 columns by 9 rows.
    static constexpr int32_t kColumns = 12;
    static constexpr int32_t kRows = 9;

    // The view of the other avatar; registers itself as the HUD's trade
    // window.  The own avatar is the player's.
    TradeViewUI(const ClientContext& context, GameObject* own, GameObject* other);
    ~TradeViewUI() override;

    // Builds the page copy; false when "TradeView", a grid or a data source
    // is missing (the HUD then discards the window).
    bool Open(const UIPoint* position) override;
    bool SetVisible(bool show) override;
    // Back to an unbound, opened window.
    void Hide() override;
    void DetachWidget() override;
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnButtonPressed(UIWidget* button) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    // The range watch: out of the other avatar's use radius the trade ends.
    void OnClock(GameClock* clock) override;

    // TradeViewInterface: the session hands the container of an invitation
    // and every trade message but the invitations.
    void SetTradeObject(uint16_t guid) override { BindContainer(guid); }
    void OnTradeMessage(const TradeMessage& message) override;

    // --- the steps of a trade --------------------------------------------------
    void SendInvitation();
    void ShowInvitation();
    void AcceptInvitation();
    void DeclineInvitation();
    void BindContainer(uint16_t guid);
    void OnTradeStarted();
    void SendAddItem(uint16_t itemGuid);
    void SendRemoveItem(uint16_t itemGuid);
    void SendReady();
    void CancelTrade();
    void LeaveTrade();
    void OnTradeCompleted();
    bool AddItemToGrid(GameObject* item, bool own);
    bool RemoveItemFromGrid(GameObject* item, bool own);
    // The own-side cell for a carried item under a point of "MyGrid" (its
    // own coordinates); -1 when the point is off the grid's cells.
    int32_t DropCellAt(UIPoint point, const GameObject& item) const;

    int32_t GetState() const { return mState; }
    bool IsActive() const { return mActive; }
    TradeContainer* GetContainer() const { return mContainer; }
    GameObject* GetOwnAvatar() const { return mOwnAvatar; }
    GameObject* GetOtherAvatar() const { return mOtherAvatar; }
    bool IsClockRegistered() const { return mClockRegistered; }
    UIPage* GetTradePage() const { return mTradePage.Get(); }
    UIPage* GetInvitePage() const { return mInvitePage; }
    UIPage* GetMainPage() const { return mMainPage; }
    UIButton* GetYesButton() const { return mYesButton; }
    UIButton* GetNoButton() const { return mNoButton; }
    UIText* GetInviteText() const { return mInviteText; }
    UIText* GetMessageText() const { return mMessageText; }
    UIButton* GetCloseButton() const { return mCloseButton; }
    UIButton* GetHelpButton() const { return mHelpButton; }
    UIButton* GetTradeButton() const { return mTradeButton; }
    UIButton* GetMinimizeButton() const { return mMinimizeButton; }
    UIWidget* GetMyReadyImage() const { return mMyReadyImage; }
    UIWidget* GetOtherReadyImage() const { return mOtherReadyImage; }
    UIGrid* GetMyGrid() const { return mMyGrid; }
    UIGrid* GetOtherGrid() const { return mOtherGrid; }
    UIText* GetMyName() const { return mMyName; }
    UIText* GetOtherName() const { return mOtherName; }
    UIDataSource* GetMyGridSource() const { return mMyGridSource.Get(); }
    UIDataSource* GetOtherGridSource() const { return mOtherGridSource.Get(); }

private:
    bool HasParticipants() const { return mOwnAvatar != nullptr && mOtherAvatar != nullptr; }
    // A trade message from the own avatar (guid2), the other in guid3.
    void Send(uint32_t type, uint32_t value = 0);
    // An item added to or taken from the player's offer.
    void SendOfferChange(uint32_t type, uint16_t itemGuid);
    void Close();
    HUDDragAndDropManager* DragManager();
    // The key's text with the other avatar's name for its "%s".
    std::u16string NamedText(const char* key) const;
    void PrintChatLine(const std::u16string& text);
    void ShowWidget(UIWidget* widget, bool show);
    void SizeTradePageTo(UIPage* page);
    void FollowAvatars(bool on);
    void StopClock();
    bool BuildPage(UIPage* root);
    // Pointer input of the two grids.
    void OnGridPress(bool ownGrid, UIPoint point);
    void OnDragMove(UIWidget* widget, UIPoint point);
    void EndDrag(GameObject* item);
    GameObject* ItemOfGuid(uint32_t guid) const;

    int32_t mState = kStateCreated;
    bool mActive = true;
    TradeContainer* mContainer = nullptr;
    GameObject* mOwnAvatar = nullptr;
    GameObject* mOtherAvatar = nullptr;
    bool mClockRegistered = false;
    bool mFollowing = false;
    UIRef<UIPage> mTradePage;
    UIPage* mInvitePage = nullptr;
    UIButton* mYesButton = nullptr;
    UIButton* mNoButton = nullptr;
    UIText* mInviteText = nullptr;
    UIPage* mMainPage = nullptr;
    UIText* mMessageText = nullptr;
    UIButton* mCloseButton = nullptr;
    UIButton* mHelpButton = nullptr;
    UIButton* mTradeButton = nullptr;
    UIButton* mMinimizeButton = nullptr;
    UIText* mMyName = nullptr;
    UIWidget* mMyReadyImage = nullptr;
    UIGrid* mMyGrid = nullptr;
    UIRef<UIDataSource> mMyGridSource;
    UIText* mOtherName = nullptr;
    UIWidget* mOtherReadyImage = nullptr;
    UIGrid* mOtherGrid = nullptr;
    UIRef<UIDataSource> mOtherGridSource;
};
