#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/CommandParser.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "knclient/engine/CameraView.h"
#include "knclient/world/map/MapManagerInterface.h"

class AvVideoServices;
class ClientSettings;
class GameObject;
class GroundCoverFactory;
class MapManager;
class OrbitSweep;
class Resource;
class SoundSystem;
class StressTest;
class TextureSets;
class TiledMapHelper;
class TriangleWeb;
class WaypointRenderer;

namespace engine3d {
class Engine3d;
}

// An optional hook over the world: it may replace or drop key codes and
// draws over the world after the waypoints.  Nothing in the client installs
// one; the seam stays for tools.
class EngineFrontHook {
public:
    virtual ~EngineFrontHook() = default;
    // The key to use; 0 drops it.
    virtual int FilterKey(int key, bool down) = 0;
    virtual void SetLocation(engine3d::E3DHandle location) = 0;
    virtual void Draw(const Vector3d& eye, float dt) = 0;
};

// What `building_change` reaches: the client building of a game object
// changes its interior state.  Installed by the start-up (the client
// building family answers it); without one the command only logs.
class BuildingInteriorHost {
public:
    virtual ~BuildingInteriorHost() = default;
    virtual void SetInteriorState(GameObject& building, bool immediate, int32_t state) = 0;
};

// The pieces the world draw calls around the game's objects that belong to
// the weather and the ground cover (the sky, fog under water, precipitation,
// the warp-gate ground effects and the detail flora).  The start-up installs
// the weather's form; without one nothing is drawn by them.
class WorldSurroundings {
public:
    virtual ~WorldSurroundings() = default;
    virtual void Initialize() {}
    virtual void UnloadSky() {}
    virtual void LoadSky(StringRef name) { (void)name; }
    // Adjusts the fog for a camera under water or lava.
    virtual void ComputeUnderwaterFog(const Vector3d& eye, float baseHeight, uint32_t& colour,
                                      float& farDistance, float& start, float& end) {
        (void)eye, (void)baseHeight, (void)colour, (void)farDistance, (void)start, (void)end;
    }
    virtual void DrawSky(const Vector3d& eye, float dt) { (void)eye, (void)dt; }
    virtual void HideSkyEffects() {}
    virtual void SetOutdoors(bool outdoors) { (void)outdoors; }
    virtual void DrawPrecipitation(const Vector3d& eye, float dt) { (void)eye, (void)dt; }
    // The warp-gate marker set.
    virtual bool HasWarpgateMarker(int32_t id) const {
        (void)id;
        return false;
    }
    virtual void AddWarpgateMarker(int32_t id, const Vector3d& position, int32_t kind,
                                   float scale) {
        (void)id, (void)position, (void)kind, (void)scale;
    }
    virtual void SetWarpgateMarkerActive(int32_t id, bool active) { (void)id, (void)active; }
    virtual void ClearWarpgateMarkers() {}
    virtual void DrawWarpgateGroundEffects(float dt) { (void)dt; }
    // The ground cover of the map: made at the first stage of a non-cavern
    // map, deleted at every load and device reset.
    virtual void CreateDetailFlora() {}
    // waterLevel: the map's base height; no cover grows below it.
    virtual void LoadDetailFloraForMap(float waterLevel) { (void)waterLevel; }
    virtual void DeleteDetailFlora() {}
    virtual bool HasDetailFlora() const { return false; }
    virtual void UpdateDetailFlora(const Vector3d& eye) { (void)eye; }
    // The 96 vertex buffers of the ground cover's tiles.
    virtual void FillBufferPool() {}
    virtual void ReleaseBufferPool() {}
};

// The client's front of the 3D engine: one instance, kept by the service hub.
// It makes the client-side services the engine needs (waypoints, video
// services, its nine console commands, the mesh and texture load policies),
// loads maps in stages behind the loading screen and draws the loaded map
// each frame in two calls around the game's objects (DrawWorld and
// FinishWorldDraw).
class KorvaneEngine final : public CommandParserInterface, public MapManagerInterface {
public:
    enum CommandId : int {
        kMap = 0,
        kFakeServer,
        kVirtualSpace,
        kSelectBuilding,
        kScriptTest,
        kBuildingChange,
        kDetail,
        kWorkingSet,
        kStressTest,
        kCommandCount,
    };

