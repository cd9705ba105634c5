// The engine front's world draw: DrawWorld before the game's objects,
// FinishWorldDraw after them.
#include <strings.h>

#include <cmath>

#include "core/Services.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "game_engine/world/LeafNodeInfo.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/engine/KorvaneEngine.h"
#include "knclient/engine/StressTest.h"
#include "knclient/engine/TriangleWeb.h"
#include "knclient/engine/WaypointRenderer.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/world/map/MapManager.h"

namespace {

// The world fog's render state.
constexpr uint32_t kWorldFogState = 0x20953;
// Engine option `new_prefetch`: the sweep and the streaming run under it.
constexpr uint32_t kEngineNewPrefetch = 1;
constexpr uint32_t kEngineOutdoorsVisible = 0x2000;
// Squared distance, so that Stream needs no square root: 2500 stands for a move of 50 units in the
// ground plane.
constexpr float kStreamMoveSquared = 2500.0f;
// Added to the fog distance, so that the region is requested before it comes out of the fog: a fog
// distance of 8192 prefetches out to 8492.
constexpr float kPrefetchMargin = 300.0f;
constexpr uint32_t kPrefetchTrees = 15;
// Interiors of a generic map are drawn over this colour.
constexpr uint32_t kGenericInterior = 0xD0D0FF;
// Render layers of the client settings' display word.
constexpr uint32_t kLayerTerrain = 0x2;
constexpr uint32_t kLayerStaticObjects = 0x4;
constexpr uint32_t kLayerWater = 0x20;
// Debug word: draw the generic tree also from inside.
constexpr uint32_t kDebugDrawTreeInside = 0x1000;
// Where the overview camera stands and looks, from a generic map's origin:
// low over the southern edge, so the first frame shows ground and sky.
const Vector3d kOverviewOffset(0, -110, 45);
const Vector3d kOverviewTarget(0, 0, 5);

// Tests the loaded map's name by its first three letters in any case, so "UGD03" counts. A missing
// manager or a null name gives false before c_str is reached.
bool IsCavernLoaded(const MapManager* manager) {
    return manager != nullptr && !manager->GetMapName().IsNull() &&
           strncasecmp(manager->GetMapName().c_str(), "ugd", 3) == 0;
}

}  // namespace

// Draws the part of the frame that lies beneath the game's objects and leaves state for
// FinishWorldDraw: mOutdoorsVisible, mOrbitFirstFrame and the pushed fog state. The two are called
// as a pair, this one first, with the objects drawn between them.
void KorvaneEngine::DrawWorld(CameraView& view, float dt) {
    // Both lines come before the early return because FinishWorldDraw runs its counterparts
    // whether or not a world is ready: it takes the frame counter back down and pops the fog state
    // if this flag is set.
    mRenderStatePushed = false;
    ++mFrameCounter;
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr || !IsWorldReady()) {
        return;
    }
    ClientSettings& settings = mSettings;
    RunStressTest();
    // The engine's angle order: roll, pitch (down positive), heading.
    const int32_t orientation[3] = {view.angles[0], -view.angles[2], view.angles[1]};
    mMapManager->SetViewer(mEye, orientation);
    engine->SetSpherePackDisplay((settings.stateFlags & ClientSettings::kStateShowSpherePacks) !=
                                 0);
    view.UpdateCameraEffects(*engine, dt, true);
    // Assumed hidden until DrawPortalSpace finds otherwise. With the overhead map on, or on the
    // sweep's first frame, that call is skipped and the outdoors stays hidden for the whole frame.
    mOutdoorsVisible = false;

    const int32_t location = engine->GetLocationId(view.eye);
    if (SoundSystem* sound = mListenerSound) {
        sound->UpdateListener(dt, view.eye, orientation, location,
                              IsCavernLoaded(mMapManager.get()));
        Note("listener");
    }
    engine->AdvanceTimeOfDay(dt, settings.IsFlagSet(ClientSettings::kDisplayDayCycleLight));
    Note("timeofday");
    // From here on the fog, the sweep, the streaming and the portal search all work from mEye, so
    // it has to take the new view before any of them runs.
    mEye = view.eye;
    mLookPoint = view.lookPoint;

    const bool overhead = settings.IsFlagSet(ClientSettings::kDisplayOverheadMap);
    bool drawn = false;
    // The overhead map skips the whole 3D pass, so no fog state is pushed and FinishWorldDraw
    // takes its shorter overhead branch.
    if (!overhead) {
        // The fog comes first because it sets mFogFar, which Stream uses for its radius and the
        // view for its far plane.
        ApplyFog(*engine);
        SweepOrbit(*engine);
        // On the first frame of a sweep nothing of the world is drawn. The fog state has been
        // pushed by then, and the last lines of FinishWorldDraw pop it.
        if (!mOrbitFirstFrame) {
            Stream(*engine);
            // Geometry is cut off where the fog ends. The plane has to be set before Apply hands
            // the view to the engine.
            view.farPlane = mFogFar;
            view.Apply(*engine);
            if (!IsCavernLoaded(mMapManager.get())) {
                if (settings.IsFlagSet(ClientSettings::kDisplaySky)) {
                    mSurroundings->DrawSky(mEye, dt);
                    Note("sky");
                    engine->ResetRenderStateCache();
                } else {
                    mSurroundings->HideSkyEffects();
                }
            }
            (void)engine->UpdateDynamicLights(int32_t(dt * 1000.0f));
            // Has to run before the test below, since it decides mOutdoorsVisible for this frame.
            DrawPortalSpace(*engine);
            if (mOutdoorsVisible) {
                DrawOutdoorLayers(*engine, dt);
            }
            drawn = true;
        }
    }
    if (!drawn) {
        mSurroundings->HideSkyEffects();
    }
    // The engine's flag is written in both directions each time, so a frame spent indoors does not
    // inherit the flag from an earlier one outdoors.
    if (mOutdoorsVisible) {
        engine->SetEngineFlags(kEngineOutdoorsVisible);
    } else {
        engine->ClearEngineFlags(kEngineOutdoorsVisible);
    }
}

