/*
 * Decides whether an object may warp through a gate and whether a point or object is inside its
 * barrier. PostCreate collects the refused class names that CanWarp checks, and SetWarpActive
 * switches the state that both kinds of test consult first. Sizes come from the gate's record
 * through the getters, which fall back to fixed values when there is no record.
 */
#include "knobjects/shared/buildings/pads/Warpgate.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "knobjects/shared/buildings/pads/WarpgateProperties.h"

Warpgate::Warpgate(WarpgateProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mWarpgateProperties(properties) {
    (void)mValue;
}

Warpgate::~Warpgate() = default;

bool Warpgate::PostCreate() {
    // The pass with -1 reads the key without a number. Gaps in the numbering do no harm, since an
    // absent key is skipped and the loop goes on; repeated names collapse in the set.
    for (int32_t n = -1; n <= kLastNoWarpKey; ++n) {
        char key[32];
        if (n < 0) {
            std::snprintf(key, sizeof(key), "%s", "no_warp_type");
        } else {
            std::snprintf(key, sizeof(key), "%s%d", "no_warp_type", static_cast<int>(n));
        }
        StringRef value;
        if (LookupProperty(InternName(key), value) && !value.IsNull()) {
            mNoWarpTypes.insert(value);
        }
    }
    return MapObject::PostCreate();
}

void Warpgate::SetWarpActive(bool active) {
    if (mWarpActive == active) {
        return;
    }
    // Stored before the message goes out, so a receiver that asks IsWarpActive gets the new state.
    mWarpActive = active;
    SendMessage(Warpgate_WarpActiveChanged);
}

float Warpgate::GetBarrierAspect() const {
    return mWarpgateProperties != nullptr ? mWarpgateProperties->barrierAspect : 1.0f;
}

float Warpgate::GetBarrierRadius() const {
    return mWarpgateProperties != nullptr ? mWarpgateProperties->barrierRadius : 300.0f;
}

// Without a record the barrier is centred on the gate itself, unlike a record left at its
// defaults, which shifts it by 0, 50, 100.
Vector3d Warpgate::GetBarrierOffset() const {
    if (mWarpgateProperties == nullptr) {
        return Vector3d();
    }
    const float* offset = mWarpgateProperties->barrierOffset;
    return Vector3d(offset[0], offset[1], offset[2]);
}

StringRef Warpgate::GetBarrierPhysics() const {
    return mWarpgateProperties != nullptr ? mWarpgateProperties->barrierPhysics : StringRef();
}

StringRef Warpgate::GetSquareBarrierPhysics() const {
    return mWarpgateProperties != nullptr ? mWarpgateProperties->squareBarrierPhysics : StringRef();
}

float Warpgate::GetWarpZoneRadius() const {
    return mWarpgateProperties != nullptr ? mWarpgateProperties->warpZoneRadius : 10.0f;
}

float Warpgate::GetWarpZoneHeight() const {
    return mWarpgateProperties != nullptr ? mWarpgateProperties->warpZoneHeight : 100.0f;
}

// The order of the checks decides which answer is given when several rules fail: a wrong empire,
// for example, is reported before a position outside the zone.
int32_t Warpgate::CanWarp(GameObject* object, float margin) const {
    if (!mWarpActive) {
        return kWarpInactive;
    }
    if (object == nullptr) {
        return kWarpNotController;
    }
    GameObject* root = object->GetRootParent();
    // Inside a vehicle only the object that controls the root may warp; passengers get this
    // refusal.
    if (object != root && root->GetController() != object) {
        return kWarpNotController;
    }
    // The ball is looked for on the root, and types other than 1 and 2 do not stop the warp here.
    if (root->HasCarriedBall()) {
        const int32_t ballType = root->GetCarriedBallType();
        if (ballType == 1) {
            return kWarpCarryingFlag;
        }
        if (ballType == 2) {
            return kWarpCarryingMonolithUnit;
        }
    }
    if (IsNoWarpType(root->GetClassName()) || IsNoWarpType(object->GetClassName())) {
        return kWarpRefusedType;
    }
    if (GetEmpire() != kNeutralEmpire && GetEmpire() != object->GetEmpire()) {
        return kWarpWrongEmpire;
    }
    if (object != root) {
        for (GameObject* child : root->GetStreamedChildren(true)) {
            if (child != nullptr && IsNoWarpType(child->GetClassName())) {
                return kWarpRefusedCargo;
            }
        }
    }
    // The zone is an upright cylinder, its edge included. With radius 10 and no margin, an offset
    // of 6, 8, 50 passes because 36 + 64 equals 100 and 50 is within the default height of 100,
    // which counts both up and down.
    const Vector3d d = object->GetPosition() - GetPosition();
    const float radius = GetWarpZoneRadius() + margin;
    const bool inside =
        d.x * d.x + d.y * d.y <= radius * radius && std::fabs(d.z) <= GetWarpZoneHeight() + margin;
    return inside ? kWarpAllowed : kWarpOutsideZone;
}

bool Warpgate::IsInBarrier(const Vector3d& point, float margin, bool force) const {
    if (!mWarpActive && !force) {
        return false;
    }
    const Vector3d centre = GetPosition() + GetBarrierOffset();
    Vector3d d = point - centre;
    // Scaling the height squeezes or stretches the sphere: with aspect 2 and radius 300 it reaches
    // only 150 up and down.
    d.z *= GetBarrierAspect();
    const float limit = GetBarrierRadius() + margin;
    // The sign check matters because squaring hides it: radius 300 with margin -400 gives a limit
    // of -100, whose square would still accept nearby points.
    return d.x * d.x + d.y * d.y + d.z * d.z < limit * limit && limit > 0.0f;
}

bool Warpgate::IsObjectInBarrier(GameObject* object, float margin, bool force) const {
    if (object == nullptr) {
        return false;
    }
    // A free object is tested by its position with negative margins raised to 0. For one with a
    // parent, the root's centre and radius replace both position and margin.
    Vector3d point = object->GetPosition();
    float reach = margin > 0.0f ? margin : 0.0f;
    if (object->GetParent() != nullptr) {
        GameObject* root = object->GetRootParent();
        point = root->GetSphereCenter();
        reach = root->GetRadius();
    }
    return IsInBarrier(point, reach, force);
}
