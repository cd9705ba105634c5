/*
 * Runs the form that searches squad positions by role text, location, search mode and a set of
 * certifications. Showing the page loads the manager's stored criteria into it; events then edit
 * the working mode and certification set, and only a search hands the result back to the manager.
 * The two certification lists are complementary views of that one set, so every change to it
 * rebuilds both. Guard flags keep changes made by the code itself from being taken for the
 * player's input.
 */
#include "knclient/hud/squads/HUDSquadRoleSearch.h"
#include "knclient/game/parts/KorvaneGameManagers.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/social/HUDPlayerPane.h"

#include <algorithm>

#include "core/FileLocal.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/views/CertificationRows.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Certifications.h"
#include "knshare/zones/ZoneDataManager.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/UIUtils.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIDropdownbox.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

// Inclusive upper end of the zone loop in FillLocations.
constexpr int32_t kLastZone = 33;
// A box's index is the mode it stands for: OnCheckboxSet passes the index straight to SetMode.
// Reordering the paths would change which search a box selects.
constexpr const char* kModeBoxes[4] = {
    "LeftCertReqPage.AnyMatchingPositionCheckbox",
    "LeftCertReqPage.AnyAvailablePositionCheckbox",
    "RightCertReqPage.AnySpecifiedCertificationCheckbox",
    "RightCertReqPage.AllSpecifiedCertificationsCheckbox",
};
// Enabled and dimmed with the certification state.
constexpr const char* kEnabledParts[] = {
    "LeftCertReqPage.CertificationsTitleText", "RightCertReqPage.SpecifiedCertificationsTitleText",
    "LeftCertReqPage.CertificationsListbox",   "RightCertReqPage.SpecifiedCertificationsListbox",
    "LeftCertReqPage.CertificationsScrollbar", "RightCertReqPage.SpecifiedCertificationsScrollbar",
};
// Only dimmed.
constexpr const char* kDimmedParts[] = {
    "LeftCertReqPage.CertificationsTitleRect", "RightCertReqPage.SpecifiedCertificationsTitleRect",
    "LeftCertReqPage.CertificationsListRect",  "RightCertReqPage.SpecifiedCertificationsListRect",
    "LeftCertReqPage.AddCertificationButton",  "RightCertReqPage.RemoveCertificationButton",
};

// The static_cast checks nothing itself, so the type id passed must fit T. `in` must not be null.
template <class T>
T* Find(UIWidget* in, const char* path, int32_t type) {
    return static_cast<T*>(in->GetObjectFromPathTyped(path, type));
}

std::u16string Localized(StringTable& strings, const char* key) {
    return strings.GetString(key);
}

// Copying char by char into UTF-16 works because the decimal digits are plain ASCII.
std::u16string Decimal(uint32_t value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// A null row, a missing property and any text other than exactly "true" all count as false.
bool IsTrue(const UIData* row, const char* name) {
    std::u16string value;
    return row != nullptr && row->GetProperty(name, value) && value == u"true";
}

// A row id that names a certification (headings are 46 to 49).
bool CertificationOf(const UIData* row, int32_t& number) {
    // `number` is written even when the result is false, for example -1 for a null row, so callers
    // must test the result before using it.
    number = row != nullptr ? row->GetId() : -1;
    return number >= 0 && number < kCertificationCount;
}

bool HasSelection(const UIListbox* list) {
    return list != nullptr && list->GetSelectedItem() != nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

HUDSquadRoleSearch::~HUDSquadRoleSearch() {
    Detach();
}

// Null without a session, which callers have to expect.
ClientSquadDefinitionManager* HUDSquadRoleSearch::Manager() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->Managers().GetSquadDefinitions() : nullptr;
}

Avatar* HUDSquadRoleSearch::PlayerAvatar() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->PlayerAvatar() : nullptr;
}

