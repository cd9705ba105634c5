// The shield generator on the session's own manager and the real engine:
// the shield sphere raised on the first update, switched off by a hit for a
// time that grows with the damage, and on again after the session's timer;
// the barrier that stands while the shield is full and the enemy vehicles
// it catches inside.
#include <string>
#include <vector>

#include "../MapObjectTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "game_engine/Engine3d.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/world/RangeSearchManager.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientForceFieldManager.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/objects/buildings/ClientBarrier.h"
#include "knclient/objects/terminals/ClientShieldGenerator.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knobjects/shared/registry/GameObject.h"
#include "packwriter/PackWriter.h"
#include "samplecontent/SampleContent.h"

using mapobjtest::MapObjectFixture;

namespace {

TEST(ShieldDownTimeTest, TheLineThroughBothThresholdsAndItsEnds) {
    const struct {
        float minHitPoints;
        float maxHitPoints;
        float damage;
        float seconds;
    } rows[] = {
        {10, 100, 0.5f, 0.5f},  // below one hit point: the smallest hit
        {10, 100, 5, 0.25f},    // between 1 and the minimum: used as it is
        {10, 100, 55, 2.75f},
        {10, 100, 1000, 5.0f},  // capped at the maximum
        // Equal thresholds: no line, and no division by zero.
        {50, 50, 20, 0.5f},
        {50, 50, 50, 5.0f},
        {50, 50, 60, 5.0f},
    };
    for (const auto& row : rows) {
        EXPECT_FLOAT_EQ(ClientShieldGenerator::ShieldDownSeconds(0.5f, 5.0f, row.minHitPoints,
                                                                 row.maxHitPoints, row.damage),
                        row.seconds)
            << row.minHitPoints << "/" << row.maxHitPoints << " " << row.damage;
    }
}

class ShieldGeneratorTest : public MapObjectFixture {
protected:
    ShieldGeneratorTest()
        : MapObjectFixture(
              {{"shield",
                {{"type", "shield_generator"},
                 {"shield_radius", "10"},
                 {"shield_maxhealth", "100"},
                 {"maxhealth", "2000"}}},
               {"meshed_shield",
                {{"type", "shield_generator"},
                 {"meshsequence", "crate_mesh"},
                 {"mesh_sequence_override", "true"},
                 {"shield_radius", "10"},
                 {"shield_maxhealth", "100"},
                 {"maxhealth", "2000"}}},
               {"fixed_shield",
                {{"type", "shield_generator"},
                 {"physics", "deployable_shield_generator_fixed"},
                 {"namevisiblebynamedisplaymanager", "true"},
                 {"shield_radius", "10"},
                 {"shield_maxhealth", "100"},
                 {"maxhealth", "2000"}}},
               {"wrecked_shield",
                {{"type", "shield_generator"},
                 {"meshsequence", "crate_mesh"},
                 {"mesh_sequence_override", "true"},
                 {"physics", "deployable_shield_generator_fixed"},
                 {"destroyedphysics", "deployable_shield_generator_destroyed"},
                 {"destroyedmeshsequence", "tank_mesh"},
                 {"shield_radius", "10"},
                 {"shield_maxhealth", "100"},
                 {"maxhealth", "2000"}}},
               {"barrier", {{"type", "barrier"}}},
               {"prowler", {{"type", "vehicle"}, {"radius", "2"}, {"deconstructiontime", "3000"}}},
               {"tank_traps", {{"type", "vehicle"}, {"radius", "2"}}}}) {}
    // Whether the engine's effects see the point behind an active shield.
    bool Shielded(const Vector3d& point) {
        engine3d::EffectFactory* effects = Engine().GetEffectFactory();
        EXPECT_NE(effects, nullptr);
        return effects != nullptr && effects->IsBlockedByDome(point);
    }
    void Advance(uint32_t ms) {
        clock.Advance(ms);
        game->GetTimedEvents()->Update(clock.Now());
    }
};

TEST_F(ShieldGeneratorTest, AHitDropsTheShieldAndASecondHitRestartsTheWait) {
    const Vector3d at(100, 100, 0);
    GameObject* object = MapObjectFixture::Make("shield", 60, at);
    ASSERT_NE(object, nullptr);
    object->SetActive(true);
    object->SetHealth(2000.0f);
    auto* shield = dynamic_cast<ClientShieldGenerator*>(Client(object));
    ASSERT_NE(shield, nullptr);
    const Vector3d inside(103, 100, 0);
    EXPECT_FALSE(Shielded(inside));
    (void)shield->Update(0.0f);
    EXPECT_NE(shield->GetShieldState() & ClientShieldGenerator::kShieldActive, 0u);
    EXPECT_TRUE(Shielded(inside));
    // 5 hit points: down for 0.25 s.
    object->SetHealth(1995.0f);
    EXPECT_TRUE(shield->HasPendingShieldDown());
    EXPECT_FALSE(Shielded(inside));
    Advance(200);
    // A second, heavier hit (1,000 points: 5 s) cancels the first wait.
    object->SetHealth(995.0f);
    Advance(100);
    EXPECT_FALSE(Shielded(inside)) << "the first hit's event was cancelled";
    Advance(4800);
    EXPECT_FALSE(Shielded(inside));
    Advance(200);
    EXPECT_TRUE(Shielded(inside));
    EXPECT_FALSE(shield->HasPendingShieldDown());
    // Healing is no hit.
    object->SetHealth(1500.0f);
    EXPECT_FALSE(shield->HasPendingShieldDown());
    // Destroyed: the sphere goes.
    shield->SetShieldActive(false);
    EXPECT_FALSE(Shielded(inside));
}

// The barrier stands from the moment the shield is full until it is
// drained; coming up it takes the physics of the enemy vehicles whose
// sphere reaches inside for their deconstruction time and a second, never
// of a friend's, of tank traps or of one that only comes near.
TEST_F(ShieldGeneratorTest, AFullShieldRaisesItsBarrierAndCatchesOnlyEnemyVehiclesInside) {
    EXPECT_TRUE(Engine().SetUniverse("map01", manager->GetSpherePackFactory(), {}, {}, {}));
    const Vector3d at(100, 100, 0);
    GameObject* object = MapObjectFixture::Make("shield", 60, at);
    ASSERT_NE(object, nullptr);
    object->SetActive(true);
    object->SetHealth(2000.0f);
    object->SetEmpire(1);
    auto* shield = dynamic_cast<ClientShieldGenerator*>(Client(object));
    ASSERT_NE(shield, nullptr);
    struct Row {
        const char* type;
        int32_t empire;
        Vector3d position;
        bool caught;
    };
    const Row rows[] = {
        {"prowler", 2, Vector3d(108, 100, 0), true},
        {"prowler", 1, Vector3d(95, 100, 0), false},      // a friend
        {"tank_traps", 2, Vector3d(100, 105, 0), false},  // never pushed
        {"prowler", 2, Vector3d(112.5f, 100, 0), false},  // its sphere stays outside
    };
    std::vector<ClientVehicle*> vehicles;
    uint16_t guid = 70;
    for (const Row& row : rows) {
        GameObject* vehicle = MapObjectFixture::Make(row.type, guid++, row.position);
        ASSERT_NE(vehicle, nullptr) << row.type;
        vehicle->SetEmpire(row.empire);
        // Active, it registers for the searches under its empire.
        vehicle->SetActive(true);
        vehicles.push_back(dynamic_cast<ClientVehicle*>(Client(vehicle)));
        ASSERT_NE(vehicles.back(), nullptr) << row.type;
    }
    Engine().GetRangeSearch().RequestRebuild();
    (void)Engine().UpdateSearchAndPhysics(0.0f);
    (void)shield->Update(0.0f);
    EXPECT_EQ(shield->GetBarrier(), nullptr) << "no barrier before the shield is full";
    EXPECT_TRUE(shield->SetAttribute(109, 60));
    EXPECT_EQ(shield->GetBarrier(), nullptr);
    EXPECT_TRUE(shield->SetAttribute(109, 100));
    ClientBarrier* barrier = shield->GetBarrier();
    ASSERT_NE(barrier, nullptr);
    EXPECT_EQ(barrier->GetGameObject()->GetPosition(), at);
    // A caught vehicle's physics is gone (client flag 29) until its event.
    constexpr uint32_t kPhysicsGone = 29;
    for (size_t i = 0; i < vehicles.size(); ++i) {
        EXPECT_EQ(vehicles[i]->TestFlag(kPhysicsGone), rows[i].caught) << i;
    }
    // A full shield on the next frames keeps the one barrier.
    (void)shield->Update(0.0f);
    EXPECT_EQ(shield->GetBarrier(), barrier);
    Advance(3900);
    EXPECT_TRUE(vehicles[0]->TestFlag(kPhysicsGone));
    Advance(200);
    EXPECT_FALSE(vehicles[0]->TestFlag(kPhysicsGone)) << "3 s of deconstruction and one more";
    // Weakened it stands; drained it goes.
    EXPECT_TRUE(shield->SetAttribute(109, 40));
    EXPECT_EQ(shield->GetBarrier(), barrier);
    EXPECT_TRUE(shield->SetAttribute(109, 0));
    EXPECT_EQ(shield->GetBarrier(), nullptr);
    // Destroyed, the generator makes no new one.
    EXPECT_TRUE(shield->SetAttribute(109, 100));
    ASSERT_NE(shield->GetBarrier(), nullptr);
    object->SetHealth(0.0f);
    EXPECT_EQ(shield->GetBarrier(), nullptr);
    (void)shield->Update(0.0f);
    EXPECT_EQ(shield->GetBarrier(), nullptr);
}

// The generator's own ray test: a ray that asks for shields stops where it
// first meets the full shield within its length; a ray from outside does
// not go on to the generator's mesh, one from inside does.
TEST_F(ShieldGeneratorTest, TheRayTestStopsShieldRaysAtTheFullShield) {
    GameObject* object = MapObjectFixture::Make("meshed_shield", 61, Vector3d());
    ASSERT_NE(object, nullptr);
    object->SetActive(true);
    auto* shield = dynamic_cast<ClientShieldGenerator*>(Client(object));
    ASSERT_NE(shield, nullptr);
    ASSERT_GT(shield->GetMeshSequenceCount(), 0u);
    constexpr uint32_t kShield = ClientShieldGenerator::kShieldRayFlag;
    struct Row {
        const char* what;
        uint32_t flags;
        bool full;
        Vector3d start;
        Vector3d direction;
        float length;
        bool hit;
        bool goesOn;
    };
    const Row rows[] = {
        {"meets the shield", kShield, true, {-20, 0, 0}, {1, 0, 0}, 30, true, false},
        {"no shield bit", 0, true, {-20, 0, 0}, {1, 0, 0}, 30, false, true},
        {"shield not full", kShield, false, {-20, 0, 0}, {1, 0, 0}, 30, false, true},
        {"ends just short", kShield, true, {-20, 0, 0}, {1, 0, 0}, 9.9f, false, false},
        {"ends on the shield", kShield, true, {-20, 0, 0}, {1, 0, 0}, 10, true, false},
        {"points away", kShield, true, {-20, 0, 0}, {-1, 0, 0}, 30, false, false},
        {"passes beside", kShield, true, {-20, 11, 0}, {1, 0, 0}, 40, false, false},
        {"starts inside", kShield, true, {0, 0, 0}, {1, 0, 0}, 30, false, true},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(shield->SetAttribute(109, row.full ? 100 : 0));
        engine3d::RayTraceTask request;
        request.Begin(row.start, row.start + row.direction * row.length, row.flags);
        bool goesOn = !row.goesOn;
        EXPECT_EQ(shield->RayTrace(request, row.start, row.direction, row.length, 0, 0, goesOn),
                  row.hit)
            << row.what;
        EXPECT_EQ(goesOn, row.goesOn) << row.what;
        if (row.hit) {
            EXPECT_EQ(request.hitPoint, Vector3d(-10, 0, 0)) << row.what;
            EXPECT_FLOAT_EQ(request.bestDistanceSquared, 100.0f) << row.what;
            EXPECT_EQ(request.hitCount, 1) << row.what;
        }
    }
}

// While the shield is up the engine's traces meet it at its radius; when
// it goes down the sphere pack shrinks back and the rays pass.
TEST_F(ShieldGeneratorTest, TheEnginesTracesMeetTheShieldOnlyWhileItIsUp) {
    EXPECT_TRUE(Engine().SetUniverse("map01", manager->GetSpherePackFactory(), {}, {}, {}));
    GameObject* object = MapObjectFixture::Make("meshed_shield", 62, Vector3d(100, 100, 0));
    ASSERT_NE(object, nullptr);
    object->SetActive(true);
    object->SetHealth(2000.0f);
    auto* shield = dynamic_cast<ClientShieldGenerator*>(Client(object));
    ASSERT_NE(shield, nullptr);
    ASSERT_FALSE(shield->GetSpherePack().IsNull());
    (void)shield->Update(0.0f);
    EXPECT_TRUE(shield->SetAttribute(109, 100));
    const uint32_t flags = ClientShieldGenerator::kShieldRayFlag | engine3d::tracebit::kSpherePacks;
    const Vector3d from(80, 100, 0.5f);
    const Vector3d to(120, 100, 0.5f);
    engine3d::RayTraceTask* hit = Engine().RayTrace(from, to, 0, flags, nullptr);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->hitId, 62);
    EXPECT_NEAR(hit->hitPoint.x, 90.0125f, 0.01f);
    shield->SetShieldActive(false);
    hit = Engine().RayTrace(from, to, 0, flags, nullptr);
    EXPECT_TRUE(hit == nullptr || hit->hitPoint.x > 95.0f) << "the shield is down";
}

