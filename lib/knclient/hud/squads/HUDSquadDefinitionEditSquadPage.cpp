/*
 * Runs the squad leader's editor: purpose, location, the list of positions with the people around
 * them, and the buttons that act on the selected row. The manager holds the definition; this page
 * turns it into list rows, keeps a record for each in mRows, and sends edits back through the
 * manager. Most changes come round as notices to NotifyObjectChanged, which rebuilds the list and
 * then the button states. Assigning is a two-step mode held in mAssigning: a button picks the
 * character, then a double click on a highlighted slot places him. Row pointers do not survive a
 * rebuild.
 */
#include "knclient/hud/squads/HUDSquadDefinitionEditSquadPage.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/social/HUDPlayerPane.h"

#include <set>
#include <vector>

#include "core/FileLocal.h"
#include "core/Services.h"
#include "knclient/game/links/ClientFriendsManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/squads/HUDSquadDefinitionEditPage.h"
#include "knclient/hud/squads/SquadDefinitionPageParts.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knshare/social/Squad.h"
#include "knshare/social/SquadDefinitionMessage.h"
#include "knshare/social/SquadDetailDefinition.h"
#include "knshare/social/SquadMember.h"
#include "knshare/zones/ZoneDataManager.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/UIUtils.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIDropdownbox.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

// One widget to look up in Attach: row i of the table below ends up in mChildren[i]. The typed
// accessors cast by position, so the type given here has to agree with the cast made there.
struct EditChildRow {
    const char* path;
    int32_t type;
};
// In the order of the page's Child enum; buttons may be any widget.
constexpr EditChildRow kEditChildren[] = {
    {"SquadLeaderName", UITypeId::Text},
    {"PurposeTextbox", UITypeId::Textbox},
    {"AcceptButton", UITypeId::Button},
    {"LocationDropdown", UITypeId::Dropdownbox},
    {"MembersListbox", UITypeId::Listbox},
    {"DetailsButton", UITypeId::Widget},
    {"SelectButton", UITypeId::Widget},
    {"RemoveButton", UITypeId::Widget},
    {"AddButton", UITypeId::Widget},
    {"FindButton", UITypeId::Widget},
    {"CancelFindButton", UITypeId::Widget},
    {"InviteButton", UITypeId::Widget},
    {"ApproveButton", UITypeId::Widget},
    {"DenyButton", UITypeId::Widget},
    {"AssignButton", UITypeId::Widget},
    {"ConfirmButton", UITypeId::Widget},
    {"CancelAssignButton", UITypeId::Widget},
    {"CancelInviteButton", UITypeId::Widget},
    {"ResetAllButton", UITypeId::Widget},
    {"PublishButton", UITypeId::Widget},
    {"CancelPublishButton", UITypeId::Widget},
    {"OptionsButton", UITypeId::Button},
    {"InstructionsText", UITypeId::Text},
    {"/Dialogs.SquadDefinitionOptions.AutoApproveCheckbox", UITypeId::Checkbox},
    {"/Dialogs.SquadDefinitionOptions.AutoApproveOutfitOnlyCheckbox", UITypeId::Checkbox},
    {"/Dialogs.SquadDefinitionOptions.FollowSquadLeaderCheckbox", UITypeId::Checkbox},
    {"/Dialogs.SquadDefinitionOptions.Yes", UITypeId::Button},
};
// Number of positions InvitedCharacters asks about, from 0 to 9.
constexpr uint32_t kSlotCount = 10;
// Last zone number FillLocationList tries; the bound is inclusive.
constexpr int32_t kLastZone = 33;

using Manager = ClientSquadDefinitionManager;
// Used both to subscribe and to unsubscribe, so the two cannot drift apart. A code added here also
// needs a case in NotifyObjectChanged, or its notice falls through to the default and does
// nothing.
constexpr std::initializer_list<uint32_t> kEditCodes = {
    Manager::kOwnDefinitionUpdated, Manager::kOwnLocationSet,     Manager::kCurrentSquadSet,
    Manager::kLinkedSquadSet,       Manager::kDetailsChanged,     Manager::kApplicationsChanged,
    Manager::kFindAnswered,         Manager::kInvitationsChanged, Manager::kCharacterLeft,
    Manager::kCandidatesChanged,    Manager::kKnowledgeChanged};

// A slot is closed, available or taken. An empty but closed slot is not available, which keeps it
// out of searching, approving and removing.
bool IsAvailable(const SquadMemberDetailDefinition& slot) {
    return !slot.IsClosed() && slot.GetAssignedCharacterId() == 0;
}

// Without a squad handler nobody counts as a member, so no request or search result is filtered
// out for that reason.
bool IsSquadMember(uint32_t character) {
    const ClientSquadHandler* squads = squaddefpage::SquadHandler();
    return squads != nullptr && squads->IsSquadMember(character);
}

// Collects invitations over all positions, so a player invited for position 3 is not offered again
// as a search result for position 5.
std::set<uint32_t> InvitedCharacters(const ClientSquadDefinitionManager& manager) {
    std::set<uint32_t> out;
    std::vector<uint32_t> invited;
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        // Emptied on each pass, so one buffer serves all the slots and holds just the current
        // slot's invitations.
        invited.clear();
        manager.GetInvitationsForPosition(slot, invited);
        out.insert(invited.begin(), invited.end());
    }
    return out;
}

}  // namespace FILE_LOCAL
}  // namespace

using namespace squaddefpage;
using Kind = SquadDefinitionRowKind;

HUDSquadDefinitionEditSquadPage::~HUDSquadDefinitionEditSquadPage() {
    Detach();
}

// The cast is unchecked and rests on the type listed for this child in kEditChildren. A widget
// that was not found stays null through the cast, and callers test for that.
UIListbox* HUDSquadDefinitionEditSquadPage::List() const {
    return static_cast<UIListbox*>(mChildren[kMembers]);
}
UITextbox* HUDSquadDefinitionEditSquadPage::PurposeBox() const {
    return static_cast<UITextbox*>(mChildren[kPurpose]);
}
UIDropdownbox* HUDSquadDefinitionEditSquadPage::Locations() const {
    return static_cast<UIDropdownbox*>(mChildren[kLocation]);
}
UICheckbox* HUDSquadDefinitionEditSquadPage::Box(Child which) const {
    return static_cast<UICheckbox*>(mChildren[which]);
}

