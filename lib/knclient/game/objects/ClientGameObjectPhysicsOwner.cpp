// The client object as the object physics sees it: its kind, shared pose,
// containers, radii and the step and contact notifications.  The soldier,
// vehicle and frame classes answer their own roles on top.
#include "core/math/Quaternion.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"

// IsKindOf also accepts derived classes, so the order of the tests decides the answer. A flight
// vehicle passes the Vehicle test too and would be reported as kVehicle if that test came first. A
// new, narrower kind belongs above its base.
PhysicsOwner::Kind ClientGameObject::GetPhysicsOwnerKind() const {
    namespace id_ = ObjectClassId;
    const GameObject& object = *mGameObject;
    // The most particular kind first: flight, hover and frame vehicles are
    // vehicles too.
    if (object.IsKindOf(id_::Avatar)) {
        return Kind::kAvatar;
    }
    if (object.IsKindOf(id_::FrameVehicle)) {
        return Kind::kBattleFrame;
    }
    if (object.IsKindOf(id_::FlightVehicle)) {
        return Kind::kFlightVehicle;
    }
    if (object.IsKindOf(id_::HoverVehicle)) {
        return Kind::kHoverVehicle;
    }
    if (object.IsKindOf(id_::Vehicle)) {
        return Kind::kVehicle;
    }
    if (object.IsKindOf(id_::Shifter)) {
        return Kind::kShifter;
    }
    return Kind::kObject;
}

// An object whose class name is null is reported under a fixed literal, so the caller gets a name
// in that case as well.
const char* ClientGameObject::GetPhysicsOwnerClassName() const {
    const StringRef name = mGameObject->GetClassName();
    return name.IsNull() ? "ClientGameObject" : name.c_str();
}

// Returns true unconditionally, since the shared object has a position to give; the same goes for
// the orientation below.
bool ClientGameObject::GetSharedPosition(Vector3d& out) const {
    out = mGameObject->GetPosition();
    return true;
}

bool ClientGameObject::GetSharedOrientation(int32_t out[3]) const {
    const std::array<int32_t, 3>& angles = mGameObject->GetOrientation();
    for (int i = 0; i < 3; ++i) {
        out[i] = angles[static_cast<size_t>(i)];
    }
    return true;
}

// Adapts the raw pointer to the std::array overload. Three elements are read, so the pointer must
// refer to at least that many.
void ClientGameObject::SetOrientation(const int32_t angles[3]) {
    SetOrientation(std::array<int32_t, 3>{angles[0], angles[1], angles[2]});
}

// Rewrites the quaternions as plain arrays in x, y, z, w order and hands them to the other
// overload. Bone lists and positions pass through unchanged.
void ClientGameObject::SetBonePositions(const std::vector<int32_t>& positionBones,
                                        const std::vector<Vector3d>& positions,
                                        const std::vector<int32_t>& rotationBones,
                                        const std::vector<Quaternion>& rotations) {
    // This list is a local and is gone when the method returns, so the overload must copy what it
    // wants to keep.
    std::vector<std::array<float, 4>> turned;
    turned.reserve(rotations.size());
    for (const Quaternion& q : rotations) {
        turned.push_back({q.x, q.y, q.z, q.w});
    }
    SetBonePositions(positionBones, positions, rotationBones, turned);
}

// An object without a behavior counts as not locally driven.
bool ClientGameObject::IsLocallyDriven() {
    return mBehavior != nullptr && mBehavior->IsLocal();
}

PhysicsOwner* ClientGameObject::GetRootOwner() {
    return GetRootContainer();
}

PhysicsOwner* ClientGameObject::GetContainerOwner() {
    return GetContainerObject();
}

// The live radius from the shared object, as opposed to GetPropertiesRadius, which reads the
// figure stored in the type's properties.
float ClientGameObject::GetPhysicsRadius() {
    return mGameObject->GetRadius();
}

// Gives 0 when the object has no properties, so a caller must be ready for a zero radius.
float ClientGameObject::GetPropertiesRadius() {
    const GameObjectProperties* properties = mGameObject->GetProperties();
    return properties != nullptr ? properties->radius : 0.0f;
}

Vector3d ClientGameObject::GetSphereOffset() {
    const GameObjectProperties* properties = mGameObject->GetProperties();
    if (properties == nullptr) {
        return Vector3d();
    }
    return {properties->sphereOffset[0], properties->sphereOffset[1], properties->sphereOffset[2]};
}

void ClientGameObject::OnWorldContact(StringRef, int32_t, bool, const Vector3d&, const Vector3d&,
                                      const Vector3d&, const Vector3d&, int32_t) {
    // What a contact means is each family's; the base hears it in its slot.
    OnWorldContact();
}

// The contact details are dropped here and the base's plain hook is called, just as for world
// contacts. A class that needs them has to override this form.
void ClientGameObject::OnObjectContact(PhysicsOwner*, bool, const Vector3d&, const Vector3d&,
                                       const Vector3d&, int32_t, int32_t, StringRef, StringRef,
                                       int32_t, int32_t) {
    OnObjectContact();
}

// The null test must come first, as it guards the call after it. The pose and radius getters above
// use mGameObject unchecked, so this is the method that can still answer when the shared object is
// gone.
bool ClientGameObject::IsExpired() {
    return mGameObject == nullptr || mGameObject->IsDestroyed();
}
