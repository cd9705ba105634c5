// Map objects, doors and locks, and the damage display on the session's own
// manager with a headless engine, map mesh states and the frame's queue.
#include <string>
#include <vector>

#include "../../game_engine/PortalTestSupport.h"
#include "MapObjectTestSupport.h"
#include "core/LocalGuidFactory.h"
#include "core/engine3d/CommandParser.h"
#include "core/files/DataBaseManager.h"
#include "core/math/CRandom.h"
#include "game_engine/SwapPackage.h"
#include "game_engine/decals/Decal.h"
#include "game_engine/decals/DecalFactory.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/MeshItem.h"
#include "knclient/objects/buildings/ClientDoor.h"
#include "knclient/objects/buildings/ClientMapObject.h"
#include "knclient/objects/buildings/DamageStateDisplay.h"
#include "knclient/world/map/MapLoader.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

using mapobjtest::MapObjectFixture;

namespace {

// A map object that builds its own meshes from names, as the terminal and
// pad families do on top of the map object.
class MeshedMapObject : public ClientMapObject {
public:
    using ClientMapObject::ClientMapObject;
    bool HasMeshNames() const override { return true; }
};

// A door that notes whether its map mesh state was there when it
// initialized.
class NotingDoor : public ClientDoor {
public:
    using ClientDoor::ClientDoor;
    bool Initialize() override {
        stateAtInitialize = !GetMapMeshState().IsNull();
        return ClientDoor::Initialize();
    }
    static inline bool stateAtInitialize = false;
};

// The map manager's side of a map load over one tree; each created object
// is linked as the world host's default binders link it (at creation only
// when `atCreation`).
class TreeSource : public MapObjectSource {
public:
    TreeSource(engine3d::E3DHandle tree, bool atCreation) : tree_(tree), atCreation_(atCreation) {}
    engine3d::E3DHandle GetGenericTree() const override { return {}; }
    engine3d::E3DHandle GetObjectTree() const override { return tree_; }
    void CreateScriptObjects(GameObjectManager&, LocalGuidFactoryInterface*) override {}
    void SetObjectEngineHandle(GameObject& object, engine3d::E3DHandle handle) override {
        ClientGameObject::BindMapMeshState(object, handle);
    }
    void ExpectObjectEngineHandle(GameObjectManager& objects, uint16_t guid,
                                  engine3d::E3DHandle handle) override {
        if (atCreation_) {
            ClientGameObjectManager::ExpectMapMeshStateOf(objects, guid, handle);
        }
    }

private:
    engine3d::E3DHandle tree_;
    bool atCreation_;
};

class MapObjectsTest : public MapObjectFixture {
protected:
    MapObjectsTest()
        : MapObjectFixture({
              {"lamp",
               {{"type", "capture_flag_socket"},
                {"meshsequence", "crate_mesh"},
                {"animattachbonename", "Bip01_Spine"}}},
              {"lamp_null",
               {{"type", "capture_flag_socket"},
                {"meshsequence", "crate_mesh"},
                {"animattachbonename", "null"}}},
              {"lamp_empty", {{"type", "capture_flag_socket"}, {"meshsequence", "crate_mesh"}}},
              {"lamp_nomesh",
               {{"type", "capture_flag_socket"},
                {"meshsequence", "no_such_mesh"},
                {"animattachbonename", "Bip01_Spine"}}},
              {"wall_part", {{"type", "capture_flag_socket"}, {"maxhealth", "100"}}},
              {"wide_part",
               {{"type", "capture_flag_socket"}, {"maxhealth", "100"}, {"radius", "3"}}},
              {"door", {{"type", "door"}, {"radius", "2"}}},
              {"quiet_door", {{"type", "door"}, {"open_sound", ""}}},
              {"lock_small", {{"type", "lock_small"}}},
              {"hatch", {{"type", "door"}}},
          }) {}

    void UseMeshedMapObjects() {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::MapObject),
            &ClientObjectRegistry::ConstructInPlace<MeshedMapObject>);
    }
};