// The name display asks the session's link where a tag goes: the
// generator's floats 3.1 m above its base; a vehicle's at its type's name
// position (3 m up unless the type says otherwise).
TEST_F(ShieldGeneratorTest, TheGeneratorsNameTagFloatsAboveItsBase) {
    ClientObjectLink link;
    GameObject* object = MapObjectFixture::Make("shield", 60, Vector3d(100, 100, 0));
    GameObject* prowler = MapObjectFixture::Make("prowler", 61, Vector3d(120, 100, 0));
    ASSERT_NE(object, nullptr);
    ASSERT_NE(prowler, nullptr);
    Vector3d offset;
    ASSERT_TRUE(link.ObjectOf(*object).GetNameTagOffset(offset));
    EXPECT_FLOAT_EQ(offset.x, 0.0f);
    EXPECT_FLOAT_EQ(offset.y, 0.0f);
    EXPECT_FLOAT_EQ(offset.z, 3.1f);
    ASSERT_TRUE(link.ObjectOf(*prowler).GetNameTagOffset(offset));
    EXPECT_FLOAT_EQ(offset.z, 3.0f);
    // The name display tags it only when its type asks for a tag, and never
    // once it is destroyed.
    std::string name;
    float range = 0.0f;
    EXPECT_FALSE(link.ObjectOf(*object).GetInspectInfo(name, range)) << "its type asks for no tag";
    GameObject* tagged = MapObjectFixture::Make("fixed_shield", 62, Vector3d(80, 100, 0));
    ASSERT_NE(tagged, nullptr);
    tagged->SetHealth(2000.0f);
    ASSERT_TRUE(link.ObjectOf(*tagged).GetInspectInfo(name, range));
    EXPECT_EQ(name, Client(tagged)->GetDisplayName());
    tagged->SetHealth(0.0f);
    ASSERT_TRUE(tagged->IsDestroyed());
    EXPECT_FALSE(link.ObjectOf(*tagged).GetInspectInfo(name, range));
}

