/*
 * Turns one assembled effect layer into draw requests: sprites, beams, ribbons, streaks and trails
 * go to the renderer's deferred queues, while meshes are rendered directly. DrawLayer settles
 * colour and world position, RenderLayer applies the layer offset, and RenderMaterial and
 * RenderMesh then choose and build the shape. The layer record is modified along the way, so a
 * colour changed in an early step is what later steps draw with. Beams and generated trails share
 * SegmentCollide, which leaves its end point and its visible, culled and hit flags on the effect.
 * A missing renderer, mesh system or ray tracer link skips the work that needs it.
 */
#include "game_engine/effects/EffectLayerDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/math/Angle.h"
#include "game_engine/effects/E3D_EffectRaytraceCallback.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectOpcodes.h"
#include "game_engine/effects/PointTrail.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/render/DeferredRenderQueues.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderState.h"
#include "game_engine/world/RayTraceFactory.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

using Layer = EffectLayerRecord;

// A null pointer yields a default vector, so callers can pass a stream pointer that the layer
// never set.
Vector3d Vec(const float* v) {
    return v != nullptr ? Vector3d(v[0], v[1], v[2]) : Vector3d();
}

// Scales only the alpha byte, with 256 as the neutral factor: alpha 200 with numerator 128 becomes
// 100. Larger factors saturate at 255 and negative ones give 0, so the result never spills into
// the colour bytes.
uint32_t ScaleAlpha(uint32_t colour, int32_t numerator) {
    const auto alpha = int32_t(colour >> 24) * numerator / 256;
    return (colour & 0x00FFFFFFu) | (uint32_t(std::clamp(alpha, 0, 255)) << 24);
}

// The rotation part only.
Matrix RotationOf(const Matrix& m) {
    // Row 3 holds the translation; clearing it keeps a position out of matrix products that should
    // only turn things.
    Matrix r = m;
    r.m[3][0] = r.m[3][1] = r.m[3][2] = 0.0f;
    return r;
}

// Copies the bytes because packed floats can start at odd offsets, where reading through a float
// pointer would be undefined. The caller must leave four readable bytes from the given offset.
float Read(const uint8_t* bytes, size_t at) {
    float f;
    std::memcpy(&f, bytes + at, 4);
    return f;
}

}  // namespace FILE_LOCAL
}  // namespace

// Multiplies each of the four channels, alpha included, with 128 as the neutral value: 200 with 64
// gives 100, and 200 with 255 gives 398, which is capped at 255. Without the cap a bright channel
// would carry into the next one.
uint32_t EffectLayerDrawer::ModulateColour(uint32_t colour, uint32_t modulate) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t c = (colour >> shift) & 0xFF, o = (modulate >> shift) & 0xFF;
        out |= std::min(255u, c * o / 128) << shift;
    }
    return out;
}

void EffectLayerDrawer::DrawLayer(Effect& effect, EffectLayerRecord& layer) {
    // Clearing the flag means the velocity is worked out once per update, however many layers are
    // drawn after it. It is a plain displacement, not divided by time, and an effect that has not
    // moved keeps its last velocity.
    if (effect.HasState(EffectState::Updated)) {
        effect.stateFlags &= ~EffectState::Updated;
        if (!(effect.position == effect.previousPosition)) {
            effect.velocity = effect.position - effect.previousPosition;
        }
    }
    // A raw override replaces the layer colour completely and takes precedence over modulation.
    // Fading comes after both, so it also scales the alpha of an override.
    if (effect.HasState(EffectState::RawColor)) {
        layer.colour = effect.colourOverride;
    } else if (effect.HasState(EffectState::ModulateColor)) {
        layer.colour = ModulateColour(layer.colour, effect.colourOverride);
    }
    if (effect.HasState(EffectState::FadingOut | EffectState::FadingIn) ||
        effect.HasMode(EffectMode::DistanceFade | EffectMode::GlobalAlpha)) {
        layer.colour = FILE_LOCAL::ScaleAlpha(layer.colour, effect.alpha);
    }
    // The refresh comes before the hidden test, so it takes place even when nothing is drawn.
    effect.RefreshWorldPosition(layer.attachment);
    if (effect.HasMode(EffectMode::HiddenByRequest | EffectMode::DomeCulled)) {
        return;
    }
    // An attachment's matrix takes precedence over the effect's own rotation. Null means no
    // rotation, and the code further down treats it that way.
    const Matrix* m = layer.attachment != nullptr              ? layer.attachment
                      : effect.HasState(EffectState::Oriented) ? &effect.rotation
                                                               : nullptr;
    RenderLayer(effect, layer, effect.worldPosition, m);
}