void HUDSquadDefinitionEditSquadPage::Attach(UIWidget* root) {
    Detach();
    if (root == nullptr) {
        return;
    }
    mRoot.Reset(root);
    // The loop runs to kChildCount, so the table needs a row for each value of the Child enum
    // below it.
    for (int32_t i = 0; i < kChildCount; ++i) {
        mChildren[i] =
            FindWidget(root, FILE_LOCAL::kEditChildren[i].path, FILE_LOCAL::kEditChildren[i].type);
    }
    Listen(true);
    FillLocationList();
}

void HUDSquadDefinitionEditSquadPage::Detach() {
    if (mRoot.Get() == nullptr) {
        return;
    }
    Subscribe(false);
    // The records in mRows point at rows owned by the data source, so both are emptied together.
    // This happens before mChildren is wiped, because List reads its widget from there.
    mRows.clear();
    if (UIDataSource* rows = Rows(List())) {
        rows->Clear();
    }
    // Needs mChildren and mRoot still set, as it unregisters from exactly those widgets.
    Listen(false);
    mChildren.fill(nullptr);
    mRoot.Reset(nullptr);
}

void HUDSquadDefinitionEditSquadPage::Listen(bool on) {
    SetWidgetListening(mRoot.Get(), this, on);
    for (UIWidget* child : mChildren) {
        SetWidgetListening(child, this, on);
    }
}

// Does nothing when the state already matches, so OnHide followed by Detach unsubscribes once, and
// showing twice subscribes once.
void HUDSquadDefinitionEditSquadPage::Subscribe(bool on) {
    if (on != mSubscribed) {
        SubscribeCodes(this, FILE_LOCAL::kEditCodes, on);
        mSubscribed = on;
    }
}

// ---- purpose and location ----

void HUDSquadDefinitionEditSquadPage::ReloadPurpose() {
    // Overwrites whatever is in the box. OnShow and the reset action therefore call it only while
    // mPurposeEdited is false.
    const ClientSquadDefinitionManager* manager = Manager();
    if (PurposeBox() != nullptr && manager != nullptr) {
        PurposeBox()->SetLocalText(manager->GetOwnDefinition().GetPurpose());
    }
}

void HUDSquadDefinitionEditSquadPage::SubmitPurpose() {
    ClientSquadDefinitionManager* manager = Manager();
    // Text the player has not touched is not sent, so calling this when publishing or hiding costs
    // no needless edit.
    if (PurposeBox() != nullptr && mPurposeEdited && manager != nullptr) {
        manager->EditPurpose(PurposeBox()->GetLocalText());
    }
    // Cleared before the buttons are updated, because the accept button is enabled by this flag.
    mPurposeEdited = false;
    UpdateButtonStates();
}

// Proposes the zone the player is in, unless a location is set and marked. With an unmarked
// location 7 and the player in ordinary zone 4, the location becomes 4; with the player in a
// sanctuary it becomes 0.
void HUDSquadDefinitionEditSquadPage::ChooseDefaultLocation() {
    ClientSquadDefinitionManager* manager = Manager();
    if (manager == nullptr) {
        return;
    }
    const uint32_t location = manager->GetOwnDefinition().GetLocation();
    if (location != 0 && manager->TestFlag(ClientSquadDefinitionManager::kFlagLocationMarked)) {
        return;
    }
    SessionFace* game = HUDSession();
    const int32_t zone = game != nullptr ? game->GetZone() : 0;
    if (zone <= 0 || !IsZoneNumberInTable(zone) || IsSanctuaryZone(zone) ||
        IsVirtualTrainingZone(zone)) {
        // With no location set there is nothing to withdraw, so no edit is made.
        if (location != 0) {
            manager->EditLocation(0, false);
        }
    } else {
        // The false tells this automatic choice from the player's own, for which
        // OnDropdownboxSelect passes true.
        manager->EditLocation(static_cast<uint32_t>(zone), false);
    }
}

void HUDSquadDefinitionEditSquadPage::FillLocationList() {
    UIDataSource* source = Locations() != nullptr ? Locations()->GetDataSource() : nullptr;
    const ClientSquadDefinitionManager* manager = Manager();
    if (source == nullptr) {
        return;
    }
    source->Clear();
    // Counts only the rows really added. The dropdown selects by position while row ids are zone
    // numbers, so each row carries its position as well: with the prompt first and zones 1 and 3
    // listed, the positions are 0, 1 and 2.
    int32_t index = 0;
    const auto add = [&](int32_t id, const std::u16string& name) {
        UIRef<UIData> row = MakeUIRef<UIData>();
        row->SetId(id);
        Set(row.Get(), "LocationName", name);
        Set(row.Get(), "index", Decimal(index++));
        (void)source->AddChild(row.Get());
    };
    // The prompt has id 0, the same value as an unset location, so SelectCurrentLocation finds it
    // without a special case. Once a location is set the prompt is left out.
    if (manager == nullptr || manager->GetOwnDefinition().GetLocation() == 0) {
        add(0, Localized("@SquadDefinitionChooseLocation"));
    }
    const Avatar* avatar = PlayerAvatar();
    // Without an avatar this is -1, which matches no zone, so no sanctuary is listed at all.
    const int32_t ownSanctuary = avatar != nullptr ? GetSanctuaryZone(avatar->GetEmpire()) : -1;
    const ZoneDataManager* zones = ZoneDataManager::Instance();
    for (int32_t zone = 1; zone <= FILE_LOCAL::kLastZone; ++zone) {
        // Training and optional zones are never squad locations; of the
        // sanctuaries only the player's own.
        if (!IsZoneNumberInTable(zone) || IsVirtualTrainingZone(zone) || IsOptionalZone(zone) ||
            zones == nullptr || !zones->IsZoneActive(static_cast<uint32_t>(zone)) ||
            (IsSanctuaryZone(zone) && zone != ownSanctuary)) {
            continue;
        }
        const char* key = GetZoneLabelKey(zone);
        // A zone without a label still gets its row, with an empty name, so the current location
        // can be found by id.
        add(zone, key != nullptr ? Localized(key) : std::u16string());
    }
}

