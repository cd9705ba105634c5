/*
 * Draws a portal system in two phases, starting either outside it or in one of its regions.
 * Visiting follows portals depth-first through the regions, registers occluders and files the
 * followed portals in buckets by depth. Finishing then tests the buckets from shallow to deep,
 * collects the regions behind the portals that pass, and draws them. Region item trees are set
 * aside during this and drawn last, when the deferred draws are flushed. Stamps on portals and
 * regions tie their marks to one pass, so a pass has to begin before anything is visited.
 */
#include "game_engine/portal/PortalDraw.h"

#include <cmath>

#include "core/FileLocal.h"
#include "core/math/ApproxSqrt.h"
#include "game_engine/FrameLocationList.h"
#include "game_engine/mesh/MeshItem.h"
#include "game_engine/mesh/MeshItemPortalDrawer.h"
#include "game_engine/portal/PortalSystem.h"
#include "game_engine/portal/PortalSystemState.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/resources/LODCurve.h"

namespace engine3d {

int32_t gPortalDetailLevel = 0;

namespace {
namespace FILE_LOCAL {

// Shared by all passes and raised at the start of each, so the marks an earlier pass left on
// portals and regions stop matching without being cleared.
int32_t gPassStamp = 0;

// A camera closer to a portal's plane than this sees through it without
// the screen test.
constexpr float kNearPlane = 0.5f;
// A camera more than this far on a portal's positive side does not follow it.
constexpr float kBehindPlane = 0.2f;

Vector3d Translation(const Matrix& m) {
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

// The eye in the instance's frame: its offset from the translation
// projected on the matrix's three axes.
Vector3d ToLocal(const Matrix& m, const Vector3d& eye) {
    const Vector3d d{eye.x - m.m[3][0], eye.y - m.m[3][1], eye.z - m.m[3][2]};
    Vector3d out;
    out.x = d.x * m.m[0][0] + d.y * m.m[0][1] + d.z * m.m[0][2];
    out.y = d.x * m.m[1][0] + d.y * m.m[1][1] + d.z * m.m[1][2];
    out.z = d.x * m.m[2][0] + d.y * m.m[2][1] + d.z * m.m[2][2];
    return out;
}

int CurveIndex(float value) {
    // Written as a negated comparison so that NaN also lands on 0. With the upper clamp below, the
    // result is always a valid index from 0 to 255; 254.6 rounds to 255.
    if (!(value > 0.0f)) {
        return 0;
    }
    if (value >= 255.0f) {
        return 255;
    }
    return int(std::lrint(value));
}

}  // namespace FILE_LOCAL
}  // namespace

PortalItemDrawer& PortalDrawContext::Items() const {
    // Created on the first call and shared by every context that has no drawer of its own.
    static MeshItemPortalDrawer itemsThemselves;
    return items != nullptr ? *items : itemsThemselves;
}

// The context and system are held by reference and must outlive the pass; the matrix and eye are
// copied. The local eye is worked out once here because portal planes are measured in the
// instance's frame, while corners and occluders are moved to world space instead.
PortalDrawPass::PortalDrawPass(const PortalDrawContext& passContext, PortalSystem& passSystem,
                               const Vector3d& eye, const Matrix& instanceMatrix, int32_t leaf,
                               PortalSystemState* instanceState)
    : context(passContext),
      system(passSystem),
      worldEye(eye),
      localEye(FILE_LOCAL::ToLocal(instanceMatrix, eye)),
      instance(instanceMatrix),
      leafId(leaf),
      state(instanceState) {}

void PortalDrawPass::Begin(bool outside) {
    bucketCounts_.fill(0);
    collectedCount_ = 0;
    stamp = ++FILE_LOCAL::gPassStamp;
    outsideVisible = outside;
}

void PortalDrawPass::Bucket(int depth, Portal* portal) {
    // A portal beyond the depth or bucket limit is dropped: it is never tested, so it cannot make
    // its far region drawn. The walk behind it goes on regardless.
    if (depth < kDepths && bucketCounts_[size_t(depth)] < kBucketSize) {
        buckets_[size_t(depth)][size_t(bucketCounts_[size_t(depth)]++)] = portal;
    }
}

void PortalDrawPass::Collect(PortalRegion* region) {
    // A region seen through several portals is taken once. This stamp is separate from the visit
    // stamp, since a region may be reached by the walk and still fail to be seen through any
    // portal.
    if (region->collectStamp != stamp && collectedCount_ < kCollected) {
        region->collectStamp = stamp;
        collected_[size_t(collectedCount_++)] = region;
    }
}

void PortalDrawPass::Finish() {
    for (int depth = 0; depth < kDepths; ++depth) {
        // Testing never adds to a bucket, so the count is fixed here.
        const int count = bucketCounts_[size_t(depth)];
        for (int i = 0; i < count; ++i) {
            buckets_[size_t(depth)][size_t(i)]->TestVisible(*this, depth);
        }
        bucketCounts_[size_t(depth)] = 0;
    }
    // Collection followed bucket order, so regions behind shallower portals are drawn first.
    for (int i = 0; i < collectedCount_; ++i) {
        collected_[size_t(i)]->Draw(*this);
    }
}

void PortalDrawPass::AppendLocation(uint32_t id) {
    if (context.locations != nullptr) {
        (void)context.locations->Append(id);
    }
}

void Portal::Visit(PortalDrawPass& pass, int depth) {
    if (visitStamp == pass.stamp) {
        return;
    }
    // Marked before any of the exits below, so a portal rejected once is not tried again in this
    // pass, and its frame and door are drawn at most once.
    visitStamp = pass.stamp;
    PortalItemDrawer& items = pass.context.Items();
    const bool itemStates = items.HasItemStates(pass.state);
    // The frame comes before the sealed and plane checks, so it is submitted even for a portal
    // that cannot be looked through from here.
    if (frameItem >= 0 && itemStates) {
        items.DrawItem(pass.system, frameItem, pass.instance, pass.state, itemdraw::kBoxTest, 0);
    }
    if (regionB == region::SEALED_REGION) {
        return;
    }
    const float s = plane.Distance(pass.localEye);
    if (s > FILE_LOCAL::kBehindPlane) {
        return;
    }
    // A door needs item states to tell whether it is open; without them the portal counts as
    // blocked. A closed door is still drawn, but ends the walk here.
    if (doorItem >= 0) {
        if (!itemStates) {
            return;
        }
        items.DrawItem(pass.system, doorItem, pass.instance, pass.state, itemdraw::kDraw, 0);
        if (items.IsDoorClosed(pass.system, doorItem, pass.state)) {
            return;
        }
        const RenderCore* core = pass.context.core;
        const bool wideView = core == nullptr || !core->IsNarrowFieldOfView();
        // Followed portals have the eye mostly on the negative side, so the range is negative too.
        // At the default of -75, an eye at s = -100 gets the alternate model and the walk stops,
        // while at s = -20 it continues through the door. A missing core counts as a wide view.
        if (pass.context.facadeDoors && items.HasAlternate(pass.system, doorItem) &&
            s < pass.context.facadeDoorRange && wideView) {
            items.DrawAlternate(pass.system, doorItem, pass.instance, pass.state);
            return;
        }
    }
    // A portal met at depth 0 goes into bucket 1, which leaves bucket 0 unused by the walk.
    pass.Bucket(depth + 1, this);
    if (farRegion != nullptr) {
        farRegion->Visit(pass, depth + 1);
    }
}

void Portal::TestVisible(PortalDrawPass& pass, int depth) {
    // Close to the plane, or without a render core, the portal passes untested. Otherwise 3 is the
    // one result that rejects it. The test receives depth - 1, so portals of bucket 1 are tested
    // at depth 0.
    if (depth > 0 && std::fabs(plane.Distance(pass.localEye)) >= FILE_LOCAL::kNearPlane &&
        pass.context.core != nullptr) {
        Vector3d c[4];
        for (size_t i = 0; i < 4; ++i) {
            c[i] = pass.instance.TransformPoint(corners[i]);
        }
        if (pass.context.core->TestPortal(pass.worldEye, c[0], c[1], c[2], c[3], depth - 1,
                                          uint32_t(regionA), regionB, pass.leafId) == 3) {
            return;
        }
    }
    if (regionB == region::OUTSIDE_REGION) {
        pass.outsideVisible = true;
    }
    if (farRegion != nullptr) {
        pass.Collect(farRegion);
    }
}

void PortalRegion::Visit(PortalDrawPass& pass, int depth) {
    if (visitStamp == pass.stamp) {
        return;
    }
    // Set before the recursion, which ends loops such as region A leading to B and back to A, and
    // keeps occluders from being added twice.
    visitStamp = pass.stamp;
    if (pass.context.core != nullptr) {
        // Occluders are added during the walk, so those of every visited region are in place
        // before Finish tests the first portal.
        for (const OccluderQuad& q : occluders) {
            (void)pass.context.core->AddOccluder(pass.worldEye,
                                                 pass.instance.TransformPoint(q.corners[0]),
                                                 pass.instance.TransformPoint(q.corners[1]),
                                                 pass.instance.TransformPoint(q.corners[2]),
                                                 pass.instance.TransformPoint(q.corners[3]));
        }
    }
    for (Portal& p : portals) {
        p.Visit(pass, depth);
    }
}

void PortalRegion::Draw(PortalDrawPass& pass) {
    const uint32_t location = region::LocationId(pass.leafId, id);
    pass.AppendLocation(location);
    pass.context.Items().DrawRegion(pass.system, *this, pass.instance, pass.state, location);
    if (itemTree != nullptr) {
        pass.system.DeferTree(*this, pass.instance, pass.state, location);
    }
}

void PortalRegion::RenderFrom(const PortalDrawContext& context, const Vector3d& eye,
                              const Matrix& instance, bool& outsideVisible, int32_t leafId,
                              PortalSystem& system, PortalSystemState* state) {
    // Outside items are left to the draw from outside, if the outside is
    // seen at all.
    gPortalItemSuppression = 1;
    PortalDrawPass pass(context, system, eye, instance, leafId, state);
    pass.Begin(false);
    // The start region is drawn below without any portal test, since the eye is taken to be in it;
    // the walk only finds what lies beyond.
    Visit(pass, 0);
    // Marked as collected, so a portal leading back here does not draw and
    // list the start region a second time.
    collectStamp = pass.stamp;
    const uint32_t location = region::LocationId(leafId, id);
    pass.AppendLocation(location);
    context.Items().DrawRegion(system, *this, instance, state, location);
    if (itemTree != nullptr) {
        system.DeferTree(*this, instance, state, region::NO_REGION);
    }
    pass.Finish();
    system.FlushDeferredDraws(context);
    // Written on every call: true only if a portal to the outside was reached and passed its test.
    outsideVisible = pass.outsideVisible;
}

int PortalSystem::ChooseLevel(const Matrix& instance, PortalLodCache& cache) const {
    const auto epoch = int32_t(gRenderViewChangeCount);
    // Within one epoch the stored level is reused, so the distance is worked out at most once per
    // cache and view change.
    if (cache.epoch == epoch) {
        return cache.level;
    }
    const LODCurve* curve = lodCurve != nullptr ? lodCurve : cache.curve;
    // The epoch is left alone here, so a later call looks for a curve again.
    if (curve == nullptr) {
        return cache.level;
    }
    const Vector3d t = FILE_LOCAL::Translation(instance);
    const float dx = gRenderEye.x - t.x, dy = gRenderEye.y - t.y, dz = gRenderEye.z - t.z;
    const float d =
        ApproxSqrt(dx * dx + dy * dy + dz * dz) * cache.distanceScale * gRenderFieldOfView;
    int32_t level = curve->levels[size_t(FILE_LOCAL::CurveIndex(d * curve->scale))];
    // Level 0 from the unscaled distance is final, whatever the LOD scale. Other levels are looked
    // up again: with d = 50, a curve scale of 2 and an LOD scale of 1.5, the index moves from 100
    // to 150.
    if (level != 0) {
        level = curve->levels[size_t(FILE_LOCAL::CurveIndex(d * curve->scale * gRenderLodScale))];
    }
    cache.level = level;
    cache.epoch = epoch;
    return level;
}

void PortalSystem::Render(const PortalDrawContext& context, const Vector3d& eye,
                          const Matrix& instance, int32_t leafId, PortalSystemState* state,
                          PortalLodCache* cache) {
    if (state == nullptr) {
        return;
    }
    int level = 0;
    if (cache != nullptr) {
        level = ChooseLevel(instance, *cache);
    } else {
        // The placement's own detail cache.
        PortalLodCache own{state->distanceScale, state->cachedLevel, state->cachedEpoch,
                           state->lodCurve};
        level = ChooseLevel(instance, own);
        // Level and epoch are the only fields ChooseLevel changes, so they are all that must be
        // copied back.
        state->cachedLevel = own.level;
        state->cachedEpoch = own.epoch;
    }
    RenderLevel(context, eye, instance, leafId, state, level);
}

void PortalSystem::RenderLod(const PortalDrawContext& context, const Matrix& instance,
                             PortalLodCache& cache) {
    const int level = ChooseLevel(instance, cache);
    if (baseMesh == nullptr || level < 0 || level > 4) {
        return;
    }
    // Levels 1 to 4 map to entries 0 to 3, so level 3 takes entry 2. An empty entry draws nothing;
    // there is no fallback to the base mesh.
    Mesh* mesh = level == 0 ? baseMesh : lods[size_t(level - 1)].mesh;
    if (mesh != nullptr) {
        context.Items().DrawMesh(*this, *mesh, instance);
    }
}

void PortalSystem::RenderLevel(const PortalDrawContext& context, const Vector3d& eye,
                               const Matrix& instance, int32_t leafId, PortalSystemState* state,
                               int level) {
    if (level < 0 || level > 4) {
        return;
    }
    Mesh* lodMesh = level > 0 ? lods[size_t(level - 1)].mesh : nullptr;
    if (level > 0 && lodMesh == nullptr) {
        return;
    }
    // Set before the walk because item drawing reads it, and not restored afterwards.
    gPortalDetailLevel = level;
    const bool lightSet = context.Items().BeginDraw(state);
    // Interiors are walked at every level; a level above 0 only replaces the exterior's mesh.
    WalkFromOutside(context, eye, instance, leafId, state, lodMesh);
    if (lightSet) {
        context.Items().EndDraw(state);
    }
}

void PortalSystem::RenderFromOutside(const PortalDrawContext& context, const Vector3d& eye,
                                     const Matrix& instance, int32_t leafId,
                                     PortalSystemState* state) {
    // Skips level choice and the begin and end steps, so the detail level stays as the last draw
    // set it.
    WalkFromOutside(context, eye, instance, leafId, state, nullptr);
}

void PortalSystem::WalkFromOutside(const PortalDrawContext& context, const Vector3d& eye,
                                   const Matrix& instance, int32_t leafId, PortalSystemState* state,
                                   Mesh* exteriorMesh) {
    PortalItemDrawer& items = context.Items();
    items.DrawExterior(*this, exteriorMesh, instance, state,
                       region::LocationId(leafId, region::OUTSIDE_REGION));
    PortalDrawPass pass(context, *this, eye, instance, leafId, state);
    // The outside counts as visible from the start, as the eye is there.
    pass.Begin(true);
    if (outsideTree != nullptr) {
        items.DrawTree(*this, nullptr, instance, state, uint32_t(region::OUTSIDE_REGION));
    }
    for (Portal& p : outsidePortals) {
        p.Visit(pass, 0);
    }
    pass.Finish();
    FlushDeferredDraws(context);
}

void PortalSystem::DeferTree(PortalRegion& region, const Matrix& instance, PortalSystemState* state,
                             uint32_t location) {
    // When the list is full the tree is not drawn. The region is kept by address and must stay in
    // place until the flush.
    if (deferredCount_ < kDeferred) {
        deferred_[size_t(deferredCount_++)] = {instance, state, location, &region};
    }
}

void PortalSystem::FlushDeferredDraws(const PortalDrawContext& context) {
    for (int i = 0; i < deferredCount_; ++i) {
        const DeferredDraw& d = deferred_[size_t(i)];
        context.Items().DrawTree(*this, d.region, d.instance, d.state, d.location);
    }
    // Emptied so the next render does not repeat these trees.
    deferredCount_ = 0;
}

}  // namespace engine3d
