/*
 * Tests buildings and the manager that groups them: state setters and their notices, deployables,
 * child objects, capture relays, shared benefits and control of the zone. The fixture registers
 * the records, installs a fake source of zone links and empire-wide benefits, and turns watched
 * notices into plain values that tests can compare. Objects hear of each other through notices, so
 * many checks concern which notices are sent, how often and in what order. Some links, such as
 * module terminals to their parent, come about in OnMapLoaded, and deletions are completed by
 * ProcessFrame.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/BuildingManager.h"
#include "knobjects/shared/buildings/BuildingMessages.h"
#include "knobjects/shared/buildings/BuildingZoneData.h"
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"
#include "knobjects/shared/terminals/AncientWeaponRechargeTerminal.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"
#include "knobjects/shared/terminals/MedicalTerminal.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

// Zone data of one zone: links between map ids and empire-wide benefits.
class FakeBuildingZoneData : public BuildingZoneData {
public:
    // Zone 99 has map data of its own and every other zone shares id 1. That lets a test tell
    // links within the same map from links that leave it.
    int32_t GetZoneMapDataId(int32_t zone) const override { return zone == 99 ? 7 : 1; }
    // Returns copies in which a stored zone of -1 is replaced by the zone asked for. The stored
    // records stay as they are, so the same links serve whatever zone is current.
    std::vector<LinkedBuildingRecord> GetLinkedBuildings(int32_t zone,
                                                         int32_t mapId) const override {
        std::vector<LinkedBuildingRecord> out;
        auto it = links.find(mapId);
        if (it != links.end()) {
            for (const LinkedBuildingRecord& record : it->second) {
                out.push_back(record);
                if (out.back().zone == -1) {
                    out.back().zone = zone;
                }
            }
        }
        return out;
    }
    // Just notes the request, so a test can check which records were to be cleared; links and
    // benefits are not touched.
    void ClearBenefits(int32_t zone, int32_t mapId) override { cleared.push_back({zone, mapId}); }
    bool HasEmpireBenefit(int32_t empire, int32_t benefit) const override {
        return empireBenefits.count({empire, benefit}) != 0;
    }
    // Links both ways inside the current zone.
    void Link(int32_t a, int32_t b, uint32_t typeOfB, uint32_t typeOfA) {
        // Each direction carries the type of the building at its far end. Link(11, 12, 12, 1)
        // gives building 11 a neighbour 12 of type 12, and building 12 a neighbour 11 of type 1.
        links[a].push_back({-1, b, typeOfB});
        links[b].push_back({-1, a, typeOfA});
    }

    std::map<int32_t, std::vector<LinkedBuildingRecord>> links;
    std::vector<std::pair<int32_t, int32_t>> cleared;
    // Pairs of empire and benefit number, in that order.
    std::set<std::pair<int32_t, int32_t>> empireBenefits;
};

// Old and new values of every notice with a payload that a test watches.
struct HeardValues {
    uint32_t code;
    // What the two numbers hold depends on the code. For state and hack notices they are the old
    // and new value; for a deployable notice the first is the kind of change and the second stays
    // 0.
    int32_t a;
    int32_t b;
    // Filled by deployable notices alone. Tests compare this pointer and don't follow it, as the
    // object may have been deleted by then.
    GameObject* object;
};

class BuildingTest : public ObjectModelTest {
protected:
    // Facilities take their two module terminals from the first two records here, by name. The
    // "max_deployable" keys in tech_plant and dsp_site name types that have records of their own
    // further down, because limits are stored by type index.
    BuildingTest() {
        manager.AddRecords({
            {"recharge_terminal_weapon_module", {{"type", "recharge_terminal"}}},
            {"medical_terminal_healing_module", {{"type", "medical_terminal"}}},
            {"amp_station",
             {{"type", "building"}, {"basetype", "amp_station"}, {"soi_radius", "100"}}},
            {"tech_plant",
             {{"type", "building"},
              {"basetype", "tech_plant"},
              {"soi_radius", "100"},
              {"max_deployable_type", "spitfire"},
              {"max_deployable_count", "0"},
              {"max_deployable_type3", "boomer"},
              {"max_deployable_count3", "4"}}},
            {"tower_a", {{"type", "building"}, {"basetype", "tower_a"}, {"soi_radius", "50"}}},
            {"spitfire", {{"type", "generic"}}},
            {"boomer", {{"type", "generic"}}},
            {"silo", {{"type", "resource_silo"}}},
            {"capture", {{"type", "capture_terminal"}}},
            {"dsp_site",
             {{"type", "building"},
              {"basetype", "comm_station_dsp"},
              {"soi_radius", "100"},
              {"max_deployable_type0", "mine_zero"},
              {"max_deployable_count0", "0"},
              {"max_deployable_type1", "mine_one"},
              {"max_deployable_type2", "mine_two"},
              {"max_deployable_count2", "7abc"},
              {"max_deployable_type3", "mine_three"},
              {"max_deployable_count3", "x"},
              {"max_deployable_type4", "mine_two"},
              {"max_deployable_count4", "3"},
              {"max_deployable_type31", "mine_last"},
              {"max_deployable_count31", "2"},
              {"max_deployable_type32", "mine_beyond"}}},
            {"mine_zero", {{"type", "generic"}}},
            {"mine_one", {{"type", "generic"}}},
            {"mine_two", {{"type", "generic"}}},
            {"mine_three", {{"type", "generic"}}},
            {"mine_last", {{"type", "generic"}}},
            {"mine_beyond", {{"type", "generic"}}},
            {"VT_Building_west", {{"type", "building"}, {"basetype", "vt_building"}}},
            {"orbital_building_east", {{"type", "building"}, {"basetype", "orbital_building"}}},
            {"redoubt", {{"type", "building"}, {"basetype", "redoubt"}, {"soi_radius", "50"}}},
            {"control_point",
             {{"type", "building"}, {"basetype", "zure_control_point"}, {"soi_radius", "50"}}},
            {"remapped",
             {{"type", "building"},
              {"basetype", "bunker_sm"},
              {"child_remap", "old_door new_door"}}},
            {"tube", {{"type", "respawn_tube"}}},
            {"mainframe", {{"type", "main_terminal"}, {"hackable", "true"}}},
            {"genbase", {{"type", "GS_genbase"}}},
            {"dome", {{"type", "forcedome"}}},
            {"gate", {{"type", "warpgate"}}},
        });
        BuildingZoneData::Install(&zoneData);
        // Runs for each notice on a watched object and code. A code without a case still adds an
        // entry with zeros, so the size of heardValues counts all watched notices.
        watcher.onNotice = [this](GameObjectMessage* message) {
            HeardValues values{message->mCode, 0, 0, nullptr};
            switch (message->mCode) {
                case Building_PowerStateChanged:
                case Building_GeneratorStateChanged:
                case Building_ResourceStateChanged: {
                    auto* m = static_cast<BuildingStateValueMessage*>(message);
                    values.a = m->mOldValue;
                    values.b = m->mNewValue;
                    break;
                }
                case Building_HackStateChanged: {
                    auto* m = static_cast<BuildingHackStateMessage*>(message);
                    values.a = m->mOldEmpire;
                    values.b = m->mNewEmpire;
                    break;
                }
                case Building_DeployablesChanged: {
                    auto* m = static_cast<BuildingDeployableObjectsChangedMessage*>(message);
                    values.object = m->mObject;
                    values.a = m->mChange;
                    break;
                }
                default:
                    break;
            }
            heardValues.push_back(values);
        };
    }
    // The installed pointer refers to a member of this fixture, so it is withdrawn before that
    // member is destroyed and before the base class tears down its objects.
    ~BuildingTest() override { BuildingZoneData::Install(nullptr); }

    // The empire is set before the client attachment. Since the manager doesn't count empire
    // changes of a building without an attachment, the starting empire doesn't enter its
    // per-empire counts. Tests about control of the zone therefore start at 3 and change the
    // empire afterwards.
    Building* MakeBuilding(const std::string& type, uint16_t guid, int32_t empire, int32_t mapId) {
        GameObject* object = manager.Create(type, guid);
        // An ASSERT macro can't be used in a function that returns a value, so a failed creation
        // is reported here and then handled by returning null.
        EXPECT_NE(object, nullptr);
        if (object == nullptr) {
            return nullptr;
        }
        auto* building = static_cast<Building*>(object);
        building->SetEmpire(empire);
        // The building stands in for its own client object, since the tests need some non-null
        // attachment.
        building->SetClientAttachment(building);
        // This id is the one that the zone's link records refer to. Without it the manager can't
        // match a building to its links.
        manager.SetMapObjectId(building, mapId);
        return building;
    }
    void Watch(GameObject* object, uint32_t code) {
        manager.AddObjectObserver(&watcher, object, code);
    }
    // Picks one object's notices out of the shared journal and keeps the order in which they were
    // heard, which the tests on sequence rely on.
    std::vector<uint32_t> JournalCodes(GameObject* subject) const {
        std::vector<uint32_t> codes;
        for (const Heard& heard : journal) {
            if (heard.subject == subject) {
                codes.push_back(heard.code);
            }
        }
        return codes;
    }

    FakeBuildingZoneData zoneData;
    RecordingObserver watcher;
    std::vector<HeardValues> heardValues;
};

TEST_F(BuildingTest, StateSettersSendOnlyChangesWithOldAndNewValues) {
    Building* building = MakeBuilding("amp_station", 100, 0, 1);
    ASSERT_NE(building, nullptr);
    ASSERT_TRUE(building->IsFacility());
    Watch(building, Building_PowerStateChanged);
    Watch(building, Building_GeneratorStateChanged);
    // Both states start at 0, so setting 0 is no change and must stay silent.
    building->SetPowerState(0);
    building->SetGeneratorState(0);
    EXPECT_TRUE(heardValues.empty());
    building->SetPowerState(1);
    // Repeats the value just set, so the two setters together account for exactly two notices.
    building->SetPowerState(1);
    building->SetGeneratorState(2);
    ASSERT_EQ(heardValues.size(), 2u);
    EXPECT_EQ(heardValues[0].code, static_cast<uint32_t>(Building_PowerStateChanged));
    EXPECT_EQ(heardValues[0].a, 0);
    EXPECT_EQ(heardValues[0].b, 1);
    EXPECT_EQ(heardValues[1].code, static_cast<uint32_t>(Building_GeneratorStateChanged));
    EXPECT_EQ(heardValues[1].b, 2);
    EXPECT_EQ(Client(building)->Count(Building_PowerStateChanged), 1);
}

TEST_F(BuildingTest, SpawnAllowedForcedAndModuleMasks) {
    Building* building = MakeBuilding("amp_station", 100, 0, 1);
    ASSERT_NE(building, nullptr);
    // Spawning is allowed from the start, so this changes nothing and sends no notice.
    building->SetSpawnAllowed(true, false);
    EXPECT_EQ(Client(building)->Count(Building_SpawnAllowedChanged), 0);
    building->SetSpawnAllowed(false, false);
    // The value is already false, but the second argument forces a notice all the same, which
    // brings the count to 2.
    building->SetSpawnAllowed(false, true);
    EXPECT_EQ(Client(building)->Count(Building_SpawnAllowedChanged), 2);

    // Modules 8 and 9 are stored and announced but add no bit to the active mask, while module 5
    // adds 1 << 5.
    building->AddZureModule(8, 1000);
    building->AddZureModule(9, 1000);
    EXPECT_EQ(building->GetActiveModuleMask(), 0u);
    building->AddZureModule(5, 1000);
    const uint32_t firstTime = building->GetZureModules().at(5);
    clock.Advance(500);
    // Adding a module that is already present neither renews its stored time nor sends a notice.
    // The count stays at 3, for modules 8, 9 and 5.
    building->AddZureModule(5, 1000);
    EXPECT_EQ(building->GetZureModules().at(5), firstTime);
    EXPECT_EQ(Client(building)->Count(Building_ZureModuleAdded), 3);
    EXPECT_EQ(building->GetActiveModuleMask(), 1u << 5);
    building->RemoveZureModule(5);
    // Removing an absent module is harmless and silent.
    building->RemoveZureModule(5);
    EXPECT_EQ(Client(building)->Count(Building_ZureModuleRemoved), 1);
}

TEST_F(BuildingTest, FacilityMakesModuleTerminalsAndReadsDeployableLimits) {
    Building* building = MakeBuilding("tech_plant", 100, 0, 1);
    ASSERT_NE(building, nullptr);
    ASSERT_NE(building->GetWeaponModuleTerminal(), nullptr);
    ASSERT_NE(building->GetHealingModuleTerminal(), nullptr);
    const auto& limits = building->GetDeployableLimits();
    ASSERT_EQ(limits.size(), 2u);
    // The record's count of 0 for spitfire is read as 10, not as a ban. The boomer's 4 is taken as
    // written.
    EXPECT_EQ(limits.at(static_cast<int32_t>(manager.GetTypeIndex(InternName("spitfire")))), 10);
    EXPECT_EQ(limits.at(static_cast<int32_t>(manager.GetTypeIndex(InternName("boomer")))), 4);
    // The terminals exist from the building's creation, but they become its children when the map
    // has loaded.
    manager.OnMapLoaded();
    EXPECT_EQ(building->GetWeaponModuleTerminal()->GetParent(), building);
    EXPECT_EQ(building->GetHealingModuleTerminal()->GetParent(), building);
}

TEST_F(BuildingTest, EmpireChangeDestroysDeployablesBeforeItsOwnNotice) {
    Building* building = MakeBuilding("tech_plant", 100, 0, 1);
    ASSERT_NE(building, nullptr);
    GameObject* first = manager.Create("spitfire", 200);
    GameObject* second = manager.Create("boomer", 201);
    GameObject* stray = manager.Create("a", 202);
    ASSERT_TRUE(building->AddDeployable(first));
    ASSERT_TRUE(building->AddDeployable(second));
    // An object can be listed once, and a type without a limit in the building's record isn't
    // accepted at all.
    EXPECT_FALSE(building->AddDeployable(first));
    EXPECT_FALSE(building->AddDeployable(stray));
    // Drops the notices of creation and adding, so that index 0 below is the first one caused by
    // the change of empire.
    journal.clear();
    building->SetEmpire(1);
    const std::vector<uint32_t> codes = JournalCodes(building);
    // Other notices may follow the first three, so the check sets a lower bound. It also protects
    // the three indexes used next.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes[0], static_cast<uint32_t>(Building_DeployablesChanged));
    EXPECT_EQ(codes[1], static_cast<uint32_t>(Building_DeployablesChanged));
    // The building's own notice comes last, so whoever hears of the new empire finds the old
    // deployables already released.
    EXPECT_EQ(codes[2], static_cast<uint32_t>(GameObject_EmpireChanged));
    // The objects are marked for destruction but still exist, which is why they can be asked here.
    // ProcessFrame at the end completes their deletion.
    EXPECT_TRUE(first->IsBeingDestroyed());
    EXPECT_TRUE(second->IsBeingDestroyed());
    EXPECT_FALSE(stray->IsBeingDestroyed());
    EXPECT_EQ(building->GetDeployableCount(static_cast<int32_t>(first->GetObjectClassId())), 0);
    manager.ProcessFrame();
}

TEST_F(BuildingTest, DestroyedDeployableIsReleasedOnce) {
    Building* building = MakeBuilding("tech_plant", 100, 0, 1);
    ASSERT_NE(building, nullptr);
    GameObject* mine = manager.Create("boomer", 200);
    ASSERT_TRUE(building->AddDeployable(mine));
    Watch(building, Building_DeployablesChanged);
    manager.DestroyGameObject(mine, true);
    manager.ProcessFrame();
    // Destroying the object and then completing its deletion must add up to one release notice,
    // not two.
    ASSERT_EQ(heardValues.size(), 1u);
    EXPECT_EQ(heardValues[0].object, mine);
    EXPECT_EQ(heardValues[0].a, 1);
    // The type index is looked up by name, because the deployable itself must not be used after
    // ProcessFrame.
    EXPECT_EQ(building->GetDeployableCount(
                  static_cast<int32_t>(manager.GetTypeIndex(InternName("boomer")))),
              0);
}

TEST_F(BuildingTest, CaptureTerminalChangeIsRelayedByItsBuilding) {
    Building* building = MakeBuilding("amp_station", 100, 0, 1);
    ASSERT_NE(building, nullptr);
    auto* terminal = static_cast<CaptureTerminal*>(manager.Create("capture", 150));
    ASSERT_NE(terminal, nullptr);
    terminal->SetEmpire(0);
    building->AddChild(terminal, 0);
    ASSERT_TRUE(building->HasCaptureTerminal());
    // Under a facility the outside bit stays clear; the tower test below shows the opposite.
    EXPECT_EQ(terminal->GetCaptureFlags() & CaptureTerminal::kOutsideFacilityBit, 0u);
    Watch(building, Building_HackStateChanged);
    EXPECT_FALSE(building->IsBeingCaptured());

    terminal->SetCapturingEmpireFromAttribute((2u << 16) | 30u);  // empire 1, 3 s
    ASSERT_EQ(heardValues.size(), 1u);
    // The old value 3 means that nobody was capturing before.
    EXPECT_EQ(heardValues[0].a, 3);
    EXPECT_EQ(heardValues[0].b, 1);
    EXPECT_TRUE(building->IsBeingCaptured());
    EXPECT_EQ(building->GetCapturingEmpire(), 1);
    EXPECT_EQ(terminal->GetTimeRemaining(), 3000u);

    clock.Advance(1000);
    terminal->SetCapturingEmpire(1, 5000, 0, false);
    // The same empire with a new time moves the terminal's end time, but the building relays
    // nothing, as the capturing empire is unchanged.
    EXPECT_EQ(heardValues.size(), 1u);
    EXPECT_EQ(terminal->GetTimeRemaining(), 5000u);
    clock.Advance(6000);
    // 6000 ms have passed on a 5000 ms capture. The time left is unsigned, so it must stop at 0
    // and not wrap round to a huge number.
    EXPECT_EQ(terminal->GetTimeRemaining(), 0u);

    building->RemoveChild(terminal);
    EXPECT_FALSE(building->HasCaptureTerminal());
    // The capture ends after the terminal has left the building, so this change is no longer
    // relayed.
    terminal->SetCapturingEmpire(3, 0, 0, false);
    EXPECT_EQ(heardValues.size(), 1u);
}

TEST_F(BuildingTest, CaptureTerminalInTowerKeepsItsEmpireAndWritesNoBit) {
    Building* tower = MakeBuilding("tower_a", 100, 1, 1);
    ASSERT_NE(tower, nullptr);
    auto* terminal = static_cast<CaptureTerminal*>(manager.Create("capture", 150));
    terminal->SetEmpire(2);
    // Adding the terminal to a tower sets the outside bit and leaves the terminal at empire 2,
    // although the tower belongs to empire 1.
    tower->AddChild(terminal, 0);
    EXPECT_NE(terminal->GetCaptureFlags() & CaptureTerminal::kOutsideFacilityBit, 0u);
    EXPECT_EQ(terminal->GetEmpire(), 2);
}

// Level as a share of the maximum, and the step it shows.
struct SiloStepRow {
    // An amount handed to SetResourceLevel as it is. With the facility's maximum of 1000, one step
    // is worth 100.
    float level;
    int32_t step;
};

TEST_F(BuildingTest, SiloStartsFullAndStepsTruncate) {
    Building* building = MakeBuilding("amp_station", 100, 0, 1);
    ASSERT_NE(building, nullptr);
    auto* silo = static_cast<BuildingResourceSilo*>(manager.Create("silo", 150));
    ASSERT_NE(silo, nullptr);
    // Joining a facility gives the silo its maximum and fills it to 1000.
    building->AddChild(silo, 0);
    EXPECT_EQ(building->GetResourceSilo(), silo);
    EXPECT_EQ(silo->GetResourceLevel(), 1000.0f);
    EXPECT_EQ(silo->GetResourceStep(), 10);
    const std::vector<uint32_t> codes = Client(silo)->Codes();
    std::vector<uint32_t> resourceCodes;
    for (uint32_t code : codes) {
        // Keeps the resource notices alone, since the creation and attachment of the silo may send
        // others.
        if (code >= Vehicle_ResourceStepChanged && code <= Vehicle_ResourceEmpty) {
            resourceCodes.push_back(code);
        }
    }
    EXPECT_EQ(resourceCodes, (std::vector<uint32_t>{77, 76, 75}));

    // 250 is 2.5 steps and truncates to 2. An amount of 5 would truncate to 0 but shows 1, so that
    // a silo with something in it doesn't look empty. -4 is raised to 0, and 2000 is cut to 1000,
    // which is step 10.
    for (const SiloStepRow& row : std::vector<SiloStepRow>{
             {5.0f, 1}, {250.0f, 2}, {350.0f, 3}, {0.0f, 0}, {-4.0f, 0}, {2000.0f, 10}}) {
        silo->SetResourceLevel(row.level);
        EXPECT_EQ(silo->GetResourceStep(), row.step) << row.level;
    }
    EXPECT_EQ(silo->GetResourceLevel(), 1000.0f);

    // With bit 9 in the building's module mask the level can't fall, so 500 is refused and 1000
    // stays. Rises still go through, as 500 to 600 shows below.
    building->SetModuleMask(1u << 9);
    silo->SetResourceLevel(500.0f);
    EXPECT_EQ(silo->GetResourceLevel(), 1000.0f);
    building->SetModuleMask(0);
    // Lowers the level while the mask is empty, to leave room for the rise tested next.
    silo->SetResourceLevel(500.0f);
    building->SetModuleMask(1u << 9);
    silo->SetResourceLevel(600.0f);
    EXPECT_EQ(silo->GetResourceLevel(), 600.0f);
}

TEST_F(BuildingTest, SiloWithoutMaximumNeverDivides) {
    Building* tower = MakeBuilding("tower_a", 100, 0, 1);
    ASSERT_NE(tower, nullptr);
    auto* silo = static_cast<BuildingResourceSilo*>(manager.Create("silo", 150));
    tower->AddChild(silo, 0);
    silo->SetResourceLevel(50.0f);
    // The silo gets no maximum from a tower, so 50 is clamped to 0. The step must be 0 without
    // dividing the level by that maximum.
    EXPECT_EQ(silo->GetResourceLevel(), 0.0f);
    EXPECT_EQ(silo->GetResourceStep(), 0);
}

TEST_F(BuildingTest, ModuleTerminalsServeTheBuildingAndFollowIt) {
    Building* building = MakeBuilding("amp_station", 100, 0, 1);
    ASSERT_NE(building, nullptr);
    // The dynamic casts check the real class behind the general pointer. They give null if the
    // wrong kind of terminal was made.
    auto* weapon =
        dynamic_cast<AncientWeaponRechargeTerminal*>(building->GetWeaponModuleTerminal());
    auto* healing = dynamic_cast<MedicalTerminal*>(building->GetHealingModuleTerminal());
    ASSERT_TRUE(weapon && healing);
    EXPECT_EQ(weapon->GetAggregateOwner(), building);
    EXPECT_EQ(healing->GetAggregateOwner(), building);
    EXPECT_TRUE(weapon->TestFlag(GameObject::kFlagAuxState));
    EXPECT_TRUE(healing->TestFlag(GameObject::kFlagAuxState));
    // The terminals aren't children yet, so the building itself has to pass its position on to
    // them.
    building->SetPosition({5.0f, 6.0f, 7.0f});
    EXPECT_EQ(weapon->GetPosition(), (Vector3d{5.0f, 6.0f, 7.0f}));
    EXPECT_EQ(healing->GetPosition(), (Vector3d{5.0f, 6.0f, 7.0f}));
    // An unchanged position is still handed on.
    healing->SetPosition({0.0f, 0.0f, 0.0f});
    // The building already stands at these coordinates. If it returned early on an equal position,
    // the healing terminal would be left at the origin.
    building->SetPosition({5.0f, 6.0f, 7.0f});
    EXPECT_EQ(healing->GetPosition(), (Vector3d{5.0f, 6.0f, 7.0f}));

    // Once the map has loaded both hang under the building and take its empire.
    manager.OnMapLoaded();
    EXPECT_EQ(weapon->GetParent(), building);
    EXPECT_EQ(healing->GetParent(), building);
    // Now that both terminals are children, one change of empire on the building reaches them too.
    building->SetEmpire(2);
    EXPECT_EQ(weapon->GetEmpire(), 2);
    EXPECT_EQ(healing->GetEmpire(), 2);
    // A deleted module terminal is let go.
    manager.DestroyGameObject(weapon, true);
    manager.ProcessFrame();
    EXPECT_EQ(building->GetWeaponModuleTerminal(), nullptr);
    // With the weapon terminal gone, moving the building has to skip that pointer and still carry
    // the healing terminal along.
    building->SetPosition({1.0f, 1.0f, 1.0f});
    EXPECT_EQ(healing->GetPosition(), (Vector3d{1.0f, 1.0f, 1.0f}));
}

TEST_F(BuildingTest, TheNearestForceDomeWithinReachIsFoundWhenTheMapHasLoaded) {
    GameObject* far = manager.Create("dome", 150);
    GameObject* near = manager.Create("dome", 151);
    GameObject* nearer = manager.Create("dome", 152);
    ASSERT_TRUE(far && near && nearer);
    Building* building = MakeBuilding("amp_station", 100, 0, 1);
    Building* tower = MakeBuilding("tower_a", 101, 0, 2);
    ASSERT_TRUE(building && tower);
    // From the building, which isn't moved, the domes are 301, 250 and 200 away. The third wins
    // although it was created last.
    far->SetPosition({301.0f, 0.0f, 0.0f});
    near->SetPosition({0.0f, 250.0f, 0.0f});
    nearer->SetPosition({0.0f, 0.0f, 200.0f});
    // No dome is looked for before the map has loaded.
    EXPECT_EQ(building->GetForceDome(), nullptr);
    manager.OnMapLoaded();
    EXPECT_EQ(building->GetForceDome(), nearer);
    // Only facilities look for a dome, and only once.
    EXPECT_EQ(tower->GetForceDome(), nullptr);
    // The dome is now 1000 away and another is nearer, yet the second OnMapLoaded keeps the first
    // choice.
    nearer->SetPosition({1000.0f, 0.0f, 0.0f});
    manager.OnMapLoaded();
    EXPECT_EQ(building->GetForceDome(), nearer);
    // The building must drop its pointer when the dome is deleted, or it would keep a dangling
    // one.
    manager.DestroyGameObject(nearer, true);
    manager.ProcessFrame();
    EXPECT_EQ(building->GetForceDome(), nullptr);
}

TEST_F(BuildingTest, DeployableLimitsReadEverySuffixUpTo31) {
    Building* building = MakeBuilding("dsp_site", 100, 0, 1);
    ASSERT_NE(building, nullptr);
    // Limits are keyed by the index a type has in the manager, so the test asks for that index by
    // name instead of writing numbers down.
    auto number = [this](const char* name) {
        return static_cast<int32_t>(manager.GetTypeIndex(InternName(name)));
    };
    // Suffixes 0 and 31 are the ends of the accepted range. The type with suffix 32 is missing
    // from this map, so the comparison fails if it is read.
    const std::map<int32_t, int32_t> expected = {
        {number("mine_zero"), 10},   // a count of 0 means 10
        {number("mine_one"), 10},    // no count key
        {number("mine_two"), 7},     // leading digits; the later entry of the type is ignored
        {number("mine_three"), 10},  // no digits at all
        {number("mine_last"), 2},
    };
    EXPECT_EQ(building->GetDeployableLimits(), expected);
    // Every limited type has an object list from the start, even while it is empty, so the two
    // maps have the same number of entries.
    EXPECT_EQ(building->GetDeployables().size(), expected.size());
    for (const auto& [type, objects] : building->GetDeployables()) {
        EXPECT_TRUE(objects.empty()) << type;
    }
    EXPECT_TRUE(MakeBuilding("tower_a", 101, 0, 2)->GetDeployableLimits().empty());
}

TEST_F(BuildingTest, KindsAndFlagsOfTheBuildingTypes) {
    struct Row {
        const char* name;
        int32_t type;
        bool facility;
        bool zure;
        bool tower;
        uint32_t ownBenefit;
        uint32_t nameBits;
    };
    const Row rows[] = {
        {"amp_station", 1, true, false, false, Building::kAmpStationBenefit, 0},
        {"tech_plant", 4, true, false, false, Building::kTechPlantBenefit, 0},
        {"dsp_site", 5, true, false, false, Building::kDspBenefit, 0},
        {"tower_a", 12, false, false, true, 0, 0},
        {"redoubt", 50, false, true, false, 0, 0},
        {"control_point", 47, false, true, false, 0, 0},
        {"VT_Building_west", 17, false, false, false, 0, Building::kVtBuildingBit},
        {"orbital_building_east", 6, false, false, false, 0, Building::kOrbitalBuildingBit},
    };
    uint16_t guid = 100;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Raised before use, so the ids run from 101. The same number serves as the map id, which
        // keeps that unique as well.
        ++guid;
        Building* building = MakeBuilding(row.name, guid, 0, guid);
        ASSERT_NE(building, nullptr);
        EXPECT_EQ(building->GetBuildingType(), row.type);
        EXPECT_EQ(building->IsFacility(), row.facility);
        EXPECT_EQ(building->IsZureFacility(), row.zure);
        EXPECT_EQ(building->IsTower(), row.tower);
        EXPECT_EQ(building->GetOwnBenefitBit(), row.ownBenefit);
        EXPECT_EQ(building->GetBuildingFlags(), Building::kSpawnAllowedBit | row.nameBits);
        // Module terminals exist for facilities alone, so the facility column predicts them.
        EXPECT_EQ(building->GetWeaponModuleTerminal() != nullptr, row.facility);
    }
    // Built by hand with null and 0, without a record behind it. Questions about its type must
    // still be answered, with no benefit bit and no facility.
    Building bare(nullptr, 0);
    EXPECT_EQ(bare.GetOwnBenefitBit(), 0u);
    EXPECT_FALSE(bare.IsFacility());
}

TEST_F(BuildingTest, ChildRemapNamesTheSubstitute) {
    Building* building = MakeBuilding("remapped", 100, 0, 1);
    ASSERT_NE(building, nullptr);
    EXPECT_STREQ(building->TranslateName(InternName("old_door")).c_str(), "new_door");
    // A name without a remap is returned as it came.
    EXPECT_STREQ(building->TranslateName(InternName("window")).c_str(), "window");
}

TEST_F(BuildingTest, ChildrenAreLinkedByKindAndTakeTheBuildingsEmpire) {
    Building* building = MakeBuilding("amp_station", 100, 1, 1);
    ASSERT_NE(building, nullptr);
    GameObject* first = manager.Create("tube", 150);
    GameObject* second = manager.Create("tube", 151);
    GameObject* third = manager.Create("tube", 152);
    GameObject* mainframe = manager.Create("mainframe", 153);
    GameObject* generator = manager.Create("genbase", 154);
    GameObject* plain = manager.Create("a", 155);
    ASSERT_TRUE(first && second && third && mainframe && generator && plain);
    uint32_t slot = 10;
    for (GameObject* child : {first, second, third, mainframe, generator, plain}) {
        // Empire 2 differs from the building's 1, so the check after AddChild shows that the child
        // was changed by joining.
        child->SetEmpire(2);
        building->AddChild(child, slot++);
        EXPECT_EQ(child->GetEmpire(), 1);
    }
    EXPECT_EQ(building->GetSpawnTubes(), (std::vector<GameObject*>{first, second, third}));
    EXPECT_EQ(building->GetMainTerminal(), mainframe);
    EXPECT_EQ(building->GetGeneratorBase(), generator);

    EXPECT_TRUE(building->HasUsableSpawnTube());
    // A building with tubes can still have no usable one, which is the case once this flag is set
    // on all three.
    for (GameObject* tube : {first, second, third}) {
        tube->AssignFlag(GameObject::kFlag16, true);
    }
    EXPECT_FALSE(building->HasUsableSpawnTube());
    building->RemoveChild(second);
    // Removing the middle tube keeps the others in the order they were added.
    EXPECT_EQ(building->GetSpawnTubes(), (std::vector<GameObject*>{first, third}));

    // The main terminal counts as hacked only while the building has power.
    EXPECT_FALSE(building->IsMainTerminalHacked());
    mainframe->SetHacked(0, nullptr, -1.0f, 0, 1);
    EXPECT_TRUE(building->IsMainTerminalHackedWith(1));
    EXPECT_TRUE(building->IsMainTerminalHacked());
    // The terminal itself is still hacked. The answer changes because power state 1 means the
    // building has no power.
    building->SetPowerState(1);
    EXPECT_FALSE(building->IsMainTerminalHacked());
    building->SetPowerState(0);

    building->RemoveChild(mainframe);
    building->RemoveChild(generator);
    EXPECT_EQ(building->GetMainTerminal(), nullptr);
    EXPECT_EQ(building->GetGeneratorBase(), nullptr);
    // With the terminal detached the hack test has no object to ask and must answer false.
    EXPECT_FALSE(building->IsMainTerminalHacked());
}

TEST_F(BuildingTest, DensitiesOutfitDomeAndOtherStateNotices) {
    Building* building = MakeBuilding("amp_station", 100, 0, 1);
    ASSERT_NE(building, nullptr);
    std::vector<std::vector<int32_t>> densities;
    RecordingObserver densityWatcher;
    densityWatcher.onNotice = [&densities](GameObjectMessage* message) {
        auto* m = static_cast<BuildingDensityLevelMessage*>(message);
        densities.push_back(
            {static_cast<int32_t>(m->mCode), m->mEmpire, m->mOldLevel, m->mNewLevel});
    };
    manager.AddObjectObserver(&densityWatcher, building, Building_FriendlyDensityChanged);
    manager.AddObjectObserver(&densityWatcher, building, Building_EnemyDensityChanged);
    building->SetFriendlyDensity(2, 4);
    building->SetFriendlyDensity(2, 4);
    building->SetFriendlyDensity(3, 4);  // no such empire
    building->SetEnemyDensity(-1, 4);    // no such empire
    building->SetEnemyDensity(0, 9);
    // Of the five calls two are announced: the repeated value and the empires 3 and -1 send
    // nothing. The entries read as code, empire, old level and new level.
    EXPECT_EQ(densities, (std::vector<std::vector<int32_t>>{{245, 2, 0, 4}, {246, 0, 0, 9}}));
    EXPECT_EQ(building->GetFriendlyDensity(2), 4);
    EXPECT_EQ(building->GetEnemyDensity(0), 9);

    std::vector<int32_t> domeBytes;
    RecordingObserver domeWatcher;
    domeWatcher.onNotice = [&domeBytes, building](GameObjectMessage* message) {
        domeBytes.push_back(static_cast<BuildingForceDomeStateMessage*>(message)->mQuiet);
        // Asks the building during delivery, which shows that the new dome state is stored before
        // the notice goes out.
        domeBytes.push_back(building->IsForceDomeUp() ? 1 : 0);
    };
    manager.AddObjectObserver(&domeWatcher, building, Building_ForceDomeChanged);
    EXPECT_TRUE(building->SetForceDomeState(true, true));
    // The result tells whether the state changed. A different second argument alone is no change,
    // so this call returns false and sends nothing.
    EXPECT_FALSE(building->SetForceDomeState(true, false));
    EXPECT_TRUE(building->SetForceDomeState(false, false));
    // Two notices with two numbers each: the quiet byte, then whether the dome was up.
    EXPECT_EQ(domeBytes, (std::vector<int32_t>{1, 1, 0, 0}));

    building->SetOwnerOutfitValue(77);
    building->SetOwnerOutfitId(5);
    EXPECT_EQ(building->GetOwnerOutfitValue(), 77);
    building->SetOwnerOutfitId(5);
    // Id 0 means no owner and also wipes the value 77. The notices counted below are the ones for
    // id 5 and for id 0; setting the value or repeating the id adds none.
    building->SetOwnerOutfitId(0);
    EXPECT_EQ(building->GetOwnerOutfitValue(), 0);
    building->SetStatusValue(3);
    // From here on each setter is called twice with the same value, and the counts below must all
    // be 1.
    building->SetStatusValue(3);
    building->SetBarrierRaised(true);
    building->SetBarrierRaised(true);
    EXPECT_NE(building->GetBuildingFlags() & Building::kBarrierBit, 0u);
    building->SetBuildingName(u"Hollow Gate");
    building->SetBuildingName(u"Hollow Gate");
    building->SetBenefitFlags(3);
    building->SetBenefitFlags(3);
    building->SetLinkedModuleMask(4);
    building->SetLinkedModuleMask(4);
    RecordingObserver* client = Client(building);
    EXPECT_EQ(client->Count(Building_OwnerOutfitChanged), 2);
    EXPECT_EQ(client->Count(Building_StatusValueChanged), 1);
    EXPECT_EQ(client->Count(Building_Flag6Changed), 1);
    EXPECT_EQ(client->Count(Building_NameChanged), 1);
    EXPECT_EQ(client->Count(Building_BenefitFlagsChanged), 1);
    EXPECT_EQ(client->Count(Building_LinkedModuleMaskChanged), 1);
    // These observers are locals that end with the test, while the building lives on until the
    // fixture is torn down.
    manager.RemoveObjectObserver(&densityWatcher, building, Building_FriendlyDensityChanged);
    manager.RemoveObjectObserver(&densityWatcher, building, Building_EnemyDensityChanged);
    manager.RemoveObjectObserver(&domeWatcher, building, Building_ForceDomeChanged);
}

TEST_F(BuildingTest, BenefitTestsWeighTheLocalBitsTheHackAndTheEmpireList) {
    Building* building = MakeBuilding("amp_station", 100, 0, 1);
    GameObject* mainframe = manager.Create("mainframe", 150);
    ASSERT_TRUE(building && mainframe);
    building->AddChild(mainframe, 5);
    struct Row {
        uint32_t flags;
        int32_t empire;
        bool hacked;
        bool checkHack;
        bool empireWide;
        bool result;
        bool onlyEmpireWide;
    };
    // The columns are local flags, empire asking, hacked, hack checked, empire-wide benefit held,
    // expected result, and whether the empire-wide list alone gave it.
    const Row rows[] = {
        {1, 0, false, true, false, true, false},   // the local bit
        {1, 1, false, true, false, false, false},  // another empire never
        {1, 1, false, true, true, false, false},   // not even with its empire-wide benefit
        {0, 0, false, true, false, false, false},
        {0, 0, false, true, true, true, true},    // the empire-wide list alone
        {1, 0, true, true, false, false, false},  // a hacked main terminal blocks the local bit
        {1, 0, true, false, false, true, false},  // unless the hack is not asked about
        {1, 0, true, true, true, true, false},    // the list still holds; the bit is there
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.flags << row.empire << row.hacked << row.checkHack << row.empireWide);
        building->SetBenefitFlags(row.flags);
        zoneData.empireBenefits.clear();
        if (row.empireWide) {
            zoneData.empireBenefits.insert({row.empire, 1});
        }
        if (row.hacked) {
            mainframe->SetHacked(1, nullptr, -1.0f, 0, 1);
        } else {
            mainframe->SetHacked(1, nullptr, -1.0f, 0, 0);
        }
        // Starts as the opposite of the expected answer, so the check fails if the function leaves
        // the variable unwritten.
        bool onlyEmpireWide = !row.onlyEmpireWide;
        EXPECT_EQ(building->HasAmpBenefit(row.empire, row.checkHack, &onlyEmpireWide), row.result);
        EXPECT_EQ(onlyEmpireWide, row.onlyEmpireWide);
        // The third argument is optional: null must be accepted and must not alter the result.
        EXPECT_EQ(building->HasAmpBenefit(row.empire, row.checkHack, nullptr), row.result);
    }
    // Each twin asks its own bit and its own empire-wide number.
    zoneData.empireBenefits.clear();
    mainframe->SetHacked(1, nullptr, -1.0f, 0, 0);
    building->SetBenefitFlags(Building::kCommStationBenefit | Building::kCryoFacilityBenefit);
    EXPECT_TRUE(building->HasCommBenefit(0, true, nullptr));
    EXPECT_TRUE(building->HasCryoFacilityBenefit(0, true, nullptr));
    EXPECT_FALSE(building->HasTechPlantBenefit(0, true, nullptr));
    EXPECT_FALSE(building->HasDspBenefit(0, true, nullptr));
    // The empire-wide list uses numbers of its own, not the bits of the local flags: 1 for amp, 4
    // for dsp and 5 for the tech plant.
    zoneData.empireBenefits.insert({0, 5});
    EXPECT_TRUE(building->HasTechPlantBenefit(0, true, nullptr));
    zoneData.empireBenefits.insert({0, 4});
    EXPECT_TRUE(building->HasDspBenefit(0, true, nullptr));
    // The building has no local dsp bit at this point, so this true comes from the empire-wide
    // entry for its own empire 0.
    EXPECT_TRUE(building->HasOwnDspBenefit(true));
    zoneData.empireBenefits.clear();
    EXPECT_FALSE(building->HasOwnDspBenefit(false));
    building->SetBenefitFlags(Building::kDspBenefit);
    EXPECT_TRUE(building->HasOwnDspBenefit(true));
    // As with the other benefits, a hack blocks the local bit when it is asked about, and is
    // ignored when the argument is false.
    mainframe->SetHacked(1, nullptr, -1.0f, 0, 1);
    EXPECT_FALSE(building->HasOwnDspBenefit(true));
    EXPECT_TRUE(building->HasOwnDspBenefit(false));
}

// A facility whose healing module terminal has no record.
class BuildingWithoutHealingModuleTest : public ObjectModelTest {
protected:
    // The record for the healing module terminal is left out on purpose, and a dome is present
    // that the building could otherwise find.
    BuildingWithoutHealingModuleTest() {
        manager.AddRecords({
            {"recharge_terminal_weapon_module", {{"type", "recharge_terminal"}}},
            {"amp_station", {{"type", "building"}, {"basetype", "amp_station"}}},
            {"dome", {{"type", "forcedome"}}},
        });
    }
};

TEST_F(BuildingWithoutHealingModuleTest, TheFacilityStandsWithoutTheMapLoadedStep) {
    GameObject* dome = manager.Create("dome", 150);
    ASSERT_NE(dome, nullptr);
    auto* building = static_cast<Building*>(manager.Create("amp_station", 100));
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->GetHealingModuleTerminal(), nullptr);
    GameObject* weapon = building->GetWeaponModuleTerminal();
    ASSERT_NE(weapon, nullptr);
    manager.OnMapLoaded();
    // With one module terminal missing, the whole step is skipped: neither the search for a dome
    // nor the parenting of the weapon terminal takes place.
    EXPECT_EQ(building->GetForceDome(), nullptr);
    EXPECT_EQ(weapon->GetParent(), nullptr);
}

class BuildingManagerTest : public BuildingTest {
protected:
    // Bound while the fixture is built, after the base class has set up the manager it refers to.
    BuildingManager& buildings = *manager.GetBuildingManager();
};

TEST_F(BuildingManagerTest, LinkedFacilitiesShareBenefitsThroughATowerUntilItLosesPower) {
    Building* amp = MakeBuilding("amp_station", 100, 0, 11);
    Building* tower = MakeBuilding("tower_a", 101, 0, 12);
    Building* tech = MakeBuilding("tech_plant", 102, 0, 13);
    Building* gate = MakeBuilding("tower_a", 103, 0, 14);
    ASSERT_TRUE(amp && tower && tech && gate);
    EXPECT_EQ(buildings.GetBuildings().size(), 4u);
    EXPECT_EQ(buildings.GetFacilityCount(), 2);
    // Forms the chain 11 - 12 - 13 - 14. The last link carries type 8, which marks a warpgate,
    // although the building made for id 14 is a tower.
    zoneData.Link(11, 12, 12, 1);
    zoneData.Link(12, 13, 4, 12);
    zoneData.Link(13, 14, 8, 4);  // a warpgate record never joins
    tech->AddZureModule(3, 1000);

    buildings.RecomputeLinkGroups();
    // The amp station brings 1 and the tech plant 16, so the whole group has 1 | 16 = 17. The
    // tower adds nothing of its own but passes both on.
    EXPECT_EQ(amp->GetBenefitFlags(), 17u);
    EXPECT_EQ(tech->GetBenefitFlags(), 17u);
    EXPECT_EQ(tower->GetBenefitFlags(), 17u);
    // The link to this building is recorded as type 8, so it stays outside the group and gets no
    // benefits.
    EXPECT_EQ(gate->GetBenefitFlags(), 0u);
    EXPECT_EQ(amp->GetLinkGroup(), tech->GetLinkGroup());
    // The module was added to the tech plant, three buildings along the chain, and its bit 3 shows
    // up here through the group.
    EXPECT_EQ(amp->GetModuleMask(), 1u << 3);
    EXPECT_EQ(amp->GetLinkedModuleMask(), 1u << 3);

    tower->SetPowerState(1);
    // The regrouping is asked for by hand because this test doesn't load the map, and power
    // changes aren't watched before that.
    buildings.RecomputeLinkGroups();
    EXPECT_EQ(amp->GetBenefitFlags(), 1u);
    EXPECT_EQ(tech->GetBenefitFlags(), 16u);
    EXPECT_NE(amp->GetLinkGroup(), tech->GetLinkGroup());

    tower->SetPowerState(0);
    // A change of empire regroups by itself, so no call to RecomputeLinkGroups is needed here.
    tower->SetEmpire(1);  // another empire's tower breaks the chain too
    EXPECT_EQ(amp->GetBenefitFlags(), 1u);
    EXPECT_EQ(tech->GetBenefitFlags(), 16u);
}

TEST_F(BuildingManagerTest, ControlOfTheZoneMovesAndResetStartsOver) {
    Building* only = MakeBuilding("amp_station", 100, 3, 11);
    ASSERT_NE(only, nullptr);
    RecordingObserver game;
    manager.AddCodeObserver(&game, Game_BuildingsChanged);
    only->SetEmpire(0);
    // There is just one facility, so whoever takes it holds all of them and controls the zone at
    // once.
    EXPECT_EQ(buildings.GetControllingEmpire(), 0);
    EXPECT_EQ(game.Count(Game_BuildingsChanged), 1);
    only->SetEmpire(1);
    EXPECT_EQ(buildings.GetControllingEmpire(), 1);
    EXPECT_EQ(buildings.GetPreviousControllingEmpire(), 0);
    EXPECT_EQ(game.Count(Game_BuildingsChanged), 2);
    EXPECT_EQ(buildings.GetEmpireFacilityCount(1), 1);

    // Empties the manager's lists and counts and sets control back to 3. The building object
    // itself is not destroyed by this.
    buildings.Reset();
    EXPECT_TRUE(buildings.GetBuildings().empty());
    EXPECT_EQ(buildings.GetFacilityCount(), 0);
    EXPECT_EQ(buildings.GetEmpireFacilityCount(1), 0);
    EXPECT_EQ(buildings.GetControllingEmpire(), 3);
    Building* next = MakeBuilding("amp_station", 101, 3, 12);
    EXPECT_EQ(buildings.GetBuildings().size(), 1u);
    EXPECT_EQ(buildings.GetBuildings()[0], next);
    manager.RemoveCodeObserver(&game, Game_BuildingsChanged);
}

TEST_F(BuildingManagerTest, NearestBuildingAndBenefitBuilding) {
    Building* neutral = MakeBuilding("amp_station", 100, 3, 11);
    Building* ours = MakeBuilding("tech_plant", 101, 0, 12);
    ASSERT_TRUE(neutral && ours);
    neutral->SetPosition({10.0f, 0.0f, 0.0f});
    ours->SetPosition({500.0f, 0.0f, 0.0f});
    EXPECT_EQ(buildings.FindNearestBuilding({0, 0, 0}, 3, false, false), neutral);
    EXPECT_EQ(buildings.FindNearestBuilding({600, 0, 0}, 3, false, false), ours);
    // With the last argument set, the building held by empire 0 is passed over, and the neutral
    // one is returned although it is much farther away.
    EXPECT_EQ(buildings.FindNearestBuilding({600, 0, 0}, 3, false, true), neutral);
    // No building meets these conditions, and the result is null instead of a poorer match.
    EXPECT_EQ(buildings.FindNearestBuilding({0, 0, 0}, 0, true, false), nullptr);

    auto* silo = static_cast<BuildingResourceSilo*>(manager.Create("silo", 150));
    ours->AddChild(silo, 0);
    // The local benefit bits are empty until the groups are computed, so this must come before the
    // searches.
    buildings.RecomputeLinkGroups();
    GameObject* soldier = manager.Create("a", 300);
    soldier->SetEmpire(0);
    // 20 and 30 units off the building, about 36 in all, which is well within its radius of 100.
    soldier->SetPosition({520.0f, 30.0f, 0.0f});
    bool inside = false;
    bool hasBenefit = false;
    bool onlyEmpireWide = true;
    EXPECT_EQ(buildings.FindBenefitBuilding(soldier, inside, hasBenefit,
                                            BuildingManager::kTechPlantBenefit, &onlyEmpireWide),
              ours);
    EXPECT_TRUE(inside);
    EXPECT_TRUE(hasBenefit);
    EXPECT_FALSE(onlyEmpireWide);
    EXPECT_EQ(buildings.FindBenefitBuilding(soldier, inside, hasBenefit,
                                            BuildingManager::kAmpBenefit, &onlyEmpireWide),
              ours);
    // The building is still returned when it lacks the benefit asked for, so callers must look at
    // hasBenefit and not just at the pointer.
    EXPECT_FALSE(hasBenefit);
    zoneData.empireBenefits.insert({0, 1});
    buildings.FindBenefitBuilding(soldier, inside, hasBenefit, BuildingManager::kAmpBenefit,
                                  &onlyEmpireWide);
    EXPECT_TRUE(hasBenefit);
    EXPECT_TRUE(onlyEmpireWide);

    // Now 300 units away and outside the radius of 100. The building is still found, but inside
    // and hasBenefit both turn false.
    soldier->SetPosition({800.0f, 0.0f, 0.0f});
    EXPECT_EQ(buildings.FindBenefitBuilding(soldier, inside, hasBenefit,
                                            BuildingManager::kTechPlantBenefit, nullptr),
              ours);
    EXPECT_FALSE(inside);
    EXPECT_FALSE(hasBenefit);
}

TEST_F(BuildingManagerTest, OneEmpireLosesTheZoneAtTheFirstLossAndAnotherGainsItAtTheLast) {
    Building* first = MakeBuilding("amp_station", 100, 3, 11);
    Building* second = MakeBuilding("tech_plant", 101, 3, 12);
    Building* tower = MakeBuilding("tower_a", 102, 3, 13);
    ASSERT_TRUE(first && second && tower);
    RecordingObserver game;
    manager.AddCodeObserver(&game, Game_BuildingsChanged);
    first->SetEmpire(0);
    // Empire 0 holds one of two facilities. Control needs all of them, so the zone remains
    // neutral.
    EXPECT_EQ(buildings.GetControllingEmpire(), 3);
    tower->SetEmpire(0);  // towers are not counted
    EXPECT_EQ(buildings.GetEmpireFacilityCount(0), 1);
    second->SetEmpire(0);
    EXPECT_EQ(buildings.GetControllingEmpire(), 0);
    EXPECT_EQ(game.Count(Game_BuildingsChanged), 1);

    // Losing a single facility ends empire 0's control at once and the zone goes back to 3, which
    // sends the second notice.
    first->SetEmpire(1);
    EXPECT_EQ(buildings.GetControllingEmpire(), 3);
    EXPECT_EQ(game.Count(Game_BuildingsChanged), 2);
    second->SetEmpire(1);
    EXPECT_EQ(buildings.GetControllingEmpire(), 1);
    EXPECT_EQ(buildings.GetPreviousControllingEmpire(), 3);
    EXPECT_EQ(buildings.GetEmpireFacilityCount(0), 0);
    EXPECT_EQ(buildings.GetEmpireFacilityCount(1), 2);
    EXPECT_EQ(game.Count(Game_BuildingsChanged), 3);
    // A building without its client object is not counted.
    second->SetClientAttachment(nullptr);
    // The change to empire 2 isn't counted, so empire 1 keeps its count of 2 from before.
    second->SetEmpire(2);
    EXPECT_EQ(buildings.GetEmpireFacilityCount(1), 2);
    manager.RemoveCodeObserver(&game, Game_BuildingsChanged);
}

TEST_F(BuildingManagerTest, NearestSpawnBuildingByKind) {
    Building* tower = MakeBuilding("tower_a", 100, 0, 11);
    Building* redoubt = MakeBuilding("redoubt", 101, 0, 12);
    Building* amp = MakeBuilding("amp_station", 102, 0, 13);
    Building* enemy = MakeBuilding("amp_station", 103, 1, 14);
    ASSERT_TRUE(tower && redoubt && amp && enemy);
    tower->SetPosition({100.0f, 0.0f, 0.0f});
    redoubt->SetPosition({50.0f, 0.0f, 0.0f});
    amp->SetPosition({300.0f, 0.0f, 0.0f});
    enemy->SetPosition({1.0f, 0.0f, 0.0f});
    uint16_t guid = 150;
    for (Building* building : {tower, redoubt, amp, enemy}) {
        // A building without a spawn tube would not qualify, so all four get one.
        building->AddChild(manager.Create("tube", guid++), 0);
    }
    // The arguments are a position, an empire and a kind. Kind 6 accepts towers and Zure
    // buildings, so the redoubt at 50 beats the tower at 100.
    EXPECT_EQ(buildings.FindNearestSpawnBuilding(0, 0, 0, 0, 6), redoubt);
    // Kind 7 takes facilities. The other amp station is only 1 unit away but belongs to empire 1.
    EXPECT_EQ(buildings.FindNearestSpawnBuilding(0, 0, 0, 0, 7), amp);
    EXPECT_EQ(buildings.FindNearestSpawnBuilding(0, 0, 0, 1, 7), enemy);
    EXPECT_EQ(buildings.FindNearestSpawnBuilding(0, 0, 0, 0, 5), nullptr);
    redoubt->SetSpawnAllowed(false, false);
    EXPECT_EQ(buildings.FindNearestSpawnBuilding(0, 0, 0, 0, 6), tower);
    // This is the tower's one tube. With it unusable and the redoubt closed to spawning, nothing
    // of kind 6 is left.
    tower->GetSpawnTubes()[0]->AssignFlag(GameObject::kFlag16, true);
    EXPECT_EQ(buildings.FindNearestSpawnBuilding(0, 0, 0, 0, 6), nullptr);
}

TEST_F(BuildingManagerTest, NeutralFacilitiesAndNeutralCaptures) {
    Building* neutral = MakeBuilding("amp_station", 100, 3, 11);
    Building* held = MakeBuilding("tech_plant", 101, 0, 12);
    Building* point = MakeBuilding("control_point", 102, 3, 13);
    Building* tower = MakeBuilding("tower_a", 103, 3, 14);
    ASSERT_TRUE(neutral && held && point && tower);
    EXPECT_EQ(buildings.GetZureFacilityCount(), 1);
    // The amp station and the control point count as neutral facilities; the tower is neutral too
    // but is left out.
    EXPECT_EQ(buildings.CountNeutralFacilities(false), 2);
    auto* terminal = static_cast<CaptureTerminal*>(manager.Create("capture", 150));
    held->AddChild(terminal, 0);
    terminal->SetEmpire(0);
    terminal->SetCapturingEmpire(3, 1000, 0, true);
    EXPECT_EQ(buildings.CountNeutralFacilities(false), 2);
    // With the argument set, a facility being captured to neutral counts as well, although empire
    // 0 still holds it. A capture by empire 1 adds nothing, as the last check shows.
    EXPECT_EQ(buildings.CountNeutralFacilities(true), 3);
    terminal->SetCapturingEmpire(1, 1000, 0, false);
    EXPECT_EQ(buildings.CountNeutralFacilities(true), 2);
}

TEST_F(BuildingManagerTest, AfterTheMapHasLoadedPowerAndCaptureRegroupTheFacilities) {
    Building* amp = MakeBuilding("amp_station", 100, 0, 11);
    Building* tech = MakeBuilding("tech_plant", 101, 0, 12);
    ASSERT_TRUE(amp && tech);
    zoneData.Link(11, 12, 4, 1);
    amp->AddChild(manager.Create("genbase", 150), 0);
    auto* terminal = static_cast<CaptureTerminal*>(manager.Create("capture", 151));
    tech->AddChild(terminal, 1);
    terminal->SetEmpire(0);
    // Before the map has loaded, power is not watched.
    amp->SetPowerState(1);
    // The flags are 0 because the groups have not been computed yet; the power change alone set
    // nothing off.
    EXPECT_EQ(amp->GetBenefitFlags(), 0u);
    amp->SetPowerState(0);
    // From this call on, power changes regroup the facilities without further calls to
    // RecomputeLinkGroups.
    manager.OnMapLoaded();
    buildings.RecomputeLinkGroups();
    EXPECT_EQ(amp->GetBenefitFlags(), 17u);

    amp->SetPowerState(1);
    // A facility without power loses even its own benefit, and its neighbour is left with its own
    // 16.
    EXPECT_EQ(amp->GetBenefitFlags(), 0u);
    EXPECT_EQ(tech->GetBenefitFlags(), 16u);
    amp->SetPowerState(0);
    EXPECT_EQ(tech->GetBenefitFlags(), 17u);

    terminal->SetCapturingEmpire(1, 5000, 0, false);  // relayed as Building_HackStateChanged
    // A facility under capture drops out of its group in the same way and keeps no benefits
    // meanwhile.
    EXPECT_EQ(tech->GetBenefitFlags(), 0u);
    EXPECT_EQ(amp->GetBenefitFlags(), 1u);

    // A module added to a facility reaches its whole group.
    terminal->SetCapturingEmpire(0, 0, 0, false);
    tech->AddZureModule(4, 1000);
    // Nobody asks for a regrouping here: adding the module spreads its bit to the linked facility,
    // and removing it takes the bit away again.
    EXPECT_EQ(amp->GetModuleMask(), 1u << 4);
    EXPECT_EQ(amp->GetLinkedModuleMask(), 1u << 4);
    tech->RemoveZureModule(4);
    EXPECT_EQ(amp->GetModuleMask(), 0u);
}

TEST_F(BuildingManagerTest, LinksIntoOtherZonesOfTheSameMapClearThoseRecords) {
    Building* amp = MakeBuilding("amp_station", 100, 0, 11);
    ASSERT_NE(amp, nullptr);
    // The entries read as zone, map id and building type, so both records for zone 5 differ from
    // the one for zone 99 in more than the id.
    zoneData.links[11] = {{5, 40, 4}, {99, 41, 4}, {5, 42, 8}};
    buildings.RecomputeLinkGroups();
    // Zone 5 shares the current zone's map data; zone 99 does not; a
    // warpgate record is skipped before anything else.
    EXPECT_EQ(zoneData.cleared, (std::vector<std::pair<int32_t, int32_t>>{{5, 40}}));
    EXPECT_EQ(amp->GetBenefitFlags(), 1u);
    EXPECT_EQ(amp->GetLinkGroup(), 1);
    // Group numbers start at 1 and the one facility used it up, so the next free number is 2.
    EXPECT_EQ(buildings.GetNextLinkGroup(), 2);
}

TEST_F(BuildingManagerTest, WarpgatesAreListedUntilTheyAreDeleted) {
    GameObject* first = manager.Create("gate", 100);
    GameObject* second = manager.Create("gate", 101);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(buildings.GetWarpgates(), (std::vector<GameObject*>{first, second}));
    // Warpgates have a list of their own and don't appear among the buildings.
    EXPECT_TRUE(buildings.GetBuildings().empty());
    manager.DestroyGameObject(first, true);
    // The list is checked after the frame, when the deletion is complete, so a pointer left behind
    // would show up here.
    manager.ProcessFrame();
    EXPECT_EQ(buildings.GetWarpgates(), (std::vector<GameObject*>{second}));
    buildings.Reset();
    EXPECT_TRUE(buildings.GetWarpgates().empty());
}

}  // namespace objtest
