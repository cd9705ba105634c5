/*
 * Applies the server's messages about objects to the client's object tree: creating, deleting,
 * attaching and detaching them, and changing quantities and doors. The receivers look objects up
 * by guid, change the shared object, and tell its client-side counterpart when client objects
 * exist. A deletion either destroys the object at once or starts a death or fade and leaves the
 * object with the watches. OnObjectGoing clears what the game still holds about an object that is
 * going, and must run while that object is still valid. For a projectile this ends with its guid
 * going back to the factory it came from.
 */
#include "core/GameClock.h"
#include "core/LocalGuidFactory.h"
#include "core/diagnostics/Log.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/net/NetMessageTable.h"
#include "knclient/session/GameObjectNetMessageInterpreter.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {

// Door events the server may post.
constexpr uint32_t kDoorOpen = 16;
constexpr uint32_t kDoorClose = 17;
// Sent to an object before it fades out.
constexpr uint32_t kCodeFading = 48;
constexpr float kFadeSeconds = 2.0f;

}  // namespace

// Clears the references first and destroys last, so neither the player pointer nor the watch list
// is left with a dead object. An OnObjectGoing that follows for the same object finds
// mPlayerObject already null and skips its SetPlayerObject call.
void KorvaneGameWatches::DestroyNow(GameObject* object) {
    if (object == mGame.mPlayerObject) {
        mGame.mPlayerObject = nullptr;
    }
    Unwatch(object);
    mGame.mObjectManager->DestroyGameObject(object, true);
}

// Climbs from the player's object towards the root. For a player seated in a vehicle, step 0
// compares the player and step 1 the vehicle. The depth limit ends the walk even if the parent
// links form a loop, and a null object never matches because the loop stops before comparing a
// null link.
bool KorvaneGame::IsPlayerOrItsContainer(const GameObject* object) const {
    if (mPlayerObject == nullptr) {
        return false;
    }
    // Whether the object is the player's object or one of its parents.
    const GameObject* walk = mPlayerObject;
    for (int depth = 0; walk != nullptr && depth < kMaxParentDepth; ++depth) {
        if (walk == object) {
            return true;
        }
        walk = walk->GetParent();
    }
    return false;
}

// The result is false just when there is no object manager, and the message is then left unread. A
// creation that yields no object still returns true, since the message has been consumed.
bool GameMessageReceiver::OnReceive(ObjectCreateMessage& message) {
    if (mGame.mObjectManager == nullptr) {
        return false;
    }
    GameObjectNetMessageInterpreter interpreter(mGame.mObjectManager);
    GameObject* created = interpreter.OnReceive(message);
    // The new object's motion starts from the state the message gave it.
    if (created != nullptr && mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->ObjectOf(*created).ResyncMotion();
    }
    // The interpreter may stop before the end of the message; the rest is skipped whether or not
    // an object came out of it.
    if (!message.IsFullyRead()) {
        message.SkipToEnd();
    }
    return true;
}