void EffectLayerDrawer::RenderLayer(Effect& effect, EffectLayerRecord& layer, Vector3d p,
                                    const Matrix* m) {
    // The index is clamped, so an out-of-range layer reads the first or last slot instead of
    // memory outside the array. The slot's 0x100 bit suppresses material and mesh alike.
    const bool vanished =
        (effect.layers[std::clamp(layer.layerIndex, 0, Effect::kLayerSlots - 1)].flags & 0x100) !=
        0;
    if ((layer.material == nullptr && layer.mesh == nullptr) || vanished) {
        return;
    }
    // The offset is given in the parent's axes, so it turns with the matrix. Position is passed by
    // value: material and mesh both shift, while the effect's stored world position stays as it
    // was.
    if ((layer.flags & FILE_LOCAL::Layer::LayerOffset) != 0 && layer.layerOffset != nullptr) {
        const Vector3d offset = FILE_LOCAL::Vec(layer.layerOffset);
        p += m != nullptr ? m->RotateVector(offset) : offset;
    }
    // A layer may draw both a material and a mesh. The material goes first, and any view fade it
    // applies to the layer colour carries over to the mesh.
    if ((layer.flags & FILE_LOCAL::Layer::LayerMaterial) != 0 && layer.material != nullptr) {
        RenderMaterial(effect, layer, p, m);
    }
    if ((layer.flags & FILE_LOCAL::Layer::LayerMesh) != 0 && layer.mesh != nullptr) {
        RenderMesh(layer, p, m);
    }
}

