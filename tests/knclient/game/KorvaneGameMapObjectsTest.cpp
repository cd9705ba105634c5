// The map-object step of a map load over the real headless engine: the
// objects come from the loaded map's object tree, built through the engine
// facade with meshes from our mesh writer.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../../game_engine/world/WorldFacadeFixture.h"
#include "BillboardVideoTestSupport.h"
#include "core/LocalGuidFactory.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/links/BillboardVideoManager.h"
#include "knclient/game/links/EngineWorldHost.h"
#include "knclient/world/map/MapLoader.h"

namespace {

using engine3d::E3DHandle;

// The map manager's side, recorded.
class RecordingSource : public MapObjectSource {
public:
    E3DHandle GetGenericTree() const override { return generic; }
    E3DHandle GetObjectTree() const override { return objectTree; }
    void CreateScriptObjects(GameObjectManager&, LocalGuidFactoryInterface* guids) override {
        scriptGuids.push_back(guids);
    }
    void SetObjectEngineHandle(GameObject& object, E3DHandle handle) override {
        handles.push_back({&object, handle});
    }

    E3DHandle generic, objectTree;
    std::vector<LocalGuidFactoryInterface*> scriptGuids;
    std::vector<std::pair<GameObject*, E3DHandle>> handles;
};

class KorvaneGameMapObjectsTest : public engine3d::test::WorldFacadeFixture,
                                  protected gametest::GameParts {
protected:
    using Engine = engine3d::test::WorldFacadeFixture;

    KorvaneGameMapObjectsTest() {
        objects.Initialize();
        objects.AddRecords({{"crate", {{"type", "generic"}}}});
        WriteCrate();
        WriteModel(Rigid("zeppelin"));
        Start();
        source.objectTree = Engine::engine->CreateQuadTree(0, 0, 2048, 2048, 5);
        const int32_t still[3] = {0, 0, 0};
        // Two crates (a game-object type) and a zeppelin (scenery only).
        EXPECT_TRUE(Engine::engine->AddQuadTree(source.objectTree, InternName("crate"), 3,
                                                {200, 10, 0}, {1, 1, 1}, still));
        EXPECT_TRUE(Engine::engine->AddQuadTree(source.objectTree, InternName("crate"), 2,
                                                {100, 10, 0}, {1, 1, 1}, still));
        EXPECT_TRUE(Engine::engine->AddQuadTree(source.objectTree, InternName("zeppelin"), 4,
                                                {10, 10, 0}, {1, 1, 1}, still));
        world.source = &source;
        world.mapEngine = Engine::engine.get();
    }
    ~KorvaneGameMapObjectsTest() override {
        // The hub's objects go before the engine that holds their trees.
        game.reset();
        objects.Reset();
        objects.ProcessFrame();
    }

    void Load() {
        ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "", 40000, 100, 1, -1));
        host.mapLoaded = true;
        for (int frame = 0; frame < 3; ++frame) {
            game->Update(0.01f);
        }
        ASSERT_TRUE(game->TestStateBit(KorvaneGame::kBitMapLoaded));
    }

    RecordingSource source;
};

TEST_F(KorvaneGameMapObjectsTest, TheTreesGameObjectsAreMadeActiveAndKeepTheirEngineObjects) {
    Load();
    // Sorted by place, the crates take the client's first guids; the
    // zeppelin stays scenery.
    const std::vector<GameObject*>& made = game->GetMapObjects();
    ASSERT_EQ(made.size(), 2u);
    GameObject* first = objects.GetMapObject(2);
    GameObject* second = objects.GetMapObject(3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetGuid(), 1);
    EXPECT_EQ(second->GetGuid(), 2);
    EXPECT_FLOAT_EQ(second->GetPosition().x, 200.0f);
    for (GameObject* object : made) {
        EXPECT_TRUE(object->TestFlag(GameObject::kFlagActive));
    }
    // Every object made is handed back with its tree entry.
    ASSERT_EQ(source.handles.size(), 2u);
    EXPECT_EQ(source.handles[0].first, made[0]);
    EXPECT_EQ(source.handles[1].first, made[1]);
    // The client's own objects take guids after the map's.
    const LocalGuidFactory* guids = game->GetGuidFactory();
    ASSERT_NE(guids, nullptr);
    EXPECT_EQ(guids->CountFree(), 50000 - 2);
    EXPECT_EQ(world.preparedMap, "testmap");
    EXPECT_NE(objects.ComputeMapObjectChecksum(), 0u);
}

