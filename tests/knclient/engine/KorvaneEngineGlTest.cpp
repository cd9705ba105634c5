// The engine front's world draw on an off-screen GL device (llvmpipe) over
// the sample map: what the frame shows from above, with the overhead-map
// flag, the map's own door (made by the map loader, drawn in every frame),
// a waypoint's icon and the sample buggy in each of its paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "EngineFrontFixture.h"
#include "core/LocalGuidFactory.h"
#include "ddstool/DdsTool.h"
#include "game_engine/Engine3d.h"
#include "game_engine/effectpackages/EffectPackageFactory.h"
#include "game_engine/mesh/MeshState.h"
#include "game_engine/sequence/MeshSequenceFactory.h"
#include "knclient/engine/WaypointRenderer.h"
#include "knclient/world/map/MapLoader.h"
#include "knclient/world/map/MapManager.h"
#include "knclient/world/map/MapManagerObjectSource.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/BuildingManager.h"
#include "knobjects/shared/buildings/Door.h"
#include "samplecontent/SampleContent.h"
#include "support/ObjectTestFixture.h"

namespace {

namespace dev = platform::device;
using enginefront::test::EngineFrontFixture;

constexpr uint32_t kFrontWidth = 160, kFrontHeight = 120;
// A clear colour nothing in the sample map has.
constexpr uint32_t kFrontClear = 0xFF401030u;
// The waypoint icon's picture: one flat colour.
constexpr uint32_t kFrontIconColour = 0xFFFF00FFu;

class KorvaneEngineGlTest : public EngineFrontFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            ddstool::WriteFile(content / "one.dds", samplecontent::FlatTexture(kFrontIconColour)));
        StartOnSampleGl(kFrontWidth, kFrontHeight);
        LoadSample();
        origin = front->GetMapManager()->GetGenericOrigin();
    }
    // One program frame with the view from eye to target, and the model,
    // when one is given, drawn with the game's objects.
    std::vector<uint32_t> Frame(const Vector3d& eye, const Vector3d& target,
                                engine3d::E3DHandle model = {}) {
        // The shell's frame start: a new frame number for the trees' stamps.
        (void)engine->RunFrame();
        front->CommitView(eye, target, Vector3d(0, 0, 1));
        (void)engine->BeginScene();
        (void)device->Clear(0, nullptr, dev::clear::kTarget | dev::clear::kZBuffer, kFrontClear,
                            1.0f, 0);
        (void)front->DrawWorld(0.02f);
        if (!model.IsNull()) {
            (void)engine->RenderMeshSequence(model, 0.02f, eye);
            engine->FlushMeshQueues();
        }
        (void)front->FinishWorldDraw(0.02f);
        (void)engine->EndScene();
        uint32_t w = 0, h = 0;
        return dev::test::ReadBackBuffer(*device, w, h);
    }
    static size_t Count(const std::vector<uint32_t>& pixels, bool (*test)(uint32_t)) {
        size_t n = 0;
        for (uint32_t p : pixels) {
            n += test(p) ? 1 : 0;
        }
        return n;
    }
    static bool IsClear(uint32_t p) { return (p | 0xFF000000u) == kFrontClear; }
    // The plateau's grass: green above red and blue, not a grey.
    static bool IsGrass(uint32_t p) {
        const int r = int(dev::test::Red(p)), g = int(dev::test::Green(p)),
                  b = int(dev::test::Blue(p));
        return g > r + 16 && g > b + 16;
    }

    // The door's slab (0x6E4A2A): red above green above blue.
    static bool IsDoorBrown(uint32_t p) {
        const int r = int(dev::test::Red(p)), g = int(dev::test::Green(p)),
                  b = int(dev::test::Blue(p));
        return r > g + 16 && g > b + 8;
    }

    Vector3d origin;
};

TEST_F(KorvaneEngineGlTest, FromAboveTheGroundFillsTheFrameAndTheOverheadMapOnlyClears) {
    const Vector3d eye = origin + Vector3d(0, 0, 60);
    const Vector3d below = origin + Vector3d(0, 1, 0);
    const std::vector<uint32_t> ground = Frame(eye, below);
    const size_t total = size_t(kFrontWidth) * kFrontHeight;
    EXPECT_GE(Count(ground, IsGrass) * 2, total) << "grass in at least half the frame";

    ClientSettings::Get().displayFlags |= ClientSettings::kDisplayOverheadMap;
    const std::vector<uint32_t> overhead = Frame(eye, below);
    ClientSettings::Get().displayFlags &= ~ClientSettings::kDisplayOverheadMap;
    EXPECT_EQ(Count(overhead, IsClear), total);
}