TEST_F(MapObjectsTest, AnAnimationSystemNeedsAnAttachBoneNameAndAMesh) {
    UseMeshedMapObjects();
    struct Row {
        const char* type;
        bool system;
    } rows[] = {
        {"lamp", true}, {"lamp_null", false}, {"lamp_empty", false}, {"lamp_nomesh", false}};
    uint16_t guid = 40;
    for (const Row& row : rows) {
        GameObject* object = Make(row.type, guid++);
        ASSERT_NE(object, nullptr) << row.type;
        auto* client = dynamic_cast<ClientMapObject*>(Client(object));
        ASSERT_NE(client, nullptr) << row.type;
        EXPECT_EQ(!client->GetAnimationSystem().IsNull(), row.system) << row.type;
        if (!row.system) {
            EXPECT_FALSE(client->PlayAnimation(0)) << row.type;
        }
    }
}

TEST_F(MapObjectsTest, TheSystemBindsThePackageOfTheTypeNameNotOfTheBone) {
    UseMeshedMapObjects();
    auto* client = dynamic_cast<ClientMapObject*>(Client(Make("lamp", 40)));
    ASSERT_NE(client, nullptr);
    const engine3d::E3DHandle handle = client->GetAnimationSystem();
    ASSERT_FALSE(handle.IsNull());
    const auto* system = static_cast<const engine3d::AnimationSystem*>(handle.record->object);
    EXPECT_STREQ(system->GetPackageName().c_str(), "lamp");
}

TEST_F(MapObjectsTest, MapObjectsAreNotTickedStayIndexedAndIgnoreForceFields) {
    auto* client = dynamic_cast<ClientMapObject*>(Client(Make("wall_part", 41)));
    ASSERT_NE(client, nullptr);
    EXPECT_FALSE(client->TestFlag(ClientObjectFlags::kClockRegistered));
    EXPECT_TRUE(client->StaysIndexedWhenAttached());
    client->SetForceFieldId(7);
    EXPECT_EQ(client->GetForceFieldId(), 0);
    // The map's own mesh shows it: no meshes of its own from names.
    EXPECT_EQ(client->GetMeshSequenceCount(), 0u);
}

// A part of the map's own mesh wears its empire's skin (the swap package
// "gen" and the empire's code on its mesh state); a change of empire takes
// the old skin off first, so a part that becomes neutral shows its own
// materials again.
TEST_F(MapObjectsTest, AMapPartWearsItsEmpiresSkinAndNoneOnceNeutral) {
    struct EmpireSkins : engine3d::SwapPackageSource {
        const std::vector<engine3d::SwapPackageEntry>* FindSwapPackage(StringRef model,
                                                                       StringRef package) override {
            if (model != StringRef("crate_mesh")) {
                return nullptr;
            }
            return package == StringRef("genAU")   ? &au
                   : package == StringRef("genOL") ? &ol
                                                   : nullptr;
        }
        std::vector<engine3d::SwapPackageEntry> au{
            {"plain", "plain_au", engine3d::SwapPackageEntry::kSwap}};
        std::vector<engine3d::SwapPackageEntry> ol{
            {"plain", "plain_ol", engine3d::SwapPackageEntry::kSwap}};
    } skins;
    engine3d::MeshLinks links = Engine().GetMeshFactory()->GetLinks();
    links.swapPackages = &skins;
    const int32_t angles[3] = {0, 0, 0};
    engine3d::MeshItem item;
    item.CreateRuntime(InternName("crate_mesh"), 45, 0, engine3d::MeshItem::kNoRegion, Vector3d(),
                       angles, false, &links);
    item.flags |= engine3d::MeshItem::kSwapPackages;
    engine3d::MeshState& state = BindMeshState(45);
    state.Bind(&item, nullptr);
    engine3d::CustomMaterial shown;
    actions->last->material = &shown;
    GameObject* part = Make("wall_part", 45);
    ASSERT_NE(part, nullptr);
    const struct {
        int32_t empire;
        const char* skin;  // the material "plain" shows as, none: its own
    } rows[] = {{0, "plain_au"}, {3, nullptr}, {1, "plain_ol"}, {0, "plain_au"}, {3, nullptr}};
    for (const auto& row : rows) {
        part->SetEmpire(row.empire);
        if (row.skin == nullptr) {
            EXPECT_TRUE(shown.Swaps().empty()) << row.empire;
            continue;
        }
        ASSERT_EQ(shown.Swaps().size(), 1u) << row.empire;
        ASSERT_NE(shown.Swaps()[0].to, nullptr);
        EXPECT_EQ(shown.Swaps()[0].to->name, StringRef(row.skin)) << row.empire;
    }
    actions->last->material = nullptr;
    state.Bind(nullptr, nullptr);
    manager->DestroyGameObject(part, true);
}

