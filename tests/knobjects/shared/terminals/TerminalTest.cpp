/*
 * Builds small worlds of buildings, vehicles, soldiers and terminals from in-memory records and
 * checks how the terminals answer. Two numbers recur: CheckUser returns the reason for a refusal,
 * with 0 meaning accepted, and GetUseAction returns the prompt to show, with 0 meaning none. Both
 * run through an ordered list of rules, so most tests arrange several reasons at once and check
 * which one wins. CanServe decides about repair and rearm targets. Links such as creation pads are
 * made by OnMapLoaded, so all objects must be in place before it is called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/BitStream.h"
#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/Door.h"
#include "knobjects/shared/buildings/pads/VehicleCreationPad.h"
#include "knobjects/shared/buildings/pads/VehicleLandingPad.h"
#include "knobjects/shared/buildings/zure/ZureCradle.h"
#include "knobjects/shared/items/Locker.h"
#include "knobjects/shared/registry/SquadLookup.h"
#include "knobjects/shared/terminals/AncientWeaponRechargeTerminal.h"
#include "knobjects/shared/terminals/BFMTerminal.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"
#include "knobjects/shared/terminals/MainTerminal.h"
#include "knobjects/shared/terminals/MedicalTerminal.h"
#include "knobjects/shared/terminals/OrderTerminal.h"
#include "knobjects/shared/terminals/PainTerminal.h"
#include "knobjects/shared/terminals/RearmTerminal.h"
#include "knobjects/shared/terminals/RepairTerminal.h"
#include "knobjects/shared/terminals/SpawnTerminal.h"
#include "knobjects/shared/terminals/Terminal.h"
#include "knobjects/shared/terminals/VehiclePurchaseTerminal.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

// A carrier that is no soldier: it can act and carries what its ball slot
// holds.
class TestBallCarrier : public GameObject {
public:
    static constexpr uint32_t kTestTypeId = 1;  // built by the test's create function
    TestBallCarrier(StringRef name, uint16_t guid) : GameObject(nullptr, name, guid) {}
    // A user that cannot act gets prompt 1 before any ball is looked at, so the carrier must be
    // able to act for the ball prompts to be reached.
    bool CanAct() const override { return true; }
    bool HasCarriedBall() const override { return Ball() != nullptr; }
    // Gives 0 both when no ball is carried and when the object in the slot has no ball record, so
    // callers that need to tell these apart use HasCarriedBall.
    int32_t GetCarriedBallType() const override {
        const GameObject* ball = Ball();
        const auto* record =
            ball != nullptr ? dynamic_cast<const BallProperties*>(ball->GetProperties()) : nullptr;
        return record != nullptr ? record->ballType : 0;
    }

private:
    const GameObject* Ball() const {
        // The ball is looked up in the children on each call, not cached, so adding or removing a
        // child takes effect at once.
        for (GameObject* child : GetStreamedChildren(true)) {
            if (child != nullptr && child->GetSlotIndex() == Avatar::kBallSlot) {
                return child;
            }
        }
        return nullptr;
    }
};

// Squads known by id with their leader's name.
class FakeTerminalSquads : public SquadLookup {
public:
    bool HasSquad(int32_t squadId) const override { return leaders.count(squadId) != 0; }
    // An unknown squad has no leader, so the answer is false for any name.
    bool IsSquadLeaderName(int32_t squadId, const std::u16string& name) const override {
        auto it = leaders.find(squadId);
        return it != leaders.end() && it->second == name;
    }
    std::map<int32_t, std::u16string> leaders;
};

class TerminalRulesTest : public ::testing::Test {
protected:
    TerminalRulesTest() {
        manager.Initialize();
        // The records are the real input of these tests. A use radius of 5 is why soldiers placed
        // at 6 or 10 count as out of reach and those at the origin as near. Records that differ
        // from another in a single property, such as front_order, mounted_order and crystal_order
        // against plain_order, isolate the rule behind that property. Tests may add more records
        // later.
        manager.AddRecords({
            {"soldier", {{"type", "avatar"}}},
            {"tower", {{"type", "building"}, {"basetype", "tower_a"}}},
            {"plain_order", {{"type", "order_terminal"}, {"useradius", "5"}, {"hackable", "true"}}},
            {"front_order",
             {{"type", "order_terminal"}, {"useradius", "5"}, {"user_must_face_front", "true"}}},
            {"mounted_order",
             {{"type", "order_terminal"}, {"useradius", "5"}, {"user_can_have_parent", "true"}}},
            {"crystal_order",
             {{"type", "order_terminal"}, {"useradius", "5"}, {"is_crystal", "true"}}},
            {"cert", {{"type", "cert_terminal"}, {"useradius", "5"}}},
            {"locked_order",
             {{"type", "order_terminal"},
              {"useradius", "5"},
              {"requirement_certification0", "Hacking"}}},
            {"spawn", {{"type", "spawn_terminal"}, {"useradius", "5"}}},
            {"capture", {{"type", "capture_terminal"}}},
            {"main", {{"type", "main_terminal"}, {"useradius", "5"}, {"hackable", "true"}}},
            {"locker", {{"type", "locker"}, {"useradius", "5"}, {"hackable", "true"}}},
            {"medical", {{"type", "medical_terminal"}, {"useradius", "5"}}},
            {"pain", {{"type", "pain_terminal"}}},
            {"generator_terminal", {{"type", "generator_terminal"}}},
            {"implant_interface", {{"type", "implant_terminal_interface"}}},
            {"recharge", {{"type", "recharge_terminal"}, {"useradius", "5"}}},
            {"repair",
             {{"type", "repair_terminal"},
              {"useradius", "5"},
              {"can_repair_avatar_armor", "true"},
              {"can_repair_ground_vehicles", "true"}}},
            {"rearm", {{"type", "rearm_terminal"}, {"can_rearm_ground_vehicles", "true"}}},
            {"bfm", {{"type", "bfm_terminal"}, {"useradius", "5"}}},
            {"vterm", {{"type", "vehicle_terminal"}, {"useradius", "5"}}},
            {"pad", {{"type", "vehicle_creation_pad"}}},
            {"landing", {{"type", "vehicle_landing_pad"}}},
            {"jeep",
             {{"type", "vehicle"},
              {"maxhealth", "100"},
              {"mountpoint1_name", "driver"},
              {"mountpoint1_isdriver", "true"}}},
            {"frame",
             {{"type", "framevehicle"},
              {"maxhealth", "100"},
              {"mountpoint1_name", "pilot"},
              {"mountpoint1_isdriver", "true"},
              {"purchase_empire", "OL"}}},
            {"cradle", {{"type", "zure_cradle_class"}, {"useradius", "5"}}},
            {"ancient_gun", {{"type", "weapon"}, {"ancient_weapon", "true"}}},
            {"gun", {{"type", "weapon"}}},
            {"soldier_recharge",
             {{"type", "recharge_terminal"}, {"can_recharge_ancient_avatar_weapons", "true"}}},
            {"flag_ball", {{"type", "ball"}, {"ball_type", "capture_flag"}}},
            {"unit",
             {{"type", "monolith_unit"}, {"ball_type", "monolith_unit"}, {"has_source", "true"}}},
            {"rek", {{"type", "rek"}}},
            {"hacking_rek", {{"type", "rek"}, {"firemode0_continuous_use", "true"}}},
            {"pilot_ball",
             {{"type", "ball"},
              {"ball_type", "capture_flag"},
              {"carrier_can_pilot_ground", "true"}}},
        });
    }

    template <class T>
    T* Make(const std::string& type, uint16_t guid, Vector3d position = {}) {
        // Identifiers are chosen by the caller and must be unique within a test, which is why the
        // table-driven tests count one up for every object.
        GameObject* object = manager.Create(type, guid);
        EXPECT_NE(object, nullptr) << type;
        if (object == nullptr) {
            return nullptr;
        }
        object->SetPosition(position);
        // The cast is unchecked: T must be the class that the record's type creates, or one of its
        // bases. Tables of mixed types therefore ask for GameObject or Terminal.
        return static_cast<T*>(object);
    }
    Avatar* Soldier(uint16_t guid, int32_t empire, Vector3d position = {}) {
        auto* avatar = Make<Avatar>("soldier", guid, position);
        avatar->SetEmpire(empire);
        return avatar;
    }
    // The base's capture terminal (identifier 2, empire 0) in the slot.
    CaptureTerminal* AddCaptureTerminal(Building* tower, uint32_t slot) {
        // Identifier 2 is taken by this terminal, so a test that calls this helper must number its
        // other objects differently, as the one that gives its main terminal number 3 does.
        auto* capture = Make<CaptureTerminal>("capture", 2);
        capture->SetEmpire(0);
        tower->AddChild(capture, slot);
        return capture;
    }
    Building* Tower(uint16_t guid, int32_t empire) {
        // The record's base type is a tower, which matters to the service rules: a tower is a
        // building but not a facility.
        auto* building = Make<Building>("tower", guid);
        building->SetEmpire(empire);
        return building;
    }

    // Members are destroyed in reverse order, so the manager and its objects go first, while the
    // log capture and the clock still exist. Keep the manager last.
    LogCapture logs;
    ManualClock clock;
    MountingObjectManager manager;
};

TEST_F(TerminalRulesTest, EveryTerminalClassAnswersItsKinds) {
    struct Row {
        const char* type;
        std::vector<uint32_t> kinds;
    };
    // 0, 47 and 73 are common to all the terminals listed, and the last number identifies the
    // class. The pain terminal also answers 48, the medical terminal's number, and the creation
    // pad lacks 73 since it is no terminal.
    const Row rows[] = {
        {"plain_order", {0, 47, 73, 57}},
        {"cert", {0, 47, 73, 21}},
        {"spawn", {0, 47, 73, 70}},
        {"main", {0, 47, 73, 46}},
        {"locker", {0, 47, 73, 44}},
        {"medical", {0, 47, 73, 48}},
        {"pain", {0, 47, 73, 48, 58}},
        {"generator_terminal", {0, 47, 73, 35}},
        {"implant_interface", {0, 47, 73, 41}},
        {"recharge", {0, 47, 73, 3}},
        {"repair", {0, 47, 73, 64}},
        {"rearm", {0, 47, 73, 61}},
        {"bfm", {0, 47, 73, 12}},
        {"vterm", {0, 47, 73, 83}},
        {"pad", {0, 47, 81}},
    };
    uint16_t guid = 100;
    for (const Row& row : rows) {
        GameObject* object = Make<GameObject>(row.type, guid++);
        ASSERT_NE(object, nullptr);
        // All ids below 87 are asked, not just the expected ones, so a class that claims a kind
        // too many fails as well.
        for (uint32_t id = 0; id < 87; ++id) {
            const bool expected =
                std::find(row.kinds.begin(), row.kinds.end(), id) != row.kinds.end();
            EXPECT_EQ(object->IsKindOf(id), expected) << row.type << " id " << id;
        }
    }
}

TEST_F(TerminalRulesTest, UserMustStandInFrontWhenTheRecordSaysSo) {
    // The third angle turned a quarter back: the test direction is +x.
    auto* terminal = Make<OrderTerminal>("front_order", 10);
    terminal->SetOrientation(0, 0, -4096);
    struct Case {
        Vector3d where;
        uint32_t expected;
    };
    // The sign of the direction from the user to the terminal, measured along +x, decides. A user
    // at x = -2 gives +2 and passes, one exactly beside gives 0 and still passes, and one at x =
    // 0.01 gives -0.01 and is refused with 11.
    const Case cases[] = {
        {{-2.0f, 0.0f, 0.0f}, 0},   // in front
        {{0.0f, 2.0f, 0.0f}, 0},    // exactly beside
        {{0.01f, 2.0f, 0.0f}, 11},  // slightly behind
        {{2.0f, 0.0f, 0.0f}, 11},   // behind
    };
    uint16_t guid = 20;
    for (const Case& c : cases) {
        Avatar* user = Soldier(guid++, 0, c.where);
        EXPECT_EQ(terminal->CheckUser(user), c.expected) << c.where.x << "," << c.where.y;
    }
    // Without the record flag the side does not matter.
    auto* plain = Make<OrderTerminal>("plain_order", 11);
    plain->SetOrientation(0, 0, -4096);
    EXPECT_EQ(plain->CheckUser(Soldier(30, 0, {2.0f, 0.0f, 0.0f})), 0u);
}

TEST_F(TerminalRulesTest, CheckUserTakesTheFirstFailingRule) {
    Building* tower = Tower(1, 0);
    auto* terminal = Make<OrderTerminal>("plain_order", 10);
    tower->AddChild(terminal, 0);
    // Nobody set the terminal's empire: it took over the building's when it was added. The
    // refusals below depend on that.
    ASSERT_EQ(terminal->GetEmpire(), 0);
    Avatar* friendly = Soldier(20, 0);
    Avatar* enemy = Soldier(21, 1);

    EXPECT_EQ(terminal->CheckUser(friendly), 0u);
    // 8 is the refusal for a soldier of another empire in a building, and 2 the one for a missing
    // user.
    EXPECT_EQ(terminal->CheckUser(enemy), 8u);
    EXPECT_EQ(terminal->CheckUser(nullptr), 2u);

    // Power comes before any empire rule.
    tower->SetPowerState(1);
    EXPECT_EQ(terminal->CheckUser(enemy), 7u);
    // The terminal's own side is refused too while power is out, and the enemy gets 7 in place of
    // the earlier 8.
    EXPECT_EQ(terminal->CheckUser(friendly), 7u);
    tower->SetPowerState(0);

    // A dead user, then a mounted one.
    Avatar* dead = Soldier(22, 0);
    dead->AssignFlag(GameObject::kFlagDestroyed, true);
    // Both users share the terminal's empire and stand within reach, so 5 and the later 6 can come
    // just from being dead and being mounted.
    EXPECT_EQ(terminal->CheckUser(dead), 5u);
    Vehicle* jeep = Make<Vehicle>("jeep", 30);
    jeep->SetEmpire(0);
    jeep->AddChild(friendly, 0);
    ASSERT_EQ(friendly->GetParent(), jeep);
    EXPECT_EQ(terminal->CheckUser(friendly), 6u);
    auto* mountedOk = Make<OrderTerminal>("mounted_order", 11);
    tower->AddChild(mountedOk, 1);
    // The same mounted soldier is accepted here because this record allows a user that has a
    // parent.
    EXPECT_EQ(mountedOk->CheckUser(friendly), 0u);

    // The terminal's own state comes first of all.
    terminal->SetFlag16(true);
    EXPECT_EQ(terminal->CheckUser(nullptr), 4u);
    terminal->AssignFlag(GameObject::kFlagDestroyed, true);
    // Both states are set now, and being destroyed outranks the other: 3, not 4.
    EXPECT_EQ(terminal->CheckUser(nullptr), 3u);
}

TEST_F(TerminalRulesTest, CheckUserOfCaptureHackCrystalAndVehicleRoots) {
    Building* tower = Tower(1, 0);
    CaptureTerminal* capture = AddCaptureTerminal(tower, 0);
    auto* terminal = Make<OrderTerminal>("plain_order", 10);
    tower->AddChild(terminal, 1);
    Avatar* friendly = Soldier(20, 0);
    Avatar* enemy = Soldier(21, 1);

    // Empire 1 starts capturing the base that empire 0 still owns, so the owner is the one
    // affected by the new rule.
    capture->SetCapturingEmpire(1, 60000, 0, false);
    ASSERT_TRUE(tower->IsBeingCaptured());
    // During a capture the owner's soldiers are refused with 10, while the enemy keeps the
    // ordinary empire refusal 8.
    EXPECT_EQ(terminal->CheckUser(friendly), 10u);
    EXPECT_EQ(terminal->CheckUser(enemy), 8u);
    // A hack on the terminal itself lifts both refusals, although the capture is still running.
    // The first argument is the hacking empire and the last the value of the hack, where 0 means
    // no special effect here.
    terminal->SetHacked(1, enemy, -1.0f, 0, 0);
    EXPECT_EQ(terminal->CheckUser(friendly), 0u);
    EXPECT_EQ(terminal->CheckUser(enemy), 0u);

    auto* crystal = Make<OrderTerminal>("crystal_order", 11);
    tower->AddChild(crystal, 2);
    // Without power an ordinary terminal would answer 7, and an enemy would get 8 even with power.
    // The crystal skips both rules.
    tower->SetPowerState(1);
    EXPECT_EQ(crystal->CheckUser(enemy), 0u);

    // In a vehicle: the vehicle's empire against the user's.
    Vehicle* jeep = Make<Vehicle>("jeep", 30);
    jeep->SetEmpire(1);
    auto* carried = Make<OrderTerminal>("plain_order", 12);
    // These tests use slot 0 for the seat of a mounted soldier and slot 300 for equipment that a
    // vehicle carries.
    jeep->AddChild(carried, 300);
    carried->SetEmpire(1);
    // On a vehicle the mismatch has its own number, 9, in place of the 8 used in buildings.
    EXPECT_EQ(carried->CheckUser(friendly), 9u);
    EXPECT_EQ(carried->CheckUser(enemy), 0u);
    // Standing alone: nothing refuses.
    auto* alone = Make<OrderTerminal>("plain_order", 13);
    alone->SetEmpire(2);
    // The empires differ, 2 against 0, but with no building or vehicle around the terminal there
    // is nothing to compare the user against.
    EXPECT_EQ(alone->CheckUser(friendly), 0u);
}

TEST_F(TerminalRulesTest, OrderTerminalOpensForEnemiesWhenTheMainTerminalCarriesTheOpeningHack) {
    Building* tower = Tower(1, 0);
    auto* main = Make<MainTerminal>("main", 2);
    tower->AddChild(main, 0);
    auto* terminal = Make<OrderTerminal>("plain_order", 10);
    tower->AddChild(terminal, 1);
    Avatar* enemy = Soldier(21, 1);
    EXPECT_EQ(terminal->CheckUser(enemy), 8u);
    // Being hacked is not enough: value 3 leaves the other terminals closed, and just
    // kOpenTerminalsHack opens them. The order terminal itself stays unhacked throughout.
    main->SetHacked(1, enemy, -1.0f, 0, 3);
    EXPECT_EQ(terminal->CheckUser(enemy), 8u);
    main->SetHacked(1, enemy, -1.0f, 0, OrderTerminal::kOpenTerminalsHack);
    EXPECT_EQ(terminal->CheckUser(enemy), 0u);
    // Power still comes first.
    tower->SetPowerState(1);
    EXPECT_EQ(terminal->CheckUser(enemy), 7u);
}

TEST_F(TerminalRulesTest, UsePromptChecksPowerBeforeRepairCaptureAndEmpire) {
    Building* tower = Tower(1, 0);
    CaptureTerminal* capture = AddCaptureTerminal(tower, 0);
    auto* terminal = Make<OrderTerminal>("plain_order", 10);
    tower->AddChild(terminal, 1);
    Avatar* friendly = Soldier(20, 0);
    Avatar* enemy = Soldier(21, 1);

    // 25 is the normal prompt of an order terminal, and 86 tells a soldier of another empire that
    // it is not his.
    EXPECT_EQ(terminal->GetUseAction(friendly), 25u);
    EXPECT_EQ(terminal->GetUseAction(enemy), 86u);
    capture->SetCapturingEmpire(1, 60000, 0, false);
    // The owner's soldier sees 85 while the base is being captured, the prompt that goes with
    // refusal 10.
    EXPECT_EQ(terminal->GetUseAction(friendly), 85u);
    terminal->SetFlag16(true);
    // Several reasons hold for the enemy now, the empire and the terminal's flag, and 83 shows
    // that the flag is tested first. With the power off as well, 84 replaces it.
    EXPECT_EQ(terminal->GetUseAction(enemy), 83u);
    tower->SetPowerState(1);
    EXPECT_EQ(terminal->GetUseAction(enemy), 84u);
    tower->SetPowerState(0);
    terminal->SetFlag16(false);
    // A hacked terminal skips the capture and empire prompts.
    terminal->SetHacked(1, enemy, -1.0f, 0, 0);
    EXPECT_EQ(terminal->GetUseAction(enemy), 25u);
    // A user that cannot act sees the empty prompt 1; one out of reach none;
    // a mounted one none.
    enemy->SetSpectator(true);
    EXPECT_EQ(terminal->GetUseAction(enemy), 1u);
    EXPECT_EQ(terminal->GetUseAction(Soldier(22, 0, {10.0f, 0.0f, 0.0f})), 0u);
    // This soldier is well inside the radius of 5 but 1.5 units above the terminal, and height has
    // a limit of its own. A later test shows that a difference of exactly 1 still reaches.
    EXPECT_EQ(terminal->GetUseAction(Soldier(23, 0, {0.0f, 0.0f, 1.5f})), 0u);
}

TEST_F(TerminalRulesTest, InfoPromptsReplaceOnlyAnAnswerOfNothing) {
    Building* tower = Tower(1, 0);
    auto* cert = Make<GameObject>("cert", 10);
    auto* spawn = Make<GameObject>("spawn", 11);
    tower->AddChild(cert, 0);
    tower->AddChild(spawn, 1);
    Avatar* friendly = Soldier(20, 0);
    // Both terminals would otherwise have nothing to say to a friendly soldier in a working base,
    // and fill that gap with 24 and 22. With the power off the answer is 84, which must not be
    // replaced.
    EXPECT_EQ(cert->GetUseAction(friendly), 24u);
    EXPECT_EQ(spawn->GetUseAction(friendly), 22u);
    tower->SetPowerState(1);
    EXPECT_EQ(cert->GetUseAction(friendly), 84u);
    EXPECT_EQ(spawn->GetUseAction(friendly), 84u);
    // Six units exceed the radius of 5, so the terminal's own prompt must stay away here although
    // the general answer is nothing as well.
    EXPECT_EQ(cert->GetUseAction(Soldier(21, 0, {6.0f, 0.0f, 0.0f})), 0u);
    EXPECT_EQ(Make<GameObject>("generator_terminal", 12)->GetUseAction(friendly), 0u);
}

TEST_F(TerminalRulesTest, CreationPadsAreFoundWithinEachTerminalsRadius) {
    // At 30 units the pad lies inside the search range of the vehicle terminal at the origin but
    // outside that of the battle-frame terminal, and the terminal at 2000 is too far for either.
    Make<VehicleCreationPad>("pad", 50, {30.0f, 0.0f, 0.0f});
    auto* purchase = Make<VehiclePurchaseTerminal>("vterm", 10);
    auto* frames = Make<BFMTerminal>("bfm", 11);
    auto* far = Make<VehiclePurchaseTerminal>("vterm", 12, {2000.0f, 0.0f, 0.0f});
    // The search starts here, so the pad and all terminals have to exist already.
    manager.OnMapLoaded();

    EXPECT_EQ(purchase->GetCreationPad(), manager.GetObject(50));
    EXPECT_EQ(frames->GetCreationPad(), nullptr);
    EXPECT_EQ(far->GetCreationPad(), nullptr);
    const std::string text =
        "Could not locate a nearby vehicle creation pad to control, this terminal will not "
        "function";
    // Both classes log the same sentence, so the lines are picked by their text and then compared
    // by level and category: debug for the battle-frame terminal, error for the vehicle terminal.
    // The one that found its pad logs nothing.
    std::vector<std::pair<int32_t, std::string>> warnings;
    for (const RecordingLog::Line& line : logs.log->lines) {
        if (line.text == text) {
            warnings.emplace_back(line.level, line.category);
        }
    }
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0],
              std::make_pair(int32_t{LogLevel::Debug}, std::string("BFMPurchaseTerminal")));
    EXPECT_EQ(warnings[1],
              std::make_pair(int32_t{LogLevel::Error}, std::string("VehiclePurchaseTerminal")));
    // The search runs once: a second map load finds nothing new to do.
    manager.OnMapLoaded();
    EXPECT_EQ(logs.log->CountContaining("Could not locate"), 2);
    // A pad that goes away leaves no dangling pointer.
    manager.DestroyGameObject(manager.GetObject(50), true);
    // The frame is processed before the pointer is checked, as in the other tests here that
    // destroy an object.
    manager.ProcessFrame();
    EXPECT_EQ(purchase->GetCreationPad(), nullptr);
}

TEST_F(TerminalRulesTest, PurchasePromptsFollowTheCarriedBall) {
    manager.AddType("carrier", TestBallCarrier::kTestTypeId);
    // The manager supplies the memory and the function constructs the carrier in it, so the object
    // belongs to the manager like any other and must not be deleted by the test.
    manager.SetCreateFunction(TestBallCarrier::kTestTypeId,
                              [](void* memory, StringRef name, uint16_t guid, const TypeRecord&) {
                                  return new (memory) TestBallCarrier(name, guid);
                              });
    auto* purchase = Make<VehiclePurchaseTerminal>("vterm", 10);
    // No ball and no pad: this terminal answers 2 to a free user even though its pad search has
    // not run.
    EXPECT_EQ(purchase->GetUseAction(Soldier(20, 0)), 2u);
    GameObject* carrier = Make<GameObject>("carrier", 21);
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(purchase->GetUseAction(carrier), 2u);
    GameObject* flag = Make<GameObject>("flag_ball", 30);
    carrier->AddChild(flag, Avatar::kBallSlot);
    ASSERT_TRUE(carrier->HasCarriedBall());
    // A captured flag without any pilot permission leads to prompt 3, which replaces the usual 2.
    EXPECT_EQ(purchase->GetUseAction(carrier), 3u);
    carrier->RemoveChild(flag);
    carrier->AddChild(Make<GameObject>("pilot_ball", 31), Avatar::kBallSlot);
    // The ball type is the same as before, but its record allows the carrier to pilot ground
    // vehicles. That lifts the 3, and the usual 2 is not shown either.
    EXPECT_EQ(purchase->GetUseAction(carrier), 0u);
    // Mounted users see nothing.
    Avatar* mounted = Soldier(22, 0);
    Make<Vehicle>("jeep", 40)->AddChild(mounted, 0);
    EXPECT_EQ(purchase->GetUseAction(mounted), 0u);

    // The battle-frame terminal with a pad: users on foot only.
    Make<VehicleCreationPad>("pad", 50, {3.0f, 0.0f, 0.0f});
    auto* frames = Make<BFMTerminal>("bfm", 11);
    manager.OnMapLoaded();
    ASSERT_NE(frames->GetCreationPad(), nullptr);
    EXPECT_EQ(frames->GetUseAction(Soldier(23, 0)), 28u);
    EXPECT_EQ(frames->GetUseAction(mounted), 0u);
    // The ball slot must be emptied before the flag can go back into it.
    carrier->RemoveChild(manager.GetObject(31));
    carrier->AddChild(flag, Avatar::kBallSlot);
    // Permission for ground vehicles was tied to the other ball; the plain flag is refused here
    // just as at the vehicle terminal.
    EXPECT_EQ(frames->GetUseAction(carrier), 3u);
}

TEST_F(TerminalRulesTest, BattleFrameTerminalRefusesAFrameItsDriverMayNotUse) {
    Building* tower = Tower(1, 0);
    auto* frames = Make<BFMTerminal>("bfm", 10);
    tower->AddChild(frames, 0);
    auto* frame = Make<FrameVehicle>("frame", 30);
    frame->SetEmpire(0);
    // The record lets empire 1 buy the frame, not empire 0.
    EXPECT_EQ(frames->CheckUser(frame), 12u);
    Avatar* pilot = Soldier(20, 0);
    // Slot 0 corresponds to the record's mountpoint1, which is marked as the driver's seat, so
    // this soldier becomes the driver.
    frame->AddChild(pilot, 0);
    ASSERT_EQ(frame->GetDriver(), pilot);
    EXPECT_EQ(frames->CheckUser(frame), 12u);
    // A privileged driver is let through although his empire may not buy the frame. The flag is
    // cleared again so that the last check rests on the empire alone.
    pilot->SetPrivileged(true);
    EXPECT_EQ(frames->CheckUser(frame), 0u);
    pilot->SetPrivileged(false);
    tower->SetEmpire(1);
    // Changing the building's empire changed the terminal's as well, without a call on the
    // terminal.
    EXPECT_EQ(frames->GetEmpire(), 1);
    frame->SetEmpire(1);
    EXPECT_EQ(frames->CheckUser(frame), 0u);
}

TEST_F(TerminalRulesTest, MainTerminalOffersSquadOrdersToLeadersOnly) {
    FakeTerminalSquads squads;
    // The lookup is installed globally and points to a local object, so it must be removed before
    // the test ends.
    SquadLookup::Install(&squads);
    Building* tower = Tower(1, 0);
    auto* main = Make<MainTerminal>("main", 10);
    tower->AddChild(main, 0);
    Avatar* user = Soldier(20, 0);
    user->SetName(u"Lead");
    EXPECT_EQ(main->GetUseAction(user), 0u);  // no squad
    user->SetSquadId(7);
    squads.leaders[7] = u"Other";
    // The squad exists but its leader is named "Other", so the user counts as a plain member and
    // gets 124. Once the names match he gets 125.
    EXPECT_EQ(main->GetUseAction(user), 124u);
    squads.leaders[7] = u"Lead";
    EXPECT_EQ(main->GetUseAction(user), 125u);  // no usable spawn tube
    Avatar* enemy = Soldier(21, 1);
    enemy->SetSquadId(7);
    // With a capture terminal in the base the enemy sees the general 86. Without one he would get
    // 14, as a later test shows.
    tower->AddChild(Make<GameObject>("capture", 2), 1);
    EXPECT_EQ(main->GetUseAction(enemy), 86u);
    SquadLookup::Install(nullptr);
    // The user still has squad 7, but with no lookup installed it cannot be resolved, and the
    // prompt is the same as without a squad.
    EXPECT_EQ(main->GetUseAction(user), 0u);
}

TEST_F(TerminalRulesTest, MonolithUnitsAreBroughtHomeToTheirOwnBuilding) {
    Building* tower = Tower(1, 0);
    Building* other = Tower(2, 0);
    auto* main = Make<MainTerminal>("main", 10);
    tower->AddChild(main, 0);
    // Any object in the building will do for this role; it later serves as the source from which
    // the unit was taken.
    GameObject* pedestal = Make<GameObject>("spawn", 11);
    tower->AddChild(pedestal, 1);
    auto* unit = Make<Ball>("unit", 30);
    ASSERT_NE(unit, nullptr);
    Avatar* ours = Soldier(20, 0);
    ours->AddChild(unit, Avatar::kBallSlot);
    ASSERT_EQ(ours->GetCarriedBallType(), 2);
    EXPECT_EQ(main->GetUseAction(ours), 45u);  // no source: no home
    unit->SetBallSource(other);
    // The unit has a home now, but it is the other tower, and this terminal answers 45 as it does
    // for no home at all. Just a source in its own building turns that into 44.
    EXPECT_EQ(main->GetUseAction(ours), 45u);
    unit->SetBallSource(tower);
    EXPECT_EQ(main->GetUseAction(ours), 44u);
    // A unit taken from an object inside the building belongs to it too.
    unit->SetBallSource(pedestal);
    EXPECT_EQ(main->GetUseAction(ours), 44u);
    // The unit has to leave the first soldier before the second can carry it.
    ours->RemoveChild(unit);
    Avatar* theirs = Soldier(21, 1);
    theirs->AddChild(unit, Avatar::kBallSlot);
    // The unit's home is still this building, but its carrier belongs to another empire, which
    // gives 46.
    EXPECT_EQ(main->GetUseAction(theirs), 46u);
}

TEST_F(TerminalRulesTest, MainTerminalStreamsItsVirusWhileAVirusHackIsOn) {
    // The wall clock is set by hand, so the switch time can be computed: 1000 plus the record's
    // default delay of 120 gives 1120.
    GameClock::Get()->wallSeconds = 1000;
    auto* main = Make<MainTerminal>("main", 10);
    main->AssignFlag(GameObject::kFlagAuxState, true);
    main->StartVirusTimer();
    EXPECT_EQ(main->GetVirusSwitchTime(), 1120);
    main->SetVirusActive(true);
    EXPECT_EQ(manager.ClientOf(main)->Count(MainTerminal_VirusActivated), 1);
    // Activating twice and then switching off send nothing more, so the count stays at 1: the
    // event marks the change from off to on. The virus is switched on again to have an active one
    // for the stream.
    main->SetVirusActive(true);
    main->SetVirusActive(false);
    EXPECT_EQ(manager.ClientOf(main)->Count(MainTerminal_VirusActivated), 1);
    main->SetVirusActive(true);

    // No virus hack: only the map-object part.
    BitStream plain(64);
    // The length without a virus hack is the baseline, since the virus is active here and must
    // still not be sent.
    main->WriteAuxState(plain);
    const int32_t plainBits = plain.GetWritePosition();

    // Value 2 is a hack that carries a virus. The written state must grow by more than 16 bits
    // over the baseline.
    main->SetHacked(1, nullptr, -1.0f, 0, 2);
    BitStream stream(64);
    main->WriteAuxState(stream);
    EXPECT_GT(stream.GetWritePosition(), plainBits + 16);

    auto* copy = Make<MainTerminal>("main", 11);
    copy->AssignFlag(GameObject::kFlagAuxState, true);
    // The reader's clock differs from the writer's on purpose. What travels is the time left, 120
    // seconds, so the copy ends up at 2000 + 120 = 2120 and not at the sender's 1120.
    GameClock::Get()->wallSeconds = 2000;
    BitStream reader(stream.GetData(), stream.GetBytesWritten());
    copy->ReadAuxState(reader);
    EXPECT_TRUE(copy->IsHackedWith(2));
    EXPECT_TRUE(copy->IsVirusActive());
    // Reading an active virus into a terminal that had none counts as a change and is announced
    // there once.
    EXPECT_EQ(manager.ClientOf(copy)->Count(MainTerminal_VirusActivated), 1);
    EXPECT_EQ(copy->GetVirusSwitchTime(), 2120);
}

TEST_F(TerminalRulesTest, ProximityUseIsAnnouncedOnlyOnAChange) {
    auto* medical = Make<MedicalTerminal>("medical", 10);
    auto* repair = Make<RepairTerminal>("repair", 11);
    auto* recharge = Make<AncientWeaponRechargeTerminal>("recharge", 12);
    medical->SetProximityUseActive(true);
    medical->SetProximityUseActive(true);
    repair->SetProximityUseActive(true);
    repair->SetProximityUseActive(false);
    recharge->SetProximityUseActive(false);
    // The second call with the same value is silent, on followed by off gives two events, and
    // switching off what is already off gives none.
    EXPECT_EQ(manager.ClientOf(medical)->Count(Terminal_ProximityUseChanged), 1);
    EXPECT_EQ(manager.ClientOf(repair)->Count(Terminal_ProximityUseChanged), 2);
    EXPECT_EQ(manager.ClientOf(recharge)->Count(Terminal_ProximityUseChanged), 0);
    EXPECT_TRUE(medical->IsProximityUseActive());
    // The recharge terminal streams its auxiliary state from creation on.
    EXPECT_TRUE(recharge->TestFlag(GameObject::kFlagAuxState));
}

TEST_F(TerminalRulesTest, RearmTerminalInABuildingServesOnlyAsAnAggregatePart) {
    Building* tower = Tower(1, 0);
    auto* rearm = Make<RearmTerminal>("rearm", 10);
    rearm->SetParent(tower, 0);
    tower->AddChild(rearm, 0);  // the tree holds it too
    EXPECT_TRUE(rearm->TestFlag(GameObject::kFlagAuxState));
    Vehicle* jeep = Make<Vehicle>("jeep", 30);
    // Two reasons refuse the jeep: the terminal is not part of an aggregate, and the vehicle has
    // no trunk to rearm.
    EXPECT_FALSE(rearm->CanServe(jeep));  // no trunk either
    auto* repair = Make<RepairTerminal>("repair", 11);
    rearm->SetAggregateOwner(repair);
    EXPECT_EQ(rearm->GetAggregateOwner(), repair);
    // Having an owner now satisfies the building rule, but a soldier is no vehicle.
    EXPECT_FALSE(rearm->CanServe(Soldier(20, 0)));
    manager.DestroyGameObject(repair, true);
    manager.ProcessFrame();
    // The reference clears itself when the owner is destroyed, so the getter cannot return a
    // deleted object.
    EXPECT_EQ(rearm->GetAggregateOwner(), nullptr);
}

TEST_F(TerminalRulesTest, RepairTerminalServesArmourAndTakesOverItsLandingPad) {
    Building* tower = Tower(1, 0);
    auto* repair = Make<RepairTerminal>("repair", 10);
    tower->AddChild(repair, 0);
    Avatar* user = Soldier(20, 0);
    // The soldier is served because this record repairs avatar armour. Being served does not by
    // itself bring up a prompt, as the next check shows.
    EXPECT_TRUE(repair->CanServe(user));
    EXPECT_EQ(repair->GetUseAction(user), 0u);
    // A ground vehicle by a tower's terminal.
    Vehicle* jeep = Make<Vehicle>("jeep", 30);
    // The tower is what allows this. The same record on a terminal without a parent refuses the
    // jeep two lines further down.
    EXPECT_TRUE(repair->CanServe(jeep));
    jeep->AssignFlag(GameObject::kFlagDestroyed, false);
    EXPECT_FALSE(Make<RepairTerminal>("repair", 12)->CanServe(jeep));  // no parent

    // The pad answers for damage as the terminal does.
    auto* pad = Make<MapObject>("landing", 50, {5.0f, 0.0f, 0.0f});
    auto* proxied = Make<RepairTerminal>("repair", 11);
    proxied->AssignFlag(GameObject::kFlagAuxState, true);
    // Terminal and pad are linked during this call, so both must exist before it. The pad stands 5
    // units from the terminal.
    manager.OnMapLoaded();
    EXPECT_EQ(pad->GetDamageableProxy(), proxied);
    // The pad's damage is answered by the terminal, whose record does not make it damageable.
    EXPECT_FALSE(pad->IsDamageable());
    manager.DestroyGameObject(proxied, true);
    manager.ProcessFrame();
    // With its terminal gone the pad must not keep pointing at it.
    EXPECT_EQ(pad->GetDamageableProxy(), nullptr);
}

TEST_F(TerminalRulesTest, LockerPromptDependsOnHackEmpireAndTheHeldKit) {
    auto* locker = Make<Locker>("locker", 10);
    locker->SetEmpire(0);
    EXPECT_EQ(locker->GetUseAction(Soldier(20, 0)), 23u);
    // Prompt 23 is for the locker's own empire and 86 for others. Distance is checked before
    // either, so the soldier at 6 units gets nothing.
    EXPECT_EQ(locker->GetUseAction(Soldier(21, 1)), 86u);
    EXPECT_EQ(locker->GetUseAction(Soldier(22, 1, {6.0f, 0.0f, 0.0f})), 0u);
    locker->SetHacked(1, nullptr, -1.0f, 0, 0);
    // A hack opens the locker to the enemy, who then sees the same prompt as a friend.
    EXPECT_EQ(locker->GetUseAction(Soldier(23, 1)), 23u);
}

TEST_F(TerminalRulesTest, PainTerminalTakesTheNearestDoorWhenItDependsOnOne) {
    manager.AddRecords(
        {{"door", {{"type", "door"}}},
         {"door_pain", {{"type", "pain_terminal"}, {"has_nearest_door_dependency", "true"}}}});
    // The farther door has the lower identifier and is created first, so a terminal that just took
    // the first door it met would fail.
    Make<GameObject>("door", 40, {50.0f, 0.0f, 0.0f});
    GameObject* near = Make<GameObject>("door", 41, {5.0f, 0.0f, 0.0f});
    Building* tower = Tower(1, 0);
    auto* pain = Make<PainTerminal>("door_pain", 10);
    auto* plain = Make<PainTerminal>("pain", 11);
    // No map load takes place in this test: joining the building is enough to make the terminal
    // look for its door.
    pain->SetParent(tower, 0);
    plain->SetParent(tower, 1);
    tower->AddChild(pain, 0);  // the tree holds them too
    tower->AddChild(plain, 1);
    EXPECT_EQ(static_cast<GameObject*>(pain->GetNearestDoor()), near);
    // Same place and same building, but its record does not ask for a door.
    EXPECT_EQ(plain->GetNearestDoor(), nullptr);
    EXPECT_FALSE(pain->IsDamageable());
    // The door goes; taken out of the building, the terminal looks again.
    manager.DestroyGameObject(near, true);
    manager.ProcessFrame();
    // The lost door is not replaced by itself, although door 40 is still there. A new search needs
    // a change of parent.
    EXPECT_EQ(pain->GetNearestDoor(), nullptr);
    pain->RemoveFromParent();
    EXPECT_EQ(static_cast<GameObject*>(pain->GetNearestDoor()), manager.GetObject(40));
}

TEST_F(TerminalRulesTest, ZureCradleTellsSoldiersWhoseItIs) {
    auto* cradle = Make<ZureCradle>("cradle", 10);
    cradle->SetEmpire(0);
    // The capturing empire equals the owner here, so no capture is in progress.
    cradle->SetCapturingEmpire(0, 0, 0, false);
    EXPECT_EQ(cradle->GetUseAction(Soldier(20, 0)), 121u);
    EXPECT_EQ(cradle->GetUseAction(Soldier(21, 1)), 120u);
    EXPECT_EQ(cradle->GetUseAction(Soldier(22, 1, {6.0f, 0.0f, 0.0f})), 0u);
    // While it is captured the capture terminal answers.
    // A soldier of another empire is told off unless its kit is in its
    // hacking mode; then the capture terminal's own prompt shows.
    Avatar* intruder = Soldier(24, 1);
    intruder->SetHeldObject(Make<GameObject>("rek", 40));
    // A kit alone changes nothing: the record of "rek" lacks continuous use, which is what makes
    // the second kit count as hacking.
    EXPECT_EQ(cradle->GetUseAction(intruder), 120u);
    intruder->SetHeldObject(Make<GameObject>("hacking_rek", 41));
    // The qualified call skips the cradle's own override and fetches the inherited answer for
    // comparison, so the test does not depend on its exact number. The next line rules out that
    // this happens to be 120 as well.
    EXPECT_EQ(cradle->GetUseAction(intruder), cradle->CaptureTerminal::GetUseAction(intruder));
    EXPECT_NE(cradle->GetUseAction(intruder), 120u);
    cradle->SetCapturingEmpire(1, 60000, 0, false);
    // The soldier belongs to the capturing empire and holds no kit, yet he gets 82 and not 120,
    // since a running capture hands the answer to the capture terminal.
    EXPECT_EQ(cradle->GetUseAction(Soldier(23, 1)), 82u);
}

TEST_F(TerminalRulesTest, RechargeTerminalAsksItsRecordForTheWeapon) {
    auto* terminal = Make<AncientWeaponRechargeTerminal>("soldier_recharge", 10);
    auto* without = Make<AncientWeaponRechargeTerminal>("recharge", 11);
    Avatar* soldier = Soldier(20, 0);
    GameObject* ancient = Make<GameObject>("ancient_gun", 30);
    GameObject* plain = Make<GameObject>("gun", 31);
    EXPECT_FALSE(terminal->CanRechargeWeapon(ancient));  // nobody holds it
    // The guns get the soldier as their parent, which makes him their holder for the recharge
    // rule.
    ancient->SetParent(soldier, 6);
    plain->SetParent(soldier, 7);
    EXPECT_TRUE(terminal->CanRechargeWeapon(ancient));
    // Held by the same soldier, but its record is not marked as an ancient weapon.
    EXPECT_FALSE(terminal->CanRechargeWeapon(plain));
    // The weapon qualifies, but this terminal's record has no recharge flag. A null weapon is
    // refused as well.
    EXPECT_FALSE(without->CanRechargeWeapon(ancient));
    EXPECT_FALSE(terminal->CanRechargeWeapon(nullptr));
    // Inside a tower (no facility) the building offers nothing.
    Building* tower = Tower(1, 0);
    tower->AddChild(terminal, 0);
    // The same terminal and gun were accepted a moment ago; being added to the tower is the sole
    // difference.
    EXPECT_FALSE(terminal->CanRechargeWeapon(ancient));
    // The guns were attached by SetParent alone, so they are detached the same way before the
    // soldier goes away with the manager.
    ancient->SetParent(nullptr, 0);
    plain->SetParent(nullptr, 0);
}

TEST_F(TerminalRulesTest, EmpireReachesTheChildrenAndFlagsReadTheRecord) {
    auto* repair = Make<RepairTerminal>("repair", 10);
    auto* rearm = Make<RearmTerminal>("rearm", 11);
    repair->AddChild(rearm, 2);
    repair->SetEmpire(2);
    // The call went to the repair terminal, and its child follows, just as terminals follow their
    // building.
    EXPECT_EQ(rearm->GetEmpire(), 2);
    EXPECT_TRUE(repair->CanRepairAvatarArmor());
    EXPECT_TRUE(repair->CanRepairGroundVehicles());
    EXPECT_FALSE(repair->CanRepairFlightVehicles());
    EXPECT_TRUE(rearm->CanRearmGroundVehicles());
    EXPECT_FALSE(rearm->CanRearmFrameVehicles());
    // The height offset is available from any terminal, and a record that does not set it gives 1.
    EXPECT_FLOAT_EQ(rearm->GetPainTerminalAvatarZOffset(), 1.0f);
}

TEST_F(TerminalRulesTest, UsePromptNamesTheMissingCertificationOrAward) {
    auto* terminal = Make<OrderTerminal>("locked_order", 10);
    Avatar* user = Soldier(20, 0);
    EXPECT_EQ(terminal->GetUseAction(user), 30u);
    // Certification 36 is the one the record requires under the name "Hacking". With it the prompt
    // changes from 30 to the normal 25.
    ASSERT_TRUE(user->AddCertification(GetCertificationName(36)));
    EXPECT_EQ(terminal->GetUseAction(user), 25u);
    // An entry the avatar meets on certifications but not on awards.
    TerminalProperties* record = terminal->GetTerminalProperties();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->purchaseRequirements.size(), 1u);
    // The single requirement entry now asks for an award in addition to the certification. Missing
    // the award gives 31, so the two parts of an entry are reported separately.
    record->purchaseRequirements[0].awards.push_back(5);
    EXPECT_EQ(terminal->GetUseAction(user), 31u);
    user->AddAward(5);
    EXPECT_EQ(terminal->GetUseAction(user), 25u);
    // Refusals of the building come first; users that are no soldiers pass.
    user->RemoveAward(5);
    Building* tower = Tower(1, 0);
    tower->AddChild(terminal, 0);
    tower->SetPowerState(1);
    // The award is missing again and would give 31, but the power failure of the building is
    // reported first.
    EXPECT_EQ(terminal->GetUseAction(user), 84u);
}

// --- what repair, rearm and battle-frame terminals serve ------------------------------------

class TerminalServiceTest : public TerminalRulesTest {
protected:
    // Runs after the base constructor, so these records join the ones already there and both sets
    // can be used. The "repair_all" and "rearm_all" records carry every vehicle flag, which leaves
    // the parent as the deciding factor. An unset trunk dimension is not the same as "0": the
    // records that must have no trunk say so explicitly.
    TerminalServiceTest() {
        manager.AddRecords({
            // A facility makes its own recharge and medical parts.
            {"recharge_terminal_weapon_module", {{"type", "recharge_terminal"}}},
            {"medical_terminal_healing_module", {{"type", "medical_terminal"}}},
            {"facility", {{"type", "building"}, {"basetype", "amp_station"}}},
            {"dropship_shed", {{"type", "building"}, {"basetype", "vt_dropship"}}},
            {"vehicle_shed", {{"type", "building"}, {"basetype", "vt_vehicle"}}},
            {"bfm_shed", {{"type", "building"}, {"basetype", "vt_bfm_shed"}}},
            {"repair_silo", {{"type", "building"}, {"basetype", "vt_repair_silo"}}},
            {"bunker", {{"type", "building"}, {"basetype", "bunker_sm"}}},
            {"repair_all",
             {{"type", "repair_terminal"},
              {"useradius", "5"},
              {"can_repair_ground_vehicles", "true"},
              {"can_repair_flight_vehicles", "true"},
              {"can_repair_ancient_zure_ground_vehicles", "true"},
              {"can_repair_ancient_zure_flight_vehicles", "true"},
              {"can_repair_frame_vehicles", "true"}}},
            {"rearm_all",
             {{"type", "rearm_terminal"},
              {"can_rearm_ground_vehicles", "true"},
              {"can_rearm_flight_vehicles", "true"},
              {"can_rearm_ancient_zure_ground_vehicles", "true"},
              {"can_rearm_ancient_zure_flight_vehicles", "true"},
              {"can_rearm_frame_vehicles", "true"}}},
            {"bfm_rearm",
             {{"type", "bfm_terminal"}, {"useradius", "5"}, {"can_rearm_frame_vehicles", "true"}}},
            // Vehicles without a trunk, and ones with a trunk of 2 x 2.
            {"ground", {{"type", "vehicle"}, {"inventory_x_dim", "0"}}},
            {"old_ground", {{"type", "vehicle"}, {"ancient_vehicle", "true"}}},
            {"air", {{"type", "flightvehicle"}, {"inventory_x_dim", "0"}}},
            {"old_air", {{"type", "flightvehicle"}, {"ancient_vehicle", "true"}}},
            {"walker", {{"type", "framevehicle"}, {"inventory_y_dim", "0"}}},
            {"truck", {{"type", "vehicle"}, {"inventory_x_dim", "2"}, {"inventory_y_dim", "2"}}},
            {"new_truck",
             {{"type", "vehicle"},
              {"inventory_x_dim", "2"},
              {"inventory_y_dim", "2"},
              {"expansion", "1"}}},
            {"cargo_air",
             {{"type", "flightvehicle"}, {"inventory_x_dim", "2"}, {"inventory_y_dim", "2"}}},
            {"new_cargo_air",
             {{"type", "flightvehicle"},
              {"inventory_x_dim", "2"},
              {"inventory_y_dim", "2"},
              {"expansion", "1"}}},
            {"cargo_walker",
             {{"type", "framevehicle"},
              {"inventory_x_dim", "2"},
              {"inventory_y_dim", "2"},
              {"mountpoint1_name", "pilot"},
              {"mountpoint1_isdriver", "true"}}},
        });
        // One terminal per vehicle kind, each with only that kind's flag
        // (crystals, so that no parent rule gets in the way).
        for (const auto& [name, flag] : kRepairKinds) {
            manager.AddRecords(
                {{name, {{"type", "repair_terminal"}, {"is_crystal", "true"}, {flag, "true"}}}});
        }
        for (const auto& [name, flag] : kRearmKinds) {
            manager.AddRecords({{name, {{"type", "rearm_terminal"}, {flag, "true"}}}});
        }
    }

    // The order matters: entry t must correspond to entry t of the vehicle list in the test that
    // uses it, because the expected result there is simply t == v.
    static constexpr std::pair<const char*, const char*> kRepairKinds[] = {
        {"repair_ground", "can_repair_ground_vehicles"},
        {"repair_air", "can_repair_flight_vehicles"},
        {"repair_old_ground", "can_repair_ancient_zure_ground_vehicles"},
        {"repair_old_air", "can_repair_ancient_zure_flight_vehicles"},
        {"repair_walker", "can_repair_frame_vehicles"},
    };
    // These pairs follow the same rule but another order: the ancient flags stand in the third and
    // fourth place and are matched with the expansion's vehicles.
    static constexpr std::pair<const char*, const char*> kRearmKinds[] = {
        {"rearm_ground", "can_rearm_ground_vehicles"},
        {"rearm_air", "can_rearm_flight_vehicles"},
        {"rearm_new_ground", "can_rearm_ancient_zure_ground_vehicles"},
        {"rearm_new_air", "can_rearm_ancient_zure_flight_vehicles"},
        {"rearm_walker", "can_rearm_frame_vehicles"},
    };

    Building* MakeBuilding(const char* type, uint16_t guid, int32_t empire = 0) {
        auto* building = Make<Building>(type, guid);
        building->SetEmpire(empire);
        return building;
    }
};

TEST_F(TerminalServiceTest, RepairTerminalsServeTheVehicleKindOfTheirFlag) {
    const char* vehicles[] = {"ground", "air", "old_ground", "old_air", "walker"};
    uint16_t guid = 100;
    for (size_t t = 0; t < std::size(kRepairKinds); ++t) {
        auto* terminal = Make<RepairTerminal>(kRepairKinds[t].first, guid++);
        EXPECT_FALSE(terminal->CanServe(Soldier(guid++, 0))) << kRepairKinds[t].first;
        for (size_t v = 0; v < std::size(vehicles); ++v) {
            GameObject* vehicle = Make<GameObject>(vehicles[v], guid++);
            // Five terminals meet five vehicles, and just the diagonal is served: the terminal
            // with the ground flag takes "ground" and refuses the other four. A flag that served a
            // second kind would show up off the diagonal.
            EXPECT_EQ(terminal->CanServe(vehicle), t == v)
                << kRepairKinds[t].first << " " << vehicles[v];
        }
    }
}

TEST_F(TerminalServiceTest, TheRepairTerminalsParentDecidesWhichVehiclesItServes) {
    struct Row {
        const char* building;
        uint32_t benefits;
        uint32_t modules;
        bool mainHacked;
        bool ground;
        bool ancient;
    };
    const uint32_t dsp = Building::kDspBenefit;
    const uint32_t module4 = 1u << 4;
    // A facility offers nothing by itself. The benefit flag opens it to ordinary vehicles and
    // module bit 4 to ancient ones, while a hacked main terminal takes away both, as the fifth row
    // shows. The four vt_ buildings serve both kinds unconditionally, a tower just ordinary
    // vehicles, and a bunker none.
    const Row rows[] = {
        {"facility", 0, 0, false, false, false},
        {"facility", dsp, 0, false, true, false},
        {"facility", dsp, 0, true, false, false},  // a hacked main terminal takes the benefit
        {"facility", 0, module4, false, false, true},
        {"facility", dsp, module4, true, false, false},
        {"dropship_shed", 0, 0, false, true, true},
        {"vehicle_shed", 0, 0, false, true, true},
        {"bfm_shed", 0, 0, false, true, true},
        {"repair_silo", 0, 0, false, true, true},
        {"tower", 0, 0, false, true, false},
        {"bunker", 0, 0, false, false, false},
    };
    uint16_t guid = 100;
    for (const Row& row : rows) {
        Building* building = MakeBuilding(row.building, guid++);
        building->SetBenefitFlags(row.benefits);
        building->SetModuleMask(row.modules);
        if (row.mainHacked) {
            GameObject* main = Make<GameObject>("main", guid++);
            building->AddChild(main, 9);
            // The hack value is 1, not the one that opens terminals: any hack on the main terminal
            // is meant to count for this rule.
            main->SetHacked(1, nullptr, -1.0f, 0, 1);
            ASSERT_TRUE(building->IsMainTerminalHacked());
        }
        // This terminal has the flags for both vehicles tested, so a refusal can be put down to
        // the building.
        auto* terminal = Make<RepairTerminal>("repair_all", guid++);
        building->AddChild(terminal, 0);
        GameObject* ground = Make<GameObject>("ground", guid++);
        GameObject* ancient = Make<GameObject>("old_ground", guid++);
        EXPECT_EQ(terminal->CanServe(ground), row.ground) << row.building << " " << row.benefits;
        EXPECT_EQ(terminal->CanServe(ancient), row.ancient) << row.building << " " << row.modules;
    }

    // Carried by a vehicle: only while that vehicle lives.
    auto* carrier = Make<Vehicle>("jeep", 200);
    auto* carried = Make<RepairTerminal>("repair_all", 201);
    carrier->AddChild(carried, 300);
    GameObject* ground = Make<GameObject>("ground", 202);
    EXPECT_TRUE(carried->CanServe(ground));
    // The terminal and the target vehicle are unchanged; the death of the carrier alone ends the
    // service.
    carrier->AssignFlag(GameObject::kFlagDestroyed, true);
    EXPECT_FALSE(carried->CanServe(ground));
    // A crystal asks no parent at all.
    EXPECT_TRUE(Make<RepairTerminal>("repair_ground", 203)->CanServe(ground));
    EXPECT_FALSE(carried->CanServe(nullptr));
}

TEST_F(TerminalServiceTest, RepairPromptNeedsAServedRootAndWarnsFramePilotsOfAForeignFrame) {
    Building* shed = MakeBuilding("bfm_shed", 1);
    auto* terminal = Make<RepairTerminal>("repair_all", 10);
    shed->AddChild(terminal, 0);
    // A soldier on foot: the record does not repair armour.
    EXPECT_EQ(terminal->GetUseAction(Soldier(20, 0)), 0u);

    // A soldier in a frame his empire may not use (only empire 1 buys it).
    manager.AddRecords({{"foreign_walker",
                         {{"type", "framevehicle"},
                          {"purchase_empire", "OL"},
                          {"mountpoint1_name", "pilot"},
                          {"mountpoint1_isdriver", "true"}}}});
    auto* frame = Make<FrameVehicle>("foreign_walker", 30);
    frame->SetEmpire(0);
    Avatar* pilot = Soldier(21, 0);
    frame->AddChild(pilot, 0);
    ASSERT_EQ(pilot->GetParent(), frame);
    // The frame is of a kind this terminal serves, but its record names "OL" as purchaser while
    // frame and pilot belong to empire 0. That brings up the warning 29.
    EXPECT_EQ(terminal->GetUseAction(pilot), 29u);
    // Of his own empire's frames nothing is said.
    auto* own = Make<FrameVehicle>("cargo_walker", 31);
    // This frame's record names no purchasing empire, so nothing restricts it and no warning is
    // due.
    own->SetEmpire(0);
    Avatar* other = Soldier(22, 0);
    own->AddChild(other, 0);
    ASSERT_EQ(other->GetParent(), own);
    EXPECT_EQ(terminal->GetUseAction(other), 0u);
    // Out of reach nothing at all.
    frame->SetPosition({6.0f, 0.0f, 0.0f});
    pilot->SetPosition({6.0f, 0.0f, 0.0f});
    EXPECT_EQ(terminal->GetUseAction(pilot), 0u);
}

TEST_F(TerminalServiceTest, RearmTerminalsServeTheVehicleKindOfTheirFlag) {
    // The expansion's vehicles take the ancient flags.
    const char* vehicles[] = {"truck", "cargo_air", "new_truck", "new_cargo_air", "cargo_walker"};
    Building* tower = Tower(1, 0);
    // One repair terminal serves as owner for all the rearm terminals below. Without an owner they
    // would refuse every vehicle inside the tower, and the table would test nothing.
    auto* owner = Make<RepairTerminal>("repair_all", 2);
    uint16_t guid = 100;
    for (size_t t = 0; t < std::size(kRearmKinds); ++t) {
        auto* terminal = Make<RearmTerminal>(kRearmKinds[t].first, guid++);
        tower->AddChild(terminal, static_cast<uint32_t>(t));
        terminal->SetAggregateOwner(owner);
        for (size_t v = 0; v < std::size(vehicles); ++v) {
            GameObject* vehicle = Make<GameObject>(vehicles[v], guid++);
            // As with repair, just the diagonal is served. All five vehicles have a trunk of 2 by
            // 2, so a missing trunk cannot be the reason for a refusal.
            EXPECT_EQ(terminal->CanServe(vehicle), t == v)
                << kRearmKinds[t].first << " " << vehicles[v];
        }
    }
}

TEST_F(TerminalServiceTest,
       RearmTerminalsServeInsideBuildingsOnlyAsAggregatePartsAndElseOnAircraft) {
    Building* facility = MakeBuilding("facility", 1);
    auto* rearm = Make<RearmTerminal>("rearm_all", 10);
    facility->AddChild(rearm, 0);
    GameObject* truck = Make<GameObject>("truck", 30);
    EXPECT_FALSE(rearm->CanServe(truck));  // no aggregate owner
    rearm->SetAggregateOwner(Make<RepairTerminal>("repair_all", 11));
    // This facility has neither benefit flags nor modules, with which a repair terminal would
    // refuse, so rearming does not follow the repair rules for buildings.
    EXPECT_TRUE(rearm->CanServe(truck));                            // whatever the building's kind
    EXPECT_FALSE(rearm->CanServe(Make<GameObject>("ground", 31)));  // no trunk
    EXPECT_FALSE(rearm->CanServe(Soldier(32, 0)));

    // On an aircraft: the same empire and the same privileged flag.
    auto* aircraft = Make<Vehicle>("air", 40);
    aircraft->SetEmpire(0);
    auto* carried = Make<RearmTerminal>("rearm_all", 41);
    aircraft->AddChild(carried, 300);
    // On an aircraft the terminal does not need the auxiliary state that one in a building or on a
    // ground vehicle has, as the jeep case below confirms.
    EXPECT_FALSE(carried->TestFlag(GameObject::kFlagAuxState));
    truck->SetEmpire(0);
    EXPECT_TRUE(carried->CanServe(truck));
    truck->SetEmpire(1);
    EXPECT_FALSE(carried->CanServe(truck));
    truck->SetEmpire(0);
    // The empire matches again, so just the difference in the privileged flag can cause the
    // refusal. Setting it on the aircraft too restores the match.
    truck->AssignFlag(GameObject::kFlagPrivileged, true);
    EXPECT_FALSE(carried->CanServe(truck));
    aircraft->AssignFlag(GameObject::kFlagPrivileged, true);
    EXPECT_TRUE(carried->CanServe(truck));

    // On a ground vehicle, or loose: never.
    auto* jeep = Make<Vehicle>("jeep", 50);
    jeep->SetEmpire(0);
    auto* onJeep = Make<RearmTerminal>("rearm_all", 51);
    jeep->AddChild(onJeep, 300);
    EXPECT_TRUE(onJeep->TestFlag(GameObject::kFlagAuxState));
    // Empire and trunk would be fine, so it is the ground vehicle as carrier that rules the
    // service out.
    EXPECT_FALSE(onJeep->CanServe(truck));
    EXPECT_FALSE(Make<RearmTerminal>("rearm_all", 52)->CanServe(truck));

    // The prompt: only for a served root, within reach.
    facility->SetEmpire(1);
    rearm->SetEmpire(1);
    Avatar* driver = Soldier(60, 1);
    EXPECT_EQ(rearm->GetUseAction(driver), 0u);  // a soldier is no vehicle
}

TEST_F(TerminalServiceTest, BattleFrameTerminalsRearmFramesInServiceBuildingsAndOnAircraft) {
    GameObject* frame = Make<GameObject>("cargo_walker", 30);
    frame->SetEmpire(0);
    // Its record sets one trunk dimension to 0, and that is enough to count as having no trunk.
    GameObject* plain = Make<GameObject>("walker", 31);  // no trunk
    auto* owner = Make<RepairTerminal>("repair_all", 900);
    struct Row {
        const char* building;
        bool owned;
        bool served;
    };
    // Unlike the plain rearm terminal, this one looks at the kind of building: tower and bunker
    // refuse even with an owner. The last row repeats the battle-frame shed without an owner to
    // show that both conditions are needed.
    const Row rows[] = {
        {"facility", true, true}, {"dropship_shed", true, true}, {"vehicle_shed", true, true},
        {"bfm_shed", true, true}, {"repair_silo", true, true},   {"tower", true, false},
        {"bunker", true, false},  {"bfm_shed", false, false},
    };
    uint16_t guid = 100;
    for (const Row& row : rows) {
        Building* building = MakeBuilding(row.building, guid++);
        auto* terminal = Make<BFMTerminal>("bfm_rearm", guid++);
        // The owner is set before the terminal joins the building, and the auxiliary state flag
        // checked below is on exactly for the owned ones.
        if (row.owned) {
            terminal->SetAggregateOwner(owner);
        }
        building->AddChild(terminal, 0);
        EXPECT_EQ(terminal->CanServe(frame), row.served) << row.building << " " << row.owned;
        EXPECT_FALSE(terminal->CanServe(plain)) << row.building;
        EXPECT_EQ(terminal->TestFlag(GameObject::kFlagAuxState), row.owned) << row.building;
    }
    // On an aircraft: frames of its own empire.
    auto* aircraft = Make<Vehicle>("air", 40);
    aircraft->SetEmpire(0);
    auto* carried = Make<BFMTerminal>("bfm_rearm", 41);
    aircraft->AddChild(carried, 300);
    // No owner was set here: on an aircraft the terminal serves without being part of an
    // aggregate, provided the empires match.
    EXPECT_TRUE(carried->CanServe(frame));
    frame->SetEmpire(2);
    EXPECT_FALSE(carried->CanServe(frame));
    // A truck has a trunk, but this class rearms battle frames alone.
    EXPECT_FALSE(carried->CanServe(Make<GameObject>("truck", 42)));
    // Loose: never.
    frame->SetEmpire(0);
    EXPECT_FALSE(Make<BFMTerminal>("bfm_rearm", 43)->CanServe(frame));
}

TEST_F(TerminalServiceTest, BattleFrameTerminalWithoutAPadServesOnlyTheFramesDriver) {
    auto* terminal = Make<BFMTerminal>("bfm_rearm", 10);
    // Being an aggregate part is the point of this test, as it changes both the pad search and the
    // prompts.
    terminal->SetAggregateOwner(Make<RepairTerminal>("repair_all", 11));
    Building* shed = MakeBuilding("bfm_shed", 1);
    shed->AddChild(terminal, 0);
    // Near enough to be found, so the null result below is due to the terminal not searching. It
    // logs no warning either, since nothing is missing.
    Make<VehicleCreationPad>("pad", 50, {3.0f, 0.0f, 0.0f});
    manager.OnMapLoaded();
    // An aggregate part inside a building looks for no pad.
    EXPECT_EQ(terminal->GetCreationPad(), nullptr);
    EXPECT_EQ(logs.log->CountContaining("Could not locate"), 0);

    auto* frame = Make<FrameVehicle>("cargo_walker", 30);
    frame->SetEmpire(0);
    Avatar* pilot = Soldier(20, 0);
    frame->AddChild(pilot, 0);
    // The prompt depends on the driver's seat, so the test makes sure that slot 0 really is it.
    ASSERT_TRUE(frame->IsChildInDriverSeat(pilot));
    EXPECT_EQ(terminal->GetUseAction(pilot), 28u);
    // With a pad, a soldier on foot would be offered 28. Without one there is nothing to buy, and
    // just drivers of frames have a use for the terminal.
    EXPECT_EQ(terminal->GetUseAction(Soldier(21, 0)), 0u);  // on foot
    Avatar* passenger = Soldier(22, 0);
    Make<Vehicle>("jeep", 31)->AddChild(passenger, 0);
    EXPECT_EQ(terminal->GetUseAction(passenger), 0u);  // not in a frame

    // Carried by an aircraft, an aggregate part takes the nearest pad.
    auto* aircraft = Make<Vehicle>("air", 40);
    auto* carried = Make<BFMTerminal>("bfm_rearm", 41);
    carried->SetAggregateOwner(Make<RepairTerminal>("repair_all", 42));
    aircraft->AddChild(carried, 300);
    // The second load is needed because the carried terminal was created after the first. It must
    // not make the terminal in the shed search after all.
    manager.OnMapLoaded();
    EXPECT_EQ(carried->GetCreationPad(), manager.GetObject(50));
    EXPECT_EQ(terminal->GetCreationPad(), nullptr);
    EXPECT_EQ(logs.log->CountContaining("Could not locate"), 0);
}

TEST_F(TerminalServiceTest, APrivilegedFrameMayUseANeutralBattleFrameTerminal) {
    manager.AddRecords({{"ol_walker", {{"type", "framevehicle"}, {"purchase_empire", "OL"}}}});
    Building* tower = Tower(1, GameObject::kNeutralEmpire);
    auto* terminal = Make<BFMTerminal>("bfm", 10);
    tower->AddChild(terminal, 0);
    auto* frame = Make<FrameVehicle>("ol_walker", 30);
    frame->SetEmpire(GameObject::kNeutralEmpire);
    // Terminal and frame are both neutral, and the frame can be bought by empire 1 alone, so
    // without a privilege it is refused.
    EXPECT_EQ(terminal->CheckUser(frame), 12u);  // no driver
    frame->AssignFlag(GameObject::kFlagPrivileged, true);
    EXPECT_EQ(terminal->CheckUser(frame), 0u);
    // In a base of an empire that may not buy the frame the privilege is no
    // key by itself.
    tower->SetEmpire(0);
    frame->SetEmpire(0);
    // The frame is still privileged. On a neutral terminal that was enough; here the base belongs
    // to empire 0, and the purchase rule applies again.
    EXPECT_EQ(terminal->CheckUser(frame), 12u);
    // A frame of an empire that may buy it passes.
    tower->SetEmpire(1);
    frame->SetEmpire(1);
    EXPECT_EQ(terminal->CheckUser(frame), 0u);
}

TEST_F(TerminalServiceTest, OrderTerminalRemembersAVehicleParent) {
    auto* inBase = Make<OrderTerminal>("plain_order", 10);
    Tower(1, 0)->AddChild(inBase, 0);
    EXPECT_EQ(inBase->GetVehicleFlags(), 0u);
    auto* onVehicle = Make<OrderTerminal>("plain_order", 11);
    Make<Vehicle>("jeep", 30)->AddChild(onVehicle, 300);
    EXPECT_EQ(onVehicle->GetVehicleFlags(), OrderTerminal::kParentedToVehicleBit);
    onVehicle->RemoveFromParent();
    // The bit records that the terminal was put on a vehicle at some time, not that it is on one
    // now, so removal leaves it set.
    EXPECT_EQ(onVehicle->GetVehicleFlags(), OrderTerminal::kParentedToVehicleBit);
}

// --- prompts of the remaining terminal classes ------------------------------------------------

TEST_F(TerminalRulesTest, DamageAndHackAnswersOfEachTerminalClass) {
    // All records here are marked damageable, so wherever the table below expects false, the class
    // or another property has overruled the record.
    manager.AddRecords({
        {"d_order", {{"type", "order_terminal"}, {"damageable", "true"}}},
        {"d_spawn", {{"type", "spawn_terminal"}, {"damageable", "true"}}},
        {"d_medical", {{"type", "medical_terminal"}, {"damageable", "true"}}},
        {"d_module_medical",
         {{"type", "medical_terminal"},
          {"damageable", "true"},
          {"requires_module_for_activation", "true"}}},
        {"d_crystal_medical",
         {{"type", "medical_terminal"}, {"damageable", "true"}, {"is_crystal", "true"}}},
        {"d_pain", {{"type", "pain_terminal"}, {"damageable", "true"}}},
        {"d_locker", {{"type", "locker"}, {"damageable", "true"}}},
        {"d_repair", {{"type", "repair_terminal"}, {"damageable", "true"}}},
        {"d_rearm", {{"type", "rearm_terminal"}, {"damageable", "true"}}},
        {"d_recharge", {{"type", "recharge_terminal"}, {"damageable", "true"}}},
        {"d_bfm", {{"type", "bfm_terminal"}, {"damageable", "true"}}},
        {"d_main", {{"type", "main_terminal"}, {"damageable", "true"}}},
    });
    struct Row {
        const char* type;
        bool damageable;
        bool hackable;
    };
    // Plain "plain_order" lacks the damageable property and shows that the default is off. Needing
    // a module takes damage away from a medical terminal, and being a crystal takes away hacking
    // but not damage.
    const Row rows[] = {
        {"d_order", true, true},
        {"plain_order", false, true},
        {"d_spawn", false, true},
        {"d_medical", true, true},
        {"d_module_medical", false, true},
        {"d_crystal_medical", true, false},
        {"d_pain", false, true},
        {"d_locker", false, true},
        {"d_repair", false, true},
        {"d_rearm", false, true},
        {"d_recharge", false, true},
        {"d_bfm", true, true},
        {"d_main", true, true},
    };
    uint16_t guid = 100;
    for (const Row& row : rows) {
        auto* terminal = Make<Terminal>(row.type, guid++);
        EXPECT_EQ(terminal->IsDamageable(), row.damageable) << row.type;
        EXPECT_EQ(terminal->CanBeHacked(), row.hackable) << row.type;
    }
    // A battle-frame terminal made as another terminal's part takes no damage.
    auto* bfm = Make<BFMTerminal>("d_bfm", 200);
    // The same record was damageable in the table; having an owner is the sole difference.
    bfm->SetAggregateOwner(Make<RepairTerminal>("repair", 201));
    EXPECT_FALSE(bfm->IsDamageable());
}

TEST_F(TerminalRulesTest, ATerminalOnADestroyedVehicleShowsItIsDestroyed) {
    Vehicle* jeep = Make<Vehicle>("jeep", 30);
    auto* medical = Make<MedicalTerminal>("medical", 10);
    jeep->AddChild(medical, 300);
    Avatar* user = Soldier(20, 0);
    EXPECT_EQ(medical->GetUseAction(user), 0u);
    jeep->AssignFlag(GameObject::kFlagDestroyed, true);
    // The terminal itself is intact. The state of the vehicle it is mounted on is enough to bring
    // up 83.
    EXPECT_EQ(medical->GetUseAction(user), 83u);
    // Out of reach the medical terminal says nothing.
    EXPECT_EQ(medical->GetUseAction(Soldier(21, 0, {5.01f, 0.0f, 0.0f})), 0u);
    // The generator terminal never prompts.
    auto* generator = Make<Terminal>("generator_terminal", 11);
    EXPECT_EQ(generator->GetUseAction(user), 0u);
}

TEST_F(TerminalRulesTest, OrderTerminalPromptsPurchaseInABaseOpenedByItsMainTerminal) {
    Building* tower = Tower(1, 0);
    CaptureTerminal* capture = AddCaptureTerminal(tower, 0);
    // Identifier 3, since the capture terminal helper has used 2.
    auto* main = Make<MainTerminal>("main", 3);
    tower->AddChild(main, 1);
    auto* terminal = Make<OrderTerminal>("plain_order", 10);
    tower->AddChild(terminal, 2);
    Avatar* friendly = Soldier(20, 0);
    Avatar* enemy = Soldier(21, 1);
    EXPECT_EQ(terminal->GetUseAction(enemy), 86u);
    main->SetHacked(1, enemy, -1.0f, 0, OrderTerminal::kOpenTerminalsHack);
    // The enemy's prompt turns from 86 into the normal one, in step with CheckUser, which accepts
    // him under the same hack.
    EXPECT_EQ(terminal->GetUseAction(enemy), 25u);
    capture->SetCapturingEmpire(1, 60000, 0, false);
    // The capture would give the owner's soldier 85, so the hack that opens the terminals also
    // lifts the capture rule, for both sides.
    EXPECT_EQ(terminal->GetUseAction(friendly), 25u);
    EXPECT_EQ(terminal->CheckUser(friendly), 0u);  // 10 opened as well
    // Replacing the hack by one of another value brings the capture rule back at once, though the
    // main terminal is still hacked.
    main->SetHacked(1, enemy, -1.0f, 0, 3);
    EXPECT_EQ(terminal->GetUseAction(friendly), 85u);
    EXPECT_EQ(terminal->CheckUser(friendly), 10u);
    // Exactly one unit above the terminal still reaches it.
    EXPECT_EQ(terminal->GetUseAction(Soldier(22, 0, {0.0f, 0.0f, 1.0f})), 85u);
}

TEST_F(TerminalRulesTest, PurchasePromptsNameEveryKindOfBall) {
    manager.AddRecords({
        {"unit_ball", {{"type", "ball"}, {"ball_type", "monolith_unit"}}},
        {"module_ball", {{"type", "ball"}, {"ball_type", "zure_module"}}},
        {"other_ball", {{"type", "ball"}, {"ball_type", "rabbit"}}},
        {"frame_ball",
         {{"type", "ball"}, {"ball_type", "capture_flag"}, {"carrier_can_pilot_bfm", "true"}}},
        {"air_ball",
         {{"type", "ball"}, {"ball_type", "capture_flag"}, {"carrier_can_pilot_air", "true"}}},
        {"tank_ball",
         {{"type", "ball"},
          {"ball_type", "capture_flag"},
          {"carrier_can_pilot_battle_tanks", "true"}}},
    });
    manager.AddType("carrier", TestBallCarrier::kTestTypeId);
    manager.SetCreateFunction(TestBallCarrier::kTestTypeId,
                              [](void* memory, StringRef name, uint16_t guid, const TypeRecord&) {
                                  return new (memory) TestBallCarrier(name, guid);
                              });
    // The pad is within reach of both terminals, so the battle-frame terminal has what it needs to
    // offer its prompts to a carrier on foot.
    Make<VehicleCreationPad>("pad", 50, {3.0f, 0.0f, 0.0f});
    auto* purchase = Make<VehiclePurchaseTerminal>("vterm", 10);
    auto* frames = Make<BFMTerminal>("bfm", 11);
    manager.OnMapLoaded();
    ASSERT_NE(frames->GetCreationPad(), nullptr);
    struct Row {
        const char* ball;
        uint32_t vehicles;
        uint32_t battleFrames;
    };
    // The ball type picks the prompt: 3 for a flag, 5 for a monolith unit, 4 for a module and 6
    // for the rest. A pilot permission on the ball clears it to 0, for battle frames at one
    // terminal and for ground, air or tank vehicles at the other, so "frame_ball" gives 3 and 0
    // while "air_ball" gives 0 and 3.
    const Row rows[] = {
        {"flag_ball", 3, 3},  {"unit_ball", 5, 5}, {"module_ball", 4, 4}, {"other_ball", 6, 6},
        {"frame_ball", 3, 0}, {"air_ball", 0, 3},  {"tank_ball", 0, 3},   {"pilot_ball", 0, 3},
    };
    uint16_t guid = 100;
    for (const Row& row : rows) {
        GameObject* carrier = Make<GameObject>("carrier", guid++);
        carrier->AddChild(Make<GameObject>(row.ball, guid++), Avatar::kBallSlot);
        // Guards the table: without a ball in the slot the terminals would answer with their
        // ordinary prompts.
        ASSERT_TRUE(carrier->HasCarriedBall()) << row.ball;
        EXPECT_EQ(purchase->GetUseAction(carrier), row.vehicles) << row.ball;
        EXPECT_EQ(frames->GetUseAction(carrier), row.battleFrames) << row.ball;
    }
    // A refusal of the base passes through first.
    Avatar* idle = Soldier(30, 0);
    idle->SetSpectator(true);
    EXPECT_EQ(purchase->GetUseAction(idle), 1u);
    EXPECT_EQ(frames->GetUseAction(idle), 1u);
}

TEST_F(TerminalRulesTest, MainTerminalPromptsOfCapturedBasesEnemiesAndSquadLeaders) {
    manager.AddRecords({{"tube", {{"type", "respawn_tube"}}}});
    FakeTerminalSquads squads;
    SquadLookup::Install(&squads);
    squads.leaders[7] = u"Lead";
    Building* tower = Tower(1, 0);
    auto* main = Make<MainTerminal>("main", 10);
    tower->AddChild(main, 0);

    // A leader of a base with a usable spawn tube is offered his orders.
    Avatar* leader = Soldier(20, 0);
    leader->SetName(u"Lead");
    leader->SetSquadId(7);
    // He leads the squad, but the base has no spawn tube yet. Adding one turns 125 into 7, and
    // marking that tube with the flag below makes it count as missing again.
    EXPECT_EQ(main->GetUseAction(leader), 125u);
    GameObject* tube = Make<GameObject>("tube", 11);
    tower->AddChild(tube, 1);
    EXPECT_EQ(main->GetUseAction(leader), 7u);
    tube->SetFlag16(true);
    EXPECT_EQ(main->GetUseAction(leader), 125u);
    // An enemy in a base without a capture terminal is told it isn't his.
    Avatar* enemy = Soldier(21, 1);
    enemy->SetSquadId(7);
    // The base has no capture terminal at this point, so the enemy is not given the general 86.
    // That is why the capture terminal is added later.
    EXPECT_EQ(main->GetUseAction(enemy), 14u);

    // A unit brought home while the base is being captured (the main
    // terminal is hacked, so the base's own capture prompt is skipped).
    CaptureTerminal* capture = AddCaptureTerminal(tower, 2);
    auto* unit = Make<Ball>("unit", 30);
    unit->SetBallSource(tower);
    leader->AddChild(unit, Avatar::kBallSlot);
    // The leader would also qualify for squad orders, but the carried unit takes precedence.
    EXPECT_EQ(main->GetUseAction(leader), 44u);
    capture->SetCapturingEmpire(1, 60000, 0, false);
    EXPECT_EQ(main->GetUseAction(leader), 85u);
    main->SetHacked(1, enemy, -1.0f, 0, 0);
    // Now that the hack skips the general 85, the terminal's own check for a unit brought home
    // during a capture is reached and gives 47.
    EXPECT_EQ(main->GetUseAction(leader), 47u);
    SquadLookup::Install(nullptr);
}

TEST_F(TerminalRulesTest, MainTerminalVirusStreamSkipsTheFinishedVirusAndClampsTheTimeLeft) {
    GameClock::Get()->wallSeconds = 1000;
    auto* main = Make<MainTerminal>("main", 10);
    main->AssignFlag(GameObject::kFlagAuxState, true);
    BitStream plain(64);
    main->WriteAuxState(plain);
    // The baseline is taken before any hack is set; the late stream further down is compared
    // against it.
    const int32_t noVirusBits = plain.GetWritePosition();

    // A hack of value 8 carries no virus bits.
    main->SetHacked(1, nullptr, -1.0f, 0, 8);
    BitStream eight(64);
    main->WriteAuxState(eight);
    auto* reader8 = Make<MainTerminal>("main", 11);
    reader8->AssignFlag(GameObject::kFlagAuxState, true);
    BitStream in8(eight.GetData(), eight.GetBytesWritten());
    reader8->ReadAuxState(in8);
    // Reader and writer must agree on whether virus bits are present. Equal positions show that
    // the reader consumed exactly what was written, so data after this state would not be misread.
    EXPECT_EQ(in8.GetReadPosition(), eight.GetWritePosition());
    EXPECT_FALSE(reader8->IsVirusActive());

    // A switch time already passed is sent as 0 seconds left.
    main->SetHacked(1, nullptr, -1.0f, 0, 2);
    main->StartVirusTimer();  // 1120
    // The switch time of 1120 lies 3880 seconds in the past. Sent as it is, the time left would be
    // negative; clamped to 0 it makes the reader arrive at its own present, 5000.
    GameClock::Get()->wallSeconds = 5000;
    BitStream late(64);
    main->WriteAuxState(late);
    EXPECT_GT(late.GetWritePosition(), noVirusBits);
    auto* reader = Make<MainTerminal>("main", 12);
    reader->AssignFlag(GameObject::kFlagAuxState, true);
    BitStream in(late.GetData(), late.GetBytesWritten());
    reader->ReadAuxState(in);
    EXPECT_EQ(in.GetReadPosition(), late.GetWritePosition());
    // The timer was started but the virus itself was not activated, so the reader sees none and
    // announces nothing.
    EXPECT_FALSE(reader->IsVirusActive());
    EXPECT_EQ(reader->GetVirusSwitchTime(), 5000);
    EXPECT_EQ(manager.ClientOf(reader)->Count(MainTerminal_VirusActivated), 0);
}

TEST_F(TerminalRulesTest, LockerSaysNothingToAnEnemyWithAPlainHackingKit) {
    manager.AddRecords({{"alt_rek", {{"type", "rek"}, {"alternate_weapon_type", "true"}}}});
    auto* locker = Make<Locker>("locker", 10);
    locker->SetEmpire(0);
    Avatar* enemy = Soldier(20, 1);
    enemy->SetHeldObject(Make<GameObject>("rek", 40));
    // An ordinary kit can hack the locker, so the enemy is not told off with 86 as he is with a
    // gun or with the kit whose record sets the alternate weapon type.
    EXPECT_EQ(locker->GetUseAction(enemy), 0u);
    enemy->SetHeldObject(Make<GameObject>("alt_rek", 41));
    EXPECT_EQ(locker->GetUseAction(enemy), 86u);
    enemy->SetHeldObject(Make<GameObject>("gun", 42));
    EXPECT_EQ(locker->GetUseAction(enemy), 86u);
    // A friend holding a kit is told off too: the kit rule comes first.
    Avatar* friendly = Soldier(21, 0);
    friendly->SetHeldObject(Make<GameObject>("rek", 43));
    EXPECT_EQ(locker->GetUseAction(friendly), 0u);
    // Exactly at the radius still counts.
    EXPECT_EQ(locker->GetUseAction(Soldier(22, 0, {5.0f, 0.0f, 0.0f})), 23u);
}

TEST_F(TerminalRulesTest, PainTerminalHeightComesFromItsRecord) {
    manager.AddRecords(
        {{"tall_pain", {{"type", "pain_terminal"}, {"pain_terminal_avatar_zoffset", "2.5"}}}});
    // The record's 2.5 replaces the default of 1 that a terminal without this property reports.
    EXPECT_FLOAT_EQ(Make<Terminal>("tall_pain", 10)->GetPainTerminalAvatarZOffset(), 2.5f);
}

}  // namespace objtest
