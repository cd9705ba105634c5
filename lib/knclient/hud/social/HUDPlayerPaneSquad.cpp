// The player pane's squad page: the squad handler's rows, the home-base
// columns, which buttons show, and the confirmations of the squad actions.
#include <string>

#include "core/text/TextConversion.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/social/HUDPlayerPaneParts.h"
#include "knclient/squads/ClientSquad.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knshare/social/Squad.h"
#include "knshare/social/SquadMember.h"
#include "knshare/social/SquadPlatoon.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneDataManager.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

using namespace playerpane;

// Reads the row's "DatabaseID" text as a decimal number, with 0 standing for no id. "417" grows as
// 4, 41, 417, while an empty text or one holding another character, such as "12a", gives 0. The
// callers below treat 0 as a row that no member action can apply to.
uint32_t RowId(const UIData* row) {
    const std::u16string text = Property(row, "DatabaseID");
    uint32_t id = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') {
            return 0;
        }
        id = id * 10 + static_cast<uint32_t>(c - u'0');
    }
    return id;
}

std::u16string Decimal(uint32_t value) {
    return ToWideString(std::to_string(value).c_str());
}

// The member of that name in the squad, else in the platoon's squads in
// platoon order; the squad it was found in comes back too.
SquadMember* FindByName(const Squad& own, const std::u16string& name, const Squad*& in) {
    in = &own;
    if (SquadMember* member = own.FindMemberByName(name)) {
        return member;
    }
    // The own squad was searched first, so a name found in both resolves to it. Without a platoon
    // the loop condition fails at once; empty positions and the own squad are skipped.
    const SquadPlatoon* platoon = own.GetPlatoon();
    for (int32_t position = 0; platoon != nullptr && position < SquadPlatoon::kPositions;
         ++position) {
        const Squad* other = platoon->GetSquad(position);
        if (other == nullptr || other == &own) {
            continue;
        }
        if (SquadMember* member = other->FindMemberByName(name)) {
            in = other;
            return member;
        }
    }
    // On a miss the out parameter still points at the own squad, so callers must test the returned
    // member and not the squad.
    return nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

// Rebuilds the list from the handler's rows, then fills what depends on them. Without a list
// source or a handler the old rows stay as they are.
void HUDPlayerPane::RefreshSquadRows() {
    UIDataSource* rows = GetRows(kSquadListbox);
    const ClientSquadHandler* squads = playerpane::SquadHandler();
    if (rows == nullptr || squads == nullptr) {
        return;
    }
    // Marks the rows as being rewritten by the pane itself, from before the clear until the last
    // row is in.
    mWritingSquadRows = true;
    rows->Clear();
    for (const SquadListRow& entry : squads->GetSquadListRows()) {
        UIRef<UIData> row = MakeUIRef<UIData>();
        playerpane::Set(row.Get(), "Internationalize", entry.text);
        playerpane::Set(row.Get(), "IsHeading", playerpane::Bool(entry.isHeading));
        playerpane::Set(row.Get(), "IsNotHeading", playerpane::Bool(!entry.isHeading));
        playerpane::Set(row.Get(), "IsSquadLeader", playerpane::Bool(entry.isSquadLeader));
        playerpane::Set(row.Get(), "IsMySquad", playerpane::Bool(entry.isMySquad));
        // Headings get no "DatabaseID", which keeps them out of the promote and kick actions, as
        // those need an id other than 0.
        if (!entry.isHeading) {
            playerpane::Set(row.Get(), "DatabaseID", FILE_LOCAL::Decimal(entry.databaseId));
        }
        if (!entry.color.empty()) {
            playerpane::Set(row.Get(), "color", ToWideString(entry.color.c_str()));
        }
        (void)rows->AddChild(row.Get());
    }
    mWritingSquadRows = false;
    // The old index would point into rows that no longer exist, so the selection is dropped before
    // anything reads it.
    if (UIListbox* box = GetListbox(kSquadListbox)) {
        box->SetSelectedItemIndex(-1);
        SetRowWidths(box);
    }
    // The home-base columns are written onto the rows just added, so this must follow the loop.
    // The buttons come last because their state depends on the selection cleared above.
    RefreshHomeBases();
    UpdateExperienceMarks();
    RefreshSquadButtons();
}

// Works out every button's state from the squad, the platoon, the voice host and the selected row.
// It has to run again whenever one of these changes; without an avatar or a handler the buttons
// keep their last state.
void HUDPlayerPane::RefreshSquadButtons() {
    const ClientSquadHandler* squads = playerpane::SquadHandler();
    if (PlayerAvatar() == nullptr || squads == nullptr) {
        return;
    }
    const uint32_t self = squads->GetLocalDatabaseId();
    const bool inSquad = playerpane::InSquad();
    // The flags build on inSquad, so outside a squad the leader, platoon and voice flags are all
    // false, whatever the handler would answer.
    const bool isLeader = inSquad && squads->IsLocalSquadLeader();
    const bool isPlatoonLeader = inSquad && squads->IsPlatoonLeader(self);
    const bool inPlatoon = inSquad && squads->IsPlatoonMember(self);
    const UIData* row = SelectedRow(kSquadListbox);
    const uint32_t rowId = FILE_LOCAL::RowId(row);
    const bool rowHasId = rowId != 0;
    const bool rowIsSelf = rowHasId && rowId == self;
    const bool rowIsSquadLeader = playerpane::Property(row, "IsSquadLeader") == u"true";
    // The two tests differ on purpose for a row lacking the property: it counts as no squad
    // leader, but as belonging to the own squad. Only an explicit "false" marks a row of another
    // squad.
    const bool rowIsMySquad = playerpane::Property(row, "IsMySquad") != u"false";
    const ClientSquadDefinitionManager* definitions = playerpane::Definitions();
    const bool hasPlayerDefinition = definitions != nullptr && definitions->GetJoinedSquadId() != 0;
    const bool hasCurrentDefinition =
        definitions != nullptr && definitions->GetCurrentSquadId() != 0;
    const bool hasHost = inSquad && squads->HasVoiceHost();
    const bool isHost = hasHost && squads->IsLocalVoiceHost();
    const bool connected = hasHost && squads->IsLocalVoiceConnected();
    const uint32_t flags = squads->GetFlags();

    // Promote and kick need a selected member of the own squad other than the player. The platoon
    // kick below needs the leader of another squad instead, so the two can't both be true for one
    // row.
    const bool memberAction = inSquad && isLeader && rowHasId && !rowIsSelf && rowIsMySquad;
    const bool platoonKick =
        inSquad && isPlatoonLeader && rowHasId && !rowIsSelf && rowIsSquadLeader && !rowIsMySquad;
    struct State {
        Widget widget;
        bool enabled;
        bool visible;
    };
    // Each entry is widget, enabled, visible. A button may show while disabled: a leader who
    // selects their own row still sees promote and kick, but memberAction is false. The kick
    // button gives way when the platoon kick shows. The voice start buttons are visible even
    // outside a squad, yet enabled only inside one and while their pending flag is clear.
    const State states[] = {
        {kRolesButton, inSquad && !isLeader && hasPlayerDefinition, inSquad && !isLeader},
        {kDefineButton, !inSquad, !inSquad},
        {kManageButton, isLeader && hasCurrentDefinition, isLeader && hasCurrentDefinition},
        {kFavoritesButton, !inSquad, !inSquad},
        {kPromoteButton, memberAction, isLeader},
        {kKickButton, memberAction, isLeader && !platoonKick},
        {kLeaveButton, inSquad, inSquad},
        {kPlatoonKickButton, platoonKick, platoonKick},
        {kPlatoonLeaveButton, isLeader && inPlatoon, isLeader && inPlatoon},
        {kMiniButton, inSquad, inSquad},
        {kVoiceHostStartButton,
         inSquad && !hasHost && (flags & ClientSquadHandler::kFlagHostRequested) == 0, !isHost},
        {kVoiceHostStopButton, isHost, isHost},
        {kVoiceJoinStartButton,
         hasHost && !connected && (flags & ClientSquadHandler::kFlagConnecting) == 0, !connected},
        {kVoiceJoinStopButton, connected, connected},
    };
    for (const State& state : states) {
        playerpane::SetEnabled(mWidgets[state.widget], state.enabled);
        playerpane::SetShown(mWidgets[state.widget], state.visible);
    }
    playerpane::SetShown(mWidgets[kProximityFormButton], !inSquad);
}

// Writes the "HomeBase", "BoundHomeBase" and "bindcolor" columns of the existing rows in place,
// without rebuilding the list or touching the selection.
void HUDPlayerPane::RefreshHomeBases() {
    UIDataSource* rows = GetRows(kSquadListbox);
    if (rows == nullptr) {
        return;
    }
    const ClientSquadHandler* squads = playerpane::SquadHandler();
    const Squad* own = squads != nullptr && playerpane::InSquad() ? squads->GetOwnSquad() : nullptr;
    const bool known = own != nullptr && PlayerAvatar() != nullptr;
    const ZoneDataManager* zones = ZoneDataManager::Instance();
    // The flag is put back to the value found here, not simply cleared, so a caller that is itself
    // writing rows keeps it set.
    const bool writing = mWritingSquadRows;
    mWritingSquadRows = true;
    for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
        UIData* row = rows->GetChildByIndex(i);
        const bool heading = playerpane::IsHeadingRow(row);
        // Member rows start from the not-set marker and headings from an empty text. When the own
        // squad or the avatar is absent, headings get the marker too.
        std::u16string home = heading && known ? u"" : u"**NotSet**";
        bool bound = false;
        const char16_t* colour = u"#FFFFFF";
        const Squad* in = nullptr;
        // Rows are matched by their displayed name, since that text is what the squads are
        // searched with; the id isn't used here.
        const SquadMember* member =
            known && !heading
                ? FILE_LOCAL::FindByName(*own, playerpane::Property(row, "Internationalize"), in)
                : nullptr;
        const ZoneBuildingInfo* building =
            member != nullptr && zones != nullptr
                ? zones->FindBuildingInfo(static_cast<uint32_t>(member->GetBindZone()),
                                          member->GetBindBuilding())
                : nullptr;
        if (building != nullptr) {
            // The building's object name with "@" in front is the string table key. If no building
            // is found, the marker and the white colour remain.
            const std::string key = std::string("@") + building->GetObjectName().c_str();
            home = mContext.strings.GetString(key.c_str());
            // Red shows that the building is known but the member's bind flag is off.
            if (!member->GetBindFlag()) {
                colour = u"#FF0000";
            }
        }
        // Building 0 means no bind here. Without this test a member with building 0 would count as
        // bound to a squad whose home base is also building 0 in the same zone. The comparison
        // uses the squad the member was found in, which may be another one of the platoon.
        if (member != nullptr && member->GetBindBuilding() != 0) {
            bound = member->GetBindZone() == in->GetHomeBaseZone() &&
                    member->GetBindBuilding() == in->GetHomeBaseBuilding();
        }
        playerpane::Set(row, "HomeBase", home);
        playerpane::Set(row, "BoundHomeBase", playerpane::Bool(bound));
        playerpane::Set(row, "bindcolor", colour);
    }
    mWritingSquadRows = writing;
}

