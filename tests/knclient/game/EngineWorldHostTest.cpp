// The game's frame over the engine's world: what the frame's objects queued
// for the engine is performed once, at the flush of that frame.
#include "knclient/game/links/BillboardVideoManager.h"
#include "knclient/game/links/EngineWorldHost.h"

#include <gtest/gtest.h>

#include "../../game_engine/world/WorldFacadeFixture.h"
#include "../world/WorldTestSupport.h"
#include "BillboardVideoTestSupport.h"
#include "core/text/CommandParser.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/weather/Weather.h"
#include "knclient/game/objects/NearbyObjectProcessor.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/TransientObject.h"
#include "knclient/world/KorvanePathManager.h"
#include "knclient/world/TerrainMap.h"
#include "knclient/world/WaterMap.h"
#include "knclient/world/ZipLineManager.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/ObjectPath.h"
#include "platform/sound/NullAudioDevice.h"
#include "support/ObjectTestFixture.h"
#include "worldwriter/WorldWriter.h"

namespace {

class EngineWorldHostTest : public engine3d::test::WorldFacadeFixture {
protected:
    EngineWorldHostTest() { ClientSettings::Get().debugFlags = 0; }

    objtest::ManualClock clock;
    CommandParser parser;
};

TEST_F(EngineWorldHostTest, TheGamesFrameFlushesTheQueueItsObjectsFilled) {
    Start();
    EngineWorldHost world(*engine, nullptr);
    KorvaneGame game;
    game.SetWorld(&world);
    DeferredCommandQueue& queue = world.GetDeferredCommandQueue();
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(queue.QueueSoundRequest(InternName("boom"), 1, Vector3d(), 10.0f, 1.0f, 0));
        const Vector3d at(1.0f, 2.0f, 3.0f);
        ASSERT_TRUE(queue.QueueEffectCreate(InternName("flash"), nullptr, &at, nullptr, 0));
        EXPECT_EQ(queue.GetSoundCount(), 1u);
        EXPECT_EQ(queue.GetCreationCount(), 1u);
        clock.Advance(16);
        game.Update(0.016f);
        // Without a sound system the sound is dropped; the unknown effect
        // makes nothing; either way the frame's requests are gone.
        EXPECT_EQ(queue.GetSoundCount(), 0u);
        EXPECT_EQ(queue.GetCreationCount(), 0u);
    }
    game.SetWorld(nullptr);
}

TEST_F(EngineWorldHostTest, TheNearbyCallsReachTheSessionsProcessor) {
    Start();
    EngineWorldHost world(*engine, nullptr);
    KorvaneGame* game = KorvaneGame::GetInstance();
    game->SetWorld(&world);
    NearbyObjectProcessor* nearby = game->GetNearbyObjects();
    ASSERT_NE(nearby, nullptr);
    constexpr uint32_t kKept = NearbyObjectProcessor::kInBuildingTube;
    nearby->SetFlags(NearbyObjectProcessor::kTransferPending | NearbyObjectProcessor::kNoTubeNear |
                     kKept);
    world.ResetNearbyObjects();
    EXPECT_EQ(nearby->GetFlags(), kKept);
    // Out of every zone and not in local mode, the scan stands everything down.
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    nearby->SetFlags(NearbyObjectProcessor::kTransferPending | kKept);
    world.ScanNearbyObjects();
    EXPECT_EQ(nearby->GetFlags(), kKept);
    // Let go, the host reaches the session no more.
    game->SetWorld(nullptr);
    nearby->SetFlags(NearbyObjectProcessor::kTransferPending | kKept);
    world.ResetNearbyObjects();
    EXPECT_EQ(nearby->GetFlags(), NearbyObjectProcessor::kTransferPending | kKept);
    KorvaneGame::DestroyInstance();
}

