/*
 * Decides what the camera can see by testing boxes, spheres and portal quads against the view
 * volume, portal windows and occluders. Build must run first, since the planes and outcodes come
 * from its matrix. Portals are tested level by level: an accepted portal is recorded as a window
 * while its level has room, and portals at deeper levels are then tested against it. ResetLevels
 * empties windows and occluders for the next pass.
 */
#include "game_engine/ViewFrustum.h"

#include <cmath>

namespace engine3d {

// Swapping a and c flips the normal, which AddOccluder uses to turn a plane round. Points that are
// nearly in line give a zero normal, and with it d is zero too.
FrustumPlane PlaneThrough(const Vector3d& a, const Vector3d& b, const Vector3d& c) {
    Vector3d n = Vector3d::Cross(b - c, a - b);
    const float length = n.Length();
    n = length < 1e-6f ? Vector3d{} : n / length;
    FrustumPlane p;
    p.a = n.x;
    p.b = n.y;
    p.c = n.z;
    p.d = -n.Dot(a);
    // The reciprocal is left at 0 for a plane parallel to z, avoiding a division by zero.
    p.e = n.z == 0.0f ? 0.0f : -1.0f / n.z;
    return p;
}

void ViewFrustum::Build(const Matrix& view, const Matrix& projection, float nearZ, float farZ) {
    near_ = nearZ;
    far_ = farZ;
    combined_ = view * projection;
    auto column = [&](int i) {
        return std::array<float, 4>{combined_.m[0][i], combined_.m[1][i], combined_.m[2][i],
                                    combined_.m[3][i]};
    };
    const auto c0 = column(0), c1 = column(1), c2 = column(2), c3 = column(3);
    std::array<std::array<float, 4>, 6> eq;
    for (int k = 0; k < 4; ++k) {
        // Points multiply the matrix from the left, so each plane is a sum or difference of
        // columns. The minus sign turns the normals outward: a positive value means outside. The
        // planes are not scaled to unit length, so their values serve for sign tests, not as
        // distances.
        eq[0][k] = -(c0[k] + c3[k]);  // left
        eq[1][k] = -(c3[k] - c0[k]);  // right
        eq[2][k] = -(c1[k] + c3[k]);  // bottom
        eq[3][k] = -(c3[k] - c1[k]);  // top
        eq[4][k] = -c2[k];            // near
        eq[5][k] = -(c3[k] - c2[k]);  // far
    }
    for (size_t i = 0; i < 6; ++i) {
        ClipPlane& p = planes_[i];
        p.plane = {eq[i][0], eq[i][1], eq[i][2], eq[i][3],
                   eq[i][2] == 0.0f ? 0.0f : -1.0f / eq[i][2]};
        const float n[3] = {p.plane.a, p.plane.b, p.plane.c};
        // Picks indices into a box stored as min x, y, z, then max x, y, z. The first three name
        // the corner with the lowest plane value, the last three the opposite corner. A normal
        // with signs +, -, + gives 0, 4, 2 and 3, 1, 5.
        for (int axis = 0; axis < 3; ++axis) {
            const bool negative = n[axis] < 0;
            p.corner[axis] = negative ? axis + 3 : axis;
            p.corner[axis + 3] = negative ? axis : axis + 3;
        }
    }
}

int ViewFrustum::ClassifyBox(const float box[6]) const {
    bool crossing = false;
    for (const ClipPlane& p : planes_) {
        const Vector3d nearest{box[p.corner[0]], box[p.corner[1]], box[p.corner[2]]};
        // If even the lowest corner is outside one plane, the whole box is.
        if (p.plane.Value(nearest) > 0) {
            return kHidden;
        }
        const Vector3d farthest{box[p.corner[3]], box[p.corner[4]], box[p.corner[5]]};
        // The highest corner on or beyond a plane means the box is not fully inside, but a later
        // plane may still hide it, so the loop goes on.
        if (p.plane.Value(farthest) >= 0) {
            crossing = true;
        }
    }
    return crossing ? kPartial : kVisible;
}

// Tests the cube around the sphere, so a sphere just outside a corner of the view volume can still
// come back as kPartial.
int ViewFrustum::TestSphere(const Vector3d& centre, float radius) const {
    const float box[6] = {centre.x - radius, centre.y - radius, centre.z - radius,
                          centre.x + radius, centre.y + radius, centre.z + radius};
    return ClassifyBox(box);
}

uint32_t ViewFrustum::ClipOutcode(const Vector3d& p) const {
    const Matrix& m = combined_;
    const float x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    const float y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    const float z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
    // The side planes compare with the clip z, not w.
    uint32_t code = 0;
    // Each bit stands for one failed limit. With near 1 and far 100, clip x 5, y 0, z 3 gives code
    // 1. A point exactly on a side limit counts as outside, one exactly at near or far as inside.
    code |= z < near_ ? 16u : 0u;
    code |= z > far_ ? 32u : 0u;
    code |= y >= z ? 4u : 0u;
    code |= y <= -z ? 8u : 0u;
    code |= x >= z ? 1u : 0u;
    code |= x <= -z ? 2u : 0u;
    return code;
}

int ViewFrustum::ClassifyByOutcodes(const Vector3d* corners) const {
    uint32_t all = ~0u, any = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t code = ClipOutcode(corners[i]);
        all &= code;
        any |= code;
    }
    // A bit shared by all four corners puts the quad wholly beyond one limit. Codes 1, 1, 2, 2
    // share none, so a quad spanning the view is partial even with no corner inside.
    return all != 0 ? kHidden : (any != 0 ? kPartial : kVisible);
}

