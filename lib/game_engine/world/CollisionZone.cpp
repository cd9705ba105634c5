/*
 * Keeps a local copy of the world's collision triangles and shapes around a position and answers
 * ground and flatness questions from it. Acquire decides whether the position has left the area
 * last gathered; if so, Gather has the universe report to this zone through the On... callbacks.
 * Triangles pass through a scratch buffer shared by all zones before they are copied into the
 * zone's own arrays, so two gathers must not overlap. The queries and Render read only the stored
 * copy and never gather, so their answers are as fresh as the last gather.
 */
#include "game_engine/world/CollisionZone.h"

#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "game_engine/materials/Material.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/render/WireTrianglePool.h"
#include "game_engine/world/Universe.h"
#include "game_engine/world/WorldGeometry.h"

namespace engine3d {

namespace {
// Every gather writes here first and then copies what it kept, so a zone's
// own arrays change size only in steps of 64.
struct Scratch {
    std::vector<Vector3d> vertices, normals;
    std::vector<float> distances;
    std::vector<Material*> materials;
};
Scratch& SharedScratch() {
    static Scratch scratch;
    return scratch;
}

// Even-odd test in the x-y plane, z ignored: each edge crossed on the +x side flips the answer.
// The half-open y ranges count a shared corner once and skip horizontal edges, so the division
// never meets v.y == u.y.
bool InsidePlan(const Vector3d* corners, const Vector3d& p) {
    bool inside = false;
    for (int i = 0, j = 2; i < 3; j = i++) {
        const Vector3d& u = corners[j];
        const Vector3d& v = corners[i];
        if (((u.y <= p.y && p.y < v.y) || (v.y <= p.y && p.y < u.y)) &&
            (p.y - u.y) * (v.x - u.x) / (v.y - u.y) + u.x > p.x) {
            inside = !inside;
        }
    }
    return inside;
}

// A triangle with two equal corners has no plane, so it is treated as the segment between its
// distinct corners, or as a single point when all three agree.
Vector3d ClosestOnZoneTriangle(const Vector3d* t, const Vector3d& p) {
    const Vector3d &a = t[0], &b = t[1], &c = t[2];
    if (a == b || b == c || a == c) {
        const Vector3d& other = a == b ? c : b;
        return worldgeo::ClosestOnSegment(a, a == other ? a : other, p);
    }
    bool onEdge = false;
    return worldgeo::ClosestOnTriangle(a, b, c, p, onEdge);
}
}  // namespace

CollisionZone::CollisionZone(Universe* universe) : universe_(universe) {
    handle_.Install(this, HandleTag::CollisionZone);
}

void CollisionZone::SetAcquireRegion(const Vector3d& min, const Vector3d& max,
                                     float reacquireRadius, float heightTolerance) {
    dirty_ = false;
    regionSet_ = true;
    box_[0] = min.x;
    box_[1] = min.y;
    box_[2] = min.z;
    box_[3] = max.x;
    box_[4] = max.y;
    box_[5] = max.z;
    reacquireRadius_ = reacquireRadius;
    reacquireRadiusSquared_ = reacquireRadius * reacquireRadius;
    heightTolerance_ = heightTolerance;
    boundingRadius_ = (max - min).Length() * 0.5f;
    ForceGather();
}

// Stores only a bounding radius and switches Acquire off: until a box is set again it just records
// the query position and returns false.
void CollisionZone::SetAcquireRegion(float radius) {
    regionSet_ = false;
    boundingRadius_ = radius;
}

void CollisionZone::SetState(uint32_t flags) {
    if (flags != state_) {
        state_ = flags;
        ForceGather();
    }
}

void CollisionZone::SetMaxTriangles(int32_t n) {
    maxTriangles_ = n < kMaxTriangles ? n : kMaxTriangles;
    // No computed capacity equals -1, so the next gather that keeps triangles allocates its arrays
    // anew.
    capacity_ = -1;
}

// Sets the flag directly and not through SetState, so triangles already gathered keep their
// heights until the next gather.
void CollisionZone::SetWaterOffset(float offset) {
    state_ |= zoneflag::kWaterOffset;
    waterOffset_ = offset;
}

// Reading the triangles clears the mark Acquire sets after a gather. The pointer is null when
// there are none, and the next gather may invalidate it.
const CollisionTri* CollisionZone::GetWorld(int32_t& count) {
    dirty_ = false;
    count = count_;
    return count_ > 0 ? triangles_.data() : nullptr;
}

bool CollisionZone::Acquire(const Vector3d& position, const char*, int) {
    lastQuery_ = position;
    if (!regionSet_) {
        return false;
    }
    // The old gather is kept only while both the plan distance and the height difference are under
    // their limits. With a radius of 10, a move of (6, 7) gives 85 < 100 and stays; (8, 7) gives
    // 113 and gathers.
    const float dx = position.x - centre_.x, dy = position.y - centre_.y;
    if (dx * dx + dy * dy < reacquireRadiusSquared_ &&
        std::fabs(position.z - centre_.z) < heightTolerance_) {
        return false;
    }
    Gather(position);
    dirty_ = true;
    return true;
}

void CollisionZone::Gather(const Vector3d& position) {
    // Checked before anything is cleared, so a NaN or infinite position leaves the earlier centre
    // and contents in place.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        return;
    }
    centre_ = position;
    count_ = 0;
    Scratch& s = SharedScratch();
    s.vertices.clear();
    s.normals.clear();
    s.distances.clear();
    s.materials.clear();
    spheres_.clear();
    cylinders_.clear();
    boxes_.clear();
    kinds_ = 0;
    if (universe_ == nullptr) {
        return;
    }
    universe_->GetTriangles(*this, position, box_, state_, maxTriangles_);
    const int32_t kept = static_cast<int32_t>(s.normals.size());
    if (kept == 0) {
        // Spheres, cylinders and boxes went straight into the zone during the call above, so they
        // remain even when no triangle was kept.
        return;
    }
    // Rounds to a multiple of 64 with at least 33 entries to spare: 31 kept gives 64, 32 gives
    // 128, 100 gives 192. The arrays are replaced whenever this figure changes, downwards too.
    const int32_t capacity = (kept + 96) / 64 * 64;
    if (capacity != capacity_) {
        capacity_ = capacity;
        triangles_.assign(static_cast<size_t>(capacity), CollisionTri{});
        vertices_.assign(static_cast<size_t>(capacity) * 3, Vector3d{});
        normals_.assign(static_cast<size_t>(capacity), Vector3d{});
        distances_.assign(static_cast<size_t>(capacity), 0.0f);
    }
    for (int32_t i = 0; i < kept; ++i) {
        const size_t k = static_cast<size_t>(i);
        for (size_t j = 0; j < 3; ++j) {
            vertices_[k * 3 + j] = s.vertices[k * 3 + j];
        }
        normals_[k] = s.normals[k];
        distances_[k] = s.distances[k];
        CollisionTri& t = triangles_[k];
        // Each triangle points into this zone's own vertex and normal arrays, so resizing either
        // one without refilling these pointers would leave them dangling.
        t.corners[0] = &vertices_[k * 3];
        t.corners[1] = &vertices_[k * 3 + 1];
        t.corners[2] = &vertices_[k * 3 + 2];
        t.normal = &normals_[k];
        t.material = s.materials[k];
        t.word = 29;
    }
    count_ = kept;
}

