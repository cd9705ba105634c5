// The camera's choice of orbit for the player's container, the free
// camera's keys and the timed zoom.
#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/input/PlayerAvatarChangedMessage.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {
namespace FILE_LOCAL {

// Half a turn added to the target's yaw puts the orbit camera behind the target, looking the same
// way.
constexpr int32_t kBehindYaw = 8192;
constexpr int32_t kOrbitPitch = 682;

bool OfflineOrbit(bool offline) {
    return offline && (ClientSettings::Get().stateFlags & CameraManager::kStateOfflineOrbit) != 0;
}

}  // namespace FILE_LOCAL
}  // namespace

// The object manager must be set before this call, or the camera never hears of the player's
// avatar. Only the external mode is chosen here; the current view stays as it is.
void CameraManager::Initialize(bool offline) {
    mOffline = offline;
    if (mObjects != nullptr) {
        mObjects->AddCodeObserver(this, Game_PlayerAvatarChanged);
    }
    if (FILE_LOCAL::OfflineOrbit(offline)) {
        mExternalMode = kOrbit;
    }
}

void CameraManager::Watch(GameObject* object) {
    if (object != nullptr && mObjects != nullptr) {
        mObjects->AddObjectObserver(this, object, GameObject_ParentChanged);
    }
}

// Takes effect only through the manager that Watch registered with.
void CameraManager::Unwatch(GameObject* object) {
    if (object != nullptr && mObjects != nullptr) {
        mObjects->RemoveObjectObserver(this, object, GameObject_ParentChanged);
    }
}

void CameraManager::ChooseExternalMode(GameObject* player, GameObject* newParent,
                                       GameObject* oldParent) {
    // The offline orbit outranks the seat. Otherwise a vehicle decides by the player's seat,
    // leaving a container gives the driver orbit, and with neither the earlier choice stands.
    int32_t chosen = mExternalMode;
    if (FILE_LOCAL::OfflineOrbit(mOffline)) {
        chosen = kOrbit;
    } else if (IsOfClass(newParent, ObjectClassId::Vehicle)) {
        auto* vehicle = static_cast<Vehicle*>(newParent);
        if (vehicle->IsChildInDriverSeat(player)) {
            chosen = kOrbitDriver;
        } else if (vehicle->IsChildInUsableSeat(player)) {
            chosen = kOrbitGunner;
        } else {
            chosen = kOrbit;
        }
    } else if (oldParent != nullptr) {
        chosen = kOrbitDriver;
    }
    // The mouse cannot turn these two orbits, so angles left over from the plain orbit would stay;
    // they are put back behind the player.
    if (chosen == kOrbitDriver || chosen == kOrbitGunner) {
        mOrbitYaw = FILE_LOCAL::kBehindYaw;
        mOrbitPitch = FILE_LOCAL::kOrbitPitch;
    }
    mExternalMode = chosen;
    // A view that is not first person changes at once, without a view notice. In first person the
    // choice waits for the next ToggleView.
    if (mMode != kFirstPerson && mMode != chosen) {
        mPreviousMode = mMode;
        mMode = chosen;
    }
    mTakeFixedAngles = true;
}

void CameraManager::OnMessage(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    if (message->mCode == Game_PlayerAvatarChanged) {
        auto* changed = static_cast<PlayerAvatarChangedMessage*>(message);
        // Both old watches must go before the pointers are replaced, as the pointers are the only
        // record of what was watched.
        Unwatch(mPlayer);
        Unwatch(mWatchedParent);
        mWatchedParent = nullptr;
        mPlayer = changed->mSubject;
        Watch(mPlayer);
        GameObject* parent = mPlayer != nullptr ? mPlayer->GetParent() : nullptr;
        if (parent != nullptr) {
            mWatchedParent = parent;
            Watch(parent);
            // A container that is itself carried, such as a vehicle aboard another, gets the plain
            // orbit whatever the player's seat.
            if (parent->GetParent() != nullptr) {
                mExternalMode = kOrbit;
            } else {
                ChooseExternalMode(mPlayer, parent, nullptr);
            }
        }
        return;
    }
    if (message->mCode != GameObject_ParentChanged || mPlayer == nullptr) {
        return;
    }
    auto* moved = static_cast<GameObjectParentChangedMessage*>(message);
    if (moved->mSubject == mPlayer) {
        ChooseExternalMode(mPlayer, moved->mNewParent, moved->mOldParent);
        // The watch moves with the player: the old container is released before the new one is
        // stored. A null new parent simply leaves nothing watched.
        Unwatch(mWatchedParent);
        mWatchedParent = moved->mNewParent;
        Watch(mWatchedParent);
    } else if (moved->mSubject == mPlayer->GetParent()) {
        // The player's container was itself carried or set down.
        if (moved->mNewParent != nullptr) {
            mExternalMode = kOrbit;
        } else {
            // The container now stands on its own, so the player's seat in it decides again.
            ChooseExternalMode(mPlayer, moved->mSubject, nullptr);
        }
    }
}

int32_t CameraManager::HandleFreeCameraKey(int32_t key) {
    if (mMode != kFree) {
        return key;
    }
    if (key == 'c') {
        if (mFreeCamera != nullptr) {
            Vector3d at = mTargetPosition;
            // The small shift keeps the camera off the target point itself, where LookAt would
            // find no direction to follow.
            at.x += 0.1f;
            mFreeCamera->SetPose(at, mTargetAngles);
        }
        if (mConsolePrint) {
            mConsolePrint("Coming To Avatar Location");
        }
    } else if (key == 'f') {
        mFollow = !mFollow;
        if (mConsolePrint) {
            mConsolePrint(mFollow ? "FreeCamera Follow Mode ON" : "FreeCamera Follow Mode OFF");
        }
    } else if (mFollow && key == '+') {
        key = kKeyForward;
    } else if (mFollow && key == '-') {
        key = kKeyBack;
    }
    // The keys handled above are passed on as well, and the free camera's answer is what the
    // caller gets.
    return mFreeCamera != nullptr ? mFreeCamera->HandleKey(key) : key;
}

void CameraManager::StartTimedZoom(bool zoomIn, uint32_t milliseconds) {
    mZoomingIn = zoomIn;
    mZoomingOut = !zoomIn;
    mZoomStart = GameClock::Get()->now;
    mZoomEnd = mZoomStart + milliseconds;
}

float CameraManager::OrbitDistance() {
    if (!mZoomingIn && !mZoomingOut) {
        return mZoom;
    }
    // Zooming in runs from the minimum out to the wanted distance, zooming out runs back. With 0.4
    // and 6.5 over 1000 ms, zooming in stands at 3.45 after 500 ms.
    const float from = mZoomingIn ? mMinZoom : mZoom;
    const float to = mZoomingIn ? mZoom : mMinZoom;
    const uint32_t now = GameClock::Get()->now;
    // The second test keeps a zoom of no duration away from the division below.
    if (now >= mZoomEnd || mZoomEnd == mZoomStart) {
        return to;
    }
    const float f =
        static_cast<float>(now - mZoomStart) / static_cast<float>(mZoomEnd - mZoomStart);
    return from + (to - from) * f;
}
