// The sample content tool's folder, read back by our own readers: the start-up
// pack's databases, the generic map's mesh on the real headless engine, its
// contents file, and the map's one leaf and the door's state through the map
// loader.
#include "samplecontent/SampleContent.h"

#include "ddstool/DdsTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../../../game_engine/world/WorldFacadeFixture.h"
#include "core/ByteReader.h"
#include "core/LocalGuidFactory.h"
#include "core/files/AsciiDatabaseReader.h"
#include "core/files/DataBaseManager.h"
#include "game_engine/MyThunk.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/effectpackages/EffectPackageFactory.h"
#include "game_engine/effectpackages/EffectPackageRecord.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/mesh/MeshItem.h"
#include "game_engine/mesh/MeshState.h"
#include "game_engine/render/RenderState.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "game_engine/textures/DdsHeader.h"
#include "game_engine/textures/TextureKind.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/world/map/MapLoader.h"
#include "knshare/zones/MapContents.h"
#include "support/ObjectTestFixture.h"

namespace {

using engine3d::E3DHandle;

class SampleContentTest : public engine3d::test::WorldFacadeFixture {
protected:
    SampleContentTest() : looseText_(AsciiDatabaseReader::IsLooseText()) {}
    ~SampleContentTest() override { AsciiDatabaseReader::SetLooseText(looseText_); }

    // Writes the sample into the content folder and starts the engine over
    // it with only the start-up pack open, as the program does.
    void StartOnSample() {
        std::string error;
        ASSERT_TRUE(samplecontent::WriteSampleContent(content.Path(), error)) << error;
        AsciiDatabaseReader::SetLooseText(false);
        Start();
        DataBaseManager& db = DataBaseManager::GetInstance();
        db.allowLooseReads = false;
        ASSERT_TRUE(db.OpenPack(InternName("startup")));
    }

    bool looseText_;
};

TEST_F(SampleContentTest, TheStartupPackHoldsTheDatabasesTheProgramOpens) {
    StartOnSample();
    struct Section {
        const char* name;
        std::vector<std::string> records;
    };
    const Section sections[] = {
        {"game_objects",
         {"game_properties", samplecontent::kBeaconType, samplecontent::kMineType,
          samplecontent::kAmmoType, samplecontent::kDoorType, "barrier",
          samplecontent::kSoldierType, samplecontent::kWeaponType, samplecontent::kTerminalType,
          samplecontent::kCaptureTerminalType, samplecontent::kVehicleType,
          samplecontent::kMedicalTerminalType, samplecontent::kVehicleTerminalType,
          samplecontent::kFrameTerminalType, samplecontent::kCreationPadType,
          samplecontent::kFrameType, samplecontent::kHoverType, samplecontent::kFlightType,
          samplecontent::kTurretType}},
        {"game_objects", {samplecontent::kOutpostType, samplecontent::kWarpgateType}},
        {"game_objects",
         {samplecontent::kRepairTerminalType, "ground_vehicle_recharge_terminal",
          samplecontent::kPainTerminalType, samplecontent::kMainTerminalType}},
        {"game_objects", {samplecontent::kShuttlePadType, samplecontent::kShuttleType}},
        {"game_objects",
         {samplecontent::kHandGrenadeType, samplecontent::kDesignatorType,
          samplecontent::kSiphonType, samplecontent::kModuleType}},
        {"apackage",
         {samplecontent::kShifterType, samplecontent::kShuttleType,
          samplecontent::kShuttlePadType}},
        {"materials", {samplecontent::kGroundMaterial}},
        {"renderstate", {samplecontent::kPrelitState}},
        {"stages", {"default0"}},
    };
    for (const Section& s : sections) {
        AsciiDatabaseReader reader(InternName(s.name));
        EXPECT_TRUE(reader.IsLoaded()) << s.name;
        std::vector<StringRef> names;
        reader.ListRecordNames(names);
        std::vector<std::string> texts;
        for (StringRef n : names) {
            texts.push_back(n.c_str());
        }
        // Other content (interface, weather) adds records; these must be there.
        for (const std::string& wanted : s.records) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), wanted), texts.end())
                << s.name << " lacks " << wanted;
        }
    }
    engine3d::Material* ground =
        engine->GetMaterialFactory().LocateMaterial(InternName(samplecontent::kGroundMaterial));
    ASSERT_NE(ground, nullptr);
    // The map's vertices are lit in their colours: the material turns the
    // world's lighting off (its texture stage, "default0", is read from the
    // pack when the engine starts after the pack opens, as in the program).
    ASSERT_NE(ground->renderState, nullptr);
    EXPECT_NE(ground->renderState->clearMask & engine3d::rsflag::kLighting, 0u);
}