// ---- confirmations ----

uint32_t HUDPlayerPane::SelectedMemberForLeader() const {
    const ClientSquadHandler* squads = playerpane::SquadHandler();
    if (!playerpane::LeadsSquad() || PlayerAvatar() == nullptr) {
        return 0;
    }
    const uint32_t id = FILE_LOCAL::RowId(SelectedRow(kSquadListbox));
    return id != 0 && id != squads->GetLocalDatabaseId() && squads->FindSquadMember(id) != nullptr
               ? id
               : 0;
}

// The id that the platoon kick may act on, or 0: the player must lead the platoon and the row must
// be another member who leads a squad. An id of 0 leaves member null and so falls through to 0.
uint32_t HUDPlayerPane::SelectedSquadLeaderOfPlatoon() const {
    const ClientSquadHandler* squads = playerpane::SquadHandler();
    if (!playerpane::InSquad() || PlayerAvatar() == nullptr) {
        return 0;
    }
    const uint32_t self = squads->GetLocalDatabaseId();
    const uint32_t id = FILE_LOCAL::RowId(SelectedRow(kSquadListbox));
    const SquadMember* member = id != 0 ? squads->FindPlatoonMember(id) : nullptr;
    return squads->IsPlatoonLeader(self) && id != self && member != nullptr &&
                   member->IsSquadLeader()
               ? id
               : 0;
}