TEST_F(KorvaneEngineGlTest, TheMapsOwnDoorIsDrawnWithTheGroundInEveryFrame) {
    // Eight units in front of the door, at eye height, looking at its middle:
    // the door is an item of the map mesh's portal system, drawn with the
    // map's exterior (the ground) by the same placement.
    const Vector3d door =
        origin + Vector3d(samplecontent::kDoorPlace[0], samplecontent::kDoorPlace[1], 1.6f);
    const size_t total = size_t(kFrontWidth) * kFrontHeight;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const std::vector<uint32_t> pixels = Frame(door + Vector3d(0, -8, 0), door);
        EXPECT_TRUE(IsDoorBrown(pixels[size_t(kFrontHeight / 2) * kFrontWidth + kFrontWidth / 2]))
            << "the door in the middle of the frame";
        EXPECT_GE(Count(pixels, IsDoorBrown) * 20, total) << "the door in a twentieth of it";
        EXPECT_GE(Count(pixels, IsGrass) * 5, total) << "the ground below it";
    }
}

TEST_F(KorvaneEngineGlTest, TheMapLoaderMakesTheDoorOfTheMapsMeshStateAsItsFirstObject) {
    // The session's map-object step over the front's loaded map: one object,
    // the door, under the loader's first guid, bound to the item's state.
    objtest::TestObjectManager objects;
    objects.Initialize();
    objects.AddRecord(samplecontent::kDoorType, {{"type", "door"}});
    std::vector<std::pair<GameObject*, engine3d::E3DHandle>> bound;
    MapManagerObjectSource source(*front->GetMapManager(),
                                  [&bound](GameObject& object, engine3d::E3DHandle handle) {
                                      bound.emplace_back(&object, handle);
                                  });
    LocalGuidFactory guids(1, 50000);
    std::vector<GameObject*> created;
    std::vector<int32_t> editable;
    ASSERT_TRUE(
        MapLoader::LoadMapObjects(source, objects, &guids, *engine, false, created, editable));
    ASSERT_EQ(created.size(), 1u);
    auto* door = dynamic_cast<Door*>(created[0]);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetGuid(), samplecontent::kMapDoorGuid);
    EXPECT_STREQ(door->GetClassName().c_str(), samplecontent::kDoorType);
    EXPECT_TRUE(door->TestFlag(GameObject::kFlagAuxState));
    const Vector3d expected =
        origin + Vector3d(samplecontent::kDoorPlace[0], samplecontent::kDoorPlace[1], 0);
    EXPECT_NEAR((door->GetPosition() - expected).Length(), 0.0f, 1e-3f);
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(bound[0].first, door);
    const engine3d::E3DHandle state = bound[0].second;
    EXPECT_STREQ(engine->GetMeshStateName(state).c_str(), samplecontent::kDoorType);
    // The state carries the door's guid, and opens and closes.
    auto* meshState = static_cast<engine3d::MeshState*>(state.record->object);
    EXPECT_EQ(meshState->GetGuid(), int32_t(samplecontent::kMapDoorGuid));
    EXPECT_TRUE(meshState->IsClosed());
    ASSERT_TRUE(engine->OpenMeshState(state, 1));
    EXPECT_FALSE(meshState->IsClosed());
    ASSERT_NE(meshState->GetAction(), nullptr);
    EXPECT_TRUE(meshState->GetAction()->WasAskedToOpen());
    // Closing takes its fade; the request is what the state holds now.
    ASSERT_TRUE(engine->CloseMeshState(state, 1));
    EXPECT_FALSE(meshState->GetAction()->WasAskedToOpen());
    // Made from a mesh state, the door has no map id: the map's checksum
    // sums nothing.
    EXPECT_EQ(objects.ComputeMapObjectChecksum(), 1u);
}