// The raised shield is a force field: from outside it, what stands in the
// dome is hidden, the generator too, but never a map object such as its
// barrier.  Destroyed, the generator lays no field.
TEST_F(ShieldGeneratorTest, ARaisedDomeHidesWhatStandsInItButNoMapObject) {
    ClientObjectLink link;
    game->SetClientObjects(&link);
    // The session's own link back whichever way the test ends.
    struct LinkBack {
        KorvaneGame& game;
        ClientObjectHost* host;
        ~LinkBack() { game.SetClientObjects(host); }
    } linkBack{*game, &clientObjects};
    ClientForceFieldManager* fields = game->GetForceFields();
    ASSERT_NE(fields, nullptr);
    GameObject* object = MapObjectFixture::Make("shield", 60, Vector3d(100, 100, 0));
    ASSERT_NE(object, nullptr);
    object->SetActive(true);
    object->SetHealth(2000.0f);
    auto* shield = dynamic_cast<ClientShieldGenerator*>(Client(object));
    ASSERT_NE(shield, nullptr);
    ClientGameObject* crate = Client(MapObjectFixture::Make("crate", 61, Vector3d(103, 100, 0)));
    ClientGameObject* wall = Client(MapObjectFixture::Make("barrier", 62, Vector3d(104, 100, 0)));
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(wall, nullptr);
    game->SetPlayerDomeGuid(0);

    EXPECT_FALSE(link.ObjectOf(*object).IsForceFieldUp()) << "down until its first update";
    (void)shield->Update(0.0f);
    EXPECT_TRUE(link.ObjectOf(*object).IsForceFieldUp());
    fields->Rebuild();
    EXPECT_EQ(fields->GetDomeCount(), 1);
    EXPECT_TRUE(crate->IsAffectedByForceFields());
    EXPECT_TRUE(fields->IsHiddenByField(*crate));
    EXPECT_TRUE(fields->IsHiddenByField(*shield));
    EXPECT_FALSE(wall->IsAffectedByForceFields());
    EXPECT_FALSE(fields->IsHiddenByField(*wall));

    object->SetHealth(0.0f);
    EXPECT_FALSE(link.ObjectOf(*object).IsForceFieldUp());
    fields->Rebuild();
    EXPECT_EQ(fields->GetDomeCount(), 0);
    EXPECT_FALSE(fields->IsHiddenByField(*crate));
}

