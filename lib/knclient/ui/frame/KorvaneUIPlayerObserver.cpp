// The client UI module's observer of the player's object.  It follows the game
// session's player avatar (its parent, its state, its destruction) and keeps
// the camera's first- and third-person state in line with it.
#include "knclient/ui/frame/KorvaneUIPlayerObserver.h"

#include <array>

#include "core/FileLocal.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

// What the observer hears of the player avatar itself.
constexpr std::array<uint32_t, 5> kPlayerAvatarCodes = {
    GameObject_ParentChanged, GameObject_Destroyed, Avatar_ChargingModuleChanged,
    Avatar_ImprintingChanged, Avatar_ImplantStateChanged};

// Camera modes the observer sets: first person, and the orbit around the
// place of death.
constexpr int32_t kFirstPersonCamera = 1;
constexpr int32_t kDeathCamera = 3;
// Both external-view distances while the avatar charges a module or
// imprints.
constexpr float kBusyCameraDistance = 5.0f;

// The kind test has to come first, because the static_cast is valid only for an object that really
// is an Avatar. Any other kind counts as not busy.
bool IsChargingOrImprinting(const GameObject& object) {
    if (!object.IsKindOf(ObjectClassId::Avatar)) {
        return false;
    }
    const auto& avatar = static_cast<const Avatar&>(object);
    return avatar.TestAvatarFlag(Avatar::kChargingModule) ||
           avatar.TestAvatarFlag(Avatar::kImprinting);
}

}  // namespace FILE_LOCAL
}  // namespace

// Costs little when nothing has changed: the same manager as last time, or none both times,
// returns at once. Otherwise it drops what it held of the old manager and subscribes to the new
// one.
void KorvaneUIPlayerObserver::FollowPlayerObject() {
    GameObjectManager* objects =
        mUI.mSessions != nullptr ? mUI.mSessions->GetObjectManager() : nullptr;
    if (objects == mFollowedObjects) {
        return;
    }
    // The session's manager went (its objects took their subscriptions
    // with them) or another one took its place.
    if (mFollowedObjects != nullptr) {
        ForgetSubscription(nullptr, Game_PlayerAvatarChanged);
    }
    // The old avatar is let go without unsubscribing, since the manager that held those
    // subscriptions may no longer exist.
    mPlayerAvatar = nullptr;
    // Set before the chosen player is handed on below: WatchPlayerAvatar does nothing while this
    // is null, so the avatar would be taken up without any subscriptions.
    mFollowedObjects = objects;
    if (objects == nullptr) {
        return;
    }
    (void)objects->AddCodeObserver(this, Game_PlayerAvatarChanged);
    // A player chosen before the manager was followed is taken up now.
    if (GameObject* player = mUI.mSessions->GetPlayerObject()) {
        // A player already present is passed through OnMessage as if it had just been announced,
        // so both cases share one path. The message lives on the stack and lasts for this call.
        GameObjectMessage chosen(Game_PlayerAvatarChanged, player);
        OnMessage(&chosen);
    }
}

void KorvaneUIPlayerObserver::StopFollowingPlayerObject() {
    GameObjectManager* objects =
        mUI.mSessions != nullptr ? mUI.mSessions->GetObjectManager() : nullptr;
    // Observers are removed only while the session still reports the manager that was followed. If
    // it reports another or none, the stored pointer may be stale and is compared but not used.
    if (mFollowedObjects != nullptr && objects == mFollowedObjects) {
        // Runs before mFollowedObjects is cleared, as WatchPlayerAvatar needs it to reach the
        // manager.
        WatchPlayerAvatar(mPlayerAvatar, false);
        objects->RemoveCodeObserver(this, Game_PlayerAvatarChanged);
    }
    ForgetSubscription(nullptr, Game_PlayerAvatarChanged);
    mPlayerAvatar = nullptr;
    mFollowedObjects = nullptr;
}

// Adding and removing walk the same code list, so each subscription made for an avatar has its
// matching removal. A new code belongs in that list, with a case in OnMessage.
void KorvaneUIPlayerObserver::WatchPlayerAvatar(GameObject* avatar, bool on) {
    if (avatar == nullptr || mFollowedObjects == nullptr) {
        return;
    }
    for (const uint32_t code : FILE_LOCAL::kPlayerAvatarCodes) {
        if (on) {
            mFollowedObjects->AddObjectObserver(this, avatar, code);
        } else {
            mFollowedObjects->RemoveObjectObserver(this, avatar, code);
        }
    }
}

