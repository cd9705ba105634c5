// The squad handler's records: members joining and leaving, the reset, and
// the squad list's rows.
#include <memory>

#include "knclient/squads/ClientSquad.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/squads/SquadHandlerHost.h"
#include "knshare/social/SquadPlatoon.h"

namespace {
namespace FILE_LOCAL {

// Both arrays are indexed by a squad's position in its platoon, so they must stay in the same
// order. Each has three initialisers; if kPositions grew, the missing entries would be null and
// the heading loop would read through a null pointer.
const char* const kPlatoonKeys[SquadPlatoon::kPositions] = {"@PlatoonPrimary", "@PlatoonSecondary",
                                                            "@PlatoonTertiary"};
const char* const kPlatoonColors[SquadPlatoon::kPositions] = {"#FFFF00", "#FF00FF", "#FF7700"};

}  // namespace FILE_LOCAL
}  // namespace

// Finds or creates the squad, then gives it a new member record. Returns the record, which the
// squad owns, or null when no squad could be registered or the squad took no more members.
ClientSquadMember* ClientSquadHandler::AddMember(uint32_t squadId, uint32_t characterId) {
    Squad* squad = mSquadManager->FindSquad(static_cast<int32_t>(squadId));
    if (squad == nullptr) {
        auto made = std::make_unique<ClientSquad>(*mSquadManager, static_cast<int32_t>(squadId));
        // A squad without a manager did not get into the registry, so the unique_ptr still owns it
        // and deletes it on return.
        if (made->GetManager() == nullptr) {
            return nullptr;
        }
        // The registry owns it now.
        squad = made.release();
    }
    auto member = std::make_unique<ClientSquadMember>();
    // Ownership passes only when the squad accepts the record; until then the unique_ptr keeps it,
    // so a refusal leaks nothing.
    if (squad->AddMember(member.get())) {
        ClientSquadMember* added = member.release();
        added->SetCharacterId(characterId);
        added->UpdateColor();
        // An id of 0 is never taken for the local player, even while the local database id is
        // itself 0.
        if (characterId != 0 && characterId == GetLocalDatabaseId()) {
            mFlags |= kFlagInSquad;
            if (squadId != mSquadId) {
                if (mSquadId == 0) {
                    Reset(false);
                }
                mSquadId = squadId;
                mHost.RefreshPlayerPane();
            }
        }
        return added;
    }
    // The squad is full: the record goes, and an empty squad with it.
    member.reset();
    DeleteSquadIfEmpty(squad);
    return nullptr;
}

// Leaves the own squad on the client side and does nothing without one. It leaves kFlagInSquad
// alone, so callers clear that bit first; otherwise the list refresh inside Reset would still see
// it set.
void ClientSquadHandler::DropOwnSquad() {
    if (mSquadId == 0) {
        return;
    }
    Reset(false);
    mSquadId = 0;
    mHost.RefreshPlayerPane();
}

// Destroys the squad once it has no members. If it is the own squad, the handler lets go of it
// before the object dies, so that mSquadId never names a destroyed squad.
void ClientSquadHandler::DeleteSquadIfEmpty(Squad* squad) {
    if (squad == nullptr || squad->GetMemberCount() > 0) {
        return;
    }
    if (static_cast<uint32_t>(squad->GetId()) == mSquadId) {
        mFlags &= ~kFlagInSquad;
        DropOwnSquad();
    }
    (void)mSquadManager->DestroySquad(squad);
}

// Takes one member out and then the squad, if that was its last. When the local player leaves, the
// other members go too, since DropOwnSquad runs Reset(false).
void ClientSquadHandler::RemoveMember(SquadMember* member) {
    Squad* squad = member != nullptr ? member->GetSquad() : nullptr;
    if (squad == nullptr) {
        return;
    }
    // This must come before DestroyMember. Reset(false) spares the local player's record, so
    // member is still valid when it is destroyed below.
    if (member->GetCharacterId() == GetLocalDatabaseId()) {
        mFlags &= ~kFlagInSquad;
        DropOwnSquad();
        // Without a squad there is no home base.
        HandleHomeBaseChanged(0, 0, 0, false);
    }
    (void)squad->DestroyMember(member);
    DeleteSquadIfEmpty(squad);
}

// Empties the own squad, dissolves its platoon and closes the related windows. With all false the
// local player's record survives; with all true it goes as well. The squad object itself is not
// destroyed here.
void ClientSquadHandler::Reset(bool all) {
    // Both pointers are fetched before the ids are zeroed, because the teardown below still needs
    // the objects.
    Squad* oldSquad = GetOwnSquad();
    SquadPlatoon* oldPlatoon = GetOwnPlatoon();
    mSquadId = 0;
    mPlatoonId = 0;
    if (oldPlatoon != nullptr) {
        // The platoon's destruction takes its squads out of it.
        (void)mSquadManager->DestroyPlatoon(oldPlatoon);
    }
    if (oldSquad != nullptr) {
        // The walk runs over a copied list, so destroying members does not disturb the iteration.
        std::vector<SquadMember*> members;
        oldSquad->GetMembers(members);
        const uint32_t own = GetLocalDatabaseId();
        for (SquadMember* member : members) {
            if (all || member->GetCharacterId() != own) {
                (void)oldSquad->DestroyMember(member);
            }
        }
    }
    // Runs after the teardown, so that no row is built from a member that has just been destroyed.
    RefreshSquadList();
    mHost.HideSquadInvitation();
    mHost.CloseSquadHomeBaseDialog();
    mFlags &= ~kFlagInHomeBase;
}