void HUDSquadRoleSearch::Attach(UIWidget* page) {
    using FILE_LOCAL::Find;
    // Besides unregistering the old page, this empties the part lists; without it a second Attach
    // would append to the earlier page's pointers.
    Detach();
    if (page == nullptr) {
        return;
    }
    mPage.Reset(page);
    mRoleBox = Find<UITextbox>(page, "RoleTextbox", UITypeId::Textbox);
    mLocations = Find<UIDropdownbox>(page, "LocationDropdown", UITypeId::Dropdownbox);
    for (size_t i = 0; i < mModeBoxes.size(); ++i) {
        mModeBoxes[i] = Find<UICheckbox>(page, FILE_LOCAL::kModeBoxes[i], UITypeId::Checkbox);
    }
    mAvailable = Find<UIListbox>(page, "LeftCertReqPage.CertificationsListbox", UITypeId::Listbox);
    mSpecifiedList =
        Find<UIListbox>(page, "RightCertReqPage.SpecifiedCertificationsListbox", UITypeId::Listbox);
    mAddButton = Find<UIButton>(page, "LeftCertReqPage.AddCertificationButton", UITypeId::Button);
    mRemoveButton =
        Find<UIButton>(page, "RightCertReqPage.RemoveCertificationButton", UITypeId::Button);
    mSearchButton = Find<UIButton>(page, "SearchButton", UITypeId::Button);
    mCancelButton = Find<UIButton>(page, "CancelButton", UITypeId::Button);
    for (const char* path : FILE_LOCAL::kEnabledParts) {
        if (UIWidget* part = Find<UIWidget>(page, path, UITypeId::Widget)) {
            // These parts go into both lists, since they are disabled and dimmed together; the
            // parts of the next loop are only dimmed.
            mEnabledParts.push_back(part);
            mDimmedParts.push_back(part);
        }
    }
    for (const char* path : FILE_LOCAL::kDimmedParts) {
        if (UIWidget* part = Find<UIWidget>(page, path, UITypeId::Widget)) {
            mDimmedParts.push_back(part);
        }
    }
    Listen(true);
    FillLocations();
    // Forced, because mListsApply may already equal the new value, and the widgets just found
    // would then never receive their state.
    ApplyCertificationState(true);
}

void HUDSquadRoleSearch::Detach() {
    if (mPage.Get() == nullptr) {
        return;
    }
    // Must run while the pointers are still set, as Listen builds its widget list from them.
    Listen(false);
    mRoleBox = nullptr;
    mLocations = nullptr;
    mModeBoxes.fill(nullptr);
    mEnabledParts.clear();
    mDimmedParts.clear();
    mAvailable = mSpecifiedList = nullptr;
    mAddButton = mRemoveButton = mSearchButton = mCancelButton = nullptr;
    mPage.Reset(nullptr);
}

// The location dropdown is left out on purpose of the list: its selection is read only when Search
// runs. Entries may be null if the layout lacks a widget.
void HUDSquadRoleSearch::Listen(bool on) {
    SetWidgetsListening(
        {mPage.Get(), mRoleBox, mAvailable, mSpecifiedList, mAddButton, mRemoveButton,
         mSearchButton, mCancelButton, mModeBoxes[0], mModeBoxes[1], mModeBoxes[2], mModeBoxes[3]},
        this, on);
}

void HUDSquadRoleSearch::OnShow(UIWidget* widget) {
    if (widget != mPage.Get()) {
        return;
    }
    if (mRoleBox != nullptr) {
        mRoleBox->SetFocused(true);
    }
    // Paired with OnHide, which clears the same bit.
    HUDPlayerPane::SetTextEntryFlag(kTextEntryBit, true);
    // Filled again on each show, since the player's empire and the active zones may have changed
    // since Attach. It has to come before LoadCriteria, which looks for the stored location among
    // these rows.
    FillLocations();
    LoadCriteria();
}

void HUDSquadRoleSearch::OnHide(UIWidget* widget) {
    if (widget == mPage.Get()) {
        HUDPlayerPane::SetTextEntryFlag(kTextEntryBit, false);
    }
}

