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
#include "knclient/game/view/CameraManager.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/squads/TacticsLayer.h"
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
// In seconds, while the hold time is in milliseconds; ShowLongMessage passes both to the same
// call.
constexpr float kMessageFadeSeconds = 1.0f;
// How long an emoting player's name blinks.
constexpr uint32_t kEmoteBlinkMilliseconds = 1000;
constexpr uint32_t kMessageHoldMilliseconds = 3000;
constexpr uint32_t kCavernKillEventMilliseconds = 2000;
// Id of the timed event that follows a cavern kill; the game object is given as its receiver.
constexpr int kEventCavernKill = 8;

// Codes of GenericActionMessage as the server sends them, so the values are fixed. The three lock
// codes must stay consecutive, because OnReceive uses their distance from kMissileLock as an array
// index.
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
// Passed to the host as a camera mode number when the server starts the death camera.
constexpr int32_t kDeathCameraMode = 3;
// The world session's flag of a disconnect the server announced.
constexpr uint32_t kConnectionDisconnectExpected = 0x20;

}  // namespace FILE_LOCAL
}  // namespace

// Heading from one point to the other on the ground plane; height plays no part. Zero lies along
// positive x.
int32_t KorvaneGameFeedback::HudAngle(const Vector3d& from, const Vector3d& to) {
    const double angle =
        std::atan2(static_cast<double>(to.y) - from.y, static_cast<double>(to.x) - from.x);
    // A quarter turn is about 1.5708 radians, times 2607.5945 gives 4096. The result runs from
    // -8192 to 8192 and is not wrapped to positive values.
    return static_cast<int32_t>(std::lround(angle * FILE_LOCAL::kHudAngleUnitsPerRadian));
}

// Shows the direction of a hit on the player; hints about other targets are ignored.
void GameMessageReceiver::OnReceive(const HitHint& message) {
    if (mGame.mHud == nullptr || mGame.mPlayerObject == nullptr ||
        mGame.mPlayerObject->GetGuid() != message.mTargetGuid) {
        return;
    }
    // A shooter we do not know gives no direction: the hint is dropped, as
    // every notice on an unknown object is.
    GameObject* shooter = mGame.FindObjectByGuid(message.mShooterGuid);
    if (shooter == nullptr) {
        return;
    }
    // The heading runs from the shooter to the player, not the other way round. A shooter at (0,
    // 0) and a player at (0, 10) give 4096.
    mGame.mHud->combat->ShowDamageMarker(
        message.mShooterGuid, KorvaneGameFeedback::kHitHintMagnitude,
        KorvaneGameFeedback::HudAngle(shooter->GetPosition(), mGame.mPlayerObject->GetPosition()),
        1);
}

void GameMessageReceiver::OnReceive(const EmoteMsg& message) {
    (void)mGame.Feedback().Emote(message.GetGuid(), message.GetEmote());
}

// Plays an emote on an avatar. False means the guid is not a known avatar or the emote number is
// out of range; true does not promise that anything was shown, since the client objects may be
// absent.
bool KorvaneGameFeedback::Emote(uint16_t guid, uint32_t emote) {
    GameObject* object = mGame.FindObjectByGuid(guid);
    if (object == nullptr || !object->IsKindOf(ObjectClassId::Avatar)) {
        return false;
    }
    // The number comes from the network, so it is checked before PlayEmote gets it.
    if (emote >= kEmoteCount) {
        klog::Debug("KorvaneGame", "Emote", "KorvaneGame::Emote(%d,%d): Invalid emote ID.",
                    static_cast<int>(guid), static_cast<int>(emote));
        return false;
    }
    if (mGame.mClientObjects != nullptr) {
        // The emoting player's name blinks for a second.
        mGame.mClientObjects->SoldierKitOf(*object).SetTalkTime(
            GameClock::Get()->now + FILE_LOCAL::kEmoteBlinkMilliseconds);
        // The second argument tells whether the emoting avatar is the player himself.
        mGame.mClientObjects->SoldierKitOf(*object).PlayEmote(emote, object == mGame.mPlayerObject);
    }
    return true;
}

void KorvaneGameFeedback::PlayErrorFeedbackSound() {
    if (mGame.mHost != nullptr) {
        mGame.mHost->PlaySound("interface_feedback_error.wav");
    }
}

