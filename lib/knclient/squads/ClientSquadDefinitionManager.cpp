/*
 * Holds the client's picture of squad definitions: the player's own, the details of others, and
 * the requests, applications, invitations and search candidates around them. Incoming messages
 * change this state through the Handle methods and ApplyAction, and Post or PostCharacter then
 * tells observers what changed. Object notices feed NotifyObjectChanged, which binds the player's
 * avatar and removes characters who are gone. The own definition's assignments are a copy of the
 * current squad's details, so SyncOwnAssignments must run whenever either side or mCurrentSquadId
 * changes. Prompts, chat lines and outgoing messages go through mHost, whose HUD may be null.
 */
#include "knclient/squads/ClientSquadDefinitionManager.h"

#include <algorithm>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/messages/ReplicationStreamMessage.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knshare/social/SquadDefinitionMessage.h"

namespace {
namespace FILE_LOCAL {
// The avatar codes watched on the player object.
constexpr uint32_t kPlayerCodes[] = {106, 93, 110, 149, 58};
constexpr uint32_t kAvatarKind = ObjectClassId::Avatar;
constexpr const char* kLogClass = "ClientSquadDefinitionManager";
// Both log sites, in HandleDetailUpdate and ApplyAction, write under this one operation name.
constexpr const char* kLogOperation = "HandleRemoveSquadDetails";
}  // namespace FILE_LOCAL
}  // namespace

ClientSquadDefinitionManager::ClientSquadDefinitionManager(GameObjectManager& objects,
                                                           SquadDefinitionHost& host)
    : mObjects(objects), mHost(host) {
    // The blank positions make IsOwnPositionValid accept indexes below kPositionCount before the
    // first own record has arrived.
    ResetOwnDefinition();
    for (uint32_t code : {312u, 313u, 314u, 315u, 316u, 0u}) {
        mObjects.AddCodeObserver(this, code);
    }
}

ClientSquadDefinitionManager::~ClientSquadDefinitionManager() = default;

// ---------------------------------------------------------------- helpers

uint32_t ClientSquadDefinitionManager::NowSeconds() {
    // Detail requests expire on this clock in seconds, while role notices are spaced on the
    // millisecond clock; the two values must not be compared.
    return GameClock::Get()->wallSeconds;
}

uint32_t ClientSquadDefinitionManager::NowMilliseconds() {
    return GameClock::Get()->now;
}

void ClientSquadDefinitionManager::Post(uint32_t code, uint16_t value) {
    // The message lives on the stack and is gone when Post returns, so an observer must not keep
    // its address.
    SquadDefinitionMessage message(code, value);
    mObjects.NotifyObjectObservers(&message);
    mObjects.NotifyCodeObservers(&message);
}

void ClientSquadDefinitionManager::PostCharacter(uint32_t code, uint32_t characterId) {
    CharacterMessage message(code, characterId);
    mObjects.NotifyObjectObservers(&message);
    mObjects.NotifyCodeObservers(&message);
}

bool ClientSquadDefinitionManager::SendAction(SquadDefinitionActionMessage& message) {
    return mHost.SendMessage(message);
}

void ClientSquadDefinitionManager::ResetOwnDefinition() {
    mOwnDefinition.Reset();
    for (uint32_t i = 0; i < kPositionCount; ++i) {
        mOwnDefinition.AppendMember(SquadMemberDetailDefinition());
    }
}

bool ClientSquadDefinitionManager::IsOwnPositionValid(uint32_t position) const {
    return mOwnDefinition.GetMembers().IsValidIndex(position);
}

bool ClientSquadDefinitionManager::HasApplicationOf(uint32_t characterId) const {
    return std::any_of(mApplications.begin(), mApplications.end(),
                       [&](const SquadApplication& a) { return a.characterId == characterId; });
}

