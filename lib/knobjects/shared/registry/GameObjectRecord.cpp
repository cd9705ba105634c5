// The values a game object takes from its type's record, the shield and the
// linked object.
#include <algorithm>
#include <cmath>

#include "core/math/Matrix.h"
#include "knobjects/shared/buildings/generators/FacilityBenefitShield.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"

// Without a record, one shared set of default values stands in, so the getters below need no null
// test. It is built on the first such call and lives until the program ends, which keeps the
// returned reference valid.
const GameObjectProperties& GameObject::GetRecord() const {
    if (mProperties != nullptr) {
        return *mProperties;
    }
    static const GameObjectProperties defaults;
    return defaults;
}

uint32_t GameObject::GetObjectClassId() const {
    return GetRecord().typeNumber;
}

StringRef GameObject::GetSuffixedName() const {
    return GetRecord().suffixedName;
}

float GameObject::GetRadius() const {
    return GetRecord().radius;
}

float GameObject::GetUseRadius() const {
    return GetRecord().useRadius;
}

int32_t GameObject::GetUseTime() const {
    return GetRecord().useTime;
}

float GameObject::GetDamageRadius() const {
    return GetRecord().damageRadius;
}

bool GameObject::IsXpActive() const {
    return GetRecord().TestObjectFlag(GameObjectProperties::kXpActive);
}

StringRef GameObject::GetXpEvent() const {
    return GetRecord().xpEvent;
}

bool GameObject::IsHackable() const {
    return GetRecord().TestObjectFlag(GameObjectProperties::kHackable);
}

bool GameObject::IsAllowed() const {
    return GetRecord().TestItemFlag(ItemProperties::kAllowed);
}

bool GameObject::CanBeRepairedByNanoDispenser() const {
    return GetRecord().TestObjectFlag(GameObjectProperties::kCanBeRepairedByNanoDispenser);
}

// purchaseEmpires holds one bit per empire: a value of 5 (binary 101) allows empires 0 and 2 but
// not 1. The range test comes first because a shift by a negative count is undefined.
bool GameObject::IsPurchasableByEmpire(int32_t empire) const {
    if (empire < 0 || empire > 2) {
        return false;
    }
    return (GetRecord().purchaseEmpires >> empire) & 1u;
}

// Asks mProperties directly instead of the defaults: with no record the answer is false and value
// is left as it was.
bool GameObject::LookupProperty(StringRef key, StringRef& value) const {
    return mProperties != nullptr && mProperties->GetProperty(key, value);
}

bool GameObject::CanCloak() const {
    // Both conditions count, so the type's flag alone does not allow cloaking while a ball is
    // carried.
    return GetRecord().TestObjectFlag(GameObjectProperties::kCloakIsActive) && !HasCarriedBall();
}

uint32_t GameObject::GetCloakAtMaxSpeed() const {
    return GetRecord().cloakAtMaxSpeed;
}

uint32_t GameObject::GetCloakAtZeroSpeed() const {
    return GetRecord().cloakAtZeroSpeed;
}

float GameObject::GetMovementAcceleration() const {
    return GetRecord().movementAcceleration;
}

int32_t GameObject::GetHasAi() const {
    return GetRecord().hasAi;
}

bool GameObject::IsDamageable() const {
    return GetRecord().TestObjectFlag(GameObjectProperties::kDamageable);
}

bool GameObject::HasProjectileImpact() const {
    return GetRecord().TestObjectFlag(GameObjectProperties::kProjectileImpact);
}

bool GameObject::HasProjectileStick() const {
    return GetRecord().TestObjectFlag(GameObjectProperties::kProjectileStick);
}

int32_t GameObject::GetDamageType() const {
    return GetRecord().damageType;
}

int32_t GameObject::GetRadarStealthLevel() const {
    return GetRecord().radarStealthLevel;
}

bool GameObject::CanBePickedUp() const {
    return GetRecord().TestObjectFlag(GameObjectProperties::kCanPickup);
}

// An object never touches itself or null.
bool GameObject::IsTouching(const GameObject* other) const {
    if (other == nullptr || other == this) {
        return false;
    }
    // Positions come from the root parents, so an attached object is placed where its root is. The
    // const_casts serve only that call; the results are just read.
    const GameObject* mine = const_cast<GameObject*>(this)->GetRootParent();
    const GameObject* theirs = const_cast<GameObject*>(other)->GetRootParent();
    const float distance = (mine->mPosition - theirs->mPosition).Length();
    // Strictly less: with radii 2 and 3, a distance of 4.9 touches and one of exactly 5 does not.
    return distance < GetRadius() + theirs->GetRadius();
}

Vector3d GameObject::GetSphereCenter() const {
    const float* offset = GetRecord().sphereOffset;
    Vector3d turned(offset[0], offset[1], offset[2]);
    // The offset is turned only if one of the first two angles is non-zero; with just the third
    // set it is added as recorded.
    if (mOrientation[0] != 0 || mOrientation[1] != 0) {
        Matrix rotation;
        rotation.SetRotationAngles(mOrientation[0], mOrientation[1], mOrientation[2]);
        turned = rotation.RotateVector(turned);
    }
    return mPosition + turned;
}

void GameObject::LocalToWorld(const Vector3d& local, Vector3d& out) const {
    Matrix transform;
    transform.SetRotationAngles(mOrientation[0], mOrientation[1], mOrientation[2]);
    // Local coordinates are relative to the sphere centre, not to mPosition; the two differ when
    // the record has a sphere offset.
    transform.SetTranslation(GetSphereCenter());
    out = transform.TransformPoint(local);
}

void GameObject::SetShieldStrength(float strength) {
    if (strength == mShieldStrength) {
        return;
    }
    const float previous = mShieldStrength;
    // Clamped to the range from 0 to the record's maximum: with a maximum of 100, a request for
    // 150 stores 100 and one for -5 stores 0.
    mShieldStrength = std::max(0.0f, std::min(strength, GetRecord().maxShieldStrength));
    // Sent after the store, so a receiver finds the new strength on the object and the old one in
    // the message.
    GameObjectShieldStrengthChangedMessage message(this, previous);
    Deliver(message);
}

// The record's shield value is a factor of full health: 0.5 with a maxHealth of 1,000 gives 500.
float GameObject::GetShieldMaximumFromHealth() const {
    return GetRecord().maxHealth * GetRecord().facilityBenefitShieldMax;
}

// Setting the same object again sends no message. Null clears the link, and the message goes out
// once the new link is in place.
void GameObject::SetLinkedObject(GameObject* object) {
    if (object == mLinked.Get()) {
        return;
    }
    mLinked.Set(object);
    SendMessage(GameObject_LinkedObjectChanged);
}

void GameObject::SetLinkedObjectByGuid(uint16_t guid) {
    // The guid is resolved once, now, and not followed later. An object without a manager ends up
    // with its link cleared.
    SetLinkedObject(mManager != nullptr ? mManager->GetObject(guid) : nullptr);
}