// The objects' meshes carry their colours in their vertices and no normals:
// every material they draw with must turn the world's lighting off, or the
// object shows black (the terminals and vehicles once did).
// The sample turret's record turns bones its mesh has, and its autofire
// range is the one the world script's placement counts on.
TEST(SampleTurretContentTest, ItsRecordNamesTheBonesOfItsMeshAndItsRange) {
    const MeshFile mesh = samplecontent::TurretMeshFile();
    std::vector<std::string> bones;
    for (const MeshFileBone& bone : mesh.skeletons.front().bones) {
        bones.push_back(bone.name);
    }
    int named = 0;
    for (const auto& [key, value] : samplecontent::TurretRecordKeys()) {
        if (key == "weaponpoint1_yawbone" || key == "weaponpoint1_pitchbone") {
            ++named;
            EXPECT_NE(std::find(bones.begin(), bones.end(), value), bones.end()) << value;
        }
        if (key == "autofire_targeting_range") {
            EXPECT_EQ(std::stof(value), samplecontent::kTurretRange);
        }
    }
    EXPECT_EQ(named, 2);
}

TEST_F(SampleContentTest, EveryObjectMeshMaterialDrawsUnlit) {
    StartOnSample();
    const std::vector<std::string> materials = samplecontent::ObjectMeshMaterials();
    for (const char* wanted : {samplecontent::kVehicleTerminalType, samplecontent::kVehicleType,
                               samplecontent::kHoverType, samplecontent::kFlightType,
                               samplecontent::kFrameType, samplecontent::kCreationPadType,
                               samplecontent::kShifterType, samplecontent::kShuttlePadType,
                               samplecontent::kShuttleType, samplecontent::kMedicalTerminalType,
                               samplecontent::kRepairTerminalType, samplecontent::kPainTerminalType,
                               samplecontent::kMainTerminalType, samplecontent::kTurretType}) {
        EXPECT_NE(std::find(materials.begin(), materials.end(), wanted), materials.end()) << wanted;
    }
    for (const std::string& name : materials) {
        engine3d::Material* material =
            engine->GetMaterialFactory().LocateMaterial(InternName(name.c_str()));
        ASSERT_NE(material, nullptr) << name;
        ASSERT_NE(material->renderState, nullptr) << name << " has no record";
        EXPECT_NE(material->renderState->clearMask & engine3d::rsflag::kLighting, 0u) << name;
    }
}

