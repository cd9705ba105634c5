/*
 * Keeps a small mesh of the ground triangles around the camera and draws it with an opacity that
 * depends on the camera's height above the ground. Draw finds the ground height, turns it into an
 * alpha and stops there when the alpha is zero. Otherwise it has Rebuild refill the mesh if the
 * camera has moved far enough or a rebuild was requested. Rebuild hands this object to the
 * collision system's gather, whose triangles arrive through OnTriangleWeb and go into the mesh
 * system made just before.
 */
#include "knclient/engine/TriangleWeb.h"

#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/materials/Material.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/world/GroundTriangleProbe.h"

namespace {
// Below this the probe found no web ground.
constexpr float kNoGround = 0.5f;
// Squared plan distance: the camera must be more than 10 units from the last search before another
// starts, as one search can cost 20 * 20 * 4 = 1600 probes.
constexpr float kSearchMoveSquared = 100.0f;
constexpr int kSearchReach = 20;
// The debug word's rebuild request.
constexpr uint32_t kRebuildRequest = 0x8000;
}  // namespace

TriangleWeb::TriangleWeb() {
    walkLimit = kDefaultWalkLimit;
    calls = 0;
}

TriangleWeb::~TriangleWeb() {
    if (!mMeshSystem.IsNull()) {
        if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
            (void)engine->ReleaseMeshSystem(mMeshSystem);
        }
    }
    if (mProbe != nullptr) {
        mProbe->ReleaseZone();
    }
}

void TriangleWeb::OnTriangleWeb(int32_t format, StringRef, engine3d::Material* material,
                                const void* a, const void* b, const void* c, float) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (format != 2 || engine == nullptr || material == nullptr) {
        return;
    }
    const void* const corners[3] = {a, b, c};
    if (engine->AddQuickTri(mMeshSystem, material->GetHandle(), 2, corners)) {
        ++mTriangles;
    }
}

// Falls linearly over 8 units: d = 8 gives 0.5, and d = 11.95 gives 0.00625, which is cut to 0. A
// camera below the ground (negative d) gets 1.
float TriangleWeb::AlphaAt(float d) {
    if (d > kHighest) {
        return 0.0f;
    }
    const float a = d < kFullAlphaBelow ? 1.0f : 1.0f - (d - kFullAlphaBelow) * 0.125f;
    return a < 0.01f ? 0.0f : a;
}

float TriangleWeb::GroundAt(float x, float y) {
    mProbe->Refresh(x, y);
    return mProbe->HeightAt(x, y);
}

void TriangleWeb::Rebuild(const Vector3d& camera) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    mBuildX = camera.x;
    mBuildY = camera.y;
    if (engine == nullptr) {
        return;
    }
    if (!mMeshSystem.IsNull()) {
        (void)engine->ReleaseMeshSystem(mMeshSystem);
    }
    mMeshSystem = engine->CreateEmptyMeshSystem(InternName("map00"), false);
    // Reset before the gather, because OnTriangleWeb counts up from here.
    mTriangles = 0;
    mCentre = camera;
    ++mBuilds;
    (void)CollisionSystem::Instance().GatherAround(*this, camera, kRadius);
    (void)engine->CollectMeshSystem(mMeshSystem);
    (void)engine->MapFixup(mMeshSystem, mFixupX, mFixupY);
}

void TriangleWeb::Draw(const Vector3d& camera) {
    mLastAlpha = 0;
    if (camera.x == 0.0f && camera.y == 0.0f && camera.z == 0.0f) {
        return;
    }
    if (mProbe == nullptr) {
        mProbe = std::make_unique<GroundTriangleProbe>();
    }
    const float h = GroundAt(camera.x, camera.y);
    if (h < kNoGround) {
        const float dx = camera.x - mSearchPosition.x;
        const float dy = camera.y - mSearchPosition.y;
        // A height of zero stands for no ground found yet. Once one is known it is kept where the
        // probe finds nothing, and no search runs again.
        if (mGroundHeight == 0.0f && dx * dx + dy * dy > kSearchMoveSquared) {
            mSearchPosition = camera;
            // Outwards from the camera, the first ground found within 19 units.
            for (int e = 0; e < kSearchReach && mGroundHeight == 0.0f; ++e) {
                for (int g = 0; g < kSearchReach && mGroundHeight == 0.0f; ++g) {
                    const float xs[4] = {camera.x + g, camera.x + g, camera.x - g, camera.x - g};
                    const float ys[4] = {camera.y + e, camera.y - e, camera.y + e, camera.y - e};
                    for (int k = 0; k < 4; ++k) {
                        const float found = GroundAt(xs[k], ys[k]);
                        if (found > kNoGround) {
                            mGroundHeight = found;
                            break;
                        }
                    }
                }
            }
        }
    } else {
        mGroundHeight = h;
    }
    const float a = AlphaAt(camera.z - mGroundHeight);
    if (a <= 0.0f) {
        return;
    }
    ClientSettings& settings = ClientSettings::Get();
    const float bx = camera.x - mBuildX;
    const float by = camera.y - mBuildY;
    // The build position starts at 1.0e9, so the first draw to get this far builds; after that it
    // takes 8 units of plan movement.
    if (bx * bx + by * by >= kRebuildSquared || (settings.debugFlags & kRebuildRequest) != 0) {
        Rebuild(camera);
    }
    // Cleared only after the alpha test, so a request made while the camera is too high waits
    // until the web is visible again.
    settings.debugFlags &= ~kRebuildRequest;
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr || mMeshSystem.IsNull() || mTriangles < 1) {
        return;
    }
    mLastAlpha = int32_t(a * 255.0f);
    engine3d::aliases::BeginGlobalAlpha(*engine, uint32_t(mLastAlpha) << 24 | 0xFFFFFFu);
    Matrix world;
    world.SetIdentity();
    world.SetTranslation(Vector3d(mFixupX, mFixupY, 0.0f));
    (void)engine->RenderMeshSystem(mMeshSystem, &world, camera);
    // Flushed while the global alpha is still set, so that the queued web is drawn with it.
    engine->FlushMeshQueues();
    engine3d::aliases::EndGlobalAlpha(*engine);
}
