/*
 * Runs the part that list-style terminal screens share, while derived classes supply a layout and
 * override hooks such as ChooseTab and OnSecond. Open finds the page and binds its widgets, OnShow
 * ties the screen to the player and fills it, OnHide unties it, and DetachWidget undoes Open.
 * Widget events and object notices lead back to the same few steps: refill the rows, restore the
 * selection, update the buttons. The widget pointers are borrowed from the page and hold only
 * between BindWidgets and ReleaseWidgets.
 */
#include "knclient/terminals/TerminalListScreen.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/terminals/TerminalWidgets.h"

#include <string>

#include "core/GameClock.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/windows/HUDEscapeLinks.h"
#include "knclient/objects/terminals/ClientTerminal.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

// The parameter has been moved from by the time the body runs, so the body reads mLayout. The
// first tab of the layout becomes the current one until OnShow chooses again.
TerminalListScreen::TerminalListScreen(const ClientContext& context, GameObject* terminal,
                                       ListScreenLayout layout)
    : TerminalUI(context, terminal), mLayout(std::move(layout)) {
    if (!mLayout.tabs.empty()) {
        mTab = mLayout.tabs.front().second;
    }
}

TerminalListScreen::~TerminalListScreen() {
    // The class is named because a virtual call in a destructor cannot reach a derived override
    // anyway. DetachWidget returns early without a page, so the player is unbound separately
    // afterwards.
    TerminalListScreen::DetachWidget();
    BindPlayer(false);
}

// The player is looked up on every call rather than kept, since it can be missing or change while
// the screen exists. Callers have to test for null.
Avatar* TerminalListScreen::GetAvatar() const {
    SessionFace* game = HUDSession();
    return game != nullptr ? As<Avatar>(game->GetPlayerObject()) : nullptr;
}

KorvaneComm* TerminalListScreen::WorldSession() {
    SessionFace* game = HUDSession();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    return host != nullptr ? host->GetWorldSession() : nullptr;
}

// Narrows WorldSession to a session that is connected at this moment; null covers both no session
// and one without a connection.
KorvaneComm* TerminalListScreen::ConnectedWorld() {
    KorvaneComm* world = WorldSession();
    return world != nullptr && world->IsConnected() ? world : nullptr;
}

// Without a session the answer is false, so false alone does not mean that a world is connected.
bool TerminalListScreen::IsOffline() {
    SessionFace* game = HUDSession();
    return game != nullptr && game->TestStateBit(SessionFace::kBitOffline);
}

// A false result can come after mPage has been set and listeners and clock registered.
// DetachWidget goes by mPage, so it can still take these back after a failed attach.
bool TerminalListScreen::Open(const UIPoint* position) {
    (void)SubscribeToObject(position);
    HUD* hud = GetOwningHUD();
    UIPage* hudPage = hud != nullptr ? hud->GetHUDPage() : nullptr;
    mPage = terminalwidgets::Find<UIPage>(hudPage, mLayout.page, UITypeId::Page);
    if (mPage == nullptr) {
        return false;
    }
    SetWidgetListening(mPage, this, true);
    if (mLayout.movesToOpenPosition && position != nullptr) {
        mPage->SetLocation(*position);
    }
    // The flag records that the clock was really registered, and DetachWidget removes the observer
    // only then.
    if (ClientGameObjectManager* clients = ClientGameObjectManager::Current()) {
        clients->AddClockObserver(this, mLayout.clockCategory);
        mClockRegistered = true;
    }
    // The widgets have to be bound before the press sound is read, because BindWidgets is what
    // sets mBuyButton.
    BindWidgets();
    // The frames are told to take no input of their own.
    for (const char* rect : mLayout.frameRects) {
        (void)mPage->SetProperty(std::string(rect) + ".GetsInput", u"false");
    }
    if (mBuyButton != nullptr) {
        std::string sound;
        // The button's own press sound is remembered; if the property is missing, mBuySound keeps
        // its former value.
        if (mBuyButton->GetPropertyNarrow("PressSound", sound)) {
            mBuySound = sound;
        }
    }
    if (!AttachWidget(mPage)) {
        return false;
    }
    SetFlag(kActivateOnHover, true);
    (void)LoadLayout();
    return true;
}

