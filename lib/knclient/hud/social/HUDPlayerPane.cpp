/*
 * Binds the pane's widgets, decides which tab and page show, and turns clicks and list changes
 * into calls on the pane's other methods. AttachWidget looks the widgets up by path into mWidgets,
 * which the other methods index by the Widget enum; an entry stays null when its widget is not
 * found. OnShow then refreshes the squad rows, shows the tab held in mCurrentTab and binds the
 * player's avatar, which OnHide and DetachWidget release again. Tab changes go through ShowTab,
 * which reads mViewedId to choose between the squad finder and a single definition, so that field
 * must be set before the call.
 */
#include "knclient/hud/social/HUDPlayerPane.h"

#include <utility>

#include "core/FileLocal.h"
#include "core/Services.h"
#include "knclient/game/parts/KorvaneGameManagers.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/social/HUDPlayerPaneParts.h"
#include "knclient/hud/squads/HUDSquadDefinitionFindPage.h"
#include "knclient/hud/squads/HUDSquadDefinitionPages.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UICheckboxStyle.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIListbox.h"

namespace {
namespace FILE_LOCAL {

// One row of the widget table: where the widget is (absolute paths start
// with "/"), its UI type and whether the pane listens to it.
struct WidgetRow {
    const char* path;
    int32_t type;
    bool callback;
};

using P = HUDPlayerPane;
// Row i describes the widget that mWidgets[i] will hold, so the rows must stay in the order of the
// Widget enum. The array size rejects surplus rows at compile time, but a forgotten row leaves a
// null path at the end, which Find would dereference.
constexpr WidgetRow kWidgetRows[P::kWidgetCount] = {
    {"CloseButton", UITypeId::Button, true},
    {"HelpButton", UITypeId::Button, true},
    {"SquadTab", UITypeId::Checkbox, true},
    {"ManageTab", UITypeId::Checkbox, true},
    {"RolesTab", UITypeId::Checkbox, true},
    {"FriendTab", UITypeId::Checkbox, true},
    {"IgnoreTab", UITypeId::Checkbox, true},
    {"FindTab", UITypeId::Checkbox, true},
    {"FavoritesTab", UITypeId::Checkbox, true},
    {"SquadInfoPage", UITypeId::Page, true},
    {"SquadInfoPage.SquadListbox", UITypeId::Listbox, true},
    {"SquadInfoPage.PromoteButton", UITypeId::Button, true},
    {"SquadInfoPage.KickButton", UITypeId::Button, true},
    {"SquadInfoPage.LeaveButton", UITypeId::Button, true},
    {"SquadInfoPage.PlatoonKickButton", UITypeId::Button, true},
    {"SquadInfoPage.PlatoonLeaveButton", UITypeId::Button, true},
    {"SquadInfoPage.ProximityFormButton", UITypeId::Button, true},
    {"SquadInfoPage.MiniButton", UITypeId::Button, true},
    {"SquadInfoPage.RolesButton", UITypeId::Button, true},
    {"SquadInfoPage.DefineButton", UITypeId::Button, true},
    {"SquadInfoPage.ManageButton", UITypeId::Button, true},
    {"SquadInfoPage.FavoritesButton", UITypeId::Button, true},
    {"SquadInfoPage.VoiceHostStartButton", UITypeId::Button, true},
    {"SquadInfoPage.VoiceHostStopButton", UITypeId::Button, true},
    {"SquadInfoPage.VoiceJoinStartButton", UITypeId::Button, true},
    {"SquadInfoPage.VoiceJoinStopButton", UITypeId::Button, true},
    {"HomeBaseHeader", UITypeId::Text, false},
    {"BoundHeader", UITypeId::Text, false},
    {"EditDefinitionPage", UITypeId::Page, false},
    {"ViewDefinitionPage", UITypeId::Page, false},
    {"FindSquadPage", UITypeId::Page, false},
    {"FavoritesPage", UITypeId::Page, false},
    {"FriendsPage", UITypeId::Page, true},
    {"FriendsPage.FriendListbox", UITypeId::Listbox, true},
    {"FriendsPage.AddFriendButton", UITypeId::Button, true},
    {"FriendsPage.DeleteFriendButton", UITypeId::Button, true},
    {"FriendsPage.MonitorFriendsButton", UITypeId::Button, true},
    {"FriendsPage.HideOn", UITypeId::Checkbox, true},
    {"FriendsPage.HideOff", UITypeId::Checkbox, true},
    {"FriendsPage.NoFriendsText", UITypeId::Text, false},
    {"IgnorePage", UITypeId::Page, true},
    {"IgnorePage.IgnoreListbox", UITypeId::Listbox, true},
    {"IgnorePage.AddIgnoreButton", UITypeId::Button, true},
    {"IgnorePage.DeleteIgnoreButton", UITypeId::Button, true},
    {"IgnorePage.NoIgnoreText", UITypeId::Text, false},
    {"FindPage", UITypeId::Page, true},
    {"FindPage.FindListbox", UITypeId::Listbox, true},
    {"FindPage.SearchButton", UITypeId::Button, true},
    {"FindPage.MessageButton", UITypeId::Button, true},
    {"FindPage.InfoButton", UITypeId::Button, true},
    {"FindPage.LookingOn", UITypeId::Checkbox, true},
    {"FindPage.LookingOff", UITypeId::Checkbox, true},
    {"/Dialogs.AvatarSearchCriteria.CriteriaListbox", UITypeId::Listbox, true},
    {"/Dialogs.AvatarSearchCriteria.Yes", UITypeId::Button, true},
    {"/Dialogs.AvatarSearchPlayerInfo.Title", UITypeId::Text, false},
    {"/Dialogs.AvatarSearchPlayerInfo.InfoListbox", UITypeId::Listbox, true},
};

// Indexed by Tab, so the order must match that enum: entry 5 (kFindTab) is kFindTabBox. ShowTab
// and OnCheckboxSet both rely on this to go between a tab number and its box.
constexpr P::Widget kTabBoxes[P::kTabCount] = {
    P::kSquadTabBox,  P::kManageTabBox, P::kRolesTabBox,    P::kFriendTabBox,
    P::kIgnoreTabBox, P::kFindTabBox,   P::kFavoritesTabBox};

// ShowTab gives the first colour to the current tab's text and the second to the other six.
constexpr UIColor kActiveTabColor{255, 255, 255, 0};
constexpr UIColor kOtherTabColor{192, 192, 192, 0};

// Resolves one table path to a widget, starting at the pane, or at the topmost ancestor for a path
// that begins with "/". The downcast relies on the table naming only widget types.
UIWidget* Find(UIWidget* pane, const char* path, int32_t type) {
    UIBaseObject* under = pane;
    if (path[0] == '/') {
        // The search dialogs live under the UI's root, not the pane.
        while (under != nullptr && under->GetParent() != nullptr) {
            under = under->GetParent();
        }
        // Drops the slash, so "/Dialogs.AvatarSearchCriteria.Yes" is looked up from the root as
        // "Dialogs.AvatarSearchCriteria.Yes".
        ++path;
    }
    return under != nullptr ? static_cast<UIWidget*>(under->GetObjectFromPathTyped(path, type))
                            : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

namespace playerpane {

bool IsHeadingRow(const UIData* row) {
    if (Property(row, "IsHeading") == u"true") {
        return true;
    }
    // A row without the IsHeading mark still counts as a heading when its text key is one of the
    // three platoon titles.
    const std::u16string text = Property(row, "Internationalize");
    return text == u"@PlatoonPrimary" || text == u"@PlatoonSecondary" ||
           text == u"@PlatoonTertiary";
}

ClientSquadHandler* SquadHandler() {
    return Services::Get<ClientSquadHandler>();
}

// Null while there is no session, so callers check the result before they ask for squad ids.
ClientSquadDefinitionManager* Definitions() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->Managers().GetSquadDefinitions() : nullptr;
}

// Both conditions are needed: a non-zero squad id without the in-squad flag does not count as
// membership, nor does the flag without an id.
bool InSquad() {
    const ClientSquadHandler* squads = SquadHandler();
    return squads != nullptr && squads->GetSquadId() != 0 &&
           (squads->GetFlags() & ClientSquadHandler::kFlagInSquad) != 0;
}

bool LeadsSquad() {
    const ClientSquadHandler* squads = SquadHandler();
    // InSquad must come first: it is false when there is no handler, and the short circuit then
    // keeps squads from being dereferenced.
    return InSquad() && squads->IsLocalSquadLeader();
}

}  // namespace playerpane

HUDPlayerPane::HUDPlayerPane(const ClientContext& context) : mContext(context) {}

// Detaches while this class's members still exist; once the base destructor runs, a virtual call
// no longer reaches this override. A pane that is already detached has no widget and skips the
// step.
HUDPlayerPane::~HUDPlayerPane() {
    if (GetWidget() != nullptr) {
        HUDPlayerPane::DetachWidget();
    }
}

UIListbox* HUDPlayerPane::GetListbox(Widget which) const {
    return As<UIListbox>(mWidgets[which]);
}

// The data source is reached through the bound list box, so this returns null before BindWidgets
// has run and again after it has cleared the entries.
UIDataSource* HUDPlayerPane::GetRows(Widget which) const {
    const UIListbox* list = GetListbox(which);
    return list != nullptr ? list->GetDataSource() : nullptr;
}

// Null means either that the list box is not bound or that no row is selected; callers treat the
// two alike.
UIData* HUDPlayerPane::SelectedRow(Widget list) const {
    const UIListbox* box = GetListbox(list);
    return box != nullptr ? box->GetSelectedItem() : nullptr;
}

Avatar* HUDPlayerPane::PlayerAvatar() const {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->PlayerAvatar() : nullptr;
}

// With on set, looks up each table row under page and subscribes to those marked for callbacks.
// With on clear, page is not used: the stored pointers are unsubscribed and then nulled.
void HUDPlayerPane::BindWidgets(UIWidget* page, bool on) {
    for (int32_t i = 0; i < kWidgetCount; ++i) {
        const FILE_LOCAL::WidgetRow& row = FILE_LOCAL::kWidgetRows[i];
        if (on) {
            mWidgets[i] = FILE_LOCAL::Find(page, row.path, row.type);
        }
        // Headers and texts have callback false and are bound without a subscription; a widget
        // that was not found is skipped.
        if (row.callback && mWidgets[i] != nullptr) {
            on ? mWidgets[i]->AddCallback(this) : mWidgets[i]->RemoveCallback(this);
        }
        // Clearing comes after RemoveCallback, which still needs the pointer.
        if (!on) {
            mWidgets[i] = nullptr;
        }
    }
}

bool HUDPlayerPane::AttachWidget(UIWidget* widget) {
    if (widget == nullptr || !HUDWindow::AttachWidget(widget)) {
        // A null widget counts as success with nothing attached, while a refusal by the base class
        // gives false. In both cases nothing has been bound yet.
        return widget == nullptr;
    }
    BindWidgets(widget, true);
    // The friends manager's two lists are the rows of these list boxes.
    const std::pair<Widget, const char*> shared[] = {{kFriendListbox, "/DataSources.FriendsList"},
                                                     {kIgnoreListbox, "/DataSources.IgnoreList"}};
    for (const auto& [list, path] : shared) {
        UIListbox* box = GetListbox(list);
        // A list box that already has a data source keeps it; the shared list is set only where
        // there is none.
        if (box != nullptr && box->GetDataSource() == nullptr) {
            box->SetDataSource(static_cast<UIDataSource*>(
                widget->GetObjectFromPathTyped(path, UITypeId::DataSource)));
        }
    }
    // Has to follow the loop above, because ObserveRows subscribes to whatever sources the list
    // boxes have at this moment. A source set later would not be observed.
    ObserveRows(true);
    playerpane::SetShown(mWidgets[kFindListbox], true);
    // Made on the first attach and kept over a detach, so a later attach reuses the same page
    // objects.
    if (mDefinitionPages == nullptr) {
        mDefinitionPages = std::make_unique<HUDSquadDefinitionPages>(*this, mContext);
    }
    mDefinitionPages->Attach(widget);
    StyleTabs();
    FillFindList();
    SetFlag(kNeedsMouse, true);
    SetFlag(kActivateOnHover, true);
    (void)LoadLayout();
    return true;
}

// Each tab gets its own copy of the first tab's style, so that colouring one
// tab leaves the others alone.
void HUDPlayerPane::StyleTabs() {
    auto* first = As<UICheckbox>(mWidgets[kSquadTabBox]);
    const UIRef<UICheckboxStyle> style(first != nullptr ? first->GetCheckboxStyle() : nullptr);
    // Without a first tab or a style on it there is nothing to copy, and the tabs keep the styles
    // they have.
    if (style.Get() == nullptr) {
        return;
    }
    // The first box in the list is the source itself, so the first pass already replaces its
    // style; the later copies are still taken from the original held in style.
    for (Widget tab : FILE_LOCAL::kTabBoxes) {
        if (auto* box = As<UICheckbox>(mWidgets[tab])) {
            const UIRef<UIBaseObject> copy = style->DuplicateObject();
            box->SetStyle(dynamic_cast<UICheckboxStyle*>(copy.Get()));
        }
    }
}

// Undoes the attach while the widgets are still bound. A second call finds no widget and returns
// at once, which lets the destructor and an explicit detach both occur.
void HUDPlayerPane::DetachWidget() {
    if (GetWidget() == nullptr) {
        return;
    }
    (void)SaveLayout();
    for (int32_t kind = 0; kind < kConfirmCount; ++kind) {
        ReleaseConfirmation(static_cast<ConfirmKind>(kind));
    }
    ObserveGameCodes(false);
    UnbindAvatar();
    // Must run before BindWidgets clears mWidgets: GetRows finds the sources through the list
    // boxes, and with null entries the pane would stay registered as their observer.
    ObserveRows(false);
    BindWidgets(nullptr, false);
    if (mDefinitionPages != nullptr) {
        mDefinitionPages->Detach();
    }
    if (mSearchEvent != nullptr) {
        // A cool-down outliving the widgets would refresh buttons that went.
        if (TimedEventManager* timed = TimedEventCallbackInterface::manager) {
            timed->RemoveTimedEvent(mSearchEvent, this);
        }
        // Cleared even when there is no event manager, so IsSearchPending reports false after a
        // detach.
        mSearchEvent = nullptr;
    }
    HUDWindow::DetachWidget();
}

// ---- tabs ----

void HUDPlayerPane::ShowTab(int32_t tab) {
    // Rejects numbers outside 0 to 6 before they can index the page and tab arrays; the current
    // tab then stays as it was.
    if (tab < 0 || tab >= kTabCount) {
        return;
    }
    mCurrentTab = tab;
    // The page for each tab, in Tab order. It is a local copy because the find tab may exchange
    // two entries below.
    std::array<Widget, kTabCount> pages = {kSquadInfoPage, kEditDefinitionPage, kViewDefinitionPage,
                                           kFriendsPage,   kIgnorePage,         kFindSquadPage,
                                           kFavoritesPage};
    // With a definition being viewed, the find tab shows the page that normally belongs to the
    // roles tab. For mViewedId 12, entry 5 becomes kViewDefinitionPage and entry 2 kFindSquadPage,
    // so the loop below hides the finder; with 0 the order stays.
    if (tab == kFindTab && mViewedId != 0) {
        std::swap(pages[kRolesTab], pages[kFindTab]);
    }
    const auto clearSelection = [this](Widget list) {
        if (UIListbox* box = GetListbox(list)) {
            box->SetSelectedItemIndex(-1);
        }
    };
    switch (tab) {
        case kSquadTab:
            clearSelection(kSquadListbox);
            RefreshSquadButtons();
            break;
        case kFriendTab:
        case kIgnoreTab:
        case kFindTab:
            // The three cases share one body and narrow it by tab number: friends (3) resets the
            // friend, ignore and find lists, ignore (4) the last two, and find (5) just the find
            // list.
            if (tab == kFriendTab) {
                RefreshNamePage(kFriendListbox, true);
            }
            if (tab <= kIgnoreTab) {
                RefreshNamePage(kIgnoreListbox, true);
            }
            clearSelection(kFindListbox);
            UpdateFindButtons();
            break;
        default:
            break;
    }
    playerpane::SetShown(mWidgets[kHomeBaseHeader], false);
    playerpane::SetShown(mWidgets[kBoundHeader], false);
    for (int32_t i = 0; i < kTabCount; ++i) {
        if (auto* box = As<UICheckbox>(mWidgets[FILE_LOCAL::kTabBoxes[i]])) {
            // The current tab takes no input, so clicking it again does not reach OnCheckboxSet.
            box->SetGetsInput(i != tab);
            box->SetChecked(i == tab);
            box->SetTextColor(i == tab ? FILE_LOCAL::kActiveTabColor : FILE_LOCAL::kOtherTabColor);
        }
    }
    for (int32_t i = 0; i < kTabCount; ++i) {
        if (i != tab && pages[i] != pages[tab]) {
            playerpane::SetShown(mWidgets[pages[i]], false);
        }
    }
    playerpane::SetShown(mWidgets[pages[tab]], true);
    ApplyHoldBits();
}

// Picks the tab for a definition id. With own 7 and current 12, id 12 opens the manage tab, id 7
// or 0 the roles tab, and id 30 the find tab with definition 30 in it.
void HUDPlayerPane::ViewSquadDefinition(uint16_t id) {
    const ClientSquadDefinitionManager* definitions = playerpane::Definitions();
    const uint16_t own = definitions != nullptr ? definitions->GetJoinedSquadId() : 0;
    const uint16_t current = definitions != nullptr ? definitions->GetCurrentSquadId() : 0;
    if (id == 0) {
        // The player's own definition has precedence over the one being defined. When both are 0,
        // as they are without a definition manager, the manage tab opens.
        id = own != 0 ? own : current;
        if (id == 0) {
            ShowTab(kManageTab);
            return;
        }
    }
    // Tested before own, so a definition that is both joined and current opens for editing rather
    // than viewing.
    if (id == current) {
        ShowTab(kManageTab);
        return;
    }
    if (id == own) {
        mViewedId = 0;
        ShowTab(kRolesTab);
        return;
    }
    // Set before ShowTab, which reads it to put the definition page in place of the finder.
    mViewedId = id;
    ShowTab(kFindTab);
}

void HUDPlayerPane::ShowSquadFinder() {
    // Resetting the id is what brings the list back; with an old id left in place the find tab
    // would show that definition again.
    mViewedId = 0;
    ShowTab(kFindTab);
}

void HUDPlayerPane::RefreshDefinitionTabs() {
    // Without an avatar the tabs keep their last state.
    if (PlayerAvatar() == nullptr) {
        return;
    }
    // A player outside a squad is treated as a leader. Manage and roles are shown in turn, never
    // together, and a plain member also has the favourites tab disabled.
    const bool leads = !playerpane::InSquad() || playerpane::LeadsSquad();
    playerpane::SetShown(mWidgets[kManageTabBox], leads);
    playerpane::SetShown(mWidgets[kRolesTabBox], !leads);
    playerpane::SetEnabled(mWidgets[kFavoritesTabBox], leads);
}

// ---- events ----

bool HUDPlayerPane::OnMessage(UIWidget* widget, const UIMessage& message) {
    UIWidget* findTab = mWidgets[kFindTabBox];
    // Handles a double click on the pane itself that falls within the find tab's rectangle. With
    // the tab at x 100 and width 60, x values from 100 to 160 count.
    if (widget != nullptr && widget == GetWidget() && message.kind == UIMessage::LeftDoubleClick &&
        findTab != nullptr) {
        const UIPoint at = findTab->GetLocation();
        const UIPoint size = findTab->GetSize();
        const UIPoint point = message.location;
        // Edges included: the current tab takes no clicks of its own, so
        // this is the way back from a viewed definition to the list.
        if (point.x >= at.x && point.x <= at.x + size.x && point.y >= at.y &&
            point.y <= at.y + size.y) {
            ShowSquadFinder();
            return false;
        }
    }
    return HUDWindow::OnMessage(widget, message);
}

// Calls must come in pairs with the same sources in place, since the observer is removed from the
// source the list has now, not from the one it had when observing began.
void HUDPlayerPane::ObserveRows(bool on) {
    for (Widget list : {kSquadListbox, kFriendListbox, kIgnoreListbox}) {
        if (UIDataSource* rows = GetRows(list)) {
            on ? rows->AddObserver(this) : rows->RemoveObserver(this);
        }
    }
}

// Serves both name lists: kFriendListbox selects the friend widgets, and another value the ignore
// ones. A missing data source counts as an empty list and shows the "none" text.
void HUDPlayerPane::RefreshNamePage(Widget list, bool clearSelection) {
    const bool friends = list == kFriendListbox;
    const UIDataSource* rows = GetRows(list);
    UIListbox* box = GetListbox(list);
    playerpane::SetShown(mWidgets[friends ? kNoFriendsText : kNoIgnoreText],
                         rows == nullptr || rows->GetChildCount() == 0);
    // Done before the delete button is set, because that button depends on whether a row is
    // selected.
    if (clearSelection && box != nullptr) {
        box->SetSelectedItemIndex(-1);
    }
    playerpane::SetEnabled(mWidgets[friends ? kAddFriendButton : kAddIgnoreButton], true);
    if (friends) {
        playerpane::SetEnabled(mWidgets[kMonitorFriendsButton], true);
    }
    playerpane::SetEnabled(mWidgets[friends ? kDeleteFriendButton : kDeleteIgnoreButton],
                           box != nullptr && box->GetSelectedItem() != nullptr);
}

// Finds which of the three lists the notice came from and updates that page alone; a notice from
// another server is ignored.
void HUDPlayerPane::Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) {
    (void)context;
    const bool added = code == kUINotifyChildAdded;
    const bool changedRows = added || code == kUINotifyChildRemoved;
    for (Widget list : {kSquadListbox, kFriendListbox, kIgnoreListbox}) {
        UIDataSource* rows = GetRows(list);
        // The cast compares both pointers as the same base type, as a base subobject's address can
        // differ from that of the whole object.
        if (rows == nullptr || server != static_cast<UINotificationServer*>(rows)) {
            continue;
        }
        if (list == kSquadListbox) {
            // RefreshSquadRows and similar writers would otherwise trigger a full update for each
            // row they touch.
            if (mWritingSquadRows) {
                return;
            }
            if (changedRows) {
                // After rows are added or removed, the old index may refer to a different member,
                // and the squad buttons act on the selected row. The list box cannot be null here,
                // as GetRows just returned its source.
                GetListbox(list)->SetSelectedItemIndex(-1);
            }
            if (added) {
                SetRowWidths(GetListbox(list));
                RefreshHomeBases();
            }
            RefreshSquadButtons();
            return;
        }
        if (added) {
            SetRowWidths(GetListbox(list));
        }
        // Additions and removals clear the selection; other notices keep it, so a mere change to a
        // row does not lose the user's choice.
        RefreshNamePage(list, changedRows);
        return;
    }
}

void HUDPlayerPane::OnPagePacked(UIWidget* page) {
    // Packing of other pages is ignored; only the pane's own page leads to new row template
    // widths.
    if (page == nullptr || page != GetWidget()) {
        return;
    }
    for (Widget which : {kSquadListbox, kFriendListbox, kFindListbox}) {
        StretchRowTemplate(GetListbox(which));
    }
}

void HUDPlayerPane::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != GetWidget()) {
        return;
    }
    const ClientSquadDefinitionManager* definitions = playerpane::Definitions();
    // The viewed definition may have become the player's own since the pane was last shown.
    // Dropping the id makes the find tab show the finder again.
    if (definitions != nullptr && mViewedId != 0 && mViewedId == definitions->GetJoinedSquadId()) {
        mViewedId = 0;
    }
    // Comes before the tab is chosen, because the favourites check below reads the enabled state
    // that this call sets.
    RefreshDefinitionTabs();
    if (mFirstShow) {
        mFirstShow = false;
        // Only the first show picks a starting tab: a player outside a squad gets the find tab,
        // and one inside a squad keeps mCurrentTab. Later shows return to the last tab unless it
        // is a disabled favourites tab.
        if (!playerpane::InSquad()) {
            mCurrentTab = kFindTab;
        }
    } else if (mCurrentTab == kFavoritesTab && mWidgets[kFavoritesTabBox] != nullptr &&
               !mWidgets[kFavoritesTabBox]->IsEnabled()) {
        mCurrentTab = kSquadTab;
    }
    RefreshSquadRows();
    ShowTab(mCurrentTab);
    ObserveGameCodes(true);
    BindAvatar(PlayerAvatar());
    UpdateExperienceMarks();
}

