/*
 * Runs the battle-frame screen, which sells whole frames at a pad and frame weapons or saved
 * loadouts for a seated player elsewhere. TerminalListScreen handles the weapon list and
 * favourites, while this class adds a chassis page with its own list, text and buy button, and
 * most overrides first decide which of the two lists is meant. The selected tab steers filling,
 * buying and the one-second refresh. mPurchasePending blocks buttons and tab changes from a sent
 * purchase until its result arrives.
 */
#include "knclient/terminals/BFMTerminalUI.h"

#include <string>

#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/objects/terminals/ClientBFMTerminal.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/terminals/TerminalWidgets.h"
#include "knclient/terminals/VehicleTerminalUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryObjectProperties.h"
#include "knobjects/shared/items/ItemProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Dims a disabled widget to half opacity as well, and accepts null so that a page without one of
// the tabs still works.
void Enable(UIWidget* widget, bool on) {
    if (widget != nullptr) {
        widget->SetEnabled(on);
        widget->SetOpacity(on ? 1.0f : 0.5f);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// The list named here is the weapon list, which the pilot and gunner tabs share. The chassis list
// is no part of this layout; Open looks it up separately.
ListScreenLayout BFMTerminalUI::Layout() {
    ListScreenLayout layout;
    layout.page = "BFMTerminal";
    layout.listPage = "WeaponsPage";
    layout.listName = "OrderTerminal";
    layout.tabs = {{"ChassisTab", kChassis},
                   {"PilotTab", kPilot},
                   {"GunnerTab", kGunner},
                   {"FavoritesTab", kFavorites}};
    layout.clockCategory = kClockCategory;
    // The square of the terminal's use radius.
    layout.distanceSquared = 0.0f;
    layout.helpTopic = "HUDBFMTerminal";
    layout.grid.widthRule = IconWidthRule::kFrameWeapons;
    layout.grid.headingKeys = false;
    layout.movesToOpenPosition = false;
    layout.centresPointer = true;
    layout.closesViewsOnHide = true;
    layout.favoritesKind = kFrameFavorites;
    layout.favoritesTab = kFavorites;
    layout.favoriteSlots = kFavoriteSlots;
    layout.saveKey = "@SaveBFMFavorite";
    layout.deleteKey = "@ConfirmDeleteVehicleFavorite";
    layout.loadedKey = "@BFMFavoriteLoaded";
    layout.favoritesNeedAvailable = true;
    layout.holstersOnLoad = true;
    return layout;
}

BFMTerminalUI::BFMTerminalUI(const ClientContext& context, GameObject* terminal)
    : TerminalListScreen(context, terminal, Layout()) {
    // Offline every battle-frame terminal sells frames.
    mPadTerminal =
        (terminal != nullptr && VehicleTerminalUI::FindPad(*terminal) != nullptr) || IsOffline();
}

// The chassis widgets are looked up after the base class has opened, because GetPage is used to
// reach them. They are collected even if the base reports failure, and its result is passed on
// unchanged.
bool BFMTerminalUI::Open(const UIPoint* position) {
    using terminalwidgets::Find;
    const bool attached = TerminalListScreen::Open(position);
    UIPage* page = GetPage();
    mChassisPage = Find<UIPage>(page, "ChassisPage", UITypeId::Page);
    mChassisBuyButton = Find<UIButton>(page, "ChassisPage.BuyButton", UITypeId::Button);
    mChassisInfoText = Find<UIText>(page, "ChassisPage.ItemInfoText", UITypeId::Text);
    mChassisDataSource =
        Find<UIDataSource>(page, "ChassisPage.OrderTerminalDataSource", UITypeId::DataSource);
    mChassisListbox =
        Find<UIListbox>(page, "ChassisPage.ListPage.OrderTerminalListbox", UITypeId::Listbox);
    SetWidgetsListening({mChassisBuyButton, mChassisListbox}, this, true);
    return attached;
}

// Listening ends while the pointers are still known, and the base class detaches last, since the
// chassis widgets lie inside its page.
void BFMTerminalUI::DetachWidget() {
    SetWidgetsListening({mChassisBuyButton, mChassisListbox}, this, false);
    mChassisPage = nullptr;
    mChassisBuyButton = nullptr;
    mChassisInfoText = nullptr;
    mChassisDataSource = nullptr;
    mChassisListbox = nullptr;
    TerminalListScreen::DetachWidget();
}

// The frame the player sits in, or null when the avatar has no parent, the parent is not a
// vehicle, or the empire rule forbids it. The kind test comes first and is what permits the cast
// at the end.
Vehicle* BFMTerminalUI::UsableFrame() const {
    Avatar* avatar = GetAvatar();
    GameObject* seat = avatar != nullptr ? avatar->GetParent() : nullptr;
    if (seat == nullptr || !seat->IsKindOf(ObjectClassId::Vehicle) ||
        !avatar->IsItemAllowedForEmpire(seat, false)) {
        return nullptr;
    }
    return static_cast<Vehicle*>(seat);
}

// A frame with one seat has no gunner, so the count must be at least 2, and a pad never offers
// this tab.
bool BFMTerminalUI::CanUseGunnerTab() const {
    const Vehicle* frame = UsableFrame();
    return !mPadTerminal && frame != nullptr && frame->GetSeatSlotCount() > 1;
}

// Sets the state of all four tabs as well as returning the one to open with, so calling it has
// visible effects. A pad offers the chassis tab and no weapon tabs; elsewhere the weapon tabs
// depend on a usable frame.
int32_t BFMTerminalUI::ChooseTab() {
    Avatar* avatar = GetAvatar();
    SessionFace* game = HUDSession();
    FILE_LOCAL::Enable(FindTab(kChassis), mPadTerminal);
    FILE_LOCAL::Enable(FindTab(kPilot), !mPadTerminal && UsableFrame() != nullptr);
    FILE_LOCAL::Enable(FindTab(kGunner), CanUseGunnerTab());
    FILE_LOCAL::Enable(FindTab(kFavorites), true);
    // In a VR driving zone favourites are switched off again after being enabled above, and the
    // choice falls back to the first useful tab: chassis at a pad, pilot elsewhere.
    if (game != nullptr && IsVRDrivingZone(game->GetZone())) {
        FILE_LOCAL::Enable(FindTab(kFavorites), false);
        return mPadTerminal ? kChassis : kPilot;
    }
    if (avatar == nullptr) {
        return mPadTerminal ? kChassis : kPilot;
    }
    if (mPadTerminal) {
        // Any saved frame is enough at a pad, where one can be bought. Elsewhere the favourite
        // must match the class of the vehicle the player sits in, or the pilot tab opens.
        return avatar->HasBfmFavorites() ? kFavorites : kChassis;
    }
    GameObject* seat = avatar->GetParent();
    const bool saved = seat != nullptr && seat->IsKindOf(ObjectClassId::Vehicle) &&
                       avatar->HasBfmFavoriteOfType(seat->GetClassName());
    return saved ? kFavorites : kPilot;
}

// The base class runs before the tab is read, so the list and buttons below follow the tab that is
// selected once the screen is up. The text is emptied first so that nothing from an earlier
// showing remains.
void BFMTerminalUI::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != GetPage()) {
        return;
    }
    if (mChassisInfoText != nullptr) {
        mChassisInfoText->SetText(std::u16string());
    }
    TerminalListScreen::OnShow(widget);
    if (GetSelectedTab() == kChassis) {
        FillChassisList();
        SelectChassisRow(0);
    }
    UpdateBuyButton();
    if (mPadTerminal) {
        UpdateChassisInfo();
    }
}

