// The chat commands that form and run squads and platoons: each becomes a
// request of the client squad handler, one per named player.
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/HUDWindowTable.h"
#include "knclient/hud/chat/ChatOverlay.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knclient/squads/ClientSquad.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {
namespace FILE_LOCAL {

// HandleSquadCommand acts on 253 to 261 and HandlePlatoonCommand on 262 to 268. A type that
// reaches the wrong one of the two falls into its default case and does nothing.
enum SquadCommand : int32_t {
    kSquadInvite = 253,
    kSquadKick = 254,
    kSquadAccept = 255,
    kSquadReject = 256,
    kSquadCancel = 257,
    kSquadPromote = 258,
    kSquadDisband = 259,
    kSquadLeave = 260,
    kSquadProximity = 261,
    kPlatoonInvite = 262,
    kPlatoonKick = 263,
    kPlatoonAccept = 264,
    kPlatoonReject = 265,
    kPlatoonCancel = 266,
    kPlatoonDisband = 267,
    kPlatoonLeave = 268,
};

// A platoon id of 0 means no platoon. Without a session or an avatar the answer is also no.
bool InPlatoon() {
    SessionFace* game = HUDSession();
    const Avatar* avatar = game != nullptr ? game->PlayerAvatar() : nullptr;
    return avatar != nullptr && avatar->GetPlatoonId() != 0;
}

}  // namespace FILE_LOCAL
}  // namespace

// Checks the number of names first, then the squad handler, then sends the requests. The result is
// kHandled on every path, so text and recipient are never touched.
int32_t ClientChatManager::HandleSquadCommand(int32_t type, const Words& words,
                                              std::u16string& text, std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)text, (void)recipient;
    // The number of names after the command word. The test for an empty list is needed because
    // size() is unsigned and 0 - 1 would become a huge count.
    const size_t count = words.empty() ? 0 : words.size() - 1;
    ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    // Doubles as a mark for the commands that need names: a null usage means that the count is not
    // checked, as with accept or leave.
    const char* usage = type == kSquadInvite    ? "@CMT_SQUADINVITE_usage"
                        : type == kSquadKick    ? "@CMT_SQUADKICK_usage"
                        : type == kSquadPromote ? "@CMT_SQUADPROMOTE_usage"
                                                : nullptr;
    // Promotion takes exactly one name, the others at least one. Two names after promote show the
    // usage, while two names after kick make two requests.
    const bool wrongCount = (type == kSquadPromote) ? count != 1 : count == 0;
    if (usage != nullptr && wrongCount) {
        DisplayLocalizedText(usage);
        return kHandled;
    }
    // Stands after the usage test, so wrong input is explained even when there is no squad
    // handler.
    if (squads == nullptr) {
        return kHandled;
    }
    switch (type) {
        case kSquadInvite:
            for (size_t i = 1; i < words.size(); ++i) {
                squads->RequestInvitation(words[i]);
            }
            break;
        case kSquadKick:
            for (size_t i = 1; i < words.size(); ++i) {
                squads->RequestKick(words[i]);
            }
            break;
        case kSquadAccept:
            squads->AcceptInvitation();
            break;
        case kSquadReject:
            squads->RejectInvitation();
            break;
        case kSquadCancel:
            // Without names all open invitations are cancelled and the loop below does not run;
            // with names only those named are cancelled, one call each.
            if (count == 0) {
                squads->CancelAllInvitation();
            }
            for (size_t i = 1; i < words.size(); ++i) {
                squads->CancelInvitation(words[i]);
            }
            break;
        case kSquadPromote:
            // The index is valid because promote got past the usage test only with exactly one
            // name.
            squads->RequestPromotion(words[1]);
            break;
        case kSquadDisband:
            squads->RequestDisband();
            break;
        case kSquadLeave:
            squads->RequestLeave();
            break;
        case kSquadProximity:
            squads->RequestProximityFormation();
            break;
        default:
            break;
    }
    return kHandled;
}