// More shields than the engine lists: the seventeenth generator has no
// shield sphere, yet its ray test and its barrier work.
TEST_F(ShieldGeneratorTest, TheSeventeenthShieldHasNoSphereYetStopsRaysAndRaisesItsBarrier) {
    std::vector<ClientShieldGenerator*> shields;
    for (uint16_t i = 0; i < 17; ++i) {
        GameObject* object = MapObjectFixture::Make("meshed_shield", static_cast<uint16_t>(80 + i),
                                                    Vector3d(100.0f * i, 0, 0));
        ASSERT_NE(object, nullptr);
        object->SetActive(true);
        object->SetHealth(2000.0f);
        shields.push_back(dynamic_cast<ClientShieldGenerator*>(Client(object)));
        ASSERT_NE(shields.back(), nullptr);
        (void)shields.back()->Update(0.0f);
    }
    EXPECT_TRUE(Shielded(Vector3d(1503, 0, 0))) << "the sixteenth is listed";
    ClientShieldGenerator* last = shields.back();
    const Vector3d centre(1600, 0, 0);
    EXPECT_NE(last->GetShieldState() & ClientShieldGenerator::kShieldActive, 0u);
    EXPECT_FALSE(Shielded(centre + Vector3d(3, 0, 0))) << "the engine refused its sphere";
    EXPECT_TRUE(last->SetAttribute(109, 100));
    EXPECT_NE(last->GetBarrier(), nullptr);
    engine3d::RayTraceTask request;
    const Vector3d start = centre + Vector3d(-20, 0, 0);
    request.Begin(start, start + Vector3d(30, 0, 0), ClientShieldGenerator::kShieldRayFlag);
    bool goesOn = true;
    EXPECT_TRUE(last->RayTrace(request, start, Vector3d(1, 0, 0), 30, 0, 0, goesOn));
    EXPECT_EQ(request.hitPoint, centre + Vector3d(-10, 0, 0));
    EXPECT_FLOAT_EQ(request.bestDistanceSquared, 100.0f);
}

