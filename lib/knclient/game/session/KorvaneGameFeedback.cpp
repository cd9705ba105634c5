// Combat feedback and the server's numbered one-shot actions: hit hints,
// emotes, lock-on warnings, music cues, battle-frame imprints and the
// refusals of a deconstruction request.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/TimedEvent.h"
#include "core/diagnostics/Log.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/sound/MusicManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

// 16,384 HUD angle units a turn. Kept in double: core's float form of the
// same scale rounds some headings to the neighbouring unit.
constexpr double kHudAngleUnitsPerRadian = 2607.5945;
constexpr float kMessageFadeSeconds = 1.0f;
// How long an emoting player's name blinks.
constexpr uint32_t kEmoteBlinkMilliseconds = 1000;
constexpr uint32_t kMessageHoldMilliseconds = 3000;
constexpr uint32_t kCavernKillEventMilliseconds = 2000;
constexpr int kEventCavernKill = 8;

enum GenericAction : uint32_t {
    kBeginCombat = 0,
    kEndCombat = 1,
    kEndBaseAlert = 2,
    kStatusIconOn = 3,
    kStatusIconOff = 4,
    kSquadVoiceConnect = 5,
    kSquadVoiceStop = 6,
    kMissileLock = 7,
    kWaspLock = 8,
    kTrekLock = 9,
    kCaptureMusic = 12,
    kEventMusic2 = 13,
    kWelcomeDialog = 14,
    kCavernKill = 22,
    kCavernCapture = 23,
    kImprinted = 24,
    kNotImprinted = 25,
    kPurchaseTimersReset = 27,
    kDeathCamera = 31,
    kDeconstructFailedParent = 32,
    kDeconstructFailedGeneric = 33,
    kVehicleLinkFirstOperation = 38,
    kVehicleLinkSecondOperation = 39,
    kExpectDisconnect = 41,
    kUnexpectDisconnect = 42,
    kTrainingWarning = 43,
    kSquadChanged = 44,
    kRefreshDeployableIcons = 45,
};
constexpr int32_t kDeathCameraMode = 3;
// The world session's flag of a disconnect the server announced.
constexpr uint32_t kConnectionDisconnectExpected = 0x20;

}  // namespace FILE_LOCAL
}  // namespace

int32_t KorvaneGame::HudAngle(const Vector3d& from, const Vector3d& to) {
    const double angle =
        std::atan2(static_cast<double>(to.y) - from.y, static_cast<double>(to.x) - from.x);
    return static_cast<int32_t>(std::lround(angle * FILE_LOCAL::kHudAngleUnitsPerRadian));
}

void KorvaneGame::OnReceive(const HitHint& message) {
    if (mHud == nullptr || mPlayerObject == nullptr ||
        mPlayerObject->GetGuid() != message.mTargetGuid) {
        return;
    }
    GameObject* shooter = FindObjectByGuid(message.mShooterGuid);
    const int32_t angle =
        shooter != nullptr ? HudAngle(shooter->GetPosition(), mPlayerObject->GetPosition()) : 0;
    mHud->combat->ShowDamageMarker(message.mShooterGuid, kHitHintMagnitude, angle, 1);
}

void KorvaneGame::OnReceive(const EmoteMsg& message) {
    (void)Emote(message.GetGuid(), message.GetEmote());
}

bool KorvaneGame::Emote(uint16_t guid, uint32_t emote) {
    GameObject* object = FindObjectByGuid(guid);
    if (object == nullptr || !object->IsKindOf(ObjectClassId::Avatar)) {
        return false;
    }
    if (emote >= kEmoteCount) {
        klog::Debug("KorvaneGame", "Emote", "KorvaneGame::Emote(%d,%d): Invalid emote ID.",
                    static_cast<int>(guid), static_cast<int>(emote));
        return false;
    }
    if (mClientObjects != nullptr) {
        // The emoting player's name blinks for a second.
        mClientObjects->SoldierKitOf(*object).SetTalkTime(GameClock::Get()->now +
                                                          FILE_LOCAL::kEmoteBlinkMilliseconds);
        mClientObjects->SoldierKitOf(*object).PlayEmote(emote, object == mPlayerObject);
    }
    return true;
}

void KorvaneGame::PlayErrorFeedbackSound() {
    if (mHost != nullptr) {
        mHost->PlaySound("interface_feedback_error.wav");
    }
}