// Paths are put together from the layout. With listPage "OrderPage" and listName "OrderTerminal",
// the listbox is "OrderPage.ListPage.OrderTerminalListbox" and its scrollbar
// "OrderPage.ListPage.ScrollOrderTerminalListbox". A widget the page lacks leaves its pointer
// null, so later uses have to test it.
void TerminalListScreen::BindWidgets() {
    using terminalwidgets::Find;
    const std::string list = mLayout.listPage;
    const std::string name = mLayout.listName;
    mHelpButton = Find<UIButton>(mPage, "HelpButton", UITypeId::Button);
    mCancelButton = Find<UIButton>(mPage, "CancelButton", UITypeId::Button);
    mTabButtons.clear();
    for (const auto& [path, index] : mLayout.tabs) {
        // Only checkboxes that were found are stored, which is why the loops over mTabButtons use
        // them without a null test.
        if (auto* tab = Find<UICheckbox>(mPage, path, UITypeId::Checkbox)) {
            mTabButtons.emplace_back(tab, index);
        }
    }
    mListPage = Find<UIPage>(mPage, list, UITypeId::Page);
    mBuyButton = Find<UIButton>(mPage, list + ".BuyButton", UITypeId::Button);
    mSellButton = Find<UIButton>(mPage, list + ".SellButton", UITypeId::Button);
    mItemInfoText = Find<UIText>(mPage, list + ".ItemInfoText", UITypeId::Text);
    mItemDataSource =
        Find<UIDataSource>(mPage, list + "." + name + "DataSource", UITypeId::DataSource);
    mItemListbox =
        Find<UIListbox>(mPage, list + ".ListPage." + name + "Listbox", UITypeId::Listbox);
    mItemScrollbar =
        Find<UIScrollbar>(mPage, list + ".ListPage.Scroll" + name + "Listbox", UITypeId::Scrollbar);
    mSelectionMarker = Find<UIImage>(mPage, list + ".ListPage.Selection", UITypeId::Image);
    // A negative kind means the screen has no favourites; their pointers are then not looked up.
    if (mLayout.favoritesKind >= 0) {
        mFavoritesPage = Find<UIPage>(mPage, "FavoritesPage", UITypeId::Page);
        mLoadButton = Find<UIButton>(mPage, "FavoritesPage.LoadButton", UITypeId::Button);
        mSaveButton = Find<UIButton>(mPage, "FavoritesPage.SaveButton", UITypeId::Button);
        mDeleteButton = Find<UIButton>(mPage, "FavoritesPage.DeleteButton", UITypeId::Button);
        mFavoritesListbox =
            Find<UIListbox>(mPage, "FavoritesPage.FavoritesListbox", UITypeId::Listbox);
        mFavoritesDataSource =
            mFavoritesListbox != nullptr ? mFavoritesListbox->GetDataSource() : nullptr;
        // ReleaseWidgets removes this observer again, before it clears the pointer.
        if (mFavoritesDataSource != nullptr) {
            mFavoritesDataSource->AddObserver(this);
        }
    }
    ListenToWidgets(true);
    if (mSelectionMarker != nullptr) {
        mSelectionMarker->SetVisible(false);
    }
    // CloseRow lays the icons out leftwards from this width, so it has to be set before the first
    // fill.
    mLayout.grid.listboxWidth = mItemListbox != nullptr ? mItemListbox->GetSize().x : 0;
}

// Turns listening on and off over one list, so that both directions cover the same widgets. The
// page is handled apart from it, in Open and DetachWidget. A new button has to be added here for
// its presses to arrive.
void TerminalListScreen::ListenToWidgets(bool on) {
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mHelpButton), static_cast<UIWidget*>(mCancelButton),
          static_cast<UIWidget*>(mBuyButton), static_cast<UIWidget*>(mSellButton),
          static_cast<UIWidget*>(mItemListbox), static_cast<UIWidget*>(mItemScrollbar),
          static_cast<UIWidget*>(mLoadButton), static_cast<UIWidget*>(mSaveButton),
          static_cast<UIWidget*>(mDeleteButton), static_cast<UIWidget*>(mFavoritesListbox)}) {
        SetWidgetListening(widget, this, on);
    }
    for (const auto& [tab, index] : mTabButtons) {
        (void)index;
        SetWidgetListening(tab, this, on);
    }
}