void HUDSquadRoleSearch::FillLocations() {
    UIDataSource* source = mLocations != nullptr ? mLocations->GetDataSource() : nullptr;
    if (source == nullptr) {
        return;
    }
    source->Clear();
    UIRef<UIData> any = MakeUIRef<UIData>();
    // Id 0 is also the location value for "any zone", so LoadCriteria finds this row for it. The
    // row has no "IsZone" property, which makes Search send 0.
    any->SetId(0);
    (void)any->SetProperty("LocationName",
                           FILE_LOCAL::Localized(mContext.strings, "@SquadSearchAnyZone"));
    (void)any->SetProperty("IsAny", u"true");
    (void)any->SetProperty("index", u"0");
    (void)source->AddChild(any.Get());
    const Avatar* avatar = PlayerAvatar();
    // Without an avatar, -1 matches no zone number in the loop, so no sanctuary is listed.
    const int32_t ownSanctuary = avatar != nullptr ? GetSanctuaryZone(avatar->GetEmpire()) : -1;
    const ZoneDataManager* zones = ZoneDataManager::Instance();
    // Starts at 1 because the "any" row holds position 0. Skipped zones do not advance it, so ids
    // and positions drift apart: if zone 2 is skipped after zone 1 was added, zone 3 has id 3 but
    // index 2.
    uint32_t index = 1;
    for (int32_t zone = 1; zone <= FILE_LOCAL::kLastZone; ++zone) {
        // Training and optional zones are never squad locations; of the
        // sanctuaries only the player's own.
        if (!IsValidZoneNumber(zone) || IsVirtualTrainingZone(zone) || IsOptionalZone(zone) ||
            zones == nullptr || !zones->IsZoneActive(static_cast<uint32_t>(zone)) ||
            (IsSanctuaryZone(zone) && zone != ownSanctuary)) {
            continue;
        }
        UIRef<UIData> row = MakeUIRef<UIData>();
        row->SetId(zone);
        const char* key = GetZoneLabelKey(zone);
        (void)row->SetProperty("LocationName", key != nullptr
                                                   ? FILE_LOCAL::Localized(mContext.strings, key)
                                                   : std::u16string());
        (void)row->SetProperty("IsZone", u"true");
        (void)row->SetProperty("index", FILE_LOCAL::Decimal(index++));
        (void)source->AddChild(row.Get());
    }
}

void HUDSquadRoleSearch::LoadCriteria() {
    const ClientSquadDefinitionManager* manager = Manager();
    if (manager == nullptr) {
        return;
    }
    const ClientSquadDefinitionManager::SearchCriteria& criteria = manager->GetSearchCriteria();
    // A stored mode beyond the last one is capped to it, so mMode stays within the range that
    // SetMode accepts.
    mMode = static_cast<int32_t>(std::min<uint32_t>(criteria.mode, kAllSpecifiedCertifications));
    mSpecified = criteria.certifications;
    if (mRoleBox != nullptr) {
        // Another player's words at most: shown as they are.
        mRoleBox->SetLocalText(criteria.role);
    }
    UIDataSource* source = mLocations != nullptr ? mLocations->GetDataSource() : nullptr;
    // The stored location is a zone number, while the dropdown selects by position, so the row's
    // "index" property translates between them. If the zone is no longer listed, the dropdown's
    // selection is left as it is.
    const UIData* row =
        source != nullptr ? source->GetChildById(static_cast<int32_t>(criteria.location)) : nullptr;
    std::u16string index;
    int32_t value = 0;
    if (row != nullptr && row->GetProperty("index", index) && UIUtils::ParseInteger(index, value)) {
        mLocations->SetSelectedItemIndex(value);
    }
    ApplyCertificationState(false);
    // Called explicitly because ApplyCertificationState returns early when the state is unchanged,
    // and even otherwise it does not rebuild the lists.
    RefreshCertificationLists();
}

void HUDSquadRoleSearch::Search() {
    ClientSquadDefinitionManager* manager = Manager();
    if (manager != nullptr) {
        const std::u16string role = mRoleBox != nullptr ? mRoleBox->GetLocalText() : u"";
        const UIData* location = mLocations != nullptr ? mLocations->GetSelectedItem() : nullptr;
        // Only rows marked "IsZone" supply a number; the "any" row and a missing selection both
        // give 0.
        const uint32_t zone =
            FILE_LOCAL::IsTrue(location, "IsZone") ? static_cast<uint32_t>(location->GetId()) : 0;
        // Gathered from the rows on display and not from mSpecified, so certifications that the
        // list leaves out, such as default ones, are not searched for.
        CertificationSet wanted;
        UIDataSource* source =
            mSpecifiedList != nullptr ? mSpecifiedList->GetDataSource() : nullptr;
        UIObjectList rows;
        if (source != nullptr) {
            source->GetChildren(rows);
        }
        for (UIBaseObject* object : rows) {
            int32_t number = 0;
            // Heading rows share the list but fail the range test, so they add nothing to the set.
            if (FILE_LOCAL::CertificationOf(static_cast<UIData*>(object), number)) {
                wanted.set(static_cast<size_t>(number));
            }
        }
        manager->Search(role, zone, static_cast<uint32_t>(mMode), wanted);
    }
    // Runs even when there was no manager to search with, so the button still leads back to the
    // list.
    if (mReturnToList) {
        mReturnToList();
    }
}