// A swap package puts its material on the same vertices as the one it
// replaces (the buggy's paints on its body): it must draw unlit as well.
TEST_F(SampleContentTest, EveryMaterialASwapPackagePutsOnDrawsUnlit) {
    StartOnSample();
    AsciiDatabaseReader reader(InternName("epackage"));
    ASSERT_TRUE(reader.IsLoaded());
    std::vector<StringRef> packages;
    reader.ListRecordNames(packages);
    std::vector<std::string> swapped;
    for (StringRef name : packages) {
        const engine3d::EffectPackageRecord* record =
            engine->GetEffectPackageFactory()->LocatePackage(name);
        ASSERT_NE(record, nullptr) << name.c_str();
        for (const auto& [swapName, swap] : record->GetSwaps()) {
            for (const engine3d::SwapPackageEntry& entry : swap->Entries()) {
                if ((entry.flags & engine3d::SwapPackageEntry::kSwap) == 0) {
                    continue;
                }
                const std::string where = std::string(name.c_str()) + " " + swapName.c_str();
                engine3d::Material* material =
                    engine->GetMaterialFactory().LocateMaterial(entry.replacement);
                ASSERT_NE(material, nullptr) << where;
                ASSERT_NE(material->renderState, nullptr)
                    << where << ": " << entry.replacement.c_str() << " has no record";
                EXPECT_NE(material->renderState->clearMask & engine3d::rsflag::kLighting, 0u)
                    << where << ": " << entry.replacement.c_str();
                swapped.emplace_back(entry.replacement.c_str());
            }
        }
    }
    // The buggy's paints are among them.
    for (const std::string& paint : samplecontent::BuggyPaintMaterials()) {
        EXPECT_NE(std::find(swapped.begin(), swapped.end(), paint), swapped.end()) << paint;
    }
}