void GameMessageReceiver::OnReceive(const ObjectDeleteMessage& message) {
    // A guid that goes may come back as somebody else.
    mGame.mBinds.mLinkDeadDrivers.erase(message.mObjectGuid);
    // The link-dead entry above is erased before this lookup, so it goes even when no object with
    // that guid is found.
    GameObject* object = mGame.FindObjectByGuid(message.mObjectGuid);
    if (object == nullptr) {
        klog::Error("KorvaneGame", "OnReceive( ObjectDeleteMessage & )",
                    "Could not locate object to be destroyed: %d", message.mObjectGuid);
        return;
    }
    // The mode is ignored for the player's object and whatever contains it: they go at once,
    // without a death or a fade.
    if (mGame.IsPlayerOrItsContainer(object)) {
        mGame.Watches().DestroyNow(object);
        return;
    }
    switch (message.mMode) {
        case 0:
            mGame.Watches().DestroyNow(object);
            return;
        case 1: {
            // The death plays only on an object that is seen; the client object's
            // visible and dying bits are its own, so until it exists the shared
            // object's visible flag stands for them.
            GameObject* root = object;
            // Visibility is read from the topmost parent. For a weapon held by an avatar in a
            // vehicle, the vehicle's flag decides; an object without a parent is its own root.
            for (int depth = 0;
                 root->GetParent() != nullptr && depth < KorvaneGame::kMaxParentDepth; ++depth) {
                root = root->GetParent();
            }
            // An object already in its destroyed sub-state, or under a root that is not visible,
            // has no death to show and is destroyed straight away.
            if (object->TestFlag(GameObject::kFlagDestroyedSubState) ||
                !root->TestFlag(GameObject::kFlagVisible)) {
                mGame.Watches().DestroyNow(object);
                return;
            }
            if (mGame.mClientObjects != nullptr) {
                mGame.mClientObjects->ObjectOf(*object).StartDeath();
            }
            break;
        }
        case 2:
            object->SendMessage(kCodeFading);
            if (mGame.mClientObjects != nullptr) {
                mGame.mClientObjects->ObjectOf(*object).StartFadeOut(kFadeSeconds);
            }
            break;
        default:
            break;
    }
    // Reached just by the paths that have not destroyed the object: a started death or fade, and a
    // mode the switch does not know. The object still exists here and its watch starts at the
    // current game time.
    mGame.Watches().WatchObject(object, GameClock::Get()->now);
}

void GameMessageReceiver::OnReceive(const SetCurrentAvatarMessage& message) {
    (void)mGame.SetPlayerObjectByGuid(message.mObjectGuid, message.mStateCounter,
                                      message.mLashCounter);
}

void GameMessageReceiver::OnReceive(const ObjectAttachMessage& message) {
    if (mGame.mObjectManager == nullptr) {
        return;
    }
    GameObject* child = mGame.mObjectManager->GetObject(message.mChildGuid);
    GameObject* parent = mGame.mObjectManager->GetObject(message.mParentGuid);
    // Both guids are checked and logged before returning, so a message with two unknown objects
    // reports each of them.
    if (child == nullptr) {
        klog::Error("KorvaneGame", "AttachObjects", "Child object with Guid %d does not exist",
                    message.mChildGuid);
    }
    if (parent == nullptr) {
        klog::Error("KorvaneGame", "AttachObjects", "Parent object with Guid %d does not exist",
                    message.mParentGuid);
    }
    if (child == nullptr || parent == nullptr) {
        return;
    }
    if (child->GetParent() == parent) {
        child->ChangeChildSlotIndex(child, message.mSlot);
        return;
    }
    // Looks for the child among the parent and its ancestors, because attaching it there would
    // close a loop. If object 20 sits inside object 10, a request to put 10 under 20 visits 20,
    // then 10, and is refused. An object attached to itself is caught at the first step.
    const GameObject* walk = parent;
    for (int depth = 0; walk != nullptr && depth < KorvaneGame::kMaxParentDepth; ++depth) {
        if (walk == child) {
            klog::Error("KorvaneGame", "AttachObjects",
                        "Refused to attach object %d under %d: it would contain itself",
                        message.mChildGuid, message.mParentGuid);
            return;
        }
        walk = walk->GetParent();
    }
    // The child leaves its parent first: an avatar the server puts anywhere
    // but in a vehicle is left standing on its own.
    child->RemoveFromParent();
    if (child->IsKindOf(ObjectClassId::Avatar) && !parent->IsKindOf(ObjectClassId::Vehicle)) {
        klog::Error("KorvaneGame", "AttachObjects",
                    "Attempted to attach avatar with Guid %d to non-vehicle object with Guid %d",
                    message.mChildGuid, message.mParentGuid);
        return;
    }
    parent->AddChild(child, message.mSlot);
    // A heavy weapon is carried out of sight.
    if (child->IsKindOf(ObjectClassId::HeavyWeapon) && mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->ObjectOf(*child).SetShown(false);
    }
}