void EffectLayerDrawer::RenderMaterial(Effect& effect, EffectLayerRecord& layer, const Vector3d& p,
                                       const Matrix* m) {
    using L = FILE_LOCAL::Layer;
    const uint32_t flags = layer.flags;
    // Declared at function level because r may point to it until the end. The parent contributes
    // only its rotation to the product, since the position travels separately in p.
    Matrix oriented;
    const Matrix* r = m;
    if ((flags & L::LayerOrientation) != 0 && layer.orientation != nullptr) {
        Matrix o;
        o.SetRotationRadians(layer.orientation[0], layer.orientation[1], layer.orientation[2]);
        oriented = m != nullptr ? FILE_LOCAL::RotationOf(*m) * o : o;
        r = &oriented;
    }
    // Fades by how closely the local x axis, or y for the side variant, lines up with the view;
    // head-on wins if both flags are set. A facing of 0.95 gives k = 0 and draws nothing, 0.7
    // gives 128 and halves the alpha, and 0.45 gives 256, which leaves the colour alone. The early
    // return drops only the material, so a mesh in the same layer is still drawn.
    if ((flags & (L::LayerFadeHeadOn | L::LayerFadeSide)) != 0 && links_.core != nullptr) {
        const Vector3d base =
            (flags & L::LayerFadeHeadOn) != 0 ? Vector3d(1, 0, 0) : Vector3d(0, 1, 0);
        const Vector3d axis = r != nullptr ? r->RotateVector(base) : base;
        const float c = links_.core->GetViewFacing(p, axis);
        const auto k = int32_t(std::lround((0.95f - std::fabs(c)) * 512.0f));
        if (k < 1) {
            return;
        }
        if (k < 255) {
            layer.colour = FILE_LOCAL::ScaleAlpha(layer.colour, k);
        }
    }
    PointTrail* trail =
        effect.layers[std::clamp(layer.layerIndex, 0, Effect::kLayerSlots - 1)].trail;
    const bool toEnd = effect.HasMode(EffectMode::HasEndPoint | EffectMode::RayCollide);
    DeferredRenderQueues* queues =
        links_.core != nullptr ? &links_.core->GetDeferredQueues() : nullptr;
    // A slot with a trail draws that instead of any other shape. The width check is a precondition
    // of RenderTrail, which dereferences the pointer unchecked.
    if (trail != nullptr && (flags & L::LayerWidth) != 0 && layer.width != nullptr) {
        RenderTrail(effect, layer, *trail, p, m);
        return;
    }
    const bool direction = (flags & L::LayerDirection) != 0;
    // A direction flag overrides point pairs. One pair is enough to get here: the absent one comes
    // back from Vec as a default vector.
    if (!direction && (flags & (L::LayerPointPair | L::LayerPointPair2)) != 0) {
        if (layer.width == nullptr) {
            return;
        }
        BeamQueueEntry beam;
        beam.material = layer.material;
        beam.frame = layer.frameIndex;
        beam.width = *layer.width;
        beam.colour = layer.colour;
        const Vector3d a = FILE_LOCAL::Vec(layer.pointPair), b = FILE_LOCAL::Vec(layer.pointPair2);
        // SegmentCollide delivers points already in world space, so matrix and offset are left
        // unset here. The other branch queues local points together with the transform they need.
        // The collision runs even when there is no queue, so the effect's end point and flags
        // still get updated.
        if (toEnd) {
            if (!SegmentCollide(effect, a, b, r, p, beam.p0)) {
                return;
            }
            beam.p1 = effect.segmentEnd;
        } else {
            beam.p0 = a;
            beam.p1 = b;
            beam.hasMatrix = r != nullptr;
            if (r != nullptr) {
                beam.matrix = *r;
            }
            beam.offset = p;
        }
        if (queues != nullptr) {
            (void)((flags & L::LayerAlignWorld) != 0 ? queues->QueueLateRibbon(beam)
                                                     : queues->QueueBeam(beam));
        }
        return;
    }
    // Each value needs both its flag and its pointer. If only one is present it stands in for the
    // other below, so a size of 10 with no width gives 10 by 10.
    const float* size = (flags & L::LayerSize) != 0 ? layer.size : nullptr;
    const float* width = (flags & L::LayerWidth) != 0 ? layer.width : nullptr;
    if ((size == nullptr && width == nullptr) || queues == nullptr) {
        return;
    }
    if (!direction) {
        const float d = size != nullptr ? *size : *width;
        const float f = width != nullptr ? *width : *size;
        if ((flags & L::LayerAlignWorld) != 0) {
            BeamQueueEntry ribbon;
            ribbon.material = layer.material;
            ribbon.frame = layer.frameIndex;
            // The ribbon is centred on the layer position along its local x axis: a d of 10 runs
            // from -5 to 5, and the matrix and offset then place it in the world.
            ribbon.p0 = Vector3d(-d / 2.0f, 0, 0);
            ribbon.p1 = Vector3d(d / 2.0f, 0, 0);
            ribbon.width = f;
            ribbon.colour = layer.colour;
            ribbon.hasMatrix = r != nullptr;
            if (r != nullptr) {
                ribbon.matrix = *r;
            }
            ribbon.offset = p;
            (void)queues->QueueLateRibbon(ribbon);
            return;
        }
        SpriteQueueEntry sprite;
        sprite.material = layer.material;
        sprite.frame = layer.frameIndex;
        sprite.position = p;
        sprite.size = f;
        sprite.heightFactor = d;
        sprite.angle = (flags & L::LayerAngle) != 0 && layer.angle != nullptr
                           ? int32_t(std::lround(*layer.angle))
                           : 0;
        sprite.colour = layer.colour;
        sprite.centred = (flags & L::LayerCentered) != 0;
        (void)queues->QueueSprite(sprite);
        return;
    }
    Vector3d dir = layer.direction;
    // A direction of zero length cannot be normalised, so a fixed diagonal takes its place.
    if (dir.Normalize() == 0) {
        dir = Vector3d(1, 1, 1);
    }
    const float length = size != nullptr ? *size : *width;
    // Width counts as thickness only when a size supplies the length; with a single value the
    // streak is as thick as it is long.
    const float thickness = size != nullptr && width != nullptr ? *width : length;
    TwoPointBeamEntry streak;
    streak.material = layer.material;
    streak.frame = layer.frameIndex;
    streak.p0 = p;
    // The streak extends backwards from the position: with direction (1, 0, 0) and length 10 it
    // ends 10 units behind p on x.
    streak.p1 = p - dir * length;
    streak.width = thickness;
    streak.colour = layer.colour;
    (void)queues->QueueTwoPointBeam(streak);
}

