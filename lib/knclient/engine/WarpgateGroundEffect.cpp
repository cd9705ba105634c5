/*
 * Leaves decals where things cross the dome of a warp gate. Draw takes the eye position once and
 * runs Update on the active markers. Update collects sphere packs near the gate, keeps those in
 * its rings, traces rays to find the dome and the ground below, and lets the packs nearest the
 * camera place decals at a limited rate. The marker set also answers whether a point lies in a
 * gate's zone.
 */
#include "knclient/engine/WarpgateGroundEffect.h"

#include <algorithm>
#include <vector>

#include "core/Services.h"
#include "game_engine/Engine3d.h"
#include "game_engine/decals/DecalFactory.h"
#include "game_engine/materials/Material.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/world/RayTraceTask.h"
#include "game_engine/world/SpherePack.h"
#include "knclient/engine/ClientSettings.h"

namespace {

// The first pair bounds a spherical shell around the marker, the flat pair a ring in plan view. A
// flat pair of 0, 0 can never match, because the test needs a value above one and below the other.
struct KindRadii {
    float outer, inner, flatOuter, flatInner;
};
constexpr KindRadii kRadii[WarpgateMarker::kKinds] = {
    {235, 220, 30, 10}, {100, 50, 0, 0}, {50, 20, 0, 0}, {100, 80, 0, 0}};

// The four decal names, made on first use.
struct DecalNames {
    StringRef pass = InternName("decal_warpgate_pass");
    StringRef ground = InternName("decal_warpgate_ground");
    StringRef passLarge = InternName("decal_warpgate_pass_large");
    StringRef groundLarge = InternName("decal_warpgate_ground_large");
};
const DecalNames& Names() {
    static const DecalNames names;
    return names;
}

// Holds the trace results by value, since they are used after further traces have run.
struct PendingDecal {
    uint32_t which = 0;  // 1 pass, 2 ground
    int32_t id = 0;
    StringRef pass, ground;
    engine3d::RayTraceTask passHit, groundHit;
    float distanceSquared = 0;
};

float Squared(const Vector3d& v) {
    return v.Dot(v);
}

// A missing material gives -1, which never equals kDomeSurface.
int32_t SurfaceOf(const engine3d::RayTraceTask& task) {
    return task.material != nullptr ? task.material->GetKind() : -1;
}

void PlaceDecal(engine3d::Engine3d& engine, StringRef name, const engine3d::RayTraceTask& hit) {
    engine3d::DecalFactory* decals = engine.GetDecalFactory();
    if (decals == nullptr) {
        return;
    }
    engine3d::DecalPackage* package = decals->LocateDecalPackage(name);
    if (package == nullptr) {
        return;
    }
    const int32_t orientation[3] = {0, 0, 0};
    (void)decals->CreateDecal(package,
                              engine3d::DecalHit::FromTask(hit, engine.GetMeshSequenceFactory()),
                              hit.hitPoint, orientation);
}

}  // namespace

WarpgateMarker::WarpgateMarker(int32_t id, const Vector3d& position, int32_t kind, float scale)
    : mId(id), mPosition(position), mKind(kind >= 0 && kind < kKinds ? kind : 0) {
    // mKind was already forced into 0..3 by the initialiser, so the index is in range.
    const KindRadii& r = kRadii[mKind];
    mOuter = r.outer * scale;
    mInner = r.inner * scale;
    mFlatOuter = r.flatOuter * scale;
    mFlatInner = r.flatInner * scale;
}