void TerminalListScreen::ReleaseWidgets() {
    // Listeners and the observer go first, while the pointers still name the widgets; after the
    // assignments below there would be nothing left to unregister from.
    ListenToWidgets(false);
    if (mFavoritesDataSource != nullptr) {
        mFavoritesDataSource->RemoveObserver(this);
    }
    CloseSaveDialog();
    CloseDeleteDialog();
    mTabButtons.clear();
    mHelpButton = mCancelButton = mBuyButton = mSellButton = nullptr;
    mLoadButton = mSaveButton = mDeleteButton = nullptr;
    mListPage = mFavoritesPage = nullptr;
    mItemInfoText = nullptr;
    mItemDataSource = mFavoritesDataSource = nullptr;
    mItemListbox = mFavoritesListbox = nullptr;
    mItemScrollbar = nullptr;
    mSelectionMarker = nullptr;
}

void TerminalListScreen::DetachWidget() {
    // A null page marks the screen as already detached, so a second call, for instance from the
    // destructor, does nothing.
    if (mPage == nullptr) {
        return;
    }
    // The page is kept in a local because mPage is cleared before the listener is removed from it.
    UIPage* page = mPage;
    if (mClockRegistered) {
        if (ClientGameObjectManager* clients = ClientGameObjectManager::Current()) {
            clients->RemoveClockObserver(this);
        }
        mClockRegistered = false;
    }
    BindPlayer(false);
    ReleaseWidgets();
    mPage = nullptr;
    mBuySound.clear();
    SetWidgetListening(page, this, false);
    // Open can fail before a widget was attached, and then the base class has nothing to detach.
    if (GetWidget() != nullptr) {
        HUDWindow::DetachWidget();
    }
}

// Watches the avatar and the terminal when on, and stops when off. Turning it off makes the next
// avatar null, so the same comparison both replaces an avatar and lets it go.
void TerminalListScreen::BindPlayer(bool on) {
    GameObjectManager* objects = SessionObjects();
    Avatar* avatar = on ? GetAvatar() : nullptr;
    GameObject* next = avatar;
    // An avatar that is already watched is not registered again. Without an object manager
    // mWatchedAvatar keeps its value, since nothing was unregistered.
    if (objects != nullptr && next != mWatchedAvatar) {
        const uint32_t codes[] = {kCodeChildAdded, kCodeChildRemoved, kCodeChildMoved,
                                  kCodeArmorChanged};
        // Each code is taken off the old avatar before it is put on the new one, and
        // mWatchedAvatar changes only after all four are done.
        for (uint32_t code : codes) {
            if (mWatchedAvatar != nullptr) {
                objects->RemoveObjectObserver(this, mWatchedAvatar, code);
            }
            if (next != nullptr) {
                objects->AddObjectObserver(this, next, code);
            }
        }
        mWatchedAvatar = next;
    }
    GameObject* terminal = GetTerminal();
    SessionFace* game = HUDSession();
    SetTerminalObject(avatar != nullptr && game != nullptr ? game->OwnedClientOf(avatar) : nullptr);
    SetUserObject(on && terminal != nullptr ? terminal->GetRootParent() : nullptr);
    // The terminal's list notice is added or removed whether or not the avatar changed.
    if (objects != nullptr && terminal != nullptr) {
        if (on) {
            objects->AddObjectObserver(this, terminal, kCodeItemListChanged);
        } else {
            objects->RemoveObjectObserver(this, terminal, kCodeItemListChanged);
        }
    }
}