void BFMTerminalUI::OnHide(UIWidget* widget) {
    if (widget == nullptr || widget != GetPage()) {
        return;
    }
    TerminalListScreen::OnHide(widget);
    // A dragged object has nowhere to go once the screen is gone.
    if (HUD* hud = GetOwningHUD(); hud != nullptr && hud->GetDragAndDropManager() != nullptr) {
        (void)hud->GetDragAndDropManager()->DiscardDraggedObject();
    }
}

void BFMTerminalUI::UpdateTabs() {
    const int32_t tab = GetSelectedTab();
    if (tab == kFavorites) {
        // The terminal's frame lists answer which favourites it offers.
        (void)BuildEntries();
    }
    TerminalListScreen::UpdateTabs();
    // Pilot and gunner show the same page, so switching between them changes its contents and not
    // its visibility.
    if (UIPage* weapons = GetListPage()) {
        weapons->SetVisible(tab == kPilot || tab == kGunner);
    }
    if (mChassisPage != nullptr) {
        mChassisPage->SetVisible(tab == kChassis);
    }
}

void BFMTerminalUI::OnTabChanged() {
    if (GetSelectedTab() == kChassis) {
        FillChassisList();
        SelectChassisRow(0);
    }
    UpdateBuyButton();
}

void BFMTerminalUI::OnCheckboxSet(UIWidget* checkbox) {
    // A tab change now would alter the selected tab and item while the server's answer is still
    // due.
    if (mPurchasePending) {
        // The boxes go back to the tab that stays.
        UpdateTabs();
        return;
    }
    TerminalListScreen::OnCheckboxSet(checkbox);
}

