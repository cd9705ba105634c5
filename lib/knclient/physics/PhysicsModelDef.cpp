/*
 * Implements copying and editing of primitive records, and the model that owns them by name. A
 * primitive holds its shapes and joints through owning pointers, where null means the record is
 * absent, so most methods first look for which one is present. The model hands out plain pointers
 * to primitives it keeps, and these stay valid until the entry is replaced or cleared. Bounds and
 * enabled collision pairs are kept beside the primitives and are not derived from them.
 */
#include "knclient/physics/PhysicsModelDef.h"

#include <algorithm>
#include <cmath>

namespace {
// An absent record stays absent; a present one is duplicated, so editing the copy doesn't touch
// the source.
template <class T>
std::unique_ptr<T> CopyOf(const std::unique_ptr<T>& source) {
    return source ? std::make_unique<T>(*source) : nullptr;
}
}  // namespace

// Members are copied by hand: a new field that is missing from this list would silently start at
// its default in every copy, as the texture transforms and their count do.
PhysicsPrimitiveDef::PhysicsPrimitiveDef(const PhysicsPrimitiveDef& other)
    : position(other.position),
      orientation(other.orientation),
      collisionBoneOffset(other.collisionBoneOffset),
      centerOfMassOffset(other.centerOfMassOffset),
      lowerOffsetLimit(other.lowerOffsetLimit),
      upperOffsetLimit(other.upperOffsetLimit),
      bodyPosition(other.bodyPosition),
      mass(other.mass),
      cookie(other.cookie),
      material(other.material),
      name(other.name),
      driverBone(other.driverBone),
      boneWrite(other.boneWrite),
      cylinder(CopyOf(other.cylinder)),
      sphere(CopyOf(other.sphere)),
      sphylinder(CopyOf(other.sphylinder)),
      box(CopyOf(other.box)),
      carWheel(CopyOf(other.carWheel)),
      rpro(CopyOf(other.rpro)),
      prismaticWheel(CopyOf(other.prismaticWheel)),
      springWheel(CopyOf(other.springWheel)),
      ballSocket(CopyOf(other.ballSocket)),
      coneLimit(CopyOf(other.coneLimit)),
      hinge(CopyOf(other.hinge)),
      skeletal(CopyOf(other.skeletal)),
      triangles(other.triangles),
      flags(other.flags),
      aggregateId(other.aggregateId) {
    if (sphere) {
        sphere->radiusSquared = sphere->radius * sphere->radius;
    }
    if (cylinder) {
        cylinder->radiusSquared = cylinder->radius * cylinder->radius;
    }
}

void PhysicsPrimitiveDef::SetPosition(float x, float y, float z) {
    position = {x, y, z};
    // Only the first shape found is moved, in this order. Triangles and the body position keep
    // their coordinates.
    if (cylinder) {
        cylinder->centre = position;
    } else if (sphere) {
        sphere->centre = position;
    } else if (sphylinder) {
        sphylinder->centre = position;
    } else if (box) {
        // Half sizes are taken before the corners are overwritten. A box from -1 to 3 in x has a
        // half size of 2, so moving it to 10 gives 8 to 12.
        const float hx = (box->maximum.x - box->minimum.x) * 0.5f;
        const float hy = (box->maximum.y - box->minimum.y) * 0.5f;
        const float hz = (box->maximum.z - box->minimum.z) * 0.5f;
        box->minimum = {x - hx, y - hy, z - hz};
        box->maximum = {x + hx, y + hy, z + hz};
    }
}

bool PhysicsPrimitiveDef::AddTextureTransform(StringRef material_, StringRef axis,
                                              StringRef texcoord, float factor) {
    if (textureTransformCount >= kTextureTransforms) {
        return false;
    }
    textureTransforms[static_cast<size_t>(textureTransformCount++)] = {material_, axis, texcoord,
                                                                       factor};
    return true;
}

WheelSuspensionDef* PhysicsPrimitiveDef::Suspension() {
    if (carWheel) {
        return carWheel.get();
    }
    if (prismaticWheel) {
        return prismaticWheel.get();
    }
    return springWheel.get();
}

void PhysicsModelDef::AddPrimitive(StringRef name, std::unique_ptr<PhysicsPrimitiveDef> primitive) {
    // The erase is needed because emplace on a map leaves an existing entry in place and would
    // drop the new primitive. Pointers obtained earlier for this name dangle afterwards.
    primitives_.erase(name);
    primitives_.emplace(name, std::move(primitive));
}

PhysicsPrimitiveDef* PhysicsModelDef::FindPrimitive(StringRef name) const {
    auto it = primitives_.find(name);
    return it == primitives_.end() ? nullptr : it->second.get();
}

// Until bounds are set, the minimum is larger than the maximum and the radius is zero, so the box
// reads as empty.
float PhysicsModelDef::GetBounds(PhysVec3& minimum, PhysVec3& maximum) const {
    minimum = boundsMin_;
    maximum = boundsMax_;
    return boundRadius_;
}

void PhysicsModelDef::SetBounds(const PhysVec3& minimum, const PhysVec3& maximum) {
    boundsMin_ = minimum;
    boundsMax_ = maximum;
    // Corners (-2, -1, 0) and (1, 1, 3) give 3. A smaller box set later replaces the corners but
    // leaves the radius at 3.
    for (float v : {minimum.x, minimum.y, minimum.z, maximum.x, maximum.y, maximum.z}) {
        boundRadius_ = std::max(boundRadius_, std::fabs(v));
    }
}

// Pairs are stored flat: pair n occupies entries 2n and 2n + 1, so readers must step by two.
// Repeated pairs are kept.
void PhysicsModelDef::AddEnabledCollisionPair(StringRef first, StringRef second) {
    enabledPairs_.push_back(first);
    enabledPairs_.push_back(second);
}