void HUDSquadRoleSearch::FillCertificationList(UIListbox* list, const CertificationSet& set) {
    UIDataSource* source = list != nullptr ? list->GetDataSource() : nullptr;
    if (source == nullptr) {
        return;
    }
    // Cleared before the avatar check, so without an avatar the list ends up empty and does not
    // show old rows.
    source->Clear();
    const Avatar* avatar = PlayerAvatar();
    if (avatar == nullptr) {
        return;
    }
    std::vector<StringRef> names;
    for (int32_t number = 0; number < kCertificationCount; ++number) {
        const StringRef name = GetCertificationName(number);
        // Default certifications are left out of both lists, so they can be neither added nor
        // removed here.
        if (set.test(static_cast<size_t>(number)) && !IsDefaultCertification(name)) {
            names.push_back(name);
        }
    }
    std::vector<CertificationRow> rows;
    BuildCertificationRows(rows, names, avatar->GetEmpire());
    const Certifications* held = avatar->GetCertifications();
    const std::u16string width = FILE_LOCAL::Decimal(static_cast<uint32_t>(list->GetWidth()));
    for (const CertificationRow& row : rows) {
        UIRef<UIData> data = MakeUIRef<UIData>();
        // The id is what CertificationOf reads back for adding, removing and searching.
        data->SetId(row.sortNumber);
        (void)data->SetProperty("w", width);
        (void)data->SetProperty("Internationalize", row.text);
        (void)data->SetProperty("IsHeading", row.heading ? u"true" : u"false");
        (void)data->SetProperty("IsNotHeading", row.heading ? u"false" : u"true");
        if (!row.heading) {
            // Tells the player which certifications the avatar holds. When its certifications are
            // unavailable, each row gets the missing colour; headings get none.
            const bool has = held != nullptr && held->HasCertification(row.sortNumber, false);
            (void)data->SetProperty(
                "Color", mContext.colours.GetColorString(has ? kHeldColour : kMissingColour));
        }
        (void)source->AddChild(data.Get());
    }
}

void HUDSquadRoleSearch::RefreshCertificationLists() {
    // The complement goes to the left list. If only certification 5 is specified, the right list
    // shows 5 and the left one all others, apart from the defaults.
    FillCertificationList(mAvailable, ~mSpecified);
    FillCertificationList(mSpecifiedList, mSpecified);
    // Comes last, because whether a button is enabled depends on the selections left after the
    // rebuild.
    RefreshButtons();
}

void HUDSquadRoleSearch::AddSelectedCertification() {
    int32_t number = 0;
    if (mAvailable == nullptr ||
        !FILE_LOCAL::CertificationOf(mAvailable->GetSelectedItem(), number)) {
        return;
    }
    // The certification rules drop what the added one replaces.
    Certifications rules;
    // Works on a temporary object loaded with the current set, so the avatar's own certifications
    // are untouched.
    rules.SetSet(mSpecified);
    const StringRef name = GetCertificationName(number);
    // Conflicts go before the grant. The whole set is then read back, since more than the added
    // certification may have changed.
    rules.RevokeConflictsOf(name);
    (void)rules.Grant(name);
    mSpecified = rules.GetSet();
    RefreshCertificationLists();
}

void HUDSquadRoleSearch::RemoveSelectedCertification() {
    int32_t number = 0;
    if (mSpecifiedList == nullptr ||
        !FILE_LOCAL::CertificationOf(mSpecifiedList->GetSelectedItem(), number)) {
        return;
    }
    // Clears just this one bit; unlike adding, removal does not consult the certification rules.
    mSpecified.reset(static_cast<size_t>(number));
    RefreshCertificationLists();
}

