// The facade's screen drawing: timed debug primitives, clipped screen quads,
// line strips, camera-facing sprites and bands, and world quads.
#include <bit>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "game_engine/Validate.h"
#include "game_engine/materials/Material.h"
#include "game_engine/render/DeferredRenderQueues.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/render/ScreenBatches.h"
#include "game_engine/render/ScreenQuadClip.h"
#include "game_engine/render/SpriteBatches.h"
#include "game_engine/render/WireTrianglePool.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// A camera-facing band's record; a refused material is kept as none.
template <class Entry>
Entry Band(E3DHandle material, const Vector3d& from, const Vector3d& to, float width) {
    Entry e;
    // The record is built whether or not the material was accepted, so code that draws these
    // queues has to cope with a null material. Entry can be any type with a material, p0, p1 and
    // width; the callers fill in the colours and other fields.
    e.material = Validate::Get<Material>(material, "Facing");
    e.p0 = from;
    e.p1 = to;
    e.width = width;
    return e;
}

}  // namespace FILE_LOCAL
}  // namespace

void Engine3d::DrawSphere(const Vector3d& centre, float radius, uint32_t colour, float lifetime) {
    // Only a sphere with a lifetime below 0.5 is dropped by the visibility test. The test holds
    // just for the moment of the call: a sphere that stays longer could come into view later, so
    // it is added regardless.
    if (lifetime < 0.5f && TestSphereVisibility(centre, radius) == 3) {
        return;
    }
    core_->GetWireTriangles().DrawWireEllipsoid(centre, radius, 1.0f, colour, lifetime);
}

void Engine3d::DrawEllipsoid(const Vector3d& centre, float heightRadius, float widthFactor,
                             uint32_t colour, float lifetime) {
    // No visibility test here, whatever the lifetime. DrawSphere uses the same routine with a
    // width factor of 1.
    core_->GetWireTriangles().DrawWireEllipsoid(centre, heightRadius, widthFactor, colour,
                                                lifetime);
}

void Engine3d::DrawBox(const Vector3d& low, const Vector3d& high, uint32_t colour, float lifetime) {
    core_->GetWireTriangles().DrawWireBox(low, high, colour, lifetime);
}

void Engine3d::DrawOrientedBox(const Vector3d& low, const Vector3d& high, const Vector3d& position,
                               const Quaternion& rotation, uint32_t colour, float lifetime) {
    core_->GetWireTriangles().DrawWireOrientedBox(low, high, position, rotation, colour, lifetime);
}

void Engine3d::DrawTriangle(const Vector3d& a, const Vector3d& b, const Vector3d& c,
                            uint32_t colour, float lifetime) {
    (void)core_->GetWireTriangles().AddWireTriangle(a, b, c, colour, lifetime);
}

void Engine3d::DrawPoint(const Vector3d& position, uint32_t colour, float lifetime) {
    core_->GetWireTriangles().DrawWirePoint(position, colour, lifetime);
}

void Engine3d::DrawLine(const Vector3d& from, const Vector3d& to, uint32_t colour, float lifetime) {
    // A line is the wire triangle (from, to, to).
    (void)core_->GetWireTriangles().AddWireTriangle(from, to, to, colour, lifetime);
}

void Engine3d::DrawDebugLines(float frameTime) {
    // The shape calls above only hand their shapes to the core's wire pool. This is the call that
    // has the core draw them, so without it none of them would be drawn from here.
    core_->DrawWireTriangles(frameTime);
}

Material* MyThunk::MaterialOf(E3DHandle handle) {
    const HandleRecord* record = handle.record;
    // A handle is good only if its record holds a material and the generations agree. A record at
    // generation 7 refuses a handle made at generation 6, so an old handle can't reach a newer
    // object. The record is read before that is known, so it has to outlive its object.
    if (record == nullptr || record->tag != HandleTag::Material ||
        record->generation != handle.generation) {
        return nullptr;
    }
    return static_cast<Material*>(record->object);
}