void WarpgateMarker::Update(engine3d::Engine3d& engine, const Vector3d& camera,
                            float frameSeconds) {
    // The early returns from here on also leave mTimers alone, so spawning resumes where it
    // stopped.
    const int mode = engine.GetRenderMode();
    if (mode == 0 || mode == 3 || mode == 6) {
        return;
    }
    if (Squared(mPosition - camera) > kDrawDistance * kDrawDistance) {
        return;
    }
    if (engine.TestSphereVisibility(mPosition, mOuter) == 3) {
        return;
    }
    int32_t count = 0;
    const engine3d::SpherePackInfo* packs =
        engine.FindSpherePacksInRadius(mPosition, mOuter, kPackMask, count, false);
    std::vector<PendingDecal> pending;
    for (int32_t i = 0; packs != nullptr && i < count; ++i) {
        const engine3d::SpherePackInfo& pack = packs[i];
        const Vector3d c{pack.x, pack.y, pack.z};
        const Vector3d offset = c - mPosition;
        const float d2 = Squared(offset);
        const float flat2 = offset.x * offset.x + offset.y * offset.y;
        // With kind 0 at scale 1, a pack 230 units from the marker is in the ring (220 to 235).
        // One 20 units away in plan passes the flat test (10 to 30) at any height the sphere query
        // reaches.
        const bool inRing = d2 > mInner * mInner && d2 < mOuter * mOuter;
        const bool inFlat = flat2 > mFlatInner * mFlatInner && flat2 < mFlatOuter * mFlatOuter;
        if (!inRing && !inFlat) {
            continue;
        }
        // The offset can't be zero here, because both tests need a squared length strictly above a
        // square.
        Vector3d d = offset;
        d.Normalize();
        // The ray runs along the gate's radius through the whole pack: a pack of radius 2 at
        // distance 230 is traced from 232 in to 228.
        Vector3d start = c + d * pack.radius, end = c - d * pack.radius;
        PendingDecal decal;
        decal.id = pack.guid;
        if (pack.radius < 1.5f) {
            decal.pass = Names().pass;
            decal.ground = Names().ground;
        } else {
            decal.pass = Names().passLarge;
            decal.ground = Names().groundLarge;
            // Both ends rise by the same amount, so a large pack is traced parallel to the radius
            // at half its radius above the centre.
            start.z += pack.radius * 0.5f;
            end.z += pack.radius * 0.5f;
        }
        engine3d::RayTraceTask* dome = engine.RayTrace(start, end, 0, kRayFlagsDome, nullptr);
        // Only a hit on the gate's own dome marks the thing.
        if (dome == nullptr || dome->hit == 0 || SurfaceOf(*dome) != kDomeSurface) {
            continue;
        }
        decal.passHit = *dome;
        decal.which = 1;
        // The engine reuses one record for immediate traces, so the second
        // trace starts from the copy, never from the record it overwrites.
        const Vector3d domeHit = decal.passHit.hitPoint;
        const Vector3d below{domeHit.x, domeHit.y, domeHit.z - 4.0f};
        engine3d::RayTraceTask* ground =
            engine.RayTrace(domeHit, below, 0, kRayFlagsGround, nullptr);
        // Without a usable ground hit the decal on the dome is still placed; bit 2 of which stays
        // clear and the ground decal is skipped.
        if (ground != nullptr && ground->hit != 0 && ground->material != nullptr &&
            SurfaceOf(*ground) != kDomeSurface) {
            decal.groundHit = *ground;
            decal.which |= 2;
        }
        decal.distanceSquared = Squared(c - camera);
        pending.push_back(decal);
    }
    // Nearest to the camera first, so that the kMaxDecals places go to the closest packs.
    std::sort(pending.begin(), pending.end(), [](const PendingDecal& a, const PendingDecal& b) {
        return a.distanceSquared < b.distanceSquared;
    });
    const size_t places = std::min<size_t>(pending.size(), kMaxDecals);
    for (size_t k = 0; k < places; ++k) {
        // A timer belongs to a place in the sorted list, not to a pack, and advances only while
        // that place is filled. The staggered start values spread the spawns: with 0.03 s frames,
        // the fourth timer goes from 0.075 to 0.105, spawns and keeps 0.005.
        mTimers[k] += frameSeconds;
        if (mTimers[k] > kSpawnPeriod) {
            // Subtracting instead of zeroing keeps the remainder, but a place spawns at most once
            // a frame: after a 0.25 s frame, 0.15 is left for the next one.
            mTimers[k] -= kSpawnPeriod;
            PlaceDecal(engine, pending[k].pass, pending[k].passHit);
            if ((pending[k].which & 2) != 0) {
                PlaceDecal(engine, pending[k].ground, pending[k].groundHit);
            }
        }
    }
}

WarpgateGroundEffect& WarpgateGroundEffect::Instance() {
    return Services::Require<WarpgateGroundEffect>();
}

bool WarpgateGroundEffect::Add(int32_t id, const Vector3d& position, int32_t kind, float scale) {
    // Tested first so that a duplicate neither builds a marker nor touches the radii and timers of
    // the existing one.
    if (mMarkers.count(id) != 0) {
        return false;
    }
    mMarkers.emplace(id, std::make_unique<WarpgateMarker>(id, position, kind, scale));
    return true;
}

void WarpgateGroundEffect::SetActive(int32_t id, bool active) {
    const auto it = mMarkers.find(id);
    if (it != mMarkers.end()) {
        it->second->SetActive(active);
    }
}

void WarpgateGroundEffect::Clear() {
    mMarkers.clear();
}

void WarpgateGroundEffect::Draw(engine3d::Engine3d& engine, float frameSeconds) {
    if (!ClientSettings::Get().IsFlagSet(ClientSettings::kDisplayWarpgate)) {
        return;
    }
    const Vector3d camera = engine.GetRenderCore().GetEye();
    for (auto& [id, marker] : mMarkers) {
        if (marker->IsActive()) {
            marker->Update(engine, camera, frameSeconds);
        }
    }
}

// Height is ignored and the edge is outside: for kind 0 at scale 1, a point 234 units away is in
// the zone and one at 235 is not.
bool WarpgateGroundEffect::IsInZone(float x, float y) const {
    for (const auto& [id, marker] : mMarkers) {
        const float dx = x - marker->GetPosition().x, dy = y - marker->GetPosition().y;
        const float outer = marker->GetOuterRadius();
        if (dx * dx + dy * dy < outer * outer) {
            return true;
        }
    }
    return false;
}

// The marker is held through a unique_ptr, so the pointer survives later calls to Add and dies
// with Clear.
const WarpgateMarker* WarpgateGroundEffect::Find(int32_t id) const {
    const auto it = mMarkers.find(id);
    return it != mMarkers.end() ? it->second.get() : nullptr;
}
