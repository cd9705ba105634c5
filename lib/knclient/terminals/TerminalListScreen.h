#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/ClockObserver.h"
#include "knclient/hud/views/TerminalUI.h"
#include "knclient/terminals/TerminalItemGrid.h"
#include "ui/UINotification.h"

class Avatar;
class ClientTerminal;
class KorvaneComm;
class UIButton;
class UICheckbox;
class UIData;
class UIDataSource;
class UIImage;
class UIListbox;
class UIPage;
class UIScrollbar;
class UIText;
class UITextbox;

// The fixed values of one list screen: its page and widget names, its
// tabs, how its rows look, how far the player may walk away and its
// favourites.
struct ListScreenLayout {
    const char* page = "";
    // The list page; its widgets are "<listPage>.BuyButton", "SellButton",
    // "ItemInfoText", "<listName>DataSource", "ListPage.<listName>Listbox",
    // "ListPage.Scroll<listName>Listbox" and "ListPage.Selection".
    const char* listPage = "";
    const char* listName = "";
    // Tab check boxes and the tab index each stands for.
    std::vector<std::pair<const char*, int32_t>> tabs;
    // Frame rectangles that take no input.
    std::vector<const char*> frameRects;
    int32_t clockCategory = 0;
    // The squared distance at which the screen closes; 0 takes the square
    // of the terminal's use radius.
    float distanceSquared = 0.0f;
    const char* helpTopic = "HUDEquipment";
    ItemGridRules grid;
    bool movesToOpenPosition = true;
    // Showing puts the remembered pointer on the page's centre.
    bool centresPointer = false;
    bool closesViewsOnHide = false;
    // Favourites: kind -1 has none.
    int32_t favoritesKind = -1;
    int32_t favoritesTab = 4;
    int32_t favoriteSlots = 0;
    const char* saveKey = "";
    const char* deleteKey = "";
    const char* loadedKey = "";
    // A double-click on an unavailable item row sounds the error; the
    // knife slot and the armour code refill the grid.
    bool errorSoundOnRefusedDoubleClick = false;
    // Loading a favourite needs the row's "available".
    bool favoritesNeedAvailable = false;
    // Loading a favourite puts the held object away (not in the heavy
    // exosuit).
    bool holstersOnLoad = false;
};

// The common part of the list-based terminal screens: the page bound on
// open and released on detach, the item grid of the terminal's entries with
// its selection marker and information text, purchase and sale through item
// transactions, their results, closing when the player walks away, and the
// favourites page with its save dialog and delete confirmation.  Each
// screen gives its layout and the rules in which it differs.
class TerminalListScreen : public TerminalUI, public ClockObserver, public UINotification {
public:
    // Avatar slots and codes the screens watch.
    static constexpr uint32_t kHoldingSlot = 250;
    static constexpr uint32_t kKnifeSlot = 4;
    static constexpr uint32_t kCodeChildAdded = 34;
    static constexpr uint32_t kCodeChildMoved = 35;
    static constexpr uint32_t kCodeChildRemoved = 37;
    static constexpr uint32_t kCodeArmorChanged = 88;
    static constexpr uint32_t kCodeItemListChanged = 251;
    // Transaction kinds.
    static constexpr uint32_t kTransactionBuyFrame = 1;
    static constexpr uint32_t kTransactionBuy = 2;
    static constexpr uint32_t kTransactionSell = 3;
    static constexpr uint32_t kTransactionLoadFavorite = 6;
    static constexpr const char* kErrorSound = "interface_feedback_error.wav";
    // Favourites kinds.
    static constexpr int32_t kInventoryFavorites = 0;
    static constexpr int32_t kVehicleFavorites = 1;
    static constexpr int32_t kFrameFavorites = 2;

    TerminalListScreen(const ClientContext& context, GameObject* terminal, ListScreenLayout layout);
    ~TerminalListScreen() override;

