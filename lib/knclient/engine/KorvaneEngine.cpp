#include "knclient/engine/KorvaneEngine.h"

#include "core/FileLocal.h"
#include "core/Log.h"
#include "core/Services.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/engine/GroundCoverFactory.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/world/GroundTriangleProbe.h"
#include "knclient/world/map/MapManager.h"
#include "knshare/MapName.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kCommandNames[KorvaneEngine::kCommandCount] = {"kne_map", "kne_fakeserver"};

// The load stages the map manager reports.
constexpr int32_t kStageTreesExist = 1;
constexpr int32_t kStageComplete = 9;
// Where the overview camera stands, from the map's origin.
const Vector3d kOverviewOffset(0, -600, 500);

}  // namespace FILE_LOCAL
}  // namespace

KorvaneEngine::KorvaneEngine() {
    CollisionSystem::Instance().SetTerrainTreeSink(&TerrainQuadTree::Set);
    for (int id = 0; id < kCommandCount; ++id) {
        RegisterCommand(InternName(FILE_LOCAL::kCommandNames[id]), id);
    }
}

KorvaneEngine::~KorvaneEngine() {
    if (mMapManager != nullptr) {
        mMapManager->UnloadMap();
    }
    mMapManager.reset();
    // The trees went with the map; nothing may ask the engine about them.
    CollisionSystem::Instance().ResetTrees();
    SurfaceFactory::Instance().Unload();
}

void KorvaneEngine::CreateGroundCover(Resource* records) {
    if (mGroundCover == nullptr) {
        mGroundCover = std::make_unique<GroundCoverFactory>(records);
    }
}

KorvaneEngine* KorvaneEngine::GetInstance() {
    return Services::Obtain<KorvaneEngine>();
}

KorvaneEngine* KorvaneEngine::Instance() {
    return Services::Get<KorvaneEngine>();
}

bool KorvaneEngine::HandleCommand(int id, const ArgList& args) {
    switch (id) {
        case kMap:
            if (args.size() < 2) {
                klog::Warning("KorvaneEngine", "HandleCommand", "kne_map needs a map name");
                return false;
            }
            // The name comes from the server: only a plain map name becomes
            // an atom and, later, part of file names.
            if (!IsValidMapName(args[1])) {
                klog::Warning("KorvaneEngine", "HandleCommand", "kne_map refused a map name");
                return false;
            }
            return LoadMap(InternName(args[1].c_str()));
        case kFakeServer:
            // Offline play has no server to stand in for: nothing to do.
            return true;
        default:
            return false;
    }
}

bool KorvaneEngine::LoadMap(StringRef mapName) {
    mMapLoadFinished = false;
    mLoading = false;
    mDomeCount = 0;
    // The map manager places meshes in the engine's trees: without an engine
    // a load could only fail half-way, so none starts.
    if (engine3d::Engine3d::Instance() == nullptr) {
        klog::Error("KorvaneEngine", "LoadMap", "No engine to load map '%s' into", mapName.c_str());
        return false;
    }
    CollisionSystem& collision = CollisionSystem::Instance();
    collision.SetWorldName(mapName);
    if (mMapManager == nullptr) {
        ClientSettings& settings = ClientSettings::Instance();
        mMapManager = std::make_unique<MapManager>(
            false, settings.IsFlagSet(ClientSettings::kDisplayCombinedMesh),
            settings.fullResClasses);
    }
    mMapManager->UnloadMap();
    // The surfaces of the old map go; the decal factory asks the factory
    // again once the new map's names are read.
    SurfaceFactory& surfaces = SurfaceFactory::Instance();
    surfaces.Unload();
    if (engine3d::MyThunk* thunk = engine3d::Engine3d::Instance()->GetThunk()) {
        thunk->SetDecalInterface(&surfaces);
    }
    // The old trees are gone with the old map; the engine hears of the new
    // ones when they exist.
    collision.ResetTrees();
    if (!mMapManager->LoadMap(mapName, this)) {
        ReportLoadFailure(mapName);
        return false;
    }
    mLoading = true;
    return true;
}

