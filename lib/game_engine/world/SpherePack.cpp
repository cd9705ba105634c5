/*
 * Holds the per-object logic of sphere packs: where an object stands among the interiors, the ray
 * test against its collision cylinder and the setters that alter its shape. PortalMembership
 * refreshes its two remembered locations as the object moves, and SpherePack prefers its answer to
 * the pack's own outside flag.
 */
#include "game_engine/world/SpherePack.h"

#include <cfloat>
#include <cmath>

#include "game_engine/GeometrySearch.h"
#include "game_engine/animation/MeshSequence.h"

namespace engine3d {

namespace {
float GroundDistanceSquared(const Vector3d& a, const Vector3d& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
}  // namespace

// Height is ignored: the other location lapses once the object is one unit or more away over the
// ground from where that location was last recorded.
void PortalMembership::ExpireOther(int32_t& code, const Vector3d& position) const {
    if (code != location::kNone && GroundDistanceSquared(lastPosition, position) >= 1.0f) {
        code = location::kNone;
    }
}

int32_t PortalMembership::Update(const Vector3d& p) {
    // lastPosition is kept 0.2 above the given point and lowered again for the comparison; 0.04 is
    // 0.2 squared.
    const Vector3d d = p - Vector3d{lastPosition.x, lastPosition.y, lastPosition.z - 0.2f};
    if (d.Dot(d) < 0.04f) {
        return current;
    }
    lastPosition = {p.x, p.y, p.z + 0.2f};
    ++asked;
    current = source_ != nullptr ? source_->GetLocationId(lastPosition) : location::kOutside;
    // With codeA 14 recorded at x = 10, finding location 5 at x = 10.5 keeps both codes, as 0.25
    // is below 1. At x = 11.2 code 5 matches codeB, the squared distance to positionA is 1.44, and
    // codeA lapses to kNone.
    if (current == codeA) {
        positionA = lastPosition;
        ExpireOther(codeB, positionB);
        currentIsA = true;
    } else if (current == codeB) {
        positionB = lastPosition;
        ExpireOther(codeA, positionA);
        currentIsA = false;
    } else if (codeA != location::kNone && GroundDistanceSquared(lastPosition, positionA) < 1.0f) {
        codeB = current;
        positionB = lastPosition;
        currentIsA = false;
    } else {
        codeA = current;
        positionA = lastPosition;
        ExpireOther(codeB, positionB);
        currentIsA = true;
    }
    // The model drawn for the object is lit as outdoors while either
    // remembered location is the outside.
    if (meshSequence != nullptr) {
        meshSequence->SetOutside(IsOutside());
    }
    return current;
}

bool SpherePack::TestCylinder(const Vector3d& start, const Vector3d& direction, float length,
                              Vector3d* hit, Vector3d* second) const {
    const float bottom = centre.z - radius;
    const float height = radius * heightScale * 2.0f;
    const SpherePackObject body{{centre.x, centre.y, bottom}, cylinderRadius, height, 0};
    Vector3d entry, other;
    if (!SpherePackCylinder::IntersectRay(body, start, direction, length, entry, other)) {
        return false;
    }
    const float e = entry.z - bottom;
    const float s = other.z - bottom;
    // Rejected only when both points lie below the bottom or both above the top. With centre.z 10,
    // radius 2 and heightScale 1 the cylinder spans 8 to 12, so z values 7 and 9 pass while 13 and
    // 14 fail.
    if (e < 0.0f ? s < 0.0f : (e > height && s > height)) {
        return false;
    }
    if (hit != nullptr) {
        *hit = entry;
    }
    if (second != nullptr) {
        *second = other;
    }
    return true;
}

bool SpherePack::IsOutside() const {
    if (membership != nullptr) {
        return membership->IsOutside();
    }
    return (flags & spflag::kOutside) != 0;
}

void SpherePack::SetCylinderRadius(float r) {
    cylinderRadius = r;
    flags |= spflag::kCylinder;
    // The next move re-files whatever the position.
    lastPosition = {FLT_MAX, FLT_MAX, FLT_MAX};
}

void SpherePack::SetOffset(const Vector3d& o) {
    offset = o;
    flags |= spflag::kOffset;
}

void SpherePack::SetPortalState(bool on, LocationSource* source) {
    membership.reset();
    if (on) {
        membership = std::make_unique<PortalMembership>(source);
        // Set before Update, which passes the outside state on to the model.
        membership->meshSequence = meshSequence;
        (void)membership->Update(centre);
    }
}

}  // namespace engine3d