    KorvaneEngine();
    ~KorvaneEngine() override;

    // The engine front, made on the first call.
    static KorvaneEngine* GetInstance();
    // The engine front, or null before the first GetInstance.
    static KorvaneEngine* Instance();

    bool HandleCommand(int id, const ArgList& args) override;
    void ProcessCommand(int id, const ArgList& args) { (void)HandleCommand(id, args); }

    // --- Map loading (KorvaneEngineMapLoad.cpp).
    // Starts loading the named map; false (and nothing loading) when the map
    // manager refuses the name or the map's files are not there.
    [[nodiscard]] bool LoadMap(StringRef mapName);
    // One step of the running load (caching phases, then the map manager);
    // false once no load is running.  The caption is a string key.
    bool LoadStep(int32_t& percent, std::string& caption);
    bool GetLoadingProgress(int32_t& percent, std::string& caption) {
        return LoadStep(percent, caption);
    }
    // The per-frame turn: one load step while a load runs.  When the load
    // completes the completion listener hears the map's name.
    void Update();
    void NotifyMapLoadStage(int32_t stage) override;
    void AddWarpgateMarker(int32_t markerId, const Vector3d& position, int32_t kind, float scale);
    void NotifyDomePlaced(int32_t guid, const Vector3d& position, int32_t kind,
                          float zScale) override {
        AddWarpgateMarker(guid, position, kind, zScale);
    }
    void SetWarpgateMarkerActive(int32_t markerId, bool active);
    void ApplyUndergroundLighting(StringRef mapName);
    // Sets the training-zone bit for "map14", "map15" and "map16" (exact
    // names) and clears it for every other map.
    // The name as the command or caller spelled it: name atoms keep the
    // first spelling they were made with.
    static void ApplyTrainingFlag(const char* mapName);
    // A tiled map's sky: its record's "skydome", else "skydome1".
    StringRef ChooseSkyName(StringRef mapName) const;
    // Around a device reset and after a display-mode change.
    void ReleaseDetailWeb();
    void RebuildDetailWeb();

    // --- The world draw (KorvaneEngineDraw.cpp).
    void DrawWorld(CameraView& view, float dt);
    // Returns whether the camera sweep runs.
    bool FinishWorldDraw(CameraView& view, float dt, const std::function<void(float)>& overlay);
    // The program's world pass: draws the committed view (the overview above
    // a generic map without one); true while the loading page is needed (no
    // map loaded).
    bool DrawWorld(float dt);
    bool FinishWorldDraw(float dt);
    // The view the next world draw takes (the game's camera).
    void CommitView(const Vector3d& eye, const Vector3d& target, const Vector3d& up);
    void ClearView() { mCommitted = false; }
    // Where the overview stands and what it looks at; false without a map
    // manager.
    bool GetOverviewView(Vector3d& eye, Vector3d& target) const;

    // --- Commands and small services (KorvaneEngineCommands.cpp).
    int FilterKeyDown(int key);
    int FilterKeyUp(int key);
    int FilterMouse(int value) { return value; }
    int FilterKeyPressed(int key) { return FilterKeyDown(key); }
    int FilterKeyReleased(int key) { return FilterKeyUp(key); }
    int TranslateCharacter(int value) { return FilterMouse(value); }
    // Two two-digit numbers on the countdown clock materials, each clamped to
    // 0..99; only changed digits are set again.
    void SetCountdownDigits(int32_t high, int32_t low);
    void SetWorldClock(int32_t high, int32_t low) { SetCountdownDigits(high, low); }
    const std::array<int32_t, 4>& GetShownDigits() const { return mShownDigits; }

