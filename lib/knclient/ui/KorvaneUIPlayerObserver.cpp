// KorvaneUI: the observer of the player's object.  It follows the game
// session's player avatar (its parent, its state, its destruction) and keeps
// the camera's first- and third-person state in line with it.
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

// Only an Avatar has these flags, and the static_cast checks nothing at run time, so the kind test
// has to come first.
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

// Does nothing while the session still hands out the same manager, so repeated calls neither
// subscribe twice nor replay the player. A missing session counts as a null manager and ends the
// following.
void KorvaneUI::FollowPlayerObject() {
    GameObjectManager* objects = mSessions != nullptr ? mSessions->GetObjectManager() : nullptr;
    if (objects == mFollowedObjects) {
        return;
    }
    // The session's manager went (its objects took their subscriptions
    // with them) or another one took its place.
    if (mFollowedObjects != nullptr) {
        // The old manager may be gone already, so its pointer is compared but never called through
        // here.
        ForgetSubscription(nullptr, Game_PlayerAvatarChanged);
    }
    // Cleared without unsubscribing, because the avatar belonged to the old manager. If it stayed
    // set, the replay below would try to unwatch it through the new one.
    mPlayerAvatar = nullptr;
    // Set before the replay, since WatchPlayerAvatar subscribes through this pointer and returns
    // early while it is null.
    mFollowedObjects = objects;
    if (objects == nullptr) {
        return;
    }
    (void)objects->AddCodeObserver(this, Game_PlayerAvatarChanged);
    // A player chosen before the manager was followed is taken up now.
    if (GameObject* player = mSessions->GetPlayerObject()) {
        GameObjectMessage chosen(Game_PlayerAvatarChanged, player);
        OnMessage(&chosen);
    }
}

void KorvaneUI::StopFollowingPlayerObject() {
    GameObjectManager* objects = mSessions != nullptr ? mSessions->GetObjectManager() : nullptr;
    // Observers are removed only if the session still returns the followed manager; otherwise the
    // stored pointer may name one that no longer exists. The avatar goes first, while
    // mFollowedObjects is still set.
    if (mFollowedObjects != nullptr && objects == mFollowedObjects) {
        WatchPlayerAvatar(mPlayerAvatar, false);
        objects->RemoveCodeObserver(this, Game_PlayerAvatarChanged);
    }
    ForgetSubscription(nullptr, Game_PlayerAvatarChanged);
    mPlayerAvatar = nullptr;
    mFollowedObjects = nullptr;
}

void KorvaneUI::WatchPlayerAvatar(GameObject* avatar, bool on) {
    if (avatar == nullptr || mFollowedObjects == nullptr) {
        return;
    }
    // Adding and removing walk the same table, so a code added there is also unsubscribed.
    for (const uint32_t code : FILE_LOCAL::kPlayerAvatarCodes) {
        if (on) {
            mFollowedObjects->AddObjectObserver(this, avatar, code);
        } else {
            mFollowedObjects->RemoveObjectObserver(this, avatar, code);
        }
    }
}

void KorvaneUI::NotifyObjectChanged(GameObjectMessage* message) {
    OnMessage(message);
}

// Except for Game_PlayerAvatarChanged, which chooses the avatar, the handled codes act only when
// the subject is the current mPlayerAvatar. A late message about a former avatar therefore changes
// nothing.
void KorvaneUI::OnMessage(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    GameObject* subject = message->mSubject;
    switch (message->mCode) {
        case Game_PlayerAvatarChanged:
            OnPlayerObjectChanged(subject);
            return;
        case GameObject_Destroyed:
            // Only the camera changes on death. The avatar and its subscriptions are kept until
            // another player object arrives or the following ends.
            if (mSessions != nullptr && subject != nullptr && subject == mPlayerAvatar) {
                mSessions->SetCameraMode(FILE_LOCAL::kDeathCamera);
            }
            return;
        case GameObject_ParentChanged: {
            if (subject == nullptr || subject != mPlayerAvatar) {
                return;
            }
            GameObject* parent = subject->GetParent();
            if (parent != nullptr && parent->IsKindOf(ObjectClassId::Vehicle)) {
                // Without a session the external view counts as allowed. A vehicle that refuses it
                // gives allowed = false and lock = true; leaving that vehicle gives true and false
                // again.
                const bool allowed = mSessions == nullptr || mSessions->AllowsExternalView(*parent);
                mThirdPersonAllowed = allowed;
                mThirdPersonLock = !allowed;
            } else {
                mThirdPersonAllowed = true;
                mThirdPersonLock = false;
            }
            // A new parent can mean a new seat, which ControlModeOf turns into another mode: a
            // passenger seat with a weapon gives the gunner's, the same seat without one the
            // soldier's.
            UpdateControlMode();
            UpdateCameraMode();
            return;
        }
        case Avatar_ImprintingChanged:
        case Avatar_ChargingModuleChanged:
            if (subject == nullptr || subject != mPlayerAvatar) {
                return;
            }
            // Both codes read both flags again, because one activity may end while the other goes
            // on. If charging stops during imprinting, the test is still true and the distances
            // stay at 5.0.
            if (FILE_LOCAL::IsChargingOrImprinting(*subject)) {
                mThirdPersonAllowed = false;
                if (mSessions != nullptr) {
                    mSessions->SetCameraDistances(FILE_LOCAL::kBusyCameraDistance);
                }
            } else {
                mThirdPersonAllowed = true;
                if (mSessions != nullptr) {
                    mSessions->RestoreCameraDistances();
                }
            }
            UpdateCameraMode();
            return;
        case Avatar_ImplantStateChanged:
            if (subject != nullptr && subject == mPlayerAvatar) {
                UpdateCameraMode();
            }
            return;
        default:
            return;
    }
}

// Unwatches the old avatar before taking the new one. A null object or one that is not an Avatar
// leaves mPlayerAvatar null and the camera mode as it was.
void KorvaneUI::OnPlayerObjectChanged(GameObject* object) {
    if (mPlayerAvatar != nullptr) {
        WatchPlayerAvatar(mPlayerAvatar, false);
        mPlayerAvatar = nullptr;
        // The old soldier's screens close with him.
        if (mHud != nullptr) {
            mHud->CloseAllObjectViews();
        }
    }
    if (object != nullptr && object->IsKindOf(ObjectClassId::Avatar)) {
        mPlayerAvatar = object;
        WatchPlayerAvatar(object, true);
        if (mSessions != nullptr) {
            // An avatar can be dead already when it is taken up, for example through the replay in
            // FollowPlayerObject, so the death camera cannot wait for a GameObject_Destroyed
            // message.
            if (object->IsDestroyed()) {
                mSessions->SetCameraMode(FILE_LOCAL::kDeathCamera);
            } else {
                mSessions->SetCameraMode(FILE_LOCAL::kFirstPersonCamera);
                mThirdPersonRequest = false;
            }
        }
    }
    // Runs without a new avatar too, as the control mode must drop back to the soldier's when the
    // session reports no player.
    UpdateControlMode();
}