// Carries out one numbered action. The links to music, HUD, host and world can each be absent, so
// a case checks those it uses and does nothing, or only part of its work, without them.
void GameMessageReceiver::OnReceive(const GenericActionMessage& message) {
    using namespace FILE_LOCAL;
    MusicManager* music = mGame.mSound.music;
    // Null while there is no player avatar. The cases that use it test it first, and ImprintPlayer
    // relies on that.
    auto* avatar = mGame.PlayerAvatar();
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
            if (mGame.mHud != nullptr) {
                // Both codes share this call: the test is true for the on code and false for the
                // off code.
                mGame.mHud->radar->SetStatusIcon(message.mCode == kStatusIconOn);
            }
            break;
        case kMissileLock:
        case kWaspLock:
        case kTrekLock: {
            static const char* const kKeys[] = {"@MissileIsLockedOnYou", "@WaspIsLockedOnYou",
                                                "@TrekIsLockedOnYou"};
            // kWaspLock is 8 and kMissileLock 7, so the index is 1 and picks the second key. The
            // order of the keys must follow the order of the codes.
            mGame.ShowHUDMessage(kKeys[message.mCode - kMissileLock]);
            if (mGame.mHost != nullptr) {
                mGame.mHost->PlaySound("is_targeted.wav");
            }
            break;
        }
        case kCaptureMusic:
            if (music != nullptr) {
                music->PlayEventMusic(1);
            }
            if (mGame.mHost != nullptr) {
                mGame.mHost->PlaySound("llu_capture.wav");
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
                // Scheduled after the count is raised, so the new count is in place when the event
                // fires two seconds later.
                mGame.mTimedEvents->AddTimedEvent(kEventCavernKill, kCavernKillEventMilliseconds, 0,
                                                  0, 0, (&mGame));
            }
            break;
        case kCavernCapture:
            if (avatar != nullptr) {
                avatar->SetCavernCaptures(avatar->GetCavernCaptures() + 1);
                // Tests for equality, not for at least, so captures beyond the requirement do not
                // bring the message up again. With a requirement of 5 it comes at the fifth
                // capture and not at the sixth.
                if (avatar->GetCavernCaptures() == avatar->GetBfmImprintCaptureRequirement()) {
                    const bool killsShort =
                        avatar->GetCavernKills() < avatar->GetBfmImprintCaptureRequirement();
                    mGame.Feedback().ShowLongMessage(killsShort ? "@CavernKillsCompleted_NeedCaps"
                                                                : "@BFMImprintReady");
                }
            }
            break;
        case kImprinted:
            // A repeated imprint action is ignored while the flag is set; otherwise it would show
            // the message again and schedule a second pair of timed events.
            if (avatar != nullptr && !avatar->TestAvatarFlag(Avatar::kImprinted)) {
                mGame.Feedback().ImprintPlayer();
            }
            break;
        case kNotImprinted:
            // The message is shown only if there was an imprint to lose.
            if (avatar != nullptr && avatar->TestAvatarFlag(Avatar::kImprinted)) {
                avatar->AssignAvatarFlag(Avatar::kImprinted, false);
                mGame.Feedback().ShowLongMessage("@BFMNotImprinted");
            }
            break;
        case kPurchaseTimersReset:
            if (avatar != nullptr) {
                avatar->ClearPurchaseTimers();
                mGame.PrintChatLine("@PurchaseTimersReset");
            }
            break;
        case kDeconstructFailedParent:
            mGame.Feedback().ReturnFromDeconstruction("@DeconstructionRequestFailed_HaveParent");
            break;
        case kDeconstructFailedGeneric:
            mGame.Feedback().ReturnFromDeconstruction("@DeconstructionRequestFailed_Generic");
            break;
        case kTrainingWarning:
            if (mGame.mHud != nullptr) {
                mGame.mHud->notices->ShowTrainingWarning();
            }
            break;
        case kSquadVoiceConnect:
            if (mGame.mWorld != nullptr) {
                mGame.mWorld->ConnectSquadVoice();
            }
            break;
        case kSquadVoiceStop:
            if (mGame.mWorld != nullptr) {
                mGame.mWorld->StopSquadVoice();
            }
            break;
        case kWelcomeDialog:
            if (mGame.mHud != nullptr) {
                mGame.mHud->notices->ShowWelcomeDialog();
            }
            break;
        case kDeathCamera:
            if (mGame.mHost != nullptr) {
                mGame.mHost->SetCameraMode(kDeathCameraMode);
            }
            // The camera mode goes through the host and the death through the client objects, so
            // either can happen without the other.
            if (mGame.mPlayerObject != nullptr && mGame.mClientObjects != nullptr) {
                mGame.mClientObjects->ObjectOf(*mGame.mPlayerObject).StartDeath();
            }
            break;
        case kVehicleLinkFirstOperation:
        case kVehicleLinkSecondOperation: {
            GameObject* seat =
                mGame.mPlayerObject != nullptr ? mGame.mPlayerObject->GetParent() : nullptr;
            // The action concerns the object linked to the vehicle the player sits in. On foot, or
            // in something that is not a vehicle, there is none and nothing runs.
            GameObject* linked =
                IsOfClass(seat, ObjectClassId::Vehicle) ? seat->GetLinkedObject() : nullptr;
            if (linked != nullptr && mGame.mClientObjects != nullptr) {
                const GameClock* clock = GameClock::Get();
                // The first code runs operation 0 and the second operation 1, timed from the
                // current game clock, or from 0 without a clock.
                mGame.mClientObjects->ObjectOf(*linked).RunTimedOperation(
                    message.mCode == kVehicleLinkFirstOperation ? 0 : 1,
                    clock != nullptr ? clock->now : 0);
            }
            break;
        }
        case kExpectDisconnect:
        case kUnexpectDisconnect:
            if (mGame.mHost != nullptr) {
                // The first code sets the flag and the second takes it back.
                mGame.mHost->SetWorldConnectionFlag(kConnectionDisconnectExpected,
                                                    message.mCode == kExpectDisconnect);
            }
            break;
        case kSquadChanged:
            // The squad finder's records and the tactical cells start again;
            // the server sends them anew.
            if (mGame.mSquadDefinitions != nullptr) {
                mGame.mSquadDefinitions->ClearState();
            }
            if (mGame.mTactics != nullptr) {
                mGame.mTactics->Clear();
            }
            break;
        case kRefreshDeployableIcons:
            mGame.DeployFeedback().RecolourOwnDeployableIcons();
            break;
        default:
            // Actions 46 and above are no action of this client.
            break;
    }
}