// The platoon counterpart of HandleSquadCommand, with one more test in front: a kick needs a
// platoon. Here too, every path returns kHandled.
int32_t ClientChatManager::HandlePlatoonCommand(int32_t type, const Words& words,
                                                std::u16string& text, std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)text, (void)recipient;
    const size_t count = words.empty() ? 0 : words.size() - 1;
    // Only a player in a platoon may kick from one; this is told before the
    // words are looked at.
    if (type == kPlatoonKick && !InPlatoon()) {
        DisplayLocalizedText("@SquadErrorNotPlatoonLeader");
        return kHandled;
    }
    // Only invite and kick need names, and one is enough. The other platoon commands go on without
    // any.
    if ((type == kPlatoonInvite || type == kPlatoonKick) && count == 0) {
        DisplayLocalizedText(type == kPlatoonInvite ? "@CMT_PLATOONINVITE_usage"
                                                    : "@CMT_PLATOONKICK_usage");
        return kHandled;
    }
    ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    // The platoon and usage messages above do not depend on the handler; only the requests below
    // do.
    if (squads == nullptr) {
        return kHandled;
    }
    switch (type) {
        case kPlatoonInvite:
            for (size_t i = 1; i < words.size(); ++i) {
                squads->RequestPlatoonInvitation(words[i]);
            }
            break;
        case kPlatoonKick:
            for (size_t i = 1; i < words.size(); ++i) {
                squads->RequestPlatoonKick(words[i]);
            }
            break;
        case kPlatoonAccept:
            squads->AcceptPlatoonInvitation();
            break;
        case kPlatoonReject:
            squads->RejectPlatoonInvitation();
            break;
        case kPlatoonCancel:
            // Works as for squads: a bare command cancels all platoon invitations, and names limit
            // it to those players.
            if (count == 0) {
                squads->CancelAllPlatoonInvitation();
            }
            for (size_t i = 1; i < words.size(); ++i) {
                squads->CancelPlatoonInvitation(words[i]);
            }
            break;
        case kPlatoonDisband:
            squads->RequestPlatoonDisband();
            break;
        case kPlatoonLeave:
            squads->RequestPlatoonLeave();
            break;
        default:
            break;
    }
    return kHandled;
}

// Looks for a name in the player's own squad and then in the platoon, and tells by its result
// where it was found. Without a squad of one's own the platoon is not searched at all.
ChatManagerLink::Membership ClientChatManager::FindSquadMember(const std::u16string& name,
                                                               GameObject*& avatar) {
    // Set before any return, so the caller never reads an old pointer when the result is kNone.
    avatar = nullptr;
    const ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    if (squads == nullptr || squads->GetOwnSquad() == nullptr) {
        return Membership::kNone;
    }
    // Assumed until the squad search fails; only then does the platoon search run and the value
    // change. A player found by the first search is therefore reported as a squad member.
    Membership membership = Membership::kSquad;
    SquadMember* member = squads->FindSquadMemberByName(name);
    if (member == nullptr) {
        member = squads->FindPlatoonMemberByName(name);
        membership = Membership::kPlatoon;
    }
    if (member == nullptr) {
        return Membership::kNone;
    }
    // The cast is not checked at run time: it relies on the handler's members being
    // ClientSquadMember objects.
    avatar = static_cast<ClientSquadMember*>(member)->GetAvatar(false);
    return membership;
}

// Brings two places on the screen up to date: the primary chat overlay and the active-item strip.
// Without an overlay, a session or an avatar it returns early, and both keep what they show.
void ClientChatManager::RefreshSquadLabel() {
    SessionFace* game = HUDSession();
    if (mPrimary == nullptr || game == nullptr || game->GetPlayerAvatar() == nullptr) {
        return;
    }
    const ClientSquadHandler* squads = ClientSquadHandler::GetInstance();
    // A missing squad handler counts as not leading, so the label is still set and no old standing
    // remains.
    mPrimary->SetLFSLabel(squads != nullptr && squads->IsLocalSquadLeader());
    // The active-item strip's box words its label and tooltip by the same
    // standing.
    const Avatar* avatar = game->PlayerAvatar();
    if (auto* strip = mHud != nullptr
                          ? mHud->GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems)
                          : nullptr;
        strip != nullptr && avatar != nullptr) {
        // The strip follows the avatar's search state, where any value but 0 counts as looking;
        // the leadership asked for above plays no part in it.
        strip->SetLookingForSquad(avatar->GetSearchState() != 0);
    }
}