// Decides by surface type, with a missing material counted as type 0 and so kept by default.
// kOnlyType50 overrides every other flag; types 39, 46 and 47 are never kept.
bool CollisionZone::Survives(Material* material) const {
    const int32_t type = material != nullptr ? material->surfaceType : 0;
    if ((state_ & zoneflag::kOnlyType50) != 0) {
        return type == 50;
    }
    switch (type) {
        case 20:
        case 42:
            return (state_ & zoneflag::kWater) != 0;
        case 37:
            return (state_ & zoneflag::kType37) != 0;
        case 38:
            return (state_ & zoneflag::kType38) != 0;
        case 50:
            return (state_ & zoneflag::kType50) != 0;
        case 39:
        case 46:
        case 47:
            return false;
        default:
            return true;
    }
}

void CollisionZone::OnTriangle(Material* material, const Vector3d& a0, const Vector3d& b0,
                               const Vector3d& c0) {
    // Counts every triangle offered, including those turned away below.
    ++calls;
    Scratch& s = SharedScratch();
    if (static_cast<int32_t>(s.normals.size()) >= maxTriangles_) {
        return;
    }
    if (!Survives(material)) {
        return;
    }
    Vector3d a = a0, b = b0, c = c0;
    const int32_t type = material != nullptr ? material->surfaceType : 0;
    if ((type == 20 || type == 42) && (state_ & zoneflag::kWaterOffset) != 0) {
        a.z += waterOffset_;
        b.z += waterOffset_;
        c.z += waterOffset_;
    }
    // Drops a triangle if even one edge is shorter than one unit; the squared lengths can be
    // compared with 1 directly.
    if ((state_ & zoneflag::kNoSmall) != 0 &&
        (worldgeo::LengthSquared(b - a) < 1.0f || worldgeo::LengthSquared(c - b) < 1.0f ||
         worldgeo::LengthSquared(a - c) < 1.0f)) {
        return;
    }
    Vector3d n = Vector3d::Cross(b - a, c - b);
    // The cross product's length is twice the area, so slivers and collapsed triangles leave here,
    // before Normalize would divide by almost nothing.
    if (n.Length() < 1e-6f) {
        return;
    }
    n.Normalize();
    s.vertices.push_back(a);
    s.vertices.push_back(b);
    s.vertices.push_back(c);
    s.normals.push_back(n);
    // Stored so that n.x + d = 0 on the plane: a level face at z = 5 with normal (0, 0, 1) gets d
    // = -5. The scratch arrays must grow together, since Gather takes its count from the normals
    // alone.
    s.distances.push_back(-n.Dot(c));
    s.materials.push_back(material);
}

