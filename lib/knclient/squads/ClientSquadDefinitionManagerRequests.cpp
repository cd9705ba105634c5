// The requests of the squad-definition screens: each changes the manager's
// own state where it needs to and sends one squad-definition action.

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "knclient/messages/ReplicationStreamMessage.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knobjects/shared/avatar/Certifications.h"

namespace {
namespace FILE_LOCAL {
// What a new character holds by default.
const CertificationSet& DefaultCertifications() {
    // The set is built on the first call and then kept, so a search does not construct a
    // Certifications object each time.
    static const CertificationSet defaults = Certifications().GetSet();
    return defaults;
}
}  // namespace FILE_LOCAL
}  // namespace

// Stores the end of the minute, not its start: called at second 1000 it stores 1060. A further
// call for the same id overwrites the entry, so the minute starts again instead of adding up.
void ClientSquadDefinitionManager::KeepDetails(uint16_t id) {
    mDetailRequests[id] = NowSeconds() + kDetailRequestSeconds;
}

void ClientSquadDefinitionManager::RequestDetails(uint16_t id) {
    KeepDetails(id);
    SquadDefinitionActionMessage message(0);
    message.SetDefinitionId(id);
    SendAction(message);
}

void ClientSquadDefinitionManager::SaveFavorite(uint32_t slot) {
    SquadDefinitionActionMessage message(3);
    message.SetIndex(slot);
    SendAction(message);
}

void ClientSquadDefinitionManager::LoadFavorite(uint32_t slot) {
    SquadDefinitionActionMessage message(4);
    message.SetIndex(slot);
    SendAction(message);
    // A load leaves this mark behind as well as sending its message, while saving and deleting a
    // favourite change no state here.
    mFlags.set(kFlagFavoriteLoading);
}

void ClientSquadDefinitionManager::DeleteFavorite(uint32_t slot) {
    SquadDefinitionActionMessage message(5);
    message.SetIndex(slot);
    SendAction(message);
}

// Sends the bare action and does not set mCurrentSquadId itself, so a caller must not take the
// squad as published when this returns. Unpublish works the same way.
void ClientSquadDefinitionManager::Publish() {
    SquadDefinitionActionMessage message(8);
    SendAction(message);
}

void ClientSquadDefinitionManager::Unpublish() {
    SquadDefinitionActionMessage message(9);
    SendAction(message);
}

void ClientSquadDefinitionManager::RequestPosition(uint16_t id, uint32_t position) {
    const SquadDetailDefinition* definition = FindDefinition(id);
    // The leader's id is taken from the received definition, so a request for a squad whose
    // details are not held ends here with nothing sent or remembered.
    if (definition == nullptr) {
        return;
    }
    // There is room for one pending request. A new one replaces the last, whichever squad that was
    // for.
    mPendingRequest = PendingRequest{id, position, definition->GetLeaderCharacterId()};
    SquadDefinitionActionMessage message(10);
    message.SetDefinitionId(id);
    message.SetMemberPosition(position);
    SendAction(message);
}

void ClientSquadDefinitionManager::SelectOwnPosition(uint32_t position) {
    // Squad id 0 tells this apart from a request to another squad: CancelRequest returns early on
    // it. The message leaves its definition id unset for the same reason.
    mPendingRequest = PendingRequest{0, position, 0};
    SquadDefinitionActionMessage message(10);
    message.SetMemberPosition(position);
    SendAction(message);
}

void ClientSquadDefinitionManager::InviteCharacter(uint32_t characterId, uint32_t position) {
    SquadDefinitionActionMessage message(12);
    message.SetMemberPosition(position);
    message.SetValue32(characterId);
    SendAction(message);
    // Each call appends, so inviting one character for positions 2 and 5 leaves two entries. The
    // notice comes after the push so that its receivers can already read the new entry.
    mInvitations.push_back(Invitation{position, characterId});
    Post(kInvitationsChanged, 0);
}

void ClientSquadDefinitionManager::CloseApplication(uint32_t characterId) {
    for (auto it = mApplications.begin(); it != mApplications.end(); ++it) {
        if (it->characterId == characterId) {
            mApplications.erase(it);
            // Erasing invalidates the iterator, so the loop must stop here. Later applications of
            // the same character stay in the list, which is why approving and denying call this in
            // a loop.
            break;
        }
    }
    // Posted even when no application matched. The entry has to be gone before the prompt moves
    // on, or ShowNextApplication could pick the same one again.
    Post(kApplicationsChanged, 0);
    HidePromptFor(characterId);
    ShowNextApplication();
}