// Only the weapon tabs have rows in this grid. On the other tabs it is emptied, so no weapon of a
// previous tab stays behind.
void BFMTerminalUI::FillItemGrid() {
    const int32_t tab = GetSelectedTab();
    if (tab == kPilot || tab == kGunner) {
        TerminalListScreen::FillItemGrid();
        return;
    }
    if (UIListbox* list = GetItemListbox(); list != nullptr && list->GetDataSource() != nullptr) {
        list->GetDataSource()->Clear();
    }
}

VehicleRowRules BFMTerminalUI::ChassisRules(Avatar& avatar) const {
    // The list's width goes into the row rules, with 0 standing in when there is no list. Filling
    // and delay refresh both take their rules from here, so the rows are treated alike.
    return VehicleRowRulesFor(Context(), avatar, GetPage(),
                              mChassisListbox != nullptr ? mChassisListbox->GetSize().x : 0);
}

void BFMTerminalUI::FillChassisList() {
    Avatar* avatar = GetAvatar();
    // The tab test keeps the rows from being rebuilt while another page is showing; OnShow and
    // OnTabChanged fill them when the chassis tab comes up.
    if (avatar == nullptr || mChassisDataSource == nullptr || GetSelectedTab() != kChassis) {
        return;
    }
    (void)FillVehicleRows(Context(), *mChassisDataSource, BuildEntries(), ChassisRules(*avatar));
}

// Scrolls to the top before selecting, and updates the text itself, so callers need not rely on a
// selection message from the list.
void BFMTerminalUI::SelectChassisRow(int32_t index) {
    if (mChassisListbox != nullptr) {
        mChassisListbox->ScrollToRow(0);
        mChassisListbox->SetSelectedItemIndex(index);
    }
    UpdateChassisInfo();
}

void BFMTerminalUI::RefreshChassisDelays() {
    Avatar* avatar = GetAvatar();
    if (avatar != nullptr && mChassisDataSource != nullptr && GetSelectedTab() == kChassis) {
        (void)RefreshVehicleRowDelays(*mChassisDataSource, ChassisRules(*avatar));
    }
}

// Also stores the row's name as the selected item, which BuyChassis later sends to the server. The
// buy button is updated on every path, even when the list or the text is absent.
void BFMTerminalUI::UpdateChassisInfo() {
    if (mChassisListbox == nullptr || mChassisInfoText == nullptr) {
        UpdateBuyButton();
        return;
    }
    if (UIData* row = mChassisListbox->GetSelectedItem()) {
        SetSelectedItem(row->GetName());
        // The text key is the row's name between "@" and "info": a row called "abc" looks up
        // "@abcinfo", whereas the weapon text in UpdateItemInfo uses "@abc_info".
        mChassisInfoText->SetText(Context().strings.Lookup("@" + row->GetName() + "info"));
        mChassisInfoText->SetScrollLocation(UIPoint(0, 0));
    } else {
        mChassisInfoText->SetText(std::u16string());
    }
    UpdateBuyButton();
}