// Gives the test two outlets: the first callback runs a line as a client command, the second
// passes it to the engine. The second looks the engine up at the time of the call and drops the
// line if there is none.
void KorvaneEngine::RunStressTest() {
    if (mStressTest == nullptr) {
        return;
    }
    mStressTest->Frame([this](const std::string& line) { RunCommand(line); },
                       [](const char* line) {
                           if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
                               (void)engine->ExecuteCommands(line);
                           }
                       });
}

void KorvaneEngine::ApplyFog(engine3d::Engine3d& engine) {
    // Starting values, which keep the four variables defined because the result of the query is
    // not checked.
    uint32_t colour = 0xFFFFFFFFu;
    float farDistance = 8192.0f, start = 0.1f, end = 1.0f;
    (void)engine.GetFogSettings(colour, farDistance, start, end);
    mSurroundings->ComputeUnderwaterFog(mEye, GetMapBaseHeight(), colour, farDistance, start, end);
    (void)engine.PushFogRenderState(kWorldFogState, farDistance, start, end, colour);
    Note("fog");
    mRenderStatePushed = true;
    mFogFar = farDistance;
    (void)engine.SetClearColor(colour);
}

// Advances the prefetch sweep around the eye and copies its state into the engine front. Without
// the option or a sweep object, mOrbitFirstFrame stays false and the world is drawn normally.
void KorvaneEngine::SweepOrbit(engine3d::Engine3d& engine) {
    mOrbitFirstFrame = false;
    if (!engine3d::Engine3d::IsEngineFlagSet(kEngineNewPrefetch) || mOrbit == nullptr) {
        return;
    }
    if (mOrbit->Step(engine, mEye)) {
        Note("sweep");
        if (mSleep) {
            mSleep(1);
        }
    }
    mOrbitActive = mOrbit->active;
    // The flag is copied and then cleared in the sweep, so one arming holds back one frame.
    // FinishWorldDraw reads the copy, which lasts until the next sweep call.
    mOrbitFirstFrame = mOrbit->firstFrame;
    mOrbit->firstFrame = false;
    if (engine3d::MyThunk* thunk = engine.GetThunk()) {
        // Follows the sweep in both directions: the loading mode is on while the sweep is active
        // and goes off on the first call that finds it finished.
        thunk->SetTextureLoadingMode(mOrbitActive);
    }
}

// Requests the surroundings again once the eye has moved far enough from the place of the last
// request. Height is ignored, so rising or falling on the spot requests nothing.
void KorvaneEngine::Stream(engine3d::Engine3d& engine) {
    if (!engine3d::Engine3d::IsEngineFlagSet(kEngineNewPrefetch)) {
        return;
    }
    const float dx = mEye.x - mStreamPosition.x;
    const float dy = mEye.y - mStreamPosition.y;
    // A move of 30 by 40 gives 900 + 1600 = 2500 and still returns; 30 by 41 gives 2581 and
    // prefetches.
    if (dx * dx + dy * dy <= kStreamMoveSquared) {
        return;
    }
    // Stored only when a prefetch follows, so that many small moves add up to the threshold.
    mStreamPosition = mEye;
    ++mPrefetchCount;
    engine.PrefetchRegion(mEye, mFogFar + kPrefetchMargin, kPrefetchTrees);
    engine.PrefetchRegionDone();
    Note("prefetch");
}