void ClientSquadDefinitionManager::ApproveApplication(uint32_t characterId) {
    // CloseApplication removes one entry per pass, and that is what ends the loop. A character
    // with two applications causes two invitation requests.
    while (HasApplicationOf(characterId)) {
        mHost.RequestInvitation(characterId);
        CloseApplication(characterId);
    }
}

void ClientSquadDefinitionManager::DenyApplication(uint32_t characterId) {
    while (HasApplicationOf(characterId)) {
        // One action 14 goes out for each application removed, so the message is built anew inside
        // the loop.
        SquadDefinitionActionMessage message(14);
        message.SetValue32(characterId);
        SendAction(message);
        CloseApplication(characterId);
    }
}

void ClientSquadDefinitionManager::CancelRequest() {
    if (mPendingRequest.squadId == 0) {
        return;
    }
    SquadDefinitionActionMessage message(15);
    message.SetDefinitionId(mPendingRequest.squadId);
    SendAction(message);
    // Cleared last, because the message above still needs the squad id. A second call then finds
    // id 0 and sends nothing.
    mPendingRequest = PendingRequest();
}

void ClientSquadDefinitionManager::CancelInvitation(uint32_t characterId) {
    mHost.CancelInvitation(characterId);
    // The character can be in the candidates, the invitations, both or neither. Each list posts
    // its own notice, and only when something was removed from it.
    if (RemoveCandidate(characterId)) {
        Post(kCandidatesChanged, 0);
    }
    if (RemoveInvitationsOf(characterId)) {
        Post(kInvitationsChanged, 0);
    }
}

void ClientSquadDefinitionManager::EditPurpose(const std::u16string& purpose) {
    // An unchanged text sends nothing. A changed one is stored locally at once, without waiting
    // for an answer.
    if (purpose == mOwnDefinition.GetPurpose()) {
        return;
    }
    mOwnDefinition.SetPurpose(purpose);
    SquadDefinitionActionMessage message(19);
    message.SetText3(purpose);
    SendAction(message);
}

void ClientSquadDefinitionManager::EditLocation(uint32_t location, bool mark) {
    // The mark is set before the comparison, so choosing the location already in place still
    // records it. Passing false leaves an earlier mark standing; ResetAll takes it down.
    if (mark) {
        mFlags.set(kFlagLocationMarked);
    }
    if (location == mOwnDefinition.GetLocation()) {
        return;
    }
    mOwnDefinition.SetLocation(location);
    SquadDefinitionActionMessage message(20);
    message.SetValue16(location);
    SendAction(message);
}

template <class Value, class Getter, class Setter, class Filler>
void ClientSquadDefinitionManager::EditOwnPosition(uint32_t position, const Value& value,
                                                   Getter get, Setter set, uint32_t action,
                                                   Filler fill) {
    // The check has to come before At() picks the member. After it the shared path is: compare,
    // store, then send the action with the position and whatever `fill` adds.
    if (!IsOwnPositionValid(position)) {
        return;
    }
    SquadMemberDetailDefinition& member = mOwnDefinition.GetMembers().At(position);
    if ((member.*get)() == value) {
        return;
    }
    (member.*set)(value);
    SquadDefinitionActionMessage message(action);
    message.SetMemberPosition(position);
    fill(message);
    SendAction(message);
}

void ClientSquadDefinitionManager::EditPositionClosed(uint32_t position, bool closed) {
    // The new state is told by the action number alone, 21 for closed and 22 for open, so the
    // filler adds nothing.
    EditOwnPosition(position, closed, &SquadMemberDetailDefinition::IsClosed,
                    &SquadMemberDetailDefinition::SetClosed, closed ? 21 : 22,
                    [](SquadDefinitionActionMessage&) {});
}

void ClientSquadDefinitionManager::EditPositionRole(uint32_t position, const std::u16string& role) {
    EditOwnPosition(position, role, &SquadMemberDetailDefinition::GetRole,
                    &SquadMemberDetailDefinition::SetRole, 23,
                    [&](SquadDefinitionActionMessage& message) { message.SetText2(role); });
}

void ClientSquadDefinitionManager::EditPositionOrders(uint32_t position,
                                                      const std::u16string& orders) {
    EditOwnPosition(position, orders, &SquadMemberDetailDefinition::GetOrders,
                    &SquadMemberDetailDefinition::SetOrders, 24,
                    [&](SquadDefinitionActionMessage& message) { message.SetText4(orders); });
}

void ClientSquadDefinitionManager::EditPositionCertifications(
    uint32_t position, const CertificationSet& certifications) {
    EditOwnPosition(position, certifications,
                    &SquadMemberDetailDefinition::GetRequiredCertifications,
                    &SquadMemberDetailDefinition::SetRequiredCertifications, 25,
                    [&](SquadDefinitionActionMessage& message) {
                        // The set travels as one integer with a bit per certification, the same
                        // form that Search uses.
                        message.SetCertifications(certifications.to_ullong());
                    });
}

