/*
 * Plays the effect of an object being built up or taken apart: effects start at points around its
 * outline while its mesh fades and moves vertically. The constructor does all the set-up, taking
 * the outline from a plain ring or from the mesh's own vertices, then starting the effects and the
 * fade. After that Update advances the clock, and GetMeshPosition derives the mesh's place from
 * that clock. The destructor undoes the fade and ends the effects, so the object must live as long
 * as the effect should show. Mesh outlines are cached in the engine in local space and placed in
 * the world for each use.
 */
#include "knclient/engine/DeconstructEffect.h"

#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/render/VertexKinds.h"

namespace {
namespace FILE_LOCAL {
// Truncates towards zero and keeps the sign, so atan2 results below zero give negative angles;
// callers must mask or wrap them before using them as an index.
int32_t ToAngle(float radians) {
    return static_cast<int32_t>(radians * kAngleUnitsPerRadian);
}  // namespace FILE_LOCAL
}  // namespace FILE_LOCAL
}  // namespace

DeconstructEffect::DeconstructEffect(StringRef meshName, StringRef effectName, E3DHandle sequence,
                                     const Vector3d& position, const int32_t orientation[3],
                                     bool ring, float radius, int32_t count, float height,
                                     bool buildUp)
    : mEngine(engine3d::Engine3d::Instance()),
      mMeshName(meshName),
      mEffectName(effectName),
      mSequence(sequence),
      mPosition(position),
      mBuildUp(buildUp) {
    // Must come before BuildFromMesh, which turns the outline by this orientation. A null
    // orientation means no rotation.
    for (int i = 0; i < 3; ++i) {
        mOrientation[i] = orientation != nullptr ? orientation[i] : 0;
    }
    // The height argument counts only for a ring; the mesh path ignores it, and the radius too,
    // and measures the height from the vertices.
    if (ring) {
        mHeight = height;
        BuildRing(radius, count);
    } else {
        BuildFromMesh(count);
    }
    // A ring, the clock and the movement work without an engine; only the effects and the fade are
    // left out.
    if (mEngine == nullptr) {
        return;
    }
    if (!mOutline.empty()) {
        const E3DHandle effector = engine3d::aliases::CreateEffector(*mEngine, mEffectName);
        if (!effector.IsNull()) {
            mEffects.reserve(mOutline.size());
            for (const Vector3d& point : mOutline) {
                mEffects.push_back(mEngine->ExecuteEffector(effector, point, mOrientation, {}, 0));
            }
        }
    }
    // Building up hides the mesh first, so that the fade to 255 starts from nothing; taking apart
    // fades from the present alpha to 0.
    if (mBuildUp) {
        (void)mEngine->SetAlpha(mSequence, 0, 0, 2, true);
        (void)mEngine->SurfaceEffectAlphaChange(mSequence, 255, 0.25f, 0, 2, true);
    } else {
        (void)mEngine->SurfaceEffectAlphaChange(mSequence, 0, 0.2f, 0, 2, true);
    }
}

DeconstructEffect::~DeconstructEffect() {
    // The engine may be gone at shut-down; its handles went with it.
    if (mEngine == nullptr || engine3d::Engine3d::Instance() != mEngine) {
        // Comparing the pointers also keeps old handles from being passed to a different engine
        // instance.
        return;
    }
    (void)mEngine->SurfaceEffectAlphaChange(mSequence, 255, 0.001f, 0, 0, true);
    (void)mEngine->CancelSurfaceEffects(mSequence, true);
    for (const E3DHandle& effect : mEffects) {
        if (!effect.IsNull()) {
            (void)mEngine->TerminateEffect(effect);
        }
    }
}

// Returns true while the effect is still running and false once its time is reached.
bool DeconstructEffect::Update(float dt) {
    mElapsed += dt;
    return mElapsed < (mBuildUp ? kBuildSeconds : kTakeApartSeconds);
}

Vector3d DeconstructEffect::GetMeshPosition() const {
    const float t = mElapsed;
    if (mBuildUp) {
        if (t < kBuildSeconds) {
            // Rises a quarter of the height per second: with a height of 8 the mesh starts 8 below
            // its place and is 4 below after 2 seconds. The factor and kBuildSeconds belong
            // together, or the mesh jumps at the end.
            return {mPosition.x, mPosition.y, mPosition.z - mHeight + t * mHeight * 0.25f};
        }
        return mPosition;
    }
    if (t < kTakeApartSeconds) {
        // Sinks by a fifth of the height plus one per second: a height of 9 gives 2 units a
        // second. Once the time is up, the starting position is returned again.
        return {mPosition.x, mPosition.y, mPosition.z - t * (mHeight + 1) * 0.2f};
    }
    return mPosition;
}

// Rotates about the local origin before moving, so the offset to mPosition is not rotated itself.
Vector3d DeconstructEffect::Place(const Vector3d& local) const {
    Matrix frame;
    frame.SetRotation(mOrientation);
    return frame.RotateVector(local) + mPosition;
}

// The ring lies level at mPosition's height whatever the orientation. At 16,384 units a turn, a
// count of 8 gives steps of 2,048.
void DeconstructEffect::BuildRing(float radius, int32_t count) {
    if (count <= 0) {
        return;
    }
    const int32_t step = kAngleUnitsPerTurn / count;
    // A count above the units of a turn rounds the step to 0, which would keep the loop from ever
    // ending.
    if (step <= 0) {
        return;
    }
    for (int32_t angle = 0; angle < kAngleUnitsPerTurn; angle += step) {
        const int32_t a = angle & kAngleMask;
        mOutline.emplace_back(mPosition.x + radius * gCosTable[a],
                              mPosition.y + radius * gSinTable[a], mPosition.z);
    }
}