TEST_F(SampleContentTest, TheGenericMapsMeshLoadsAndPlacesAsOneLeafWithTheDoorsState) {
    StartOnSample();
    bool loaded = false;
    const E3DHandle mesh = engine->LoadMeshSystem(InternName(samplecontent::kMapName), loaded);
    ASSERT_FALSE(mesh.IsNull());
    EXPECT_TRUE(loaded);
    Vector3d low, high;
    ASSERT_TRUE(engine->GetMeshSystemBound(mesh, low, high));
    const float half = samplecontent::kGroundCells * samplecontent::kCellSize / 2;
    EXPECT_FLOAT_EQ(low.x, -half);
    EXPECT_FLOAT_EQ(high.y, half);

    // As the map manager places a generic map: one tree, guid 1, the origin.
    const E3DHandle tree = engine->CreateQuadTree(0, 0, 2048, 2048, 4);
    const int32_t still[3] = {0, 0, 0};
    ASSERT_TRUE(engine->AddQuadTree(tree, InternName(samplecontent::kMapName), 1, {1024, 1024, 100},
                                    {1, 1, 1}, still));
    objtest::TestObjectManager objects;
    LocalGuidFactory guids(1, 100);
    MapLoader loader(objects, &guids, *engine);
    LoadedMapObjectList list;
    EXPECT_FALSE(loader.CollectMapObjects(tree, list));
    ASSERT_EQ(list.size(), 1 + samplecontent::MapItems().size());
    EXPECT_STREQ(list[0].typeName.c_str(), samplecontent::kMapName);
    EXPECT_EQ(list[0].guid, 1);
    EXPECT_FLOAT_EQ(list[0].position.z, 100.0f);
    // The map's own object: the door's mesh state in the leaf's portal
    // system, where the door stands.
    const LoadedMapObject& door = list[1];
    EXPECT_STREQ(door.typeName.c_str(), samplecontent::kDoorType);
    EXPECT_EQ(door.guid, 0);
    EXPECT_EQ(door.parentGuid, 1);
    EXPECT_FALSE(door.engineHandle.IsNull());
    EXPECT_FLOAT_EQ(door.position.x, 1024.0f + samplecontent::kDoorPlace[0]);
    EXPECT_FLOAT_EQ(door.position.y, 1024.0f + samplecontent::kDoorPlace[1]);
    EXPECT_FLOAT_EQ(door.position.z,
                    100.0f + samplecontent::GroundHeight(samplecontent::kDoorPlace[0],
                                                         samplecontent::kDoorPlace[1]));
    // Then the three pads, the billboard, the outpost, the tech plant and the
    // warpgate, each on its own mesh's state, standing on the ground where
    // the map puts them.
    const struct {
        const char* type;
        const float* place;
    } pads[] = {{samplecontent::kCreationPadType, samplecontent::kCreationPadPlace},
                {samplecontent::kLandingPadType, samplecontent::kLandingPadPlace},
                {samplecontent::kShuttlePadType, samplecontent::kShuttlePadPlace},
                {samplecontent::kBillboardType, samplecontent::kBillboardPlace},
                {samplecontent::kOutpostType, samplecontent::kOutpostPlace},
                {samplecontent::kFacilityType, samplecontent::kFacilityPlace},
                {samplecontent::kWarpgateType, samplecontent::kWarpgatePlace}};
    for (const auto& wanted : pads) {
        const auto pad =
            std::find_if(list.begin() + 2, list.end(), [&](const LoadedMapObject& record) {
                return std::strcmp(record.typeName.c_str(), wanted.type) == 0;
            });
        ASSERT_NE(pad, list.end()) << wanted.type;
        EXPECT_EQ(pad->parentGuid, 1);
        ASSERT_FALSE(pad->engineHandle.IsNull()) << wanted.type;
        // The state the item is drawn with is the one its object holds, so
        // what the object's client does to it shows.
        auto* state = static_cast<engine3d::MeshState*>(pad->engineHandle.record->object);
        ASSERT_NE(state->GetItem(), nullptr);
        ASSERT_NE(state->GetOwner(), nullptr);
        EXPECT_EQ(state->GetItem()->FindState(state->GetOwner()->GetPortalSystemState(), true),
                  state)
            << wanted.type;
        EXPECT_FLOAT_EQ(pad->position.x, 1024.0f + wanted.place[0]);
        EXPECT_FLOAT_EQ(pad->position.y, 1024.0f + wanted.place[1]);
        EXPECT_FLOAT_EQ(pad->position.z,
                        100.0f + samplecontent::GroundHeight(wanted.place[0], wanted.place[1]));
    }
    // The shuttle pad's state carries an instance of its model (its
    // animation package makes it one), and on it the pad's eight lights.
    const auto shuttlePad =
        std::find_if(list.begin() + 2, list.end(), [](const LoadedMapObject& record) {
            return std::strcmp(record.typeName.c_str(), samplecontent::kShuttlePadType) == 0;
        });
    ASSERT_NE(shuttlePad, list.end());
    const E3DHandle sequence = engine->GetMeshStateSequence(shuttlePad->engineHandle);
    ASSERT_FALSE(sequence.IsNull());
    const E3DHandle lights =
        engine->CreateEffectPackage(sequence, InternName(samplecontent::kShuttlePadType));
    ASSERT_FALSE(lights.IsNull());
    for (int i = 1; i <= 8; ++i) {
        const std::string key = "lights" + std::to_string(i);
        EXPECT_GE(engine->GetEffectIndex(lights, InternName(key.c_str())), 0) << key;
    }
    EXPECT_TRUE(engine->ReleaseEffectPackage(lights));
}