// Removes every application of the character. With several, name receives the last one's; with
// none it is left untouched, which lets the caller tell the cases apart by starting with an empty
// string. A null name is allowed.
bool ClientSquadDefinitionManager::RemoveApplicationsOf(uint32_t characterId,
                                                        std::u16string* name) {
    bool removed = false;
    for (auto it = mApplications.begin(); it != mApplications.end();) {
        if (it->characterId == characterId) {
            if (name != nullptr) {
                *name = it->name;
            }
            it = mApplications.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

// Removes only the first match and reports whether there was one, so callers can post a notice
// only on a real change.
bool ClientSquadDefinitionManager::RemoveCandidate(uint32_t characterId) {
    const auto it = std::find(mCandidates.begin(), mCandidates.end(), characterId);
    if (it == mCandidates.end()) {
        return false;
    }
    mCandidates.erase(it);
    return true;
}

bool ClientSquadDefinitionManager::RemoveInvitationsOf(uint32_t characterId) {
    const size_t before = mInvitations.size();
    mInvitations.erase(std::remove_if(mInvitations.begin(), mInvitations.end(),
                                      [&](const Invitation& invitation) {
                                          return invitation.characterId == characterId;
                                      }),
                       mInvitations.end());
    // The size comparison tells whether anything was erased.
    return mInvitations.size() != before;
}

void ClientSquadDefinitionManager::HidePromptFor(uint32_t characterId) {
    SquadDefinitionHud* hud = mHost.GetHud();
    // A prompt that shows another character stays open.
    if (hud != nullptr && hud->IsSquadRequestPromptFor(characterId)) {
        hud->HideSquadRequestPrompt();
    }
}

// ---------------------------------------------------------------- queries

uint16_t ClientSquadDefinitionManager::GetDisplayedSquadId() const {
    // The joined squad wins over the current one: joined 7 and current 3 give 7, joined 0 and
    // current 3 give 3, and 0 means neither is set.
    return mJoinedSquadId != 0 ? mJoinedSquadId : mCurrentSquadId;
}

// The pointer leads into mDetails, so it must not be kept across action 2 or ClearState, which
// erase entries.
SquadDetailDefinition* ClientSquadDefinitionManager::FindDefinition(uint16_t id) {
    const auto it = mDetails.find(id);
    return it != mDetails.end() ? &it->second : nullptr;
}

bool ClientSquadDefinitionManager::GetFavoriteName(uint32_t slot, std::u16string& out) const {
    const auto it = mFavorites.find(slot);
    // A slot stored with an empty name counts as no favourite; out keeps its old value when the
    // result is false.
    if (it == mFavorites.end() || it->second.empty()) {
        return false;
    }
    out = it->second;
    return true;
}

uint32_t ClientSquadDefinitionManager::GetRequestState(uint16_t id) const {
    const auto it = mRequestStates.find(id);
    // A missing entry reads as 0, which matches action 33, where state 0 erases the entry.
    return it != mRequestStates.end() ? it->second : 0;
}

// The answer is computed on the first call and kept in two flags. Code that changes mRequestStates
// must reset kFlagRequestStatesKnown, as actions 32 and 33 do, or this goes on returning the old
// answer.
bool ClientSquadDefinitionManager::HasRequestInState3() {
    if (!mFlags.test(kFlagRequestStatesKnown)) {
        const bool any =
            std::any_of(mRequestStates.begin(), mRequestStates.end(),
                        [](const std::pair<const uint16_t, uint32_t>& e) { return e.second == 3; });
        mFlags.set(kFlagRequestInState3, any);
        mFlags.set(kFlagRequestStatesKnown);
    }
    return mFlags.test(kFlagRequestInState3);
}

bool ClientSquadDefinitionManager::IsPendingRequest(uint16_t id, uint32_t position) const {
    // The first test keeps squad 0, position 0 from matching a request whose fields are all zero,
    // which stands for no request.
    return HasPendingRequest() && mPendingRequest.squadId == id &&
           mPendingRequest.position == position;
}

bool ClientSquadDefinitionManager::HasPendingRequest() const {
    return mPendingRequest.squadId != 0 || mPendingRequest.position != 0 ||
           mPendingRequest.leaderCharacterId != 0;
}

bool ClientSquadDefinitionManager::IsPendingLeader(uint32_t characterId) const {
    // Id 0 is refused because a blank request also has leader 0.
    return characterId != 0 && mPendingRequest.leaderCharacterId == characterId;
}

uint32_t ClientSquadDefinitionManager::GetCandidate(uint32_t index) const {
    // An index past the end gives 0 instead of failing, so a caller can step through the list
    // until it meets 0.
    return index < mCandidates.size() ? mCandidates[index] : 0;
}

void ClientSquadDefinitionManager::GetApplicationsForPosition(
    uint32_t position, std::vector<SquadApplication>& out) const {
    // Matches are appended in order of arrival and out is not cleared first, so a reused vector
    // keeps its earlier entries.
    for (const SquadApplication& application : mApplications) {
        if (application.position == position) {
            out.push_back(application);
        }
    }
}

void ClientSquadDefinitionManager::GetInvitationsForPosition(uint32_t position,
                                                             std::vector<uint32_t>& out) const {
    for (const Invitation& invitation : mInvitations) {
        if (invitation.position == position) {
            out.push_back(invitation.characterId);
        }
    }
}

bool ClientSquadDefinitionManager::GetCharacterKnowledge(uint32_t characterId,
                                                         CharacterKnowledge& out) const {
    // The own character is answered from the avatar's data even if mCharacterKnowledge has an
    // entry for the same id. The test for 0 matters because mOwnCharacterId is 0 until an avatar
    // has been read.
    if (characterId != 0 && characterId == mOwnCharacterId) {
        out = mOwnKnowledge;
        return true;
    }
    const auto it = mCharacterKnowledge.find(characterId);
    if (it == mCharacterKnowledge.end()) {
        return false;
    }
    out = it->second;
    return true;
}

bool ClientSquadDefinitionManager::GetCharacterCertifications(uint32_t characterId,
                                                              CertificationSet& out) const {
    CharacterKnowledge knowledge;
    if (!GetCharacterKnowledge(characterId, knowledge)) {
        return false;
    }
    out = knowledge.mCertifications;
    return true;
}

// ---------------------------------------------------------------- incoming

void ClientSquadDefinitionManager::HandleReplicationStream(const ReplicationStreamMessage&,
                                                           BitStream& stream) {
    AutoReplication::UnpackVector(stream, mSummaries);
}

// Id 0 carries the player's own definition and any other id a squad's details. Details are kept
// only while someone needs them: a live request, the current squad or the joined squad. For the
// rest, the host is sent a message to stop.
void ClientSquadDefinitionManager::HandleDetailUpdate(
    const SquadDetailDefinitionUpdateMessage& message, BitStream& stream) {
    using namespace FILE_LOCAL;
    const uint16_t id = static_cast<uint16_t>(message.GetDefinitionId());
    if (id == 0) {
        AutoReplication::UnpackRecord(stream, mOwnDefinition,
                                      SquadDetailDefinition::GetFieldTable());
        // Runs after the unpacking and before the notice, so that observers see the current
        // squad's assignments and not those just unpacked.
        SyncOwnAssignments();
        Post(kOwnDefinitionUpdated, 0);
        if (mOwnDefinition.GetLocation() != 0) {
            mFlags.set(kFlagLocationMarked);
        }
        if (mFlags.test(kFlagFavoriteLoading)) {
            // The flag is cleared before posting, so later updates of the own definition do not
            // announce the same load again.
            mFlags.reset(kFlagFavoriteLoading);
            Post(kFavoriteLoaded, 0);
        }
        return;
    }
    // An entry already held is kept and unpacked into; a new id starts from a default record.
    SquadDetailDefinition& definition = mDetails.try_emplace(id).first->second;
    AutoReplication::UnpackRecord(stream, definition, SquadDetailDefinition::GetFieldTable());
    if (id == mCurrentSquadId) {
        SyncOwnAssignments();
        // SyncOwnAssignments has just refreshed the positions, so this sees whether the position
        // being searched for has been filled, in which case its candidates are of no more use.
        if (mFlags.test(kFlagCandidatesFound) && IsOwnPositionValid(mFindPosition) &&
            !mOwnDefinition.GetMembers().At(mFindPosition).IsFree()) {
            CancelFind();
        }
    }
    Post(kDetailsChanged, id);
    const auto request = mDetailRequests.find(id);
    // The stored value is the second at which the request ends: with 1000, an update at 999 is
    // still wanted and one at 1000 is not.
    if (request != mDetailRequests.end() && request->second > NowSeconds()) {
        return;
    }
    if (id == mCurrentSquadId || id == mJoinedSquadId) {
        return;
    }
    klog::Debug(kLogClass, kLogOperation, "Erasing squad definition detail SquadDefinitionId=%u",
                static_cast<unsigned>(id));
    // The entry stays in mDetails for now; action 2 for the same id erases it.
    SquadDefinitionActionMessage stop(1);
    stop.SetDefinitionId(id);
    SendAction(stop);
}

// Copies assigned ids and names from the current squad's details onto the own positions, index by
// index. Own positions with no counterpart are emptied, which covers all of them when the details
// are not held or the current squad is 0.
void ClientSquadDefinitionManager::SyncOwnAssignments() {
    const SquadDetailDefinition* current = FindDefinition(mCurrentSquadId);
    SquadDetailDefinition::mMembers_type& own = mOwnDefinition.GetMembers();
    for (uint32_t i = 0; i < kPositionCount && own.IsValidIndex(i); ++i) {
        SquadMemberDetailDefinition& position = own.At(i);
        if (current != nullptr && current->GetMembers().IsValidIndex(i)) {
            const SquadMemberDetailDefinition& source = current->GetMembers().At(i);
            if (position.GetAssignedCharacterId() != source.GetAssignedCharacterId()) {
                position.SetAssignedCharacterId(source.GetAssignedCharacterId());
                // A character newly assigned to a closed position opens it. This happens only when
                // the id changes, so a position closed later under the same character stays
                // closed.
                if (position.GetAssignedCharacterId() != 0 && position.IsClosed()) {
                    position.SetClosed(false);
                }
            }
            if (position.GetAssignedCharacterName() != source.GetAssignedCharacterName()) {
                position.SetAssignedCharacterName(source.GetAssignedCharacterName());
            }
        } else if (position.GetAssignedCharacterId() != 0) {
            position.SetAssignedCharacterId(0);
            position.SetAssignedCharacterName(std::u16string());
        }
    }
}

void ClientSquadDefinitionManager::HandleAction(const SquadDefinitionActionMessage& message) {
    // Only the low six bits choose the action: 66 is 0x42 and gives 2, while 18 stays 18.
    ApplyAction(message.GetAction() & 0x3F, message);
}

void ClientSquadDefinitionManager::ApplyRoleNotice(uint32_t& lastTime, const char* key) {
    const uint32_t now = NowMilliseconds();
    // The unsigned difference stays right when the clock wraps: with lastTime 0xFFFFFFFB and now 5
    // it is 10. An elapsed time equal to the limit is still held back.
    if (now - lastTime <= kRoleNoticeMilliseconds) {
        return;
    }
    if (SquadDefinitionHud* hud = mHost.GetHud()) {
        hud->PrintChatLine(key);
    }
    // Set even when there is no HUD to print on. Each caller passes its own timestamp, so the two
    // kinds of notice do not hold each other back.
    lastTime = now;
}

// State is changed before the notice is posted, so an observer that reads the manager on a notice
// finds the new values. Actions not listed are ignored.
void ClientSquadDefinitionManager::ApplyAction(uint32_t action,
                                               const SquadDefinitionActionMessage& message) {
    using namespace FILE_LOCAL;
    const uint16_t id = static_cast<uint16_t>(message.GetDefinitionId());
    switch (action) {
        case 2:
            klog::Debug(kLogClass, kLogOperation,
                        "Removing squad detail request SquadDefinitionId=%u",
                        static_cast<unsigned>(id));
            mDetailRequests.erase(id);
            // The current squad's details must survive, since SyncOwnAssignments reads them; the
            // joined squad's are kept as well.
            if (id != mCurrentSquadId && id != mJoinedSquadId) {
                klog::Debug(kLogClass, kLogOperation,
                            "Erasing squad definition detail SquadDefinitionId=%u",
                            static_cast<unsigned>(id));
                mDetails.erase(id);
                Post(kDetailsChanged, id);
            }
            break;
        case 6:
            mFavorites.clear();
            Post(kFavoritesChanged, 0);
            break;
        case 7:
            // Fills one slot per message and leaves the others, so a full new list needs action 6
            // first to empty the old one.
            mFavorites[message.GetIndex()] = message.GetText1();
            Post(kFavoritesChanged, 0);
            break;
        case 11:
            // Both squad and position must match, so an answer to an earlier request leaves a
            // newer one alone.
            if (HasPendingRequest() && mPendingRequest.squadId == id &&
                mPendingRequest.position == message.GetMemberPosition()) {
                mPendingRequest = PendingRequest();
                Post(kDetailsChanged, id);
            }
            break;
        case 13:
            if (RemoveInvitationsOf(message.GetValue32())) {
                Post(kInvitationsChanged, 0);
            }
            break;
        case 14: {
            // The squad id is saved before the request is cleared because the notice needs it.
            // With no squad asked, nothing is printed or posted.
            const uint16_t ended = mPendingRequest.squadId;
            mPendingRequest = PendingRequest();
            if (ended != 0) {
                if (SquadDefinitionHud* hud = mHost.GetHud()) {
                    hud->PrintChatLine("@InvitationRequestDenied");
                }
                Post(kRequestDenied, ended);
            }
            break;
        }
        case 15: {
            if (mApplications.empty()) {
                break;
            }
            const uint32_t character = message.GetValue32();
            HidePromptFor(character);
            // Stays empty when the character has no application here, and then no chat line is
            // printed; the notice is posted in either case.
            std::u16string name;
            RemoveApplicationsOf(character, &name);
            SquadDefinitionHud* hud = mHost.GetHud();
            if (!name.empty() && hud != nullptr) {
                hud->PrintChatLocalized("@InvitationRequestCancelled", name);
            }
            Post(kApplicationsChanged, 0);
            break;
        }
        case 16:
            // Must be set before SyncOwnAssignments, which looks up the details by this id. With 0
            // it finds none and empties the assigned positions.
            mCurrentSquadId = id;
            if (id != 0) {
                mFlags.set(kFlagLocationMarked);
            }
            SyncOwnAssignments();
            if (id == 0) {
                SquadDefinitionHud* hud = mHost.GetHud();
                // Without a current squad, any open prompt is hidden, whoever it is for, and the
                // waiting applications are dropped.
                if (hud != nullptr && hud->IsSquadRequestPromptShown()) {
                    hud->HideSquadRequestPrompt();
                }
                if (!mApplications.empty()) {
                    mApplications.clear();
                    Post(kApplicationsChanged, 0);
                }
            }
            Post(kCurrentSquadSet, mCurrentSquadId);
            break;
        case 17:
            mLinkedSquadId = id;
            mFlags.reset(kFlagLinkedA);
            mFlags.reset(kFlagLinkedB);
            Post(kLinkedSquadSet, mLinkedSquadId);
            break;
        case 18:
            mJoinedSquadId = id;
            // Setting the joined squad ends a pending request. The details notice goes to the
            // squad that was asked, which need not be the one joined.
            if (HasPendingRequest()) {
                const uint16_t ended = mPendingRequest.squadId;
                mPendingRequest = PendingRequest();
                Post(kDetailsChanged, ended);
            }
            Post(kJoinedSquadSet, id);
            break;
        case 20:
            mOwnDefinition.SetLocation(message.GetValue16());
            Post(kOwnLocationSet, 0);
            break;
        case 32:
            mRequestStates.erase(id);
            mFlags.reset(kFlagRequestStatesKnown);
            Post(kRequestStateChanged, id);
            break;
        case 33:
            // State 0 is stored as no entry, so the map holds only nonzero states.
            if (message.GetValue3() == 0) {
                mRequestStates.erase(id);
            } else {
                mRequestStates[id] = message.GetValue3();
            }
            mFlags.reset(kFlagRequestStatesKnown);
            Post(kRequestStateChanged, id);
            break;
        case 39:
            mFlags.reset(kFlagSearchPending);
            Post(kSearchFinished, 0);
            break;
        case 42:
            ApplyRoleNotice(mLastRoleChangedTime, "@SquadDefinitionRoleChanged");
            break;
        case 43:
            ApplyRoleNotice(mLastRoleDetailsChangedTime, "@SquadDefinitionRoleDetailsChanged");
            break;
        default:
            break;
    }
}

void ClientSquadDefinitionManager::HandleInvitationRequest(
    const SquadInvitationRequestMessage& message) {
    // An application is dropped, not queued, when there is no HUD to ask on or when its position
    // does not exist in the own definition.
    if (mHost.GetHud() == nullptr || !IsOwnPositionValid(message.GetPosition())) {
        return;
    }
    mApplications.push_back(
        SquadApplication{message.GetCharacterId(), message.GetName(), message.GetPosition()});
    ShowNextApplication();
    Post(kApplicationsChanged, 0);
}

// With auto approval for everyone, all waiting applications are passed to the host at once.
// Otherwise, including approval limited to the outfit, the oldest one is shown and the rest wait,
// since only one prompt is open at a time.
void ClientSquadDefinitionManager::ShowNextApplication() {
    if (mOwnDefinition.IsAutoApprove() && !mOwnDefinition.IsAutoApproveOutfitOnly()) {
        while (!mApplications.empty()) {
            // Copied because the entry is erased below; that erase is also what ends the loop.
            const uint32_t character = mApplications.front().characterId;
            HidePromptFor(character);
            mHost.RequestInvitation(character);
            mApplications.erase(mApplications.begin());
        }
    }
    SquadDefinitionHud* hud = mHost.GetHud();
    if (mApplications.empty() || hud == nullptr || hud->IsSquadRequestPromptShown()) {
        return;
    }
    const SquadApplication& first = mApplications.front();
    // Checked again here because the own definition may have been replaced since the application
    // was queued, and At needs a valid index.
    if (!IsOwnPositionValid(first.position)) {
        return;
    }
    hud->ShowSquadRequestPrompt(first.characterId, first.name,
                                mOwnDefinition.GetMembers().At(first.position).GetRole());
}

void ClientSquadDefinitionManager::HandleCharacterKnowledge(
    const CharacterKnowledgeMessage& message) {
    const uint32_t character = message.GetCharacterId();
    if (message.IsRemove()) {
        mCharacterKnowledge.erase(character);
    } else {
        // Creates the record on first sight and overwrites its fields on later messages.
        CharacterKnowledge& knowledge = mCharacterKnowledge[character];
        knowledge.mCertifications =
            CertificationSet(static_cast<unsigned long long>(message.GetCertifications()));
        knowledge.mBattleRank = message.GetKnowledgeA();
        knowledge.mCommandRank = message.GetKnowledgeB();
        knowledge.mName = message.GetName();
        knowledge.mValue = message.GetKnowledgeC();
    }
    PostCharacter(kKnowledgeChanged, character);
}

void ClientSquadDefinitionManager::HandleAvatarSearchResponse(const AvatarSearchResponse& message) {
    // The searched position serves as the search id, so an answer for a position no longer being
    // searched is ignored.
    if (message.GetSearchId() != mFindPosition) {
        return;
    }
    mCandidates.clear();
    // Old candidates are gone by now, so an answer that comes while no search is running leaves
    // the list empty.
    if (mFlags.test(kFlagFinding)) {
        mFlags.reset(kFlagFinding);
        // The position may have been filled while the search ran. The results are then discarded
        // and kFlagCandidatesFound is not set, but observers still learn that the search was
        // answered.
        if (IsOwnPositionValid(mFindPosition) &&
            mOwnDefinition.GetMembers().At(mFindPosition).IsFree()) {
            for (uint32_t i = 0; i < message.GetCount(); ++i) {
                mCandidates.push_back(message.GetResult(i));
            }
            mFlags.set(kFlagCandidatesFound);
        }
    }
    Post(kFindAnswered, 0);
}

// ---------------------------------------------------------------- object model

void ClientSquadDefinitionManager::UnbindPlayer() {
    if (mPlayerObject == nullptr) {
        return;
    }
    // Must use the same codes as BindPlayer, and mPlayerObject must still be set, since each
    // registration is removed by object and code.
    for (uint32_t code : FILE_LOCAL::kPlayerCodes) {
        mObjects.RemoveObjectObserver(this, mPlayerObject, code);
    }
    mPlayerObject = nullptr;
}

void ClientSquadDefinitionManager::BindPlayer(GameObject* subject) {
    // Comes before the checks, so a null or non-avatar subject leaves no player bound, and binding
    // the same object again does not register it twice.
    UnbindPlayer();
    if (subject == nullptr || !subject->IsKindOf(FILE_LOCAL::kAvatarKind)) {
        return;
    }
    mPlayerObject = subject;
    for (uint32_t code : FILE_LOCAL::kPlayerCodes) {
        mObjects.AddObjectObserver(this, mPlayerObject, code);
    }
    // The codes report only later changes, so the present values are read at once.
    RefreshOwnKnowledge();
}

void ClientSquadDefinitionManager::RefreshOwnKnowledge() {
    if (mPlayerObject == nullptr) {
        return;
    }
    CharacterKnowledge knowledge;
    const uint32_t characterId = mHost.ReadAvatarKnowledge(*mPlayerObject, knowledge);
    mOwnKnowledge = knowledge;
    // An id of 0 does not replace the last known one, although the knowledge has been replaced and
    // the notice carries 0.
    if (characterId != 0) {
        mOwnCharacterId = characterId;
    }
    PostCharacter(kKnowledgeChanged, characterId);
}

// Candidates and invitations are removed in either case; applications and the prompt only when
// left is true. List notices go out only for lists that really changed.
void ClientSquadDefinitionManager::OnCharacterLeft(uint32_t characterId, bool left) {
    if (left) {
        SquadDefinitionHud* hud = mHost.GetHud();
        const bool prompted = hud != nullptr && hud->IsSquadRequestPromptFor(characterId);
        const bool removed = RemoveApplicationsOf(characterId, nullptr);
        if (prompted) {
            hud->HideSquadRequestPrompt();
            // Works only in this order: the application must be gone, or it would be shown again,
            // and the prompt hidden, or ShowNextApplication would return early.
            ShowNextApplication();
        }
        if (removed) {
            Post(kApplicationsChanged, 0);
        }
    }
    if (RemoveCandidate(characterId)) {
        Post(kCandidatesChanged, 0);
    }
    if (RemoveInvitationsOf(characterId)) {
        Post(kInvitationsChanged, 0);
    }
    if (left) {
        Post(kCharacterLeft, 0);
    }
}

void ClientSquadDefinitionManager::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case 0:
            BindPlayer(message->mSubject);
            break;
        case 58:
            // The pointer is given up only when the notice concerns the bound object.
            if (message->mSubject == mPlayerObject) {
                UnbindPlayer();
            }
            break;
        case 93:
        case 106:
        case 110:
        case 149:
            RefreshOwnKnowledge();
            break;
        case 312:
        case 313:
        case 314:
        case 315:
        case 316: {
            // The payload is a character id; a notice without one is not ours.
            const auto* character = dynamic_cast<const CharacterMessage*>(message);
            if (character != nullptr) {
                // Codes 312 and 313 give left as true; 314 to 316 give false, so the character's
                // applications remain.
                OnCharacterLeft(character->mCharacterId, message->mCode <= 313);
            }
            break;
        }
        default:
            break;
    }
}

// ---------------------------------------------------------------- state

void ClientSquadDefinitionManager::ClearState() {
    mSummaries.ClearAll();
    mDetails.clear();
    mDetailRequests.clear();
    mOwnDefinition.Reset();
    mCurrentSquadId = 0;
    mLinkedSquadId = 0;
    mJoinedSquadId = 0;
    mPendingRequest = PendingRequest();
    // Also drops the remembered answer of HasRequestInState3, which belongs to the request states
    // cleared below.
    mFlags.reset();
    mOwnCharacterId = 0;
    mFindPosition = 0;
    mLastRoleChangedTime = 0;
    mLastRoleDetailsChangedTime = 0;
    mApplications.clear();
    mRequestStates.clear();
    mCharacterKnowledge.clear();
    mCandidates.clear();
    mInvitations.clear();
    mSearchCriteria = SearchCriteria();
}

void ClientSquadDefinitionManager::ClearAll() {
    ClearState();
    mFavorites.clear();
    // The code observers from the constructor stay registered, so the next notice with code 0 can
    // bind a new player.
    UnbindPlayer();
}