void KorvaneGame::OnReceive(const GenericActionMessage& message) {
    using namespace FILE_LOCAL;
    MusicManager* music = mSound.music;
    auto* avatar = PlayerAvatar();
    switch (message.mCode) {
        case kBeginCombat:
            if (music != nullptr) {
                music->BeginCombat();
            }
            break;
        case kEndCombat:
            if (music != nullptr) {
                music->EndCombat();
            }
            break;
        case kEndBaseAlert:
            if (music != nullptr) {
                music->EndBaseAlert();
            }
            break;
        case kStatusIconOn:
        case kStatusIconOff:
            if (mHud != nullptr) {
                mHud->radar->SetStatusIcon(message.mCode == kStatusIconOn);
            }
            break;
        case kMissileLock:
        case kWaspLock:
        case kTrekLock: {
            static const char* const kKeys[] = {"@MissileIsLockedOnYou", "@WaspIsLockedOnYou",
                                                "@TrekIsLockedOnYou"};
            ShowHUDMessage(kKeys[message.mCode - kMissileLock]);
            if (mHost != nullptr) {
                mHost->PlaySound("is_targeted.wav");
            }
            break;
        }
        case kCaptureMusic:
            if (music != nullptr) {
                music->PlayEventMusic(1);
            }
            if (mHost != nullptr) {
                mHost->PlaySound("llu_capture.wav");
            }
            break;
        case kEventMusic2:
            if (music != nullptr) {
                music->PlayEventMusic(2);
            }
            break;
        case kCavernKill:
            if (avatar != nullptr) {
                avatar->SetCavernKills(avatar->GetCavernKills() + 1);
                mTimedEvents->AddTimedEvent(kEventCavernKill, kCavernKillEventMilliseconds, 0, 0, 0,
                                            this);
            }
            break;
        case kCavernCapture:
            if (avatar != nullptr) {
                avatar->SetCavernCaptures(avatar->GetCavernCaptures() + 1);
                if (avatar->GetCavernCaptures() == avatar->GetBfmImprintCaptureRequirement()) {
                    const bool killsShort =
                        avatar->GetCavernKills() < avatar->GetBfmImprintCaptureRequirement();
                    ShowLongMessage(killsShort ? "@CavernKillsCompleted_NeedCaps"
                                               : "@BFMImprintReady");
                }
            }
            break;
        case kImprinted:
            if (avatar != nullptr && !avatar->TestAvatarFlag(Avatar::kImprinted)) {
                ImprintPlayer();
            }
            break;
        case kNotImprinted:
            if (avatar != nullptr && avatar->TestAvatarFlag(Avatar::kImprinted)) {
                avatar->AssignAvatarFlag(Avatar::kImprinted, false);
                ShowLongMessage("@BFMNotImprinted");
            }
            break;
        case kPurchaseTimersReset:
            if (avatar != nullptr) {
                avatar->ClearPurchaseTimers();
                PrintChatLine("@PurchaseTimersReset");
            }
            break;
        case kDeconstructFailedParent:
            ReturnFromDeconstruction("@DeconstructionRequestFailed_HaveParent");
            break;
        case kDeconstructFailedGeneric:
            ReturnFromDeconstruction("@DeconstructionRequestFailed_Generic");
            break;
        case kTrainingWarning:
            if (mHud != nullptr) {
                mHud->notices->ShowTrainingWarning();
            }
            break;
        case kSquadVoiceConnect:
            if (mWorld != nullptr) {
                mWorld->ConnectSquadVoice();
            }
            break;
        case kSquadVoiceStop:
            if (mWorld != nullptr) {
                mWorld->StopSquadVoice();
            }
            break;
        case kWelcomeDialog:
            if (mHud != nullptr) {
                mHud->notices->ShowWelcomeDialog();
            }
            break;
        case kDeathCamera:
            if (mHost != nullptr) {
                mHost->SetCameraMode(kDeathCameraMode);
            }
            if (mPlayerObject != nullptr && mClientObjects != nullptr) {
                mClientObjects->ObjectOf(*mPlayerObject).StartDeath();
            }
            break;
        case kVehicleLinkFirstOperation:
        case kVehicleLinkSecondOperation: {
            GameObject* seat = mPlayerObject != nullptr ? mPlayerObject->GetParent() : nullptr;
            GameObject* linked =
                IsOfClass(seat, ObjectClassId::Vehicle) ? seat->GetLinkedObject() : nullptr;
            if (linked != nullptr && mClientObjects != nullptr) {
                const GameClock* clock = GameClock::Get();
                mClientObjects->ObjectOf(*linked).RunTimedOperation(
                    message.mCode == kVehicleLinkFirstOperation ? 0 : 1,
                    clock != nullptr ? clock->now : 0);
            }
            break;
        }
        case kExpectDisconnect:
        case kUnexpectDisconnect:
            if (mHost != nullptr) {
                mHost->SetWorldConnectionFlag(kConnectionDisconnectExpected,
                                              message.mCode == kExpectDisconnect);
            }
            break;
        case kSquadChanged:
            if (mWorld != nullptr) {
                mWorld->AnnounceSquadChange();
            }
            break;
        case kRefreshDeployableIcons:
            RecolourOwnDeployableIcons();
            break;
        default:
            // Actions 46 and above are no action of this client.
            break;
    }
}

void KorvaneGame::ShowLongMessage(const char* key) {
    if (mHud != nullptr) {
        mHud->notices->DisplayMessage(key, FILE_LOCAL::kMessageFadeSeconds,
                                      FILE_LOCAL::kMessageHoldMilliseconds);
    }
    PrintChatLine(key);
}

void KorvaneGame::ImprintPlayer() {
    auto* avatar = PlayerAvatar();
    avatar->AssignAvatarFlag(Avatar::kImprinted, true);
    ShowLongMessage("@BFMImprinted");
    GameProperties* game = GetGameProperties();
    const float seconds = game != nullptr ? game->bfmImprintTime : 0.0f;
    const auto time = static_cast<uint32_t>(std::lround(std::max(0.0f, seconds) * 1000.0f));
    // A short imprint ends without the warning before it.
    if (time <= kImprintWarningMilliseconds) {
        mStateBits.Set(kBitImprintExpires);
    } else {
        mTimedEvents->AddTimedEvent(kEventFlagOn, time - kImprintWarningMilliseconds, 0, 0, 0,
                                    this);
    }
    mTimedEvents->AddTimedEvent(kEventFlagOff, time, 0, 0, 0, this);
}

void KorvaneGame::ReturnFromDeconstruction(const char* key) {
    mStateBits.Clear(kBitRespawnPending);
    if (mHost != nullptr) {
        mHost->RestoreFirstPersonView();
        mHost->PrintChat(key);
    }
}
