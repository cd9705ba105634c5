/*
 * Keeps a listbox of squads in step with the manager's summary list, and runs the sorting, search
 * and looking controls around it. The summary list reports changes through the OnElement and
 * OnContainer callbacks, which update rows by squad id while the page is visible; while it is
 * hidden, changes mostly just set mRebuild and OnShow does the work. An extra status row tells how
 * a search is going and shares the data source with the squads. Object messages recolour rows and
 * refresh the looking captions, and OnShow and OnHide switch those observers on and off.
 */
#include "knclient/hud/squads/HUDSquadDefinitionListPage.h"

#include "core/FileLocal.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/squads/HUDSquadDefinitionFindPage.h"
#include "knclient/hud/squads/SquadDefinitionPageParts.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knshare/social/SquadDefinitionMessage.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/UIUtils.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

struct ListChildRow {
    const char* path;
    int32_t type;
};
// In the order of the page's Child enum.
constexpr ListChildRow kListChildren[] = {
    {"SquadLeaderHeadingButton", UITypeId::Button},
    {"PurposeHeadingButton", UITypeId::Button},
    {"LocationHeadingButton", UITypeId::Button},
    {"SizeHeadingButton", UITypeId::Button},
    {"LegendSearchHitText", UITypeId::Text},
    {"LegendCertQualifiedText", UITypeId::Text},
    {"LegendOpenAvailableText", UITypeId::Text},
    {"LegendFullNotCertifiedText", UITypeId::Text},
    {"DetailsButton", UITypeId::Button},
    {"SearchButton", UITypeId::Button},
    {"CancelSearchButton", UITypeId::Button},
    {"LFSStatusPage.LookingOn", UITypeId::Checkbox},
    {"LFSStatusPage.LookingOff", UITypeId::Checkbox},
};
// Indexed by request state and sorted ascending as text, so state 3 (group "1") comes first and
// state 0 (group "4") last.
constexpr const char16_t* kSortGroups[4] = {u"4", u"3", u"2", u"1"};
constexpr uint32_t kAvatarChanged = 0;

}  // namespace FILE_LOCAL
}  // namespace

using namespace squaddefpage;

HUDSquadDefinitionListPage::~HUDSquadDefinitionListPage() {
    Detach();
}

void HUDSquadDefinitionListPage::Attach(UIWidget* page) {
    Detach();
    if (page == nullptr) {
        return;
    }
    mPage.Reset(page);
    // The Child value is the index into both arrays, so a table entry out of step with the enum
    // would bind the wrong widget to a name.
    for (int32_t i = 0; i < kChildCount; ++i) {
        mChildren[i] =
            FindWidget(page, FILE_LOCAL::kListChildren[i].path, FILE_LOCAL::kListChildren[i].type);
    }
    mList = Find<UIListbox>(page, "SquadsListbox", UITypeId::Listbox);
    Listen(true);
    if (UIDataSource* rows = Rows(mList)) {
        // The group is the first key and stays ascending; the column chosen by a heading orders
        // rows within a group.
        rows->SetSortKeys(UIDataSource::kSortAscending, UIDataSource::kSortText, "sortgroup",
                          UIDataSource::kSortAscending, UIDataSource::kSortText, mSortKey);
    }
    if (ClientSquadDefinitionManager* manager = Manager()) {
        manager->GetSummaries().SetObserver(this);
    }
    // No rows are built here; the next OnShow does that.
    mRebuild = true;
}

void HUDSquadDefinitionListPage::Detach() {
    if (mPage.Get() == nullptr) {
        return;
    }
    // Called directly so that the message codes and the avatar watch end even if the page is still
    // showing. It must run while mPage is set, since OnHide compares against it.
    OnHide(mPage.Get());
    Listen(false);
    ClientSquadDefinitionManager* manager = Manager();
    // Another object may have taken the observer place since Attach, and then it must keep it.
    if (manager != nullptr && manager->GetSummaries().GetObserver() == this) {
        manager->GetSummaries().SetObserver(nullptr);
    }
    if (UIDataSource* rows = Rows(mList)) {
        // mRows and mStatusRow are plain pointers to rows in this data source, so they are
        // forgotten together with its contents.
        rows->Clear();
    }
    mRows.clear();
    mStatusRow = nullptr;
    mChildren.fill(nullptr);
    mList = nullptr;
    mPage.Reset(nullptr);
}