// The billboard's face, on its map state: "base" puts the billboard's own
// picture there, and an advertisement's material takes the same place
// through "ad_swap" (the key the advertising manager fills and switches).
TEST_F(SampleContentTest, TheBillboardsFaceShowsItsBaseThenAnAdvertisement) {
    StartOnSample();
    const E3DHandle tree = engine->CreateQuadTree(0, 0, 2048, 2048, 4);
    const int32_t still[3] = {0, 0, 0};
    ASSERT_TRUE(engine->AddQuadTree(tree, InternName(samplecontent::kMapName), 1, {1024, 1024, 100},
                                    {1, 1, 1}, still));
    objtest::TestObjectManager objects;
    LocalGuidFactory guids(1, 100);
    MapLoader loader(objects, &guids, *engine);
    LoadedMapObjectList list;
    (void)loader.CollectMapObjects(tree, list);
    const auto billboard = std::find_if(list.begin(), list.end(), [](const auto& record) {
        return std::strcmp(record.typeName.c_str(), samplecontent::kBillboardType) == 0;
    });
    ASSERT_NE(billboard, list.end());
    const E3DHandle state = billboard->engineHandle;
    ASSERT_FALSE(state.IsNull());
    const auto shown = [&]() {
        std::vector<std::string> swaps;
        const engine3d::CustomMaterial* list =
            static_cast<engine3d::MeshState*>(state.record->object)->GetCustomMaterial();
        if (list != nullptr) {
            for (const engine3d::MaterialSwap& swap : list->Swaps()) {
                swaps.push_back(std::string(swap.from != nullptr ? swap.from->name.c_str() : "?") +
                                ">" + (swap.to != nullptr ? swap.to->name.c_str() : "?"));
            }
        }
        return swaps;
    };
    const std::string face = samplecontent::kBillboardFaceMaterial;
    ASSERT_TRUE(engine->ToggleMeshStateKey(state, InternName("base"), 9, StringRef()));
    EXPECT_EQ(shown(),
              std::vector<std::string>{face + ">" + samplecontent::kBillboardBaseMaterial});

    // A downloaded creative's material (made as the manager makes it).
    engine3d::MyThunk& thunk = *engine->GetThunk();
    ASSERT_TRUE(thunk.LoadTexture(InternName(samplecontent::kGroundMaterial)));
    const E3DHandle texture = thunk.LocateTexture(InternName(samplecontent::kGroundMaterial));
    ASSERT_FALSE(engine->CreateMaterialFromTexture(InternName("ad_tex7.dds"), texture).IsNull());
    ASSERT_TRUE(engine->SetMeshStateKey(state, InternName("ad_swap"), InternName("null"),
                                        InternName("ad_tex7.dds")));
    ASSERT_TRUE(engine->ToggleMeshStateKey(state, InternName("ad_swap"), 9, StringRef()));
    EXPECT_EQ(shown(), std::vector<std::string>{face + ">ad_tex7.dds"});
}

// The ground's box tree: a ray straight down meets the ground where the
// sample's height function puts it (on the plateau, a hill, the lake's
// bed), as a parked vehicle's ground query does; beyond the map's square
// there is nothing to meet.
TEST_F(SampleContentTest, RaysMeetTheGroundOfThePlacedMap) {
    StartOnSample();
    const E3DHandle tree = engine->CreateQuadTree(0, 0, 2048, 2048, 4);
    const int32_t still[3] = {0, 0, 0};
    ASSERT_TRUE(engine->AddQuadTree(tree, InternName(samplecontent::kMapName), 1, {1024, 1024, 100},
                                    {1, 1, 1}, still));
    // As the collision system announces a generic map: its one tree.
    ASSERT_TRUE(engine->SetUniverse(samplecontent::kMapName, {}, {}, tree, {}));
    struct Case {
        const char* where;
        float x, y;
        bool hits;
    };
    const float half = samplecontent::kGroundCells * samplecontent::kCellSize / 2;
    const Case cases[] = {
        {"the parked aircraft", -14, -4, true},
        {"a grid corner on the plateau", 32, 32, true},
        {"a hill", -320, 288, true},
        {"the lake's bed", 256, 32, true},
        {"the map's far corner", half - 32, half - 32, true},
        {"beyond the map", half + 20, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const float ground = 100.0f + samplecontent::GroundHeight(c.x, c.y);
        // Flags 3: statics and objects, as the client's ground query asks.
        engine3d::RayTraceTask* hit = engine->RayTrace(
            {1024 + c.x, 1024 + c.y, ground + 300}, {1024 + c.x, 1024 + c.y, -100}, 0, 3, nullptr);
        ASSERT_EQ(hit != nullptr, c.hits);
        if (hit != nullptr) {
            // At the grid's points the faces meet the height function.
            EXPECT_NEAR(hit->hitPoint.z, ground, 0.05f);
            EXPECT_NEAR(hit->hitPoint.x, 1024 + c.x, 0.01f);
        }
    }
}

TEST_F(SampleContentTest, TheContentsFileListsTheBeaconAndTheObjectsBesideIt) {
    StartOnSample();
    MapContents contents(InternName(samplecontent::kMapName), 0, 0);
    ASSERT_TRUE(contents.Load(0));
    const std::vector<samplecontent::ObjectPlace> places = samplecontent::ObjectPlaces();
    ASSERT_EQ(contents.objects.size(), 1u + places.size());
    const MapObjectRecord& beacon = contents.objects[0];
    EXPECT_STREQ(contents.GetName(beacon.nameIndex).c_str(), samplecontent::kBeaconType);
    EXPECT_FLOAT_EQ(beacon.position[0], 1024.0f);
    EXPECT_FLOAT_EQ(beacon.position[2], 100.0f);
    // The objects beside it stand on the ground; the door is the map's own,
    // not the contents file's.
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_STRNE(places[i].type, samplecontent::kDoorType);
        const MapObjectRecord& placed = contents.objects[i + 1];
        EXPECT_STREQ(contents.GetName(placed.nameIndex).c_str(), places[i].type);
        EXPECT_FLOAT_EQ(placed.position[0], 1024.0f + places[i].x);
        EXPECT_FLOAT_EQ(placed.position[2],
                        100.0f + samplecontent::GroundHeight(places[i].x, places[i].y));
    }
}

