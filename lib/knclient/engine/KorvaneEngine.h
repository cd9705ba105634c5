#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/CommandParser.h"
#include "core/StringRef.h"
#include "core/Vector3d.h"
#include "game_engine/EngineHandle.h"
#include "knclient/world/map/MapManagerInterface.h"

class GroundCoverFactory;
class MapManager;
class Resource;
class TiledMapHelper;

// The client's front of the 3D engine, in its least form: it owns the map
// manager (made at the first map load), runs the console's "kne_map" and
// "kne_fakeserver", hears the map manager's load stages and tells the game
// session when the map is in place.  One instance, kept by the service hub.
class KorvaneEngine final : public CommandParserInterface, public MapManagerInterface {
public:
    enum CommandId : int {
        kMap = 0,
        kFakeServer,
        kCommandCount,
    };

    KorvaneEngine();
    ~KorvaneEngine() override;

    // The engine front, made on the first call.
    static KorvaneEngine* GetInstance();
    // The engine front, or null before the first GetInstance.
    static KorvaneEngine* Instance();

    bool HandleCommand(int id, const ArgList& args) override;

    // Unloads the previous map and starts loading the named one; false (and
    // nothing loading) when the map manager refuses the name or the map's
    // files are not there (the failure listener hears why).
    [[nodiscard]] bool LoadMap(StringRef mapName);
    // One step of the running load; false once no load is running.  The
    // caption is the loading screen's string key of the phase.
    bool LoadStep(int32_t& percent, std::string& caption);
    // The per-frame turn: one load step while a load runs.  When the load
    // completes the completion listener hears the map's name.
    void Update();
    // The world draw of a frame, in its least form: a loaded generic map's
    // tree, seen from above and to the south of its origin.  Nothing before
    // a map is in place.
    void DrawWorld();
    // The view the next world draws take: the game's camera.  Without one the
    // overview above the map stands in.
    void CommitView(const Vector3d& eye, const Vector3d& target, const Vector3d& up);
    void ClearView() { mView.reset(); }
    // Whether a load has been started and has not completed yet.
    bool IsLoading() const { return mLoading; }
    // The map-load-finished flag: set when the last load completed.
    bool IsMapLoaded() const { return mMapLoadFinished; }
    // The game session clears the load flags when it starts.
    void ClearLoadFlags() { mMapLoadFinished = false; }
    void SetMapLoadedListener(std::function<void(StringRef)> listener) {
        mMapLoadedListener = std::move(listener);
    }
    // Hears a load that ended without its map: the map's name and what was
    // missing or damaged.  Such a load is never reported as loaded.
    void SetMapFailedListener(std::function<void(StringRef, const std::string&)> listener) {
        mMapFailedListener = std::move(listener);
    }

    // The ground cover's types and distribution, read now from
    // "distribution.lst"; its type records enter `records` (game_objects).
    void CreateGroundCover(Resource* records);
    GroundCoverFactory* GetGroundCover() const { return mGroundCover.get(); }

    // Stage 1 (the trees exist) gives the collision system the map's trees
    // and loads the map's surfaces.
    void NotifyMapLoadStage(int32_t stage) override;
    void NotifyDomePlaced(int32_t guid, const Vector3d& position, int32_t kind,
                          float zScale) override;

    // The map accessors of the game session; null without a map manager.
    MapManager* GetMapManager() const { return mMapManager.get(); }
    engine3d::E3DHandle GetMainQuadTree() const;
    engine3d::E3DHandle GetSingleQuadTree() const;
    TiledMapHelper* GetTiledMap() const;
    // How many domes the running or last load placed.
    int32_t GetDomeCount() const { return mDomeCount; }

private:
    std::unique_ptr<MapManager> mMapManager;
    void ReportLoadFailure(StringRef mapName);

    std::unique_ptr<GroundCoverFactory> mGroundCover;
    std::function<void(StringRef)> mMapLoadedListener;
    std::function<void(StringRef, const std::string&)> mMapFailedListener;
    struct View {
        Vector3d eye, target, up;
    };
    std::optional<View> mView;
    bool mLoading = false;
    bool mMapLoadFinished = false;
    int32_t mDomeCount = 0;
};