void ClientSquadDefinitionManager::ResetAll() {
    ResetOwnDefinition();
    mFlags.reset(kFlagLocationMarked);
    SquadDefinitionActionMessage message(26);
    SendAction(message);
}

void ClientSquadDefinitionManager::EditApprovalOptions(bool autoApprove, bool outfitOnly) {
    // The two options are compared and sent separately: changing both sends 28 and then 29,
    // changing neither sends nothing.
    if (autoApprove != mOwnDefinition.IsAutoApprove()) {
        mOwnDefinition.SetAutoApprove(autoApprove);
        SquadDefinitionActionMessage message(28);
        message.SetFlag(autoApprove ? 1 : 0);
        SendAction(message);
    }
    if (outfitOnly != mOwnDefinition.IsAutoApproveOutfitOnly()) {
        mOwnDefinition.SetAutoApproveOutfitOnly(outfitOnly);
        SquadDefinitionActionMessage message(29);
        message.SetFlag(outfitOnly ? 1 : 0);
        SendAction(message);
    }
    // Must follow the stores above, since the approval option decides whether waiting applications
    // are approved or shown. It runs even when neither option changed.
    ShowNextApplication();
}

void ClientSquadDefinitionManager::EditFollowSquadLeader(bool follow) {
    if (follow == mOwnDefinition.IsFollowSquadLeader()) {
        return;
    }
    mOwnDefinition.SetFollowSquadLeader(follow);
    SquadDefinitionActionMessage message(31);
    message.SetFlag(follow ? 1 : 0);
    SendAction(message);
}

void ClientSquadDefinitionManager::Search(const std::u16string& role, uint32_t location,
                                          uint32_t mode, const CertificationSet& certifications) {
    mSearchCriteria = SearchCriteria{role, location, mode, certifications};
    // True when nothing beyond the defaults is asked for. With defaults {1, 2}, a choice of {2}
    // leaves nothing and gives true, while {2, 7} leaves 7 and gives false.
    const bool onlyDefaults = (certifications & ~FILE_LOCAL::DefaultCertifications()).none();
    // Without a role and location, mode 1 is empty whatever the certifications, and modes 2 and 3
    // only with defaults. Any other mode, such as 0, counts as a real search.
    const bool empty =
        role.empty() && location == 0 && (mode == 1 || ((mode == 2 || mode == 3) && onlyDefaults));
    if (empty) {
        // An empty search is sent as the same action 35 that CancelSearch uses. The criteria
        // stored above are kept, so GetSearchCriteria still returns what was passed in.
        SquadDefinitionActionMessage message(35);
        SendAction(message);
        mFlags.reset(kFlagSearching);
        mFlags.reset(kFlagSearchPending);
        return;
    }
    SquadDefinitionActionMessage message(34);
    message.SetText2(role);
    message.SetValue16(location);
    message.SetExtra3(mode);
    message.SetCertifications(certifications.to_ullong());
    SendAction(message);
    mFlags.set(kFlagSearching);
    mFlags.set(kFlagSearchPending);
}

void ClientSquadDefinitionManager::CancelSearch() {
    SquadDefinitionActionMessage message(35);
    SendAction(message);
    mFlags.reset(kFlagSearching);
    mFlags.reset(kFlagSearchPending);
}

void ClientSquadDefinitionManager::AssignCharacter(uint32_t characterId, uint32_t position) {
    SquadDefinitionActionMessage message(38);
    message.SetMemberPosition(position);
    message.SetValue32(characterId);
    SendAction(message);
    // An assigned character who had also applied gets the application settled here, which requests
    // the invitation and closes the prompt.
    if (HasApplicationOf(characterId)) {
        ApproveApplication(characterId);
    }
}

void ClientSquadDefinitionManager::FindCandidates(uint32_t position) {
    mFindPosition = position;
    mFlags.set(kFlagFinding);
    // Lowered so that the result of an earlier find is not taken for the answer to this one.
    mFlags.reset(kFlagCandidatesFound);
    SquadDefinitionActionMessage message(40);
    message.SetMemberPosition(position);
    SendAction(message);
}

void ClientSquadDefinitionManager::CancelFind() {
    mFlags.reset(kFlagFinding);
    mFlags.reset(kFlagCandidatesFound);
    // The found characters go with the flags, but mFindPosition keeps the last position asked for.
    mCandidates.clear();
    SquadDefinitionActionMessage message(41);
    SendAction(message);
}
