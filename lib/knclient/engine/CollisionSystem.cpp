/*
 * Stores the tree handles of the loaded map, tells the engine about them after each change, and
 * works out ground height and tilt from the triangles the engine hands back. A ground query sends
 * a thin, tall box through the engine's mesh walk; the walk calls back into this object, which
 * filters the faces into a list, and the nearest suitable face then gives the height and angles.
 * The output pointer, the call counter and the reused query list are shared between these steps,
 * so queries can't be nested. A non-null single tree takes the place of the main and second trees
 * in announcements, gathering and location lookups.
 */
#include "knclient/engine/CollisionSystem.h"

#include <cmath>

#include "core/Services.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"

std::unique_ptr<CollisionSystem> CollisionSystem::Create() {
    return std::unique_ptr<CollisionSystem>(new CollisionSystem());
}

CollisionSystem& CollisionSystem::Instance() {
    return Services::Require<CollisionSystem>(&CollisionSystem::Create);
}

// Without an engine the handles are only stored, and the next setter called once it exists
// announces them all together.
void CollisionSystem::Announce() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr) {
        return;
    }
    ++mAnnouncements;
    if (!mSingleTree.IsNull()) {
        (void)engine->SetUniverse(mWorldName.c_str(), mSphereFactory, {}, mSingleTree, mThirdTree);
    } else {
        (void)engine->SetUniverse(mWorldName.c_str(), mSphereFactory, mSecondTree, mMainTree,
                                  mThirdTree);
    }
}

void CollisionSystem::SetSphereFactory(E3DHandle factory) {
    mSphereFactory = factory;
    Announce();
}

void CollisionSystem::SetMainTree(E3DHandle tree) {
    mMainTree = tree;
    Announce();
}

void CollisionSystem::SetSecondaryTrees(E3DHandle second, E3DHandle third) {
    mSecondTree = second;
    mThirdTree = third;
    // The sink is told before the engine and even when there is none, since Announce may return
    // early.
    if (mTerrainTreeSink != nullptr) {
        mTerrainTreeSink(second);
    }
    Announce();
}

// The main and second handles stay stored but unused while the single tree is set; passing a null
// handle brings them back into use.
void CollisionSystem::SetSingleTree(E3DHandle tree) {
    mSingleTree = tree;
    mThirdTree = {};
    Announce();
}

// The sphere factory and the world name survive. The engine keeps its last announced trees until
// the next setter runs.
void CollisionSystem::ResetTrees() {
    mMainTree = mSecondTree = mThirdTree = mSingleTree = {};
}

// For corners (0,0,5), (1,0,5), (1,1,5) the normal is (0,0,1), d is -5 and negInvNz is -1. Corners
// that run counter-clockwise seen from above give an upward normal.
GroundTriangle CollisionSystem::MakeTriangle(const Vector3d& a, const Vector3d& b,
                                             const Vector3d& c) {
    GroundTriangle t;
    t.t1 = a;
    t.t2 = b;
    t.t3 = c;
    Vector3d n = Vector3d::Cross(b - a, c - b);
    const float length = n.Length();
    // A sliver with almost no area gets a zero normal instead of a division by nearly zero, and
    // OnTriangle then drops it.
    n = length < 1.0e-6f ? Vector3d() : n / length;
    t.normal = n;
    t.d = -n.Dot(c);
    t.negInvNz = n.z != 0 ? -1.0f / n.z : 0.0f;
    return t;
}

void CollisionSystem::OnTriangle(engine3d::Material* material, const Vector3d& a, const Vector3d& b,
                                 const Vector3d& c) {
    // The walk's own limit counts what was handed over.
    ++calls;
    GroundTriangle t = MakeTriangle(a, b, c);
    if (t.normal.z > kGatherMinNormalZ && mOutput != nullptr) {
        t.material = material;
        mOutput->push_back(t);
    }
}

int32_t CollisionSystem::GatherTriangles(const Vector3d& low, const Vector3d& high,
                                         std::vector<GroundTriangle>& list, uint32_t flags) {
    list.clear();
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr) {
        return 0;
    }
    // Set only for the length of the walk, because the list belongs to the caller; OnTriangle
    // stores nothing while it is null.
    mOutput = &list;
    // Each gathering gets the whole walk limit; a counter kept across
    // queries would stop every walk once the first 2,048 were seen.
    calls = 0;
    if (!mSingleTree.IsNull()) {
        (void)engine->GetMeshCallbacks(mSingleTree, &low, &high, this, flags);
    } else {
        if (!mMainTree.IsNull()) {
            (void)engine->GetMeshCallbacks(mMainTree, &low, &high, this, flags);
        }
        if (!mSecondTree.IsNull()) {
            (void)engine->GetMeshCallbacks(mSecondTree, &low, &high, this, flags);
        }
    }
    mOutput = nullptr;
    return static_cast<int32_t>(list.size());
}

