/*
 * Captures a model's triangles in memory and bakes placed copies of them into a caller's vertex
 * list. QuickMeshCache::Get creates the mesh and passes it to the engine as the callback, so
 * OnInstance fills it before anyone places it. AddInstance then reads the stored corners, asks
 * SurfaceFactory for the ground colour, and appends moved and coloured vertices. The tint is
 * process-wide and is mixed in at baking time.
 */
#include "knclient/engine/QuickMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "core/math/Angles.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "game_engine/render/VertexKinds.h"
#include "knclient/engine/SurfaceFactory.h"

namespace {
namespace FILE_LOCAL {
int32_t sTint[3] = {128, 128, 128};

// Formats 2 and 6 begin alike: position, normal, then the first u, v.
struct LeadingFields {
    float x, y, z, nx, ny, nz, u, v;
};
static_assert(offsetof(engine3d::UnlitVertex, u) == offsetof(LeadingFields, u));
static_assert(offsetof(engine3d::FatVertex, u0) == offsetof(LeadingFields, u));

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}
uint32_t Channel(uint32_t colour, int shift) {
    return (colour >> shift) & 0xFF;
}
}  // namespace FILE_LOCAL
}  // namespace

// Affects later AddInstance calls of all meshes; vertices already baked keep their colours.
void QuickMesh::SetTint(int32_t red, int32_t green, int32_t blue) {
    FILE_LOCAL::sTint[0] = red;
    FILE_LOCAL::sTint[1] = green;
    FILE_LOCAL::sTint[2] = blue;
}

void QuickMesh::OnInstance(int32_t format, StringRef, engine3d::Material*, const void* a,
                           const void* b, const void* c) {
    if (format != engine3d::UnlitVertex::kFormat && format != engine3d::FatVertex::kFormat) {
        return;
    }
    // One copy serves both formats, since the asserts above pin the offset of u. Each corner adds
    // one entry to mVertices and one to mNormals, and AddInstance relies on the two lists matching
    // index by index.
    for (const void* record : {a, b, c}) {
        FILE_LOCAL::LeadingFields f;
        std::memcpy(&f, record, sizeof f);
        QuickMeshVertex vertex;
        vertex.x = f.x;
        vertex.y = f.y;
        vertex.z = f.z;
        vertex.colour = 0xFFFFFFFFu;
        vertex.u = f.u;
        vertex.v = f.v;
        mVertices.push_back(vertex);
        mNormals.emplace_back(f.nx, f.ny, f.nz);
    }
}