void GameMessageReceiver::OnReceive(const ObjectDetachMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mChildGuid);
    if (object == nullptr) {
        return;
    }
    // Kept in a local because the landing sound further down still needs the former parent after
    // RemoveChild has cut the link.
    GameObject* parent = object->GetParent();
    if (parent != nullptr) {
        if (object->IsKindOf(ObjectClassId::Avatar) && parent->IsKindOf(ObjectClassId::Vehicle) &&
            mGame.mClientObjects != nullptr) {
            // The vehicle is told before RemoveChild, while the avatar is still its child.
            mGame.mClientObjects->VehicleOf(*parent).VehicleExit(*object);
        }
        parent->RemoveChild(object);
        if (!object->IsKindOf(ObjectClassId::HeavyWeapon) && mGame.mClientObjects != nullptr) {
            mGame.mClientObjects->ObjectOf(*object).SetShown(true);
        }
    }
    // Position and orientation are applied even to an object that had no parent, so the message
    // also places a loose object.
    object->SetPosition(Vector3d(message.mPosition[0], message.mPosition[1], message.mPosition[2]));
    object->SetOrientation(static_cast<int32_t>(message.mOrientation[0]),
                           static_cast<int32_t>(message.mOrientation[1]),
                           static_cast<int32_t>(message.mOrientation[2]));
    // The shared object is fully placed by now; what remains is sound and client-side vehicle
    // state.
    if (mGame.mClientObjects == nullptr) {
        return;
    }
    // An item an avatar lets fall to the ground sounds where it lands.
    if (message.mPosition[2] != 0.0f && parent != nullptr &&
        parent->IsKindOf(ObjectClassId::Avatar) &&
        object->IsKindOf(ObjectClassId::InventoryObject)) {
        // Played through the former parent's kit, since the item itself has left it. A third
        // coordinate of exactly zero keeps the drop silent.
        mGame.mClientObjects->SoldierKitOf(*parent).PlayItemDropSound(*object);
    }
    if (object->IsKindOf(ObjectClassId::Vehicle)) {
        mGame.mClientObjects->VehicleOf(*object).VehicleDetached();
    }
}

// Sets an absolute quantity, unlike the delta message below. The class test comes before the
// object is used and also stands in for a null check.
void GameMessageReceiver::OnReceive(const QuantityUpdateMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mObjectGuid);
    if (IsOfClass(object, ObjectClassId::InventoryObject)) {
        object->SetQuantity(static_cast<int32_t>(message.mValue));
    }
}

void GameMessageReceiver::OnReceive(const QuantityDeltaUpdateMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mObjectGuid);
    if (object == nullptr || !object->IsKindOf(ObjectClassId::InventoryObject)) {
        return;
    }
    // Rounds arriving in an emptied weapon let it fire again.
    GameObject* holder = object->GetParent();
    // The object is the ammunition and its parent the weapon. A delta of zero or less leaves the
    // weapon's empty state alone.
    if (message.GetDelta() > 0 && object->IsKindOf(ObjectClassId::Ammunition) &&
        IsOfClass(holder, ObjectClassId::Weapon)) {
        auto* weapon = static_cast<Weapon*>(holder);
        // Just a weapon marked empty has its refire reset, so topping up one that still has rounds
        // does not disturb its firing.
        if (weapon->TestState(Weapon::kStateEmpty)) {
            weapon->AssignState(Weapon::kStateEmpty, false);
            weapon->ResetRefire();
        }
    }
    // The delta is signed and added to the present count: 5 rounds and a delta of 3 give 8, a
    // delta of -2 gives 3.
    object->SetQuantity(object->GetQuantity() + message.GetDelta());
}

void GameMessageReceiver::OnReceive(const InventoryStateMessage& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mObjectGuid);
    if (object == nullptr) {
        KorvaneGame::LogError(
            "Network", "Received inventory state for object %d, no object exists with that Guid",
            message.mObjectGuid);
        return;
    }
    if (!object->IsKindOf(ObjectClassId::InventoryObject)) {
        KorvaneGame::LogError(
            "Network",
            "Received inventory state for object %d, that object is not an inventory obj and "
            "is of class %s",
            message.mObjectGuid, object->GetClassName().c_str());
        return;
    }
    // The 32-bit value is the quantity.
    object->SetQuantity(static_cast<int32_t>(message.mValue3));
}