void BFMTerminalUI::UpdateItemInfo() {
    UIText* info = GetItemInfoText();
    if (info == nullptr) {
        return;
    }
    info->SetText(GetSelectedRow() != nullptr
                      ? std::u16string(Context().strings.Lookup("@" + GetSelectedItem() + "_info"))
                      : std::u16string());
    info->SetScrollLocation(UIPoint(0, 0));
}

// The two buy buttons exclude each other by tab, and on the favourites tab both are off. A chassis
// row that carries no "armorok" flag counts as allowed, so only an explicit refusal disables the
// button.
void BFMTerminalUI::UpdateBuyButton() {
    const int32_t tab = GetSelectedTab();
    if (mChassisBuyButton != nullptr) {
        UIData* row = mChassisListbox != nullptr ? mChassisListbox->GetSelectedItem() : nullptr;
        mChassisBuyButton->SetEnabled(tab == kChassis && row != nullptr &&
                                      terminalwidgets::ReadFlag(row, "armorok", true));
    }
    if (UIButton* weapons = GetBuyButton()) {
        weapons->SetEnabled(tab == kPilot || tab == kGunner);
    }
}

void BFMTerminalUI::OnListboxSelect(UIWidget* listbox) {
    if (listbox != nullptr && listbox == mChassisListbox) {
        UpdateChassisInfo();
        return;
    }
    TerminalListScreen::OnListboxSelect(listbox);
}

bool BFMTerminalUI::OnMessage(UIWidget* widget, const UIMessage& message) {
    // A click that ends on the chassis list refreshes the text and selected item even if no
    // selection message follows. The message still goes on to the base class.
    if (widget != nullptr && widget == mChassisListbox && message.IsMouseKind() &&
        message.IsButtonUp()) {
        UpdateChassisInfo();
    }
    return TerminalListScreen::OnMessage(widget, message);
}

// Returns an error code, or 0 when there is no objection. It also returns 0 when there is nothing
// to check, such as no selected row or the favourites tab, so a caller must test the row itself,
// as BuyChassis does.
int32_t BFMTerminalUI::CheckPurchase() {
    Avatar* avatar = GetAvatar();
    PropertiesManager* properties = PropertiesManager::Instance();
    const int32_t tab = GetSelectedTab();
    UIData* row = tab == kChassis
                      ? (mChassisListbox != nullptr ? mChassisListbox->GetSelectedItem() : nullptr)
                      : GetSelectedRow();
    if (tab == kFavorites || avatar == nullptr || GetTerminal() == nullptr || row == nullptr ||
        properties == nullptr || GetSelectedItem().empty()) {
        return 0;
    }
    const StringRef item = InternName(GetSelectedItem().c_str());
    // The cast yields null for an item without such properties, and the certification check is
    // then skipped. When use is refused, awardsOnly decides between the message about a missing
    // award and the one about a missing certification.
    if (const auto* type =
            dynamic_cast<const ItemProperties*>(properties->GetGameObjectProperties(item))) {
        bool awardsOnly = false;
        if (!avatar->CanUseObject(type, &awardsOnly)) {
            return awardsOnly ? kErrorAwardRequired : kErrorCertification;
        }
    }
    InventoryObjectProperties* inventory = properties->FindInventoryObjectProperties(item);
    if (inventory != nullptr && !avatar->CanUseObject(inventory)) {
        return kErrorItemNotAvailable;
    }
    return 0;
}

void BFMTerminalUI::BuyChassis() {
    GameObject* terminal = GetTerminal();
    if (terminal == nullptr || mChassisListbox == nullptr ||
        mChassisListbox->GetSelectedItem() == nullptr) {
        return;
    }
    // The local check spares the server a request that would be refused for a known reason, and
    // shows the error at once.
    if (const int32_t code = CheckPurchase(); code != 0) {
        ShowError(code);
        return;
    }
    // Pending only once the purchase went out: a frame has no local path,
    // so nothing else would end the wait.
    if (KorvaneComm* world = ConnectedWorld()) {
        mPurchasePending = true;
        world->SendItemTransaction(terminal->GetGuid(), kTransactionBuyFrame,
                                   static_cast<uint32_t>(GetSelectedTab()),
                                   GetSelectedItem().c_str(), 0, 0);
    }
}