void KorvaneEngine::ReportLoadFailure(StringRef mapName) {
    const std::string& error = mMapManager != nullptr ? mMapManager->GetLoadError() : std::string();
    if (error.empty()) {
        return;
    }
    klog::Error("KorvaneEngine", "LoadMap", "Map '%s' could not be loaded: %s", mapName.c_str(),
                error.c_str());
    if (mMapFailedListener) {
        mMapFailedListener(mapName, error);
    }
}

bool KorvaneEngine::LoadStep(int32_t& percent, std::string& caption) {
    caption.clear();
    if (mMapManager == nullptr) {
        percent = 0;
        return false;
    }
    if (mMapManager->LoadStep(percent, this)) {
        return true;
    }
    // Only a load that was started completes: a refused name or a second
    // call after the end never reports a map as loaded, and neither does a
    // load that ended without its map.
    if (mLoading) {
        mLoading = false;
        if (mMapManager->GetLoadError().empty()) {
            mMapLoadFinished = true;
        } else {
            ReportLoadFailure(mMapManager->GetMapName());
        }
    }
    return false;
}

void KorvaneEngine::Update() {
    if (!mLoading) {
        return;
    }
    int32_t percent = 0;
    std::string caption;
    if (LoadStep(percent, caption) || !mMapLoadFinished) {
        return;
    }
    klog::Info("KorvaneEngine", "Update", "Map '%s' loaded", mMapManager->GetMapName().c_str());
    if (mMapLoadedListener) {
        mMapLoadedListener(mMapManager->GetMapName());
    }
}

void KorvaneEngine::DrawWorld() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr || !mMapLoadFinished || mMapManager == nullptr ||
        mMapManager->GetGenericTree().IsNull()) {
        return;
    }
    if (mView.has_value()) {
        engine->SetCamera(mView->eye, mView->target, mView->up);
    } else {
        const Vector3d& origin = mMapManager->GetGenericOrigin();
        engine->SetCamera(origin + FILE_LOCAL::kOverviewOffset, origin, Vector3d(0, 0, 1));
    }
    (void)engine->RenderQuadTree(mMapManager->GetGenericTree());
}

void KorvaneEngine::CommitView(const Vector3d& eye, const Vector3d& target, const Vector3d& up) {
    mView = View{eye, target, up};
}

void KorvaneEngine::NotifyMapLoadStage(int32_t stage) {
    if (stage == FILE_LOCAL::kStageTreesExist) {
        klog::Debug("KorvaneEngine", "NotifyMapLoadStage", "Map Load Begin");
        CollisionSystem& collision = CollisionSystem::Instance();
        if (mMapManager == nullptr || !mMapManager->GetGenericTree().IsNull()) {
            collision.SetSingleTree(mMapManager != nullptr ? mMapManager->GetGenericTree()
                                                           : engine3d::E3DHandle());
            return;
        }
        collision.SetMainTree(mMapManager->GetObjectTree());
        collision.SetSecondaryTrees(mMapManager->GetTerrainTree(), mMapManager->GetOceanTree());
        collision.SetWorldName(mMapManager->GetMapName());
        SurfaceFactory& surfaces = SurfaceFactory::Instance();
        surfaces.SetCoordinateMask(mMapManager->GetMapWidth() - 1);
        surfaces.LoadForMap(mMapManager->GetMapName().c_str());
    } else if (stage == FILE_LOCAL::kStageComplete) {
        klog::Debug("KorvaneEngine", "NotifyMapLoadStage", "Map Load Complete");
    }
}

void KorvaneEngine::NotifyDomePlaced(int32_t, const Vector3d&, int32_t, float) {
    ++mDomeCount;
}

engine3d::E3DHandle KorvaneEngine::GetMainQuadTree() const {
    return mMapManager != nullptr ? mMapManager->GetObjectTree() : engine3d::E3DHandle();
}

engine3d::E3DHandle KorvaneEngine::GetSingleQuadTree() const {
    return mMapManager != nullptr ? mMapManager->GetGenericTree() : engine3d::E3DHandle();
}

TiledMapHelper* KorvaneEngine::GetTiledMap() const {
    return mMapManager != nullptr ? mMapManager->GetTiledMapHelper() : nullptr;
}