void HUDSquadDefinitionListPage::Listen(bool on) {
    SetWidgetListening(mPage.Get(), this, on);
    SetWidgetListening(mList, this, on);
    for (UIWidget* child : mChildren) {
        SetWidgetListening(child, this, on);
    }
}

bool HUDSquadDefinitionListPage::IsVisible() const {
    return mPage.Get() != nullptr && mPage->IsVisible();
}

// ---- rows ----

void HUDSquadDefinitionListPage::SetLayoutTexts(UIData* row) const {
    Set(row, "purpose.w", mPurposeWidth);
    Set(row, "zone.x", mZoneX);
    Set(row, "squadsize.x", mSizeX);
}

// Lines the row columns up with the heading buttons by taking the width of the purpose heading and
// the x positions of the location and size headings. This stores the texts; rows receive them
// through SetLayoutTexts. A heading that was not found counts as 0.
void HUDSquadDefinitionListPage::RecomputeLayout() {
    const UIWidget* purpose = mChildren[kPurposeHeading];
    mPurposeWidth = Decimal(purpose != nullptr ? purpose->GetWidth() : 0);
    mZoneX = Decimal(
        mChildren[kLocationHeading] != nullptr ? mChildren[kLocationHeading]->GetLocation().x : 0);
    mSizeX =
        Decimal(mChildren[kSizeHeading] != nullptr ? mChildren[kSizeHeading]->GetLocation().x : 0);
}

void HUDSquadDefinitionListPage::ColourRow(UIData* row, uint16_t id) {
    const ClientSquadDefinitionManager* manager = Manager();
    uint32_t status = manager != nullptr ? manager->GetRequestState(id) : 0;
    // The state indexes two tables, so a value of 4 or more is treated as 0. State 2, for
    // instance, takes kMatchColours[2] and sort group "2".
    status = status < 4 ? status : 0;
    Set(row, "color", Colour(kMatchColours[status]));
    Set(row, "sortgroup", FILE_LOCAL::kSortGroups[status]);
}

// Creates the row for a summary or updates the one it already has, keyed by squad id, so repeated
// calls give no duplicates. It does not sort; that is left to RebuildRows and OnContainerChanged.
void HUDSquadDefinitionListPage::BuildRow(uint32_t index) {
    ClientSquadDefinitionManager* manager = Manager();
    UIDataSource* rows = Rows(mList);
    if (manager == nullptr || rows == nullptr || !manager->GetSummaries().IsValidIndex(index)) {
        return;
    }
    const ClientSquadSummaryDefinition& summary = manager->GetSummaries().At(index);
    const uint16_t id = summary.GetId();
    // Tested with count because operator[] would insert a null entry for an unknown id.
    UIData* row = mRows.count(id) != 0 ? mRows[id] : nullptr;
    if (row == nullptr) {
        UIRef<UIData> made = MakeUIRef<UIData>();
        made->SetId(id);
        SetLayoutTexts(made.Get());
        // A row that could not be added is not entered in mRows, so a later call tries again.
        if (!rows->AddChild(made.Get())) {
            return;
        }
        // The local UIRef ends with this block; after that the row lives by the data source's hold
        // and mRows merely points at it.
        row = made.Get();
        mRows[id] = row;
    }
    // Names and purposes are other players' words: shown as they are.
    Set(row, "squadleadername", summary.GetLeaderName());
    Set(row, "purpose",
        summary.GetPurpose().empty() ? Localized("@SquadDefinitionPurposeUnspecified")
                                     : summary.GetPurpose());
    const int32_t zone = static_cast<int32_t>(summary.GetLocation());
    // Zone 0 and a zone without a label both end up as the undisclosed text.
    const char* label = zone != 0 ? GetZoneLabelKey(zone) : nullptr;
    Set(row, "location",
        label != nullptr ? Localized(label) : Localized("@SquadDefinitionLocationUndisclosed"));
    const uint32_t members = summary.GetMemberCount();
    const uint32_t size = summary.GetSize();
    Set(row, "size", Decimal(members) + u"/" + Decimal(size));
    // Both numbers are unsigned, so 12 members in a squad of 10 would wrap round to a huge count
    // without this test.
    const uint32_t open = size > members ? size - members : 0;
    // Sorting compares text, so single digits are padded: "09" comes before "10", whereas "9"
    // would come after it. The size heading sorts by this property, not by the "size" text.
    Set(row, "availableslots", (open < 10 ? u"0" : u"") + Decimal(open));
    ColourRow(row, id);
}

