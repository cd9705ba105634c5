// The squad handler's life, frame, membership requests and queries.
#include "knclient/squads/ClientSquadHandler.h"

#include "core/Services.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/squads/ClientSquad.h"
#include "knclient/squads/SquadHandlerHost.h"
#include "knclient/squads/SquadMapMarks.h"
#include "knclient/squads/VoiceManager.h"
#include "knshare/social/Squad.h"
#include "knshare/social/SquadMember.h"
#include "knshare/social/SquadPlatoon.h"
#include "knshare/zones/Waypoint.h"

namespace {
namespace FILE_LOCAL {

// These numbers go out as mAction of a SquadMembershipRequest, so the receiver must agree on them.
// Renumbering an entry changes the meaning of the message.
enum Action : uint32_t {
    kInvite = 0,
    kProximity = 1,
    kAccept = 2,
    kReject = 3,
    kCancel = 4,
    kKick = 5,
    kPromote = 6,
    kDisband = 7,
    kPlatoonInvite = 8,
    kPlatoonAccept = 9,
    kPlatoonReject = 10,
    kPlatoonCancel = 11,
    kPlatoonKick = 12,
    kPlatoonDisband = 13,
};

// The extent a waypoint's position is sent over.
constexpr float kMapSide = 8192.0f;
constexpr float kMapHeight = 1024.0f;

}  // namespace FILE_LOCAL
}  // namespace

namespace {
namespace FILE_LOCAL {

// The observer base takes a reference, so a process without a voice manager gets the offline
// instance instead of null.
VoiceManager& ProcessVoiceManager() {
    VoiceManager* voice = GetVoiceManager();
    return voice != nullptr ? *voice : OfflineVoiceManager::Instance();
}

}  // namespace FILE_LOCAL
}  // namespace

ClientSquadHandler::ClientSquadHandler(SquadHandlerHost& host)
    : VoiceObserver(*this, FILE_LOCAL::ProcessVoiceManager()),
      mHost(host),
      mSquadManager(std::make_unique<ClientSquadManager>()) {
    Services::Register<ClientSquadHandler>(this);
    // The observed manager is asked for again and may be null, so both the adding here and the
    // removal in the destructor test it.
    if (VoiceManager* voice = GetObservedManager()) {
        voice->AddObserver(this);
    }
}

ClientSquadHandler::~ClientSquadHandler() {
    // Leaves the voice manager first, so that it no longer holds a pointer to this object. The
    // service entry goes last, and GetInstance can still find the handler until then.
    if (VoiceManager* voice = GetObservedManager()) {
        voice->RemoveObserver(this);
    }
    mSquadId = 0;
    mPlatoonId = 0;
    mListReady = false;
    Services::Unregister<ClientSquadHandler>(this);
}

ClientSquadHandler* ClientSquadHandler::GetInstance() {
    return Services::Get<ClientSquadHandler>();
}

void ClientSquadHandler::Initialize() {
    // The flag is up before the refresh runs, so the refresh already sees the list as ready.
    mListReady = true;
    RefreshSquadList();
}

void ClientSquadHandler::Update(float dt) {
    mRefreshTimer += dt;
    // The timer goes back to zero, not down by the interval, so any overshoot is dropped and a
    // long frame causes one flash step, not several.
    if (mRefreshTimer >= kRefreshSeconds) {
        for (SquadMember* member : GetFrameMembers()) {
            // The cast is unchecked: each member reached through the own squad or platoon has to
            // be a ClientSquadMember.
            static_cast<ClientSquadMember*>(member)->StepFlash();
        }
        // Raised before the tests below, so the pane and the voice columns are renewed in this
        // same frame at each interval, even without a voice event.
        mFlags |= kFlagVoiceChanged;
        mRefreshTimer = 0.0f;
    }
    if ((mFlags & kFlagWaitingForHost) != 0) {
        PollVoiceHostWindow(dt);
    }
    if ((mFlags & (kFlagTalkChanged | kFlagVoiceChanged)) != 0) {
        mHost.RefreshSquadPane();
        // Only the talk flag is cleared here. The voice flag must survive this step, because the
        // next test still needs it to renew the columns.
        mFlags &= ~kFlagTalkChanged;
    }
    if ((mFlags & kFlagVoiceChanged) != 0) {
        RefreshVoiceColumns();
    }
    FollowExperienceWaypoints(true);
    CheckHomeBaseSOI();
    UpdateWaypointMarkers(false);
    UpdateWaypointMapMarkers();
    UpdateMemberMapIcons();
}