void MyThunk::DrawQuad(E3DHandle handle, const ScreenVertex corners[4], bool clip) {
    Material* material = MaterialOf(handle);
    if (material == nullptr) {
        return;
    }
    TriList& list = engine_.GetScreenPipeline().ListOf(*material);
    if (!clip) {
        (void)list.AddQuad(corners);
        return;
    }
    // Cutting a quad at the clip rectangle can add corners, so the result is a polygon with room
    // for kMaxVertices and not a second array of four.
    ScreenVertex polygon[ScreenQuadClip::kMaxVertices];
    const int n = ScreenQuadClip::Clip(corners, gRenderClipRect, polygon);
    // Fewer than three vertices enclose no area, as when the quad lies wholly outside the
    // rectangle, and nothing is added then.
    if (n >= 3) {
        (void)list.AddFan(polygon, n);
    }
}

void MyThunk::DrawQuadOrdered(E3DHandle handle, const ScreenVertex corners[4], bool clip) {
    // Corners given in rows are turned into a walk round the edge. (0,0), (1,0), (0,1), (1,1)
    // become (0,0), (0,1), (1,1), (1,0). In row order the outline would cross itself and a fan
    // made from it would be wrong.
    const ScreenVertex ordered[4] = {corners[0], corners[2], corners[3], corners[1]};
    DrawQuad(handle, ordered, clip);
}

void MyThunk::DrawLineStrip(int count, const void* vertices) {
    RenderCore& core = engine_.GetRenderCore();
    // The strip is dropped while screen drawing is off. DrawQuad has no such check. The vertices
    // are untyped, so their layout has to be the one the render core expects.
    if (!core.IsScreenDrawOff()) {
        core.DrawLineStrip(count, vertices);
    }
}

void MyThunk::Facing(E3DHandle handle, const Vector3d& position, const uint32_t values[5]) {
    SpriteQueueEntry e;
    e.material = Validate::Get<Material>(handle, "Facing");
    e.position = position;
    // The first two words carry the bits of floats, not integers. 0x3F800000 has to become 1.0; an
    // ordinary conversion would give 1065353216.0. The angle in the third word is a real integer
    // and is only cast.
    e.size = std::bit_cast<float>(values[0]);
    e.heightFactor = std::bit_cast<float>(values[1]);
    e.angle = int32_t(values[2]);
    e.colour = values[3];
    e.centred = values[4] != 0;
    (void)engine_.GetRenderCore().GetDeferredQueues().QueueSprite(e);
}

void MyThunk::Facing(E3DHandle handle, const Vector3d& from, const Vector3d& to, float width,
                     float u0, float u1, uint32_t colour0, uint32_t colour1) {
    auto e = FILE_LOCAL::Band<EndValueBeamEntry>(handle, from, to, width);
    e.u0 = u0;
    e.u1 = u1;
    e.colour0 = colour0;
    e.colour1 = colour1;
    (void)engine_.GetRenderCore().GetDeferredQueues().QueueEndValueBeam(e);
}

void MyThunk::Facing(E3DHandle handle, const Vector3d& from, const Vector3d& to, float width,
                     uint32_t value) {
    // The same band as the form above, but with one colour for its whole length and no u values,
    // so it goes to a queue of its own.
    auto e = FILE_LOCAL::Band<TwoPointBeamEntry>(handle, from, to, width);
    e.colour = value;
    (void)engine_.GetRenderCore().GetDeferredQueues().QueueTwoPointBeam(e);
}

void MyThunk::ScreenDrawWorld(E3DHandle handle, const LitVertex corners[4]) {
    if (auto* material = Validate::Get<Material>(handle, "ScreenDrawWorld")) {
        // The corners go on in the order given, with no clipping and no reordering, so the caller
        // is answerable for the winding.
        engine_.GetSpritePipeline().ListOf(*material).AddQuad(corners[0], corners[1], corners[2],
                                                              corners[3]);
    }
}

}  // namespace engine3d
