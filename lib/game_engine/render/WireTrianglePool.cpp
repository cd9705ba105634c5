/*
 * Builds wire shapes out of timed triangles and draws them as line lists. Each DrawWire shape call
 * only queues geometry: its corners end in AddWireTriangle, which moves a triangle from the free
 * list to the tail of the live list. DrawWireTriangles later walks that list from newest to
 * oldest, emits three lines a triangle, subtracts the frame time and returns expired ones to the
 * free list. Nothing else here ages or frees triangles, so without that call the pool keeps
 * growing.
 */
#include "game_engine/render/WireTrianglePool.h"

#include <array>
#include <cmath>
#include <cstring>

#include "game_engine/ViewFrustum.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/render/RenderCore.h"
#include "platform/device/Device.h"

namespace engine3d {

namespace {

using Tri = std::array<Vector3d, 3>;

// An octahedron with each face cut into four at its edge midpoints, pushed
// out to radius 1.
const std::array<Tri, 32>& UnitSphere() {
    // Built on the first call and kept for the rest of the run; DrawWireEllipsoid then only scales
    // and shifts it.
    static const std::array<Tri, 32> table = [] {
        std::array<Tri, 32> out{};
        auto mid = [](const Vector3d& a, const Vector3d& b) {
            Vector3d m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
            // The two ends are perpendicular unit axes, so the length is never zero: (1,0,0) and
            // (0,1,0) average to (0.5,0.5,0), length 0.7071, which becomes (0.7071,0.7071,0).
            const float len = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
            return Vector3d{m.x / len, m.y / len, m.z / len};
        };
        int n = 0;
        for (int face = 0; face < 8; ++face) {
            // The three bits of the face number choose the signs of the axes: face 5 (binary 101)
            // has corners -x, +y and -z.
            const Vector3d a{face & 1 ? -1.0f : 1.0f, 0, 0};
            const Vector3d b{0, face & 2 ? -1.0f : 1.0f, 0};
            const Vector3d c{0, 0, face & 4 ? -1.0f : 1.0f};
            const Vector3d ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
            // Three corner triangles, then the middle one; 8 faces of 4 fill the 32 entries
            // exactly.
            out[n++] = {a, ab, ca};
            out[n++] = {ab, b, bc};
            out[n++] = {ca, bc, c};
            out[n++] = {ab, bc, ca};
        }
        return out;
    }();
    return table;
}

// Radius 1 about z from z = 0 to 1, eight sides: bottom fan, sides, top fan.
const std::array<Tri, 32>& UnitCylinder() {
    static const std::array<Tri, 32> table = [] {
        std::array<Tri, 32> out{};
        int n = 0;
        for (int side = 0; side < 8; ++side) {
            // Each side spans an eighth of a turn, in radians.
            const float a0 = float(side) * 0.78539816f;
            const float a1 = float(side + 1) * 0.78539816f;
            const Vector3d b0{std::cos(a0), std::sin(a0), 0}, b1{std::cos(a1), std::sin(a1), 0};
            const Vector3d t0{b0.x, b0.y, 1}, t1{b1.x, b1.y, 1};
            // Entries 0-7 are the bottom fan, 8-23 two triangles a side, 24-31 the top fan. Side 3
            // writes entries 3, 14, 15 and 27.
            out[n] = {Vector3d{0, 0, 0}, b0, b1};
            out[8 + 2 * side] = {b0, b1, t1};
            out[9 + 2 * side] = {b0, t1, t0};
            out[24 + n] = {Vector3d{0, 0, 1}, t0, t1};
            ++n;
        }
        return out;
    }();
    return table;
}

// The eight corners: min, +x, +x+y, +y, then the same at max z.
void BoxCorners(const Vector3d& min, const Vector3d& max, Vector3d out[8]) {
    // AddBox's face table indexes corners in this order, so the two must change together. Corner 6
    // has k = 2 and takes max x, max y and max z.
    for (int i = 0; i < 8; ++i) {
        const int k = i % 4;
        out[i] = {k == 1 || k == 2 ? max.x : min.x, k >= 2 ? max.y : min.y, i >= 4 ? max.z : min.z};
    }
}

// A line vertex as the batch holds it: position, colour, an unused pair.
struct LineVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// The size is also the stride handed to the device: 12 bytes of position, 4 of colour and 8 for
// the pair.
static_assert(sizeof(LineVertex) == 24);

}  // namespace

// Appends a triangle at the newest end of the live list. The pool owns the result, which goes back
// to the free list once its lifetime runs out and may then be handed out again as another
// triangle.
WireTri* WireTrianglePool::AddWireTriangle(const Vector3d& p0, const Vector3d& p1,
                                           const Vector3d& p2, uint32_t colour, float lifetime) {
    if (freeHead_ == nullptr) {
        auto block = std::make_unique<WireTri[]>(kBlockSize);
        for (int32_t i = 0; i < kBlockSize; ++i) {
            // Chains the new block through previous, the link the free list uses; the last
            // triangle ends the chain.
            block[size_t(i)].previous = i + 1 < kBlockSize ? &block[size_t(i) + 1] : nullptr;
        }
        freeHead_ = block.get();
        // Moving the block's owner leaves the triangles where they are, so freeHead_ and every
        // link stay valid. Blocks are kept until the pool is destroyed.
        blocks_.push_back(std::move(block));
        free_ += kBlockSize;
    }
    WireTri* t = freeHead_;
    // The free link has to be read before previous is reused as the link to the older live
    // triangle.
    freeHead_ = t->previous;
    t->previous = tail_;
    t->next = nullptr;
    if (tail_ != nullptr) {
        tail_->next = t;
    }
    tail_ = t;
    if (++active_ > highWater_) {
        highWater_ = active_;
    }
    --free_;
    t->p0 = p0, t->p1 = p1, t->p2 = p2;
    // Forces the top byte to full: 0x0000FF00 is stored as 0xFF00FF00.
    t->colour = colour | 0xFF000000u;
    t->lifetime = lifetime;
    return t;
}

void WireTrianglePool::DrawWirePoint(const Vector3d& p, uint32_t colour, float lifetime) {
    const float d = kPointSize;
    // Three crossing segments, one along each axis, reaching kPointSize to either side of the
    // point.
    const Vector3d ends[3][2] = {{{p.x - d, p.y, p.z}, {p.x + d, p.y, p.z}},
                                 {{p.x, p.y - d, p.z}, {p.x, p.y + d, p.z}},
                                 {{p.x, p.y, p.z - d}, {p.x, p.y, p.z + d}}};
    for (const auto& e : ends) {
        AddWireTriangle(e[0], e[1], e[1], colour, lifetime);
    }
}

void WireTrianglePool::DrawWireSphere(const Vector3d& centre, float radius, uint32_t colour,
                                      float lifetime, const ViewFrustum* view) {
    // Only lifetimes under half a second are culled. A hidden sphere that lasts longer is queued,
    // as it can still come into view before it expires.
    if (lifetime < 0.5f && view != nullptr && view->TestSphere(centre, radius) == kHidden) {
        return;
    }
    DrawWireEllipsoid(centre, radius, 1.0f, colour, lifetime);
}

void WireTrianglePool::DrawWireEllipsoid(const Vector3d& c, float radius, float ratio,
                                         uint32_t colour, float lifetime) {
    // The ratio scales x and y alone, while z keeps the full radius: radius 2 with ratio 0.5
    // reaches 1 sideways and 2 up and down.
    const float sxy = radius * ratio;
    for (const Tri& t : UnitSphere()) {
        Vector3d p[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = {c.x + t[i].x * sxy, c.y + t[i].y * sxy, c.z + t[i].z * radius};
        }
        AddWireTriangle(p[0], p[1], p[2], colour, lifetime);
    }
}

void WireTrianglePool::DrawWireCylinder(const float cylinder[5], uint32_t colour, float lifetime) {
    const float height = cylinder[3], radius = cylinder[4];
    for (const Tri& t : UnitCylinder()) {
        Vector3d p[3];
        for (int i = 0; i < 3; ++i) {
            // The unit cylinder stands on z = 0, so the given centre is that of the base and the
            // height extends towards +z.
            p[i] = {cylinder[0] + t[i].x * radius, cylinder[1] + t[i].y * radius,
                    cylinder[2] + t[i].z * height};
        }
        AddWireTriangle(p[0], p[1], p[2], colour, lifetime);
    }
}

// Splits each of the six faces along the diagonal from its first to its third corner, 12 triangles
// in all. The diagonals show, since every triangle edge is drawn.
void WireTrianglePool::AddBox(const Vector3d c[8], uint32_t colour, float lifetime) {
    static constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                         {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& f : kFaces) {
        AddWireTriangle(c[f[0]], c[f[1]], c[f[2]], colour, lifetime);
        AddWireTriangle(c[f[0]], c[f[2]], c[f[3]], colour, lifetime);
    }
}

void WireTrianglePool::DrawWireBox(const Vector3d& min, const Vector3d& max, uint32_t colour,
                                   float lifetime) {
    Vector3d corners[8];
    BoxCorners(min, max, corners);
    AddBox(corners, colour, lifetime);
}

void WireTrianglePool::DrawWireBoxTransformed(const Vector3d& min, const Vector3d& max,
                                              const Matrix& m, uint32_t colour, float lifetime) {
    Vector3d corners[8];
    BoxCorners(min, max, corners);
    // All eight corners are transformed, not just min and max, so a rotated box stays rotated
    // instead of becoming axis-aligned.
    for (Vector3d& c : corners) {
        c = m.TransformPoint(c);
    }
    AddBox(corners, colour, lifetime);
}

void WireTrianglePool::DrawWireOrientedBox(const Vector3d& min, const Vector3d& max,
                                           const Vector3d& position, const Quaternion& q,
                                           uint32_t colour, float lifetime) {
    Matrix m;
    m.SetIdentity();
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // The usual quaternion-to-matrix formula, a pure rotation only when q has unit length. For q =
    // (0, 0, 0.7071, 0.7071) the first row comes out as (0, 1, 0).
    const float rows[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
                              {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
                              {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m.m[r][c] = rows[r][c];
        }
    }
    m.SetTranslation(position);
    DrawWireBoxTransformed(min, max, m, colour, lifetime);
}

void WireTrianglePool::DrawWireTriangles(RenderCore& core, float frameTime) {
    // The lookup is retried on each call until a material factory exists, then made just once,
    // whatever it returns.
    if (!debugLooked_) {
        if (MaterialFactory* factory = MaterialFactory::Instance()) {
            debug_ = factory->LocateMaterial("debug");
            debugLooked_ = true;
        }
    }
    if (active_ == 0) {
        return;
    }
    core.BindMaterial(debug_, nullptr);
    // The core keeps the pointer, so the matrix outlives the call.
    static const Matrix identity = [] {
        Matrix m;
        m.SetIdentity();
        return m;
    }();
    core.SetWorldTransform(&identity);
    const bool depth = (core.GetDebugFlags() & kWireZBuffer) != 0;
    core.PushRenderState(depth ? 0x83u : 0x80u, depth ? 0x340u : 0x343u, 0xFFFFFFFFu, -1.0f, -1,
                         -1.0f, -1.0f, 0xFFFFFFFFu, -1, -1, -1);

    static LineVertex batch[kBatchLines * 2];
    int32_t lines = 0;
    platform::device::Device* device = core.GetDevice();
    // The count is reset even when there is no device, so the batch can't overrun and triangles
    // still age.
    auto flush = [&] {
        if (lines > 0 && device != nullptr) {
            device->DrawPrimitiveUP(platform::device::PrimitiveType::kLineList, uint32_t(lines),
                                    batch, sizeof(LineVertex));
        }
        lines = 0;
    };
    WireTri* t = tail_;
    // The step count holds the walk to the number of triangles live at the start, though active_
    // drops during it.
    for (int32_t steps = active_; steps > 0 && t != nullptr; --steps) {
        // Saved now because freeing t below points its previous into the free list.
        WireTri* older = t->previous;
        t->lifetime -= frameTime;
        const Vector3d* corners[3] = {&t->p0, &t->p1, &t->p2};
        for (int e = 0; e < 3; ++e) {
            const Vector3d& a = *corners[e];
            // The modulo closes the loop with edge p2-p0. A line stored as (a, b, b) gives a-b,
            // b-b and b-a.
            const Vector3d& b = *corners[(e + 1) % 3];
            batch[2 * lines] = {a.x, a.y, a.z, t->colour, 0, 0};
            batch[2 * lines + 1] = {b.x, b.y, b.z, t->colour, 0, 0};
            // 597 lines are 199 whole triangles, so a full batch ends on a triangle boundary.
            if (++lines == kBatchLines) {
                flush();
            }
        }
        // Tested after the edges are queued, so every triangle is drawn at least once. With 0.02
        // frames a lifetime of 0.05 falls to 0.03, 0.01 and -0.01: drawn three times, then freed.
        // Exactly zero stays live.
        if (t->lifetime < 0.0f) {
            if (older != nullptr) {
                older->next = t->next;
            }
            if (t->next != nullptr) {
                t->next->previous = older;
            } else {
                // Without a newer neighbour t was the tail, so the next older triangle, or null,
                // takes its place.
                tail_ = older;
            }
            t->previous = freeHead_;
            t->next = nullptr;
            freeHead_ = t;
            --active_;
            ++free_;
        }
        t = older;
    }
    // Draws the last partial batch, which must happen before the pop to get the pushed state.
    flush();
    core.PopRenderState();
}

}  // namespace engine3d
