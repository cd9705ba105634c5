// The social chat commands beside friends, squads and platoons: replies,
// emotes, outfit membership and the benefit notices, the horn sound and the
// appearance toggles that open at battle rank 24.
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/WideText.h"
#include "knclient/game/parts/KorvaneGameFeedback.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/social/HUDOutfitPane.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/options/Settings.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {
namespace FILE_LOCAL {

// HandleReplyCommand turns a reply into one of the two tell types. The reply type 296 is only
// compared with the incoming type and is never returned.
constexpr int32_t kTypeTell = 32;
constexpr int32_t kTypeGMTell = 40;
constexpr int32_t kTypeGMReply = 296;
// FailRankKey spells this number out as its first case, so the two have to change together.
constexpr int32_t kTypeHideHelmet = 62;

// These values are compared with the type passed to HandleOutfitCommand, so each must stay equal
// to the number of its chat command.
enum OutfitCommand : int32_t {
    kOutfitCreate = 269,
    kOutfitCreateFromSquad = 270,
    kOutfitInvite = 271,
    kOutfitKick = 272,
    kOutfitAccept = 273,
    kOutfitReject = 274,
    kOutfitCancel = 275,
    kOutfitPromote = 276,
    kOutfitLeave = 277,
    kOutfitTest = 278,
    kBenefitPing = 279,
    kBenefitText = 280,
};

// The settings' option names of the switches these commands flip.
constexpr const char* kOptionHorns = "sound horns";
// FlipOption reads and writes a switch under the same name, so a changed spelling would lose touch
// with the stored setting.
constexpr const char* kOptionBenefitPing = "game outfit benefit ping";
constexpr const char* kOptionBenefitText = "game outfit benefit text";

// Flips a settings switch; false without settings.
bool FlipOption(const char* name, bool& now) {
    // Without settings the function leaves now untouched and returns false, by which the caller
    // knows not to announce a change.
    Settings* settings = Settings::PeekInstance();
    if (settings == nullptr) {
        return false;
    }
    // now receives the new state, not the old one: a switch that was off gives true, and the
    // caller words its message by that.
    now = !settings->GetBool(name);
    (void)settings->SetBool(name, now);
    return true;
}

// Picks the refusal text for a player whose battle rank is too low. Types 62, 63 and 64 have their
// own texts; any other type gets the earpiece text.
const char* FailRankKey(int32_t type) {
    switch (type) {
        case 62:
            return "@CMT_HIDE_HELMET_fail_rank";
        case 63:
            return "@CMT_TOGGLE_HAT_fail_rank";
        case 64:
            return "@CMT_TOGGLE_SHADES_fail_rank";
        default:
            return "@CMT_TOGGLE_EARPIECE_fail_rank";
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// True only if session, game host and connection are all there. A missing link counts as not
// connected, and the handlers that ask here then take their offline path.
bool ClientChatManager::IsWorldConnected() {
    SessionFace* game = HUDSession();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    return host != nullptr && host->IsWorldConnected();
}

// Has three ways out. A bare command opens a tell to the stored reply name, a message without a
// stored name gives a local error, and otherwise the message goes out as a tell with recipient
// filled in.
int32_t ClientChatManager::HandleReplyCommand(int32_t type, const Words& words,
                                              std::u16string& text, std::u16string& recipient) {
    using namespace FILE_LOCAL;
    // Tested before the reply name, so a bare command reaches StartTell even when no name is
    // stored.
    if (words.size() < 2) {
        StartTell(&mReplyName);
        return kHandled;
    }
    if (mReplyName.empty()) {
        // The error travels in text and is not displayed here; the local chat type goes with it.
        StringTable::GetInstance().CopyString("@CMT_REPLY_norecipient", text);
        return kChatTypeLocal;
    }
    // The client must be a game master's, and besides that either the command was the game
    // masters' reply or mGMMode is on. A plain reply with mGMMode on thus returns 40, while type
    // 296 on an ordinary client returns 32.
    const bool gm = GetGMClient() && (type == kTypeGMReply || mGMMode);
    JoinArguments(text, words, 1);
    // Works on the joined message, so it has to come after JoinArguments has filled text.
    SanitizeOutgoingText(text);
    recipient = mReplyName;
    return gm ? kTypeGMTell : kTypeTell;
}

// Always ends as kChatTypeLocal: the emote itself leaves as a message of its own or plays here,
// and text holds at most the usage line.
int32_t ClientChatManager::HandleEmoteCommand(int32_t type, const Words& words,
                                              std::u16string& text, std::u16string& recipient) {
    (void)type, (void)recipient;
    // Exactly one word must follow the command. No word or two words give -1, the same as a name
    // that is not found, and lead to the usage text.
    const int32_t emote = words.size() == 2 ? FindEmote(words[1]) : -1;
    if (emote < 0) {
        StringTable::GetInstance().CopyString("@CMT_EMOTE_usage", text);
        return kChatTypeLocal;
    }
    // Clears the text so that no typed words stay behind for the local return. The usage text
    // above is kept because that branch has already returned.
    text.clear();
    SessionFace* game = HUDSession();
    GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    if (avatar == nullptr) {
        return kChatTypeLocal;
    }
    if (IsWorldConnected()) {
        // Negative numbers were turned away above, so the cast to unsigned cannot wrap.
        EmoteMsg message(avatar->GetGuid(), static_cast<uint32_t>(emote));
        SendMessage(message);
    } else {
        // Offline play: the emote plays here as the server's echo would.
        (void)game->Feedback().Emote(avatar->GetGuid(), static_cast<uint32_t>(emote));
    }
    return kChatTypeLocal;
}

// Routes an outfit command to the outfit manager, the outfit pane or the settings. A target that
// is missing means the command does nothing, and the result is kHandled in every case.
int32_t ClientChatManager::HandleOutfitCommand(int32_t type, const Words& words,
                                               std::u16string& text, std::u16string& recipient) {
    using namespace FILE_LOCAL;
    (void)text, (void)recipient;
    // True when only the command word was typed. Usage texts depend on this alone and are shown
    // even if the manager or the pane is missing.
    const bool none = words.size() < 2;
    ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    HUDOutfitPane* pane =
        mHud != nullptr ? mHud->GetWindowAs<HUDOutfitPane>(HUDRole::kOutfitPane) : nullptr;
    switch (type) {
        case kOutfitCreate:
        case kOutfitCreateFromSquad:
            if (none) {
                DisplayLocalizedText(type == kOutfitCreate ? "@CMT_OUTFITCREATE_usage"
                                                           : "@CMT_OUTFITCREATEFROMSQUAD_usage");
            } else if (outfits != nullptr) {
                std::u16string name;
                // All words after the command form one name, so an outfit name may consist of
                // several words. The second argument of the request tells the two create commands
                // apart.
                JoinArguments(name, words, 1);
                outfits->RequestCreateOutfit(name, type == kOutfitCreateFromSquad);
            }
            break;
        case kOutfitInvite:
            if (none) {
                DisplayLocalizedText("@CMT_OUTFITINVITE_usage");
            } else if (outfits != nullptr && outfits->CanInvite()) {
                for (size_t i = 1; i < words.size(); ++i) {
                    outfits->RequestInvite(words[i]);
                }
            }
            break;
        case kOutfitKick:
            if (none) {
                DisplayLocalizedText("@CMT_OUTFITKICK_usage");
            } else if (pane != nullptr) {
                // The pane gets all names at once, without the command word. Stepping one past
                // begin() is valid because an empty list was caught by the usage test.
                pane->QueueKicks(Words(words.begin() + 1, words.end()));
            }
            break;
        case kOutfitAccept:
        case kOutfitReject:
            if (outfits != nullptr) {
                type == kOutfitAccept ? outfits->RequestAcceptInvitation()
                                      : outfits->RequestRejectInvitation();
            }
            break;
        case kOutfitCancel:
            if (outfits == nullptr) {
                break;
            }
            // A bare command cancels every invitation, and the loop below then has nothing to run
            // over. With two names only the loop acts and sends two requests.
            if (none) {
                outfits->RequestCancelInvitations();
            }
            for (size_t i = 1; i < words.size(); ++i) {
                outfits->RequestCancelInvitationByName(words[i]);
            }
            break;
        case kOutfitLeave:
            // Leaving goes through the pane's confirmation and not straight to the outfit manager,
            // so without a pane nothing is asked for.
            if (pane != nullptr) {
                pane->ConfirmLeave();
            }
            break;
        case kBenefitPing:
        case kBenefitText: {
            const bool ping = type == kBenefitPing;
            bool on = false;
            // The message depends on a successful flip, so without settings no change is
            // announced. FlipOption sets on to the new state, which picks the "on" or "off" text.
            if (FlipOption(ping ? kOptionBenefitPing : kOptionBenefitText, on)) {
                DisplayLocalizedText(ping ? (on ? "@benefitping_on" : "@benefitping_off")
                                          : (on ? "@benefittext_on" : "@benefittext_off"));
            }
            break;
        }
        case kOutfitPromote:
        case kOutfitTest:
        default:
            break;
    }
    return kHandled;
}

// Stores and announces the new state of the horn switch. Without settings it ends quietly, since
// there would be neither a state to read nor a place to write.
int32_t ClientChatManager::HandleSoundHornsCommand(int32_t type, const Words& words,
                                                   std::u16string& text,
                                                   std::u16string& recipient) {
    (void)type, (void)text, (void)recipient;
    Settings* settings = Settings::PeekInstance();
    if (settings == nullptr) {
        return kHandled;
    }
    // The current value goes in with the typed words, and the result is both written back and used
    // to choose the message.
    const bool on = ToggleWord(words, settings->GetBool(FILE_LOCAL::kOptionHorns));
    (void)settings->SetBool(FILE_LOCAL::kOptionHorns, on);
    DisplayLocalizedText(on ? "@CMT_SOUND_HORNS_on" : "@CMT_SOUND_HORNS_off");
    return kHandled;
}

// Checks avatar and rank first and the words last. A refusal returns kChatTypeLocal with empty
// text; a pass returns the type it was given.
int32_t ClientChatManager::HandleAppearanceToggleCommand(int32_t type, const Words& words,
                                                         std::u16string& text,
                                                         std::u16string& recipient) {
    (void)recipient;
    text.clear();
    SessionFace* game = HUDSession();
    const Avatar* avatar = game != nullptr ? game->PlayerAvatar() : nullptr;
    if (avatar == nullptr) {
        return kChatTypeLocal;
    }
    // The limit itself is refused: rank 23 gets the message for its command, rank 24 goes on.
    if (!IsBattleRankAbove23(avatar->GetBattleRank())) {
        DisplayLocalizedText(FILE_LOCAL::FailRankKey(type));
        return kChatTypeLocal;
    }
    // Only the helmet command takes arguments. The other toggles return here with empty text,
    // whatever else was typed.
    if (type != FILE_LOCAL::kTypeHideHelmet) {
        return type;
    }
    // The command word and at most one argument are allowed. The bare command is valid too.
    if (words.size() > 2) {
        DisplayLocalizedText("@CMT_HIDE_HELMET_usage");
        return kChatTypeLocal;
    }
    JoinArguments(text, words, 1);
    return type;
}
