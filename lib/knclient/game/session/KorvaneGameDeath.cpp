// The player's own state: the death and respawn sequence the server drives,
// the spawn choices the respawn screens may offer, the release and spawn
// requests, the action progress bar and the chat silence switch.
#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/math/Vector3d.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/sound/MusicManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/ArmorProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

// Moves the HUD between the living, dead, released and respawn-choice displays as the server
// reports each state, and answers which spawn options are open from a set of bits. The release and
// spawn requests only send; they change no local state, so the displays follow the next state
// message. Chat silence and the action bar keep their flags in the game's shared state bits. The
// music variant is worked out afresh on each call from the avatar's seat, its last vehicle and
// whether it is indoors.
enum DeadState : uint32_t { kAlive = 0, kDead = 1, kReleased = 2, kRespawnChoice = 3 };

// An avatar with this flag keeps the overhead map open when it lives again.
constexpr uint32_t kAvatarFlagKeepMap = 24;
// The flag of a vehicle whose riders keep the sanctuary music variant
// indoors after leaving it (the orbital shuttle's kind keeps it inside).
constexpr uint32_t kVariantVehicleFlag = 0x20;
// The silence notice is a system line in the colour of slot 10.
constexpr uint32_t kSystemChatType = 227;
constexpr int32_t kSilenceColorSlot = 10;

}  // namespace FILE_LOCAL
}  // namespace

void GameMessageReceiver::OnReceive(const AvatarDeadStateMessage& message) {
    // The state is stored before the switch, so a value outside the four known ones is still kept
    // although no display changes for it.
    mGame.mDeadState = static_cast<int32_t>(message.mState);
    const uint32_t valueA = message.mTimeA;
    const uint32_t delay = message.mTimeB;
    // Read once, before the branches touch the map. ToggleOverheadMap flips the map, so each
    // branch calls it only when this value shows the map in the wrong state; an unconditional call
    // would close a map that should open.
    const bool mapShown = mGame.mHud != nullptr && mGame.mHud->map->IsOverheadMapOpen();
    switch (message.mState) {
        case FILE_LOCAL::kAlive: {
            if (mGame.mHud != nullptr) {
                mGame.mHud->combat->ShowDeathWindow(false, valueA, delay);
                mGame.mHud->map->LeaveRespawnMode();
                auto* avatar = mGame.PlayerAvatar();
                const bool keepMap =
                    avatar != nullptr && avatar->TestAvatarFlag(FILE_LOCAL::kAvatarFlagKeepMap);
                // The map closes on revival only if it was open and the avatar lacks the keep
                // flag. With no avatar the flag counts as unset, so an open map closes.
                if (mapShown && !keepMap) {
                    mGame.mHud->map->ToggleOverheadMap(false);
                }
            }
            // Ending the deconstruction look depends on the message's own flag and needs no HUD.
            if (message.mRestorePlayer != 0 && mGame.mPlayerObject != nullptr &&
                mGame.mClientObjects != nullptr) {
                mGame.mClientObjects->ObjectOf(*mGame.mPlayerObject).EndDeconstructionLook();
            }
            break;
        }
        case FILE_LOCAL::kDead:
            if (mGame.mHud != nullptr) {
                // The overhead map is closed first, then the death window is shown.
                if (mapShown) {
                    mGame.mHud->map->ToggleOverheadMap(false);
                }
                mGame.mHud->combat->ShowDeathWindow(true, valueA, delay);
            }
            break;
        case FILE_LOCAL::kReleased: {
            if (mGame.mHud != nullptr) {
                mGame.mHud->combat->ShowDeathWindow(false, valueA, delay);
                // The respawn display lives on the overhead map, so a closed map is opened before
                // the display is set up.
                if (!mapShown) {
                    mGame.mHud->map->ToggleOverheadMap(false);
                }
                const Vector3d position(message.mPosition[0], message.mPosition[1],
                                        message.mPosition[2]);
                mGame.mHud->map->ShowRespawnDisplay(position, message.mMapValue, delay);
            }
            const bool pending = mGame.GetPlayerAvatar() != nullptr &&
                                 mGame.mStateBits.Test(KorvaneGame::kBitRespawnPending);
            // The wait is announced only when no respawn is already pending and there is a delay
            // to speak of.
            if (!pending && delay != 0) {
                // The delay is divided by 1000 and the remainder dropped: 12500 prints 12, and 500
                // prints 0.
                mGame.PrintChatLine(KorvaneGame::KeyWithArguments("@RespawnDelayMessage",
                                                                  {std::to_string(delay / 1000)}));
            }
            break;
        }
        case FILE_LOCAL::kRespawnChoice:
            if (mGame.mHud != nullptr) {
                // As after a release, the map must be open before the choice is shown on it.
                if (!mapShown) {
                    mGame.mHud->map->ToggleOverheadMap(false);
                }
                mGame.mHud->map->ShowRespawnChoice(valueA, delay);
            }
            break;
        default:
            break;
    }
    // Set after every state, kAlive included, so the bit does not mean that the player is dead;
    // mDeadState tells that.
    mGame.mStateBits.Set(KorvaneGame::kBitDeadState);
}

void KorvaneGameRespawn::RequestRelease() {
    KorvaneComm* session = mGame.mHost != nullptr ? mGame.mHost->GetWorldSession() : nullptr;
    // A release needs a player object as well as a session, whereas RequestSpawn below needs only
    // the session. Without them the request is dropped silently.
    if (mGame.mPlayerObject != nullptr && session != nullptr) {
        session->SendReleaseAvatarRequest();
    }
}