void HUDSquadDefinitionEditSquadPage::SelectCurrentLocation() {
    UIDropdownbox* locations = Locations();
    const ClientSquadDefinitionManager* manager = Manager();
    UIDataSource* source = locations != nullptr ? locations->GetDataSource() : nullptr;
    if (source == nullptr || manager == nullptr) {
        return;
    }
    // Searches by zone number, then selects by the position stored in the row. If the location is
    // not listed, or the position does not parse, the selection stays as it was.
    const UIData* row =
        source->GetChildById(static_cast<int32_t>(manager->GetOwnDefinition().GetLocation()));
    int32_t index = 0;
    if (row != nullptr && UIUtils::ParseInteger(Property(row, "index"), index)) {
        locations->SetSelectedItemIndex(index);
    }
}

// ---- the member list ----

UIData* HUDSquadDefinitionEditSquadPage::AddRow(Kind kind, int32_t slot, uint32_t character) {
    // Adds one row to the list and its record to mRows. Callers fill in the texts on the returned
    // row; null means that no row was added and no record exists.
    UIDataSource* source = Rows(List());
    if (source == nullptr) {
        return nullptr;
    }
    UIRef<UIData> row = MakeUIRef<UIData>();
    // The count before adding is the new row's position, and it serves as row id and as key in
    // mRows too. GetSelectedRow relies on this: the third row has key 2, which is also the index
    // the listbox reports for it.
    const int32_t index = source->GetChildCount();
    row->SetId(index);
    Set(row.Get(), "isslot", Bool(kind == Kind::kSlot));
    Set(row.Get(), "ishighlight", u"false");
    Set(row.Get(), "isrequest", Bool(kind == Kind::kRequest));
    Set(row.Get(), "issearchresult", Bool(kind == Kind::kSearchResult));
    // Slot -1 marks a row that belongs to no position. Invited and status rows keep their slot in
    // the record only and do not get the property.
    if (slot >= 0 &&
        (kind == Kind::kSlot || kind == Kind::kRequest || kind == Kind::kSearchResult)) {
        Set(row.Get(), "slot", Decimal(slot));
    }
    if (!source->AddChild(row.Get())) {
        return nullptr;
    }
    SquadDefinitionRow& record = mRows[index];
    // The record does not own the row. The local reference ends with this method, after which the
    // data source keeps the row alive, so the pointer is good until the source is cleared.
    record.data = row.Get();
    record.kind = kind;
    record.slot = slot;
    record.characterId = character;
    return row.Get();
}

void HUDSquadDefinitionEditSquadPage::SetRankInfo(UIData* row, uint32_t character) {
    const ClientSquadDefinitionManager* manager = Manager();
    CharacterKnowledge info;
    // Without knowledge of the character the row stays as it is; a later knowledge notice rebuilds
    // the list and brings the ranks in.
    if (row == nullptr || manager == nullptr || !manager->GetCharacterKnowledge(character, info)) {
        return;
    }
    const std::u16string battle = Decimal(info.mBattleRank);
    const std::u16string command = Decimal(info.mCommandRank);
    StringTable& strings = mOwner->Context().strings;
    std::u16string text;
    // The value is used as a zone number. If it is 0, or its zone has no label, the text without a
    // zone is chosen.
    const char* label =
        info.mValue != 0 ? GetZoneLabelKey(static_cast<int32_t>(info.mValue)) : nullptr;
    if (label != nullptr) {
        const std::u16string zone = Localized(label);
        FormatText(text, strings.Lookup("@SquadDefinitionCharacterRanksWithZone"), battle.c_str(),
                   command.c_str(), zone.c_str());
    } else {
        FormatText(text, strings.Lookup("@SquadDefinitionCharacterRanks"), battle.c_str(),
                   command.c_str());
    }
    Set(row, "info", text);
    Set(row, "info.w", WidthLess(List(), kInfoColumns));
}

