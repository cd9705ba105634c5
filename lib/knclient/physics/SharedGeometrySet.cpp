/*
 * Keeps a flat list of kit geometries keyed by kind and three parameters, searched from front to
 * back, and hands each one to the universe for destruction when the set ends.
 */
#include "knclient/physics/SharedGeometrySet.h"

#include <algorithm>
#include <cmath>

#include "platform/physkit/PhysKit.h"

SharedGeometrySet::~SharedGeometrySet() {
    if (universe_ == nullptr) {
        return;
    }
    for (const Entry& entry : entries_) {
        if (!universe_->DestroyGeometry(entry.geometry)) {
            // Still in use by a model: the universe frees it at its own end.
            continue;
        }
    }
}

void SharedGeometrySet::SetGroup(int32_t group) {
    // A number outside the range leaves the earlier group in place, so kNoGroup cannot be set
    // again through here.
    if (group >= 0 && group <= 108) {
        group_ = group;
    }
}

void SharedGeometrySet::Add(physkit::Geometry* geometry, int32_t kind, float p1, float p2,
                            float p3) {
    if (kind < kSphere || kind > kOther) {
        return;
    }
    entries_.push_back({geometry, kind, {p1, p2, p3}});
}

physkit::Geometry* SharedGeometrySet::Find(int32_t kind, float p1, float p2, float p3) const {
    constexpr float kTolerance = 0.0001f;
    for (const Entry& entry : entries_) {
        // All three parameters must match, even one the kind has no use for: a sphere stored as
        // (2, 0, 0) is not found with (2, 1, 0).
        if (entry.kind == kind && std::fabs(entry.p[0] - p1) <= kTolerance &&
            std::fabs(entry.p[1] - p2) <= kTolerance && std::fabs(entry.p[2] - p3) <= kTolerance) {
            return entry.geometry;
        }
    }
    return nullptr;
}

bool SharedGeometrySet::Holds(const physkit::Geometry* geometry) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return entry.geometry == geometry; });
}