// A null name stands for a question that mentions nobody, as when leaving.
void HUDPlayerPane::AskConfirmation(ConfirmKind kind, const char* key, const std::u16string* name) {
    OpenDialog(kind, 2, key, name);
}

// Answers for the first open dialog in the order of the kinds. A dialog counts as open while it
// has either button, so the result can still be null if the wanted one is missing.
UIWidget* HUDPlayerPane::GetConfirmationButton(bool ok) const {
    for (const Confirmation& dialog : mConfirmations) {
        if (dialog.ok != nullptr || dialog.cancel != nullptr) {
            return ok ? dialog.ok : dialog.cancel;
        }
    }
    return nullptr;
}

// The callbacks must go before the pointers are cleared, as nothing else here remembers the
// buttons. The emptied entry then counts as closed.
void HUDPlayerPane::ReleaseConfirmation(ConfirmKind kind) {
    Confirmation& dialog = mConfirmations[kind];
    for (UIWidget* button : {dialog.ok, dialog.cancel, dialog.input}) {
        if (button != nullptr) {
            button->RemoveCallback(this);
        }
    }
    dialog = {};
}

// Returns true when the button belonged to a dialog, for cancel as well as OK; cancel just closes
// it.
bool HUDPlayerPane::RunConfirmation(UIWidget* button) {
    for (int32_t i = 0; i < kConfirmCount; ++i) {
        // A copy, because ReleaseConfirmation empties the stored entry while the OK test and
        // RunFriendsDialog still need its widgets.
        const Confirmation dialog = mConfirmations[i];
        if (button != dialog.ok && button != dialog.cancel) {
            continue;
        }
        const auto kind = static_cast<ConfirmKind>(i);
        ReleaseConfirmation(kind);
        if (button == dialog.ok) {
            // The argument false means already confirmed, so these calls send the request and
            // don't ask again. Kinds that aren't squad actions go to the friends dialog code.
            switch (kind) {
                case kPromote:
                    PromoteSelected(false);
                    break;
                case kKick:
                    KickSelected(false);
                    break;
                case kLeave:
                    LeaveSquad(false);
                    break;
                case kPlatoonKick:
                    PlatoonKickSelected(false);
                    break;
                case kLeavePlatoon:
                    LeavePlatoon(false);
                    break;
                default:
                    RunFriendsDialog(kind, dialog);
                    break;
            }
        }
        return true;
    }
    return false;
}