// Bits 2, 4, 8 and 16 stand for edges 0 to 3. Here a negative value is outside, the reverse of the
// view planes and occluders, so the winding of a portal's corners decides which side counts as its
// opening.
uint32_t ViewFrustum::EdgeCode(const PortalWindow& w, const Vector3d& p) {
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
        if (w.edges[i].Value(p) < 0) {
            code |= 2u << i;
        }
    }
    return code;
}

int ViewFrustum::TestPortal(const Vector3d& eye, const Vector3d& c1, const Vector3d& c2,
                            const Vector3d& c3, const Vector3d& c4, int level, uint32_t value,
                            int32_t region, int32_t leaf, bool simpleVisibility) {
    if (level >= kLevels || level < 0) {
        return kHidden;
    }
    const Vector3d corners[4] = {c1, c2, c3, c4};
    // This path returns before occluders are looked at and records no window.
    if (simpleVisibility) {
        return ClassifyByOutcodes(corners);
    }
    // kNoWindow marks that no window of the level above has decided the result yet.
    int result = kNoWindow;  // still open
    if (level > 0) {
        const size_t prev = static_cast<size_t>(level - 1);
        // Starts false when the level above has no windows, so that an empty level cannot hide the
        // portal.
        bool allHidden = counts_[prev] > 0;
        for (int i = 0; i < counts_[prev] && result == kNoWindow; ++i) {
            uint32_t all = ~0u, any = 0;
            for (const Vector3d& c : corners) {
                const uint32_t code = EdgeCode(windows_[prev][static_cast<size_t>(i)], c);
                all &= code;
                any |= code;
            }
            // The first window that does not reject the quad settles the result and ends the loop;
            // the quad is hidden only if each window of that level rejects it.
            if (all == 0) {
                allHidden = false;
                result = any != 0 ? kPartial : kVisible;
            }
        }
        if (result == kNoWindow && allHidden) {
            return kHidden;
        }
        // Higher levels can only reject: one window that lets the quad through is enough to pass
        // its level, and levels without windows are skipped.
        for (int l = level - 2; l >= 0; --l) {
            const size_t li = static_cast<size_t>(l);
            if (counts_[li] == 0) {
                continue;
            }
            bool rejected = true;
            for (int i = 0; i < counts_[li] && rejected; ++i) {
                uint32_t all = ~0u;
                for (const Vector3d& c : corners) {
                    all &= EdgeCode(windows_[li][static_cast<size_t>(i)], c);
                }
                rejected = all != 0;
            }
            if (rejected) {
                return kHidden;
            }
        }
    }
    // Reached open at level 0 or below an empty level; the view limits then decide.
    if (result == kNoWindow) {
        result = ClassifyByOutcodes(corners);
        if (result == kHidden) {
            return kHidden;
        }
    }
    if (Occluded(corners, 4)) {
        return kHidden;
    }
    const size_t li = static_cast<size_t>(level);
    // When the level is full the portal still gets its result, but portals further down cannot be
    // tested against it.
    if (counts_[li] < kWindowsPerLevel) {
        PortalWindow& w = windows_[li][static_cast<size_t>(counts_[li])];
        // ResetLevels only zeroes the counts, so the slot may still hold an earlier window.
        w = {};
        w.eye = eye;
        for (int i = 0; i < 4; ++i) {
            w.corners[i] = corners[i];
        }
        w.plane = PlaneThrough(c1, c2, c3);
        w.edges[0] = PlaneThrough(eye, c1, c2);
        w.edges[1] = PlaneThrough(eye, c2, c3);
        w.edges[2] = PlaneThrough(eye, c3, c4);
        // This order is a rotation of eye, c4, c1, so its normal faces the same way relative to
        // the opening as the other three.
        w.edges[3] = PlaneThrough(c4, c1, eye);
        w.level = level;
        w.value = value;
        w.region = region;
        w.leaf = leaf;
        ++counts_[li];
        windowsRecorded_ = true;
    }
    return result;
}

// All the points must lie inside the same volume; two volumes that cover them only together do not
// count.
bool ViewFrustum::Occluded(const Vector3d* corners, int count) const {
    for (int v = 0; v < occluderCount_; ++v) {
        const OcclusionVolume& o = occluders_[static_cast<size_t>(v)];
        bool inside = true;
        for (int p = 0; p < 5 && inside; ++p) {
            for (int i = 0; i < count; ++i) {
                if (o.planes[p].Value(corners[i]) > 0) {
                    inside = false;
                    break;
                }
            }
        }
        if (inside) {
            return true;
        }
    }
    return false;
}