TEST_F(KorvaneEngineGlTest, TheMapLoaderMakesEveryMapObjectUnderItsGuidAndRegistersTheBuildings) {
    // Every object the sample map places, each under the guid the built-in
    // world addresses it by; the buildings and the warpgate are made before
    // the map is loaded, so the zone's building registry holds them.  As in
    // the program, the loader's guids are the manager's own: the tech plant,
    // a facility, makes its two module terminals under the next two.
    struct ProgramGuids : objtest::TestObjectManager {
        LocalGuidFactoryInterface* GetLocalGuidFactory() override { return &guids; }
        LocalGuidFactory guids{1, 50000};
    } objects;
    objects.Initialize();
    for (const samplecontent::MapItem& item : samplecontent::MapItems()) {
        const std::string type = item.type;
        if (type == samplecontent::kTrainingHallType) {
            objects.AddRecord(item.type, samplecontent::TrainingHallRecordKeys());
            continue;
        }
        const char* kind = type == samplecontent::kDoorType       ? "door"
                           : type == samplecontent::kOutpostType  ? "building"
                           : type == samplecontent::kFacilityType ? "building"
                           : type == samplecontent::kWarpgateType ? "warpgate"
                                                                  : "generic";
        std::vector<std::pair<std::string, std::string>> keys = {{"type", kind}};
        if (type == samplecontent::kFacilityType) {
            keys.emplace_back("basetype", "tech_plant");
        }
        objects.AddRecord(item.type, keys);
    }
    MapManagerObjectSource source(*front->GetMapManager(), [](GameObject&, engine3d::E3DHandle) {});
    std::vector<GameObject*> created;
    std::vector<int32_t> editable;
    ASSERT_TRUE(MapLoader::LoadMapObjects(source, objects, &objects.guids, *engine, false, created,
                                          editable));
    ASSERT_EQ(created.size(), samplecontent::MapItems().size());
    for (const samplecontent::MapItem& item : samplecontent::MapItems()) {
        SCOPED_TRACE(item.type);
        const GameObject* object = objects.GetObject(samplecontent::MapItemGuid(item.type));
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->GetClassName().c_str(), item.type);
        const Vector3d expected = origin + Vector3d(item.x, item.y, 0);
        EXPECT_NEAR(object->GetPosition().x, expected.x, 1e-3f);
        EXPECT_NEAR(object->GetPosition().y, expected.y, 1e-3f);
    }
    EXPECT_EQ(samplecontent::MapItemGuid(samplecontent::kDoorType), samplecontent::kMapDoorGuid);
    EXPECT_EQ(samplecontent::MapItemGuid(samplecontent::kShuttlePadType),
              samplecontent::kMapShuttlePadGuid);
    EXPECT_EQ(samplecontent::MapItemGuid(samplecontent::kOutpostType),
              samplecontent::kMapOutpostGuid);
    EXPECT_EQ(samplecontent::MapItemGuid(samplecontent::kFacilityType),
              samplecontent::kMapFacilityGuid);
    EXPECT_EQ(samplecontent::MapItemGuid(samplecontent::kWarpgateType),
              samplecontent::kMapWarpgateGuid);
    EXPECT_EQ(samplecontent::MapItemGuid(samplecontent::kTrainingHallType),
              samplecontent::kMapTrainingHallGuid);
    // The hall is of the virtual-training kind, whose stay offers the
    // training ranges.
    const auto* hall =
        dynamic_cast<const Building*>(objects.GetObject(samplecontent::kMapTrainingHallGuid));
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->GetBuildingType(), 17);
    ASSERT_NE(objects.GetBuildingManager(), nullptr);
    std::vector<uint16_t> buildings;
    for (const Building* building : objects.GetBuildingManager()->GetBuildings()) {
        buildings.push_back(building->GetGuid());
    }
    std::sort(buildings.begin(), buildings.end());
    EXPECT_EQ(buildings, (std::vector<uint16_t>{samplecontent::kMapOutpostGuid,
                                                samplecontent::kMapFacilityGuid,
                                                samplecontent::kMapTrainingHallGuid}));
    ASSERT_EQ(objects.GetBuildingManager()->GetWarpgates().size(), 1u);
    EXPECT_EQ(objects.GetBuildingManager()->GetWarpgates()[0]->GetGuid(),
              samplecontent::kMapWarpgateGuid);
}