void HUDPlayerPane::OnHide(UIWidget* widget) {
    if (widget == nullptr || widget != GetWidget()) {
        return;
    }
    // mCurrentTab is left alone, so the next OnShow brings the right page back through ShowTab.
    for (Widget page : {kEditDefinitionPage, kViewDefinitionPage, kFindSquadPage, kFavoritesPage}) {
        playerpane::SetShown(mWidgets[page], false);
    }
    ApplyHoldBits();
    if (HUD* hud = GameHudOf(GetHUD())) {
        hud->HideVoiceHost();
    }
    ObserveGameCodes(false);
    UnbindAvatar();
}

void HUDPlayerPane::OnCheckboxSet(UIWidget* box) {
    // Boxes that are not tabs match no entry and are ignored here.
    for (int32_t i = 0; i < kTabCount; ++i) {
        if (box != nullptr && box == mWidgets[FILE_LOCAL::kTabBoxes[i]]) {
            ShowTab(i);
            return;
        }
    }
}

void HUDPlayerPane::OnButtonPressed(UIWidget* button) {
    // The null test matters because unbound entries of mWidgets are null too, and a null button
    // would match the first of them. Buttons of an open confirmation are tried first and go no
    // further when RunConfirmation accepts them.
    if (button == nullptr || RunConfirmation(button)) {
        return;
    }
    HUD* hud = GameHudOf(GetHUD());
    if (button == mWidgets[kCloseButton]) {
        if (hud != nullptr) {
            hud->HidePlayerPane();
        }
    } else if (button == mWidgets[kHelpButton]) {
        if (hud != nullptr) {
            hud->ShowHelpTopic(kHelpTopic);
        }
    } else if (button == mWidgets[kPromoteButton]) {
        PromoteSelected(true);
    } else if (button == mWidgets[kKickButton]) {
        KickSelected(true);
    } else if (button == mWidgets[kLeaveButton]) {
        LeaveSquad(true);
    } else if (button == mWidgets[kPlatoonKickButton]) {
        PlatoonKickSelected(true);
    } else if (button == mWidgets[kPlatoonLeaveButton]) {
        LeavePlatoon(true);
    } else if (button == mWidgets[kProximityFormButton]) {
        if (ClientSquadHandler* squads = playerpane::SquadHandler()) {
            squads->RequestProximityFormation();
        }
    } else if (button == mWidgets[kMiniButton]) {
        if (hud != nullptr && playerpane::InSquad()) {
            hud->GetGameHudHost().Squads().SetSquadListVisible(true);
        }
    } else if (button == mWidgets[kRolesButton]) {
        ShowTab(kRolesTab);
    } else if (button == mWidgets[kDefineButton] || button == mWidgets[kManageButton]) {
        ShowTab(kManageTab);
    } else if (button == mWidgets[kFavoritesButton]) {
        ShowTab(kFavoritesTab);
    } else if (button == mWidgets[kMonitorFriendsButton]) {
        if (hud != nullptr) {
            hud->IsFriendsListOpen() ? hud->HideFriendsList() : hud->ShowFriendsList();
        }
    } else if (button == mWidgets[kAddFriendButton]) {
        AskAddFriend();
    } else if (button == mWidgets[kAddIgnoreButton]) {
        AskAddIgnore();
    } else if (button == mWidgets[kDeleteFriendButton]) {
        ConfirmRemoveFriend();
    } else if (button == mWidgets[kDeleteIgnoreButton]) {
        ConfirmRemoveIgnore();
    } else if (button == mWidgets[kSearchButton]) {
        // The rows are filled before the dialog opens, so it appears with the current criteria.
        FillSearchCriteria();
        if (KorvaneUI* ui = mContext.ui) {
            (void)ui->ShowDialog("AvatarSearchCriteria");
        }
    } else if (button == mWidgets[kCriteriaYes]) {
        SendSearch();
    } else if (button == mWidgets[kMessageButton]) {
        MessageSelectedPlayer();
    } else if (button == mWidgets[kInfoButton]) {
        ShowSelectedPlayerInfo();
    }
}