bool ViewFrustum::IsBoxOccluded(const float box[6]) const {
    Vector3d corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose max over min for x, y and z: 5 picks box[3], box[1], box[5].
        corners[i] = {box[(i & 1) != 0 ? 3 : 0], box[(i & 2) != 0 ? 4 : 1],
                      box[(i & 4) != 0 ? 5 : 2]};
    }
    return Occluded(corners, 8);
}

bool ViewFrustum::AddOccluder(const Vector3d& eye, const Vector3d& c1, const Vector3d& c2,
                              const Vector3d& c3, const Vector3d& c4) {
    if (occluderCount_ >= kMaxOccluders) {
        return false;
    }
    uint32_t all = ~0u;
    for (const Vector3d* c : {&c1, &c2, &c3, &c4}) {
        // A quad wholly beyond one view limit is not worth a slot.
        all &= ClipOutcode(*c);
    }
    if (all != 0) {
        return false;
    }
    FrustumPlane plane = PlaneThrough(c1, c2, c3);
    const float v = plane.Value(eye);
    // With the eye almost in the quad's plane, the quad is seen edge-on and there is no clear side
    // to hide things behind.
    if (v >= -0.1f && v <= 0.1f) {
        return false;
    }
    Vector3d k[4] = {c1, c2, c3, c4};
    // The eye has to be on the positive side so that points behind the quad come out negative,
    // which Occluded reads as inside. Reversing the corners negates the value, so -3 becomes 3,
    // and the side planes are built from the same reversed order.
    if (v < -0.1f) {
        plane = PlaneThrough(c3, c2, c1);
        k[0] = c4;
        k[1] = c3;
        k[2] = c2;
        k[3] = c1;
    }
    OcclusionVolume& o = occluders_[static_cast<size_t>(occluderCount_++)];
    o.planes[0] = plane;
    o.planes[1] = PlaneThrough(eye, k[0], k[1]);
    o.planes[2] = PlaneThrough(eye, k[1], k[2]);
    o.planes[3] = PlaneThrough(eye, k[2], k[3]);
    o.planes[4] = PlaneThrough(k[3], k[0], eye);
    for (int i = 0; i < 4; ++i) {
        o.corners[i] = k[i];
    }
    return true;
}

// Levels are tried from 0 upwards, using only windows that carry one of the two locations. The
// first level with a matching window gives the answer: its first result other than hidden, or
// kHidden if there is none. kNoWindow means that nothing matched.
int ViewFrustum::TestBoxThroughWindows(const Vector3d& min, const Vector3d& max, uint32_t locationA,
                                       uint32_t locationB) const {
    const Vector3d corners[8] = {
        {min.x, min.y, min.z}, {max.x, min.y, min.z}, {min.x, max.y, min.z}, {max.x, max.y, min.z},
        {min.x, min.y, max.z}, {max.x, min.y, max.z}, {min.x, max.y, max.z}, {max.x, max.y, max.z}};
    for (size_t l = 0; l < kLevels; ++l) {
        bool sawHidden = false;
        for (int i = 0; i < counts_[l]; ++i) {
            const PortalWindow& w = windows_[l][static_cast<size_t>(i)];
            if (w.LocationId() != locationA && w.LocationId() != locationB) {
                continue;
            }
            uint32_t all = ~0u, any = 0;
            for (const Vector3d& c : corners) {
                const uint32_t code = EdgeCode(w, c);
                all &= code;
                any |= code;
            }
            int r;
            if (w.region == kInvertedRegion) {
                // An inverted window swaps hidden and visible: a box wholly beyond one edge is
                // visible, one within all four edges is hidden.
                r = all != 0 ? kVisible : (any == 0 ? kHidden : kPartial);
            } else {
                r = all != 0 ? kHidden : (any != 0 ? kPartial : kVisible);
            }
            if (r != kHidden) {
                return r;
            }
            sawHidden = true;
        }
        if (sawHidden) {
            return kHidden;
        }
    }
    return kNoWindow;
}

void ViewFrustum::ResetLevels() {
    // The count is saved before it is cleared, so the last pass's number stays available.
    previousOccluderCount_ = occluderCount_;
    occluderCount_ = 0;
    windowsRecorded_ = false;
    counts_.fill(0);
}

int ViewFrustum::GetPortalLevelCount() const {
    if (!windowsRecorded_) {
        return 0;
    }
    // Gives the deepest used level plus one, not the number of used levels: windows at levels 0
    // and 2 alone give 3.
    for (int l = kLevels - 1; l >= 0; --l) {
        if (counts_[static_cast<size_t>(l)] > 0) {
            return l + 1;
        }
    }
    return 0;
}

// The indices are not checked here; the caller keeps index below the level's count, as later slots
// may hold windows from before the last reset.
const PortalWindow& ViewFrustum::Window(int level, int index) const {
    return windows_[static_cast<size_t>(level)][static_cast<size_t>(index)];
}

}  // namespace engine3d