// Adds and updates rows but removes none; OnElementRemoved and OnCleared take care of that. One
// sort at the end serves all the rows.
void HUDSquadDefinitionListPage::RebuildRows() {
    ClientSquadDefinitionManager* manager = Manager();
    if (manager == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < manager->GetSummaries().GetCount(); ++i) {
        BuildRow(i);
    }
    if (UIDataSource* rows = Rows(mList)) {
        rows->Sort();
    }
}

void HUDSquadDefinitionListPage::RefreshStatusRow() {
    UIDataSource* rows = Rows(mList);
    ClientSquadDefinitionManager* manager = Manager();
    if (rows == nullptr || manager == nullptr) {
        return;
    }
    const bool active = manager->TestFlag(ClientSquadDefinitionManager::kFlagSearching);
    const bool pending = manager->TestFlag(ClientSquadDefinitionManager::kFlagSearchPending);
    // The row stays while a search is pending, or when it has ended with no request in state 3.
    // Once a search is no longer pending and such a request exists, the row goes, because the list
    // itself then shows the result.
    if (!active || (!pending && manager->HasRequestInState3())) {
        if (mStatusRow != nullptr) {
            (void)rows->RemoveChild(mStatusRow);
            mStatusRow = nullptr;
        }
        return;
    }
    if (mStatusRow == nullptr) {
        UIRef<UIData> made = MakeUIRef<UIData>();
        made->SetId(kStatusRowId);
        SetLayoutTexts(made.Get());
        Set(made.Get(), "color", Colour(kStatusColour));
        // "0" sorts before the squads' groups "1" to "4", and the group key is never reversed, so
        // this row stays on top whichever heading is pressed.
        Set(made.Get(), "sortgroup", u"0");
        if (!rows->AddChild(made.Get())) {
            return;
        }
        mStatusRow = made.Get();
        // Needed once, when the row is made; changing its text below cannot move it, as it is
        // alone in its group.
        rows->Sort();
    }
    Set(mStatusRow, "purpose",
        Localized(pending ? "@SquadSearchInProgress" : "@SquadSearchNoResults"));
}

void HUDSquadDefinitionListPage::SortBy(const char* key) {
    UIDataSource* rows = Rows(mList);
    if (rows == nullptr) {
        return;
    }
    // Pressing the current ascending column again turns it descending; anything else starts
    // ascending. So "purpose" pressed twice after another column gives ascending, then descending,
    // and "location" after that is ascending. The old mSortKey is compared here, so it may be
    // replaced only afterwards.
    mSortOrder = mSortKey == key && mSortOrder == UIDataSource::kSortAscending
                     ? UIDataSource::kSortDescending
                     : UIDataSource::kSortAscending;
    mSortKey = key;
    rows->SetSortKeys(UIDataSource::kSortAscending, UIDataSource::kSortText, "sortgroup",
                      mSortOrder, UIDataSource::kSortText, mSortKey);
}

// ---- the manager's summary list ----

void HUDSquadDefinitionListPage::OnElementChanged(AutoReplication::VectorBase&, uint32_t index) {
    if (IsVisible()) {
        BuildRow(index);
    } else {
        // Changes that arrive while hidden are gathered into one rebuild at the next OnShow.
        mRebuild = true;
    }
}

void HUDSquadDefinitionListPage::OnElementRemoved(AutoReplication::VectorBase&, uint32_t index) {
    ClientSquadDefinitionManager* manager = Manager();
    // The id is read from the element itself, so this has to be called while the element is still
    // in the list.
    if (manager == nullptr || !manager->GetSummaries().IsValidIndex(index)) {
        return;
    }
    const uint16_t id = manager->GetSummaries().At(index).GetId();
    const auto found = mRows.find(id);
    if (found == mRows.end()) {
        return;
    }
    // Done for a hidden page as well, because a later rebuild would not drop the stale row. The
    // row is removed before the map entry that points to it is erased.
    if (UIDataSource* rows = Rows(mList)) {
        (void)rows->RemoveChild(found->second);
    }
    mRows.erase(found);
}

