/*
 * Collects sprites, trails, beams and ribbons during a frame and later turns them into textured
 * quads. The Queue functions copy entries through Put into fixed arrays, each with its own cursor.
 * FlushQueue walks one array in the order it was filled and calls the matching Draw function,
 * which computes corners and adds quads to a batch list. Sprites go to the screen-space lists, the
 * other kinds to the world-space lists in sprites_. FlushRenderQueues drains the queues first and
 * then flushes both sets of lists under one render state.
 */
#include "game_engine/render/DeferredRenderQueues.h"

#include <algorithm>
#include <cmath>

#include "core/diagnostics/Log.h"
#include "core/math/Angle.h"
#include "core/math/ApproxSqrt.h"
#include "game_engine/effects/PointTrail.h"
#include "game_engine/materials/Material.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/ScreenBatches.h"
#include "game_engine/render/SpriteBatches.h"
#include "game_engine/render/VertexKinds.h"

namespace engine3d {

// Each queue has room for kCapacity entries, allocated once with the object, so queueing never
// allocates. Only slots below a queue's cursor hold entries waiting to be drawn.
struct DeferredRenderQueues::Storage {
    std::array<SpriteQueueEntry, kCapacity> sprites;
    std::array<TrailQueueEntry, kCapacity> trails;
    std::array<BeamQueueEntry, kCapacity> beams;
    std::array<TwoPointBeamEntry, kCapacity> twoPointBeams;
    std::array<EndValueBeamEntry, kCapacity> endValueBeams;
    std::array<BeamQueueEntry, kCapacity> lateRibbons;
};

namespace {
namespace FILE_LOCAL {

// The texture rectangle: u start, v start, u end, v end.
using Rectangle = float[4];

// The frame's material of an animated first stage (and its cell in rect),
// else the material itself.
Material* Resolve(Material* material, int32_t frame, Rectangle& rect) {
    return material->ResolveAnimatedFrame(0, frame, rect);
}

LitVertex Vertex(const Vector3d& p, uint32_t colour, float u, float v) {
    return LitVertex{p.x, p.y, p.z, colour, u, v};
}

// Replaces the top byte and keeps the rest: 0x80112233 with alpha 64 becomes 0x40112233. Alpha is
// clamped first, so 300 gives 255 and cannot spill over.
uint32_t WithAlpha(uint32_t colour, int32_t alpha) {
    return (colour & 0x00FFFFFFu) | (uint32_t(std::clamp(alpha, 0, 255)) << 24);
}

// unit(v), or (1, 1, 1) for a zero vector.
Vector3d UnitOrOnes(Vector3d v) {
    return v.Normalize() != 0 ? v : Vector3d(1, 1, 1);
}

// The side of a trail segment from a to b by the trail's orientation mode;
// lengths are the bit-pattern roots, and a zero length gives (1, 1, 1).
Vector3d TrailSide(int32_t mode, const Vector3d& a, const Vector3d& b, const Vector3d& eye) {
    const Vector3d d = b - a;
    Vector3d side;
    switch (mode) {
        case 1:
            side = {d.y, -d.x, 0};
            break;
        case 2:
            side = {d.z, 0, -d.x};
            break;
        case 3:
            side = {0, d.z, -d.y};
            break;
        case 4:
            // Returned before the length test, so this mode gives the z axis even for a segment of
            // zero length.
            return {0, 0, 1};
        default:
            // The cross product is at right angles to both the segment and the line from the eye
            // to b, which turns the ribbon towards the eye.
            side = Vector3d::Cross(d, b - eye);
            break;
    }
    // Mode 0 divides by the side's own length and so always gets full width. Modes 1 to 3 divide
    // by the whole segment length, so the ribbon narrows as the segment leaves their plane: d =
    // (3, 0, 4) in mode 1 gives (0, -3, 0) / 5, a side of length 0.6.
    const float length = mode == 0 ? ApproxLength(side) : ApproxLength(d);
    return length > 0 ? side / length : Vector3d(1, 1, 1);
}

// The four corners of a camera-facing beam from q0 to q1 seen along `view`.
void FacingCorners(const Vector3d& q0, const Vector3d& q1, const Vector3d& view, float halfWidth,
                   Vector3d out[4]) {
    const Vector3d side = UnitOrOnes(Vector3d::Cross(q1 - q0, view)) * halfWidth;
    // The corners run round the quad, with 0 and 3 at q0 and 1 and 2 at q1. DrawFacing assigns
    // colours and u by this order.
    out[0] = q0 + side;
    out[1] = q1 + side;
    out[2] = q1 - side;
    out[3] = q0 - side;
}

}  // namespace FILE_LOCAL
}  // namespace

DeferredRenderQueues::DeferredRenderQueues(RenderCore& core)
    : core_(core), storage_(std::make_unique<Storage>()) {}

// Defined here because unique_ptr needs the complete Storage type to delete it.
DeferredRenderQueues::~DeferredRenderQueues() = default;

Vector3d DeferredRenderQueues::TransformPoint(const Vector3d& point, const Matrix* matrix,
                                              const Vector3d& offset) {
    return (matrix != nullptr ? matrix->RotateVector(point) : point) + offset;
}

// Checks for room without taking the slot; Put advances the cursor. Each refused entry is counted
// in dropped_, but the warning is logged once until ResetCursors clears the flag, so a full queue
// does not flood the log.
bool DeferredRenderQueues::Reserve(Queue queue) {
    if (cursors_[size_t(queue)] < kCapacity) {
        return true;
    }
    ++dropped_;
    if (!reportedThisFrame_) {
        reportedThisFrame_ = true;
        klog::Warning("RenderCore", "DeferredRenderQueues",
                      "Deferred queue %d already holds %d entries this frame; entry dropped",
                      int(queue), int(kCapacity));
    }
    return false;
}

template <class Entry>
bool DeferredRenderQueues::Put(Queue queue, std::array<Entry, kCapacity>& entries,
                               const Entry& entry) {
    if (!Reserve(queue)) {
        return false;
    }
    entries[size_t(cursors_[size_t(queue)]++)] = entry;
    return true;
}

bool DeferredRenderQueues::QueueSprite(const SpriteQueueEntry& entry) {
    return Put(kSprites, storage_->sprites, entry);
}

// The entry is copied, but the trail it points to is read when the queue is flushed. The trail
// must live until then and is drawn with the points it has at that time.
bool DeferredRenderQueues::QueueTrail(const TrailQueueEntry& entry) {
    return Put(kTrails, storage_->trails, entry);
}

bool DeferredRenderQueues::QueueBeam(const BeamQueueEntry& entry) {
    return Put(kBeams, storage_->beams, entry);
}

bool DeferredRenderQueues::QueueTwoPointBeam(const TwoPointBeamEntry& entry) {
    return Put(kTwoPointBeams, storage_->twoPointBeams, entry);
}

bool DeferredRenderQueues::QueueEndValueBeam(const EndValueBeamEntry& entry) {
    return Put(kEndValueBeams, storage_->endValueBeams, entry);
}

bool DeferredRenderQueues::QueueLateRibbon(const BeamQueueEntry& entry) {
    return Put(kLateRibbons, storage_->lateRibbons, entry);
}

// The index is not checked here or in the getters below: it must be at least 0 and less than
// kCapacity.
const SpriteQueueEntry& DeferredRenderQueues::GetSprite(int32_t i) const {
    return storage_->sprites[size_t(i)];
}

const TrailQueueEntry& DeferredRenderQueues::GetTrail(int32_t i) const {
    return storage_->trails[size_t(i)];
}

const BeamQueueEntry& DeferredRenderQueues::GetBeam(int32_t i) const {
    return storage_->beams[size_t(i)];
}

const TwoPointBeamEntry& DeferredRenderQueues::GetTwoPointBeam(int32_t i) const {
    return storage_->twoPointBeams[size_t(i)];
}

const EndValueBeamEntry& DeferredRenderQueues::GetEndValueBeam(int32_t i) const {
    return storage_->endValueBeams[size_t(i)];
}

const BeamQueueEntry& DeferredRenderQueues::GetLateRibbon(int32_t i) const {
    return storage_->lateRibbons[size_t(i)];
}

// Discards whatever is still queued without drawing it and lets the next full queue log again.
// dropped_ keeps its total.
void DeferredRenderQueues::ResetCursors() {
    cursors_.fill(0);
    reportedThisFrame_ = false;
}

void DeferredRenderQueues::FlushQueue(Queue queue) {
    const int32_t n = cursors_[size_t(queue)];
    if (n == 0) {
        return;
    }
    // The counter is found by adding the queue's number, so the counters must follow the order of
    // the Queue values. Empty queues have already returned and are not timed.
    const CounterScope timer(core_.GetMonitor(), kFirstCounter + int(queue));
    for (int32_t i = 0; i < n; ++i) {
        const auto at = size_t(i);
        switch (queue) {
            case kSprites:
                DrawSprite(storage_->sprites[at]);
                break;
            case kTrails:
                DrawTrail(storage_->trails[at]);
                break;
            case kBeams:
                DrawBeam(storage_->beams[at]);
                break;
            case kTwoPointBeams:
                DrawTwoPointBeam(storage_->twoPointBeams[at]);
                break;
            case kEndValueBeams:
                DrawEndValueBeam(storage_->endValueBeams[at]);
                break;
            case kLateRibbons:
                DrawLateRibbon(storage_->lateRibbons[at]);
                break;
        }
    }
    cursors_[size_t(queue)] = 0;
}

// The queues have to be drained before the batch lists are flushed, since draining is what fills
// those lists. The sprite lists are flushed before the screen lists, so with blending the screen
// quads land on top.
int DeferredRenderQueues::FlushRenderQueues() {
    for (int q = 0; q < kQueues; ++q) {
        FlushQueue(Queue(q));
    }
    cursors_.fill(0);
    // The quads hold world positions: drawn at the identity.
    core_.SetWorldTransform(nullptr);
    // Alpha blending, no culling; no z write, fog, lighting or culling.
    core_.PushRenderState(0x84, 0x352, 0xFFFFFFFFu, 1024.0f, 0, 0.1f, 0.9f, 0xFFFFFFFFu, 0, 5, 6);
    if (sprites_ != nullptr) {
        sprites_->FlushAll();
    }
    if (screens_ != nullptr) {
        screens_->FlushAll();
    }
    return core_.PopRenderState();
}

// Moves the ribbons into the sprite lists but does not flush those lists itself; a later FlushAll
// draws what they hold.
void DeferredRenderQueues::FlushLateQueue() {
    FlushQueue(kLateRibbons);
}

void DeferredRenderQueues::DrawSprite(const SpriteQueueEntry& e) {
    // The projection answers a negative value nearer than 0.2 (the screen
    // point is then not filled).
    ScreenPoint at;
    bool onScreen = false;
    const float inverse = core_.WorldToScreen(e.position, at, onScreen);
    if (inverse < 0) {
        return;
    }
    const float w = at.depth;
    float fov = 0, widthScale = 0, nearZ = 0, farZ = 0;
    core_.GetProjection(fov, widthScale, nearZ, farZ);
    // This is half the width on screen. It falls as w or the field of view grows: twice the w
    // gives half the s.
    const float s = e.size * kSpriteScale / (fov * w);
    // Written as a negated range so that a NaN, which fails both comparisons, is rejected along
    // with sizes that are too small or too large.
    if (!(s > 1.0f && s < kLargestSprite) || e.material == nullptr || screens_ == nullptr) {
        return;
    }
    const float t = e.heightFactor * kSpriteScale / (fov * w);
    // u runs mirrored by default.
    float rect[4] = {1, 0, 0, 1};
    Material* material = FILE_LOCAL::Resolve(e.material, e.frame, rect);
    ScreenVertex centre;
    centre.x = at.x;
    centre.y = at.y;
    centre.z = at.z;
    centre.rhw = w;
    centre.colour = e.colour;
    // Both forms are 2t high. With t = 10 a centred sprite spans -10 to 10 around its point, while
    // the other spans -20 to 0 and so stands on it.
    const float top = e.centred ? -t : -2.0f * t;
    const float bottom = e.centred ? t : 0.0f;
    const float offsets[4][2] = {{-s, top}, {s, top}, {s, bottom}, {-s, bottom}};
    const int a = e.angle & kAngleMask;
    const float c = gCosTable[a], sn = gSinTable[a];
    ScreenVertex corners[4];
    for (int i = 0; i < 4; ++i) {
        float dx = offsets[i][0], dy = offsets[i][1];
        if (e.angle != 0) {
            // rx holds the new x until dy is computed, because that line still needs the old dx.
            // The turn is around the projected point, so a sprite that is not centred swings about
            // its bottom edge.
            const float rx = dx * c - dy * sn;
            dy = dx * sn + dy * c;
            dx = rx;
        }
        ScreenVertex& v = corners[i];
        v = centre;
        v.x += dx;
        v.y += dy;
        v.u = i == 0 || i == 3 ? rect[0] : rect[2];
        v.v = i < 2 ? rect[1] : rect[3];
    }
    (void)screens_->ListOf(*material).AddQuad(corners, true);
}

void DeferredRenderQueues::DrawTrail(const TrailQueueEntry& e) {
    if (e.trail == nullptr || e.material == nullptr || sprites_ == nullptr) {
        return;
    }
    const PointTrail& trail = *e.trail;
    const int32_t points = trail.count;
    if (points < 2) {
        return;
    }
    float rect[4] = {0, 0, 1, 1};
    Material* material = FILE_LOCAL::Resolve(e.material, e.frame, rect);
    SpriteTriList& list = sprites_->ListOf(*material);
    const bool fades = trail.algorithm == nullptr;
    const int32_t segments = points - 1;
    // Alpha is kept times 256 so that small steps are not lost. With 11 segments and a fadeRate of
    // 256 the divisor is (9 * 256) >> 8 = 9 and the step 7281, which takes an alpha of 255 to 0
    // after nine segments. The lower bound of 1 covers trails of one or two segments, where the
    // product is zero or negative.
    const int32_t step = 65536 / std::max(1, ((segments - 2) * trail.fadeRate) >> 8);
    int32_t alpha256 = int32_t(trail.colour >> 24) * 256;
    float k = trail.widthScale;
    float v = trail.vFactor * trail.elapsed;
    const Vector3d& eye = core_.GetEye();
    LitVertex aPlus{}, aMinus{};
    for (int32_t i = 0; i < segments; ++i) {
        const TrailPoint& pa = trail.PointBack(i);
        const TrailPoint& pb = trail.PointBack(i + 1);
        const Vector3d a(pa.x, pa.y, pa.z), b(pb.x, pb.y, pb.z);
        const Vector3d side = FILE_LOCAL::TrailSide(trail.orientationMode, a, b, eye) * (k * pa.a);
        const uint32_t colour = FILE_LOCAL::WithAlpha(trail.colour, alpha256 / 256);
        // The first segment alone computes its start corners. Later ones reuse the end corners of
        // the segment before, so the ribbon has no gaps at bends and its alpha runs smoothly from
        // one segment to the next.
        if (i == 0) {
            aPlus = FILE_LOCAL::Vertex(a + side, colour, rect[0], v + pa.w);
            aMinus = FILE_LOCAL::Vertex(a - side, colour, rect[2], v + pa.w);
        }
        const LitVertex bPlus = FILE_LOCAL::Vertex(b + side, colour, rect[0], v + pb.w);
        const LitVertex bMinus = FILE_LOCAL::Vertex(b - side, colour, rect[2], v + pb.w);
        list.AddQuad(aPlus, bPlus, bMinus, aMinus);
        if (fades) {
            alpha256 = std::max(0, alpha256 - step);
        }
        aPlus = bPlus;
        aMinus = bMinus;
        k += trail.widthGrowth;
        // A negative widthGrowth ends the trail early: starting at 1 with -0.25, k reaches 0 after
        // the fourth segment and the rest is not drawn.
        if (k < 0.001f) {
            break;
        }
        v = std::max(0.0f, v + trail.vAdvance);
    }
}

// Common end of the three camera-facing beams. colour0 and u0 belong to the q0 end, colour1 and u1
// to the q1 end. A null u takes the range from the material's rectangle; a given u replaces it,
// while v still comes from the rectangle.
void DeferredRenderQueues::DrawFacing(const DeferredEntry& e, const Vector3d& q0,
                                      const Vector3d& q1, const Vector3d& view, float width,
                                      uint32_t colour0, uint32_t colour1, const float* u) {
    if (e.material == nullptr || sprites_ == nullptr) {
        return;
    }
    float rect[4] = {0, 0, 1, 1};
    Material* material = FILE_LOCAL::Resolve(e.material, e.frame, rect);
    Vector3d c[4];
    FILE_LOCAL::FacingCorners(q0, q1, view, width / 2.0f, c);
    const float u0 = u != nullptr ? u[0] : rect[0], u1 = u != nullptr ? u[1] : rect[2];
    sprites_->ListOf(*material).AddQuad(FILE_LOCAL::Vertex(c[0], colour0, u0, rect[1]),
                                        FILE_LOCAL::Vertex(c[1], colour1, u1, rect[1]),
                                        FILE_LOCAL::Vertex(c[2], colour1, u1, rect[3]),
                                        FILE_LOCAL::Vertex(c[3], colour0, u0, rect[3]));
}

// Both ends are transformed, but the view direction is taken from the offset alone, so one
// direction serves the whole beam.
void DeferredRenderQueues::DrawBeam(const BeamQueueEntry& e) {
    const Matrix* matrix = e.hasMatrix ? &e.matrix : nullptr;
    DrawFacing(e, TransformPoint(e.p0, matrix, e.offset), TransformPoint(e.p1, matrix, e.offset),
               core_.GetEye() - e.offset, e.width, e.colour, e.colour, nullptr);
}

void DeferredRenderQueues::DrawTwoPointBeam(const TwoPointBeamEntry& e) {
    DrawFacing(e, e.p0, e.p1, core_.GetEye() - e.p0, e.width, e.colour, e.colour, nullptr);
}

// Unlike the other beams, this one has a colour and a u value for each end, which blend along its
// length.
void DeferredRenderQueues::DrawEndValueBeam(const EndValueBeamEntry& e) {
    const float u[2] = {e.u0, e.u1};
    DrawFacing(e, e.p0, e.p1, core_.GetEye() - e.p0, e.width, e.colour0, e.colour1, u);
}

void DeferredRenderQueues::DrawLateRibbon(const BeamQueueEntry& e) {
    if (e.material == nullptr || sprites_ == nullptr) {
        return;
    }
    float rect[4] = {0, 0, 1, 1};
    // A negative frame skips the animation lookup and uses the material as it is, with the full
    // texture rectangle.
    Material* material = e.frame >= 0 ? FILE_LOCAL::Resolve(e.material, e.frame, rect) : e.material;
    const float c = e.width / 2.0f;
    const Matrix* matrix = e.hasMatrix ? &e.matrix : nullptr;
    // The width is added along y before the matrix is applied, so the ribbon turns with its matrix
    // and does not face the camera as the beams do.
    auto corner = [&](const Vector3d& p, float dy) {
        return TransformPoint(Vector3d(p.x, p.y + dy, p.z), matrix, e.offset);
    };
    sprites_->ListOf(*material).AddQuad(
        FILE_LOCAL::Vertex(corner(e.p0, -c), e.colour, rect[0], rect[3]),
        FILE_LOCAL::Vertex(corner(e.p0, c), e.colour, rect[0], rect[1]),
        FILE_LOCAL::Vertex(corner(e.p1, c), e.colour, rect[2], rect[1]),
        FILE_LOCAL::Vertex(corner(e.p1, -c), e.colour, rect[2], rect[3]));
}

}  // namespace engine3d