void KorvaneGameRespawn::RequestSpawn(uint32_t value1, uint16_t value2, uint32_t value4) {
    KorvaneComm* session = mGame.mHost != nullptr ? mGame.mHost->GetWorldSession() : nullptr;
    if (session != nullptr) {
        session->SendSpawnRequest(value1, value2, value4);
    }
}

bool KorvaneGameRespawn::IsSpawnOptionAllowed(uint32_t option) const {
    // The option comes from the map's respawn controls, which take it from
    // server data: a bit position beyond the set answers false.
    if (option >= kSpawnOptionCount) {
        return false;
    }
    auto* avatar = mGame.PlayerAvatar();
    // Offline play and training open each option within range without looking at the option bits.
    // This comes before the heavy armour rule, so that rule does not apply there.
    if (mGame.mStateBits.Test(KorvaneGame::kBitOffline) ||
        (avatar != nullptr && avatar->IsTraining())) {
        return true;
    }
    // Spawn options 1 and 2 are closed to heavy armour while a respawn waits.
    if ((option == 1 || option == 2) && mGame.mStateBits.Test(KorvaneGame::kBitRespawnPending) &&
        avatar != nullptr && avatar->GetArmorType() == ArmorProperties::kHeavyArmor) {
        return false;
    }
    // The shift brings the option's bit to the lowest place. With mSpawnOptions at 6, option 2
    // gives 1 and is allowed, while option 3 gives 0 and is refused.
    return (mSpawnOptions >> option & 1u) != 0;
}

bool KorvaneGameRespawn::SetSpawnOption(uint32_t option, bool on) {
    if (option >= kSpawnOptionCount) {
        KorvaneGame::LogError("KorvaneGame", "SetSpawnOption: option %u is out of range", option);
        return false;
    }
    // Option 3 gives the bit 8, which is then added or cleared with the others untouched.
    // kSpawnOptionCount must not exceed 32, since shifting a 32-bit value by its full width is
    // undefined.
    const uint32_t bit = 1u << option;
    mSpawnOptions = on ? (mSpawnOptions | bit) : (mSpawnOptions & ~bit);
    return true;
}

void KorvaneGameActionBar::SetActionProgress(uint16_t guid, bool show, uint32_t type) {
    if (mGame.mHud != nullptr) {
        mGame.mHud->player->ShowActionProgressBar(show, static_cast<int32_t>(type));
    }
    mGame.mStateBits.Set(KorvaneGame::kBitActionBar, show);
    // The object is set even when the bar is being hidden, and becomes null when the guid is not
    // found.
    SetActionBarObject(mGame.FindObjectByGuid(guid));
}

bool KorvaneGameRespawn::UncloakPlayer() {
    GameObject* avatar = mGame.GetPlayerAvatar();
    // An avatar that has a parent, such as one seated in a vehicle, is refused; false tells the
    // caller that nothing was uncloaked.
    if (avatar == nullptr || avatar->GetParent() != nullptr) {
        return false;
    }
    avatar->Uncloak();
    return true;
}

void KorvaneGameRespawn::SetChatSilenced(bool on) {
    // Asking for the state already in force ends here, so the chat does not repeat the notice.
    if (mGame.mStateBits.Test(kBitChatSilenced) == on) {
        return;
    }
    // The flag changes even without a HUD; only the notice is left out then.
    mGame.mStateBits.Set(kBitChatSilenced, on);
    if (mGame.mHud == nullptr) {
        return;
    }
    // A backslash and the colour text make the chat's colour escape.
    ChatMsg message;
    message.mChatType = FILE_LOCAL::kSystemChatType;
    message.SetText(
        "\\" + mGame.mHud->chat->GetColorText(FILE_LOCAL::kSilenceColorSlot) +
        mGame.mHud->chat->LocalizeGameText(on ? "@command_silence_on" : "@command_silence_off"));
    mGame.mHud->chat->DisplayIncomingChat(message);
}

void GameMessageReceiver::OnReceive(const AvatarGrenadeStateMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mObjectGuid);
    // The class test must come first, because the static cast checks nothing itself.
    if (IsOfClass(object, ObjectClassId::Avatar)) {
        static_cast<Avatar*>(object)->SetStance(static_cast<int32_t>(message.mState));
    }
}

void KorvaneGameFrame::UpdateMusicVariant() {
    bool on = false;
    GameObject* avatar = mGame.GetPlayerAvatar();
    if (avatar != nullptr && mGame.mClientObjects != nullptr) {
        GameObject* seat = avatar->GetParent();
        GameObject* last = mGame.mClientObjects->SoldierOf(*avatar).GetLastVehicle();
        // Two ways turn the variant on: sitting in a vehicle of the shuttle kind, or being indoors
        // with a last vehicle that carries the flag. An avatar on foot outside gets neither.
        on = (IsOfClass(seat, ObjectClassId::Vehicle) &&
              mGame.mClientObjects->VehicleOf(*seat).GetVehicleKind() ==
                  KorvaneGame::kOrbitalShuttleKind) ||
             (!mGame.mClientObjects->ObjectOf(*avatar).IsOutside() && last != nullptr &&
              mGame.mClientObjects->ObjectOf(*last).TestClientFlags(
                  FILE_LOCAL::kVariantVehicleFlag));
    }
    if (mGame.mSound.music != nullptr) {
        // The value is sent even when there is no avatar, so a variant left on is switched off.
        mGame.mSound.music->SetSanctuaryVariant(on);
    }
}

bool KorvaneGameRespawn::IsCommandChatSilenced() const {
    // Reads the same bit that SetChatSilenced writes.
    return mGame.TestStateBit(kBitChatSilenced);
}