// The generator's collision models come from the sample content's physics
// scripts, in a pack of our own writer beside the content.
class ShieldGeneratorPhysicsTest : public ShieldGeneratorTest {
protected:
    void SetUp() override {
        PackWriter pack;
        for (const samplecontent::PhysicsFile& file : samplecontent::BuildPhysicsFiles()) {
            pack.AddFile(file.name, std::vector<uint8_t>(file.text.begin(), file.text.end()));
        }
        ASSERT_TRUE(pack.Write(content / "physics.pak"));
        ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack(InternName("physics")));
        ASSERT_NE(PhysicsFactory_C::Instance(), nullptr);
        manager->GetServices().physics = PhysicsFactory_C::Instance();
    }
    void TearDown() override {
        manager->GetServices().physics = nullptr;
        PhysicsFactory_C::DestroyInstance();
    }
};

// The intact generator stands on fixed models, made once after its first
// update and never while it is being destroyed; destroyed, it shows no name.
TEST_F(ShieldGeneratorPhysicsTest, TheIntactGeneratorStandsOnFixedModelsMadeOnce) {
    GameObject* object = MapObjectFixture::Make("fixed_shield", 60, Vector3d(10, 20, 0));
    ASSERT_NE(object, nullptr);
    object->SetActive(true);
    object->SetHealth(2000.0f);
    auto* shield = dynamic_cast<ClientShieldGenerator*>(Client(object));
    ASSERT_NE(shield, nullptr);
    shield->CreatePhysics();
    EXPECT_EQ(shield->GetFixedModelCount(), 0u) << "not before the first update";
    (void)shield->Update(0.0f);
    EXPECT_EQ(shield->GetFixedModelCount(), 1u);
    EXPECT_EQ(shield->GetPhysics(), nullptr);
    (void)shield->Update(0.0f);
    EXPECT_EQ(shield->GetFixedModelCount(), 1u) << "made once";
    EXPECT_TRUE(shield->IsNameVisible());
    shield->DestroyPhysics();
    EXPECT_EQ(shield->GetFixedModelCount(), 0u);
    // While it is being destroyed nothing is made.
    object->SetDestroyedSubState(true);
    (void)shield->Update(0.0f);
    EXPECT_EQ(shield->GetFixedModelCount(), 0u);
    object->SetDestroyedSubState(false);
    object->SetHealth(0.0f);
    ASSERT_TRUE(object->IsDestroyed());
    EXPECT_FALSE(shield->IsNameVisible());
    EXPECT_TRUE(shield->GetAmbientSound().IsNull() || shield->GetAmbientSound().IsEmpty());
    shield->DestroyPhysics();
    (void)shield->Update(0.0f);
    EXPECT_EQ(shield->GetFixedModelCount(), 0u) << "a destroyed generator makes no fixed models";
}