// Finds the interior leaf the eye is in, draws from there, and settles mInsidePortal, mGroundId
// and mOutdoorsVisible. A null location means that the eye is in no interior.
void KorvaneEngine::DrawPortalSpace(engine3d::Engine3d& engine) {
    mInsidePortal = false;
    mGroundId = 0;
    const engine3d::E3DHandle location = CollisionSystem::Instance().FindLocation(mEye);
    if (mHook != nullptr) {
        mHook->SetLocation(location);
    }
    // Gives the id of the leaf, or 0 when the engine has no information on it; 0 is also the value
    // used outdoors.
    auto groundOf = [&engine](engine3d::E3DHandle leaf) {
        engine3d::LeafNodeInfo info;
        return engine.GetLeafNodeInfo(leaf, info) ? int32_t(info.id) : 0;
    };
    if (IsTiledMap()) {
        if (location.IsNull()) {
            mOutdoorsVisible = true;
            return;
        }
        mInsidePortal = true;
        mGroundId = groundOf(location);
        // Seen from inside, the outdoors counts as visible only if the portal render reports it,
        // for example through an open doorway. DrawWorld then adds the outdoor layers.
        mOutdoorsVisible = engine.RenderFromPortalLocation(location, mEye);
        return;
    }
    const engine3d::E3DHandle single = mMapManager->GetGenericTree();
    if (location.IsNull()) {
        (void)engine.RenderQuadTree(single);
        engine.FlushMeshQueues();
        Note("single");
    } else {
        mInsidePortal = true;
        mGroundId = groundOf(location);
        engine.BeginInteriorDraw(kGenericInterior);
        (void)engine.RenderFromPortalLocation(location, mEye);
        (void)engine.EndInteriorDraw();
    }
    // A generic map is one tree that has just been drawn. Leaving this true would make DrawWorld
    // add terrain, water and object layers on top of it.
    mOutdoorsVisible = false;
    if ((mSettings.debugFlags & kDebugDrawTreeInside) != 0) {
        (void)engine.RenderQuadTree(!single.IsNull() ? single : mMapManager->GetObjectTree());
        engine.FlushMeshQueues();
    }
}

void KorvaneEngine::DrawOutdoorLayers(engine3d::Engine3d& engine, float dt) {
    ClientSettings& settings = mSettings;
    if (settings.IsFlagSet(ClientSettings::kDisplayOverheadMap)) {
        return;
    }
    mSurroundings->DrawWarpgateGroundEffects(dt);
    Note("warpgates");
    if (settings.IsFlagSet(kLayerTerrain)) {
        (void)engine.RenderQuadTree(mMapManager->GetTerrainTree());
        engine.FlushMeshQueues();
        Note("terrain");
    }
    // The detail web needs its display option and an existing web, and is left out in training
    // zones and the special view. The pointer is null on cavern maps and after ReleaseDetailWeb.
    if ((settings.stateFlags & ClientSettings::kStateTrainingZone) == 0 &&
        settings.IsFlagSet(ClientSettings::kDisplayDetailWeb) &&
        (settings.stateFlags & ClientSettings::kStateSpecialView) == 0 && mDetailWeb != nullptr) {
        mDetailWeb->Draw(mEye);
        engine.FlushMeshQueues();
        Note("detailweb");
    }
    if (settings.IsFlagSet(kLayerWater)) {
        (void)engine.RenderQuadTree(mMapManager->GetOceanTree());
        Note("water");
    }
    if (settings.IsFlagSet(kLayerStaticObjects)) {
        const engine3d::E3DHandle single = mMapManager->GetGenericTree();
        (void)engine.RenderQuadTree(!single.IsNull() ? single : mMapManager->GetObjectTree());
        engine.FlushMeshQueues();
        Note("objects");
    }
}