// Adds the slot's row and, directly below it, the people connected with it: first the invited,
// then those asking to join, then the search state or results. Nothing is added for a slot the
// definition does not have.
void HUDSquadDefinitionEditSquadPage::AddSlotRows(uint32_t slotIndex) {
    ClientSquadDefinitionManager* manager = Manager();
    const SquadMemberDetailDefinition* slot =
        manager != nullptr ? Slot(manager->GetOwnDefinition(), slotIndex) : nullptr;
    if (slot == nullptr) {
        return;
    }
    const int32_t number = static_cast<int32_t>(slotIndex);
    // The assigned character goes into the record, 0 for none. This is what lets the assign button
    // move the member of a selected slot.
    UIData* row = AddRow(Kind::kSlot, number, slot->GetAssignedCharacterId());
    if (slot->IsClosed()) {
        Set(row, "role", Localized("@Closed"));
        Set(row, "rolecolor", Colour(kClosedColour));
        Set(row, "membername", u"");
        Set(row, "info", u"");
    } else {
        // Roles and names are the leader's and other players' words: shown
        // as they are.
        Set(row, "role", slot->GetRole().empty() ? Localized("@Open") : slot->GetRole());
        // Both the name and its colour follow from this flag, so a free slot shows the available
        // text in place of an empty name.
        const bool available = FILE_LOCAL::IsAvailable(*slot);
        Set(row, "membername",
            available ? Localized("@Available") : slot->GetAssignedCharacterName());
        Set(row, "membernamecolor", Colour(available ? kAvailableColour : kAssignedColour));
        const Avatar* avatar = PlayerAvatar();
        Set(row, "info",
            RequiredNames(slot->GetRequiredCertifications(),
                          avatar != nullptr ? avatar->GetEmpire() : -1));
    }
    Set(row, "info.w", WidthLess(List(), kInfoColumns));

    CharacterKnowledge info;
    std::vector<uint32_t> invited;
    manager->GetInvitationsForPosition(slotIndex, invited);
    for (uint32_t character : invited) {
        // The name shown comes from the knowledge record, so an invited character is left out
        // until that is known. The rebuild on a knowledge notice then adds his row.
        if (!manager->GetCharacterKnowledge(character, info)) {
            continue;
        }
        UIData* added = AddRow(Kind::kInvited, number, character);
        Set(added, "TypeTag", Localized("@SquadSlotInvitedPlayer"));
        Set(added, "membername", info.mName);
        Set(added, "membernamecolor", Colour(kFoundColour));
        SetRankInfo(added, character);
    }
    std::vector<ClientSquadDefinitionManager::SquadApplication> requests;
    manager->GetApplicationsForPosition(slotIndex, requests);
    for (const auto& request : requests) {
        // A requester who joined meanwhile asks for nothing any more.
        if (FILE_LOCAL::IsSquadMember(request.characterId)) {
            continue;
        }
        UIData* added = AddRow(Kind::kRequest, number, request.characterId);
        Set(added, "TypeTag", Localized("@SquadSlotRequestedBy"));
        // A request brings its own name, so unlike an invitation it gets a row even when nothing
        // else is known about the character.
        Set(added, "membername", request.name);
        SetRankInfo(added, request.characterId);
    }
    const bool searching = manager->TestFlag(ClientSquadDefinitionManager::kFlagFinding);
    const bool results = manager->TestFlag(ClientSquadDefinitionManager::kFlagCandidatesFound);
    // The manager holds one search at a time, so its state belongs under a single slot. It is left
    // out once that slot is closed or taken, even if candidates are still held.
    if (manager->GetFindPosition() != slotIndex || !FILE_LOCAL::IsAvailable(*slot) ||
        (!searching && !results)) {
        return;
    }
    const auto addStatus = [&](const char* key) {
        // Kind kNone and character 0 make this a row that no button acts on, and one whose
        // selection is not carried over a rebuild.
        UIData* status = AddRow(Kind::kNone, number, 0);
        Set(status, "membername", Localized(key));
        Set(status, "membernamecolor", Colour(kFoundColour));
    };
    // A running search shows its status alone; candidates held at the same time are not listed.
    if (searching) {
        addStatus("@SquadDefinitionSearchInProgress");
        return;
    }
    const std::set<uint32_t> allInvited = FILE_LOCAL::InvitedCharacters(*manager);
    bool any = false;
    for (uint32_t i = 0; i < manager->GetCandidateCount(); ++i) {
        const uint32_t character = manager->GetCandidate(i);
        // The order of the tests matters: GetCharacterKnowledge fills info, and the ignore test
        // after it reads the name from there. The set built above covers all positions, not just
        // this one.
        if (allInvited.count(character) != 0 || FILE_LOCAL::IsSquadMember(character) ||
            !manager->GetCharacterKnowledge(character, info) ||
            ClientFriendsManager::Instance().IsIgnored(info.mName)) {
            continue;
        }
        UIData* added = AddRow(Kind::kSearchResult, number, character);
        Set(added, "TypeTag", Localized("@SquadSlotFoundPlayer"));
        Set(added, "membername", info.mName);
        Set(added, "membernamecolor", Colour(kFoundColour));
        SetRankInfo(added, character);
        any = true;
    }
    // Also reached when there were candidates but each was filtered out, so the player sees a
    // message and not an empty space.
    if (!any) {
        addStatus("@SquadDefinitionNoSearchResultsFound");
    }
}

// Rebuilds the rows from scratch and puts the selection back. Row data and pointers obtained
// earlier are invalid afterwards, so callers have to finish with them first.
void HUDSquadDefinitionEditSquadPage::RebuildMemberList() {
    UIListbox* list = List();
    UIDataSource* source = Rows(list);
    ClientSquadDefinitionManager* manager = Manager();
    if (source == nullptr || manager == nullptr) {
        return;
    }
    SquadDefinitionRow remembered;
    if (const SquadDefinitionRow* selected = GetSelectedRow()) {
        // A copy, because the record selected points to is destroyed by the clear below.
        remembered = *selected;
    }
    mRows.clear();
    source->Clear();
    std::set<uint32_t> assigned;
    const SquadDetailDefinition& definition = manager->GetOwnDefinition();
    for (uint32_t slot = 0; slot < definition.GetMembers().GetCount(); ++slot) {
        // Collected while the slots are added, so that the squad members who hold no position can
        // be told apart afterwards.
        if (const uint32_t character = definition.GetMembers().At(slot).GetAssignedCharacterId()) {
            assigned.insert(character);
        }
        AddSlotRows(slot);
    }
    const ClientSquadHandler* squads = SquadHandler();
    const Squad* squad = squads != nullptr ? squads->GetOwnSquad() : nullptr;
    // Squad members without a position are listed after the slots, with slot -1. They can then be
    // selected and assigned like anyone else.
    if (manager->GetCurrentSquadId() != 0 && squad != nullptr) {
        std::vector<SquadMember*> members;
        squad->GetMembers(members);
        for (const SquadMember* member : members) {
            if (member == nullptr || assigned.count(member->GetCharacterId()) != 0) {
                continue;
            }
            UIData* row = AddRow(Kind::kUnassignedMember, -1, member->GetCharacterId());
            Set(row, "role", Localized("@Unassigned"));
            Set(row, "membername", member->GetName());
        }
    }
    // The selection follows its row: a slot by its number, any other row by
    // its character, even when its position changed.
    int32_t select = -1;
    int32_t last = -1;
    // The first pass looks for the same kind of row. A status row has kind kNone and skips both
    // passes, which leaves nothing selected.
    if (remembered.kind != Kind::kNone) {
        for (const auto& [index, row] : mRows) {
            const bool same =
                row.kind == remembered.kind &&
                (remembered.kind == Kind::kSlot
                     ? row.slot == remembered.slot
                     : remembered.characterId != 0 && row.characterId == remembered.characterId);
            if (same) {
                select = index;
                break;
            }
        }
        // Fallback for a character whose row changed kind. If the selected request of character 42
        // was approved into slot 2, the request row is gone and the slot row that now holds 42 is
        // selected. With several matches the last one visited wins.
        for (const auto& [index, row] : mRows) {
            if (select < 0 && remembered.characterId != 0 &&
                row.characterId == remembered.characterId) {
                last = index;
            }
        }
        select = select >= 0 ? select : last;
    }
    list->SetSelectedItemIndex(select);
    // The new records carry no colours yet, so the update must run even though neither the
    // assigned character nor the requester changed.
    mHighlightsDirty = true;
    UpdateSlotHighlights();
}