    // --- State the session, loading screen and tests read.
    bool IsLoading() const { return mLoading; }
    bool IsMapLoaded() const { return mMapLoadFinished; }
    // What the last per-frame step reported (running: a stage ran).
    struct LoadReport {
        bool running = false;
        int32_t percent = 0;
        std::string caption;
    };
    const LoadReport& GetLastLoadReport() const { return mLastStep; }
    bool AreTextureSetsCached() const { return mTextureSetsCached; }
    bool AreObjectsCached() const { return mObjectsCached; }
    bool AreAvatarsCached() const { return mAvatarsCached; }
    // The game session clears the four load flags when it starts.
    void ClearLoadFlags();
    void SetMapLoadedListener(std::function<void(StringRef)> listener) {
        mMapLoadedListener = std::move(listener);
    }
    void SetMapFailedListener(std::function<void(StringRef, const std::string&)> listener) {
        mMapFailedListener = std::move(listener);
    }

    // The ground cover's types and distribution, read now from
    // "distribution.lst"; its type records enter `records` (game_objects),
    // where the map load also looks for the maps' sky records.
    void CreateGroundCover(Resource* records);
    void SetRecords(Resource* records) { mRecords = records; }
    // The sky the last tiled map's load chose.
    StringRef GetSkyName() const { return mSkyName; }

    // The avatars cached by the loads of this run (once per run: the state
    // is never reset).
    struct AvatarCache {
        static constexpr int32_t kAvatars = 30;
        int32_t count = 0;
        int32_t empire = 0;
        int32_t sex = 1;
        int32_t exosuit = 0;
    };
    static AvatarCache& GetAvatarCache();
    GroundCoverFactory* GetGroundCover() const { return mGroundCover.get(); }

    MapManager* GetMapManager() const { return mMapManager.get(); }
    engine3d::E3DHandle GetMainQuadTree() const;
    engine3d::E3DHandle GetSingleQuadTree() const;
    TiledMapHelper* GetTiledMap() const;
    // The map's base (water) height; 8.0 without a map loader.
    float GetMapBaseHeight() const;
    // Continents ("map..") and caverns ("ugd..") are tiled, any case.
    static bool IsTiledName(StringRef mapName);
    bool IsTiledMap() const;
    // The map loader has its map in place and no load runs: the world draw
    // draws it.
    bool IsWorldReady() const;
    int32_t GetDomeCount() const { return mDomeCount; }

    WaypointRenderer* GetWaypoints() const { return mWaypoints.get(); }
    TextureSets* GetTextureSets() const { return mTextureSets.get(); }
    TriangleWeb* GetDetailWeb() const { return mDetailWeb.get(); }
    AvVideoServices* GetVideoServices() const { return mVideo.get(); }
    StressTest* GetStressTest() const { return mStressTest.get(); }
    OrbitSweep* GetOrbitSweep() const { return mOrbit.get(); }
    bool IsOrbitActive() const { return mOrbitActive; }
    int32_t GetFrameCounter() const { return mFrameCounter; }
    int32_t GetPrefetchCount() const { return mPrefetchCount; }
    bool IsOrbitFirstFrame() const { return mOrbitFirstFrame; }
    int32_t GetSelectedBuilding() const { return mSelectedBuilding; }
    bool IsOutdoorsVisible() const { return mOutdoorsVisible; }
    const Vector3d& GetEye() const { return mEye; }
    const Vector3d& GetLookPoint() const { return mLookPoint; }
    CameraView& GetProgramView() { return mProgramView; }
    // The world draw's steps of the frames since the last clear, by name
    // ("listener", "timeofday", "fog", ...), while kept.
    void KeepJournal(bool keep) { mKeepJournal = keep; }
    std::vector<std::string>& GetJournal() { return mJournal; }

    // The sound system whose listener the world draw moves (none: left alone).
    void SetListenerSound(SoundSystem* sound) { mListenerSound = sound; }