// Draws what belongs over the objects, in an order that matters: decals, flora, overlay and
// effects are queued and flushed while the fog state is still in force, and precipitation follows
// once it is popped. Returns whether the prefetch sweep is still active.
bool KorvaneEngine::FinishWorldDraw(CameraView& view, float dt,
                                    const std::function<void(float)>& overlay) {
    (void)view;
    --mFrameCounter;
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    ClientSettings& settings = mSettings;
    const bool loaded = engine != nullptr && IsWorldReady();
    if (loaded && !mOrbitFirstFrame) {
        engine3d::MyThunk* thunk = engine->GetThunk();
        const bool overhead = settings.IsFlagSet(ClientSettings::kDisplayOverheadMap);
        // The map's area text (the script editor's selection while it is on)
        // follows the viewer every drawn frame.
        mMapManager->UpdateEditorText();
        Note("areaname");
        mWaypoints->Draw(dt);
        engine->FlushMeshQueues();
        engine->FlushLateMeshQueue();
        Note("waypoints");
        Note("meshqueues");
        // Decals are drawn once per frame. With the outdoors in view they go before the hook's
        // drawing, otherwise after it; the overhead map draws none.
        bool decalsDrawn = false;
        if (mOutdoorsVisible && !overhead) {
            (void)engine->RenderDecals();
            decalsDrawn = true;
            Note("decals");
        }
        if (mHook != nullptr) {
            mHook->Draw(mEye, dt);
        }
        if (overhead) {
            if (thunk != nullptr) {
                thunk->FlushRenderQueues();
            }
            Note("renderqueues");
        } else {
            if (!decalsDrawn) {
                (void)engine->RenderDecals();
                Note("decals");
            }
            if (mDrawGroundCover && mOutdoorsVisible &&
                settings.IsFlagSet(ClientSettings::kDisplayDetailFlora) &&
                mSurroundings->HasDetailFlora() &&
                (settings.stateFlags &
                 (ClientSettings::kStateTrainingZone | ClientSettings::kStateSpecialView)) == 0) {
                mSurroundings->UpdateDetailFlora(mEye);
                Note("groundcover");
            }
            if (overlay) {
                overlay(dt);
            }
            (void)engine->UpdateEffects(mEye, dt);
            Note("effects");
            engine->FlushMeshQueues();
            engine->FlushLateMeshQueue();
            Note("meshqueues");
            // Clearing the flag along with the pop keeps the block at the end from popping a
            // second time.
            if (mRenderStatePushed) {
                (void)engine->PopRenderState();
                mRenderStatePushed = false;
            }
            mSurroundings->SetOutdoors(mOutdoorsVisible);
            if (settings.IsFlagSet(ClientSettings::kDisplaySky)) {
                mSurroundings->DrawPrecipitation(mEye, dt);
                Note("precipitation");
                engine->ResetRenderStateCache();
            }
            if (thunk != nullptr) {
                thunk->FlushRenderQueues();
            }
            Note("renderqueues");
        }
        // The frame's queued ray traces (the crosshair's among them) are
        // served once the objects stand where this frame drew them, also
        // while the UI covers the world: unserved, the queues fill and no
        // trace answers until it is closed.
        engine->EndWorldFrame(dt);
        Note("endframe");
    }
    // Catches the frames that pushed the fog but did not reach the pop above, such as the first
    // frame of a sweep.
    if (mRenderStatePushed && engine != nullptr) {
        (void)engine->PopRenderState();
        mRenderStatePushed = false;
    }
    return mOrbitActive;
}

// Turns an eye and a target into the stored view's angles: roll, heading, and pitch with up
// positive. Roll is fixed at 0 because the up vector is not used.
void KorvaneEngine::CommitView(const Vector3d& eye, const Vector3d& target, const Vector3d& up) {
    (void)up;
    mProgramView.eye = eye;
    mProgramView.lookPoint = target;
    const Vector3d direction = target - eye;
    // Length of the direction on the ground, so pitch is measured against the horizontal. From
    // (0,-110,45) to (0,0,5) the direction is (0,110,-40): the heading is a quarter turn and the
    // pitch about 20 degrees down.
    const float plan = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    mProgramView.angles = {
        0, int32_t(std::atan2(direction.y, direction.x) * engine3d::Engine3d::kUnitsPerRadian),
        int32_t(std::atan2(direction.z, plan) * engine3d::Engine3d::kUnitsPerRadian)};
    mCommitted = true;
}

// Returns false without a map manager and then leaves both outputs untouched, so the caller must
// check the result before using them.
bool KorvaneEngine::GetOverviewView(Vector3d& eye, Vector3d& target) const {
    if (mMapManager == nullptr) {
        return false;
    }
    const Vector3d& origin = mMapManager->GetGenericOrigin();
    eye = origin + kOverviewOffset;
    target = origin + kOverviewTarget;
    return true;
}

// Draws with the committed view, or with the overview until one is committed. Note the sense of
// the result: true means that the world is not ready yet.
bool KorvaneEngine::DrawWorld(float dt) {
    Vector3d eye;
    Vector3d target;
    if (!mCommitted && GetOverviewView(eye, target)) {
        // Without the game's camera the overview above the map stands in.
        CommitView(eye, target, Vector3d(0, 0, 1));
        // CommitView has just set this. Taking it back keeps the overview from passing for the
        // game's own camera, so it is worked out afresh next frame.
        mCommitted = false;
    }
    DrawWorld(mProgramView, dt);
    return !IsWorldReady();
}

bool KorvaneEngine::IsWorldReady() const {
    // A generic map may be complete after the load's first step; it is
    // drawn once the load has been seen to its end.
    return mMapManager != nullptr && mMapManager->GetStage() == MapManager::kComplete && !mLoading;
}

bool KorvaneEngine::FinishWorldDraw(float dt) {
    return FinishWorldDraw(mProgramView, dt, {});
}