void EffectLayerDrawer::RenderTrail(Effect& effect, EffectLayerRecord& layer, PointTrail& trail,
                                    const Vector3d& p, const Matrix* m) {
    // A trail with an algorithm is regenerated between two points on each draw, by default along
    // local x for its maximum length. Any other trail grows by adding the current position. When
    // the segment is culled, the return skips both generation and queueing.
    if (trail.algorithm != nullptr) {
        const Vector3d along(trail.GetMaxLength(), 0, 0);
        Vector3d start = p, end = p + (m != nullptr ? m->RotateVector(along) : along);
        if (effect.HasMode(EffectMode::HasEndPoint | EffectMode::RayCollide)) {
            if (!SegmentCollide(effect, Vector3d(), along, m, p, start)) {
                return;
            }
            end = effect.segmentEnd;
        }
        trail.GenerateStream(start, end, layer.frameTime);
    } else {
        (void)trail.AddPoint(p, layer.frameTime);
    }
    trail.widthScale = *layer.width;
    trail.colour = layer.colour;
    if (links_.core != nullptr) {
        TrailQueueEntry entry;
        entry.material = layer.material;
        entry.frame = layer.frameIndex;
        // The entry refers to the trail by address, so the trail must stay alive until the queue
        // has been drawn.
        entry.trail = &trail;
        (void)links_.core->GetDeferredQueues().QueueTrail(entry);
    }
}