void HUDSquadDefinitionListPage::OnCleared(AutoReplication::VectorBase&) {
    mRows.clear();
    mRebuild = false;
    // The status row goes with the rest when the data source is cleared; RefreshStatusRow makes a
    // new one if it is still wanted.
    mStatusRow = nullptr;
    if (UIDataSource* rows = Rows(mList)) {
        rows->Clear();
    }
}

void HUDSquadDefinitionListPage::OnContainerChanged(AutoReplication::VectorBase&) {
    // A hidden page can skip this, since OnShow refreshes the status row and buttons itself.
    if (!IsVisible()) {
        return;
    }
    RefreshStatusRow();
    if (UIDataSource* rows = Rows(mList)) {
        rows->Sort();
    }
    RefreshButtons();
}

// ---- showing ----

void HUDSquadDefinitionListPage::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != mPage.Get()) {
        return;
    }
    // The flag keeps a second show without a hide between from subscribing twice.
    if (!mSubscribed) {
        SubscribeCodes(
            this,
            {FILE_LOCAL::kAvatarChanged, ClientSquadDefinitionManager::kRequestStateChanged,
             ClientSquadDefinitionManager::kSearchFinished},
            true);
        mSubscribed = true;
    }
    Watch(PlayerAvatar());
    RefreshLookingCaptions();
    if (mRebuild) {
        mRebuild = false;
        // Comes before the rows are built, because BuildRow copies the layout texts into the rows
        // it makes.
        RecomputeLayout();
        RebuildRows();
    }
    const std::pair<Child, int32_t> legend[] = {
        {kLegendHit, 34}, {kLegendQualified, 33}, {kLegendOpen, 32}, {kLegendFull, 31}};
    for (const auto& [child, colour] : legend) {
        if (auto* text = As<UIText>(mChildren[child])) {
            UIColor value;
            (void)UIUtils::ParseColor(Colour(colour), value);
            text->SetTextColor(value);
        }
    }
    RefreshButtons();
    RefreshStatusRow();
}

void HUDSquadDefinitionListPage::OnHide(UIWidget* widget) {
    if (widget == nullptr || widget != mPage.Get()) {
        return;
    }
    if (mSubscribed) {
        SubscribeCodes(
            this,
            {FILE_LOCAL::kAvatarChanged, ClientSquadDefinitionManager::kRequestStateChanged,
             ClientSquadDefinitionManager::kSearchFinished},
            false);
        mSubscribed = false;
    }
    Watch(nullptr);
}

// Moves the object observers from the avatar watched so far to the given one; null just stops
// watching. Passing the same avatar again removes and re-adds them, so they do not pile up.
void HUDSquadDefinitionListPage::Watch(GameObject* avatar) {
    SessionFace* game = HUDSession();
    GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    const uint32_t codes[] = {kAvatarDeleted, kSearchStateChanged, kStandingChanged1,
                              kStandingChanged2};
    // The old avatar has to be released before mWatched is overwritten, as nothing else remembers
    // it.
    if (objects != nullptr && mWatched != nullptr) {
        for (uint32_t code : codes) {
            objects->RemoveObjectObserver(this, mWatched, code);
        }
    }
    mWatched = avatar;
    if (objects != nullptr && mWatched != nullptr) {
        for (uint32_t code : codes) {
            objects->AddObjectObserver(this, mWatched, code);
        }
    }
}

void HUDSquadDefinitionListPage::RefreshButtons() {
    const ClientSquadDefinitionManager* manager = Manager();
    const bool searching =
        manager != nullptr && manager->TestFlag(ClientSquadDefinitionManager::kFlagSearching);
    const UIData* row = mList != nullptr ? mList->GetSelectedItem() : nullptr;
    // OpenSelected asks for an id above 0 as well, so the button is enabled when pressing it can
    // lead somewhere.
    SetState(mChildren[kDetailsButton], row != nullptr && row->GetId() > 0, true);
    // Search and Cancel are opposites: one is shown and enabled while the other is hidden and
    // disabled.
    SetState(mChildren[kSearchButton], !searching, !searching);
    SetState(mChildren[kCancelSearchButton], searching, searching);
}