void GameMessageReceiver::OnReceive(const GenericObjectStateMsg& message) {
    GameObject* object = mGame.FindObjectByGuid(message.mObjectGuid);
    if (object == nullptr || !object->IsKindOf(ObjectClassId::Door)) {
        return;
    }
    // The state number doubles as the event number, so 16 posts event 16. A state other than open
    // or close is dropped.
    if (message.mState == kDoorOpen || message.mState == kDoorClose) {
        object->PostEvent(static_cast<int32_t>(message.mState), 0, 0);
    }
}

void KorvaneGame::OnObjectGoing(GameObject* subject) {
    mWatches.Unwatch(subject);
    if (subject == mInspectedObject) {
        SetInspectedObject(nullptr);
        klog::Debug("KorvaneGame", "NotifyObjectChanged",
                    "Player's inspected object was destroyed");
    }
    if (subject == mUseHintBuilding) {
        mUseHintBuilding = nullptr;
    }
    if (subject == mActionBar.mActionBarObject) {
        mActionBar.SetActionBarObject(nullptr);
    }
    if (subject == mCurrentFacility) {
        mCurrentFacility = nullptr;
    }
    // Goes through SetPlayerObject instead of nulling the field, unlike DestroyNow, which clears
    // the pointer directly.
    if (subject == mPlayerObject) {
        SetPlayerObject(nullptr, 0, 0);
    }
    if (subject == mUseHintVehicle) {
        mUseHints.ClearUseHintVehicle();
    }
    mDetector.Undetect(subject);
    mMounting.RemoveDrivenVehicle(subject);
    mMounting.mDriveTimersLeft.erase(subject);
    (void)mDetector.RemoveFromSightList(subject);
    mDetector.mDetection.erase(subject);
    // The class test has to come before the static cast, which checks nothing itself.
    if (subject->IsKindOf(ObjectClassId::Projectile)) {
        mShots.ReleaseClientProjectile(static_cast<Projectile&>(*subject));
    }
    // A weapon's pending delayed shot goes with it: the timed event would
    // otherwise fire a weapon that no longer exists.
    if (subject->IsKindOf(ObjectClassId::Weapon)) {
        mShots.CancelDelayedShot(subject);
    }
}

// Takes the projectile off the player's own list and gives its guid back to one of two factories,
// chosen by range. The guid is read at the start and used from the local copy after that.
void KorvaneGameShots::ReleaseClientProjectile(Projectile& projectile) {
    const uint16_t guid = projectile.GetGuid();
    (void)RemoveOwnProjectile(&projectile);
    // Every projectile of the player's own shots holds a guid of the
    // projectile range, tracked or not, so the range decides where the guid
    // goes back; a tracked list alone would leak the untracked kinds' guids.
    LocalGuidFactory* factory = mGame.mGuidFactory2.get();
    // A range includes its first guid and excludes its end: with a first of 100 and an end of 200,
    // guid 199 belongs and 200 does not. A miss switches to the other factory, which is why the
    // same test is made again below.
    if (factory == nullptr || guid < factory->GetFirst() || guid >= factory->GetEnd()) {
        factory = mGame.mGuidFactory3.get();
    }
    // Only projectiles this client made hold a guid of its own ranges.
    if (factory == nullptr || guid < factory->GetFirst() || guid >= factory->GetEnd()) {
        return;
    }
    // The server is asked to destroy the projectile just when it has not detonated, no map load is
    // pending and there is a host to send through. The guid is released either way.
    if (!projectile.TestProjectileFlag(Projectile::kFlagDetonated) &&
        mGame.mLoadMapRequest == nullptr && mGame.mHost != nullptr) {
        RequestDestroyMessage request(guid);
        mGame.mHost->SendUpstream(request);
    }
    // Comes after the request that carries the guid, so the number is not free for a new
    // projectile until the request has been handed over.
    factory->Release(guid);
}