void EffectLayerDrawer::RenderMesh(EffectLayerRecord& layer, const Vector3d& p, const Matrix* m) {
    using L = FILE_LOCAL::Layer;
    if (links_.meshes == nullptr) {
        return;
    }
    Matrix* transform = links_.meshes->TakeTransform();
    if (m != nullptr) {
        *transform = *m;
    } else {
        transform->SetIdentity();
    }
    // Orientation is applied on top of the parent's rotation and takes precedence over a
    // direction.
    if ((layer.flags & L::LayerOrientation) != 0 && layer.orientation != nullptr) {
        Matrix o;
        o.SetRotationRadians(layer.orientation[0], layer.orientation[1], layer.orientation[2]);
        *transform = *transform * o;
    } else if ((layer.flags & L::LayerDirection) != 0) {
        // Yaw from x and y, pitch from z: the mesh's x axis points along the
        // direction.
        const Vector3d& d = layer.direction;
        const int32_t yaw = RadiansToAngle(std::atan2(double(d.y), double(d.x)));
        const int32_t pitch =
            RadiansToAngle(std::atan2(double(d.z), std::sqrt(double(d.x * d.x + d.y * d.y))));
        Matrix facing;
        facing.SetRotationAngles(0, -pitch, yaw);
        // Only the 3x3 part is copied, which discards the parent's rotation, because the direction
        // is taken as a world direction. A zero direction gives yaw and pitch 0.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                transform->m[row][col] = facing.m[row][col];
            }
        }
    }
    // Each row is one of the mesh's own axes, so a scale of (2, 1, 1) stretches along the mesh's x
    // wherever that points. This has to follow the facing copy, which would otherwise overwrite
    // it.
    if ((layer.flags & L::LayerScale) != 0 && layer.scale != nullptr) {
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                transform->m[row][col] *= layer.scale[row];
            }
        }
    }
    // Replaces whatever translation came with the parent matrix; p already includes the layer
    // offset.
    transform->m[3][0] = p.x;
    transform->m[3][1] = p.y;
    transform->m[3][2] = p.z;
    // Opaque white means no tint, and the mesh is rendered without an override. Other colours go
    // in as the texture factor, and blending is switched on only when alpha is below 255.
    CustomMaterial* tint = nullptr;
    if (layer.colour != 0xFFFFFFFFu) {
        tint = links_.meshes->TakeOverride();
        tint->flags |= rsflag::kTextureFactor;
        tint->color->textureFactor = layer.colour;
        if ((layer.colour >> 24) < 255) {
            tint->flags |= rsflag::kAlphaBlend | rsflag::kSrcBlend | rsflag::kDestBlend;
            tint->color->sourceBlend = 5;  // source alpha
            tint->color->destBlend = 6;    // inverse source alpha
        }
    }
    layer.mesh->Render(transform, tint);
}

// Rejects a segment only when both ends lie outside the same view plane. Codes 1 and 5 share bit 1
// and are culled; codes 1 and 2 share none and pass, since the segment may cross the view. A
// segment that passes can therefore still miss the view near a corner. Without a renderer
// everything counts as visible.
bool EffectLayerDrawer::IsSegmentInView(const Vector3d& a, const Vector3d& b) const {
    if (links_.core == nullptr) {
        return true;
    }
    const Matrix& v = links_.core->GetViewProjection();
    float fov = 0, widthScale = 0, nearZ = 0, farZ = 0;
    links_.core->GetProjection(fov, widthScale, nearZ, farZ);
    auto outcode = [&](const Vector3d& p) {
        const float x = p.x * v.m[0][0] + p.y * v.m[1][0] + p.z * v.m[2][0] + v.m[3][0];
        const float y = p.x * v.m[0][1] + p.y * v.m[1][1] + p.z * v.m[2][1] + v.m[3][1];
        const float w = p.x * v.m[0][3] + p.y * v.m[1][3] + p.z * v.m[2][3] + v.m[3][3];
        uint32_t code = 0;
        code |= x >= w ? 1u : 0u;
        code |= x <= -w ? 2u : 0u;
        code |= y >= w ? 4u : 0u;
        code |= y <= -w ? 8u : 0u;
        // Depth is tested on w against the near and far distances, so clip-space z is never
        // computed.
        code |= w < nearZ ? 16u : w > farZ ? 32u : 0u;
        return code;
    };
    return (outcode(a) & outcode(b)) == 0;
}