// At 16,384 units a turn, heading -4,096 wraps to 12,288, which with 8 sectors is sector 6. The
// count must be positive, which OutlineOfPoints checks first.
int32_t DeconstructEffect::SectorOf(int32_t heading, int32_t count) {
    int32_t h = heading % kAngleUnitsPerTurn;
    if (h < 0) {
        h += kAngleUnitsPerTurn;
    }
    // Multiplied in 64 bits, since a large count times the heading could overflow 32.
    int32_t sector = static_cast<int32_t>(int64_t(count) * h / kAngleUnitsPerTurn);
    if (sector < 0) {
        sector = 0;
    }
    if (sector > count - 1) {
        sector = count - 1;
    }
    return sector;
}

// Splits the plan view into count sectors around the local origin and keeps the farthest point of
// each. The height is measured before the count is checked and starts at 0, so points below the
// origin never make it negative.
std::vector<Vector3d> DeconstructEffect::OutlineOfPoints(const std::vector<Vector3d>& points,
                                                         int32_t count, float& height) {
    height = 0;
    for (const Vector3d& p : points) {
        if (p.z > height) {
            height = p.z;
        }
    }
    if (count <= 0) {
        return {};
    }
    std::vector<Vector3d> kept(static_cast<size_t>(count));
    std::vector<bool> filled(static_cast<size_t>(count), false);
    for (const Vector3d& p : points) {
        const float r = std::sqrt(p.x * p.x + p.y * p.y);
        const int32_t h = FILE_LOCAL::ToAngle(std::atan2(p.y, p.x));
        const int32_t v = FILE_LOCAL::ToAngle(std::atan2(-p.z, r));
        const float cv = gCosTable[v & kAngleMask];
        const float sv = gSinTable[v & kAngleMask];
        const float ch = gCosTable[h & kAngleMask];
        const float sh = gSinTable[h & kAngleMask];
        const float out = r + kPushOut;
        // The plan distance shrinks with the cosine of the elevation, so of two points equally far
        // from the axis the one nearer to z = 0 wins. At r = 3 and z = 4 the cosine is 0.6.
        Vector3d q(out * cv * ch, out * cv * sh, out * sv);
        const size_t sector = size_t(SectorOf(h, count));
        const float reach = q.x * q.x + q.y * q.y;
        const Vector3d& have = kept[sector];
        // The filled flag lets a sector's first point in whatever its reach; among equals the
        // earlier point stays.
        if (!filled[sector] || reach > have.x * have.x + have.y * have.y) {
            q.z = 0;
            kept[sector] = q;
            filled[sector] = true;
        }
    }
    std::vector<Vector3d> outline;
    for (size_t s = 0; s < kept.size(); ++s) {
        // Sectors without a point are left out, so the outline can be shorter than count; the rest
        // stay in heading order.
        if (filled[s]) {
            outline.push_back(kept[s]);
        }
    }
    return outline;
}

void DeconstructEffect::BuildFromMesh(int32_t count) {
    if (mEngine == nullptr) {
        return;
    }
    // An empty outline is not told apart from none cached: a mesh without
    // outline triangles is walked again, which costs little.
    int32_t cachedCount = 0;
    float cachedHeight = 0;
    // The lookup goes by mesh name alone, so a hit keeps the number of points it was stored with,
    // whatever count asks for.
    const float* cached =
        engine3d::aliases::GetCachedOutline(*mEngine, mMeshName, cachedCount, cachedHeight);
    if (cached != nullptr && cachedCount > 0) {
        mHeight = cachedHeight;
        for (int32_t i = 0; i < cachedCount; ++i) {
            mOutline.push_back(Place({cached[3 * i], cached[3 * i + 1], cached[3 * i + 2]}));
        }
        return;
    }
    bool loaded = false;
    // The walk calls OnInstance, which fills mMeshPoints. If the mesh can't be loaded, the list
    // stays empty and so do the outline and the height.
    const E3DHandle system = mEngine->LoadMeshSystem(mMeshName, loaded);
    if (!system.IsNull()) {
        (void)mEngine->PerformCallbacks(system, *this);
    }
    const std::vector<Vector3d> local = OutlineOfPoints(mMeshPoints, count, mHeight);
    mMeshPoints.clear();
    mMeshPoints.shrink_to_fit();
    std::vector<float> flat;
    flat.reserve(local.size() * 3);
    for (const Vector3d& p : local) {
        mOutline.push_back(Place(p));
        // The local point is cached, not the placed one, so that the same mesh can be reused at
        // another position and orientation.
        flat.insert(flat.end(), {p.x, p.y, p.z});
    }
    (void)engine3d::aliases::CacheOutline(*mEngine, mMeshName, static_cast<int32_t>(local.size()),
                                          flat.empty() ? nullptr : flat.data(), mHeight);
}

void DeconstructEffect::OnInstance(int32_t format, StringRef, engine3d::Material*, const void* a,
                                   const void* b, const void* c) {
    // The casts below are valid only for this vertex format, so triangles of other formats are
    // skipped.
    if (format != engine3d::UnlitVertex::kFormat) {
        return;
    }
    ++mTrianglesWalked;
    for (const void* record : {a, b, c}) {
        const auto* vertex = static_cast<const engine3d::UnlitVertex*>(record);
        const Vector3d p(vertex->x, vertex->y, vertex->z);
        // Neighbouring triangles repeat their shared corners: a quad of two triangles delivers six
        // records but adds four points. Each record is compared with the whole list, so the cost
        // grows with the square of the vertex count.
        bool near = false;
        for (const Vector3d& have : mMeshPoints) {
            const Vector3d d = have - p;
            if (d.Dot(d) < kSamePointSquared) {
                near = true;
                break;
            }
        }
        if (!near) {
            mMeshPoints.push_back(p);
        }
    }
}
