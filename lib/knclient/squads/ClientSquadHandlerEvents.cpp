// The squad handler's server events: membership answers, member and
// platoon changes, the members' periodic state and their bind points.
#include <memory>

#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/squads/ClientSquad.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/squads/SquadHandlerHost.h"
#include "knshare/social/SquadPlatoon.h"

namespace {
namespace FILE_LOCAL {

// The reasons ReasonKey knows. A reason other than these two adds nothing to the key.
constexpr uint32_t kReasonTimedOut = 2;
constexpr uint32_t kReasonDisconnected = 3;
// The platoon event codes HandlePlatoonEvent switches on: a squad joins the platoon, leaves it, or
// changes its position there.
constexpr uint32_t kPlatoonAddSquad = 0;
constexpr uint32_t kPlatoonDeleteSquad = 1;
constexpr uint32_t kPlatoonSlot = 2;

// Errors 4 to 7 name the player the request was about.
bool ErrorTakesName(uint32_t error) {
    // Both ends count: 4 and 7 take the name, 3 and 8 do not.
    return error >= 4 && error <= 7;
}

// Builds the localization key for a rejected or cancelled invitation by appending the reason to
// the base key. "@SquadResponseLeaderRejectedInvitation" with reason 2 becomes
// "@SquadResponseLeaderRejectedInvitationTimedOut"; with reason 0 it stays as given. A localized
// text is therefore needed for the bare key and for both suffixes.
std::string ReasonKey(const char* key, uint32_t reason) {
    std::string text = key;
    if (reason == kReasonTimedOut) {
        text += "TimedOut";
    } else if (reason == kReasonDisconnected) {
        text += "Disconnected";
    }
    return text;
}

// The phrase completes "Dropped: no ...", so callers pass a noun: "member" with id 12 logs
// "Dropped: no member 12".
void Dropped(const char* handler, const char* what, uint32_t id) {
    klog::Info("ClientSquadHandler", handler, "Dropped: no %s %u", what, id);
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientSquadHandler::Print(const std::string& key) {
    mHost.PrintLocalized(key, {});
}

void ClientSquadHandler::Print(const std::string& key, const std::u16string& argument) {
    std::string text;
    (void)ToNarrowString(argument, text);
    // The host takes narrow strings, so the name is converted first. The result of the conversion
    // is not checked: the line is printed with whatever text it left.
    mHost.PrintLocalized(key, {text});
}

void ClientSquadHandler::Post(uint32_t code, uint32_t characterId) {
    SquadMessage message(code, characterId);
    mHost.PostSquadMessage(message);
}

// --- membership answers ------------------------------------------------------------------------

void ClientSquadHandler::HandleSquadMembershipResponse(const SquadMembershipResponse& message) {
    // An error ends the handling here whatever the response type is: it prints one line, hides no
    // invitation dialog and posts no squad message.
    if (message.GetError() != 0) {
        RespondToError(message);
        return;
    }
    using R = SquadMembershipResponse;
    const uint32_t type = message.GetResponseType();
    // A cancellation naming nobody says nothing.
    if ((type == R::kCancelled || type == R::kPlatoonCancelled) && message.GetOtherId() == 0) {
        return;
    }
    // The actor is the one who performed the action the answer reports, not always the one who
    // invited. For kInvited that is the inviter, for kAccepted the player who accepted. The same
    // type therefore leads to different texts and dialog changes on the two sides.
    if (message.IsActor()) {
        RespondAsInitiator(message);
    } else {
        RespondAsInvitee(message);
    }
    // A rejection is posted on both sides, so it stands here after the split. The other two posts
    // belong to one side each: a cancellation to the actor, an acceptance to the other player.
    if (type == R::kRejected) {
        Post(Squad_MembershipResponse2, message.GetPlayerId());
    }
}

void ClientSquadHandler::RespondToError(const SquadMembershipResponse& message) {
    const uint32_t error = message.GetError();
    // The key becomes a std::string in Print, so ErrorText has to return a real string for each
    // non-zero error.
    const char* key = SquadMembershipResponse::ErrorText(error);
    if (FILE_LOCAL::ErrorTakesName(error)) {
        Print(key, message.GetName());
    } else {
        Print(key);
    }
}

void ClientSquadHandler::RespondAsInitiator(const SquadMembershipResponse& message) {
    using R = SquadMembershipResponse;
    const std::u16string& name = message.GetName();
    switch (message.GetResponseType()) {
        case R::kInvited:
            Print("@SquadResponseLeaderInvited", name);
            break;
        case R::kAccepted:
            Print("@SquadResponseMemberAcceptedInvitation");
            // The player who accepted is the one who had the invitation dialog open, so it is
            // closed on this side. He gets the "join" experience event, while the inviter gets the
            // "form" one in RespondAsInvitee.
            mHost.HideSquadInvitation();
            mHost.RaiseExperienceEvent("xpe_join_squad");
            break;
        case R::kRejected:
            Print("@SquadResponseMemberRejectedInvitation");
            mHost.HideSquadInvitation();
            break;
        case R::kCancelled:
            Print("@SquadResponseLeaderCancelledInvitation", name);
            Post(Squad_MembershipResponse3, message.GetOtherId());
            break;
        case R::kKicked:
            // When both ids are the same, the kick concerns the actor himself and no "you kicked"
            // line is printed.
            if (message.GetPlayerId() != message.GetOtherId()) {
                Print("@SquadResponseLeaderKicked", name);
            }
            break;
        case R::kDisbanded:
            Print("@SquadResponseLeaderDisbanded");
            break;
        case R::kPlatoonInvited:
            Print("@PlatoonResponseLeaderInvited", name);
            break;
        case R::kPlatoonAccepted:
            Print("@PlatoonResponseMemberAcceptedInvitation");
            mHost.HidePlatoonInvitation();
            mHost.RaiseExperienceEvent("xpe_join_platoon");
            break;
        case R::kPlatoonRejected:
            Print("@PlatoonResponseMemberRejectedInvitation");
            mHost.HidePlatoonInvitation();
            break;
        case R::kPlatoonCancelled:
            Print("@PlatoonResponseLeaderCancelledInvitation", name);
            break;
        case R::kPlatoonKicked:
            if (message.GetPlayerId() != message.GetOtherId()) {
                Print("@PlatoonResponseLeaderKicked", name);
            }
            break;
        case R::kPlatoonDisbanded:
            Print("@PlatoonResponseLeaderDisbanded");
            break;
        default:
            break;
    }
}

void ClientSquadHandler::RespondAsInvitee(const SquadMembershipResponse& message) {
    using R = SquadMembershipResponse;
    const std::u16string& name = message.GetName();
    // Only the rejected and cancelled cases, for squads and platoons alike, use the reason; it
    // tells a timeout or a lost connection from a player's own choice.
    const uint32_t reason = message.GetReason();
    switch (message.GetResponseType()) {
        case R::kInvited:
            // An invitation from the leader the player asked to join is his
            // own wish: it is taken at once.
            if (mHost.IsPendingDefinitionLeader(message.GetPlayerId())) {
                AcceptInvitation();
            } else {
                mHost.ShowSquadInvitation(name,
                                          message.HasText() ? message.GetText() : std::u16string());
            }
            break;
        case R::kAccepted:
            Print("@SquadResponseLeaderAcceptedInvitation", name);
            mHost.RaiseExperienceEvent("xpe_form_squad");
            // The id posted here is the other id, while a rejection posts the player id. The two
            // are not interchangeable.
            Post(Squad_MembershipResponse1, message.GetOtherId());
            break;
        case R::kRejected:
            Print(FILE_LOCAL::ReasonKey("@SquadResponseLeaderRejectedInvitation", reason), name);
            break;
        case R::kCancelled:
            mHost.HideSquadInvitation();
            Print(FILE_LOCAL::ReasonKey("@SquadResponseMemberCancelledInvitation", reason), name);
            break;
        case R::kKicked:
            Print("@SquadResponseMemberKicked", name);
            mHost.HideSquadInvitation();
            break;
        case R::kDisbanded:
            Print("@SquadResponseMemberDisbanded");
            mHost.HideSquadInvitation();
            break;
        case R::kPlatoonInvited:
            // Unlike a squad invitation, a platoon invitation is always shown and is not accepted
            // on the player's behalf.
            mHost.ShowPlatoonInvitation(name);
            break;
        case R::kPlatoonAccepted:
            Print("@PlatoonResponseLeaderAcceptedInvitation", name);
            mHost.RaiseExperienceEvent("xpe_form_platoon");
            break;
        case R::kPlatoonRejected:
            Print(FILE_LOCAL::ReasonKey("@PlatoonResponseLeaderRejectedInvitation", reason), name);
            break;
        case R::kPlatoonCancelled:
            mHost.HidePlatoonInvitation();
            Print(FILE_LOCAL::ReasonKey("@PlatoonResponseMemberCancelledInvitation", reason), name);
            break;
        case R::kPlatoonKicked:
            Print("@PlatoonResponseMemberKicked", name);
            mHost.HidePlatoonInvitation();
            break;
        case R::kPlatoonDisbanded:
            Print("@PlatoonResponseMemberDisbanded");
            mHost.HidePlatoonInvitation();
            break;
        default:
            break;
    }
}

// --- member events -----------------------------------------------------------------------------

void ClientSquadHandler::HandleSquadMemberEvent(const SquadMemberEvent& message) {
    using E = SquadMemberEvent;
    const uint32_t event = message.GetEvent();
    const uint32_t characterId = message.GetCharacterId();
    // An unknown squad leaves the member null as well, so every event but kAdded then ends at the
    // member check below.
    Squad* squad = mSquadManager->FindSquad(static_cast<int32_t>(message.GetSquadId()));
    SquadMember* member = squad != nullptr ? squad->FindMemberById(characterId) : nullptr;
    // Taken before the event changes anything. The removal and promotion cases rely on this
    // earlier state for their chat lines.
    const bool inSquad = mSquadId != 0 && (mFlags & kFlagInSquad) != 0;
    // The test against 0 keeps an event without a character from matching a local id that is not
    // known yet.
    const bool isLocal = characterId != 0 && characterId == GetLocalDatabaseId();
    // kOutfit is the highest event handled. Anything above it is left out before the member check,
    // so it is not logged as a missing member.
    if (event > E::kOutfit) {
        return;
    }
    // Only kAdded may name a character the squad does not hold. Past this point the other cases
    // use the member without testing it.
    if (event != E::kAdded && member == nullptr) {
        FILE_LOCAL::Dropped("HandleSquadMemberEvent", "member", characterId);
        return;
    }
    switch (event) {
        case E::kAdded: {
            // A member the squad already has keeps its record as it is.
            if (member != nullptr) {
                return;
            }
            // This also covers a squad not known yet, since only the ids are passed. Null means
            // there was no room or the record could not be made, and the event is then given up
            // without a chat line.
            ClientSquadMember* added = AddMember(message.GetSquadId(), characterId);
            if (added == nullptr) {
                return;
            }
            added->SetName(message.GetName());
            added->SetSlot(static_cast<int32_t>(message.GetSlot()));
            added->SetZone(static_cast<int32_t>(message.GetZoneId()));
            added->SetOutfitId(message.GetOutfitId());
            // Starting values until the first HandleSquadState brings the real health, armour and
            // position. The origin thus stands for a member whose place is not known yet.
            added->SetHealth(100, 100);
            added->SetArmourPercent(100.0f);
            const float origin[3] = {0.0f, 0.0f, 0.0f};
            added->SetPosition(origin);
            // The fields are read again instead of using inSquad, which holds the state from
            // before AddMember. A membership that began with this very record must count, or the
            // player would not be told that he joined.
            if (mSquadId != 0 && (mFlags & kFlagInSquad) != 0) {
                if (isLocal) {
                    Print("@SquadEventYouJoined");
                    mHost.ShowSquadPane(true);
                    if (!IsLocalSquadLeader()) {
                        mHost.ClearSearchState();
                    }
                } else if (message.GetSquadId() == mSquadId) {
                    // A member added to another squad of the platoon gets his record and list row
                    // but no chat line and no message.
                    Print("@SquadEventJoined", added->GetName());
                    Post(Squad_MemberEvent, characterId);
                }
            }
            break;
        }
        case E::kRemoved:
            if (inSquad) {
                if (isLocal) {
                    Print("@SquadEventYouLeft");
                    mHost.ShowSquadPane(false);
                } else {
                    Print("@SquadEventLeft", member->GetName());
                    if (message.GetSquadId() == mSquadId) {
                        Post(Squad_MemberEventDetail, characterId);
                    }
                }
            }
            // This comes last because the texts above read the member's name. The member must not
            // be used afterwards, and the squad may be gone too, since removing its last member
            // deletes it.
            RemoveMember(member);
            break;
        case E::kPromoted:
            if (inSquad) {
                if (isLocal) {
                    Print("@SquadEventYouPromoted");
                } else {
                    Print("@SquadEventPromoted", member->GetName());
                    // Asked before the promoted member is moved to slot 0, so the answer concerns
                    // the leadership up to this event: the leader being replaced has his search
                    // state cleared.
                    if (IsLocalSquadLeader()) {
                        mHost.ClearSearchState();
                    }
                }
            }
            // Slot 0 is the leader's place, so the promotion is recorded by moving the member
            // there.
            member->SetSlot(0);
            HighlightOffSquadMembers();
            if (inSquad && isLocal) {
                // The new leader's rank may not allow the experience
                // waypoints his predecessor set.
                ValidateExpWaypoints();
            }
            break;
        case E::kZone:
            member->SetZone(static_cast<int32_t>(message.GetZoneId()));
            break;
        case E::kOutfit:
            member->SetOutfitId(message.GetOutfitId());
            // The list rows hold no outfit, so this case returns without rebuilding them.
            return;
        default:
            return;
    }
    RefreshSquadList();
}

// --- platoon events ----------------------------------------------------------------------------

void ClientSquadHandler::HandlePlatoonEvent(const PlatoonEvent& message) {
    const auto platoonId = static_cast<int32_t>(message.GetPlatoonId());
    const auto squadId = static_cast<int32_t>(message.GetSquadId());
    const auto position = static_cast<int32_t>(message.GetPosition());
    SquadPlatoon* platoon = mSquadManager->FindPlatoon(platoonId);
    if (platoon == nullptr) {
        // The new platoon stays in the unique_ptr until the manager has accepted it. When there is
        // no room it is freed on return; after release() the manager's registry holds it and
        // DestroyPlatoon ends it.
        auto made = std::make_unique<SquadPlatoon>();
        if (!mSquadManager->AddPlatoon(made.get(), platoonId)) {
            FILE_LOCAL::Dropped("HandlePlatoonEvent", "room for platoon", message.GetPlatoonId());
            return;
        }
        platoon = made.release();
    }
    Squad* squad = mSquadManager->FindSquad(squadId);
    const bool madeSquad = squad == nullptr;
    if (madeSquad) {
        // The squad registers itself with the manager while it is constructed. A null manager
        // afterwards means it found no room, and the unique_ptr then frees it; otherwise release()
        // leaves it to the registry.
        auto made = std::make_unique<ClientSquad>(*mSquadManager, squadId);
        if (made->GetManager() == nullptr) {
            FILE_LOCAL::Dropped("HandlePlatoonEvent", "room for squad", message.GetSquadId());
            return;
        }
        squad = made.release();
    }
    const bool own = static_cast<uint32_t>(squadId) == mSquadId;
    switch (message.GetEvent()) {
        case FILE_LOCAL::kPlatoonAddSquad:
            if (!platoon->AddSquad(squad, position)) {
                FILE_LOCAL::Dropped("HandlePlatoonEvent", "free platoon position",
                                    message.GetPosition());
                // Nothing of the event stays: neither a squad made for it
                // nor a platoon left empty.
                if (madeSquad) {
                    (void)mSquadManager->DestroySquad(squad);
                }
                // The platoon may have existed before this event, so it goes only when it holds no
                // squad.
                if (platoon->GetSquadCount() == 0) {
                    (void)mSquadManager->DestroyPlatoon(platoon);
                }
                return;
            }
            if (own) {
                // The player's platoon id follows his own squad only; another squad joining does
                // not set it.
                mPlatoonId = static_cast<uint32_t>(platoonId);
            }
            break;
        case FILE_LOCAL::kPlatoonDeleteSquad: {
            (void)platoon->RemoveSquad(squad);
            // The own squad outlives its platoon and keeps its members; only the platoon id is
            // cleared. Another squad was known through the platoon, so its members and record are
            // dropped.
            if (own) {
                mPlatoonId = 0;
            } else {
                // The members are copied out first because RemoveMember changes the squad during
                // the loop. A squad without members is destroyed directly, as no removal would do
                // it. After this block the squad pointer must not be used.
                std::vector<SquadMember*> members;
                squad->GetMembers(members);
                if (members.empty()) {
                    (void)mSquadManager->DestroySquad(squad);
                }
                // The last member's removal deletes the squad.
                for (SquadMember* member : members) {
                    RemoveMember(member);
                }
            }
            if (platoon->GetSquadCount() == 0) {
                // Clears the id before the platoon is destroyed, so that it cannot name a platoon
                // that no longer exists.
                if (static_cast<uint32_t>(platoonId) == mPlatoonId) {
                    mPlatoonId = 0;
                }
                (void)mSquadManager->DestroyPlatoon(platoon);
            }
            break;
        }
        case FILE_LOCAL::kPlatoonSlot:
            squad->SetPlatoonPosition(position);
            break;
        default:
            break;
    }
    // Waypoint slots depend on the platoon position, 16 to a squad, so they are moved once the
    // position is settled. A squad going from position 0 to 2 has its waypoint index 3 move from
    // slot 3 to slot 35.
    RemapSquadWaypointSlots();
    RefreshSquadList();
}

// --- member state and bind points --------------------------------------------------------------

void ClientSquadHandler::HandleSquadState(const SquadState& message) {
    Squad* squad = mSquadManager->FindSquad(static_cast<int32_t>(message.GetSquadId()));
    if (squad == nullptr) {
        FILE_LOCAL::Dropped("HandleSquadState", "squad", message.GetSquadId());
        return;
    }
    for (const SquadMemberState& state : message.GetMembers()) {
        SquadMember* member = squad->FindMemberById(state.mCharacterId);
        if (member == nullptr) {
            // A state for a character without a record is skipped silently; records are made by
            // member events, not here.
            continue;
        }
        member->SetHealthPercent(state.mHealth);
        member->SetArmourPercent(state.mArmor);
        member->SetPosition(state.mPosition);
        member->SetZone(static_cast<int32_t>(state.mMemberValue));
        member->SetRadar(static_cast<int32_t>(state.mRadarState1),
                         static_cast<int32_t>(state.mRadarState2), state.mRadarFlag != 0);
        // Without the extra part the type becomes 0 and the in-vehicle mark is cleared, whatever
        // mExtraFlag says. A member who left his vehicle thus loses both with the next state.
        member->SetVehicleType(state.mHasExtra != 0 ? state.mExtraValue : 0);
        member->SetInVehicle(state.mHasExtra != 0 && state.mExtraFlag != 0);
    }
    if (squad == GetOwnSquad()) {
        // Runs after the loop so that waypoints following a member use the positions just stored.
        FollowExperienceWaypoints(false);
    }
    mFlags |= kFlagTalkChanged;
}

void ClientSquadHandler::HandleSquadBindInfo(const SquadBindInfoMessage& message) {
    Squad* squad = GetOwnSquad();
    // Any value but kOwnSquad is a position in the player's own platoon. Without a squad, a
    // platoon or a squad at that position, the lookup ends in null and the message is dropped.
    if (message.GetPlatoonPosition() != SquadBindInfoMessage::kOwnSquad) {
        const SquadPlatoon* platoon = squad != nullptr ? squad->GetPlatoon() : nullptr;
        squad = platoon != nullptr
                    ? platoon->GetSquad(static_cast<int32_t>(message.GetPlatoonPosition()))
                    : nullptr;
    }
    if (squad == nullptr) {
        FILE_LOCAL::Dropped("HandleSquadBindInfo", "squad at position",
                            message.GetPlatoonPosition());
        return;
    }
    for (int32_t slot = 0; slot < Squad::kMemberSlots; ++slot) {
        SquadMember* member = squad->GetMember(slot);
        // Reset for each slot, so one member's bind cannot carry over to the next.
        uint32_t zone = 0;
        uint32_t building = 0;
        bool bound = false;
        if (member != nullptr &&
            message.FindSlot(member->GetCharacterId(), zone, building, bound)) {
            // Binds are matched by character id, not by slot order. FindSlot fills zone then
            // building, while SetBind takes building then zone. Members the message does not name
            // keep their earlier bind.
            member->SetBind(building, static_cast<int32_t>(zone), bound);
        }
    }
    mHost.RefreshPlayerPane();
}