// The order matters: the player is bound first, then the tab is chosen, then the rows are filled
// for that tab, and the selection and buttons follow from the rows.
void TerminalListScreen::OnShow(UIWidget* widget) {
    if (widget != mPage || mPage == nullptr) {
        return;
    }
    BindPlayer(true);
    // Tabs are restored before ChooseTab, because an override may disable some of them for the
    // current zone.
    for (const auto& [tab, index] : mTabButtons) {
        (void)index;
        tab->SetEnabled(true);
        tab->SetOpacity(1.0f);
    }
    SetTab(ChooseTab());
    UpdateTabs();
    FillItemGrid();
    if (mItemListbox != nullptr) {
        mItemListbox->ScrollToRow(0);
        mItemListbox->SetSelectedItemIndex(0);
    }
    UpdateSelection();
    SetSellEnabled();
    if (mFavoritesListbox != nullptr) {
        // No favourite is selected at first, so the buttons updated next start from an empty
        // selection.
        mFavoritesListbox->SetSelectedItemIndex(-1);
    }
    UpdateFavoriteButtons();
    // Starting the interval here makes the first OnSecond come more than 1000 clock units after
    // the showing, not at the first tick.
    mLastTick = Context().clock.now;
    SetActive(true, false);
    if (KorvaneUI* ui = Context().ui) {
        (void)ui->SetKeyboardCapture(true);
    }
    if (UIManager* manager = UIManager::Find(); manager != nullptr && mLayout.centresPointer) {
        const UIPoint at = mPage->GetWorldLocation();
        const UIPoint size = mPage->GetSize();
        // The pointer goes to the middle of the page: a page at (100, 80) of size 400 by 300 puts
        // it at (300, 230).
        manager->SetLastMouseCoord(UIPoint(at.x + size.x / 2, at.y + size.y / 2));
    }
}

void TerminalListScreen::OnHide(UIWidget* widget) {
    if (widget != mPage) {
        return;
    }
    // The watched avatar and the keyboard capture are given back in step with what OnShow took.
    BindPlayer(false);
    if (KorvaneUI* ui = Context().ui) {
        (void)ui->SetKeyboardCapture(false);
    }
    if (mLayout.closesViewsOnHide) {
        CloseAllViews();
    }
}

void TerminalListScreen::CloseAllViews() {
    if (HUD* hud = GetOwningHUD()) {
        hud->CloseAllObjectViews();
    }
}

// Null when the layout has no such tab or its checkbox was not found on the page.
UICheckbox* TerminalListScreen::FindTab(int32_t tab) const {
    for (const auto& [button, index] : mTabButtons) {
        if (index == tab) {
            return button;
        }
    }
    return nullptr;
}

void TerminalListScreen::UpdateTabs() {
    for (const auto& [tab, index] : mTabButtons) {
        tab->SetChecked(index == mTab);
        // The current tab takes no input, so a click cannot uncheck it and leave the screen
        // without a chosen tab.
        tab->SetGetsInput(index != mTab);
    }
    if (mListPage != nullptr) {
        mListPage->SetVisible(!IsFavoritesTab());
    }
    if (mFavoritesPage != nullptr) {
        if (IsFavoritesTab()) {
            // The rows come first, then their delay texts, then the availability, which the
            // equipment screen reads from those texts.
            FillFavoriteRows();
            (void)RefreshFavoriteTimers();
            RefreshFavorites();
        }
        mFavoritesPage->SetVisible(IsFavoritesTab());
    }
}

int32_t TerminalListScreen::ChooseTab() {
    if (ClientTerminal* client = GetClientTerminal()) {
        // The page kept in the client terminal counts only if this layout has a tab with that
        // number; otherwise the first tab is taken.
        const int32_t kept = client->GetSelectedPage();
        for (const auto& [path, index] : mLayout.tabs) {
            (void)path;
            if (index == kept) {
                return kept;
            }
        }
    }
    return mLayout.tabs.empty() ? 0 : mLayout.tabs.front().second;
}

void TerminalListScreen::SetTab(int32_t tab) {
    mTab = tab;
    // The choice is also stored in the client terminal, where the base ChooseTab finds it at the
    // next showing.
    if (ClientTerminal* client = GetClientTerminal()) {
        client->SetSelectedPage(tab);
    }
}

// The tab is set before anything is filled, because the filling depends on it. The favourites skip
// the item grid here; UpdateTabs fills their rows.
void TerminalListScreen::ChangeTab(int32_t tab) {
    SetTab(tab);
    if (!IsFavoritesTab()) {
        FillItemGrid();
        if (mItemListbox != nullptr) {
            mItemListbox->ScrollToRow(0);
            mItemListbox->SetSelectedItemIndex(0);
        }
        UpdateSelection();
    }
    OnTabChanged();
    UpdateTabs();
}

void TerminalListScreen::OnCheckboxSet(UIWidget* checkbox) {
    for (const auto& [tab, index] : mTabButtons) {
        if (tab == checkbox) {
            ChangeTab(index);
            return;
        }
    }
    // A checkbox that is not one of the tabs changes nothing, and the tabs are only set back to
    // match mTab.
    UpdateTabs();
}

