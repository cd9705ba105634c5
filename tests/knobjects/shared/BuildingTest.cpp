/*
 * Tests buildings, the terminals and silos attached to them, and the manager that links them into
 * groups and tracks who controls the zone. A fake zone data source supplies the links between map
 * ids, so each building gets a map id when it is made. Changes are driven through setters and
 * observed in two ways: a watcher copies the payload of chosen notices, and the journal keeps the
 * order of codes. Empire 3 stands for neutral throughout, and a power state of 0 means the
 * building has power.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "knobjects/shared/Building.h"
#include "knobjects/shared/BuildingManager.h"
#include "knobjects/shared/BuildingMessages.h"
#include "knobjects/shared/BuildingResourceSilo.h"
#include "knobjects/shared/BuildingZoneData.h"
#include "knobjects/shared/CaptureTerminal.h"
#include "knobjects/shared/support/ObjectTestFixture.h"

namespace objtest {

// Zone data of one zone: links between map ids and empire-wide benefits.
class FakeBuildingZoneData : public BuildingZoneData {
public:
    int32_t GetZoneMapDataId(int32_t zone) const override { return zone == 99 ? 7 : 1; }
    std::vector<LinkedBuildingRecord> GetLinkedBuildings(int32_t zone,
                                                         int32_t mapId) const override {
        std::vector<LinkedBuildingRecord> out;
        auto it = links.find(mapId);
        if (it != links.end()) {
            for (const LinkedBuildingRecord& record : it->second) {
                out.push_back(record);
                // A stored zone of -1 means "the zone being asked about". It is filled in on the
                // returned copy, so the same links serve whichever zone is queried.
                if (out.back().zone == -1) {
                    out.back().zone = zone;
                }
            }
        }
        return out;
    }
    // Only records the call; empireBenefits is left alone, so a test that adds a benefit keeps it.
    void ClearBenefits(int32_t zone, int32_t mapId) override { cleared.push_back({zone, mapId}); }
    bool HasEmpireBenefit(int32_t empire, int32_t benefit) const override {
        return empireBenefits.count({empire, benefit}) != 0;
    }
    // Links both ways inside the current zone.
    void Link(int32_t a, int32_t b, uint32_t typeOfB, uint32_t typeOfA) {
        // Each record describes the far end of the link, so the type of b goes into the list of a
        // and the reverse. Link(11, 12, 12, 1) gives 11 a neighbour 12 of type 12, and gives 12 a
        // neighbour 11 of type 1.
        links[a].push_back({-1, b, typeOfB});
        links[b].push_back({-1, a, typeOfA});
    }

    std::map<int32_t, std::vector<LinkedBuildingRecord>> links;
    std::vector<std::pair<int32_t, int32_t>> cleared;
    std::set<std::pair<int32_t, int32_t>> empireBenefits;
};

// Old and new values of every notice with a payload that a test watches.
struct HeardValues {
    uint32_t code;
    // The meaning of a and b depends on the code: old and new value for state changes, old and new
    // empire for hacks. For deployables a is the change, b stays 0 and object is set.
    int32_t a;
    int32_t b;
    GameObject* object;
};

class BuildingTest : public ObjectModelTest {
protected:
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
        });
        // The installed source is a plain pointer to a member of this fixture, so the destructor
        // has to uninstall it.
        BuildingZoneData::Install(&zoneData);
        // Payloads are copied out while the notice is being delivered, so tests never keep a
        // message pointer. The code picks the cast, so a new case must name the message type that
        // is really sent with that code.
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
                    // Notices without a known payload are still recorded, with zeros, so counts
                    // remain right.
                    break;
            }
            heardValues.push_back(values);
        };
    }
    // The destructor body runs before zoneData is destroyed and before the base fixture's manager
    // goes, so buildings torn down later do not reach a dead object.
    ~BuildingTest() override { BuildingZoneData::Install(nullptr); }

    Building* MakeBuilding(const std::string& type, uint16_t guid, int32_t empire, int32_t mapId) {
        GameObject* object = manager.Create(type, guid);
        EXPECT_NE(object, nullptr);
        if (object == nullptr) {
            return nullptr;
        }
        auto* building = static_cast<Building*>(object);
        building->SetEmpire(empire);
        building->SetClientAttachment(building);
        // The map id, not the guid, is the key under which the links are looked up.
        manager.SetMapObjectId(building, mapId);
        return building;
    }
    // Subscribes to one code only; a test that needs several calls this once for each.
    void Watch(GameObject* object, uint32_t code) {
        manager.AddObjectObserver(&watcher, object, code);
    }
    // Keeps the order of delivery, which lets a test assert that one notice came before another.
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
    // Both states start at 0, so setting 0 is no change and sends nothing.
    building->SetPowerState(0);
    building->SetGeneratorState(0);
    EXPECT_TRUE(heardValues.empty());
    building->SetPowerState(1);
    building->SetPowerState(1);
    building->SetGeneratorState(2);
    // Three calls give two notices because the repeated power state is dropped.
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
    building->SetSpawnAllowed(true, false);
    // Spawning is allowed and not forced from the start, so this first call changes nothing.
    EXPECT_EQ(Client(building)->Count(Building_SpawnAllowedChanged), 0);
    building->SetSpawnAllowed(false, false);
    // Only the forced flag differs from the call before, and that alone is enough for a second
    // notice.
    building->SetSpawnAllowed(false, true);
    EXPECT_EQ(Client(building)->Count(Building_SpawnAllowedChanged), 2);

    building->AddZureModule(8, 1000);
    building->AddZureModule(9, 1000);
    // Modules 8 and 9 are stored and announced but do not count as active; only 5 adds its bit to
    // the mask.
    EXPECT_EQ(building->GetActiveModuleMask(), 0u);
    building->AddZureModule(5, 1000);
    const uint32_t firstTime = building->GetZureModules().at(5);
    clock.Advance(500);
    building->AddZureModule(5, 1000);
    // Adding a module that is already present keeps the original time even though the clock has
    // moved on, and sends no notice. The count of three comes from 8, 9 and the first 5.
    EXPECT_EQ(building->GetZureModules().at(5), firstTime);
    EXPECT_EQ(Client(building)->Count(Building_ZureModuleAdded), 3);
    EXPECT_EQ(building->GetActiveModuleMask(), 1u << 5);
    building->RemoveZureModule(5);
    building->RemoveZureModule(5);
    // Removing an absent module is silent, so two calls give one notice.
    EXPECT_EQ(Client(building)->Count(Building_ZureModuleRemoved), 1);
}

TEST_F(BuildingTest, FacilityMakesModuleTerminalsAndReadsDeployableLimits) {
    Building* building = MakeBuilding("tech_plant", 100, 0, 1);
    ASSERT_NE(building, nullptr);
    ASSERT_NE(building->GetWeaponModuleTerminal(), nullptr);
    ASSERT_NE(building->GetHealingModuleTerminal(), nullptr);
    const auto& limits = building->GetDeployableLimits();
    // The record has an entry without a number and one with the suffix 3. The gap between them
    // does not end the reading, so both limits are found.
    ASSERT_EQ(limits.size(), 2u);
    // The record gives a count of 0 for this type, which is read as the default limit of 10, not
    // as "none allowed".
    EXPECT_EQ(limits.at(static_cast<int32_t>(manager.GetTypeIndex(InternName("spitfire")))), 10);
    EXPECT_EQ(limits.at(static_cast<int32_t>(manager.GetTypeIndex(InternName("boomer")))), 4);
    // The terminals already exist after creation; their place under the building is checked once
    // the map has loaded.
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
    // A second add of the same object is refused, as is a type with no limit in this building's
    // record, such as that of the stray.
    EXPECT_FALSE(building->AddDeployable(first));
    EXPECT_FALSE(building->AddDeployable(stray));
    // Drops the notices from set-up, so the first codes below belong to the empire change.
    journal.clear();
    building->SetEmpire(1);
    const std::vector<uint32_t> codes = JournalCodes(building);
    ASSERT_GE(codes.size(), 3u);
    // Both deployables are released first and the empire notice comes last, so a listener to that
    // notice finds the building already cleared.
    EXPECT_EQ(codes[0], static_cast<uint32_t>(Building_DeployablesChanged));
    EXPECT_EQ(codes[1], static_cast<uint32_t>(Building_DeployablesChanged));
    EXPECT_EQ(codes[2], static_cast<uint32_t>(GameObject_EmpireChanged));
    EXPECT_TRUE(first->IsBeingDestroyed());
    EXPECT_TRUE(second->IsBeingDestroyed());
    EXPECT_FALSE(stray->IsBeingDestroyed());
    // The count is back to 0 at once, while the objects are only marked for destruction. Their
    // pointers are therefore read before the frame is processed.
    EXPECT_EQ(building->GetDeployableCount(static_cast<int32_t>(first->GetObjectClassId())), 0);
    manager.ProcessFrame();
}

TEST_F(BuildingTest, DestroyedDeployableIsReleasedOnce) {
    Building* building = MakeBuilding("tech_plant", 100, 0, 1);
    ASSERT_NE(building, nullptr);
    GameObject* mine = manager.Create("boomer", 200);
    ASSERT_TRUE(building->AddDeployable(mine));
    // Watching starts after the add, so the single notice expected below is the release.
    Watch(building, Building_DeployablesChanged);
    manager.DestroyGameObject(mine, true);
    manager.ProcessFrame();
    ASSERT_EQ(heardValues.size(), 1u);
    // Compared by address only; the object has been through its destruction by now and must not be
    // dereferenced.
    EXPECT_EQ(heardValues[0].object, mine);
    EXPECT_EQ(heardValues[0].a, 1);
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
    // The bit is clear under a facility and set under a tower, as the tower test below shows.
    EXPECT_EQ(terminal->GetCaptureFlags() & CaptureTerminal::kOutsideFacilityBit, 0u);
    Watch(building, Building_HackStateChanged);
    EXPECT_FALSE(building->IsBeingCaptured());

    // The high half holds the empire plus one and the low half the time in tenths of a second: 2
    // gives empire 1, and 30 gives 3000 ms.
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
    // The same empire with a new time restarts the countdown, but the building relays nothing
    // because the capturer did not change.
    EXPECT_EQ(heardValues.size(), 1u);
    EXPECT_EQ(terminal->GetTimeRemaining(), 5000u);
    clock.Advance(6000);
    // 6000 ms have passed on a 5000 ms countdown; the unsigned remainder stays at 0 and does not
    // wrap.
    EXPECT_EQ(terminal->GetTimeRemaining(), 0u);

    building->RemoveChild(terminal);
    EXPECT_FALSE(building->HasCaptureTerminal());
    terminal->SetCapturingEmpire(3, 0, 0, false);
    // Once removed from the building, the terminal can change its capturer without the building
    // passing it on.
    EXPECT_EQ(heardValues.size(), 1u);
}

TEST_F(BuildingTest, CaptureTerminalInTowerKeepsItsEmpireAndWritesNoBit) {
    Building* tower = MakeBuilding("tower_a", 100, 1, 1);
    ASSERT_NE(tower, nullptr);
    auto* terminal = static_cast<CaptureTerminal*>(manager.Create("capture", 150));
    terminal->SetEmpire(2);
    tower->AddChild(terminal, 0);
    EXPECT_NE(terminal->GetCaptureFlags() & CaptureTerminal::kOutsideFacilityBit, 0u);
    // Attaching to a tower of empire 1 does not overwrite the empire the terminal already had.
    EXPECT_EQ(terminal->GetEmpire(), 2);
}

// Level as a share of the maximum, and the step it shows.
struct SiloStepRow {
    float level;
    int32_t step;
};

TEST_F(BuildingTest, SiloStartsFullAndStepsTruncate) {
    Building* building = MakeBuilding("amp_station", 100, 0, 1);
    ASSERT_NE(building, nullptr);
    auto* silo = static_cast<BuildingResourceSilo*>(manager.Create("silo", 150));
    ASSERT_NE(silo, nullptr);
    // The silo takes its maximum from the building it is attached to and fills up at that moment,
    // reaching 1000 at step 10.
    building->AddChild(silo, 0);
    EXPECT_EQ(building->GetResourceSilo(), silo);
    EXPECT_EQ(silo->GetResourceLevel(), 1000.0f);
    EXPECT_EQ(silo->GetResourceStep(), 10);
    const std::vector<uint32_t> codes = Client(silo)->Codes();
    std::vector<uint32_t> resourceCodes;
    for (uint32_t code : codes) {
        // The silo sends the same resource codes as vehicles do. Filtering by their range ignores
        // the other notices that creation and attachment produce.
        if (code >= Vehicle_ResourceStepChanged && code <= Vehicle_ResourceEmpty) {
            resourceCodes.push_back(code);
        }
    }
    EXPECT_EQ(resourceCodes, (std::vector<uint32_t>{77, 76, 75}));

    // A step is a tenth of the maximum, rounded down: 250 gives 2 and 350 gives 3. A level of 5
    // would round to 0 but shows 1, so a silo that is not empty never looks empty. Levels are
    // clamped to 0 and 1000 first, and the last row leaves the silo full for the check after the
    // loop.
    for (const SiloStepRow& row : std::vector<SiloStepRow>{
             {5.0f, 1}, {250.0f, 2}, {350.0f, 3}, {0.0f, 0}, {-4.0f, 0}, {2000.0f, 10}}) {
        silo->SetResourceLevel(row.level);
        EXPECT_EQ(silo->GetResourceStep(), row.step) << row.level;
    }
    EXPECT_EQ(silo->GetResourceLevel(), 1000.0f);

    // While module 9 is in the mask the level cannot fall, so 500 is ignored at 1000. Rising still
    // works: lowered to 500 without the module, it can go up to 600 with it.
    building->SetModuleMask(1u << 9);
    silo->SetResourceLevel(500.0f);
    EXPECT_EQ(silo->GetResourceLevel(), 1000.0f);
    building->SetModuleMask(0);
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
    // A tower gives the silo no maximum, so any level is clamped to 0 and the step must be 0
    // without dividing by that maximum.
    silo->SetResourceLevel(50.0f);
    EXPECT_EQ(silo->GetResourceLevel(), 0.0f);
    EXPECT_EQ(silo->GetResourceStep(), 0);
}

class BuildingManagerTest : public BuildingTest {
protected:
    // Bound after the base constructor has run, so the manager and its records are ready by then.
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
    zoneData.Link(11, 12, 12, 1);
    zoneData.Link(12, 13, 4, 12);
    zoneData.Link(13, 14, 8, 4);  // a warpgate record never joins
    // The module sits only on the tech plant; finding bit 3 on the amp station below proves that
    // it travelled through the link group.
    tech->AddZureModule(3, 1000);

    buildings.RecomputeLinkGroups();
    // 17 is 1 from the amp station plus 16 from the tech plant. The tower adds nothing of its own
    // but carries both.
    EXPECT_EQ(amp->GetBenefitFlags(), 17u);
    EXPECT_EQ(tech->GetBenefitFlags(), 17u);
    EXPECT_EQ(tower->GetBenefitFlags(), 17u);
    EXPECT_EQ(gate->GetBenefitFlags(), 0u);
    EXPECT_EQ(amp->GetLinkGroup(), tech->GetLinkGroup());
    EXPECT_EQ(amp->GetModuleMask(), 1u << 3);
    EXPECT_EQ(amp->GetLinkedModuleMask(), 1u << 3);

    // A non-zero power state takes the tower out of the chain, and with it the only path between
    // the facilities. Each then keeps just its own benefit, 1 and 16.
    tower->SetPowerState(1);
    buildings.RecomputeLinkGroups();
    EXPECT_EQ(amp->GetBenefitFlags(), 1u);
    EXPECT_EQ(tech->GetBenefitFlags(), 16u);
    EXPECT_NE(amp->GetLinkGroup(), tech->GetLinkGroup());

    tower->SetPowerState(0);
    // Power was restored just before, so the tower's empire is the only thing left that can
    // separate the two facilities.
    tower->SetEmpire(1);  // another empire's tower breaks the chain too
    EXPECT_EQ(amp->GetBenefitFlags(), 1u);
    EXPECT_EQ(tech->GetBenefitFlags(), 16u);
}

TEST_F(BuildingManagerTest, ControlOfTheZoneMovesAndResetStartsOver) {
    Building* only = MakeBuilding("amp_station", 100, 3, 11);
    ASSERT_NE(only, nullptr);
    RecordingObserver game;
    // Listens for the code from any subject, since the change of control is not tied to one
    // building.
    manager.AddCodeObserver(&game, Game_BuildingsChanged);
    only->SetEmpire(0);
    EXPECT_EQ(buildings.GetControllingEmpire(), 0);
    // The only facility leaves neutral, so control of the zone moves from 3 to 0 and is announced
    // once.
    EXPECT_EQ(game.Count(Game_BuildingsChanged), 1);
    only->SetEmpire(1);
    EXPECT_EQ(buildings.GetControllingEmpire(), 1);
    EXPECT_EQ(buildings.GetPreviousControllingEmpire(), 0);
    EXPECT_EQ(game.Count(Game_BuildingsChanged), 2);
    EXPECT_EQ(buildings.GetEmpireFacilityCount(1), 1);

    buildings.Reset();
    EXPECT_TRUE(buildings.GetBuildings().empty());
    EXPECT_EQ(buildings.GetFacilityCount(), 0);
    EXPECT_EQ(buildings.GetEmpireFacilityCount(1), 0);
    // Reset drops the list and the counts and returns control to neutral. Buildings made
    // afterwards register as usual, as the next one shows.
    EXPECT_EQ(buildings.GetControllingEmpire(), 3);
    Building* next = MakeBuilding("amp_station", 101, 3, 12);
    EXPECT_EQ(buildings.GetBuildings().size(), 1u);
    EXPECT_EQ(buildings.GetBuildings()[0], next);
    // The observer is a local, while the manager lives on in the fixture, so it must be
    // unregistered before the test returns.
    manager.RemoveCodeObserver(&game, Game_BuildingsChanged);
}

TEST_F(BuildingManagerTest, NearestBuildingAndBenefitBuilding) {
    Building* neutral = MakeBuilding("amp_station", 100, 3, 11);
    Building* ours = MakeBuilding("tech_plant", 101, 0, 12);
    ASSERT_TRUE(neutral && ours);
    neutral->SetPosition({10.0f, 0.0f, 0.0f});
    ours->SetPosition({500.0f, 0.0f, 0.0f});
    EXPECT_EQ(buildings.FindNearestBuilding({0, 0, 0}, 3, false, false), neutral);
    // From x = 600 our building is 100 away and the neutral one 590. The last flag in the next
    // call rules ours out, so the farther one is returned.
    EXPECT_EQ(buildings.FindNearestBuilding({600, 0, 0}, 3, false, false), ours);
    EXPECT_EQ(buildings.FindNearestBuilding({600, 0, 0}, 3, false, true), neutral);
    // No building may satisfy the filters, so callers must expect null.
    EXPECT_EQ(buildings.FindNearestBuilding({0, 0, 0}, 0, true, false), nullptr);

    auto* silo = static_cast<BuildingResourceSilo*>(manager.Create("silo", 150));
    ours->AddChild(silo, 0);
    buildings.RecomputeLinkGroups();
    GameObject* soldier = manager.Create("a", 300);
    soldier->SetEmpire(0);
    soldier->SetPosition({520.0f, 30.0f, 0.0f});
    bool inside = false;
    bool hasBenefit = false;
    // The three outputs start at the opposite of what is expected, so the checks pass only if the
    // call writes them.
    bool onlyEmpireWide = true;
    EXPECT_EQ(buildings.FindBenefitBuilding(soldier, inside, hasBenefit,
                                            BuildingManager::kTechPlantBenefit, &onlyEmpireWide),
              ours);
    // The soldier is 20 and 30 units off, about 36 away, well within the record's radius of 100.
    EXPECT_TRUE(inside);
    EXPECT_TRUE(hasBenefit);
    EXPECT_FALSE(onlyEmpireWide);
    EXPECT_EQ(buildings.FindBenefitBuilding(soldier, inside, hasBenefit,
                                            BuildingManager::kAmpBenefit, &onlyEmpireWide),
              ours);
    // The tech plant is not linked to an amp station, so it is still the building found but lacks
    // this benefit.
    EXPECT_FALSE(hasBenefit);
    // The pair is empire and benefit. The building itself still lacks it, so the answer turns true
    // with the empire-wide flag set.
    zoneData.empireBenefits.insert({0, 1});
    buildings.FindBenefitBuilding(soldier, inside, hasBenefit, BuildingManager::kAmpBenefit,
                                  &onlyEmpireWide);
    EXPECT_TRUE(hasBenefit);
    EXPECT_TRUE(onlyEmpireWide);

    // Now 300 from the building, outside its radius of 100. The nearest building is still
    // returned, so callers must test the flags and not just the pointer. The last output is
    // optional and may be null.
    soldier->SetPosition({800.0f, 0.0f, 0.0f});
    EXPECT_EQ(buildings.FindBenefitBuilding(soldier, inside, hasBenefit,
                                            BuildingManager::kTechPlantBenefit, nullptr),
              ours);
    EXPECT_FALSE(inside);
    EXPECT_FALSE(hasBenefit);
}

}  // namespace objtest
