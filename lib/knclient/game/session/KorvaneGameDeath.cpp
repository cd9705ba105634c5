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

void KorvaneGame::OnReceive(const AvatarDeadStateMessage& message) {
    mDeadState = static_cast<int32_t>(message.mState);
    const uint32_t valueA = message.mTimeA;
    const uint32_t delay = message.mTimeB;
    const bool mapShown = mHud != nullptr && mHud->map->IsOverheadMapOpen();
    switch (message.mState) {
        case FILE_LOCAL::kAlive: {
            if (mHud != nullptr) {
                mHud->combat->ShowDeathWindow(false, valueA, delay);
                mHud->map->LeaveRespawnMode();
                auto* avatar = PlayerAvatar();
                const bool keepMap =
                    avatar != nullptr && avatar->TestAvatarFlag(FILE_LOCAL::kAvatarFlagKeepMap);
                if (mapShown && !keepMap) {
                    mHud->map->ToggleOverheadMap(false);
                }
            }
            if (message.mRestorePlayer != 0 && mPlayerObject != nullptr &&
                mClientObjects != nullptr) {
                mClientObjects->ObjectOf(*mPlayerObject).EndDeconstructionLook();
            }
            break;
        }
        case FILE_LOCAL::kDead:
            if (mHud != nullptr) {
                if (mapShown) {
                    mHud->map->ToggleOverheadMap(false);
                }
                mHud->combat->ShowDeathWindow(true, valueA, delay);
            }
            break;
        case FILE_LOCAL::kReleased: {
            if (mHud != nullptr) {
                mHud->combat->ShowDeathWindow(false, valueA, delay);
                if (!mapShown) {
                    mHud->map->ToggleOverheadMap(false);
                }
                const Vector3d position(message.mPosition[0], message.mPosition[1],
                                        message.mPosition[2]);
                mHud->map->ShowRespawnDisplay(position, message.mMapValue, delay);
            }
            const bool pending =
                GetPlayerAvatar() != nullptr && mStateBits.Test(kBitRespawnPending);
            if (!pending && delay != 0) {
                PrintChatLine(
                    KeyWithArguments("@RespawnDelayMessage", {std::to_string(delay / 1000)}));
            }
            break;
        }
        case FILE_LOCAL::kRespawnChoice:
            if (mHud != nullptr) {
                if (!mapShown) {
                    mHud->map->ToggleOverheadMap(false);
                }
                mHud->map->ShowRespawnChoice(valueA, delay);
            }
            break;
        default:
            break;
    }
    mStateBits.Set(kBitDeadState);
}

void KorvaneGame::RequestRelease() {
    KorvaneComm* session = mHost != nullptr ? mHost->GetWorldSession() : nullptr;
    if (mPlayerObject != nullptr && session != nullptr) {
        session->SendReleaseAvatarRequest();
    }
}

void KorvaneGame::RequestSpawn(uint32_t value1, uint16_t value2, uint32_t value4) {
    KorvaneComm* session = mHost != nullptr ? mHost->GetWorldSession() : nullptr;
    if (session != nullptr) {
        session->SendSpawnRequest(value1, value2, value4);
    }
}

bool KorvaneGame::IsSpawnOptionAllowed(uint32_t option) const {
    // The option comes from the map's respawn controls, which take it from
    // server data: a bit position beyond the set answers false.
    if (option >= kSpawnOptionCount) {
        return false;
    }
    auto* avatar = PlayerAvatar();
    if (mStateBits.Test(kBitOffline) || (avatar != nullptr && avatar->IsTraining())) {
        return true;
    }
    // Spawn options 1 and 2 are closed to heavy armour while a respawn waits.
    if ((option == 1 || option == 2) && mStateBits.Test(kBitRespawnPending) && avatar != nullptr &&
        avatar->GetArmorType() == ArmorProperties::kHeavyArmor) {
        return false;
    }
    return (mSpawnOptions >> option & 1u) != 0;
}

bool KorvaneGame::SetSpawnOption(uint32_t option, bool on) {
    if (option >= kSpawnOptionCount) {
        LogError("KorvaneGame", "SetSpawnOption: option %u is out of range", option);
        return false;
    }
    const uint32_t bit = 1u << option;
    mSpawnOptions = on ? (mSpawnOptions | bit) : (mSpawnOptions & ~bit);
    return true;
}

void KorvaneGame::SetActionProgress(uint16_t guid, bool show, uint32_t type) {
    if (mHud != nullptr) {
        mHud->player->ShowActionProgressBar(show, static_cast<int32_t>(type));
    }
    mStateBits.Set(kBitActionBar, show);
    SetActionBarObject(FindObjectByGuid(guid));
}

bool KorvaneGame::UncloakPlayer() {
    GameObject* avatar = GetPlayerAvatar();
    if (avatar == nullptr || avatar->GetParent() != nullptr) {
        return false;
    }
    avatar->Uncloak();
    return true;
}

void KorvaneGame::SetChatSilenced(bool on) {
    if (mStateBits.Test(kBitChatSilenced) == on) {
        return;
    }
    mStateBits.Set(kBitChatSilenced, on);
    if (mHud == nullptr) {
        return;
    }
    // A backslash and the colour text make the chat's colour escape.
    ChatMsg message;
    message.mChatType = FILE_LOCAL::kSystemChatType;
    message.SetText(
        "\\" + mHud->chat->GetColorText(FILE_LOCAL::kSilenceColorSlot) +
        mHud->chat->LocalizeGameText(on ? "@command_silence_on" : "@command_silence_off"));
    mHud->chat->DisplayIncomingChat(message);
}

void KorvaneGame::OnReceive(const AvatarGrenadeStateMessage& message) {
    GameObject* object = FindObjectByGuid(message.mObjectGuid);
    if (IsOfClass(object, ObjectClassId::Avatar)) {
        static_cast<Avatar*>(object)->SetStance(static_cast<int32_t>(message.mState));
    }
}

void KorvaneGame::UpdateMusicVariant() {
    bool on = false;
    GameObject* avatar = GetPlayerAvatar();
    if (avatar != nullptr && mClientObjects != nullptr) {
        GameObject* seat = avatar->GetParent();
        GameObject* last = mClientObjects->SoldierOf(*avatar).GetLastVehicle();
        on = (IsOfClass(seat, ObjectClassId::Vehicle) &&
              mClientObjects->VehicleOf(*seat).GetVehicleKind() == kOrbitalShuttleKind) ||
             (!mClientObjects->ObjectOf(*avatar).IsOutside() && last != nullptr &&
              mClientObjects->ObjectOf(*last).TestClientFlags(FILE_LOCAL::kVariantVehicleFlag));
    }
    if (mSound.music != nullptr) {
        mSound.music->SetSanctuaryVariant(on);
    }
}