// Destroyed with a model of its own, the generator's meshes and effects are
// made again from its destroyed mesh, "explosion" plays and its fixed models
// go.
TEST_F(ShieldGeneratorPhysicsTest, DestroyedWithItsOwnModelItExplodesAndDropsItsFixedModels) {
    ASSERT_TRUE(Engine().ExecuteCommands(
        "ef_begin shield_burst\nef_lifespan 1\nef_end\n"
        "efp_begin tank_mesh\nefp_effect explosion shield_burst\nefp_end\n"));
    GameObject* object = MapObjectFixture::Make("wrecked_shield", 60, Vector3d(10, 20, 0));
    ASSERT_NE(object, nullptr);
    object->SetActive(true);
    object->SetHealth(2000.0f);
    auto* shield = dynamic_cast<ClientShieldGenerator*>(Client(object));
    ASSERT_NE(shield, nullptr);
    (void)shield->Update(0.0f);
    ASSERT_EQ(shield->GetFixedModelCount(), 1u);
    queue.Reset();
    object->SetHealth(0.0f);
    ASSERT_TRUE(object->IsDestroyed());
    EXPECT_EQ(shield->GetFixedModelCount(), 0u);
    ASSERT_FALSE(shield->GetEffectPackage(0).IsNull());
    bool exploded = false;
    for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
        const EffectPackageCommand& command = queue.GetCommand(i);
        exploded = exploded || (command.kind == EffectPackageCommand::kTriggerKey &&
                                std::string(command.key.c_str()) == "explosion");
    }
    EXPECT_TRUE(exploded);
    EXPECT_EQ(shield->GetShieldState() & ClientShieldGenerator::kShieldActive, 0u);
}

}  // namespace