void BFMTerminalUI::OnButtonPressed(UIWidget* button) {
    // While an answer is due every button is ignored, including those the base class handles, so a
    // second press cannot send a second purchase.
    if (button == nullptr || mPurchasePending) {
        return;
    }
    if (button == mChassisBuyButton) {
        BuyChassis();
    } else if (button == GetBuyButton()) {
        // The favourites tab has its own load button, so a press on the weapon buy button means
        // nothing there.
        if (GetSelectedTab() != kFavorites) {
            Buy(false);
        }
    } else if (button == GetSellButton()) {
        // The held weapon is given back by destroying it, not by a sale.
        GameObject* held = GetHeldObject();
        KorvaneComm* world = WorldSession();
        if (GetTerminal() != nullptr && held != nullptr && world != nullptr) {
            world->SendRequestDestroy(held->GetGuid());
        }
    } else {
        TerminalListScreen::OnButtonPressed(button);
    }
}

void BFMTerminalUI::OnListboxDoubleClick(UIWidget* listbox) {
    if (listbox != nullptr && listbox == mChassisListbox) {
        // A double click obeys the same limit as the button: a row whose button is disabled cannot
        // be bought this way either.
        if (mChassisBuyButton != nullptr && mChassisBuyButton->IsEnabled()) {
            BuyChassis();
        }
        return;
    }
    TerminalListScreen::OnListboxDoubleClick(listbox);
}

void BFMTerminalUI::OnTransactionResult(const ItemTransactionResultMessage& message) {
    // The wait ends before the result is examined, so a refused purchase gives the buttons back
    // too.
    mPurchasePending = false;
    if (message.mSuccess == 0) {
        ShowError(static_cast<int32_t>(message.mErrorCode));
        return;
    }
    // A bought frame closes all views, and a loaded favourite is left to the base class. A success
    // of another kind needs nothing more than the end of the wait.
    if (message.mTransactionType == kTransactionBuyFrame) {
        UpdateBuyButton();
        CloseAllViews();
    } else if (message.mTransactionType == kTransactionLoadFavorite) {
        TerminalListScreen::OnTransactionResult(message);
    }
}

void BFMTerminalUI::NotifyObjectChanged(GameObjectMessage* message) {
    // Only a changed item list of this very terminal, while the chassis tab is showing, is handled
    // here. Everything else takes the base class's usual path.
    if (message == nullptr || message->mSubject == nullptr || message->mSubject != GetTerminal() ||
        message->mCode != kCodeItemListChanged || GetSelectedTab() != kChassis) {
        TerminalListScreen::NotifyObjectChanged(message);
        return;
    }
    // Goes straight to TerminalUI, past TerminalListScreen, because the refill and the reselection
    // for the chassis list are done below.
    TerminalUI::NotifyObjectChanged(message);
    if (mChassisListbox == nullptr || mChassisDataSource == nullptr) {
        return;
    }
    // Index and name are copied before the refill, since the old row may not survive it. The row
    // of the same name is preferred, wherever it now stands; if it is gone, the old position is
    // used, so losing row 3 selects whatever has moved up to index 3.
    const int32_t index = mChassisListbox->GetSelectedItemIndex();
    UIData* row = mChassisListbox->GetSelectedItem();
    const std::string name = row != nullptr ? row->GetName() : std::string();
    FillItemGrid();
    FillChassisList();
    auto* same = name.empty() ? nullptr : static_cast<UIData*>(mChassisDataSource->GetChild(name));
    if (same != nullptr) {
        mChassisListbox->SelectItem(same);
    } else {
        mChassisListbox->SetSelectedItemIndex(index);
    }
    UpdateChassisInfo();
}

void BFMTerminalUI::OnSecond() {
    // Chassis delays are redrawn each second. Favourites are judged again only when
    // RefreshFavoriteTimers reports that a delay text was cleared, as that may make a row
    // loadable. The weapon tabs show no delays here.
    if (GetSelectedTab() == kChassis) {
        RefreshChassisDelays();
    } else if (GetSelectedTab() == kFavorites && RefreshFavoriteTimers()) {
        RefreshFavorites();
    }
}