// One frame of the hub with the program's world expires the overlay's timed
// objects that are due, and only those.
TEST_F(EngineWorldHostTest, TheGamesFrameExpiresTheTransientObjectsThatAreDue) {
    Start();
    EngineWorldHost world(*engine, nullptr);
    KorvaneGame game;
    game.SetWorld(&world);
    struct Marker : TransientObject {
        explicit Marker(int* expired) : count(expired) {}
        void OnExpired() override { ++*count; }
        int* count;
    };
    int expired = 0;
    Marker soon(&expired);
    Marker later(&expired);
    soon.SetLifetime(10);
    later.SetLifetime(1000);
    clock.Advance(16);
    game.Update(0.016f);
    EXPECT_EQ(expired, 1);
    EXPECT_FALSE(soon.IsScheduled());
    EXPECT_TRUE(later.IsScheduled());
    game.SetWorld(nullptr);
}

// The process-wide world data a map load prepares, over files our world
// writer made: "map07" has terrain, water and a building with one path;
// "map08" has none of them.
class EngineWorldHostMapTest : public EngineWorldHostTest {
protected:
    EngineWorldHostMapTest() {
        objects.Initialize();
        objects.AddRecords(
            {{"hangar", {{"type", "building"}, {"numpaths", "1"}, {"path1", "0 0 0 10 0 0"}}}});
        TerrainMap::Get().SetSwapFolder(writable.Path());
        KorvanePathManager::GetInstance().SetTraceFolder(writable.Path());
    }
    ~EngineWorldHostMapTest() override {
        // The next test starts from a world without this map's data.
        TerrainMap::Get().Reset();
        KorvanePathManager::GetInstance().BuildBuildingPaths({});
    }
    void WriteMap07() {
        worldwriter::TerrainMapWriter terrain;
        terrain.SetSample(25, 50, 0x8000 | 300);
        content.Write("map07.trn", terrain.Build());
        // 32-unit cells: row 1 (y 32 to 63) is a run of water at 12.5 that
        // reaches to column 10, then dry.
        worldwriter::WaterMapWriter water(1024, 32);
        worldwriter::WaterMapWriter::Layer layer = water.DryLayer({3.0f, 12.5f});
        layer.rows[1] = {{true, 1, 10}, {false, 0, 22}};
        water.SetFirstLayer(layer);
        content.Write("map07.water", water.Build());
    }
    Building* PlaceHangar(uint16_t guid, const Vector3d& position) {
        auto* hangar = static_cast<Building*>(objects.Create("hangar", guid));
        EXPECT_NE(hangar, nullptr);
        hangar->SetPosition(position);
        worldEngine.meshOfObject[hangar] = worldtest::TestHandle(guid);
        return hangar;
    }

    objtest::LogCapture logs;
    objtest::TestObjectManager objects;
    worldtest::ScriptedWorldEngine worldEngine;
};

TEST_F(EngineWorldHostMapTest, PreparingAMapReadsItsTerrainWaterAndBuildingPaths) {
    WriteMap07();
    Start();
    EngineWorldHost world(*engine, nullptr);
    Building* hangar = PlaceHangar(30, Vector3d(100.0f, 200.0f, 5.0f));
    world.PrepareMapWorld("map07", {hangar}, nullptr);

    EXPECT_EQ(TerrainMap::Get().GetMapName(), "map07");
    EXPECT_FLOAT_EQ(TerrainMap::Get().GetHeight(Vector3d(100.0f, 200.0f, 0.0f)), 300.0f);
    const struct {
        float x, y;
        bool wet;
    } water[] = {
        {10.0f, 40.0f, true},    // column 0 of row 1
        {320.0f, 40.0f, true},   // column 10, the run's last cell
        {352.0f, 40.0f, false},  // the dry run after it
        {40.0f, 10.0f, false},   // row 0 is dry
    };
    for (const auto& c : water) {
        float level = 0.0f;
        EXPECT_EQ(world.GetWaterLevel(c.x, c.y, level), c.wet) << c.x << " " << c.y;
        if (c.wet) {
            EXPECT_FLOAT_EQ(level, 12.5f);
        }
    }
    // The path's points are the record's, moved to the building.
    Vector3d point;
    ASSERT_TRUE(world.GetPathPoint(0, 0, point));
    EXPECT_FLOAT_EQ(point.x, 100.0f);
    ASSERT_TRUE(world.GetPathPoint(0, 1, point));
    EXPECT_FLOAT_EQ(point.x, 110.0f);
    EXPECT_FLOAT_EQ(point.y, 200.0f);
    EXPECT_FLOAT_EQ(point.z, 5.0f);
    for (const auto& [path, index] : {std::pair{0, 2}, {0, -1}, {1, 0}, {-1, 0}}) {
        EXPECT_FALSE(world.GetPathPoint(path, index, point)) << path << " " << index;
    }
}