// Colours the slots for one reference character and marks those he can be placed in. Returns at
// once unless mHighlightsDirty was set, so whoever changes mAssigning or mSelectedRequester has to
// set it or rebuild the list.
void HUDSquadDefinitionEditSquadPage::UpdateSlotHighlights() {
    ClientSquadDefinitionManager* manager = Manager();
    if (List() == nullptr || !mHighlightsDirty || manager == nullptr) {
        return;
    }
    mHighlightsDirty = false;
    // The character being assigned takes precedence over a selected requester. With neither, the
    // reference is 0 and slots are coloured simply by being free or taken.
    const uint32_t reference = mAssigning != 0 ? mAssigning : mSelectedRequester;
    CertificationSet held;
    if (reference != 0 && !manager->GetCharacterCertifications(reference, held)) {
        // An unknown character counts as holding nothing: slots with requirements show as missing,
        // and those without stay open to him.
        held.reset();
    }
    const SquadDetailDefinition& definition = manager->GetOwnDefinition();
    for (auto& [index, row] : mRows) {
        const SquadMemberDetailDefinition* slot =
            row.kind == Kind::kSlot ? Slot(definition, row.slot) : nullptr;
        if (slot == nullptr) {
            continue;
        }
        // States: 1 closed, 2 requirements missing, 3 available colour, 4 assigned colour. If a
        // slot requires 3 and 5 and the character holds only 3, the mask leaves 5 and the state is
        // 2. If he holds both, it is 3 when the slot is free or already his, otherwise 4.
        int32_t state = 0;
        bool highlighted = false;
        const bool available = FILE_LOCAL::IsAvailable(*slot);
        if (slot->IsClosed()) {
            state = 1;
        } else if (reference != 0) {
            const bool missing = (slot->GetRequiredCertifications() & ~held).any();
            state = missing ? 2 : available || slot->GetAssignedCharacterId() == reference ? 3 : 4;
            // The highlight appears only while assigning, and occupied slots get it too.
            // OnListboxDoubleClick accepts a slot by this flag, so it is a rule and not just
            // decoration.
            highlighted = !missing && mAssigning != 0;
        } else {
            state = available ? 3 : 4;
        }
        if (highlighted != row.highlighted) {
            row.highlighted = highlighted;
            Set(row.data, "ishighlight", Bool(highlighted));
        }
        // The last state is kept in the record, so an unchanged row is not written again.
        if (state == row.colourState) {
            continue;
        }
        row.colourState = state;
        switch (state) {
            case 1:
                Set(row.data, "rolecolor", Colour(kClosedColour));
                break;
            case 2:
                Set(row.data, "membernamecolor", Colour(kMissingColour));
                Set(row.data, "infocolor", Colour(kMissingColour));
                break;
            default:
                Set(row.data, "membernamecolor",
                    Colour(state == 3 ? kAvailableColour : kAssignedColour));
                Set(row.data, "infocolor", u"#FFFFFF");
                break;
        }
    }
}

// Returns a pointer into mRows, valid until the next rebuild. With nothing selected the listbox
// index matches no key, because keys start at 0, and the result is null.
const SquadDefinitionRow* HUDSquadDefinitionEditSquadPage::GetSelectedRow() const {
    const UIListbox* list = List();
    if (list == nullptr) {
        return nullptr;
    }
    const auto found = mRows.find(list->GetSelectedItemIndex());
    return found != mRows.end() ? &found->second : nullptr;
}

// Gives null for a row of another kind, so callers can test one pointer before using its slot or
// character.
const SquadDefinitionRow* HUDSquadDefinitionEditSquadPage::GetSelectedRowOfKind(Kind kind) const {
    const SquadDefinitionRow* row = GetSelectedRow();
    return row != nullptr && row->kind == kind ? row : nullptr;
}

// ---- buttons ----