// ---- looking for a squad ----

void HUDSquadDefinitionListPage::ShowLooking(bool looking) {
    // The two boxes work as a pair. The checked one takes no input, so a click cannot clear it;
    // the way to change is to click the other.
    if (auto* on = As<UICheckbox>(mChildren[kLookingOn])) {
        on->SetChecked(looking);
        on->SetGetsInput(!looking);
    }
    if (auto* off = As<UICheckbox>(mChildren[kLookingOff])) {
        off->SetChecked(!looking);
        off->SetGetsInput(looking);
    }
}

bool HUDSquadDefinitionListPage::StartLooking(Avatar* avatar) {
    if (avatar == nullptr || avatar->GetSearchState() != 0) {
        return false;
    }
    const ClientSquadHandler* squads = SquadHandler();
    // A squad member who does not lead is refused with a dialog; a leader, or a player without a
    // squad, goes on.
    if (InSquad() && squads != nullptr && !squads->IsLocalSquadLeader()) {
        KorvaneUI* ui = KorvaneUI::GetInstance();
        if (HUD* hud = ui != nullptr ? GameHudOf(ui->GetHUD()) : nullptr) {
            hud->ShowMessageDialog("@LFSErrorAlreadyInSquad");
        }
        return false;
    }
    avatar->SetSearchState(1, false);
    ShowLooking(true);
    return true;
}

bool HUDSquadDefinitionListPage::StopLooking(Avatar* avatar) {
    if (avatar != nullptr) {
        avatar->SetSearchState(0, false);
    }
    ShowLooking(false);
    return true;
}

void HUDSquadDefinitionListPage::RefreshLookingCaptions() {
    const ClientSquadHandler* squads = SquadHandler();
    const bool inSquad = InSquad();
    const bool leads = inSquad && squads != nullptr && squads->IsLocalSquadLeader();
    struct Captions {
        const char16_t* on;
        const char* onTip;
        const char16_t* off;
        const char* offTip;
    };
    // Three cases: without a squad, leading one, and being a member of one. The captions are set
    // as "@" keys, while the tooltips are looked up before they are set.
    const Captions captions =
        !inSquad ? Captions{u"@L", "@LTooltip", u"@NL", "@NLTooltip"}
        : leads  ? Captions{u"@LFSM", "@LFSMTooltip", u"@NotLFSM", "@NotLFSMTooltip"}
                 : Captions{u"@L", "@LFSInSquadTooltip", u"@InSquad", "@InSquadTooltip"};
    if (auto* on = As<UICheckbox>(mChildren[kLookingOn])) {
        on->SetText(captions.on);
        on->SetTooltip(Localized(captions.onTip));
    }
    if (auto* off = As<UICheckbox>(mChildren[kLookingOff])) {
        off->SetText(captions.off);
        off->SetTooltip(Localized(captions.offTip));
    }
    const Avatar* avatar = PlayerAvatar();
    // Brings the boxes back in line with the avatar; without one they show not looking.
    ShowLooking(avatar != nullptr && avatar->GetSearchState() != 0);
}

// ---- events ----

void HUDSquadDefinitionListPage::OpenSelected() {
    const UIData* row = mList != nullptr ? mList->GetSelectedItem() : nullptr;
    HUDPlayerPane* pane = PlayerPane();
    if (row != nullptr && row->GetId() > 0 && pane != nullptr) {
        pane->ViewSquadDefinition(static_cast<uint16_t>(row->GetId()));
    }
}