// The lists matter only in the two modes that search by specified certifications. In the others
// the parts are disabled and dimmed, but mSpecified is kept, so switching back brings the same
// choice into use again.
void HUDSquadRoleSearch::ApplyCertificationState(bool force) {
    const bool applies =
        mMode == kAnySpecifiedCertification || mMode == kAllSpecifiedCertifications;
    // Switching between the two list modes, or between the other two, changes nothing here and
    // stops at this point.
    if (!force && applies == mListsApply) {
        return;
    }
    mListsApply = applies;
    for (UIWidget* part : mEnabledParts) {
        part->SetEnabled(applies);
    }
    for (UIWidget* part : mDimmedParts) {
        part->SetOpacity(applies ? 1.0f : kDisabledOpacity);
    }
    RefreshButtons();
}

void HUDSquadRoleSearch::RefreshButtons() {
    if (mAddButton != nullptr) {
        // Both conditions are needed: a selection can remain in a list whose mode no longer
        // applies.
        mAddButton->SetEnabled(mListsApply && FILE_LOCAL::HasSelection(mAvailable));
    }
    if (mRemoveButton != nullptr) {
        mRemoveButton->SetEnabled(mListsApply && FILE_LOCAL::HasSelection(mSpecifiedList));
    }
}

void HUDSquadRoleSearch::SetMode(int32_t mode) {
    // SetChecked below can report back through the checkbox events. The guard stops such a nested
    // call, which could otherwise start another round of changes to the boxes.
    if (mModeGuard || mode < kAnyMatchingPosition || mode > kAllSpecifiedCertifications) {
        return;
    }
    mModeGuard = true;
    mMode = mode;
    for (size_t i = 0; i < mModeBoxes.size(); ++i) {
        if (mModeBoxes[i] != nullptr) {
            // Every box is written, which makes the group behave like radio buttons: picking index
            // 2 checks that box and unchecks 0, 1 and 3.
            mModeBoxes[i]->SetChecked(static_cast<int32_t>(i) == mode);
        }
    }
    ApplyCertificationState(false);
    mModeGuard = false;
}

void HUDSquadRoleSearch::OnCheckboxSet(UIWidget* checkbox) {
    for (size_t i = 0; i < mModeBoxes.size(); ++i) {
        if (checkbox != nullptr && checkbox == mModeBoxes[i]) {
            SetMode(static_cast<int32_t>(i));
        }
    }
}

void HUDSquadRoleSearch::OnCheckboxUnset(UIWidget* checkbox) {
    // One mode box always stays checked: the chosen one is checked again.
    if (mModeGuard || checkbox == nullptr) {
        return;
    }
    for (size_t i = 0; i < mModeBoxes.size(); ++i) {
        // Only the box of the current mode is restored; a box of another mode may stay unchecked.
        // The guard keeps the renewed check from being handled as a new choice.
        if (checkbox == mModeBoxes[i] && static_cast<int32_t>(i) == mMode) {
            mModeGuard = true;
            mModeBoxes[i]->SetChecked(true);
            mModeGuard = false;
        }
    }
}

void HUDSquadRoleSearch::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mAddButton) {
        AddSelectedCertification();
    } else if (button == mRemoveButton) {
        RemoveSelectedCertification();
    } else if (button == mSearchButton) {
        Search();
    } else if (button == mCancelButton && mReturnToList) {
        // Nothing is written to the manager, so edits are discarded: the next show loads the
        // stored criteria over mMode and mSpecified.
        mReturnToList();
    }
}

void HUDSquadRoleSearch::OnListboxSelect(UIWidget* listbox) {
    // Clearing the other list may itself raise a selection event. Without this guard, that event
    // would clear the selection the player has just made.
    if (mSelectionGuard || listbox == nullptr) {
        return;
    }
    // A selection in one list clears the other's.
    mSelectionGuard = true;
    if (listbox == mAvailable && mSpecifiedList != nullptr) {
        mSpecifiedList->SetSelectedItemIndex(-1);
    } else if (listbox == mSpecifiedList && mAvailable != nullptr) {
        mAvailable->SetSelectedItemIndex(-1);
    }
    mSelectionGuard = false;
    // Done after the other list is cleared, so at most the button belonging to the list just used
    // is enabled.
    RefreshButtons();
}

void HUDSquadRoleSearch::OnListboxDoubleClick(UIWidget* listbox) {
    if (listbox != nullptr && listbox == mAvailable) {
        // The list keeps its selection through the double click, so the handler reads the selected
        // row just as the add button does.
        AddSelectedCertification();
    } else if (listbox != nullptr && listbox == mSpecifiedList) {
        RemoveSelectedCertification();
    }
}