void TerminalListScreen::OnButtonPressed(UIWidget* button) {
    // Buttons the page lacks, and those of a closed dialog, may be null members. Without this test
    // a null button would match the first of them, possibly the buy button.
    if (button == nullptr) {
        return;
    }
    if (button == mBuyButton) {
        Buy(false);
    } else if (button == mSellButton) {
        Sell();
    } else if (button == mCancelButton) {
        CloseAllViews();
    } else if (button == mHelpButton) {
        if (HUD* hud = GetOwningHUD(); hud != nullptr && hud->GetEscapeLinks().screens != nullptr) {
            hud->GetEscapeLinks().screens->ShowHelpTopic(mLayout.helpTopic);
        }
    } else if (button == mLoadButton) {
        LoadFavorite();
    } else if (button == mSaveButton) {
        OpenSaveFavoriteDialog();
    } else if (button == mDeleteButton) {
        OpenDeleteFavoriteDialog();
    } else if (button == mSaveOkButton) {
        SaveFavorite();
    } else if (button == mSaveCancelButton) {
        CloseSaveDialog();
    } else if (button == mDeleteOkButton) {
        DeleteFavorite();
    } else if (button == mDeleteCancelButton) {
        CloseDeleteDialog();
    }
}

void TerminalListScreen::OnListboxSelect(UIWidget* listbox) {
    // The second test keeps a null event from matching a listbox that was not found.
    if (listbox == mItemListbox && listbox != nullptr) {
        UpdateSelection();
    } else if (listbox == mFavoritesListbox && listbox != nullptr) {
        UpdateFavoriteButtons();
    }
}

void TerminalListScreen::OnScrollbarChanged(UIWidget* scrollbar) {
    if (scrollbar == mItemScrollbar && scrollbar != nullptr) {
        UpdateSelection();
    }
}

bool TerminalListScreen::OnMessage(UIWidget* widget, const UIMessage& message) {
    if (widget == mItemListbox && widget != nullptr && message.IsMouseKind()) {
        // The location is stored before UpdateSelection runs, so that a release is judged with the
        // position of this message.
        mMouseX = message.location.x;
        mMouseY = message.location.y;
        if (message.IsButtonUp()) {
            UpdateSelection();
        }
    }
    // A key that chose a favourite is used up here and not passed on to HUDWindow.
    if (widget == mPage && mPage != nullptr && message.kind == UIMessage::Character &&
        ChooseFavoriteByKey(static_cast<char16_t>(message.key))) {
        return false;
    }
    return HUDWindow::OnMessage(widget, message);
}