// Called twice for one promotion: with true to ask, then with false from RunConfirmation. The
// selection is checked anew each time, so if the member has left the squad in between, the id is 0
// and nothing is sent.
void HUDPlayerPane::PromoteSelected(bool ask) {
    const uint32_t id = SelectedMemberForLeader();
    ClientSquadHandler* squads = playerpane::SquadHandler();
    if (id == 0) {
        return;
    }
    if (ask) {
        const std::u16string name = squads->FindSquadMember(id)->GetName();
        AskConfirmation(kPromote, "@ConfirmPromoteNewSquadLeader", &name);
    } else {
        squads->RequestPromotion(id);
    }
}

void HUDPlayerPane::KickSelected(bool ask) {
    const uint32_t id = SelectedMemberForLeader();
    ClientSquadHandler* squads = playerpane::SquadHandler();
    if (id == 0) {
        return;
    }
    if (ask) {
        // The lookup can't be null, since SelectedMemberForLeader returned the id only after
        // finding the member.
        const std::u16string name = squads->FindSquadMember(id)->GetName();
        AskConfirmation(kKick, "@ConfirmKickSquadMember", &name);
    } else {
        squads->RequestKick(id);
    }
}

void HUDPlayerPane::LeaveSquad(bool ask) {
    ClientSquadHandler* squads = playerpane::SquadHandler();
    if (!playerpane::InSquad() || PlayerAvatar() == nullptr) {
        return;
    }
    if (ask) {
        AskConfirmation(kLeave, "@ConfirmLeaveSquad", nullptr);
    } else {
        // Leaving is a kick request with the player's own id, which KickSelected itself can't send
        // because it excludes the player.
        squads->RequestKick(squads->GetLocalDatabaseId());
    }
}

// Follows the same two steps as the squad kick, but the member is looked up in the whole platoon,
// as the target leads another squad.
void HUDPlayerPane::PlatoonKickSelected(bool ask) {
    const uint32_t id = SelectedSquadLeaderOfPlatoon();
    ClientSquadHandler* squads = playerpane::SquadHandler();
    if (id == 0) {
        return;
    }
    if (ask) {
        const std::u16string name = squads->FindPlatoonMember(id)->GetName();
        AskConfirmation(kPlatoonKick, "@ConfirmKickPlatoonSquad", &name);
    } else {
        squads->RequestPlatoonKick(id);
    }
}

void HUDPlayerPane::LeavePlatoon(bool ask) {
    ClientSquadHandler* squads = playerpane::SquadHandler();
    // Only a squad's leader gets past here; the request below carries the player's own id, in the
    // manner of LeaveSquad.
    if (!playerpane::LeadsSquad() || PlayerAvatar() == nullptr) {
        return;
    }
    if (ask) {
        AskConfirmation(kLeavePlatoon, "@ConfirmLeavePlatoon", nullptr);
    } else {
        squads->RequestPlatoonKick(squads->GetLocalDatabaseId());
    }
}

// A double click on a member row asks for a waypoint that follows that member. Other listboxes and
// heading rows are ignored.
void HUDPlayerPane::OnListboxDoubleClick(UIWidget* listbox) {
    ClientSquadHandler* squads = playerpane::SquadHandler();
    const Squad* own = squads != nullptr && playerpane::InSquad() ? squads->GetOwnSquad() : nullptr;
    if (listbox == nullptr || listbox != mWidgets[kSquadListbox] || own == nullptr ||
        PlayerAvatar() == nullptr) {
        return;
    }
    const UIData* row = SelectedRow(kSquadListbox);
    if (row == nullptr || playerpane::IsHeadingRow(row)) {
        return;
    }
    // Only the own squad is searched, so a name found solely in another squad of the platoon does
    // nothing.
    if (const SquadMember* member =
            own->FindMemberByName(playerpane::Property(row, "Internationalize"))) {
        squads->RequestWaypointFollowMember(member->GetCharacterId());
    }
}