TEST_F(MapObjectsTest, DoorsOpenAndCloseTheirMeshStateWithTheirSounds) {
    BindMeshState(50);
    GameObject* door = Make("door", 50, Vector3d(1, 2, 3));
    ASSERT_NE(dynamic_cast<ClientDoor*>(Client(door)), nullptr);
    door->SendMessage(Door_Opened);
    ASSERT_EQ(StateCalls(), std::vector<std::string>{"- Open"});
    EXPECT_EQ(actions->shared.lastFlag, 1) << "the state's own open animation too";
    ASSERT_EQ(queue.GetSoundCount(), 1u);
    const SoundRequest& open = queue.GetSound(0);
    EXPECT_EQ(open.kind, SoundRequest::kAttenuated);
    EXPECT_STREQ(open.name.c_str(), "facility_door_interior_open.wav");
    EXPECT_EQ(open.loopCount, 1);
    EXPECT_EQ(open.playFlags, 81u);
    EXPECT_FLOAT_EQ(open.volume, 0.8f);
    EXPECT_FLOAT_EQ(open.range, 30.0f);
    // The door's centre: half its radius above its position.
    EXPECT_FLOAT_EQ(open.position.z, 4.0f);
    // Already open: the client keeps no door state, so it opens again.
    door->SendMessage(Door_Opened);
    door->SendMessage(Door_Closed);
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{"- Open", "- Open", "- Close"}));
    EXPECT_EQ(actions->shared.lastFlag, 1);
    ASSERT_EQ(queue.GetSoundCount(), 3u);
    EXPECT_STREQ(queue.GetSound(2).name.c_str(), "facility_door_interior_close.wav");
    EXPECT_FLOAT_EQ(Client(door)->GetMarkerRadius(), 20.0f);
}

TEST_F(MapObjectsTest, TheMapLoadersLinkGivesTheDoorItsMeshState) {
    // A door made without its state has none until the loader's binder
    // links it.
    engine3d::MeshState& state = BindMeshState(54, nullptr, false);
    GameObject* door = Make("door", 54);
    ASSERT_NE(dynamic_cast<ClientDoor*>(Client(door)), nullptr);
    door->SendMessage(Door_Opened);
    EXPECT_TRUE(StateCalls().empty());
    ClientGameObject::BindMapMeshState(*door, state.GetHandle());
    door->SendMessage(Door_Opened);
    door->SendMessage(Door_Closed);
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{"- Open", "- Close"}));
}