void TerminalListScreen::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    // The base class sees every notice first, including those this screen ignores.
    TerminalUI::NotifyObjectChanged(message);
    GameObject* subject = message->mSubject;
    const uint32_t code = message->mCode;
    if (subject == GetTerminal() && subject != nullptr && code == kCodeItemListChanged) {
        // On the favourites tab the hidden item rows are still rebuilt, but no item selection is
        // restored; what matters there is which favourites the new list makes available.
        if (IsFavoritesTab()) {
            FillItemGrid();
            RefreshFavorites();
            return;
        }
        const int32_t index = mItemListbox != nullptr ? mItemListbox->GetSelectedItemIndex() : -1;
        UIData* row = GetSelectedRow();
        // The name is copied before the refill, because the fill clears the data source and the
        // old row may be gone afterwards.
        const std::string name = row != nullptr ? row->GetName() : std::string();
        FillItemGrid();
        if (mItemListbox != nullptr) {
            // The row is sought by name first, since the new list can have a different order. If
            // the item that was row 4 is now row 6, row 6 is selected; if it is gone, row 4 is
            // selected again by number.
            UIData* same = mItemDataSource != nullptr && !name.empty()
                               ? static_cast<UIData*>(mItemDataSource->GetChild(name))
                               : nullptr;
            if (same != nullptr) {
                mItemListbox->SelectItem(same);
            } else {
                mItemListbox->SetSelectedItemIndex(index);
            }
        }
        UpdateSelection();
        return;
    }
    // From here on only notices about the watched avatar count.
    if (subject == nullptr || subject != mWatchedAvatar) {
        return;
    }
    if (code == kCodeChildAdded || code == kCodeChildRemoved) {
        // Added and removed notices share the payload, not the class.
        const auto* slot = dynamic_cast<const GameObjectChildSlotPayload*>(message);
        if (slot == nullptr) {
            return;
        }
        // An object taken into or out of the holding slot matters to every screen. A new knife
        // matters only to screens with the flag, whose rows mark the knife already carried as
        // unavailable.
        if (slot->mSlot == kHoldingSlot || (code == kCodeChildAdded && slot->mSlot == kKnifeSlot &&
                                            mLayout.errorSoundOnRefusedDoubleClick)) {
            RefillKeepingRow();
            if (code == kCodeChildAdded) {
                // After an addition the buy button is simply disabled; after a removal its state
                // is worked out again from the selection.
                if (mBuyButton != nullptr) {
                    mBuyButton->SetEnabled(false);
                }
            } else {
                UpdateBuyButton();
                SetSellEnabled();
            }
        }
    } else if (code == kCodeChildMoved) {
        const auto* moved = dynamic_cast<const GameObjectChildMovedPayload*>(message);
        if (moved == nullptr) {
            return;
        }
        // A move only concerns the buttons: into the holding slot it turns buying off and selling
        // on, out of it the reverse, with buying still subject to UpdateBuyButton. Moves between
        // other slots are ignored.
        if (moved->mNewSlot == kHoldingSlot) {
            if (mBuyButton != nullptr) {
                mBuyButton->SetEnabled(false);
            }
            if (mSellButton != nullptr) {
                mSellButton->SetEnabled(true);
            }
        } else if (moved->mOldSlot == kHoldingSlot) {
            UpdateBuyButton();
            if (mSellButton != nullptr) {
                mSellButton->SetEnabled(false);
            }
        }
    } else if (code == kCodeArmorChanged && mLayout.errorSoundOnRefusedDoubleClick) {
        RefillKeepingRow();
        UpdateBuyButton();
        SetSellEnabled();
    }
}

// Restores the selection by row number, unlike the list notice, which seeks the name. Without a
// listbox the index is -1 and is never used.
void TerminalListScreen::RefillKeepingRow() {
    const int32_t index = mItemListbox != nullptr ? mItemListbox->GetSelectedItemIndex() : -1;
    FillItemGrid();
    if (mItemListbox != nullptr) {
        mItemListbox->SetSelectedItemIndex(index);
    }
}

GameObject* TerminalListScreen::GetHeldObject() const {
    Avatar* avatar = GetAvatar();
    return avatar != nullptr ? avatar->GetSlotObject(kHoldingSlot) : nullptr;
}

void TerminalListScreen::SetSellEnabled() {
    if (mSellButton != nullptr) {
        // Selling needs something in the holding slot; with no avatar there is no held object and
        // the button is disabled.
        mSellButton->SetEnabled(GetHeldObject() != nullptr);
    }
}

void TerminalListScreen::OnClock(GameClock* clock) {
    Avatar* avatar = GetAvatar();
    GameObject* terminal = GetTerminal();
    // The clock keeps running while the page is hidden, so visibility is tested on each tick.
    if (avatar == nullptr || terminal == nullptr || mPage == nullptr || !mPage->IsVisible()) {
        return;
    }
    float limit = mLayout.distanceSquared;
    // A layout without a positive limit falls back on the terminal's use radius, squared to match:
    // a radius of 3 gives 9.
    if (limit <= 0.0f) {
        const float radius = terminal->GetUseRadius();
        limit = radius * radius;
    }
    const Vector3d& a = avatar->GetPosition();
    const Vector3d& b = terminal->GetPosition();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // Squares are compared, so no root is needed. With a limit of 25 the screen stays open at
    // exactly 5 units and closes beyond that; the return skips OnSecond for a screen that is
    // closing.
    if (dx * dx + dy * dy + dz * dz > static_cast<double>(limit)) {
        CloseAllViews();
        return;
    }
    const uint32_t now = clock != nullptr ? clock->now : Context().clock.now;
    // A difference of exactly 1000 does not yet count. The mark is set to the current time rather
    // than moved on by 1000, so a long pause leads to one OnSecond call and not to several in a
    // row.
    if (now - mLastTick > 1000) {
        mLastTick = now;
        OnSecond();
    }
}