void KorvaneUIPlayerObserver::NotifyObjectChanged(GameObjectMessage* message) {
    OnMessage(message);
}

// Every avatar message is acted on only when its subject is the watched avatar. A null subject is
// ignored there, but for Game_PlayerAvatarChanged it is passed on and means that no avatar is
// played.
void KorvaneUIPlayerObserver::OnMessage(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    GameObject* subject = message->mSubject;
    switch (message->mCode) {
        case Game_PlayerAvatarChanged:
            OnPlayerObjectChanged(subject);
            return;
        case GameObject_Destroyed:
            if (mUI.mSessions != nullptr && subject != nullptr && subject == mPlayerAvatar) {
                mUI.mSessions->SetCameraMode(FILE_LOCAL::kDeathCamera);
            }
            return;
        case GameObject_ParentChanged: {
            if (subject == nullptr || subject != mPlayerAvatar) {
                return;
            }
            GameObject* parent = subject->GetParent();
            if (parent != nullptr && parent->IsKindOf(ObjectClassId::Vehicle)) {
                // Inside a vehicle the session decides whether an outside view is allowed; without
                // a session it is. The lock is always set to the opposite, so the two flags agree
                // before the updates below run.
                const bool allowed =
                    mUI.mSessions == nullptr || mUI.mSessions->AllowsExternalView(*parent);
                mUI.mThirdPersonAllowed = allowed;
                mUI.mThirdPersonLock = !allowed;
            } else {
                mUI.mThirdPersonAllowed = true;
                mUI.mThirdPersonLock = false;
            }
            mUI.UpdateControlMode();
            mUI.UpdateCameraMode();
            return;
        }
        // Both codes share one handler because it reads the two flags afresh. If imprinting ends
        // while a module is still charging, the avatar stays busy and the camera keeps its short
        // distance.
        case Avatar_ImprintingChanged:
        case Avatar_ChargingModuleChanged:
            if (subject == nullptr || subject != mPlayerAvatar) {
                return;
            }
            if (FILE_LOCAL::IsChargingOrImprinting(*subject)) {
                mUI.mThirdPersonAllowed = false;
                if (mUI.mSessions != nullptr) {
                    mUI.mSessions->SetCameraDistances(FILE_LOCAL::kBusyCameraDistance);
                }
            } else {
                mUI.mThirdPersonAllowed = true;
                if (mUI.mSessions != nullptr) {
                    mUI.mSessions->RestoreCameraDistances();
                }
            }
            mUI.UpdateCameraMode();
            return;
        case Avatar_ImplantStateChanged:
            if (subject != nullptr && subject == mPlayerAvatar) {
                mUI.UpdateCameraMode();
            }
            return;
        default:
            return;
    }
}

// The old avatar is unwatched first, so announcing the same avatar twice does not leave it with
// double subscriptions. An object that is null or no Avatar leaves nothing watched and the camera
// mode as it was, but the control mode is still updated.
void KorvaneUIPlayerObserver::OnPlayerObjectChanged(GameObject* object) {
    if (mPlayerAvatar != nullptr) {
        WatchPlayerAvatar(mPlayerAvatar, false);
        mPlayerAvatar = nullptr;
        // The old soldier's screens close with him.
        if (mUI.mHud != nullptr) {
            mUI.mHud->CloseAllObjectViews();
        }
    }
    if (object != nullptr && object->IsKindOf(ObjectClassId::Avatar)) {
        mPlayerAvatar = object;
        WatchPlayerAvatar(object, true);
        if (mUI.mSessions != nullptr) {
            // An avatar may already be destroyed when it is taken up. Its destruction message
            // would then have come before the subscription, so the death camera is set here as
            // well.
            if (object->IsDestroyed()) {
                mUI.mSessions->SetCameraMode(FILE_LOCAL::kDeathCamera);
            } else {
                mUI.mSessions->SetCameraMode(FILE_LOCAL::kFirstPersonCamera);
                mUI.mThirdPersonRequest = false;
            }
        }
    }
    mUI.UpdateControlMode();
}