TEST_F(KorvaneGameMapObjectsTest, ScriptObjectsComeOnlineOrWithTheDebugSwitch) {
    struct Case {
        const char* what;
        bool connected;
        uint32_t debugFlags;
        bool made;
    };
    const Case cases[] = {
        {"offline", false, 0, false},
        {"offline with the debug switch", false, 0x20, true},
        {"connected", true, 0, true},
    };
    for (const Case& c : cases) {
        source.scriptGuids.clear();
        ClientSettings::Get().debugFlags = c.debugFlags;
        if (c.connected) {
            game->Receiver().OnLoginConnectionOpened();
            host.worldConnected = true;
        }
        Load();
        EXPECT_EQ(source.scriptGuids.size(), c.made ? 1u : 0u) << c.what;
        if (c.made && !source.scriptGuids.empty()) {
            // Script objects draw from the same guids as the map's objects.
            EXPECT_EQ(source.scriptGuids[0], game->GetGuidFactory()) << c.what;
        }
    }
}

TEST_F(KorvaneGameMapObjectsTest, AMapWithoutTreesIsLoggedOnceAndTheLoadGoesOn) {
    source.objectTree = E3DHandle();
    Load();
    EXPECT_EQ(logs.log->CountContaining("Map contained no object quad tree"), 1);
    EXPECT_TRUE(game->GetMapObjects().empty());
    EXPECT_EQ(host.beginZoning, 1);
}

TEST_F(KorvaneGameMapObjectsTest, OfflineTheMapRecordPlacesTheShuttles) {
    // The record names shuttles but the map has no building to hold pads:
    // only the map's shuttle mark shows that the record was read.
    objects.AddRecords({{"testmap",
                         {{"type", "map"},
                          {"num_orbital_shuttles", "1"},
                          {"orbital_shuttle_name", "crate"},
                          {"orbital_shuttle_parent_name", "crate"}}}});
    Load();
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitOffline));
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitSanctuaryLoad));
    EXPECT_EQ(objects.GetObject(KorvaneGameMapLoad::kFirstShuttleGuid), nullptr);
    // Online the server sends them.
    game->Receiver().OnLoginConnectionOpened();
    host.worldConnected = true;
    Load();
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitSanctuaryLoad));
}

// The session's world hands its billboard-video calls to a world host over
// the engine, as the program's world host takes them itself.
class VideoWorld : public gametest::RecordingWorld {
public:
    explicit VideoWorld(EngineWorldHost& host) : engineHost(host) {}
    void RefreshBillboardVideos() override { engineHost.RefreshBillboardVideos(); }
    void UpdateBillboardVideos(float dt) override { engineHost.UpdateBillboardVideos(dt); }
    EngineWorldHost& engineHost;
};

TEST_F(KorvaneGameMapObjectsTest, TheMapObjectStepResetsTheBillboardVideosAndTheFrameStepsThem) {
    EngineWorldHost engineHost(*Engine::engine, nullptr);
    VideoWorld videoWorld(engineHost);
    videoWorld.source = &source;
    videoWorld.mapEngine = Engine::engine.get();
    game->SetWorld(&videoWorld);
    BillboardVideoManager& videos = BillboardVideoManager::Instance();
    engineHost.RefreshBillboardVideos();
    // A handle the engine does not know: to the engine's player it has
    // nothing left to play.
    engine3d::HandleRecord record;
    const E3DHandle video{&record, 7};
    const E3DHandle trees = source.objectTree;
    const struct {
        const char* what;
        E3DHandle tree;
        bool reset;
    } cases[] = {
        {"a map without objects stops before the step's end", E3DHandle(), false},
        {"a map's objects made", trees, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        videotest::CountingBillboard board;
        source.objectTree = c.tree;
        videos.Bind(&board, video);
        Load();
        EXPECT_EQ(videos.IsBound(&board), !c.reset);
        videos.Reset();
    }
    // The frame steps the playing video, which the engine reports ended.
    videotest::CountingBillboard board;
    videos.Bind(&board, video);
    (void)videos.Play(&board);
    ASSERT_EQ(board.plays, 1);
    game->Update(0.01f);
    EXPECT_EQ(board.stops, 1);
    EXPECT_TRUE(videos.GetCurrentVideo().IsNull());
    videos.Reset();
    game->SetWorld(&world);
}

}  // namespace