void CollisionZone::OnSphere(const Vector3d& centre, float radius, uint32_t owner,
                             uint32_t owner2) {
    // The braces fill members by position, and owner2 stands before owner here and for boxes but
    // after it for cylinders.
    spheres_.push_back({centre, radius, radius * radius, owner2, owner});
    kinds_ |= 0x1;
}

void CollisionZone::OnCylinder(const Vector3d& centre, float height, float radius, uint32_t owner,
                               uint32_t owner2) {
    cylinders_.push_back({centre, height, radius, radius * radius, owner, owner2});
    kinds_ |= 0x2;
}

void CollisionZone::OnOrientedBox(const Matrix& frame, const Vector3d& min, const Vector3d& max,
                                  uint32_t owner, uint32_t owner2) {
    boxes_.push_back({frame, min, max, owner2, owner});
    kinds_ |= 0x8;
}

// Picks the ground face whose height at p is nearest to p.z, above or below; on a tie the first
// one stays. With no hit, height and normal are left untouched.
bool CollisionZone::FindGround(const Vector3d& p, float& height, Vector3d& normal) const {
    float best = 1e9f;
    bool found = false;
    for (int32_t i = 0; i < count_; ++i) {
        const Vector3d& n = GetNormal(i);
        if (!CountsAsGround(n)) {
            continue;
        }
        if (!InsidePlan(GetCorners(i), p)) {
            continue;
        }
        // Solves the plane equation for z, so a vertical face, with n.z = 0, must not get this
        // far.
        const float z = -(n.x * p.x + n.y * p.y + GetDistance(i)) / n.z;
        if (std::fabs(z - p.z) < best) {
            best = std::fabs(z - p.z);
            height = z;
            normal = n;
            found = true;
        }
    }
    return found;
}

namespace {
namespace FILE_LOCAL {
constexpr uint32_t kTriangleColour = 0xFF00FF00u, kShapeColour = 0xFFFFFF00u;

int32_t ToAngleUnits(double radians) {
    return int32_t(std::lrint(radians * double(kAngleUnitsPerRadian)));
}
// Kept in one turn, 0 ... 16383.
int32_t WrapAngle(int32_t units) {
    return units < 0 ? units + kAngleUnitsPerTurn : units;
}
}  // namespace FILE_LOCAL
}  // namespace