void HUDSquadDefinitionEditSquadPage::UpdateButtonStates() {
    const ClientSquadDefinitionManager* manager = Manager();
    const Avatar* avatar = PlayerAvatar();
    // The buttons keep their last state when the manager or the avatar is missing.
    if (manager == nullptr || avatar == nullptr) {
        return;
    }
    const SquadDetailDefinition& definition = manager->GetOwnDefinition();
    const SquadDefinitionRow* row = GetSelectedRow();
    const SquadMemberDetailDefinition* slot =
        row != nullptr && row->kind == Kind::kSlot ? Slot(definition, row->slot) : nullptr;
    const bool slotSelected = slot != nullptr;
    const bool available = slot != nullptr && FILE_LOCAL::IsAvailable(*slot);
    const bool closed = slot != nullptr && slot->IsClosed();
    const bool hasMember = slot != nullptr && slot->GetAssignedCharacterId() != 0;
    const bool canRemove =
        slot != nullptr && definition.CanClosePosition(static_cast<uint32_t>(row->slot));
    // Covers both a running search and results on display, so the cancel button stays available
    // after the answer has come.
    const bool finding = manager->TestFlag(ClientSquadDefinitionManager::kFlagFinding) ||
                         manager->TestFlag(ClientSquadDefinitionManager::kFlagCandidatesFound);
    const bool searchingThis = slot != nullptr && finding &&
                               manager->GetFindPosition() == static_cast<uint32_t>(row->slot);
    // Checked against the local player's avatar, since the select button puts the player himself
    // into the slot.
    const bool qualifies = slot != nullptr && Qualifies(avatar, slot->GetRequiredCertifications());
    const bool request = row != nullptr && row->kind == Kind::kRequest;
    const SquadMemberDetailDefinition* requested = request ? Slot(definition, row->slot) : nullptr;
    // The slot may have been closed or taken since the request came. Approve then stays visible
    // but disabled, while deny still works.
    const bool requestAvailable = requested != nullptr && FILE_LOCAL::IsAvailable(*requested);
    const bool result = row != nullptr && row->kind == Kind::kSearchResult;
    const bool invited = row != nullptr && row->kind == Kind::kInvited;
    const bool character = row != nullptr && row->characterId != 0;
    // While assigning, each button in the table is hidden except accept, which follows the squad,
    // and cancel-assign.
    const bool assigning = mAssigning != 0;
    const bool location = definition.GetLocation() != 0;
    const bool published = manager->IsPublishedAndLinked();
    const bool publishPending = manager->TestFlag(ClientSquadDefinitionManager::kFlagLinkedA);
    const bool unpublishPending = manager->TestFlag(ClientSquadDefinitionManager::kFlagLinkedB);
    const bool hasSquad = manager->GetCurrentSquadId() != 0;
    // Covers the member of a slot, a requester and a squad member without a position. Search
    // results and invited players are excluded, though their rows carry a character as well.
    const bool assignable = (hasMember || request || character) && !result && !invited;

    struct State {
        Child child;
        bool enabled;
        bool visible;
    };
    // Enabled and visible are given separately, so a button can be shown greyed out. With no
    // location and nothing published, publish is visible but disabled, which tells the player a
    // step is still open.
    const State states[] = {
        {kAcceptButton, hasSquad && mPurposeEdited, hasSquad},
        {kDetailsButton, slotSelected && !invited && !assigning, !assigning},
        {kSelectButton, slotSelected && !request && !closed && qualifies && !assigning,
         slotSelected && !request && !closed && !assigning},
        {kRemoveButton, slotSelected && !closed && available && canRemove && !assigning,
         slotSelected && !closed && available && !assigning},
        {kAddButton, slotSelected && closed && !assigning, slotSelected && closed && !assigning},
        {kFindButton, slotSelected && available && !assigning,
         slotSelected && available && !assigning},
        {kCancelFindButton, slotSelected && available && searchingThis && !assigning,
         slotSelected && available && searchingThis && !assigning},
        {kInviteButton, result && !assigning, (result || invited) && !assigning},
        {kCancelInviteButton, invited && character && !assigning,
         invited && character && !assigning},
        {kApproveButton, request && requestAvailable && !assigning, request && !assigning},
        {kDenyButton, request && !assigning, request && !assigning},
        {kAssignButton, assignable && !assigning, assignable && !assigning},
        {kConfirmButton, false, false},
        {kCancelAssignButton, assigning, assigning},
        {kResetAllButton, !assigning, !assigning},
        {kPublishButton, !published && !publishPending && location && !assigning,
         !published && !assigning},
        {kCancelPublishButton, published && !unpublishPending && !assigning,
         published && !assigning},
    };
    for (const State& state : states) {
        SetState(mChildren[state.child], state.enabled, state.visible);
    }
    SetShown(mChildren[kInstructionsText], assigning);
}

void HUDSquadDefinitionEditSquadPage::SetSelectedSlotClosed(bool closed) {
    const SquadDefinitionRow* row = GetSelectedRowOfKind(Kind::kSlot);
    ClientSquadDefinitionManager* manager = Manager();
    if (row == nullptr || manager == nullptr) {
        return;
    }
    // The slot number is read from the row before the rebuild, which destroys the record.
    manager->EditPositionClosed(static_cast<uint32_t>(row->slot), closed);
    RebuildMemberList();
}

// Loads the checkboxes from the definition each time it opens, so choices abandoned earlier do not
// come back. Nothing is written until the dialog's yes button reaches RunAction.
void HUDSquadDefinitionEditSquadPage::ShowOptionsDialog() {
    const ClientSquadDefinitionManager* manager = Manager();
    const uint32_t options = manager != nullptr ? manager->GetOwnDefinition().GetOptions() : 0;
    if (UICheckbox* box = Box(kAutoApproveBox)) {
        box->SetChecked((options & SquadDetailDefinition::kAutoApprove) != 0);
    }
    const ClientOutfitManager* outfits = Services::Get<ClientOutfitManager>();
    const bool inOutfit = outfits != nullptr && outfits->IsOutfitMember();
    if (UICheckbox* box = Box(kOutfitOnlyBox)) {
        // Outside an outfit the box is unchecked and disabled whatever the definition says, so
        // confirming the dialog then sends false for this option.
        box->SetChecked(inOutfit && (options & SquadDetailDefinition::kAutoApproveOutfitOnly) != 0);
        box->SetEnabled(inOutfit);
    }
    if (UICheckbox* box = Box(kFollowBox)) {
        box->SetChecked((options & SquadDetailDefinition::kFollowSquadLeader) != 0);
    }
    if (KorvaneUI* ui = KorvaneUI::GetInstance()) {
        (void)ui->ShowDialog("SquadDefinitionOptions");
    }
}