// Shows a message on the HUD and repeats it in the chat. The chat line does not depend on the HUD
// check here.
void KorvaneGameFeedback::ShowLongMessage(const char* key) {
    if (mGame.mHud != nullptr) {
        mGame.mHud->notices->DisplayMessage(key, FILE_LOCAL::kMessageFadeSeconds,
                                            FILE_LOCAL::kMessageHoldMilliseconds);
    }
    mGame.PrintChatLine(key);
}

// The caller must have checked that there is a player avatar and that it is not yet imprinted. The
// end is set up through timed events, so the function returns at once.
void KorvaneGameFeedback::ImprintPlayer() {
    auto* avatar = mGame.PlayerAvatar();
    avatar->AssignAvatarFlag(Avatar::kImprinted, true);
    ShowLongMessage("@BFMImprinted");
    GameProperties* game = mGame.GetGameProperties();
    // Without game properties the time is 0, which takes the short path below.
    const float seconds = game != nullptr ? game->bfmImprintTime : 0.0f;
    // Negative times are raised to 0 before the cast to unsigned, where they would not fit. A
    // setting of 7.5 seconds becomes 7500 ms.
    const auto time = static_cast<uint32_t>(std::lround(std::max(0.0f, seconds) * 1000.0f));
    // A short imprint ends without the warning before it.
    if (time <= kImprintWarningMilliseconds) {
        // Also keeps the subtraction in the other branch from wrapping: the times are unsigned,
        // and a shorter one would schedule the warning far in the future.
        mGame.mStateBits.Set(KorvaneGame::kBitImprintExpires);
    } else {
        // The warning comes kImprintWarningMilliseconds before the end. If that were 2000, an
        // imprint of 7500 ms would be warned at 5500.
        mGame.mTimedEvents->AddTimedEvent(KorvaneGame::kEventFlagOn,
                                          time - kImprintWarningMilliseconds, 0, 0, 0, (&mGame));
    }
    // Scheduled on both paths, so a short imprint gets its end event too.
    mGame.mTimedEvents->AddTimedEvent(KorvaneGame::kEventFlagOff, time, 0, 0, 0, (&mGame));
}

// Takes the player back after the server refused a deconstruction. The pending respawn is cleared
// and the reason printed whatever the camera does.
void KorvaneGameFeedback::ReturnFromDeconstruction(const char* key) {
    mGame.mStateBits.Clear(KorvaneGame::kBitRespawnPending);
    // Only the deconstruction's own view is left: a player already in first
    // person, or held in the forced external view, keeps his camera.
    const int32_t mode =
        mGame.mCameraManager != nullptr ? mGame.mCameraManager->GetMode() : CameraManager::kFree;
    if (mode != CameraManager::kFirstPerson && mode != CameraManager::kForcedExternal) {
        if (mGame.mHost != nullptr) {
            mGame.mHost->RestoreFirstPersonView();
        }
        // Seen from inside again: the player's own body is not drawn.
        GameObject* player = mGame.mPlayerObject;
        // A player with a parent, such as one seated in a vehicle, is left as he is; only a
        // free-standing body is hidden.
        if (player != nullptr && player->GetParent() == nullptr &&
            mGame.mClientObjects != nullptr) {
            mGame.mClientObjects->ObjectOf(*player).SetShown(false);
        }
    }
    mGame.PrintChatLine(key);
}