TEST_F(MapObjectsTest, ADoorOfAPlacedInteriorOpensTheMeshStateTheMapLoadFound) {
    // An interior whose one item, "hatch", is a door type.
    using engine3d::test::PortalFixture;
    PortalFile portals = PortalFixture::Empty();
    portals.name = "bunker";
    portals.outsideList = {1};
    portals.regions.push_back(PortalFixture::BoxRegion(5, {0, 0, 0, 4, 4, 4}));
    PortalFileItem hatch;
    hatch.name = "hatch";
    hatch.matrix[12] = 2, hatch.matrix[13] = 2, hatch.matrix[14] = 1;
    portals.items.push_back(hatch);
    MeshFile bunker = PortalFixture::House(portals);
    bunker.name = bunker.meshes[0].name = "bunker";
    bunker.bounds = {0, 0, 0, 4, 4, 4};
    WriteModel(bunker);
    // The asset database learns of the model written after the start.
    ASSERT_TRUE(DataBaseManager::GetInstance().AddPath("Models"));
    engine3d::Engine3d& e = *engine3d::test::SequenceFixture::engine;
    const engine3d::E3DHandle tree = e.CreateQuadTree(0, 0, 1024, 1024, 4);
    const int32_t still[3] = {0, 0, 0};
    ASSERT_TRUE(e.AddQuadTree(tree, InternName("bunker"), 7, {500, 500, 0}, {1, 1, 1}, still));
    ClientObjectRegistry::Instance().Register(static_cast<int32_t>(ClientClassId::Door),
                                              &ClientObjectRegistry::ConstructInPlace<NotingDoor>);
    // Linked after creation only, then handed to the creation as the world
    // host does: the door's Initialize sees its state only then.
    for (bool atCreation : {false, true}) {
        SCOPED_TRACE(atCreation);
        TreeSource source(tree, atCreation);
        LocalGuidFactory guids(1000, 100);
        std::vector<GameObject*> created;
        std::vector<int32_t> editable;
        NotingDoor::stateAtInitialize = !atCreation;
        ASSERT_TRUE(
            MapLoader::LoadMapObjects(source, *manager, &guids, e, false, created, editable));
        ASSERT_EQ(created.size(), 1u);
        ASSERT_NE(dynamic_cast<ClientDoor*>(Client(created[0])), nullptr);
        EXPECT_EQ(NotingDoor::stateAtInitialize, atCreation);
        EXPECT_EQ(created[0]->GetGuid(), 1000);
        EXPECT_FLOAT_EQ(created[0]->GetPosition().x, 502.0f);
        actions->shared.calls.clear();
        created[0]->SendMessage(Door_Opened);
        created[0]->SendMessage(Door_Closed);
        EXPECT_EQ(StateCalls(), (std::vector<std::string>{"hatch Open", "hatch Close"}));
        manager->DestroyGameObject(created[0], true);
        NextFrame();
    }
    // The placed states go before the fixture's recording actions.
    EXPECT_TRUE(e.ReleaseQuadTree(tree));
}

TEST_F(MapObjectsTest, ADoorWithoutAnOpenSoundOpensSilently) {
    BindMeshState(51);
    GameObject* door = Make("quiet_door", 51);
    ASSERT_NE(door, nullptr);
    door->SendMessage(Door_Opened);
    EXPECT_EQ(StateCalls(), std::vector<std::string>{"- Open"});
    EXPECT_EQ(queue.GetSoundCount(), 0u);
}

TEST_F(MapObjectsTest, AFullQueueDropsTheSoundButTheDoorStillOpens) {
    BindMeshState(52);
    GameObject* door = Make("door", 52);
    ASSERT_NE(door, nullptr);
    for (size_t i = 0; i < DeferredCommandQueue::kSounds; ++i) {
        ASSERT_TRUE(queue.QueueSoundRequest(StringRef("fill.wav"), 1, Vector3d(), 1, 1, 0));
    }
    door->SendMessage(Door_Opened);
    EXPECT_EQ(StateCalls(), std::vector<std::string>{"- Open"});
    EXPECT_EQ(queue.GetSoundCount(), DeferredCommandQueue::kSounds);
    EXPECT_STREQ(queue.GetSound(DeferredCommandQueue::kSounds - 1).name.c_str(), "fill.wav");
}

TEST_F(MapObjectsTest, ALockPlaysTheFacilitySoundsAsPositionedSounds) {
    BindMeshState(53);
    GameObject* lock = Make("lock_small", 53, Vector3d(4, 5, 6));
    ASSERT_NE(dynamic_cast<ClientDoorLock*>(Client(lock)), nullptr);
    lock->SendMessage(Door_Closed);
    EXPECT_EQ(StateCalls(), std::vector<std::string>{"- Close"});
    ASSERT_EQ(queue.GetSoundCount(), 1u);
    const SoundRequest& close = queue.GetSound(0);
    EXPECT_EQ(close.kind, SoundRequest::kWithVelocity);
    EXPECT_STREQ(close.name.c_str(), "facility_door_interior_close.wav");
    EXPECT_FLOAT_EQ(close.range, 25.0f);
    EXPECT_FLOAT_EQ(close.volume, 0.6f);
    EXPECT_EQ(close.playFlags, 0u);
    EXPECT_FLOAT_EQ(close.position.z, 6.0f);
    EXPECT_FLOAT_EQ(close.velocity.x, 0.0f);
}