void HUDSquadDefinitionListPage::OnButtonPressed(UIWidget* button) {
    // Children that were not found are null in mChildren, so a null button would match one of them
    // below.
    if (button == nullptr) {
        return;
    }
    const std::pair<Child, const char*> headings[] = {{kLeaderHeading, "squadleadername"},
                                                      {kPurposeHeading, "purpose"},
                                                      {kLocationHeading, "location"},
                                                      {kSizeHeading, "availableslots"}};
    for (const auto& [child, key] : headings) {
        if (button == mChildren[child]) {
            SortBy(key);
            return;
        }
    }
    if (button == mChildren[kDetailsButton]) {
        OpenSelected();
    } else if (button == mChildren[kSearchButton]) {
        if (mOwner != nullptr) {
            mOwner->ShowSearchPage();
        }
    } else if (button == mChildren[kCancelSearchButton]) {
        if (ClientSquadDefinitionManager* manager = Manager()) {
            manager->CancelSearch();
        }
        // CancelSearch may change the search flag that both of these read, so the buttons and the
        // status row are brought up to date at once.
        RefreshButtons();
        RefreshStatusRow();
    }
}

void HUDSquadDefinitionListPage::OnCheckboxSet(UIWidget* checkbox) {
    if (checkbox == nullptr || checkbox == mChildren[kLookingOn]) {
        // When StartLooking refuses, the click may already have changed the box, so both boxes are
        // set again from the avatar's real state.
        if (checkbox != nullptr && !StartLooking(PlayerAvatar())) {
            const Avatar* avatar = PlayerAvatar();
            ShowLooking(avatar != nullptr && avatar->GetSearchState() != 0);
        }
    } else if (checkbox == mChildren[kLookingOff]) {
        const Avatar* avatar = PlayerAvatar();
        if (avatar != nullptr && avatar->GetSearchState() != 0) {
            (void)StopLooking(PlayerAvatar());
        }
    }
}

void HUDSquadDefinitionListPage::OnListboxSelect(UIWidget* listbox) {
    if (listbox == nullptr || listbox != mList) {
        return;
    }
    const UIData* row = mList->GetSelectedItem();
    ClientSquadDefinitionManager* manager = Manager();
    if (row != nullptr && row->GetId() > 0 && manager != nullptr) {
        // Selecting a squad already asks for its details; opening them is a separate step through
        // OpenSelected.
        manager->RequestDetails(static_cast<uint16_t>(row->GetId()));
    }
    RefreshButtons();
}

void HUDSquadDefinitionListPage::OnListboxDoubleClick(UIWidget* listbox) {
    if (listbox != nullptr && listbox == mList) {
        OpenSelected();
    }
}

void HUDSquadDefinitionListPage::OnPagePacked(UIWidget* page) {
    if (page == nullptr || page != mPage.Get()) {
        return;
    }
    RecomputeLayout();
    UIDataSource* rows = Rows(mList);
    if (rows == nullptr) {
        return;
    }
    // Goes through the data source and not mRows, so the status row gets the new columns too.
    for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
        SetLayoutTexts(rows->GetChildByIndex(i));
    }
    StretchRows(mList);
}

void HUDSquadDefinitionListPage::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case FILE_LOCAL::kAvatarChanged:
            // The subject becomes the avatar to watch; if it is not an Avatar the result is null
            // and watching stops.
            Watch(As<Avatar>(message->mSubject));
            RefreshLookingCaptions();
            break;
        case kAvatarDeleted:
            // Clears mWatched, so a later Watch does not reach for an avatar that is gone.
            Watch(nullptr);
            break;
        case kSearchStateChanged:
            RefreshLookingCaptions();
            break;
        case kStandingChanged1:
        case kStandingChanged2:
            RefreshLookingCaptions();
            break;
        case ClientSquadDefinitionManager::kRequestStateChanged: {
            if (!IsVisible()) {
                mRebuild = true;
                break;
            }
            const auto* notice = dynamic_cast<SquadDefinitionMessage*>(message);
            // A message of another type or an id without a row recolours nothing, but the status
            // row and the order are still refreshed.
            const auto found = notice != nullptr ? mRows.find(notice->mValue) : mRows.end();
            if (found != mRows.end()) {
                ColourRow(found->second, notice->mValue);
            }
            RefreshStatusRow();
            if (UIDataSource* rows = Rows(mList)) {
                // ColourRow may have changed the sort group: a squad going from state 0 to 3 moves
                // from group "4" to "1", ahead of the other squads.
                rows->Sort();
            }
            break;
        }
        case ClientSquadDefinitionManager::kSearchFinished:
            // With the search no longer pending, the row either changes to the no-results text or
            // is removed.
            RefreshStatusRow();
            break;
        default:
            break;
    }
}