// Carries out the pressed button. Conditions are tested again here and not taken from the button
// states, because the selection or the definition may have changed since those were set.
void HUDSquadDefinitionEditSquadPage::RunAction(UIWidget* button) {
    ClientSquadDefinitionManager* manager = Manager();
    if (manager == nullptr) {
        return;
    }
    // These pointers lead into mRows, so each branch has to use them before it rebuilds the list.
    const SquadDefinitionRow* slot = GetSelectedRowOfKind(Kind::kSlot);
    // The 0 used when no slot is selected is also a real position, so branches that use the number
    // test slot itself first.
    const uint32_t slotNumber = slot != nullptr ? static_cast<uint32_t>(slot->slot) : 0;
    const SquadDefinitionRow* request = GetSelectedRowOfKind(Kind::kRequest);
    const SquadDefinitionRow* result = GetSelectedRowOfKind(Kind::kSearchResult);
    const SquadDefinitionRow* invited = GetSelectedRowOfKind(Kind::kInvited);
    const SquadDefinitionRow* any = GetSelectedRow();
    if (button == mChildren[kAcceptButton]) {
        SubmitPurpose();
    } else if (button == mChildren[kDetailsButton]) {
        if (slot != nullptr && mOwner != nullptr) {
            mOwner->ShowMemberPage(slotNumber);
        }
    } else if (button == mChildren[kSelectButton]) {
        if (slot != nullptr) {
            manager->SelectOwnPosition(slotNumber);
            RebuildMemberList();
        }
    } else if (button == mChildren[kRemoveButton]) {
        SetSelectedSlotClosed(true);
    } else if (button == mChildren[kAddButton]) {
        SetSelectedSlotClosed(false);
    } else if (button == mChildren[kFindButton]) {
        if (slot != nullptr && Slot(manager->GetOwnDefinition(), slot->slot) != nullptr) {
            manager->FindCandidates(slotNumber);
        }
    } else if (button == mChildren[kCancelFindButton]) {
        manager->CancelFind();
        RebuildMemberList();
    } else if (button == mChildren[kInviteButton]) {
        if (result != nullptr) {
            manager->InviteCharacter(result->characterId, static_cast<uint32_t>(result->slot));
        }
    } else if (button == mChildren[kApproveButton]) {
        if (request != nullptr) {
            manager->ApproveApplication(request->characterId);
        }
    } else if (button == mChildren[kDenyButton]) {
        if (request != nullptr) {
            manager->DenyApplication(request->characterId);
        }
    } else if (button == mChildren[kAssignButton]) {
        if (any != nullptr && any->characterId != 0) {
            // Only starts the assigning mode; the manager hears of it at the double click on a
            // slot. The rows stay the same, so recolouring them is enough.
            mAssigning = any->characterId;
            mHighlightsDirty = true;
            UpdateSlotHighlights();
        }
    } else if (button == mChildren[kCancelAssignButton]) {
        mAssigning = 0;
        // The rebuild draws the rows anew with mAssigning at 0, which removes the highlights.
        RebuildMemberList();
    } else if (button == mChildren[kCancelInviteButton]) {
        if (invited != nullptr) {
            manager->CancelInvitation(invited->characterId);
        }
    } else if (button == mChildren[kResetAllButton]) {
        manager->ResetAll();
        // Runs before the location list is filled, because that list includes the prompt only
        // while the location is 0. Selecting comes after the filling, as it needs the rows'
        // positions.
        ChooseDefaultLocation();
        // Purpose text the player typed but did not send survives the reset.
        if (!mPurposeEdited) {
            ReloadPurpose();
        }
        FillLocationList();
        SelectCurrentLocation();
        RebuildMemberList();
    } else if (button == mChildren[kPublishButton]) {
        // Pending purpose text goes into the definition first, so that publishing does not leave
        // it behind.
        SubmitPurpose();
        manager->Publish();
    } else if (button == mChildren[kCancelPublishButton]) {
        manager->Unpublish();
    } else if (button == mChildren[kOptionsButton]) {
        ShowOptionsDialog();
    } else if (button == mChildren[kOptionsYes]) {
        // The two approval options travel in one call, so both boxes are needed; the follow option
        // is sent separately and works without them.
        if (Box(kAutoApproveBox) != nullptr && Box(kOutfitOnlyBox) != nullptr) {
            manager->EditApprovalOptions(Box(kAutoApproveBox)->IsChecked(),
                                         Box(kOutfitOnlyBox)->IsChecked());
        }
        if (Box(kFollowBox) != nullptr) {
            manager->EditFollowSquadLeader(Box(kFollowBox)->IsChecked());
        }
    }
}

// ---- events ----

void HUDSquadDefinitionEditSquadPage::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    RunAction(button);
    // Runs after each press, so the individual branches need not refresh the buttons themselves.
    UpdateButtonStates();
}

void HUDSquadDefinitionEditSquadPage::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != mRoot.Get()) {
        return;
    }
    // Everything below is reloaded from the manager, because the page was not subscribed while
    // hidden and may have missed changes.
    Subscribe(true);
    ChooseDefaultLocation();
    // Text left unsent when the page was last hidden is still in the box and is kept.
    if (!mPurposeEdited) {
        ReloadPurpose();
    }
    FillLocationList();
    SelectCurrentLocation();
    RebuildMemberList();
    const Avatar* avatar = PlayerAvatar();
    if (auto* name = As<UIText>(mChildren[kLeaderName]); name != nullptr && avatar) {
        name->SetLocalText(avatar->GetNameText());
    }
    const ClientSquadDefinitionManager* manager = Manager();
    // The purpose box takes the keyboard only while the squad is neither published nor has
    // kFlagLinkedA set.
    if (manager != nullptr && !manager->IsPublishedAndLinked() &&
        !manager->TestFlag(ClientSquadDefinitionManager::kFlagLinkedA) && PurposeBox() != nullptr) {
        PurposeBox()->SetFocused(true);
    }
    UpdateButtonStates();
    // The text-entry flag follows the real focus, which is asked for afterwards and not assumed
    // from the call above.
    if (PurposeBox() != nullptr && PurposeBox()->HasFlag(UIWidget::kFocused)) {
        HUDPlayerPane::SetTextEntryFlag(kTextEntryBit, true);
    }
}

void HUDSquadDefinitionEditSquadPage::OnHide(UIWidget* widget) {
    if (widget == nullptr || widget != mRoot.Get()) {
        return;
    }
    const ClientSquadDefinitionManager* manager = Manager();
    // Before there is a squad the accept button is hidden, so leaving the page saves the typed
    // purpose. With a squad the text needs accept or publish; until then it stays in the box as
    // edited.
    if (manager != nullptr && manager->GetCurrentSquadId() == 0 &&
        !manager->TestFlag(ClientSquadDefinitionManager::kFlagLinkedA)) {
        SubmitPurpose();
    }
    Subscribe(false);
    // The assigning mode does not outlive the page being shown, so reopening it never starts with
    // a half-finished assignment.
    mAssigning = 0;
    HUDPlayerPane::SetTextEntryFlag(kTextEntryBit, false);
}

void HUDSquadDefinitionEditSquadPage::OnTextboxChanged(UIWidget* textbox) {
    if (textbox == nullptr || textbox != mChildren[kPurpose]) {
        return;
    }
    mPurposeEdited = true;
    const ClientSquadDefinitionManager* manager = Manager();
    const bool hasSquad = manager != nullptr && manager->GetCurrentSquadId() != 0;
    // Sets just this button and not the whole table, since typing changes nothing else the buttons
    // depend on.
    SetState(mChildren[kAcceptButton], hasSquad, hasSquad);
}