std::vector<SquadMember*> ClientSquadHandler::GetFrameMembers() const {
    std::vector<SquadMember*> members;
    // A platoon takes precedence and yields the members of all its squads, skipping empty places.
    // A platoon id that finds no platoon falls back to the own squad, and without either the
    // result is empty.
    if (const SquadPlatoon* platoon = GetOwnPlatoon()) {
        for (int32_t index = 0; index < SquadPlatoon::kPositions * Squad::kMemberSlots; ++index) {
            if (SquadMember* member = platoon->GetMemberByIndex(index)) {
                members.push_back(member);
            }
        }
    } else if (const Squad* squad = GetOwnSquad()) {
        squad->GetMembers(members);
    }
    return members;
}

// --- requests --------------------------------------------------------------------------------

void ClientSquadHandler::SendRequest(uint32_t action, uint32_t targetId,
                                     const std::u16string& name) {
    // All membership requests are built here, with the local character filled in as sender. The
    // result of the send is dropped, so callers are not told whether it went out.
    SquadMembershipRequest request;
    request.mAction = action;
    request.mOwnId = GetLocalDatabaseId();
    request.mTargetId = targetId;
    request.mTargetName = name;
    (void)mHost.SendMessage(request);
}

void ClientSquadHandler::SendNamedRequest(uint32_t action, const std::u16string& name,
                                          bool platoon) {
    const SquadMember* member =
        platoon ? FindPlatoonMemberByName(name) : FindSquadMemberByName(name);
    // A name known locally is replaced by its id: a member with id 42 is sent as 42 and an empty
    // name. An unknown name goes out as id 0 with the text, left for the receiver to resolve.
    if (member != nullptr) {
        SendRequest(action, member->GetCharacterId(), std::u16string());
    } else {
        SendRequest(action, 0, name);
    }
}

void ClientSquadHandler::RequestInvitation(uint32_t characterId) {
    SendRequest(FILE_LOCAL::kInvite, characterId, std::u16string());
}

void ClientSquadHandler::RequestInvitation(const std::u16string& name) {
    SendRequest(FILE_LOCAL::kInvite, 0, name);
}

void ClientSquadHandler::RequestProximityFormation() {
    // Both the squad id and the flag must be set to refuse. With only one of them, the request is
    // still sent.
    if (mSquadId != 0 && (mFlags & kFlagInSquad) != 0) {
        return;
    }
    SendRequest(FILE_LOCAL::kProximity, 0, std::u16string());
}

bool ClientSquadHandler::RequestSetLazeWaypoint(int32_t zone, const float position[3]) {
    const Squad* squad = (mFlags & kFlagInSquad) != 0 ? GetOwnSquad() : nullptr;
    // The member is needed for its slot, which chooses the waypoint below. Without the squad flag,
    // the squad or the own entry in it, the request is refused.
    const SquadMember* me =
        squad != nullptr ? squad->FindMemberById(GetLocalDatabaseId()) : nullptr;
    // A negative zone has to be stopped here, because the cast to unsigned below would turn -1
    // into 4294967295.
    if (me == nullptr || position == nullptr || zone < 0) {
        return false;
    }
    // The wire carries x and y over 0..8192 and z over 0..1024: a spot
    // outside is no waypoint.
    if (!(position[0] >= 0.0f && position[0] < FILE_LOCAL::kMapSide && position[1] >= 0.0f &&
          position[1] < FILE_LOCAL::kMapSide && position[2] >= 0.0f &&
          position[2] < FILE_LOCAL::kMapHeight)) {
        // The upper bounds are exclusive: x = 8191.5 passes and 8192.0 does not. As the test is a
        // negated "inside", a NaN coordinate also ends here.
        return false;
    }
    SquadWaypointRequest request;
    request.mAction = SquadWaypointRequest::kSet;
    request.mOwnId = GetLocalDatabaseId();
    // Each member slot has its own waypoint: slot 3 uses kFirstMemberWaypoint + 3, so setting it
    // again addresses the same one and not another member's.
    request.mWaypointSlot = static_cast<uint32_t>(Squad::kFirstMemberWaypoint + me->GetSlot());
    request.mZone = static_cast<uint32_t>(zone);
    for (int i = 0; i < 3; ++i) {
        request.mPosition[i] = position[i];
    }
    return mHost.SendMessage(request);
}