// The shifter made from the console finds everything it needs: its record,
// its package in the start-up pack binding each slot name to its own clip,
// those clips in the loose animation pack, and a model with the neck its
// record names.
TEST_F(SampleContentTest, TheShifterHasItsRecordPackageClipsAndNeck) {
    StartOnSample();
    for (const char* section : {"game_objects", "apackage"}) {
        AsciiDatabaseReader reader(InternName(section));
        std::vector<StringRef> names;
        reader.ListRecordNames(names);
        EXPECT_NE(std::find(names.begin(), names.end(), InternName(samplecontent::kShifterType)),
                  names.end())
            << section;
    }
    engine3d::AnimationPackage* package = engine->GetAnimationPackageFactory()->LocatePackage(
        InternName(samplecontent::kShifterType), false);
    ASSERT_NE(package, nullptr);
    const std::vector<std::string> slots = samplecontent::ShifterSlotNames();
    ASSERT_EQ(slots.size(), 25u);
    EXPECT_EQ(package->options.size(), slots.size());

    TempFolder writable;
    engine3d::AnimationFactoryLinks links;
    links.files = &files;
    links.contentRoot = content.Path();
    links.writableFolder = writable.Path();
    engine3d::AnimationFactory clips(links);
    ASSERT_TRUE(clips.OpenPack(InternName("anims"), 0));
    for (const std::string& slot : slots) {
        SCOPED_TRACE(slot);
        const engine3d::AnimationOption* option = package->Find(InternName(slot.c_str()));
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(std::string(option->animation.c_str()), "sample_shifter_" + slot);
        EXPECT_GT(clips.GetDuration(option->animation), 0.0f);
    }
    EXPECT_TRUE(package->Find(InternName("walk"))->Has(engine3d::AnimationOption::kAudio));

    const E3DHandle model = engine->CreateMeshSequence(InternName(samplecontent::kShifterType));
    ASSERT_FALSE(model.IsNull());
    EXPECT_EQ(engine->GetSkeletonBoneCount(model), 3);
    EXPECT_EQ(engine->GetBoneIndex(model, InternName("Bip01_Body")), 1);
    EXPECT_EQ(engine->GetBoneIndex(model, InternName("Bip01_Neck")), 2);
}