TEST_F(MapObjectsTest, DamageLevelsFollowTheShareOfHealthLost) {
    struct Row {
        float health;
        int32_t level;
    } rows[] = {{100.0f, 0}, {90.0f, 0}, {87.5f, 1}, {50.0f, 2}, {20.0f, 3}, {0.0f, 4}};
    for (const Row& row : rows) {
        EXPECT_EQ(DamageStateDisplay::LevelOf(row.health, 100.0f), row.level) << row.health;
    }
}

TEST_F(MapObjectsTest, AHealthNoticeStartsTheDisplayThatFadesInDistinctRandomKeys) {
    // Seeded 1 the generator gives 41, 18467, 6334, 26500: keys 2, 8, 5, 1.
    BindMeshState(60);
    GameObject* part = Make("wall_part", 60);
    ASSERT_NE(part, nullptr);
    part->SetHealth(1.0f);
    EXPECT_TRUE(StateCalls().empty()) << "the display waits for its timed event";
    CRandom::Global().Seed(1);
    clock.Advance(100);
    game->GetTimedEvents()->Update(clock.Now());
    EXPECT_EQ(StateCalls(),
              (std::vector<std::string>{"- FadeInKey damage2", "- FadeInKey damage8",
                                        "- FadeInKey damage5", "- FadeInKey damage1"}));
    // It goes on every 100 ms while damaged and stops once whole again.
    actions->shared.calls.clear();
    part->SetHealth(100.0f);
    clock.Advance(100);
    game->GetTimedEvents()->Update(clock.Now());
    EXPECT_EQ(StateCalls().size(), 4u);
    actions->shared.calls.clear();
    clock.Advance(1000);
    game->GetTimedEvents()->Update(clock.Now());
    EXPECT_TRUE(StateCalls().empty());
}

TEST_F(MapObjectsTest, ARepairRemovesTheKeysAddedLast) {
    CRandom::Global().Seed(1);
    BindMeshState(61);
    GameObject* part = Make("wall_part", 61);
    ASSERT_NE(part, nullptr);
    DamageStateDisplay display(Client(part));
    display.SetDamageLevel(3);
    actions->shared.calls.clear();
    // Repeated updates at the same level add or remove nothing.
    display.SetDamageLevel(3);
    EXPECT_TRUE(StateCalls().empty());
    display.SetDamageLevel(1);
    EXPECT_EQ(StateCalls(),
              (std::vector<std::string>{"- FadeOutKey damage8", "- FadeOutKey damage5"}));
    EXPECT_EQ(display.GetKeyCount(), 1);
    EXPECT_EQ(display.GetKeys()[0], 2);
}

// A decal of the package placed on a flat triangle under the point.
int32_t PlaceDecal(engine3d::Engine3d& engine, const char* package, const Vector3d& at) {
    engine3d::DecalFactory* decals = engine.GetDecalFactory();
    engine3d::DecalHit hit;
    hit.present = true;
    hit.material = engine.GetMaterialFactory().LocateMaterial(InternName("wall_stone"));
    hit.point = at;
    hit.vertices[0] = at + Vector3d{-5, -5, 0};
    hit.vertices[1] = at + Vector3d{5, -5, 0};
    hit.vertices[2] = at + Vector3d{0, 5, 0};
    hit.rayStart = at + Vector3d{0, 0, 5};
    hit.rayEnd = at - Vector3d{0, 0, 1};
    const int32_t still[3] = {0, 0, 0};
    return decals->CreateDecal(decals->LocateDecalPackage(InternName(package)), hit, at, still);
}