// Counts the edges crossed by a ray from the point towards +x; an odd count means inside. For
// (0,0), (4,0), (0,4) and the point (1,1), only the slanted edge is crossed, at x = 3, so the
// point is inside.
bool CollisionSystem::ContainsInPlan(const GroundTriangle& t, float x, float y) {
    const Vector3d* edges[3][2] = {{&t.t1, &t.t2}, {&t.t2, &t.t3}, {&t.t3, &t.t1}};
    int crossed = 0;
    for (const auto& edge : edges) {
        const Vector3d& e = *edge[0];
        const Vector3d& f = *edge[1];
        // A horizontal edge never spans y, which also keeps the division below from having a zero
        // divisor.
        const bool spans = (e.y <= y && y < f.y) || (f.y <= y && y < e.y);
        if (spans && e.x + (y - e.y) * (f.x - e.x) / (f.y - e.y) > x) {
            ++crossed;
        }
    }
    return (crossed & 1) != 0;
}

float CollisionSystem::PickGround(const std::vector<GroundTriangle>& list, const Vector3d& p,
                                  Vector3d& normal) {
    normal = Vector3d();
    float best = 1.0e9f;
    float height = 0;
    for (const GroundTriangle& t : list) {
        // The limit drops faces steeper than about 84 degrees and guarantees that negInvNz is
        // usable below.
        if (t.normal.z < kGroundMinNormalZ || !ContainsInPlan(t, p.x, p.y)) {
            continue;
        }
        // The plane equation solved for z: a level face at height 5 has d = -5 and negInvNz = -1,
        // so z is 5.
        const float z = (t.normal.x * p.x + t.normal.y * p.y + t.d) * t.negInvNz;
        const float distance = std::fabs(z - p.z);
        if (distance < best) {
            best = distance;
            height = z;
            normal = t.normal;
        }
    }
    // A height of 0 can be real ground or no ground; the zero normal tells the two apart.
    return height;
}

void CollisionSystem::AnglesFromNormal(const Vector3d& normal, int32_t angles[3]) {
    // Returns a zero vector where the length is zero, as for a normal parallel to the x axis,
    // whose cross product vanishes.
    auto unit = [](Vector3d v) {
        const float length = v.Length();
        return length != 0 ? v / length : Vector3d();
    };
    const Vector3d up = normal;
    // For level ground, up (0,0,1) gives side (0,1,0) and forward (1,0,0), so the frame is the
    // identity.
    const Vector3d side = unit(Vector3d::Cross(up, Vector3d(1, 0, 0)));
    const Vector3d forward = unit(Vector3d::Cross(side, up));
    Matrix frame;
    frame.SetIdentity();
    const Vector3d rows[3] = {forward, side, up};
    for (int r = 0; r < 3; ++r) {
        frame.m[r][0] = rows[r].x;
        frame.m[r][1] = rows[r].y;
        frame.m[r][2] = rows[r].z;
    }
    frame.GetAngles(angles[0], angles[1], angles[2]);
}

float CollisionSystem::GetGroundZ(const Vector3d& p, int32_t angles[3]) {
    // The box is only 2 units wide to keep the list short. Faces that merely touch it can still
    // miss p, so PickGround tests each one again.
    const Vector3d low(p.x - 1, p.y - 1, p.z - 1000);
    const Vector3d high(p.x + 1, p.y + 1, p.z + 1000);
    (void)GatherTriangles(low, high, mQueryList, 0);
    Vector3d normal;
    const float height = PickGround(mQueryList, p, normal);
    mQueryList.clear();
    AnglesFromNormal(normal, angles);
    return height;
}

engine3d::E3DHandle CollisionSystem::FindLocation(const Vector3d& p) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    const E3DHandle tree = !mSingleTree.IsNull() ? mSingleTree : mMainTree;
    if (engine == nullptr || tree.IsNull()) {
        return {};
    }
    return engine->LocatePortal(tree, p);
}

// Faces go straight to the caller's callback, without the slope filter of OnTriangle and without a
// reset of the callback's call counter.
bool CollisionSystem::GatherAround(engine3d::E3D_MeshCallback& callback, const Vector3d& centre,
                                   float halfSize) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr || mSecondTree.IsNull()) {
        return false;
    }
    const Vector3d low(centre.x - halfSize, centre.y - halfSize, centre.z - 100);
    const Vector3d high(centre.x + halfSize, centre.y + halfSize, centre.z + 100);
    return engine->GetMeshCallbacks(mSecondTree, &low, &high, &callback, 0x200);
}