void ClientSquadHandler::AcceptInvitation() {
    SendRequest(FILE_LOCAL::kAccept, 0, std::u16string());
}

void ClientSquadHandler::RejectInvitation() {
    SendRequest(FILE_LOCAL::kReject, 0, std::u16string());
}

void ClientSquadHandler::CancelInvitation(uint32_t characterId) {
    SendRequest(FILE_LOCAL::kCancel, characterId, std::u16string());
}

void ClientSquadHandler::CancelInvitation(const std::u16string& name) {
    SendRequest(FILE_LOCAL::kCancel, 0, name);
}

void ClientSquadHandler::CancelAllInvitation() {
    // Id 0 with an empty name stands for all invitations. CancelInvitation called with id 0 or an
    // empty name builds this very message, so callers need a real target there.
    SendRequest(FILE_LOCAL::kCancel, 0, std::u16string());
}

void ClientSquadHandler::RequestKick(uint32_t characterId) {
    SendRequest(FILE_LOCAL::kKick, characterId, std::u16string());
}

void ClientSquadHandler::RequestKick(const std::u16string& name) {
    // Looks the name up in the own squad only; the platoon version below searches all squads of
    // the platoon.
    SendNamedRequest(FILE_LOCAL::kKick, name, false);
}

void ClientSquadHandler::RequestLeave() {
    // Leaving is a kick aimed at oneself, so there is no action number of its own for it.
    // RequestPlatoonLeave does the same with the platoon kick.
    RequestKick(GetLocalDatabaseId());
}

void ClientSquadHandler::RequestPromotion(uint32_t characterId) {
    SendRequest(FILE_LOCAL::kPromote, characterId, std::u16string());
}

void ClientSquadHandler::RequestPromotion(const std::u16string& name) {
    SendNamedRequest(FILE_LOCAL::kPromote, name, false);
}

void ClientSquadHandler::RequestDisband() {
    SendRequest(FILE_LOCAL::kDisband, 0, std::u16string());
}

void ClientSquadHandler::RequestPlatoonInvitation(const std::u16string& name) {
    // The name is sent as given, without a local lookup, unlike in the platoon kick.
    SendRequest(FILE_LOCAL::kPlatoonInvite, 0, name);
}

void ClientSquadHandler::AcceptPlatoonInvitation() {
    SendRequest(FILE_LOCAL::kPlatoonAccept, 0, std::u16string());
}

void ClientSquadHandler::RejectPlatoonInvitation() {
    SendRequest(FILE_LOCAL::kPlatoonReject, 0, std::u16string());
}

void ClientSquadHandler::CancelPlatoonInvitation(const std::u16string& name) {
    SendRequest(FILE_LOCAL::kPlatoonCancel, 0, name);
}

void ClientSquadHandler::CancelAllPlatoonInvitation() {
    SendRequest(FILE_LOCAL::kPlatoonCancel, 0, std::u16string());
}

void ClientSquadHandler::RequestPlatoonKick(uint32_t characterId) {
    SendRequest(FILE_LOCAL::kPlatoonKick, characterId, std::u16string());
}

void ClientSquadHandler::RequestPlatoonKick(const std::u16string& name) {
    SendNamedRequest(FILE_LOCAL::kPlatoonKick, name, true);
}

void ClientSquadHandler::RequestPlatoonLeave() {
    RequestPlatoonKick(GetLocalDatabaseId());
}

void ClientSquadHandler::RequestPlatoonDisband() {
    SendRequest(FILE_LOCAL::kPlatoonDisband, 0, std::u16string());
}

// --- queries ---------------------------------------------------------------------------------