// The target fade of the live decal nearest the point.
float FadeNear(engine3d::Engine3d& engine, const Vector3d& at) {
    for (engine3d::DecalReference* r = engine.GetDecalFactory()->GetLiveHead(); r != nullptr;
         r = r->next) {
        const Vector3d d = r->decal->GetPosition() - at;
        if (d.Dot(d) < 0.25f) {
            return r->decal->GetTargetFade();
        }
    }
    return -1.0f;
}

TEST_F(MapObjectsTest, TheMarksOnAMapPartFadeAroundItWhileNoNewDamageComes) {
    engine3d::Engine3d& engine = Engine();
    ASSERT_NE(engine.GetDecalFactory(), nullptr);
    // Seen from anywhere on the map.
    engine3d::CommandParser::GetGlobal()->ExecuteText(
        "decal_begin bullet_marks\ndecal_material decal_terminalbullet\ndecal_range 5000\n"
        "decal_end\n"
        "decal_begin scorch_marks\ndecal_material scorch\ndecal_range 5000\ndecal_end\n");
    ASSERT_NE(engine.GetDecalFactory()->LocateDecalPackage(InternName("bullet_marks")), nullptr);
    ASSERT_NE(engine.GetMaterialFactory().LocateMaterial(InternName("wall_stone")), nullptr);
    ASSERT_NE(engine.GetDecalFactory()->GetDecalLevel(), 0);
    // A part shown by the map's mesh keeps no decals of its own.
    BindMeshState(63);
    GameObject* part = Make("wide_part", 63, Vector3d(10.0f, 0.0f, 0.0f));
    ASSERT_NE(part, nullptr);
    ASSERT_TRUE(manager->EnsureSpherePack(Client(part)));
    Vector3d centre;
    const float radius = engine.GetSpherePackPosition(Client(part)->GetSpherePack(), centre);
    ASSERT_FLOAT_EQ(radius, 3.0f);
    // Marks of one kind closer than 4 units merge: these stand apart.
    const Vector3d near = centre + Vector3d{radius * 0.5f, 0, 0};
    const Vector3d far = centre + Vector3d{radius + 6.0f, 0, 0};
    const Vector3d scorched = centre - Vector3d{radius * 0.5f, 0, 0};
    ASSERT_EQ(PlaceDecal(engine, "bullet_marks", near), 1);
    ASSERT_EQ(PlaceDecal(engine, "bullet_marks", far), 1);
    ASSERT_EQ(PlaceDecal(engine, "scorch_marks", scorched), 1);
    ASSERT_EQ(engine.GetDecalFactory()->GetLiveCount(), 3);
    const float before = FadeNear(engine, near);
    ASSERT_GT(before, 0.0f);

    part->SetHealth(50.0f);
    DamageStateDisplay display(Client(part));
    // No new damage since the display began: the bullet marks within the
    // pack fade by dt x 5, those outside and other kinds stay.
    EXPECT_TRUE(display.Update(0.2f));
    EXPECT_LT(FadeNear(engine, near), before);
    EXPECT_FLOAT_EQ(FadeNear(engine, far), before);
    EXPECT_FLOAT_EQ(FadeNear(engine, scorched), before);
    // New damage: nothing fades in that update.
    const float kept = FadeNear(engine, near);
    part->SetHealth(40.0f);
    EXPECT_TRUE(display.Update(0.2f));
    EXPECT_FLOAT_EQ(FadeNear(engine, near), kept);
    // Whole again: they go at once.
    part->SetHealth(100.0f);
    EXPECT_FALSE(display.Update(0.2f));
    EXPECT_EQ(FadeNear(engine, near), 0.0f);
}

TEST_F(MapObjectsTest, WithoutAMeshStateOnlyTheLevelIsKept) {
    GameObject* part = Make("wall_part", 62);
    ASSERT_NE(part, nullptr);
    DamageStateDisplay display(Client(part));
    display.SetDamageLevel(3);
    EXPECT_EQ(display.GetKeyCount(), 3);
    EXPECT_TRUE(StateCalls().empty());
    // And a health notice makes no display without one.
    part->SetHealth(10.0f);
    clock.Advance(100);
    game->GetTimedEvents()->Update(clock.Now());
    EXPECT_TRUE(StateCalls().empty());
}

}  // namespace