// Splits the ground's tilt into two angles according to how yaw stands to the direction the normal
// leans. With no ground it returns 0 and leaves angles unwritten.
float CollisionZone::GetGroundZAndOrientation(const Vector3d& p, int32_t angles[3],
                                              int32_t yaw) const {
    float height = 0.0f;
    Vector3d n;
    if (!FindGround(p, height, n)) {
        return 0.0f;
    }
    const int32_t tilt = FILE_LOCAL::ToAngleUnits(std::acos(double(n.z)));
    const int32_t slope =
        FILE_LOCAL::WrapAngle(FILE_LOCAL::ToAngleUnits(std::atan2(double(n.y), double(n.x))));
    // Yaw measured from the lean direction. On a 45-degree slope, 2048 units, g = 0 puts the whole
    // tilt into angles[1], and a quarter turn, g = 4096, puts it into angles[0].
    const int32_t g = (yaw - slope) & kAngleMask;
    const float sinTilt = gSinTable[tilt & kAngleMask], cosTilt = gCosTable[tilt & kAngleMask];
    // The wrap matters because facing indexes the sine and cosine tables next, and atan2 also
    // gives negative angles.
    const int32_t facing = FILE_LOCAL::WrapAngle(
        FILE_LOCAL::ToAngleUnits(std::atan2(double(gSinTable[g]), double(cosTilt * gCosTable[g]))));
    angles[0] = FILE_LOCAL::ToAngleUnits(std::asin(double(gSinTable[facing] * sinTilt)));
    angles[1] = FILE_LOCAL::ToAngleUnits(std::asin(double(gCosTable[facing] * sinTilt)));
    // Not wrapped again, so the sum of two angles below 16384 can exceed one turn.
    angles[2] = facing + slope;
    return height;
}

void CollisionZone::Render(float parameter) const {
    if (gRenderCore != nullptr) {
        Render(gRenderCore->GetWireTriangles(), parameter);
    }
}

void CollisionZone::Render(WireTrianglePool& wires, float parameter) const {
    for (int32_t i = 0; i < count_; ++i) {
        const Vector3d* c = GetCorners(i);
        (void)wires.AddWireTriangle(c[0], c[1], c[2], FILE_LOCAL::kTriangleColour, parameter);
    }
    for (const CollisionCylinder& cylinder : cylinders_) {
        const float shape[5] = {cylinder.centre.x, cylinder.centre.y, cylinder.centre.z,
                                cylinder.height, cylinder.radius};
        wires.DrawWireCylinder(shape, FILE_LOCAL::kShapeColour, parameter);
    }
    for (const CollisionSphere& sphere : spheres_) {
        wires.DrawWireSphere(sphere.centre, sphere.radius, FILE_LOCAL::kShapeColour, parameter);
    }
    for (const CollisionBox& box : boxes_) {
        wires.DrawWireBoxTransformed(box.min, box.max, box.frame, FILE_LOCAL::kShapeColour,
                                     parameter);
    }
}

float CollisionZone::GetGroundZ(const Vector3d& p) const {
    float height = 0.0f;
    Vector3d normal;
    // A result of 0 can mean ground at height 0 or no ground at all; FindGround's own answer tells
    // them apart.
    return FindGround(p, height, normal) ? height : 0.0f;
}

// Compares the faces within r of p with the first one found. limit bounds the squared difference
// of unit normals: 60 degrees apart gives 1, 90 degrees gives 2. count is added to and never
// reset, so the caller must set it first; with no face near, the answer is true.
bool CollisionZone::IsFlatSurface(const Vector3d& p, float r, int32_t& count, float limit) const {
    bool flat = true;
    bool haveReference = false;
    Vector3d reference;
    for (int32_t i = 0; i < count_; ++i) {
        const Vector3d& n = GetNormal(i);
        // A cheap rejection of faces whose plane lies r or more behind p along the normal; the
        // exact distance test below settles the rest.
        if (!(n.Dot(p) + GetDistance(i) < r)) {
            continue;
        }
        const Vector3d q = ClosestOnZoneTriangle(GetCorners(i), p);
        if (!(worldgeo::LengthSquared(q - p) < r * r)) {
            continue;
        }
        if (!haveReference) {
            reference = n;
            haveReference = true;
        } else if (worldgeo::LengthSquared(n - reference) > limit) {
            // The loop goes on after a mismatch so that count still covers every face in reach.
            flat = false;
        }
        ++count;
    }
    return flat;
}

}  // namespace engine3d
