// The client building: its barriers, the server's attributes and dome
// actions, the deployed counts through the session, the lines the player
// reads and the owner's flag.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MapObjectTestSupport.h"
#include "core/TimedEvent.h"
#include "game_engine/materials/MaterialFactory.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/BuildingPort.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/objects/buildings/ClientBarrier.h"
#include "knclient/objects/buildings/ClientBuilding.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"

using mapobjtest::MapObjectFixture;

namespace {

// Gives the building tests their records and helpers. A test makes a building, changes the shared
// object or sends through the client link, and then reads the HUD lines, the queue or the client
// building.
class ClientBuildingTest : public MapObjectFixture {
protected:
    // The tech_plant record covers one variant in each barrier: the first has its own type and
    // physics model, the second an angle and the default type, the third is ruled out in zone 2,
    // and the fourth names a type that has no record. The two module terminals have records
    // because a facility makes them itself.
    ClientBuildingTest()
        : MapObjectFixture({
              gametest::AvatarRecord(),
              {"barrier", {{"type", "barrier"}}},
              {"gate_barrier", {{"type", "barrier"}}},
              {"tech_plant",
               {{"type", "building"},
                {"soi_radius", "100"},
                {"barrier1", "10 0 0"},
                {"physicsbarrier1", "wall_a"},
                {"barriername1", "gate_barrier"},
                {"barrier2", "0 20 0"},
                {"anglebarrier2", "90"},
                {"barrier3", "0 0 5"},
                {"invalidate_forzones_physicsbarrier3", "2"},
                {"barrier4", "0 -30 0"},
                {"barriername4", "no_such_type"}}},
              {"tower", {{"type", "building"}, {"soi_radius", "50"}}},
              {"recharge_terminal_weapon_module", {{"type", "recharge_terminal"}}},
              {"medical_terminal_healing_module", {{"type", "medical_terminal"}}},
              {"amp_station",
               {{"type", "building"}, {"basetype", "amp_station"}, {"soi_radius", "100"}}},
              {"capture", {{"type", "capture_terminal"}}},
              {"silo", {{"type", "resource_silo"}}},
              {"capture_core_fx", {{"type", "generic"}}},
              {"watchtower",
               {{"type", "building"},
                {"basetype", "tower_b"},
                {"soi_radius", "50"},
                {"mountzone2_location", "0 0 12"}}},
          }) {}