bool EffectLayerDrawer::SegmentCollide(Effect& effect, const Vector3d& start, const Vector3d& end,
                                       const Matrix* matrix, const Vector3d& position,
                                       Vector3d& worldStart) {
    // Written before the view test, so the caller's start point changes even when the result is
    // false.
    worldStart = DeferredRenderQueues::TransformPoint(start, matrix, position);
    Vector3d worldEnd = DeferredRenderQueues::TransformPoint(end, matrix, position);
    // The requested end is already in world space and replaces the transformed one.
    if (effect.HasMode(EffectMode::HasEndPoint)) {
        worldEnd = effect.requestedEnd;
    }
    if (!IsSegmentInView(worldStart, worldEnd)) {
        // A culled segment casts no ray and leaves segmentEnd and SegmentHit as the last visible
        // pass set them, so check SegmentVisible before relying on either.
        effect.modeFlags =
            (effect.modeFlags | EffectMode::SegmentCulled) & ~EffectMode::SegmentVisible;
        return false;
    }
    effect.modeFlags &= ~EffectMode::SegmentCulled;
    if (effect.HasMode(EffectMode::RayCollide) && links_.rays != nullptr) {
        // Cleared before the trace so the flag describes this ray alone. A null result means
        // nothing was hit and the segment keeps its full length.
        effect.modeFlags &= ~EffectMode::SegmentHit;
        RayTraceTask* hit = links_.rays->RayTrace(worldStart, worldEnd, effect.rayCollisionValue,
                                                  effect.rayCollisionFlags, nullptr);
        if (hit != nullptr) {
            worldEnd = hit->hitPoint;
            effect.modeFlags |= EffectMode::SegmentHit;
            // The cast is unchecked, so the stored pointer must really be of this callback type.
            // The callback runs before segmentEnd and SegmentVisible are updated; the hit point it
            // needs is in the task it receives.
            if (auto* callback =
                    static_cast<E3D_EffectRaytraceCallback*>(effect.rayCollisionCallback)) {
                (void)callback->OnEffectRaytraceHit(*hit);
            }
        }
    }
    effect.modeFlags |= EffectMode::SegmentVisible;
    effect.segmentEnd = worldEnd;
    return true;
}

// Runs the same test on points that need no transform. The computed start is thrown away, and the
// outcome is read from the return value and the effect's fields.
bool EffectLayerDrawer::SegmentCollideWorld(Effect& effect, const Vector3d& start,
                                            const Vector3d& end) {
    Vector3d worldStart;
    return SegmentCollide(effect, start, end, nullptr, Vector3d(), worldStart);
}

void EffectLayerDrawer::JoltCamera(StringRef name, const Vector3d& position, float radius,
                                   float intensity, float speed) {
    if (links_.core != nullptr) {
        (void)links_.core->StartCameraShake(name, position, radius, intensity, speed);
    }
}

PointTrail* EffectLayerDrawer::CreatePointTrail(int32_t segments, float spacing, float rate,
                                                uint32_t mode) {
    // The minimum is applied while the count is still signed; a count of -1 would otherwise turn
    // into about four billion segments.
    return NewPointTrail(uint32_t(std::max(segments, 1)), spacing, rate, int32_t(mode),
                         links_.clock);
}

// Accepts a null trail and ignores opcodes it does not handle.
void EffectLayerDrawer::SetPointTrailValue(PointTrail* trail, int opcode, float value) {
    if (trail == nullptr) {
        return;
    }
    switch (opcode) {
        case kEfPointTrailWidthChange:
            trail->widthGrowth = value;
            break;
        case kEfPointTrailRollV:
            trail->vFactor = value;
            break;
        case kEfPointTrailRollDV:
            trail->vAdvance = value;
            break;
        default:
            break;
    }
}

void EffectLayerDrawer::SetPointTrailStream(PointTrail* trail, const uint32_t (&words)[9]) {
    if (trail == nullptr) {
        return;
    }
    // The record's 35 packed bytes: kind, five floats, a byte, three floats,
    // a byte.
    uint8_t bytes[sizeof words];
    std::memcpy(bytes, words, sizeof bytes);
    using FILE_LOCAL::Read;
    // The nine words hold 36 bytes, of which the last is unused. The single byte at 21 pushes the
    // following floats to 22, 26 and 30, so the offsets must change together if the layout does.
    trail->SetStreamAlgorithm(bytes[0], Read(bytes, 1), Read(bytes, 5), Read(bytes, 9),
                              Read(bytes, 13), Read(bytes, 17), bytes[21], Read(bytes, 22),
                              Read(bytes, 26), Read(bytes, 30), bytes[34]);
}

}  // namespace engine3d