void HUDSquadDefinitionEditSquadPage::OnDropdownboxSelect(UIWidget* dropdown) {
    UIDropdownbox* locations = Locations();
    ClientSquadDefinitionManager* manager = Manager();
    if (dropdown == nullptr || dropdown != locations || manager == nullptr) {
        return;
    }
    const UIData* chosen = locations->GetSelectedItem();
    const int32_t zone = chosen != nullptr ? chosen->GetId() : 0;
    // Rejects the prompt row, whose id is 0, as well as an empty selection, so choosing the prompt
    // never clears a location.
    if (zone <= 0 || !IsZoneNumberInTable(zone)) {
        return;
    }
    manager->EditLocation(static_cast<uint32_t>(zone), true);
    UIDataSource* source = locations->GetDataSource();
    // With a location chosen the prompt is no longer needed. Removing it shifts the rest: zones
    // stored at positions 1 and 2 now stand at 0 and 1, so the stored positions are rewritten
    // before the selection is set again.
    if (source != nullptr && source->GetChildById(0) != nullptr) {
        (void)source->RemoveChildById(0);
        // The rows' positions moved up by one.
        for (int32_t i = 0; i < source->GetChildCount(); ++i) {
            Set(source->GetChildByIndex(i), "index", Decimal(i));
        }
        SelectCurrentLocation();
    }
    UpdateButtonStates();
}

void HUDSquadDefinitionEditSquadPage::OnListboxSelect(UIWidget* listbox) {
    if (listbox == nullptr || listbox != mChildren[kMembers]) {
        return;
    }
    // While a character is being assigned, he stays the reference for the highlights and clicking
    // other rows does not change the requester.
    if (mAssigning == 0) {
        const SquadDefinitionRow* request = GetSelectedRowOfKind(Kind::kRequest);
        const uint32_t requester =
            request != nullptr && request->characterId != 0 ? request->characterId : 0;
        // Marks the colours dirty only when the requester really changed; otherwise
        // UpdateSlotHighlights below returns early.
        if (requester != mSelectedRequester) {
            mSelectedRequester = requester;
            mHighlightsDirty = true;
        }
    }
    UpdateSlotHighlights();
    UpdateButtonStates();
}

// Opens the member editor normally, or places the character while assigning. Rows other than slots
// are ignored in both cases.
void HUDSquadDefinitionEditSquadPage::OnListboxDoubleClick(UIWidget* listbox) {
    ClientSquadDefinitionManager* manager = Manager();
    if (listbox == nullptr || listbox != mChildren[kMembers] || manager == nullptr) {
        return;
    }
    const SquadDefinitionRow* slot = GetSelectedRowOfKind(Kind::kSlot);
    if (slot == nullptr || Slot(manager->GetOwnDefinition(), slot->slot) == nullptr) {
        return;
    }
    if (mAssigning == 0) {
        if (mOwner != nullptr) {
            mOwner->ShowMemberPage(static_cast<uint32_t>(slot->slot));
        }
        return;
    }
    // Only a slot the character qualifies for takes him.
    if (!slot->highlighted) {
        return;
    }
    // The slot number is passed on before the rebuild invalidates the row. Clearing both ids first
    // means the new rows are drawn without a reference character.
    manager->AssignCharacter(mAssigning, static_cast<uint32_t>(slot->slot));
    mAssigning = 0;
    mSelectedRequester = 0;
    RebuildMemberList();
    UpdateButtonStates();
}

void HUDSquadDefinitionEditSquadPage::OnPagePacked(UIWidget* page) {
    UIListbox* list = List();
    if (page == nullptr || page != mRoot.Get() || list == nullptr) {
        return;
    }
    const std::u16string width = WidthLess(list, kInfoColumns);
    for (auto& [index, row] : mRows) {
        // Unassigned members and status rows are skipped because they have no info column.
        if (row.kind == Kind::kSlot || row.kind == Kind::kRequest ||
            row.kind == Kind::kSearchResult || row.kind == Kind::kInvited) {
            Set(row.data, "info.w", width);
        }
    }
    StretchRows(list);
}

void HUDSquadDefinitionEditSquadPage::NotifyObjectChanged(GameObjectMessage* message) {
    const ClientSquadDefinitionManager* manager = Manager();
    if (message == nullptr || manager == nullptr) {
        return;
    }
    switch (message->mCode) {
        case ClientSquadDefinitionManager::kDetailsChanged: {
            const auto* notice = dynamic_cast<SquadDefinitionMessage*>(message);
            // Details of other squads are ignored; a notice of another message type fails the cast
            // and is ignored as well.
            if (notice != nullptr && notice->mValue == manager->GetCurrentSquadId()) {
                RebuildMemberList();
                UpdateButtonStates();
            }
            break;
        }
        case ClientSquadDefinitionManager::kOwnDefinitionUpdated:
            // The manager's definition wins here: the flag is cleared and the box reloaded, so
            // purpose text not yet sent is replaced.
            mPurposeEdited = false;
            ReloadPurpose();
            FillLocationList();
            SelectCurrentLocation();
            RebuildMemberList();
            UpdateButtonStates();
            break;
        case ClientSquadDefinitionManager::kCurrentSquadSet:
        case ClientSquadDefinitionManager::kLinkedSquadSet:
            // These notices change what may be published or accepted but not the rows, so the list
            // and its selection are left alone.
            UpdateButtonStates();
            break;
        case ClientSquadDefinitionManager::kOwnLocationSet:
            // The list is filled again before selecting, because the prompt row comes or goes with
            // the location and moves the positions of the others.
            FillLocationList();
            SelectCurrentLocation();
            break;
        case ClientSquadDefinitionManager::kApplicationsChanged:
        case ClientSquadDefinitionManager::kFindAnswered:
        case ClientSquadDefinitionManager::kCandidatesChanged:
        case ClientSquadDefinitionManager::kInvitationsChanged:
        case ClientSquadDefinitionManager::kCharacterLeft:
        case ClientSquadDefinitionManager::kKnowledgeChanged:
            // Each of these can add, remove or rename rows, so the list is rebuilt. The buttons
            // follow, since the rebuild may have moved or dropped the selection they depend on.
            RebuildMemberList();
            UpdateButtonStates();
            break;
        default:
            break;
    }
}
