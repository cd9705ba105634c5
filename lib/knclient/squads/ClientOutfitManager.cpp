// The outfit manager's life, frame, requests and questions.
#include "knclient/squads/ClientOutfitManager.h"

#include <algorithm>

#include "knclient/messages/OutfitEvent.h"
#include "knclient/squads/ClientOutfit.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/squads/OutfitHost.h"
#include "knshare/social/NameValidation.h"
#include "knshare/social/OutfitMember.h"
#include "knshare/social/Squad.h"
#include "knshare/social/SquadMember.h"

namespace {
namespace FILE_LOCAL {

// Sent as mKind of an OutfitMembershipRequest. The answers are numbered differently: kAccept is 3
// here, while kAccepted is 2 among the response kinds.
enum MembershipKind : uint32_t {
    kCreate = 0,
    kCreateFromSquad = 1,
    kInvite = 2,
    kAccept = 3,
    kReject = 4,
    kCancel = 5,
    kRemove = 6,
    kSetRank = 7,
};

// Sent as mKind of an OutfitRequest. The numbers overlap with MembershipKind, so each set belongs
// to its own message type.
enum RequestKind : uint32_t {
    kMessageOfTheDay = 0,
    kTitles = 1,
    kLogo = 2,
    kOutfitUpdates = 3,
    kListUpdates = 4,
};

}  // namespace FILE_LOCAL
}  // namespace

ClientOutfitManager::ClientOutfitManager(OutfitHost& host) : mHost(host) {
    Services::Register<ClientOutfitManager>(this);
}

ClientOutfitManager::~ClientOutfitManager() {
    Services::Unregister<ClientOutfitManager>(this);
    ClearSimpleOutfits();
    // The base deletes the registered outfits, the own one with them.
    mOwn = nullptr;
}

ClientOutfitManager* ClientOutfitManager::GetInstance() {
    return Services::Get<ClientOutfitManager>();
}

void ClientOutfitManager::Update() {
    // Waits until a list being loaded is complete, then closes the gaps left by removed entries.
    // However many entries changed since the last pass, the listing version rises by one.
    if (mListingDirty && !mListLoading) {
        mSimpleList.erase(std::remove(mSimpleList.begin(), mSimpleList.end(), nullptr),
                          mSimpleList.end());
        for (size_t i = 0; i < mSimpleList.size(); ++i) {
            // The index must match the position again, since the removal of an entry finds its
            // slot through it. When [A, null, C] shrinks to [A, C], the index of C goes from 2 to
            // 1.
            mSimpleList[i]->index = static_cast<int32_t>(i);
        }
        mListingDirty = false;
        ++mListingVersion;
    }
    // Without an own outfit the pane counts as closed, so losing the outfit while its window is up
    // also tells the server to stop. A request goes out only when the state changes, not every
    // frame.
    const bool pane =
        mOwn != nullptr && (mHost.IsOutfitWindowShown() || mHost.IsOutfitCreationShown());
    if (pane != mOutfitPaneOpen) {
        mOutfitPaneOpen = pane;
        RequestOutfitUpdates(pane);
    }
    const bool list = mHost.IsOutfitListShown();
    if (list != mListPaneOpen) {
        mListPaneOpen = list;
        RequestOutfitListUpdates(list);
    }
}

void ClientOutfitManager::ResetOutfit() {
    DeleteOwnOutfit();
    ++mRecordVersion;
    mHost.RefreshSoldierManagement();
    mHost.HideOutfitInvitation();
}

// The base class owns the record and mOwn only points at it, so the pointer is cleared in the same
// step. Pointers to the outfit or its members held elsewhere are no longer valid after this.
void ClientOutfitManager::DeleteOwnOutfit() {
    (void)DestroyOutfit(mOwn);
    mOwn = nullptr;
}

// A record that already has this id is returned as it is, members included. With any other id the
// old record is deleted and an empty one made, so references to the previous own outfit must not
// be kept across this call.
ClientOutfit& ClientOutfitManager::OwnOutfitFor(uint32_t id) {
    if (mOwn != nullptr && static_cast<uint32_t>(mOwn->GetId()) != id) {
        DeleteOwnOutfit();
    }
    if (mOwn == nullptr) {
        // An outfit of the list filed under the id makes room for it.
        (void)DestroyOutfit(FindOutfit(static_cast<int32_t>(id)));
        // The cast down holds because the object handed over is a ClientOutfit.
        mOwn = static_cast<ClientOutfit*>(
            AddOutfit(std::make_unique<ClientOutfit>(), static_cast<int32_t>(id)));
    }
    return *mOwn;
}

void ClientOutfitManager::ClearSimpleOutfits() {
    // The list holds plain pointers into the map, which owns the entries, so it is emptied first.
    mSimpleList.clear();
    mSimpleOutfits.clear();
}

// --- requests --------------------------------------------------------------------------------

void ClientOutfitManager::Send(NetMessage& message) {
    (void)mHost.SendMessage(message);
}