bool QuickMesh::AddInstance(const Vector3d& position, const Vector3d& normal, float scaleXY,
                            float scaleZ, std::vector<QuickMeshVertex>& vertices, float bounds[6],
                            size_t maxVertices, int32_t spin, int32_t lightMode) const {
    SurfaceTexel texel;
    int32_t special = 0;
    if (!SurfaceFactory::Instance().GetSurfaceAt(
            static_cast<int32_t>(position.x), static_cast<int32_t>(position.y), texel, special) ||
        special != SurfaceFactory::kOrdinary) {
        return true;
    }
    // Counts the whole model, so an instance is never cut off halfway. The terrain test comes
    // first: a spot without ordinary ground returns true even when the list is full.
    if (mVertices.size() + vertices.size() > maxVertices) {
        return false;
    }
    // 5:5:5 ground colour widened to 8 bits a channel.
    uint32_t ground[3] = {uint32_t((texel.colour >> 10) & 31) << 3,
                          uint32_t((texel.colour >> 5) & 31) << 3,
                          uint32_t(texel.colour & 31) << 3};
    if (lightMode == kLitGrey) {
        const uint32_t top = std::max({ground[0], ground[1], ground[2]});
        ground[0] = ground[1] = ground[2] = top;
    }
    uint32_t base[3], dark[3], light[3];
    for (int i = 0; i < 3; ++i) {
        // With ground 200 and tint 128 the product is 25600, giving base 200, dark 50 and light
        // 200. From 32768 up, doubling would reach 256 and spill into the next channel, hence the
        // cap at 255. A negative tint counts as 0, as it would otherwise wrap to a huge unsigned
        // value.
        const uint32_t product = ground[i] * uint32_t(std::max(FILE_LOCAL::sTint[i], 0));
        base[i] = product >= 32768 ? 255 : product / 256 * 2;
        dark[i] = product >> 9;
        light[i] = product >= 32768 ? 255 : (product >> 9) * 4;
    }
    // Tilt to the normal, then spin about the tilted up axis.
    const float nz = std::clamp(normal.z, -1.0f, 1.0f);
    // acos gives NaN outside -1..1, which a slightly overlong normal could reach without the
    // clamp.
    const int32_t pitch = static_cast<int32_t>(std::acos(nz) * kAngleUnitsPerRadian);
    int32_t yaw = static_cast<int32_t>(std::atan2(normal.y, normal.x) * kAngleUnitsPerRadian) %
                  kAngleUnitsPerTurn;
    // atan2 yields negative angles for half of the directions; a quarter turn backwards becomes
    // three quarters forwards.
    if (yaw < 0) {
        yaw += kAngleUnitsPerTurn;
    }
    const int32_t tilt[3] = {0, pitch, yaw};
    int32_t angles[3];
    Angles::SpinAboutTilt(tilt, spin, angles);
    Matrix rotation;
    rotation.SetRotationAngles(angles[0], angles[1], angles[2]);
    // The scale goes into a copy, because the lighting below turns normals with the unscaled
    // rotation and needs their length unchanged.
    Matrix frame = rotation;
    const float scale[3] = {scaleXY, scaleXY, scaleZ};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            frame.m[r][c] *= scale[r];
        }
    }
    const bool lit = lightMode == kLit || lightMode == kLitGrey;
    for (size_t i = 0; i < mVertices.size(); ++i) {
        const QuickMeshVertex& model = mVertices[i];
        QuickMeshVertex out = model;
        const Vector3d p = frame.RotateVector(Vector3d(model.x, model.y, model.z)) + position;
        out.x = p.x;
        out.y = p.y;
        out.z = p.z;
        if (lit) {
            const float nx = rotation.RotateVector(mNormals[i]).x;
            // Light comes along the x axis: normals facing away from +x get the floor of 96, and
            // one pointing fully along it gets 351.
            const uint32_t brightness = nx > 0 ? 96 + uint32_t(255.0f * nx) : 96;
            uint32_t channel[3];
            for (int k = 0; k < 3; ++k) {
                const uint32_t modelChannel = FILE_LOCAL::Channel(model.colour, 16 - 8 * k);
                // For a white model and base 200, brightness 96 gives 96 * 255 * 200 / 65536 = 74,
                // while 351 gives 273 and is capped at 255.
                channel[k] = std::min<uint32_t>(brightness * modelChannel * base[k] / 65536, 255);
            }
            out.colour = FILE_LOCAL::Argb(FILE_LOCAL::Channel(model.colour, 24), channel[0],
                                          channel[1], channel[2]);
        } else {
            // Tested on the model's own height, before scaling, so the same corners are dark at
            // the foot whatever the instance's size.
            const uint32_t* c = model.z <= 0.15f ? dark : light;
            out.colour = FILE_LOCAL::Argb(255, c[0], c[1], c[2]);
        }
        // Only widens what is there, so the caller must set starting bounds before the first
        // instance.
        bounds[0] = std::min(bounds[0], out.x);
        bounds[1] = std::min(bounds[1], out.y);
        bounds[2] = std::min(bounds[2], out.z);
        bounds[3] = std::max(bounds[3], out.x);
        bounds[4] = std::max(bounds[4], out.y);
        bounds[5] = std::max(bounds[5], out.z);
        vertices.push_back(out);
    }
    return true;
}

// The cache owns the mesh; the returned pointer holds until Clear or the cache's destruction, and
// adding other models does not move it. Without an engine instance an empty model is stored as
// well.
QuickMesh* QuickMeshCache::Get(StringRef name) {
    auto it = mMeshes.find(name);
    if (it != mMeshes.end()) {
        return it->second.get();
    }
    auto mesh = std::make_unique<QuickMesh>(name);
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
        bool loaded = false;
        const engine3d::E3DHandle system = engine->LoadMeshSystem(name, loaded);
        if (!system.IsNull()) {
            (void)engine->PerformCallbacks(system, *mesh);
        }
    }
    return mMeshes.emplace(name, std::move(mesh)).first->second.get();
}