TEST_F(KorvaneEngineGlTest, AWaypointsIconIsA32By32BlockAtItsProjectedPoint) {
    ASSERT_TRUE(front->GetWaypoints()->Create(
        InternName("wp"), origin, WaypointMarker::kNumberOne | WaypointMarker::kNoMarkerNoModel,
        0));
    // Far off, looking up at the point 1000 units above the waypoint.
    const Vector3d eye = origin + Vector3d(0, -1200, 300);
    const std::vector<uint32_t> pixels = Frame(eye, origin + Vector3d(0, 0, 1000));
    const WaypointMarker* marker = front->GetWaypoints()->Find(InternName("wp"));
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->iconDrawn);
    int left = int(kFrontWidth), top = int(kFrontHeight), right = -1, bottom = -1;
    for (int y = 0; y < int(kFrontHeight); ++y) {
        for (int x = 0; x < int(kFrontWidth); ++x) {
            if ((pixels[size_t(y) * kFrontWidth + size_t(x)] | 0xFF000000u) == kFrontIconColour) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0) << "no icon drawn";
    EXPECT_EQ(right - left + 1, 32);
    EXPECT_EQ(bottom - top + 1, 32);
    // Centred on the projected point to within a pixel's rounding.
    EXPECT_NEAR((left + right + 1) / 2.0f, marker->iconX, 1.01f);
    EXPECT_NEAR((top + bottom + 1) / 2.0f, marker->iconY, 1.01f);
}

// The colour of the single texel of a flat texture of the content folder.
uint32_t FlatTextureColour(const std::string& dds, const std::string& png) {
    std::vector<uint8_t> bytes, rgba;
    uint32_t width = 0, height = 0;
    if (!ddstool::ReadFile(dds, bytes) || !ddstool::DecodeDdsToPng(bytes, png) ||
        !ddstool::ReadPng(png, width, height, rgba) || rgba.size() < 4) {
        ADD_FAILURE() << "can't read " << dds;
        return 0;
    }
    return 0xFF000000u | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
}

// The buggy's paints replace its body's material on vertices that carry
// their colour and no normals: each paint must draw the body's colour
// tinted by the paint's texture.  A paint the content left without a
// material record drew lit, and the buggy showed as a black silhouette.
TEST_F(KorvaneEngineGlTest, TheSampleBuggyShowsItsBodyColourInEachOfItsPaints) {
    // The paints come from the buggy's swap packages, as in the program.
    factory->SetSwapPackageSource(&engine->GetEffectPackageFactory()->GetSwapSource());
    // High above the plateau, seen side on from seven units away: the
    // frame's middle is the body's flank, between the wheels.
    const Vector3d at = origin + Vector3d(0, 0, 60);
    const Vector3d eye = at + Vector3d(0, -7, 1.0f), middle = at + Vector3d(0, 0, 1.0f);
    constexpr uint32_t kBody = 0xFF2F5A3Cu;  // the body's vertex colour
    std::vector<std::string> paints = {""};  // first unpainted
    for (const std::string& package : samplecontent::BuggySwapPackages()) {
        paints.push_back(package);
    }
    for (const std::string& paint : paints) {
        SCOPED_TRACE(paint.empty() ? std::string("unpainted") : paint);
        const engine3d::E3DHandle buggy =
            engine->CreateMeshSequence(InternName(samplecontent::kVehicleType));
        ASSERT_FALSE(buggy.IsNull());
        const int32_t level[3] = {0, 0, 0};
        ASSERT_TRUE(engine->SetPosRot(buggy, 0, at, level));
        const std::string texture =
            std::string(samplecontent::kVehicleType) + (paint.empty() ? "" : "_" + paint);
        if (!paint.empty()) {
            ASSERT_EQ(engine->SetSwapPackage(buggy, InternName(paint.c_str()), StringRef()), 1);
        }
        const uint32_t tint =
            FlatTextureColour(content / (texture + ".dds"), writable.Join(texture + ".png"));
        const std::vector<uint32_t> pixels = Frame(eye, middle, buggy);
        const uint32_t drawn = pixels[size_t(kFrontHeight / 2) * kFrontWidth + kFrontWidth / 2];
        for (int shift : {16, 8, 0}) {
            const int wanted = int((kBody >> shift) & 0xFF) * int((tint >> shift) & 0xFF) / 255;
            EXPECT_NEAR(int((drawn >> shift) & 0xFF), wanted, 4)
                << std::hex << "drawn " << drawn << ", body " << kBody << " times " << tint;
        }
        EXPECT_TRUE(engine->ReleaseMeshSequence(buggy));
    }
    factory->SetSwapPackageSource(&swaps);
}

}  // namespace
