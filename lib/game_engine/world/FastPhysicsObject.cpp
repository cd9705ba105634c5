/*
 * Holds the state of one moving body and keeps its mass, factory placement and optional collision
 * zone in step as that state changes. Setters return early when nothing would change; otherwise
 * they store the value first and then notify the factory through Bin and Grow, so those calls see
 * the new state. Velocity, kick and acceleration are only summed here. The dying bit in state_
 * stops further zone updates, and every use of the factory is guarded because it may be null.
 */
#include <cmath>

#include "game_engine/world/CollisionZone.h"
#include "game_engine/world/FastPhysics.h"

namespace engine3d {

namespace {
bool IsZeroVector(const Vector3d& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}
// The upper limit is applied last, so hi wins if the two limits ever cross.
float ClampToLimit(float v, float lo, float hi) {
    v = v < lo ? lo : v;
    return v > hi ? hi : v;
}
}  // namespace

FastPhysicsObject::FastPhysicsObject(FastPhysicsFactory* factory) : factory_(factory) {
    mass_ = density_ * kVolumeFactor * radius_ * radius_ * radius_;
}

FastPhysicsObject::~FastPhysicsObject() {
    state_ |= physflag::kDying;
    if (owner_ != nullptr) {
        FastPhysicsCallback* owner = owner_;
        // Cleared before the callback, so a SetOwner call made from OnDetach does not detach the
        // same owner twice.
        owner_ = nullptr;
        owner->OnDetach(*this);
    }
}

// Marks the object rather than deleting it. Collection is requested at once unless a factory run
// is in progress, and a repeated call does nothing.
void FastPhysicsObject::Release() {
    if (IsDying()) {
        return;
    }
    state_ |= physflag::kDying;
    if (factory_ != nullptr && !FastPhysicsFactory::RunInProgress()) {
        factory_->Collect();
    }
}

void FastPhysicsObject::SetOwner(FastPhysicsCallback* owner) {
    if (owner_ != nullptr && owner_ != owner) {
        owner_->OnDetach(*this);
    }
    owner_ = owner;
}

void FastPhysicsObject::SetPosition(const Vector3d& p) {
    if (display_ == p && position_ == p) {
        return;
    }
    display_ = p;
    position_ = p;
    if (factory_ != nullptr) {
        factory_->Bin(*this);
        factory_->Grow(*this);
    }
}

void FastPhysicsObject::AddVelocity(const Vector3d& v) {
    if (!IsZeroVector(v)) {
        velocity_ += v;
    }
}

void FastPhysicsObject::AddKick(const Vector3d& v) {
    if (!IsZeroVector(v)) {
        kick_ += v;
    }
}

void FastPhysicsObject::AddAcceleration(const Vector3d& v) {
    if (!IsZeroVector(v)) {
        acceleration_ += v;
    }
}

// Volume grows with the cube of the radius: doubling it makes mass eight times larger when density
// leads, or density an eighth when mass leads. Whichever of SetMass and SetDensity took effect
// last decides which one leads.
void FastPhysicsObject::UpdateMass() {
    const float volume = kVolumeFactor * radius_ * radius_ * radius_;
    if (massFollowsDensity_) {
        mass_ = density_ * volume;
    } else if (radius_ != 0.0f) {
        density_ = mass_ / volume;
    }
}

void FastPhysicsObject::SetMass(float m) {
    if (mass_ == m && !massFollowsDensity_) {
        return;
    }
    mass_ = m;
    massFollowsDensity_ = false;
    UpdateMass();
}

void FastPhysicsObject::SetDensity(float d) {
    if (density_ == d && massFollowsDensity_) {
        return;
    }
    density_ = d;
    massFollowsDensity_ = true;
    UpdateMass();
}

void FastPhysicsObject::SetRadius(float r) {
    if (r < 0.01f) {
        r = 0.01f;
    }
    // Compared after the clamp, so asking for 0.005 on a body already at 0.01 changes nothing.
    if (radius_ == r) {
        return;
    }
    radius_ = r;
    UpdateMass();
    RefreshZoneBox({}, false);
    if (factory_ != nullptr) {
        factory_->Grow(*this);
    }
}

void FastPhysicsObject::SetEnabled(bool on) {
    if (on) {
        state_ |= physflag::kEnabled;
    } else {
        state_ &= static_cast<uint8_t>(~physflag::kEnabled);
    }
    if (factory_ != nullptr) {
        factory_->Bin(*this);
        if (on) {
            factory_->Grow(*this);
        }
    }
}

void FastPhysicsObject::SetFlag(uint8_t bit, bool on) {
    const uint8_t before = state_;
    if (on) {
        state_ |= bit;
    } else {
        state_ &= static_cast<uint8_t>(~bit);
    }
    const uint8_t zoneBits = physflag::kZoneWater | physflag::kZone40 | physflag::kZone10;
    // The zone is rewritten only when a zone bit really flipped. Water plus kZone40, for example,
    // gives 0x8F | 0x40 = 0xCF.
    if ((bit & zoneBits) != 0 && before != state_ && !IsDying() && zone_ != nullptr) {
        uint32_t zoneState = (state_ & physflag::kZoneWater) != 0 ? 0x8F : 0x87;
        zoneState |= (state_ & physflag::kZone40) != 0 ? 0x40u : 0u;
        zoneState |= (state_ & physflag::kZone10) != 0 ? 0x10u : 0u;
        zone_->SetState(zoneState);
        zone_->SetMaxTriangles(factory_ != nullptr ? factory_->GetMaxTriangles() : 8192);
    }
}

CollisionZone* FastPhysicsObject::GetCollisionZone() const {
    if (zone_ != nullptr) {
        return zone_.get();
    }
    return factory_ != nullptr ? factory_->GetCollisionZone() : nullptr;
}

void FastPhysicsObject::RefreshZoneBox(const Vector3d& d, bool force) {
    if (IsDying() || !IsEnabled() || zone_ == nullptr) {
        return;
    }
    const float component[3] = {std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)};
    float half[3];
    for (int i = 0; i < 3; ++i) {
        // With radius 0.3, a component of 0 gives 0.5 + 0.1 = 0.6, while one of -2 gives 2.1.
        half[i] = std::fmax(std::fmax(component[i], radius_), 0.5f) + 0.1f;
    }
    if (factory_ != nullptr) {
        half[0] = ClampToLimit(half[0], factory_->minLimits_.x, factory_->maxLimits_.x);
        half[1] = ClampToLimit(half[1], factory_->minLimits_.y, factory_->maxLimits_.y);
        half[2] = ClampToLimit(half[2], factory_->minLimits_.z, factory_->maxLimits_.z);
    }
    const Vector3d h{half[0], half[1], half[2]};
    // An unchanged box skips the zone call unless force is set.
    if (h == zoneHalfExtents_ && !force) {
        return;
    }
    zoneHalfExtents_ = h;
    const Vector3d reach = h + Vector3d{0.5f, 0.5f, 0.5f};
    zone_->SetAcquireRegion(-reach, reach, 0.5f, 0.5f);
}

}  // namespace engine3d