TEST_F(EngineWorldHostMapTest, AMapWithoutWorldDataLeavesNoneOfThePreviousMaps) {
    WriteMap07();
    Start();
    EngineWorldHost world(*engine, nullptr);
    world.PrepareMapWorld("map07", {PlaceHangar(30, Vector3d())}, nullptr);
    float level = 0.0f;
    ASSERT_TRUE(world.GetWaterLevel(40.0f, 40.0f, level));
    // A map without terrain or water loads flat and dry and without paths.
    world.PrepareMapWorld("map08", {}, nullptr);
    EXPECT_FALSE(world.GetWaterLevel(40.0f, 40.0f, level));
    Vector3d point;
    EXPECT_FALSE(world.GetPathPoint(0, 0, point));
    EXPECT_NE(TerrainMap::Get().GetHeight(Vector3d(100.0f, 200.0f, 0.0f)), 300.0f);
}

TEST_F(EngineWorldHostMapTest, TheGamesFrameShowsTheZipLinesAroundThePlayer) {
    Start();
    EngineWorldHost world(*engine, nullptr);
    KorvaneGame game;
    game.SetWorld(&world);
    objects.AddRecords({{"soldier", {{"type", "avatar"}}}});
    GameObject* soldier = objects.Create("soldier", 40);
    ASSERT_NE(soldier, nullptr);
    soldier->SetPosition(Vector3d(5.0f, 0.05f, -0.8f));  // within its radius
    game.SetPlayerObject(soldier, 0, 0);
    ZipLineManager& zipLines = ZipLineManager::GetInstance();
    auto line = std::make_unique<ObjectPath>();
    line->AddPoint(Vector3d(0, 0, 0));
    line->AddPoint(Vector3d(10, 0, 0));
    zipLines.AddPath(std::move(line));
    // With the zip-line view on, the frame draws the line and the foot line
    // from the nearest segment to the player's raised sphere.
    ClientSettings::Get().stateFlags |= ClientSettings::kStateZipLine;
    clock.Advance(16);
    game.Update(0.016f);
    ClientSettings::Get().stateFlags &= ~ClientSettings::kStateZipLine;
    size_t lines = 0;
    bool footLine = false;
    for (const worldtest::ScriptedWorldEngine::Call& call : worldEngine.calls) {
        if (call.what == "DrawLine") {
            ++lines;
            footLine = footLine || (call.b.x == 5.0f && call.b.y == 0.05f && call.b.z == 0.0f);
        }
    }
    EXPECT_GT(lines, 1u);
    EXPECT_TRUE(footLine);
    EXPECT_TRUE(zipLines.RemovePath(zipLines.GetPathCount() - 1));
    game.SetPlayerObject(nullptr, 0, 0);
    game.SetWorld(nullptr);
}

}  // namespace