// The light suits' bodies play from the packages "olmlite" and "olflite":
// each binds every animation name of the sample clips to a clip of the
// loose pack, and the clips move the body's root bone.
TEST_F(SampleContentTest, TheSoldiersPackagesBindTheirClipsToTheBodysRoot) {
    StartOnSample();
    TempFolder writable;
    engine3d::AnimationFactoryLinks links;
    links.files = &files;
    links.contentRoot = content.Path();
    links.writableFolder = writable.Path();
    engine3d::AnimationFactory clips(links);
    ASSERT_TRUE(clips.OpenPack(InternName("anims"), 0));
    const auto slots = samplecontent::SoldierClipSlots();
    for (const char* name : {"olmlite", "olflite", "auhev", "olhev", "zuhev"}) {
        SCOPED_TRACE(name);
        engine3d::AnimationPackage* package =
            engine->GetAnimationPackageFactory()->LocatePackage(InternName(name), false);
        ASSERT_NE(package, nullptr);
        EXPECT_EQ(package->options.size(), slots.size());
        for (const auto& [clip, slot] : slots) {
            const engine3d::AnimationOption* option = package->Find(InternName(slot.c_str()));
            ASSERT_NE(option, nullptr) << slot;
            EXPECT_EQ(std::string(option->animation.c_str()), clip) << slot;
            EXPECT_GT(clips.GetDuration(option->animation), 0.0f) << slot;
        }
    }
    const E3DHandle body = engine->CreateMeshSequence(InternName("aumlite"));
    ASSERT_FALSE(body.IsNull());
    EXPECT_EQ(engine->GetBoneIndex(body, InternName("Bip01")), 0);
    // The heavy suit on the same skeleton, its shield and the coffins.
    const E3DHandle heavy = engine->CreateMeshSequence(InternName("olhev"));
    ASSERT_FALSE(heavy.IsNull());
    EXPECT_EQ(engine->GetBoneIndex(heavy, InternName("Bip01")), 0);
    for (const char* rigid : {"olhev_shield", "coffin_au", "coffin_ol", "coffin_zu"}) {
        EXPECT_FALSE(engine->CreateMeshSequence(InternName(rigid)).IsNull()) << rigid;
    }
}

TEST(SampleContentToolTest, AFolderThatCantBeMadeIsAnError) {
    TempFolder folder;
    folder.Write("file", std::string("x"));
    std::string error;
    EXPECT_FALSE(samplecontent::WriteSampleContent(folder.Join("file") + "/below", error));
    EXPECT_NE(error.find("can't make"), std::string::npos) << error;
}

// The UI's flat pictures keep their colours through the writer (red stays
// red), and the cursor is a white arrow in a black rim on a clear square.
TEST(SampleContentToolTest, TheUIPicturesReadBackAsDrawn) {
    TempFolder folder;
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        uint32_t x, y;
        uint8_t rgba[4];
    };
    const Case cases[] = {
        {"red picture", samplecontent::FlatTexture(0xFFE02020u), 3, 3, {0xE0, 0x20, 0x20, 0xFF}},
        {"blue picture", samplecontent::FlatTexture(0x802040E0u), 0, 7, {0x20, 0x40, 0xE0, 0x80}},
        {"arrow inside", samplecontent::BuildCursorTexture(), 1, 5, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"arrow rim", samplecontent::BuildCursorTexture(), 0, 5, {0x00, 0x00, 0x00, 0xFF}},
        {"beside the arrow", samplecontent::BuildCursorTexture(), 20, 20, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string png = folder.Join("picture.png");
        ASSERT_TRUE(ddstool::DecodeDdsToPng(c.file, png));
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(ddstool::ReadPng(png, width, height, rgba));
        ASSERT_LT(c.x, width);
        ASSERT_LT(c.y, height);
        const uint8_t* p = &rgba[(size_t(c.y) * width + c.x) * 4];
        EXPECT_EQ(std::vector<uint8_t>(p, p + 4), std::vector<uint8_t>(c.rgba, c.rgba + 4));
    }
}