// Callers that know only a name pass a target of 0, and those that know the id pass an empty name.
// The sender is the local character in either case.
void ClientOutfitManager::SendMembership(uint32_t kind, uint32_t target,
                                         const std::u16string& name) {
    OutfitMembershipRequest request;
    request.mKind = kind;
    request.mOwnId = mHost.GetLocalCharacterId();
    request.mTargetId = target;
    request.mTargetName = name;
    Send(request);
}

void ClientOutfitManager::RequestCreateOutfit(const std::u16string& name, bool fromSquad) {
    OutfitMembershipRequest request;
    request.mKind = fromSquad ? FILE_LOCAL::kCreateFromSquad : FILE_LOCAL::kCreate;
    request.mOwnId = mHost.GetLocalCharacterId();
    // The check's verdict is the pane's to act on; the request carries the
    // normalised form whatever it said.
    (void)NormalizeName(name, request.mOutfitName, mHost.GetNameValidationMode());
    Send(request);
}

void ClientOutfitManager::CreateOutfit(const std::u16string& name) {
    RequestCreateOutfit(name, true);
}

void ClientOutfitManager::RequestInvite(const std::u16string& name) {
    SendMembership(FILE_LOCAL::kInvite, 0, name);
}

void ClientOutfitManager::RequestAcceptInvitation() {
    SendMembership(FILE_LOCAL::kAccept, 0, std::u16string());
}

void ClientOutfitManager::RequestRejectInvitation() {
    SendMembership(FILE_LOCAL::kReject, 0, std::u16string());
}

void ClientOutfitManager::RequestCancelInvitation(uint32_t memberId) {
    SendMembership(FILE_LOCAL::kCancel, memberId, std::u16string());
}

void ClientOutfitManager::RequestCancelInvitationByName(const std::u16string& name) {
    SendMembership(FILE_LOCAL::kCancel, 0, name);
}

void ClientOutfitManager::RequestCancelInvitations() {
    // The three forms of cancel share one kind and differ only in what they fill in: a member id,
    // a name, or, as here, neither of them.
    SendMembership(FILE_LOCAL::kCancel, 0, std::u16string());
}

void ClientOutfitManager::RequestRemoveMember(uint32_t memberId) {
    SendMembership(FILE_LOCAL::kRemove, memberId, std::u16string());
}

void ClientOutfitManager::RequestLeave() {
    // Leaving is a removal in which the sender and the target are the same character.
    SendMembership(FILE_LOCAL::kRemove, mHost.GetLocalCharacterId(), std::u16string());
}

void ClientOutfitManager::RequestSetRank(uint32_t memberId, int32_t rank) {
    OutfitMembershipRequest request;
    request.mKind = FILE_LOCAL::kSetRank;
    request.mOwnId = mHost.GetLocalCharacterId();
    request.mTargetId = memberId;
    // Keeps the low three bits. Ranks 0 to 7 pass unchanged, but 8 would go out as 0 and -1 as 7,
    // the leader's rank, so the caller must pass a valid rank.
    request.mTitleIndex = static_cast<uint32_t>(rank) & 7u;
    Send(request);
}

void ClientOutfitManager::RequestSetMessageOfTheDay(const std::u16string& text) {
    OutfitRequest request;
    request.mKind = FILE_LOCAL::kMessageOfTheDay;
    request.mOwnId = mHost.GetLocalCharacterId();
    request.mMessage = text;
    Send(request);
}

void ClientOutfitManager::RequestSetTitles(const std::u16string (&titles)[8]) {
    OutfitRequest request;
    request.mKind = FILE_LOCAL::kTitles;
    request.mOwnId = mHost.GetLocalCharacterId();
    for (int i = 0; i < OutfitRequest::kTitleCount; ++i) {
        std::u16string normal;
        (void)FilterName(titles[i], normal, mHost.GetNameValidationMode());
        request.mTitles[i] = normal;
        // One bit per title, so the full set of eight marks 0xFF.
        request.mTitlesPresent |= 1u << i;
    }
    Send(request);
}

// Sends at most one request. A player who has not accepted declines, whether or not the outfit is
// formed; an accepted member below leader removes himself only while it is still forming, and the
// leader then withdraws the invitations. In a formed outfit an accepted member or the leader sends
// nothing.
void ClientOutfitManager::LeaveOrCancelCreation() {
    if (mOwn == nullptr) {
        return;
    }
    if (mOwn->GetLocalRank() != kLeaderRank) {
        if (!mOwn->IsLocalAccepted()) {
            RequestRejectInvitation();
        } else if (!mOwn->IsFormed()) {
            RequestRemoveMember(mHost.GetLocalCharacterId());
        }
    } else if (!mOwn->IsFormed()) {
        RequestCancelInvitations();
    }
}