    // Binds the page below the HUD page; false without it.
    bool Open(const UIPoint* position) override;
    void DetachWidget() override;
    void FillItemGrid() override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    void OnTransactionResult(const ItemTransactionResultMessage& message) override;
    void OnClock(GameClock* clock) override;
    // The favourites data source changed.
    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override;

    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxSet(UIWidget* checkbox) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnListboxDoubleClick(UIWidget* listbox) override;
    void OnScrollbarChanged(UIWidget* scrollbar) override;
    void OnTextboxChanged(UIWidget* textbox) override;

    // The player's operations, as the buttons and keys run them.
    void Buy(bool byDoubleClick);
    void Sell();
    // True when the load went out.
    bool LoadFavorite();
    void OpenSaveFavoriteDialog();
    void OpenDeleteFavoriteDialog();
    // A favourite slot key ('1'..'9', '0'); true when it was taken.
    bool ChooseFavoriteByKey(char16_t key);

    // The terminal's entries for the tab; by default the terminal's client
    // object builds them for the player's avatar.
    using EntrySource = std::function<std::vector<TerminalItem>(int32_t tab)>;
    void SetEntrySource(EntrySource source);

    int32_t GetSelectedTab() const { return mTab; }
    const std::string& GetSelectedItem() const { return mSelectedItem; }
    bool IsSaveDialogOpen() const { return mSaveDialogOpen; }
    UIListbox* GetItemListbox() const { return mItemListbox; }
    UIListbox* GetFavoritesListbox() const { return mFavoritesListbox; }
    UIButton* GetBuyButton() const { return mBuyButton; }
    UIButton* GetSaveOkButton() const { return mSaveOkButton; }
    UITextbox* GetSaveNameTextbox() const { return mSaveNameTextbox; }
    UIImage* GetSelectionMarker() const { return mSelectionMarker; }
    UIText* GetItemInfoText() const { return mItemInfoText; }
    // The player's avatar; null without a game or player.
    Avatar* GetAvatar() const;
    // The world session when it is connected; null otherwise.
    static KorvaneComm* ConnectedWorld();
    // The world session in any state; null without one.
    static KorvaneComm* WorldSession();
    // The game runs in the local mode (no world server).
    static bool IsOffline();

protected:
    // --- what the screens change ----------------------------------------------------
    // The tab the screen opens on: by default the one the terminal kept,
    // else the first.
    virtual int32_t ChooseTab();
    // A terminal error code (0: may buy).
    virtual int32_t CheckPurchase() { return 0; }
    // The value of the purchase transaction.
    virtual uint32_t PurchaseValue() const { return 0; }
    // The list index the transactions carry.
    virtual uint32_t TransactionListIndex() const { return static_cast<uint32_t>(mTab); }
    // The screen's own availability rule for an item row.
    virtual bool IsEntryAvailable(const TerminalItem& entry, UIData& row) {
        (void)entry, (void)row;
        return true;
    }
    virtual void UpdateBuyButton();
    // A purchase without a world server, in the local mode.
    virtual void BuyOffline() {}
    virtual bool IsFavoriteLoadable(UIData& row) const {
        (void)row;
        return true;
    }
    virtual void RefreshFavorites() {}
    // Rewrites the favourites' delays; true when one ran out.
    virtual bool RefreshFavoriteTimers() { return false; }
    // A favourites row that is empty was chosen by key or double-click.
    virtual void OnEmptyFavoriteChosen() { OpenSaveFavoriteDialog(); }
    // A favourite load was sent.
    virtual void OnFavoriteLoadSent() {}
    virtual void OnSecond() {}
    virtual void OnTabChanged() {}