// --- the squad list ----------------------------------------------------------------------------

void ClientSquadHandler::RefreshSquadList() {
    mHost.RefreshSquadPane();
    if (!mListReady) {
        return;
    }
    // Cleared before the squad check, so a player without a squad ends up with an empty list and
    // not with old rows.
    mRows.clear();
    const Squad* own = GetOwnSquad();
    if (own != nullptr && (mFlags & kFlagInSquad) != 0) {
        const SquadPlatoon* platoon = own->GetPlatoon();
        if (platoon != nullptr) {
            AddPlatoonHeadingRow(*platoon, own->GetId());
        }
        std::vector<SquadMember*> members;
        own->GetMembers(members);
        for (const SquadMember* member : members) {
            AddMemberRow(*member, true);
        }
        // The own squad is already listed at the top, so the loop adds only the platoon's other
        // squads, by position. Without a platoon it does not run at all.
        for (int32_t position = 0; platoon != nullptr && position < SquadPlatoon::kPositions;
             ++position) {
            const Squad* other = platoon->GetSquad(position);
            if (other == nullptr || other == own) {
                continue;
            }
            AddPlatoonHeadingRow(*platoon, other->GetId());
            other->GetMembers(members);
            for (const SquadMember* member : members) {
                AddMemberRow(*member, false);
            }
        }
    }
    mHost.RefreshPlayerPane();
}

void ClientSquadHandler::AddPlatoonHeadingRow(const SquadPlatoon& platoon, int32_t squadId) {
    const int32_t position = platoon.GetSquadPosition(squadId);
    // The position indexes the two arrays above, so an invalid one must stop here; the squad then
    // simply gets no heading.
    if (!Squad::IsValidPlatoonPosition(position)) {
        return;
    }
    SquadListRow row;
    row.isHeading = true;
    // Widening one char at a time is enough because the keys are plain ASCII. The row holds the
    // key itself, not a translated text.
    for (const char* c = FILE_LOCAL::kPlatoonKeys[position]; *c != '\0'; ++c) {
        row.text.push_back(static_cast<char16_t>(*c));
    }
    row.color = FILE_LOCAL::kPlatoonColors[position];
    mRows.push_back(std::move(row));
}

void ClientSquadHandler::AddMemberRow(const SquadMember& member, bool isMySquad) {
    SquadListRow row;
    row.isPlatoonLeader = member.IsPlatoonLeader();
    // A row shows one rank at most: a squad leader who also leads the platoon is marked as platoon
    // leader only.
    row.isSquadLeader = member.IsSquadLeader() && !row.isPlatoonLeader;
    row.isMySquad = isMySquad;
    row.text = member.GetName();
    row.databaseId = member.GetCharacterId();
    // Slots count from 0 and row ids from 1, so the member in slot 0 gets id 1.
    row.memberId = member.GetSlot() + 1;
    if (isMySquad) {
        GetVoiceColumns(member, row.voiceStatus, row.voiceStatusColor);
    }
    mRows.push_back(std::move(row));
}

// Works out both voice columns afresh. They stay empty when there is a host but either the local
// player or this member is not in the channel.
void ClientSquadHandler::GetVoiceColumns(const SquadMember& member, std::u16string& status,
                                         std::string& color) const {
    status.clear();
    color.clear();
    if (!HasVoiceHost()) {
        // No channel yet: the column offers one.
        status = u"O";
        color = "#00FF00";
        return;
    }
    // The cast relies on the squad's records being ClientSquadMember objects, which is what
    // AddMember creates.
    const auto& record = static_cast<const ClientSquadMember&>(member);
    if (IsLocalVoiceConnected() &&
        (record.GetClientFlags() & ClientSquadMember::kFlagVoiceConnected) != 0) {
        status = u"N";
    }
}

// Updates the voice columns in place, without rebuilding the rows, and tells the host only if a
// text or colour really changed.
void ClientSquadHandler::RefreshVoiceColumns() {
    mFlags &= ~kFlagVoiceChanged;
    const Squad* own = GetOwnSquad();
    if (own == nullptr || (mFlags & kFlagInSquad) == 0) {
        return;
    }
    bool changed = false;
    for (SquadListRow& row : mRows) {
        // Headings have no member, and rows of other platoon squads are not found in the own
        // squad; both are skipped and keep their columns.
        const SquadMember* member = row.isHeading ? nullptr : own->FindMemberById(row.databaseId);
        if (member == nullptr) {
            continue;
        }
        std::u16string status;
        std::string color;
        GetVoiceColumns(*member, status, color);
        if (row.voiceStatus != status) {
            row.voiceStatus = std::move(status);
            changed = true;
        }
        if (row.voiceStatusColor != color) {
            row.voiceStatusColor = std::move(color);
            changed = true;
        }
    }
    if (changed) {
        mHost.RefreshVoiceColumns();
    }
}