Squad* ClientSquadHandler::GetOwnSquad() const {
    // Id 0 means no squad. A set id can still give null when the manager does not hold that squad,
    // so callers have to test the result.
    return mSquadId != 0 ? mSquadManager->FindSquad(static_cast<int32_t>(mSquadId)) : nullptr;
}

SquadPlatoon* ClientSquadHandler::GetOwnPlatoon() const {
    // Same rule as for the squad: null covers both no platoon and an id that the manager cannot
    // find.
    return mPlatoonId != 0 ? mSquadManager->FindPlatoon(static_cast<int32_t>(mPlatoonId)) : nullptr;
}

uint32_t ClientSquadHandler::GetLocalDatabaseId() const {
    return mHost.GetLocalCharacterId();
}

bool ClientSquadHandler::GetShownMembers(std::vector<SquadMember*>& members) const {
    members.clear();
    if (GetOwnSquad() == nullptr) {
        return false;
    }
    const SquadMapMarks* map = SquadMapMarks::Get();
    if (map == nullptr) {
        // True means that there is an own squad, not that the list has entries: without map marks
        // it is true with an empty list.
        return true;
    }
    // In a platoon this covers the members of every squad, though the test above asks only for the
    // own squad.
    for (SquadMember* member : GetFrameMembers()) {
        if (map->IsMemberIconShown(member->GetCharacterId())) {
            members.push_back(member);
        }
    }
    return true;
}

SquadMember* ClientSquadHandler::FindSquadMember(uint32_t characterId) const {
    const Squad* squad = GetOwnSquad();
    return squad != nullptr ? squad->FindMemberById(characterId) : nullptr;
}

SquadMember* ClientSquadHandler::FindSquadMemberByName(const std::u16string& name) const {
    const Squad* squad = GetOwnSquad();
    return squad != nullptr ? squad->FindMemberByName(name) : nullptr;
}

SquadMember* ClientSquadHandler::GetSquadMember(int32_t slot) const {
    const Squad* squad = GetOwnSquad();
    return squad != nullptr ? squad->GetMember(slot) : nullptr;
}

SquadMember* ClientSquadHandler::FindPlatoonMember(uint32_t characterId) const {
    const SquadPlatoon* platoon = GetOwnPlatoon();
    // The null test sits in the loop condition, so without a platoon the body never runs.
    // Positions without a squad are skipped, and the first match ends the search.
    for (int32_t position = 0; platoon != nullptr && position < SquadPlatoon::kPositions;
         ++position) {
        const Squad* squad = platoon->GetSquad(position);
        if (SquadMember* member = squad != nullptr ? squad->FindMemberById(characterId) : nullptr) {
            return member;
        }
    }
    return nullptr;
}

SquadMember* ClientSquadHandler::FindPlatoonMemberByName(const std::u16string& name) const {
    const SquadPlatoon* platoon = GetOwnPlatoon();
    for (int32_t position = 0; platoon != nullptr && position < SquadPlatoon::kPositions;
         ++position) {
        const Squad* squad = platoon->GetSquad(position);
        if (SquadMember* member = squad != nullptr ? squad->FindMemberByName(name) : nullptr) {
            return member;
        }
    }
    return nullptr;
}

bool ClientSquadHandler::IsSquadMember(uint32_t characterId) const {
    return FindSquadMember(characterId) != nullptr;
}

bool ClientSquadHandler::IsSquadLeader(uint32_t characterId) const {
    const SquadMember* member = FindSquadMember(characterId);
    // Slot 0 is the leader's place. Only the own squad is searched, so the leader of another squad
    // in the platoon gives false.
    return member != nullptr && member->GetSlot() == 0;
}

bool ClientSquadHandler::IsLocalSquadLeader() const {
    return IsSquadLeader(GetLocalDatabaseId());
}

bool ClientSquadHandler::IsPlatoonMember(uint32_t characterId) const {
    return FindPlatoonMember(characterId) != nullptr;
}

bool ClientSquadHandler::IsPlatoonLeader(uint32_t characterId) const {
    const SquadPlatoon* platoon = GetOwnPlatoon();
    const SquadMember* leader = platoon != nullptr ? platoon->GetLeader() : nullptr;
    // A platoon without a leader gives false for every id, including 0.
    return leader != nullptr && leader->GetCharacterId() == characterId;
}