    // --- what the screens use --------------------------------------------------------
    UIData* GetSelectedRow() const;
    UIData* GetSelectedFavorite() const;
    bool IsFavoritesTab() const {
        return mLayout.favoritesKind >= 0 && mTab == mLayout.favoritesTab;
    }
    // The selected tab, kept in the terminal's client object too.
    void SetTab(int32_t tab);
    virtual void UpdateTabs();
    // The terminal's client object; null without a game or when the
    // terminal has none.
    ClientTerminal* GetClientTerminal() const;
    void UpdateSelection();
    virtual void UpdateItemInfo();
    virtual void UpdateFavoriteButtons();
    void FillFavoriteRows();
    void RefillKeepingRow();
    void SetSellEnabled();
    GameObject* GetHeldObject() const;
    void ShowError(int32_t code);
    static void PlayUISound(const std::string& name);
    void CloseAllViews();
    const ListScreenLayout& GetLayout() const { return mLayout; }
    UIButton* GetSellButton() const { return mSellButton; }
    UICheckbox* FindTab(int32_t tab) const;
    bool HasSubItemSelected() const { return mSubItemSelected; }
    bool FindItemIcon(StringRef name, ItemIcon& icon) const;
    // A heading, or no row at all.
    bool IsRowRefused(const UIData* row) const;
    // A favourites row chosen by key or double-click; true when it had an
    // "isEmpty".
    bool ChooseFavoriteRow(UIData* row);
    void SetSelectedItem(const std::string& name) { mSelectedItem = name; }
    UIPage* GetPage() const { return mPage; }
    UIButton* GetLoadButton() const { return mLoadButton; }
    UIButton* GetSaveButton() const { return mSaveButton; }
    UIButton* GetDeleteButton() const { return mDeleteButton; }
    UIDataSource* GetFavoritesDataSource() const { return mFavoritesDataSource; }
    UIPage* GetListPage() const { return mListPage; }
    UIPage* GetFavoritesPage() const { return mFavoritesPage; }
    // The entries of the selected tab.
    std::vector<TerminalItem> BuildEntries();

private:
    void BindWidgets();
    // Every button, list and tab of the page heard (on) or let go.
    void ListenToWidgets(bool on);
    void ReleaseWidgets();
    void BindPlayer(bool on);
    void ChangeTab(int32_t tab);
    void SaveFavorite();
    void DeleteFavorite();
    void CloseSaveDialog();
    void CloseDeleteDialog();

    ListScreenLayout mLayout;
    int32_t mTab = 0;
    UIPage* mPage = nullptr;
    UIButton* mHelpButton = nullptr;
    UIButton* mCancelButton = nullptr;
    std::vector<std::pair<UICheckbox*, int32_t>> mTabButtons;
    UIPage* mListPage = nullptr;
    UIButton* mBuyButton = nullptr;
    UIButton* mSellButton = nullptr;
    UIText* mItemInfoText = nullptr;
    UIDataSource* mItemDataSource = nullptr;
    UIListbox* mItemListbox = nullptr;
    UIScrollbar* mItemScrollbar = nullptr;
    UIImage* mSelectionMarker = nullptr;
    UIPage* mFavoritesPage = nullptr;
    UIButton* mLoadButton = nullptr;
    UIButton* mSaveButton = nullptr;
    UIButton* mDeleteButton = nullptr;
    UIListbox* mFavoritesListbox = nullptr;
    UIDataSource* mFavoritesDataSource = nullptr;
    UIButton* mSaveOkButton = nullptr;
    UIButton* mSaveCancelButton = nullptr;
    UITextbox* mSaveNameTextbox = nullptr;
    UIButton* mDeleteOkButton = nullptr;
    UIButton* mDeleteCancelButton = nullptr;
    std::string mBuySound;
    std::string mSelectedItem;
    bool mSubItemSelected = false;
    int32_t mMouseX = 0;
    int32_t mMouseY = 0;
    uint32_t mLastTick = 0;
    bool mSaveDialogOpen = false;
    // The avatar whose inventory codes the screen hears.
    GameObject* mWatchedAvatar = nullptr;
    bool mClockRegistered = false;
    bool mFillingFavorites = false;
    EntrySource mEntrySource;
};
