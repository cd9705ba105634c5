// The outfit manager's server messages: membership answers, the own
// outfit's record and members, the player's standing and the outfit list.
#include <memory>

#include "core/text/TextConversion.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/squads/ClientOutfit.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/squads/OutfitHost.h"

namespace {
namespace FILE_LOCAL {

// Compared with the response type of a membership answer. These numbers are not those of the
// request kinds.
enum ResponseKind : uint32_t {
    kCreationStarted = 0,
    kInvited = 1,
    kAccepted = 2,
    kRejected = 3,
    kCancelled = 4,
    kRemoved = 5,
};

// A reason other than these three gets the plain text.
constexpr uint32_t kReasonTimedOut = 2;
constexpr uint32_t kReasonSilent = 3;
constexpr uint32_t kReasonDisconnected = 4;

// The key by the reason; null for the reason that says nothing.
const char* ReasonKey(uint32_t reason, const char* plain, const char* timedOut,
                      const char* disconnected) {
    // Callers must test the result before printing, because Print takes a std::string and that
    // can't be built from a null pointer.
    switch (reason) {
        case kReasonTimedOut:
            return timedOut;
        case kReasonSilent:
            return nullptr;
        case kReasonDisconnected:
            return disconnected;
        default:
            return plain;
    }
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientOutfitManager::Print(const std::string& key) {
    mHost.PrintLocalized(key, {});
}

void ClientOutfitManager::Print(const std::string& key, const std::u16string& argument) {
    std::string text;
    (void)ToNarrowString(argument, text);
    // The conversion's result is ignored, so the line is printed with whatever text it produced.
    mHost.PrintLocalized(key, {text});
}

// --- membership answers ------------------------------------------------------------------------

void ClientOutfitManager::HandleOutfitMembershipResponse(const OutfitMembershipResponse& message) {
    using namespace FILE_LOCAL;
    const uint32_t error = message.GetError();
    // A failed request ends here: its response type is not looked at and no window is opened or
    // closed.
    if (error != 0) {
        // Codes past the message's table print nothing.
        if (const char* key = OutfitMembershipResponse::ErrorText(error)) {
            // Only the texts of these two codes are given the name as an argument.
            const bool named = error == 5 || error == 7;
            named ? Print(key, message.GetName()) : Print(key);
        }
        return;
    }
    const std::u16string& name = message.GetName();
    // True on the side of the player who acted. For an invitation or its cancelling that is the
    // one who invites, for an acceptance or a rejection the one who was invited, so the two
    // branches of each case address different people.
    const bool side = message.IsActor();
    switch (message.GetResponseType()) {
        case kCreationStarted:
            mHost.ShowOutfitCreation();
            break;
        case kInvited:
            if (side) {
                Print("@OutfitResponseLeaderInvited", name);
            } else {
                mHost.ShowOutfitInvitation(name, message.GetText());
            }
            break;
        case kAccepted:
            if (side) {
                mHost.HideOutfitInvitation();
                Print("@OutfitResponseMemberAcceptedInvitation");
                mHost.RaiseExperienceEvent("xpe_join_outfit");
            } else {
                Print("@OutfitResponseLeaderAcceptedInvitation", name);
                mHost.RaiseExperienceEvent("xpe_form_outfit");
            }
            break;
        case kRejected:
            if (side) {
                Print("@OutfitResponseMemberRejectedInvitation");
            } else if (mOwn != nullptr) {
                if (const char* key =
                        ReasonKey(message.GetReason(), "@OutfitResponseLeaderRejectedInvitation",
                                  "@OutfitResponseLeaderRejectedInvitationTimedOut",
                                  "@OutfitResponseLeaderRejectedInvitationDisconnected")) {
                    Print(key, name);
                }
            }
            break;
        case kCancelled:
            // Without the other player's id neither side is told anything.
            if (message.GetOtherId() == 0) {
                break;
            }
            if (side) {
                if (mOwn != nullptr) {
                    Print("@OutfitResponseLeaderCancelledInvitation", name);
                }
            } else if (const char* key = ReasonKey(
                           message.GetReason(), "@OutfitResponseMemberCancelledInvitation",
                           "@OutfitResponseMemberCancelledInvitationTimedOut",
                           "@OutfitResponseMemberCancelledInvitationDisconnected")) {
                Print(key, name);
            }
            break;
        case kRemoved:
            RespondToRemoval(message);
            break;
        default:
            break;
    }
}

void ClientOutfitManager::RespondToRemoval(const OutfitMembershipResponse& message) {
    // Equal ids mean that the member left by himself, which prints no kick line for the actor and
    // shows no notification.
    const bool differ = message.GetPlayerId() != message.GetOtherId();
    if (message.IsActor() && differ) {
        Print("@OutfitResponseLeaderKicked", message.GetName());
    }
    // The name is read from the member's record, so what follows happens only while the own outfit
    // still holds that member. Once a member event has destroyed the record, the function ends
    // early.
    const OutfitMember* member =
        mOwn != nullptr ? mOwn->FindMemberById(message.GetPlayerId()) : nullptr;
    if (member == nullptr) {
        return;
    }
    // The removed player is the one with the other id. He is told the name found under the player
    // id, while the name in the message is the one the actor's line shows.
    if (mHost.GetLocalCharacterId() == message.GetOtherId()) {
        Print("@OutfitResponseMemberKicked", member->GetName());
    }
    if (differ) {
        mHost.ShowOutfitNotification("@OutfitNotificationMemberKicked", member->GetName(),
                                     {member->GetName(), message.GetName()});
    }
}

// --- the own outfit ------------------------------------------------------------------------------

void ClientOutfitManager::HandleOutfitMemberEvent(const OutfitMemberEvent& message) {
    // Counted before the event is examined, so even an event that changes nothing makes the
    // windows rebuild their rows once.
    ++mRecordVersion;
    const uint32_t id = message.GetCharacterId();
    OutfitMember* found = mOwn != nullptr ? mOwn->FindMemberById(id) : nullptr;
    if (message.GetEvent() == 1) {
        // The removed member's record goes with it.
        if (found != nullptr) {
            (void)mOwn->DestroyMember(found);
        }
        return;
    }
    if (message.GetEvent() != 0) {
        return;
    }
    auto* member = static_cast<ClientOutfitMember*>(found);
    if (member == nullptr) {
        // A member may arrive before the outfit's own record; an empty outfit with the id is then
        // made to hold him. If the own outfit has another id it is replaced, which is harmless to
        // found because it is null here.
        ClientOutfit& own = OwnOutfitFor(message.GetOutfitId());
        member =
            static_cast<ClientOutfitMember*>(own.AddMember(std::make_unique<ClientOutfitMember>()));
        member->SetCharacterId(id);
    }
    member->SetName(message.GetName());
    member->SetPoints(static_cast<int32_t>(message.GetPoints()));
    // One optional field carries two facts: when it is absent the member has accepted, and when
    // present it is the id of the player who invited him.
    member->SetAccepted(message.HasNoValue());
    member->SetInviterId(message.HasNoValue() ? 0 : message.GetValue());
    member->SetTitleIndex(static_cast<int32_t>(message.GetRank()));
    const uint32_t away = message.GetSecondsOffline();
    // Zero seconds offline stands for online. Otherwise the last time online is counted back from
    // now: 1000 less 300 gives 700, while 1500 seconds away at 1000 gives 0, since the unsigned
    // subtraction would wrap round.
    if (away != 0) {
        const uint32_t now = mHost.GetWallSeconds();
        member->SetLastOnline(now > away ? now - away : 0);
        member->SetOnline(false);
    } else {
        member->SetLastOnline(0);
        member->SetOnline(true);
    }
}

void ClientOutfitManager::HandleOutfitEvent(const OutfitEvent& message) {
    ++mRecordVersion;
    const uint32_t id = message.GetOutfitId();
    // Taken before the switch, because OwnOutfitFor may change mOwn on the way.
    const bool own = mOwn != nullptr && static_cast<uint32_t>(mOwn->GetId()) == id;
    // Only the low three bits select the kind of event.
    switch (message.GetEvent() & 7) {
        case OutfitEvent::kFullRecord:
            if (mOwn != nullptr) {
                // GetMembers fills a separate vector, so destroying members does not disturb the
                // loop. The outfit itself is kept, and its members are filled in again by member
                // events.
                std::vector<OutfitMember*> members;
                mOwn->GetMembers(members);
                for (OutfitMember* member : members) {
                    (void)mOwn->DestroyMember(member);
                }
            }
            // Stays set until the kRefresh event clears it, so IsBulkUpdate is true for the whole
            // batch in between. The second kind of full record shares the code below but neither
            // drops the members nor sets this.
            mBulkUpdate = true;
            [[fallthrough]];
        case OutfitEvent::kFullRecordAgain: {
            // Must be tested before OwnOutfitFor, after which the own outfit has this id in any
            // case. A new own outfit marks the listing as changed too.
            if (mOwn == nullptr || !own) {
                mListingDirty = true;
            }
            ClientOutfit& outfit = OwnOutfitFor(id);
            const OutfitRecordFields& record = message.GetRecord();
            outfit.SetName(record.mName);
            outfit.SetMessage(record.mMotd);
            outfit.SetPoints(record.mPoints1);
            outfit.SetCredits(record.mPoints2);
            outfit.SetMemberTotal(record.mValue);
            outfit.SetDecal(record.mByte);
            for (int32_t i = 0; i < Outfit::kTitleCount; ++i) {
                outfit.SetTitle(i, record.mRankTitles[i]);
            }
            outfit.SetFormationDate(record.mNumber2);
            // The time left is set only for an outfit still being formed.
            if (record.mFlag != 0) {
                outfit.SetFormed();
            } else {
                outfit.SetFormationTimeLeft(record.mNumber1);
            }
            outfit.SetBase(static_cast<int32_t>(record.mNumber3), record.mNumber4);
            // Without a base the timer is set to 0, whatever the record carries.
            outfit.SetBaseTimer(record.mNumber3 != 0 ? record.mNumber5 : 0);
            mHost.RefreshSoldierManagement();
            break;
        }
        case OutfitEvent::kRefresh:
            mBulkUpdate = false;
            break;
        case OutfitEvent::kLeft:
            if (own) {
                // The windows are hidden before the record is deleted. On its next pass Update
                // sees that mOwn is null and, if the pane was open, tells the server that it is
                // closed.
                mHost.HideOutfitInvitation();
                mHost.HideOutfitWindow();
                DeleteOwnOutfit();
                mListingDirty = true;
                mHost.RefreshSoldierManagement();
            }
            break;
        case OutfitEvent::kNewId:
            if (own) {
                // The record keeps its members and standing under the new id. Later events must
                // carry that id to be taken as the player's own.
                mOwn->SetId(static_cast<int32_t>(message.GetNewOutfitId()));
            }
            break;
        case OutfitEvent::kValue:
            if (own) {
                mOwn->SetMemberTotal(message.GetRecord().mValue);
            }
            break;
        default:
            break;
    }
}

void ClientOutfitManager::HandleOutfitMemberUpdate(const OutfitMemberUpdate& message) {
    ++mRecordVersion;
    // A standing for another outfit is dropped instead of creating a record. Until one arrives for
    // the own outfit the player counts as not accepted, so CanInvite, CanEditOutfit and CanKick
    // answer false.
    if (mOwn == nullptr || static_cast<uint32_t>(mOwn->GetId()) != message.GetOutfitId()) {
        return;
    }
    mOwn->SetLocalStanding(message.GetValue(), static_cast<int32_t>(message.GetRank()),
                           message.GetFlag() != 0);
}

// --- the list of outfits ---------------------------------------------------------------------

void ClientOutfitManager::HandleOutfitListEvent(const OutfitListEvent& message) {
    const uint32_t id = message.GetOutfitId();
    switch (message.GetEvent() & 7) {
        // Event 0 empties the list at once and event 1 ends the loading. In between Update leaves
        // the list alone, so the listing version rises only after the whole list is in.
        case 0:
            ClearSimpleOutfits();
            mListLoading = true;
            break;
        case 1:
            mListLoading = false;
            mListingDirty = true;
            break;
        case OutfitListEvent::kEntry: {
            // The subscript makes an empty slot for an unknown id, and the null test then tells a
            // new entry from a known one. A known outfit is updated in place and keeps its
            // position.
            std::unique_ptr<ClientSimpleOutfit>& slot = mSimpleOutfits[id];
            if (slot == nullptr) {
                slot = std::make_unique<ClientSimpleOutfit>();
                slot->id = id;
                // Gaps not yet closed count as positions: added to [A, null, C] the new entry gets
                // 3, which becomes 2 at the next compaction.
                slot->index = static_cast<int32_t>(mSimpleList.size());
                mSimpleList.push_back(slot.get());
            }
            slot->points = message.GetValue1();
            slot->memberCount = message.GetValue2();
            slot->name = message.GetName();
            slot->leaderName = message.GetText();
            mListingDirty = true;
            break;
        }
        case OutfitListEvent::kIdOnly: {
            auto found = mSimpleOutfits.find(id);
            if (found == mSimpleOutfits.end()) {
                break;
            }
            const int32_t index = found->second->index;
            // The slot is cleared only if it really holds this entry, since the index is just a
            // hint to the position.
            if (index >= 0 && static_cast<size_t>(index) < mSimpleList.size() &&
                mSimpleList[static_cast<size_t>(index)] == found->second.get()) {
                // Leaving a null instead of erasing keeps the other entries' indices right. Code
                // that reads the list must expect nulls until Update has closed the gaps.
                mSimpleList[static_cast<size_t>(index)] = nullptr;
            }
            // This frees the entry, so its pointer has to be out of the list by now.
            mSimpleOutfits.erase(found);
            mListingDirty = true;
            break;
        }
        default:
            break;
    }
}