void ClientOutfitManager::RequestSetLogo(uint32_t logo) {
    OutfitRequest request;
    request.mKind = FILE_LOCAL::kLogo;
    request.mOwnId = mHost.GetLocalCharacterId();
    // Only the low byte goes out, so a logo of 256 would be sent as 0.
    request.mDecal = logo & 0xFFu;
    Send(request);
}

void ClientOutfitManager::RequestOutfitUpdates(bool open) {
    OutfitRequest request;
    request.mKind = FILE_LOCAL::kOutfitUpdates;
    request.mOwnId = mHost.GetLocalCharacterId();
    request.mOpen = open ? 1 : 0;
    Send(request);
}

void ClientOutfitManager::RequestOutfitListUpdates(bool open) {
    OutfitRequest request;
    request.mKind = FILE_LOCAL::kListUpdates;
    request.mOwnId = mHost.GetLocalCharacterId();
    request.mOpen = open ? 1 : 0;
    Send(request);
}

// --- questions -------------------------------------------------------------------------------

bool ClientOutfitManager::IsOutfitMember() const {
    return mOwn != nullptr && mOwn->IsFormed() && mOwn->IsLocalAccepted();
}

// With an own outfit this is the exact opposite of IsOutfitMember; without one both are false.
// Pending therefore covers an invitation not yet accepted as well as an outfit still being formed.
bool ClientOutfitManager::IsOutfitPending() const {
    return mOwn != nullptr && !(mOwn->IsFormed() && mOwn->IsLocalAccepted());
}

bool ClientOutfitManager::CanCreateOutfit() const {
    if (mOwn != nullptr) {
        return false;
    }
    const ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    const Squad* squad = squads != nullptr ? squads->GetOwnSquad() : nullptr;
    // A squad that is not null implies that the handler exists, so squads may be used in the
    // second half of the test.
    if (squad == nullptr || !squads->IsLocalSquadLeader()) {
        return false;
    }
    // A full squad of which nobody is in an outfit.
    for (int32_t slot = 0; slot < Squad::kMemberSlots; ++slot) {
        const SquadMember* member = squad->GetMember(slot);
        if (member == nullptr || member->GetOutfitId() != 0) {
            return false;
        }
    }
    return true;
}

// Open to ranks 4 to 7 and does not ask whether the outfit is formed, because its founders are
// invited before that.
bool ClientOutfitManager::CanInvite() const {
    return mOwn != nullptr && mOwn->IsLocalAccepted() && mOwn->GetLocalRank() >= kOfficerRank &&
           mOwn->GetLocalRank() <= kLeaderRank;
}

bool ClientOutfitManager::CanLeave() const {
    // The member id is 0 until the server has reported the player's standing. Acceptance is not
    // asked for here.
    return mOwn != nullptr && mOwn->GetLocalMemberId() != 0 && mOwn->GetLocalRank() != kLeaderRank;
}

bool ClientOutfitManager::CanChangeLogo() const {
    // CanEditOutfit has to come first, as it makes sure that mOwn is not null. The limit of
    // 1000000 is in hundredths, which makes 10000 whole points.
    return CanEditOutfit() && mOwn->GetPoints() >= kLogoPoints;
}

bool ClientOutfitManager::CanEditOutfit() const {
    return mOwn != nullptr && mOwn->IsLocalAccepted() && mOwn->GetLocalRank() == kLeaderRank;
}

bool ClientOutfitManager::IsLocalMember(const OutfitMember& member) const {
    return mOwn != nullptr && member.GetCharacterId() == mOwn->GetLocalMemberId();
}

// The player's side of the rank rule comes from his reported standing, not from his entry in the
// member list.
bool ClientOutfitManager::CanKick(const OutfitMember& member) const {
    return mOwn != nullptr && mOwn->IsLocalAccepted() &&
           CanRemoveFromOutfit(mOwn->GetLocalMemberId(), mOwn->GetLocalRank(),
                               member.GetCharacterId(), member.GetTitleIndex());
}

bool ClientOutfitManager::CanGiveRank(const OutfitMember& member, int32_t rank) const {
    // A member without a client record, or one only invited, can't be given a rank; the null test
    // must stay ahead of IsAccepted.
    const auto* client = ClientMemberOf(&member);
    return mOwn != nullptr && mOwn->IsLocalAccepted() && client != nullptr &&
           client->IsAccepted() &&
           CanChangeOutfitTitle(mOwn->GetLocalMemberId(), mOwn->GetLocalRank(),
                                member.GetCharacterId(), member.GetTitleIndex(), rank);
}

bool ClientOutfitManager::CanChangeRank(const OutfitMember& member) const {
    // Tries ranks 0 to 7 and stops at the first one allowed, so the rule itself stays in
    // CanGiveRank.
    for (int32_t rank = 0; rank <= kLeaderRank; ++rank) {
        if (CanGiveRank(member, rank)) {
            return true;
        }
    }
    return false;
}

OutfitMember* ClientOutfitManager::FindMemberByName(const std::u16string& name) const {
    return mOwn != nullptr ? mOwn->FindMemberByName(name) : nullptr;
}