namespace {

// The session's weather seams over the engine front's world host: the
// avatar's indoors flag shelters the weather, leaving the world stops it.
TEST_F(EngineWorldHostTest, WeatherSeamsReachTheWeather) {
    Start();
    EngineWorldHost world(*engine, nullptr);
    Weather weather;
    world.SetWeather(&weather);
    GameWorldHost& host = world;
    host.SetWeatherIndoors(true);
    EXPECT_TRUE(weather.IsPlayerSheltered());
    host.SetWeatherIndoors(false);
    EXPECT_FALSE(weather.IsPlayerSheltered());
    host.ResetWeather();
    EXPECT_EQ(weather.GetSkyVisibility(), 200);
}

}  // namespace

namespace {

// The server's earthquake for the player's zone reaches a running earthquake
// through the program's world host; once its rumble has faded out the host
// deletes it and the session takes the next one.
TEST_F(EngineWorldHostTest, AnEarthquakeMessageRunsAnEarthquakeToItsEnd) {
    Start();
    SoundSystem sound(std::make_unique<platform::sound::NullAudioDevice>(), writable.Path());
    EngineWorldHost world(*engine, &sound);
    KorvaneGame* game = KorvaneGame::GetInstance();
    game->SetWorld(&world);
    ActOfGodMessage quake;
    quake.mKind = 1;
    quake.mZoneId = static_cast<uint16_t>(game->GetZone());
    quake.mMagnitude = 3.0f;
    quake.mDuration = 1000;
    game->Receiver().OnReceive(quake);
    ASSERT_NE(world.GetEarthquake(), nullptr);
    EXPECT_EQ(world.GetEarthquake()->GetSize(), 3);
    EXPECT_TRUE(game->Zones().IsEarthquakeRunning());
    int frames = 0;
    float highest = 0.0f;
    while (world.GetEarthquake() != nullptr && frames < 400) {
        clock.Advance(50);
        game->GetTimedEvents()->Update(clock.Now());
        world.UpdateEarthquake(0.05f, Vector3d());
        if (world.GetEarthquake() != nullptr) {
            highest = std::max(highest, world.GetEarthquake()->GetVolume());
        }
        ++frames;
    }
    EXPECT_EQ(world.GetEarthquake(), nullptr);
    EXPECT_FALSE(game->Zones().IsEarthquakeRunning());
    // The game properties' defaults: 0.85 reached within the 0.4 s fade-in.
    EXPECT_FLOAT_EQ(highest, GameProperties().earthquakeSoundVolume);
    game->Receiver().OnReceive(quake);
    EXPECT_NE(world.GetEarthquake(), nullptr);
    game->SetWorld(nullptr);
    KorvaneGame::DestroyInstance();
    // Its session gone, the earthquake goes at the next step.
    world.UpdateEarthquake(0.05f, Vector3d());
    EXPECT_EQ(world.GetEarthquake(), nullptr);
}

}  // namespace

namespace {

// The session's start and its map objects reset the billboards' videos
// through the world host; its frame steps them; the host's end resets them.
TEST_F(EngineWorldHostTest, TheSessionsBillboardVideoCallsReachTheVideoManager) {
    Start();
    videotest::CountingBillboard board;
    BillboardVideoManager& videos = BillboardVideoManager::Instance();
    {
        EngineWorldHost world(*engine, nullptr);
        KorvaneGame game;
        game.SetWorld(&world);
        world.RefreshBillboardVideos();
        const engine3d::E3DHandle video = engine->CreateVideo(InternName("no_such_video"));
        videos.Bind(&board, video);
        ASSERT_TRUE(videos.IsBound(&board));
        (void)videos.Play(&board);
        EXPECT_EQ(board.plays, 1);
        game.Update(0.016f);  // the frame's step reaches Update
        world.RefreshBillboardVideos();
        EXPECT_FALSE(videos.IsBound(&board));
        videos.Bind(&board, video);
        game.SetWorld(nullptr);
    }
    EXPECT_FALSE(videos.IsBound(&board)) << "the host's end resets the videos";
}

}  // namespace