void HUDPlayerPane::OnListboxSelect(UIWidget* listbox) {
    // As with buttons, a null list would otherwise equal an entry that was not found.
    if (listbox == nullptr) {
        return;
    }
    if (listbox == mWidgets[kSquadListbox]) {
        RefreshSquadButtons();
    } else if (listbox == mWidgets[kFindListbox]) {
        UpdateFindButtons();
    } else if (listbox == mWidgets[kCriteriaListbox]) {
        ToggleCriterion();
    } else if (listbox == mWidgets[kFriendListbox]) {
        playerpane::SetEnabled(mWidgets[kAddFriendButton], true);
        playerpane::SetEnabled(mWidgets[kMonitorFriendsButton], true);
        // The row pointer serves as the flag: a selected row enables the button and null disables
        // it.
        playerpane::SetEnabled(mWidgets[kDeleteFriendButton], SelectedRow(kFriendListbox));
    } else if (listbox == mWidgets[kIgnoreListbox]) {
        playerpane::SetEnabled(mWidgets[kAddIgnoreButton], true);
        playerpane::SetEnabled(mWidgets[kDeleteIgnoreButton], SelectedRow(kIgnoreListbox));
    }
}

bool HUDPlayerPane::StartLookingForSquad(Avatar* avatar) {
    // False before the first attach, when the page objects do not exist yet; otherwise the
    // finder's own answer is passed on.
    return mDefinitionPages != nullptr && mDefinitionPages->GetFindPage().StartLooking(avatar);
}

bool HUDPlayerPane::StopLookingForSquad(Avatar* avatar) {
    return mDefinitionPages != nullptr && mDefinitionPages->GetFindPage().StopLooking(avatar);
}
