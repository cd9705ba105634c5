/*
 * Watches the player's avatar and, where needed, the vehicle it uses, and fires when that vehicle
 * is mounted, left, stopped, deployed or undeployed. Messages about the avatar arrive in
 * OnWatchedMessage; the stop and deploy triggers use them to decide which vehicle to follow. They
 * then observe that vehicle themselves, and its messages arrive in OnOtherMessage. SetVehicle is
 * the one place where they change the followed vehicle, so the observers stay matched to mVehicle.
 */
#include "knclient/missions/MissionVehicleTriggers.h"

#include <cmath>

#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleMessages.h"

namespace {
namespace FILE_LOCAL {

// Accepts null, so callers can pass a parent unchecked. A true result is what makes the casts to
// Vehicle below valid.
bool IsVehicle(const GameObject* object) {
    return object != nullptr && object->IsKindOf(ObjectClassId::Vehicle);
}

// Length of the velocity in all three axes, so falling or climbing counts too: (3, 0, 4) gives 5.
float Speed(const GameObject& object) {
    const Vector3d& v = object.GetVelocity();
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

}  // namespace FILE_LOCAL
}  // namespace

// --- vehicle_stop ------------------------------------------------------------------

MissionTriggerVehicleStop::MissionTriggerVehicleStop(Mission* mission)
    : MissionTriggerPlayerObserver(mission) {
    AddWatchedCode(GameObject_ParentChanged);
}

MissionTriggerVehicleStop::~MissionTriggerVehicleStop() = default;

// Moves the two observers from the old vehicle to the new one; null just stops following.
void MissionTriggerVehicleStop::SetVehicle(GameObject* vehicle) {
    // Without this, each repeated lookup of the same vehicle would remove and add its observers
    // again.
    if (vehicle == mVehicle) {
        return;
    }
    GameObjectManager* objects = Objects();
    // Must happen while mVehicle still names the old vehicle, as the removal needs its pointer.
    if (mVehicle != nullptr && objects != nullptr) {
        objects->RemoveObjectObserver(this, mVehicle, GameObject_VelocityChanged);
        objects->RemoveObjectObserver(this, mVehicle, GameObject_Deleting);
    }
    mVehicle = vehicle;
    if (mVehicle != nullptr && objects != nullptr) {
        objects->AddObjectObserver(this, mVehicle, GameObject_VelocityChanged);
        objects->AddObjectObserver(this, mVehicle, GameObject_Deleting);
    }
}

// Run again on every parent change, so climbing in, leaving and swapping vehicles all end here. A
// passenger yields null, and so does a parent that is not a vehicle; the kind test comes first
// because the seat test casts to Vehicle.
void MissionTriggerVehicleStop::FindDrivenVehicle() {
    GameObject* parent = mAvatar != nullptr ? mAvatar->GetParent() : nullptr;
    const bool driving = FILE_LOCAL::IsVehicle(parent) &&
                         static_cast<Vehicle*>(parent)->IsChildInDriverSeat(mAvatar);
    SetVehicle(driving ? parent : nullptr);
}

void MissionTriggerVehicleStop::Activate() {
    // The base goes first because the lookup below reads mAvatar.
    MissionTriggerPlayerObserver::Activate();
    FindDrivenVehicle();
    if (mVehicle != nullptr) {
        // Starts from the present speed: a trigger switched on in a vehicle already driving at 5
        // fires at the next stop, while one switched on at rest waits until the vehicle has
        // exceeded 1.
        mMoving = FILE_LOCAL::Speed(*mVehicle) > 1.0f;
    }
}

void MissionTriggerVehicleStop::Deactivate() {
    MissionTriggerPlayerObserver::Deactivate();
    SetVehicle(nullptr);
}

void MissionTriggerVehicleStop::OnWatchedMessage(GameObjectMessage& message) {
    (void)message;
    FindDrivenVehicle();
}

void MissionTriggerVehicleStop::OnOtherMessage(GameObjectMessage& message) {
    // Without an avatar nobody is driving, so the vehicle is released whatever the message says.
    if (mAvatar == nullptr) {
        SetVehicle(nullptr);
        return;
    }
    // A vehicle going away is no longer followed (its pointer would dangle).
    if (message.mSubject == mVehicle && message.mCode == GameObject_Deleting) {
        SetVehicle(nullptr);
        return;
    }
    // Past this point mVehicle is the sender, so it is not null when its speed is read.
    if (message.mSubject != mVehicle || message.mCode != GameObject_VelocityChanged) {
        return;
    }
    const float speed = FILE_LOCAL::Speed(*mVehicle);
    // With speeds 0.5, 4, 0.8, 0.3 the flag is set at 4, the trigger fires at 0.8 and 0.3 does
    // nothing. A speed of exactly 1 changes nothing in either direction.
    if (!mMoving) {
        mMoving = speed > 1.0f;
    } else if (speed < 1.0f) {
        mMoving = false;
        Fire();
    }
}

// --- vehicle_mount ---------------------------------------------------------------------

MissionTriggerVehicleMount::MissionTriggerVehicleMount(Mission* mission, StringRef vehicleClass,
                                                       std::set<StringRef> mountPoints)
    : MissionTriggerPlayerObserver(mission),
      mClass(vehicleClass),
      mMountPoints(std::move(mountPoints)) {
    AddWatchedCode(GameObject_ParentChanged);
}

// Common test for activation and for later parent changes. Mount points are looked at only inside
// the class test, so without a class any seat of any vehicle fires. With a class, a seat that has
// no mount point fails as soon as names were given.
void MissionTriggerVehicleMount::Test(GameObject* parent, uint32_t seat) {
    if (!FILE_LOCAL::IsVehicle(parent)) {
        return;
    }
    if (!mClass.IsNull()) {
        if (parent->GetClassName() != mClass) {
            return;
        }
        if (!mMountPoints.empty()) {
            const VehicleAvatarMountPoint* point =
                static_cast<Vehicle*>(parent)->GetMountPoint(static_cast<int32_t>(seat));
            if (point == nullptr || mMountPoints.count(point->GetName()) == 0) {
                return;
            }
        }
    }
    Fire();
}

void MissionTriggerVehicleMount::Activate() {
    MissionTriggerPlayerObserver::Activate();
    // A player already seated when the trigger goes on fires at once, without any message.
    if (mAvatar != nullptr && mAvatar->GetParent() != nullptr) {
        Test(mAvatar->GetParent(), mAvatar->GetSlotIndex());
    }
}

void MissionTriggerVehicleMount::OnWatchedMessage(GameObjectMessage& message) {
    // The cast holds because the constructor watches GameObject_ParentChanged alone.
    const auto& change = static_cast<GameObjectParentChangedMessage&>(message);
    // A null new parent means the player got out, which is no mounting. A change between two seats
    // or vehicles is tested like a first mount.
    if (change.mNewParent != nullptr) {
        Test(change.mNewParent, change.mNewSlot);
    }
}

// Appends to the text, for example "any mount point = any" with no restrictions, or the class
// followed by each mount point name in the set's order.
bool MissionTriggerVehicleMount::DescribeArgs(std::string& text) const {
    text += mClass.IsNull() ? "any" : mClass.c_str();
    text += " mount point =";
    if (mMountPoints.empty()) {
        text += " any";
    }
    for (StringRef name : mMountPoints) {
        text += ' ';
        text += name.c_str();
    }
    return true;
}

// --- vehicle_dismount --------------------------------------------------------------------

MissionTriggerVehicleDismount::MissionTriggerVehicleDismount(Mission* mission,
                                                             StringRef vehicleClass)
    : MissionTriggerPlayerObserver(mission), mClass(vehicleClass) {
    AddWatchedCode(GameObject_ParentChanged);
}

void MissionTriggerVehicleDismount::OnWatchedMessage(GameObjectMessage& message) {
    const auto& change = static_cast<GameObjectParentChangedMessage&>(message);
    // Only a change from some parent to none counts. Going straight from one vehicle into another
    // has a new parent and does not fire.
    if (change.mNewParent != nullptr || change.mOldParent == nullptr) {
        return;
    }
    // Without a class this test is skipped, so leaving a parent that is no vehicle fires as well.
    if (!mClass.IsNull() && (!FILE_LOCAL::IsVehicle(change.mOldParent) ||
                             change.mOldParent->GetClassName() != mClass)) {
        return;
    }
    Fire();
}

bool MissionTriggerVehicleDismount::DescribeArgs(std::string& text) const {
    text += mClass.IsNull() ? "any" : mClass.c_str();
    return true;
}

// --- vehicle_deploy and vehicle_undeploy ------------------------------------------------

MissionTriggerVehicleDeploy::MissionTriggerVehicleDeploy(Mission* mission, bool deploy)
    : MissionTriggerPlayerObserver(mission), mDeploy(deploy) {
    AddWatchedCode(Avatar_ControlledVehicleChanged);
}

MissionTriggerVehicleDeploy::~MissionTriggerVehicleDeploy() = default;

// Same exchange as in the stop trigger, but with the deploy state as the observed message. The
// Deleting observer lets OnOtherMessage drop the pointer before it goes stale.
void MissionTriggerVehicleDeploy::SetVehicle(GameObject* vehicle) {
    if (vehicle == mVehicle) {
        return;
    }
    GameObjectManager* objects = Objects();
    if (mVehicle != nullptr && objects != nullptr) {
        objects->RemoveObjectObserver(this, mVehicle, Vehicle_DeployStateChanged);
        objects->RemoveObjectObserver(this, mVehicle, GameObject_Deleting);
    }
    mVehicle = vehicle;
    if (mVehicle != nullptr && objects != nullptr) {
        objects->AddObjectObserver(this, mVehicle, Vehicle_DeployStateChanged);
        objects->AddObjectObserver(this, mVehicle, GameObject_Deleting);
    }
}

void MissionTriggerVehicleDeploy::FollowControlledVehicle() {
    // The kind test protects the cast, since mAvatar is held as a more general type. The
    // controlled vehicle comes from the avatar and not from its parent, unlike in the stop
    // trigger.
    const bool avatar = mAvatar != nullptr && mAvatar->IsKindOf(ObjectClassId::Avatar);
    SetVehicle(avatar ? static_cast<Avatar*>(mAvatar)->GetControlledVehicle() : nullptr);
}

void MissionTriggerVehicleDeploy::Activate() {
    MissionTriggerPlayerObserver::Activate();
    // Only starts following; a vehicle that is already deployed does not fire until its state is
    // reported again.
    FollowControlledVehicle();
}

void MissionTriggerVehicleDeploy::Deactivate() {
    MissionTriggerPlayerObserver::Deactivate();
    // Takes the observers off the vehicle too, so a switched-off trigger hears no more from it.
    SetVehicle(nullptr);
}

void MissionTriggerVehicleDeploy::OnWatchedMessage(GameObjectMessage& message) {
    (void)message;
    FollowControlledVehicle();
}

void MissionTriggerVehicleDeploy::OnOtherMessage(GameObjectMessage& message) {
    if (mAvatar == nullptr) {
        SetVehicle(nullptr);
        return;
    }
    // Handled before the state test, and the return keeps the released vehicle from being used
    // further down.
    if (message.mSubject == mVehicle && message.mCode == GameObject_Deleting) {
        SetVehicle(nullptr);
        return;
    }
    if (message.mSubject != mVehicle || message.mCode != Vehicle_DeployStateChanged) {
        return;
    }
    // The code was checked just above, which is what makes this cast valid.
    const int32_t state = static_cast<VehicleDeployStateChangedMessage&>(message).mState;
    // With mDeploy set, state 3 fires and 0 does not; without it, the reverse. Any other state,
    // such as 1 or 2, fires neither.
    if (state == (mDeploy ? kDeployed : kUndeployed)) {
        Fire();
    }
}