// The engine makes a texture of a file's kind with every smaller level and
// fills each from the file (what the file lacks stays transparent black): a
// texture of the content drawn small, as far ground or a rain drop a pixel
// wide, shows only when its file holds those levels.  Every DDS file of the
// content folder and of the weather's files in the start-up pack does.
TEST(SampleContentToolTest, EveryTextureHoldsEachLevelOfItsKind) {
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(samplecontent::WriteSampleContent(folder.Path(), error)) << error;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        if (entry.is_regular_file() && entry.path().extension() == ".dds") {
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(ddstool::ReadFile(entry.path().string(), bytes)) << entry.path();
            files.emplace_back(entry.path().filename().string(), std::move(bytes));
        }
    }
    for (samplecontent::SampleFile& file : samplecontent::BuildWeatherFiles()) {
        if (file.name.ends_with(".dds")) {
            files.emplace_back(file.name, std::move(file.bytes));
        }
    }
    ASSERT_GE(files.size(), 10u);
    size_t kinds = 0;
    for (const auto& [name, bytes] : files) {
        ByteReader header(bytes.data(), bytes.size());
        const engine3d::DdsInfo info = engine3d::ReadDdsInfo(header);
        ByteReader kindReader(bytes.data(), bytes.size());
        const engine3d::TextureKind kind = engine3d::GetDdsTextureKind(kindReader);
        if (kind == 0) {
            continue;
        }
        ++kinds;
        const uint32_t levels = uint32_t(engine3d::TextureKindMipCount(kind));
        EXPECT_GE(info.levels, levels) << name << ": " << ddstool::DescribeDds(bytes);
        size_t body = 0;
        for (uint32_t i = 0, w = info.width, h = info.height; i < levels; ++i) {
            body += engine3d::DdsLevelBytes(info.format, w, h);
            w = std::max(1u, w / 2);
            h = std::max(1u, h / 2);
        }
        EXPECT_GE(bytes.size(), 128 + body) << name << " is cut short";
    }
    EXPECT_GE(kinds, 10u);
}

// Each texture a material of the content names (the materials database's
// records, and the object meshes' materials, which a material's first stage
// names after itself) is a file of the content folder, but for the glyph
// caches'.
TEST_F(SampleContentTest, EveryTextureAMaterialNamesIsInTheContent) {
    StartOnSample();
    AsciiDatabaseReader reader(InternName("materials"));
    ASSERT_TRUE(reader.IsLoaded());
    std::vector<StringRef> records;
    reader.ListRecordNames(records);
    std::vector<std::string> names;
    for (StringRef name : records) {
        names.emplace_back(name.c_str());
    }
    for (const std::string& name : samplecontent::ObjectMeshMaterials()) {
        names.push_back(name);
    }
    ASSERT_GT(names.size(), 100u);
    for (const std::string& name : names) {
        // The glyph caches' textures are drawn by the font manager at run
        // time.
        if (name.starts_with("cachedfont")) {
            continue;
        }
        engine3d::Material* material =
            engine->GetMaterialFactory().LocateMaterial(InternName(name.c_str()));
        ASSERT_NE(material, nullptr) << name;
        for (const engine3d::MaterialStage& stage : material->stages) {
            if (stage.textureName.IsNull() || *stage.textureName.c_str() == '\0') {
                continue;
            }
            const std::string file = std::string(stage.textureName.c_str()) + ".dds";
            EXPECT_TRUE(std::filesystem::is_regular_file(content.Path() + "/" + file))
                << name << " names " << file << ", which the content lacks";
        }
    }
}

// The ground material's texture lies beside the pack, where the texture
// factory looks for loose files, and reads as a DDS of our writer.
TEST_F(SampleContentTest, TheGroundTextureIsALooseDdsFile) {
    StartOnSample();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(
        ddstool::ReadFile(content.Path() + "/" + samplecontent::kGroundMaterial + ".dds", bytes));
    EXPECT_NE(ddstool::DescribeDds(bytes).find("64 x 64"), std::string::npos)
        << ddstool::DescribeDds(bytes);
}

}  // namespace