    // Seams installed by the start-up (none: the do-nothing forms).
    void SetSurroundings(WorldSurroundings* surroundings);
    WorldSurroundings& Surroundings() { return *mSurroundings; }
    void SetBuildingHost(BuildingInteriorHost* host) { mBuildingHost = host; }
    void SetHook(EngineFrontHook* hook) { mHook = hook; }
    // The sleep of a sweep frame (1 ms); tests count it instead.
    void SetSleep(std::function<void(int32_t)> sleep) { mSleep = std::move(sleep); }
    // How commands of the stress test run (the console parser by default).
    void SetCommandRunner(std::function<void(const std::string&)> runner) {
        mRunCommand = std::move(runner);
    }

private:
    void RegisterCommands();
    void ApplyMeshLoadRules(engine3d::Engine3d& engine);
    void ApplyTexturePolicies(engine3d::Engine3d& engine);
    bool LoadNamedMap(const ArgList& args, const char* command);
    void SelectBuilding();
    void ScriptTest(const ArgList& args);
    void BuildingChange(const ArgList& args);
    void ToggleStressTest();
    void ReportLoadFailure(StringRef mapName);
    bool CacheAvatarStep(int32_t& percent);
    void LoadComplete();
    void RunCommand(const std::string& line);

    // The world draw's steps.
    void RunStressTest();
    void ApplyFog(engine3d::Engine3d& engine);
    void SweepOrbit(engine3d::Engine3d& engine);
    void Stream(engine3d::Engine3d& engine);
    void DrawPortalSpace(engine3d::Engine3d& engine);
    void DrawOutdoorLayers(engine3d::Engine3d& engine, float dt);

    // The front's world-draw state, in the order the draw reads it.
    Vector3d mEye, mLookPoint;
    std::unique_ptr<TriangleWeb> mDetailWeb;
    bool mInsideSpace = false;
    bool mInsidePortal = false;
    bool mDrawGroundCover = true;
    bool mOutdoorsVisible = false;
    EngineFrontHook* mHook = nullptr;
    int32_t mSelectedBuilding = -1;
    Vector3d mBuildingVectors[3];
    uint32_t mSelectionWord = 0;
    int32_t mGroundId = 0;
    std::unique_ptr<MapManager> mMapManager;
    std::unique_ptr<TextureSets> mTextureSets;
    Vector3d mStreamPosition;
    bool mOrbitActive = false;
    bool mOrbitFirstFrame = false;
    std::unique_ptr<OrbitSweep> mOrbit;
    int32_t mFrameCounter = 0;
    bool mRenderStatePushed = false;
    float mFogFar = 1024.0f;
    int32_t mPrefetchCount = 0;
    std::unique_ptr<StressTest> mStressTest;
    bool mMapLoadFinished = false;
    bool mTextureSetsCached = false;
    bool mObjectsCached = false;
    bool mAvatarsCached = false;

    // Services the front owns.
    std::unique_ptr<GroundCoverFactory> mGroundCover;
    std::unique_ptr<WaypointRenderer> mWaypoints;
    // The process's client settings, taken at construction (installed at
    // start-up long before the engine front, destroyed after it).
    ClientSettings& mSettings;
    std::unique_ptr<AvVideoServices> mVideo;
    WorldSurroundings mNoSurroundings;
    std::unique_ptr<WorldSurroundings> mWeather;
    WorldSurroundings* mSurroundings = &mNoSurroundings;
    BuildingInteriorHost* mBuildingHost = nullptr;
    SoundSystem* mListenerSound = nullptr;
    std::function<void(int32_t)> mSleep;
    std::function<void(const std::string&)> mRunCommand;

    // The countdown clock: its four materials and the digits they show
    // (-1: none yet).
    bool mClockReady = false;
    std::array<engine3d::E3DHandle, 4> mClockMaterials{};
    std::array<int32_t, 4> mShownDigits{-1, -1, -1, -1};

    std::function<void(StringRef)> mMapLoadedListener;
    std::function<void(StringRef, const std::string&)> mMapFailedListener;
    bool mLoading = false;
    LoadReport mLastStep;
    int32_t mDomeCount = 0;
    Resource* mRecords = nullptr;
    // The map command's own spelling of the name it is loading.
    std::string mRequestedName;
    StringRef mSkyName;
    // The program's view and whether the game committed one.
    CameraView mProgramView;
    bool mCommitted = false;
    bool mKeepJournal = false;
    std::vector<std::string> mJournal;
    void Note(const char* step) {
        if (mKeepJournal) {
            mJournal.emplace_back(step);
        }
    }
};