    // Makes the object and returns its client side, or null with a failed expectation if that is
    // no ClientBuilding. Callers assert on the result before they use it.
    ClientBuilding* MakeBuilding(const char* type, uint16_t guid,
                                 const Vector3d& position = Vector3d()) {
        GameObject* object = Make(type, guid, position);
        EXPECT_NE(object, nullptr) << type;
        auto* building = dynamic_cast<ClientBuilding*>(Client(object));
        EXPECT_NE(building, nullptr) << type;
        return building;
    }
    // The server-side state sits in the shared object that the client building points to. The
    // reference is good only as long as that object exists.
    static Building& Shared(ClientBuilding* building) {
        return *static_cast<Building*>(building->GetGameObject());
    }
    // The player's avatar at the position.
    void PlacePlayer(const Vector3d& position) {
        // The avatar has the fixed guid 7, so this is meant to be called once in a test; to move
        // the player later, set the position of the object. An ASSERT in here leaves only this
        // helper and not the test that called it.
        GameObject* avatar = Make("avatar", 7, position);
        ASSERT_NE(avatar, nullptr);
        game->SetPlayerObject(avatar, 0, 0);
    }
    // Sends the notice that the map's objects are loaded, the moment at which buildings make their
    // barriers.
    void LoadMapObjects() { manager->BroadcastCode(Game_MapLoaded); }
};

// Follows barriers from the record to the world: none before the map is loaded, the permitted ones
// after it, and no second set when the notice comes again.
TEST_F(ClientBuildingTest, BarriersAreMadeOnceTheMapsObjectsAreLoadedAndOnlyOnce) {
    // Set before the map-loaded notice, because the zone number decides which barriers are left
    // out.
    manager->SetZoneSource([] { return 2; });
    ClientBuilding* plant = MakeBuilding("tech_plant", 30, Vector3d(100, 0, 0));
    ASSERT_NE(plant, nullptr);
    EXPECT_TRUE(plant->IsAlwaysTicked()) << "its type lists barriers";
    EXPECT_TRUE(plant->GetBarriers().empty());

    LoadMapObjects();
    // Barrier 3 is excluded in zone 2; barrier 4's type cannot be made.
    // Later barriers keep their own numbers and places.
    ASSERT_EQ(plant->GetBarriers().size(), 2u);
    // The list holds only the barriers that were made, so its index is not the number in the
    // record plus one as soon as one is left out. Here the two left out are the last ones, and
    // entries 0 and 1 are barriers 1 and 2.
    const GameObject* first = plant->GetBarriers()[0]->GetGameObject();
    const GameObject* second = plant->GetBarriers()[1]->GetGameObject();
    EXPECT_STREQ(first->GetClassName().c_str(), "gate_barrier");
    EXPECT_STREQ(second->GetClassName().c_str(), "barrier") << "the default type";
    // The record's position is an offset from the building: 100 + 10 = 110 for the first, and
    // (100, 20) for the second.
    EXPECT_FLOAT_EQ(first->GetPosition().x, 110.0f);
    EXPECT_FLOAT_EQ(second->GetPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(second->GetPosition().y, 20.0f);
    EXPECT_EQ(first->GetOrientation()[2], 0);
    // 90 degrees is a quarter of the 16384 units of a full turn, 4096.
    EXPECT_EQ(second->GetOrientation()[2], 4096) << "the angle offset turns the third angle";
    EXPECT_STREQ(plant->GetBarriers()[0]->GetPhysicsModelName().c_str(), "wall_a");

    LoadMapObjects();
    EXPECT_EQ(plant->GetBarriers().size(), 2u) << "the subscription was dropped";

    Vector3d position;
    int32_t angles[3] = {0, 0, 0};
    StringRef name = StringRef::NullName();
    // From (101, 18) the second barrier at (100, 20) is about 2.2 away and the first at (110, 0)
    // about 20, so the outputs have to be those of the second.
    ASSERT_TRUE(plant->FindNearestBarrier(Vector3d(101, 18, 0), position, angles, name));
    EXPECT_FLOAT_EQ(position.y, 20.0f);
    EXPECT_EQ(angles[2], 4096);

    ClientBuilding* tower = MakeBuilding("tower", 31);
    ASSERT_NE(tower, nullptr);
    EXPECT_FALSE(tower->IsAlwaysTicked());
    // Recognisable values, so that a write to the output shows even though the call returns false.
    const Vector3d untouched(1, 2, 3);
    position = untouched;
    EXPECT_FALSE(tower->FindNearestBarrier(Vector3d(), position, angles, name));
    EXPECT_FLOAT_EQ(position.z, 3.0f) << "outputs untouched without barriers";
}

// Each row sends one attribute and looks at once at the field it should have changed. The rows run
// in order on one building and build on each other: the last one expects the 7 that an earlier row
// stored for empire 1.
TEST_F(ClientBuildingTest, ServerAttributesReachTheSharedBuilding) {
    ClientBuilding* tower = MakeBuilding("tower", 32);
    ASSERT_NE(tower, nullptr);
    Building& shared = Shared(tower);
    struct Row {
        uint32_t id;
        // Densities pack two numbers into this value, the empire in the upper 16 bits and the
        // count in the lower. (1 << 16) | 7 is a count of 7 for empire 1.
        int32_t value;
        std::function<bool(const Building&)> holds;
        const char* what;
    } rows[] = {
        {46, 1, [](const Building& b) { return b.GetGeneratorState() == 1; }, "generator"},
        {47, 2, [](const Building& b) { return b.GetResourceState() == 2; }, "resource"},
        {48, 1, [](const Building& b) { return b.GetPowerState() == 1; }, "power"},
        {72, 5, [](const Building& b) { return b.GetStatusValue() == 5; }, "decal"},
        {71, 9, [](const Building& b) { return b.GetOwnerOutfitId() == 9; }, "outfit"},
        {38, 0, [](const Building& b) { return !b.IsSpawnAllowed(); }, "spawn bit off"},
        {38, 1, [](const Building& b) { return b.IsSpawnAllowed(); }, "spawn bit on"},
        {65, (1 << 16) | 7, [](const Building& b) { return b.GetFriendlyDensity(1) == 7; },
         "friendly density of empire 1"},
        {66, (2 << 16) | 4, [](const Building& b) { return b.GetEnemyDensity(2) == 4; },
         "enemy density of empire 2"},
        {65, (3 << 16) | 8,
         [](const Building& b) {
             return b.GetFriendlyDensity(0) == 0 && b.GetFriendlyDensity(1) == 7 &&
                    b.GetFriendlyDensity(2) == 0;
         },
         "index 3 is ignored"},
    };
    for (const Row& row : rows) {
        // True means that the attribute was recognised. The row with index 3 returns it too,
        // although it stores nothing.
        EXPECT_TRUE(tower->SetAttribute(row.id, row.value)) << row.what;
        EXPECT_TRUE(row.holds(shared)) << row.what;
    }

    // The barrier flag: raised, it starts the dome-pending wait once.
    EXPECT_TRUE(tower->SetAttribute(67, 1));
    EXPECT_NE(shared.GetBuildingFlags() & Building::kBarrierBit, 0u);
    EXPECT_TRUE(tower->IsDomePending());
    clock.Advance(300);
    // Advancing the clock only changes the time. The wait ends when the event manager is updated
    // with it.
    manager->GetTimedEventManager()->Update(clock.Now());
    EXPECT_FALSE(tower->IsDomePending());
    EXPECT_TRUE(tower->SetAttribute(67, 1));
    EXPECT_FALSE(tower->IsDomePending()) << "already set: no new wait";
    EXPECT_TRUE(tower->SetAttribute(67, 0));
    EXPECT_EQ(shared.GetBuildingFlags() & Building::kBarrierBit, 0u);
}

// Goes through on silent, on, off and on again. A line is printed only when the dome really
// changes state and the action is not the silent one, which leaves two lines out of four actions.
TEST_F(ClientBuildingTest, DomeActionsSwitchTheFlagAndOnlyLoudChangesSpeak) {
    ClientBuilding* tower = MakeBuilding("tower", 33);
    ASSERT_NE(tower, nullptr);
    Building& shared = Shared(tower);
    // The session offers generic actions to the client objects first.
    std::unique_ptr<ClientObjectLink> link = MakeClientObjectLink();
    EXPECT_TRUE(link->ObjectOf(shared).HandleAction(ClientBuilding::kActionDomeOnSilent));
    EXPECT_TRUE(shared.IsForceDomeUp());
    EXPECT_TRUE(hud.localized.empty()) << "13 is silent";
    // The loud action on a dome that is already up is handled, hence true, but there is no change
    // to announce.
    EXPECT_TRUE(link->ObjectOf(shared).HandleAction(ClientBuilding::kActionDomeOn));
    EXPECT_TRUE(hud.localized.empty()) << "already up: nothing changed";
    EXPECT_TRUE(link->ObjectOf(shared).HandleAction(ClientBuilding::kActionDomeOff));
    EXPECT_FALSE(shared.IsForceDomeUp());
    EXPECT_TRUE(link->ObjectOf(shared).HandleAction(ClientBuilding::kActionDomeOn));
    ASSERT_EQ(hud.localized.size(), 2u);
    // The HUD here records the key, then a bar, then the arguments. Nothing after the bar means a
    // line without arguments.
    EXPECT_EQ(hud.localized[0], "@ForceDome_Deactivated|");
    EXPECT_EQ(hud.localized[1], "@ForceDome_Activated|");
    // False tells the caller that the building has not handled the code.
    EXPECT_FALSE(link->ObjectOf(shared).HandleAction(99)) << "other codes go to the base";
}

// Takes the whole way of a server message: the receiver looks up the building by the guid in the
// message and passes the counts on through the client-object link.
TEST_F(ClientBuildingTest, DeployedCountsArriveThroughTheSession) {
    ClientBuilding* tower = MakeBuilding("tower", 34);
    ASSERT_NE(tower, nullptr);
    std::unique_ptr<ClientObjectLink> link = MakeClientObjectLink();
    // The game has to be given the real link first, since the message reaches the client building
    // through it.
    game->SetClientObjects(link.get());
    ObjectDeployedCountMessage message;
    message.mBuildingGuid = 34;
    message.mCounts = {{1, 2}, {7, 3}};
    game->Receiver().OnReceive(message);
    EXPECT_EQ(tower->GetDeployedCounts(), (std::map<uint32_t, uint32_t>{{1, 2}, {7, 3}}));
    // A second message without the keys 1 and 7. If the counts were merged, those keys would still
    // be there afterwards.
    message.mCounts = {{4, 1}};
    game->Receiver().OnReceive(message);
    EXPECT_EQ(tower->GetDeployedCounts(), (std::map<uint32_t, uint32_t>{{4, 1}}))
        << "the table is replaced, not merged";
    // Setting the building's own table must leave the entry {4, 1} in place.
    tower->SetDeployedCounts(tower->GetDeployedCounts());
    EXPECT_EQ(tower->GetDeployedCounts().size(), 1u) << "its own table changes nothing";
    // The link is destroyed with this test, so the game gets the fixture's objects back before
    // that.
    game->SetClientObjects(&clientObjects);
}

// The lines depend on two things: the state has to change to a value that has a line, and the
// player has to be within the radius of 50, measured horizontally.
TEST_F(ClientBuildingTest, PowerAndResourceLinesOnlyForAPlayerInsideTheRadius) {
    ClientBuilding* tower = MakeBuilding("tower", 35, Vector3d(0, 0, 0));
    ASSERT_NE(tower, nullptr);
    Building& shared = Shared(tower);
    // 30 is inside the radius of 50. A distance that included the height of 500 would be far
    // outside, so the lines below show that height is ignored.
    PlacePlayer(Vector3d(30, 0, 500));  // inside horizontally, far above
    shared.SetPowerState(1);
    ASSERT_EQ(hud.localized.size(), 1u);
    // Only the start is compared, up to the bar after the key. The arguments that follow are left
    // open.
    EXPECT_EQ(hud.localized[0].rfind("@BuildingPowerOffline|", 0), 0u) << hud.localized[0];
    shared.SetPowerState(2);
    EXPECT_EQ(hud.localized.size(), 1u) << "state 2 says nothing";
    // State 0 is power restored, and it is announced although the state before it was the silent 2
    // and not 1.
    shared.SetPowerState(0);
    ASSERT_EQ(hud.localized.size(), 2u);
    EXPECT_EQ(hud.localized[1].rfind("@BuildingPowerReestablished|", 0), 0u);
    shared.SetGeneratorState(1);
    ASSERT_EQ(hud.localized.size(), 3u);
    EXPECT_EQ(hud.localized[2].rfind("@BuildingGeneratorAtCriticalDamageLevel|", 0), 0u);
    shared.SetResourceState(1);
    shared.SetResourceState(0);
    ASSERT_EQ(hud.localized.size(), 5u);
    EXPECT_EQ(hud.localized[3].rfind("@BuildingResourcesAtCriticalLevel|", 0), 0u);
    EXPECT_EQ(hud.localized[4].rfind("@BuildingResourcesAtNominalLevel|", 0), 0u);

    // Outside the radius the state still changes, silently.
    game->GetPlayerObject()->SetPosition(Vector3d(80, 0, 0));
    shared.SetPowerState(1);
    // The generator is still at 1 from above, so it goes to 0 first. Otherwise setting 1 would be
    // no change and its silence would prove nothing.
    shared.SetGeneratorState(0);
    shared.SetGeneratorState(1);
    EXPECT_EQ(hud.localized.size(), 5u);
    EXPECT_EQ(shared.GetPowerState(), 1);
}

// Covers the flag of a building whose decal has no texture: the empire's key while it is owned,
// and a null key once it is neutral.
TEST_F(ClientBuildingTest, TheFlagShowsTheEmpireAndNeverANeutralCode) {
    ClientBuilding* tower = MakeBuilding("tower", 36);
    ASSERT_NE(tower, nullptr);
    Building& shared = Shared(tower);
    shared.SetEmpire(1);
    // Interned names ignore case and keep the spelling first interned (a
    // record of another test may have interned "ol"): compare as the engine
    // compares keys.
    EXPECT_EQ(tower->GetFlagKey(), InternName("OL"));
    // Decal 5 has no texture here: both phases show the empire.
    shared.SetStatusValue(5);
    // Updated by hand as well, so the fallback to the empire is seen without waiting for the
    // timer.
    tower->UpdateFlagKey(true);
    EXPECT_EQ(tower->GetFlagKey(), InternName("OL"));
    shared.SetEmpire(3);
    EXPECT_TRUE(tower->GetFlagKey().IsNull()) << "a neutral flag is reset, never NE";
    tower->UpdateFlagKey(true);
    EXPECT_TRUE(tower->GetFlagKey().IsNull());

    // The phase flips every 1.5 s for the building's life.
    const bool phase = tower->GetFlagPhase();
    clock.Advance(1500);
    manager->GetTimedEventManager()->Update(clock.Now());
    EXPECT_NE(tower->GetFlagPhase(), phase);
    clock.Advance(1500);
    manager->GetTimedEventManager()->Update(clock.Now());
    EXPECT_EQ(tower->GetFlagPhase(), phase);
}

// The counterpart with a texture present: the flag key then changes with the phase between the
// decal and the empire.
TEST_F(ClientBuildingTest, AnOwnedFlagAlternatesBetweenTheOutfitDecalAndTheEmpire) {
    // The map brought the outfit's flag texture for the empire.
    (void)Engine().GetMaterialFactory().LocateMaterial(InternName("flag_decal05_OL"));
    ClientBuilding* tower = MakeBuilding("tower", 41);
    ASSERT_NE(tower, nullptr);
    Building& shared = Shared(tower);
    shared.SetEmpire(1);
    shared.SetStatusValue(5);
    std::vector<StringRef> keys;
    for (int i = 0; i < 4; ++i) {
        // The key is read before the clock moves, so the four samples are taken at 0, 1500, 3000
        // and 4500 ms and fall into alternate phases.
        keys.push_back(tower->GetFlagKey());
        clock.Advance(1500);
        manager->GetTimedEventManager()->Update(clock.Now());
    }
    const StringRef decal = InternName("flag_decal05_OL");
    const StringRef empire = InternName("OL");
    // Which of the two comes first depends on the starting phase, so either is accepted and only
    // the alternation is fixed.
    EXPECT_TRUE(keys[0] == decal || keys[0] == empire);
    EXPECT_NE(keys[0], keys[1]) << "every 1.5 s the other key";
    EXPECT_TRUE(keys[1] == decal || keys[1] == empire);
    EXPECT_EQ(keys[2], keys[0]);
    EXPECT_EQ(keys[3], keys[1]);
}

// A null name is how the function says that there is no decal, and that is what lets the flag fall
// back to the empire's key.
TEST_F(ClientBuildingTest, DecalNamesNeedAnExistingTexture) {
    EXPECT_TRUE(ClientBuilding::GetDecalName(0, 1, true).IsNull()) << "logo 0";
    EXPECT_TRUE(ClientBuilding::GetDecalName(5, 1, true).IsNull()) << "no such material";
}

// Asks through the link's building view, as the session does. For something that is no building,
// or a building without such terminals, the view answers null.
TEST_F(ClientBuildingTest, TheSessionFindsAFacilitysModuleTerminalsAndNamesTheBuilding) {
    ClientBuilding* station = MakeBuilding("amp_station", 900, Vector3d(0, 0, 0));
    ClientBuilding* tower = MakeBuilding("tower", 901, Vector3d(300, 0, 0));
    ASSERT_NE(station, nullptr);
    ASSERT_NE(tower, nullptr);
    PlacePlayer(Vector3d(5, 5, 0));
    std::unique_ptr<ClientObjectLink> link = MakeClientObjectLink();

    // A facility's resupply object is its weapon-module terminal, its
    // proximity terminal the healing module; the building made both.
    GameObject* resupply = link->BuildingOf(Shared(station)).GetResupplyObject();
    GameObject* terminal = link->BuildingOf(Shared(station)).GetProximityTerminal();
    ASSERT_NE(resupply, nullptr);
    ASSERT_NE(terminal, nullptr);
    EXPECT_STREQ(resupply->GetClassName().c_str(), "recharge_terminal_weapon_module");
    EXPECT_STREQ(terminal->GetClassName().c_str(), "medical_terminal_healing_module");
    // A tower has neither; an object that is no building neither.
    GameObject* player = game->GetPlayerObject();
    // The cast gives both entries of the braced list the same pointer type. Without it the loop
    // could not deduce the element type from a Building and a GameObject pointer.
    for (GameObject* object : {static_cast<GameObject*>(&Shared(tower)), player}) {
        EXPECT_EQ(link->BuildingOf(*object).GetResupplyObject(), nullptr)
            << object->GetClassName().c_str();
        EXPECT_EQ(link->BuildingOf(*object).GetProximityTerminal(), nullptr)
            << object->GetClassName().c_str();
    }

    // The owner-change notices name the building by its display name; the
    // zone data here has no name for it, so no blank follows.
    EXPECT_EQ(link->GetBuildingLabel(Shared(station), 0), station->GetDisplayName());
    // The label falls back to the class name, so a caller gets a text for an object that is no
    // building too.
    EXPECT_EQ(link->GetBuildingLabel(*player, 0), "avatar") << "no building: the class name";
}

// The lighting is chosen in a fixed order: a forced value first, then capture, then missing power,
// then normal. The second half follows the warning effect of the silo through the resource states.
TEST_F(ClientBuildingTest, TheLightingFollowsCaptureBeforePowerAndTheSiloWarnsOnce) {
    using Lighting = ClientBuilding::Lighting;
    // Declares the warning effect by name. Without it the engine would have nothing to start and
    // the handle checked below could not be valid.
    ASSERT_TRUE(Engine().ExecuteCommands("ef_begin resource_silo_warning_effect\nef_end\n"));
    // Bound for guid 37 before the building with that guid is made, so that the building has a
    // mesh state to play its animation on.
    BindMeshState(37);
    ClientBuilding* tower = MakeBuilding("tower", 37);
    ASSERT_NE(tower, nullptr);
    Building& shared = Shared(tower);
    auto* capture = dynamic_cast<CaptureTerminal*>(Make("capture", 38));
    GameObject* silo = Make("silo", 39);
    ASSERT_NE(capture, nullptr);
    ASSERT_NE(silo, nullptr);
    shared.AddChild(capture, 0);
    shared.AddChild(silo, 1);
    // The building finds its terminal among its children. The capture rows below depend on this
    // link.
    ASSERT_EQ(shared.GetCaptureTerminal(), capture);
    // Outside the tower's radius of 50, so HUD lines stay away while the lighting is still
    // expected to change.
    PlacePlayer(Vector3d(500, 0, 0));  // far outside the building's radius
    queue.Reset();

    // Without power, the offline lighting and its spin: no line is read
    // outside the radius, the lighting changes all the same.
    shared.SetPowerState(1);
    EXPECT_TRUE(hud.localized.empty());
    ASSERT_EQ(queue.GetAnimationCount(), 1u);
    EXPECT_STREQ(queue.GetAnimation(0).name.c_str(), "spin");
    // The spin has to play on the building's own mesh state and not on that of another object.
    EXPECT_EQ(queue.GetAnimation(0).meshState.record, tower->GetMapMeshState().record);
    // The second row has both conditions and shows capture winning over missing power. Power state
    // 2 counts as offline just like 1. The last row has both again, and the forced normal lighting
    // overrides them.
    const struct {
        int32_t capturing;  // the empire taking the building; 3 for none
        int32_t power;
        Lighting forced;
        Lighting lit;
    } rows[] = {
        {3, 1, Lighting::kNone, Lighting::kOffline},
        {0, 1, Lighting::kNone, Lighting::kHacked},  // captured and without power
        {0, 0, Lighting::kNone, Lighting::kHacked},
        {3, 2, Lighting::kNone, Lighting::kOffline},
        {3, 0, Lighting::kNone, Lighting::kNormal},
        {3, 0, Lighting::kVirus, Lighting::kVirus},
        {0, 1, Lighting::kNormal, Lighting::kNormal},
    };
    for (const auto& row : rows) {
        // Capture and power are set anew for each row, so the result depends on the row alone and
        // not on the order of the rows.
        capture->SetCapturingEmpire(row.capturing, 60000, 0, false);
        shared.SetPowerState(row.power);
        EXPECT_EQ(tower->UpdateInteriorLighting(false, row.forced), row.lit)
            << row.capturing << " " << row.power;
    }

    // Critical resources start the warning once; depleted keeps it; nominal
    // ends it.
    shared.SetResourceState(1);
    const engine3d::E3DHandle warning = tower->GetResourceWarningEffect();
    EXPECT_FALSE(warning.IsNull());
    shared.SetResourceState(2);
    shared.SetResourceState(1);
    // Record and generation together identify the effect. If it had been stopped and started
    // again, the same record could come back with another generation.
    EXPECT_EQ(tower->GetResourceWarningEffect().record, warning.record) << "one warning effect";
    EXPECT_EQ(tower->GetResourceWarningEffect().generation, warning.generation);
    shared.SetResourceState(0);
    EXPECT_TRUE(tower->GetResourceWarningEffect().IsNull());
}

// The core is a child object with a mesh state, and it is animated when the capture state of the
// building changes.
TEST_F(ClientBuildingTest, TheCaptureCoreOpensWhileTheBuildingIsTakenAndClosesAfter) {
    ClientBuilding* tower = MakeBuilding("tower", 46);
    ASSERT_NE(tower, nullptr);
    Building& shared = Shared(tower);
    // Made without a bound mesh state, unlike the next one, so it must not be taken as the core
    // although the type is the same.
    GameObject* bare = Make("capture_core_fx", 47);
    shared.AddChild(bare, 0);
    EXPECT_EQ(tower->GetCaptureCore(), nullptr) << "a core without a mesh state is no core";
    // Bound before object 48 is made, so that the object has its mesh state from the start.
    BindMeshState(48);
    GameObject* core = Make("capture_core_fx", 48);
    shared.AddChild(core, 1);
    ASSERT_EQ(tower->GetCaptureCore(), Client(core));
    auto* capture = dynamic_cast<CaptureTerminal*>(Make("capture", 49));
    ASSERT_NE(capture, nullptr);
    shared.AddChild(capture, 2);

    // Lists the animations queued for the core in the order they were asked for. Requests for
    // other mesh states or with a play mode other than 9 are left out.
    const auto coreAnimations = [&] {
        std::vector<std::string> names;
        for (size_t i = 0; i < queue.GetAnimationCount(); ++i) {
            const AnimationRequest& request = queue.GetAnimation(i);
            if (request.meshState.record == Client(core)->GetMapMeshState().record &&
                request.playMode == 9) {
                names.emplace_back(request.name.c_str());
            }
        }
        return names;
    };
    queue.Reset();
    capture->SetCapturingEmpire(0, 60000, 0, false);
    ASSERT_TRUE(shared.IsBeingCaptured());
    EXPECT_EQ(coreAnimations(), std::vector<std::string>{"open"});
    // Empire 3 stands for nobody taking the building, which ends the capture.
    capture->SetCapturingEmpire(3, 0, 0, false);
    // The queue was not reset in between, so the list holds both animations and also shows their
    // order.
    EXPECT_EQ(coreAnimations(), (std::vector<std::string>{"open", "close"}));
}

// Puts the same questions to three buildings and to the player, who is none. The answers come from
// the record: the mount zone gives the hint and the basetype gives the info kind.
TEST_F(ClientBuildingTest, TheSessionsBuildingRowsAnswerFromTheTypesRecord) {
    ClientBuilding* station = MakeBuilding("amp_station", 910, Vector3d(0, 0, 0));
    ClientBuilding* watchtower = MakeBuilding("watchtower", 911, Vector3d(40, 0, 0));
    ClientBuilding* tower = MakeBuilding("tower", 912, Vector3d(80, 0, 0));
    ASSERT_NE(station, nullptr);
    ASSERT_NE(watchtower, nullptr);
    ASSERT_NE(tower, nullptr);
    PlacePlayer(Vector3d(5, 5, 0));
    GameObject* player = game->GetPlayerObject();
    std::unique_ptr<ClientObjectLink> link = MakeClientObjectLink();

    // A use hint: a mount zone in the record (zone 1 skipped, zone 2 given).
    // The info type is the building type; anything else answers the defaults.
    const struct {
        GameObject* object;
        bool hint;
        int32_t infoKind;
    } rows[] = {
        {&Shared(station), false, 1},
        {&Shared(watchtower), true, 13},
        {&Shared(tower), false, 0},
        {player, false, 0},
    };
    for (const auto& row : rows) {
        const char* name = row.object->GetClassName().c_str();
        EXPECT_EQ(link->BuildingOf(*row.object).HasBuildingHint(), row.hint) << name;
        EXPECT_EQ(link->BuildingOf(*row.object).GetBuildingInfoKind(), row.infoKind) << name;
    }

    // The carried ball's target: shown, kept, dropped; no building, nothing.
    EXPECT_FALSE(station->IsTargetMarked());
    link->BuildingOf(Shared(station)).SetTargetMark(true);
    EXPECT_TRUE(station->IsTargetMarked());
    // The return value reports a change, so marking a building that is already marked gives false
    // and leaves the mark on.
    EXPECT_FALSE(station->SetTargetMark(true)) << "unchanged";
    link->BuildingOf(Shared(station)).SetTargetMark(false);
    EXPECT_FALSE(station->IsTargetMarked());
    // On an object that is no building the call has no effect. The tower is looked at to see that
    // the mark did not land on another building.
    link->BuildingOf(*player).SetTargetMark(true);
    EXPECT_FALSE(tower->IsTargetMarked());

    // The nearby-object scan's building step picks the nearest building
    // with a hint for the player on foot: the watchtower, however far.
    game->SetClientObjects(link.get());
    // From (5, 5) the station is about 7 away, the watchtower about 35 and the tower about 75. The
    // station is nearest but has no hint, so the choice has to filter by hint before it compares
    // distances.
    game->WorldDraw().FindNearestHintBuilding();
    EXPECT_EQ(game->GetUseHintBuilding(), &Shared(watchtower));
    manager->DestroyGameObject(&Shared(watchtower), true);
    // The destruction is carried through with the frame, after which the remembered building must
    // be null and not a pointer to an object that is gone.
    manager->ProcessFrame();
    EXPECT_EQ(game->GetUseHintBuilding(), nullptr) << "watched: a building that goes is forgotten";
    game->WorldDraw().FindNearestHintBuilding();
    EXPECT_EQ(game->GetUseHintBuilding(), nullptr) << "no other building offers a hint";
    // Given back while the link still exists, since the link is destroyed at the end of the test.
    game->SetClientObjects(&clientObjects);
}

}  // namespace
