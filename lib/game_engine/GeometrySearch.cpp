/*
 * Answers geometric queries with plain arithmetic over the caller's data, and loads a small
 * record. The body test feeds a sphere pack to the cylinder test as an upright cylinder and turns
 * the two ray parameters into points. The radius search walks the tree with its own stack instead
 * of recursion and writes hits straight into the caller's array. The record readers stand apart
 * from both.
 */
#include "game_engine/GeometrySearch.h"

#include <cmath>
#include <vector>

#include "core/ByteReader.h"
#include "game_engine/mesh/UberMesh.h"

namespace engine3d {

bool RayCylinderTest(const Vector3d& origin, const Vector3d& direction, float maxDistance,
                     const Vector3d& base, const Vector3d& axis, float radius, float height,
                     float& nearT, float& farT) {
    const Vector3d d{origin.x - base.x, origin.y - base.y, origin.z - base.z};
    const Vector3d across = Vector3d::Cross(direction, axis);
    if (across.x * across.x + across.y * across.y + across.z * across.z == 0.0f) {
        // Along the axis: the distance of the line from it, then heights.
        const float along = d.x * axis.x + d.y * axis.y + d.z * axis.z;
        // Removing the part along the axis leaves the sideways offset; this holds only for an axis
        // of unit length.
        const Vector3d off{d.x - axis.x * along, d.y - axis.y * along, d.z - axis.z * along};
        if (std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z) > radius) {
            return false;
        }
        if (direction.z <= 0.0f) {
            nearT = base.z - origin.z;
            farT = nearT + height;
        } else {
            nearT = d.z - height;
            farT = d.z;
        }
        // A start between the two ends (nearT not above 0, farT above 0) is a hit whatever
        // maxDistance is.
        return nearT > 0.0f ? nearT < maxDistance : farT > 0.0f;
    }
    const float dx = direction.x, dy = direction.y;
    const float lengthSquared = dx * dx + dy * dy;
    // A vertical ray against a tilted axis gets here; it has no horizontal direction to divide by.
    if (lengthSquared == 0.0f) {
        return false;
    }
    // k / lengthSquared is the parameter where the ray passes closest to the base in plan. With d
    // = (-10, 3), direction (2, 0) and radius 5: k = 20, s = 5, e = 3, half = 4 / 2 = 2, so the
    // ray enters at 3 and leaves at 7.
    const float k = -(d.x * dx + d.y * dy);
    const float cx = -d.x - dx * k / lengthSquared;
    const float cy = -d.y - dy * k / lengthSquared;
    const float e = std::sqrt(cx * cx + cy * cy);
    if (e > radius) {
        return false;
    }
    const float length = std::sqrt(lengthSquared);
    const float s = k / lengthSquared;
    // Dividing by length turns half the chord into ray parameters, so direction need not be
    // normalised. The test of e above keeps the root real.
    const float half = std::sqrt(radius * radius - e * e) / length;
    nearT = s - half;
    farT = s + half;
    // A start inside the circle has a negative nearT and still hits; only a circle wholly behind
    // the start is refused.
    return !(nearT < 0.0f && farT < 0.0f);
}

bool SpherePackCylinder::IntersectRay(const SpherePackObject& object, const Vector3d& origin,
                                      const Vector3d& direction, float maxDistance,
                                      Vector3d& nearPoint, Vector3d& farPoint) {
    float nearT = 0, farT = 0;
    if (!RayCylinderTest(origin, direction, maxDistance, object.centre, {0, 0, 1}, object.radius,
                         object.height, nearT, farT)) {
        return false;
    }
    // nearT can be negative, which puts this point behind the origin.
    nearPoint = {origin.x + nearT * direction.x, origin.y + nearT * direction.y,
                 origin.z + nearT * direction.z};
    farPoint = {origin.x + farT * direction.x, origin.y + farT * direction.y,
                origin.z + farT * direction.z};
    return true;
}

int32_t SpherePackTree::FindInRadius(uint32_t typeMask, const Vector3d& centre, float radius,
                                     SpherePackResult* results, int32_t maxCount,
                                     uint32_t flags) const {
    if (root_ == nullptr || results == nullptr || maxCount <= 0) {
        return 0;
    }
    // Even with every bit set, an object whose type is 0 matches nothing.
    const uint32_t mask = typeMask == 0 ? ~0u : typeMask;
    // Splits say nothing of object radii, so the margin keeps far branches whose objects reach
    // across. A radius of 100 visits the far side of splits less than 160 away.
    const float pruning = radius + kPruningMargin;
    int32_t count = 0;
    // Nodes still to visit with their split axis (0 x, 1 y); the near child
    // is pushed last so it is visited first.
    struct Visit {
        const SpherePackSearchNode* node;
        int axis;
    };
    std::vector<Visit> pending{{root_, 0}};
    while (!pending.empty()) {
        const Visit v = pending.back();
        pending.pop_back();
        const SpherePackSearchNode& n = *v.node;
        const float d = v.axis == 0 ? centre.x - n.splitX : centre.y - n.splitY;
        const SpherePackSearchNode* nearChild = d > 0.0f ? n.high : n.low;
        const SpherePackSearchNode* farChild =
            d > 0.0f ? (d < pruning ? n.low : nullptr) : (-d < pruning ? n.high : nullptr);
        // A node without a matching object still leads to its children.
        if (n.object != nullptr && (n.object->type & mask) != 0) {
            const float dx = n.object->centre.x - centre.x;
            const float dy = n.object->centre.y - centre.y;
            const float dz = n.object->centre.z - centre.z;
            const float distanceSquared =
                (flags & kIgnoreHeight) != 0 ? dx * dx + dy * dy : dx * dx + dy * dy + dz * dz;
            const float reach = n.object->radius + radius;
            // Strict, so spheres that just touch are left out: radii 10 and 2 at distance 12
            // compare 144 < 144.
            if (distanceSquared < reach * reach) {
                results[count++] = {n.object, distanceSquared};
                // Stops at the first maxCount hits found, which need not be the nearest.
                if (count == maxCount) {
                    return count;
                }
            }
        }
        const int next = 1 - v.axis;
        if (farChild != nullptr) {
            pending.push_back({farChild, next});
        }
        if (nearChild != nullptr) {
            pending.push_back({nearChild, next});
        }
    }
    return count;
}

void FiveWordRecord::Read(ByteReader& reader, UberMesh* copy) {
    for (uint32_t& word : words) {
        (void)reader.ReadU32(word);
        // Written even when the read failed, so the copy gains five words in any case and
        // ReadFromUberMesh finds the same layout.
        if (copy != nullptr) {
            copy->WriteU32(word);
        }
    }
}

void FiveWordRecord::ReadFromUberMesh(UberMesh& file) {
    for (uint32_t& word : words) {
        (void)file.ReadU32(word);
    }
}

}  // namespace engine3d
