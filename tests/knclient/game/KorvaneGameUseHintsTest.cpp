// The use hint of vehicles near the player on foot.
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "support/ObjectTestFixture.h"

using gametest::GameFixture;

namespace {

// Hands placed vehicles to UpdateVehicleUseHint and reads back the vehicle, zone and code the hint
// ends with. The fixture's avatar is the player, of empire 1, and the distances in the cases are
// worked out from the origin, where it stands. Vehicles come from Jeep, and small client object
// classes steer the answers the hint asks the client for. The hint keeps its state between
// updates, so cases clear it when they are done. A test that installs its own client objects puts
// the fixture's back before they go out of scope.
class KorvaneGameUseHintsTest : public GameFixture {
protected:
    KorvaneGameUseHintsTest() {
        objects.Initialize();
        // Both records put the usable place 4 units behind the vehicle's middle, so a vehicle at x
        // 5 has it at x 1, close to the avatar.
        objects.AddRecords({
            gametest::AvatarRecord(),
            gametest::DrivenJeepRecord({{"mountzone1_mountpointindexes", "1"},
                                        {"mountzone1_location", "-4 0 0"},
                                        {"mountzone1_usableradius", "3"}}),
            // A trunk four units behind its middle and no seat zone.
            {"van",
             {{"type", "vehicle"},
              {"mountpoint1_name", "driver"},
              {"inventory_x_dim", "2"},
              {"inventory_y_dim", "2"},
              {"trunklocation", "-4 0 0"}}},
        });
        avatar = static_cast<Avatar*>(objects.Create("avatar", 90));
        avatar->SetActive(true);
        avatar->SetEmpire(1);
        // The hint is worked out for the player object, so the avatar is made the player before a
        // test asks for one.
        game->SetPlayerObject(avatar, 0, 0);
    }
    // Makes a vehicle of any loaded record, not just a jeep, and places it without turning it. The
    // result is used at once, so the type must have a record. The guid must be free, which is why
    // the loops count theirs up, and 90 is taken by the avatar.
    GameObject* Jeep(uint16_t guid, const Vector3d& at, int32_t empire, const char* type = "jeep") {
        GameObject* jeep = objects.Create(type, guid);
        jeep->SetEmpire(empire);
        jeep->SetPosition(at);
        return jeep;
    }
    Avatar* avatar = nullptr;
};

// The seat zone's middle lies at 5 - 4 = 1, inside its radius of 3, so vehicle, code and zone are
// all set.
TEST_F(KorvaneGameUseHintsTest, AFriendlyVehicleAheadOffersItsSeat) {
    GameObject* jeep = Jeep(91, {5, 0, 0}, 1);
    game->UseHints().UpdateVehicleUseHint({jeep});
    EXPECT_EQ(game->GetUseHintVehicle(), jeep);
    EXPECT_EQ(game->UseHints().GetUseHintCode(), KorvaneGameUseHints::kUseHintMount);
    EXPECT_NE(game->UseHints().GetUseHintSeatZone(), nullptr);
}

TEST_F(KorvaneGameUseHintsTest, AVehicleTooFarOrBehindGivesNoHint) {
    struct Case {
        Vector3d at;
        bool kept;
    };
    // Keeping a vehicle and giving a code are separate answers. At x 15.1 the vehicle is dropped
    // altogether. At x -5 the seat zone lies at -9, and at z 5 it is already 4 away along x, both
    // outside the radius of 3, so the vehicle stays without a code.
    const Case cases[] = {
        {{15.1f, 0, 0}, false},
        {{-5, 0, 0}, true},
        {{0, 0, 5}, true},
    };
    uint16_t guid = 92;
    for (const Case& c : cases) {
        // The sum tells the cases apart: 15.1, -5 and 5.
        SCOPED_TRACE(c.at.x + c.at.z);
        GameObject* jeep = Jeep(guid++, c.at, 1);
        game->UseHints().UpdateVehicleUseHint({jeep});
        EXPECT_EQ(game->UseHints().GetUseHintCode(), 0);
        EXPECT_EQ(game->GetUseHintVehicle(), c.kept ? jeep : nullptr);
        // Earlier jeeps stay in the world, but the update gets just the new one. Clearing keeps a
        // vehicle held by one case from showing in the next.
        game->UseHints().ClearUseHintVehicle();
    }
}

TEST_F(KorvaneGameUseHintsTest, AnEnemyVehicleGivesAHintOnlyWhenHacked) {
    GameObject* van = Jeep(95, {5, 0, 0}, 2, "van");
    game->UseHints().UpdateVehicleUseHint({van});
    EXPECT_EQ(game->UseHints().GetUseHintCode(), 0);
    EXPECT_EQ(game->GetUseHintVehicle(), van);
    // The van does not move between the two updates, so the hack alone turns the code from 0 into
    // the trunk's.
    van->SetHacked(1, avatar, -1.0f, 0, 0);
    ASSERT_TRUE(van->IsHacked());
    game->UseHints().UpdateVehicleUseHint({van});
    EXPECT_EQ(game->UseHints().GetUseHintCode(), KorvaneGameUseHints::kUseHintTrunk);
}

TEST_F(KorvaneGameUseHintsTest, ATrunkNearestButOutOfReachGivesNoCode) {
    struct Case {
        float x;
        int32_t code;
    };
    uint16_t guid = 97;
    // The trunk lies at x - 4, so the cases put it 1, 2.25 and 2.3 units away. The first is in
    // reach and 2.25 is already too far, while the van itself stays the hint's vehicle in all
    // three.
    for (const Case& c :
         {Case{5.0f, KorvaneGameUseHints::kUseHintTrunk}, Case{6.25f, 0}, Case{6.3f, 0}}) {
        SCOPED_TRACE(c.x);
        GameObject* van = Jeep(guid++, {c.x, 0, 0}, 1, "van");
        game->UseHints().UpdateVehicleUseHint({van});
        EXPECT_EQ(game->UseHints().GetUseHintCode(), c.code);
        EXPECT_EQ(game->GetUseHintVehicle(), van);
        game->UseHints().ClearUseHintVehicle();
    }
}

TEST_F(KorvaneGameUseHintsTest, AGoneVehicleLeavesTheHint) {
    GameObject* jeep = Jeep(96, {5, 0, 0}, 1);
    game->UseHints().UpdateVehicleUseHint({jeep});
    // The watch has to be set after the update, when there is a vehicle to watch, and before the
    // destruction it must hear of.
    game->UseHints().WatchUseHintVehicle();
    objects.DestroyGameObject(jeep, true);
    // The hint is read after a frame has run, so a removal put off until the frame counts too.
    objects.ProcessFrame();
    EXPECT_EQ(game->GetUseHintVehicle(), nullptr);
    EXPECT_EQ(game->UseHints().GetUseHintSeatZone(), nullptr);
}

// Client objects whose buildings and force domes a test sets.
class PlacedClientObjects : public gametest::RecordingClientObjects {
public:
    int32_t GetBuildingInfoKind() override { return infoKind; }
    // Vehicles get the set dome and anything else gets 0, so a nonzero vehicleDome puts the
    // vehicle under a dome the player is not under.
    uint16_t GetDomeGuid(GameObject& object) override {
        return object.IsKindOf(ObjectClassId::Vehicle) ? vehicleDome : 0;
    }
    bool HidesUseHint() override { return hidesHint; }
    int32_t infoKind = 0;
    uint16_t vehicleDome = 0;
    bool hidesHint = false;
};

TEST_F(KorvaneGameUseHintsTest, AVehicleInABuildingSpeaksOfTheBuilding) {
    PlacedClientObjects placed;
    game->SetClientObjects(&placed);
    objects.AddRecords({
        {"hangar", {{"type", "building"}}},
        {"capture", {{"type", "capture_terminal"}}},
    });
    auto* hangar = static_cast<Building*>(objects.Create("hangar", 80));
    ASSERT_NE(hangar, nullptr);
    auto* capture = static_cast<CaptureTerminal*>(objects.Create("capture", 81));
    // The hangar's own IsBeingCaptured answers through this terminal, which is why it must be a
    // child before the capture starts.
    hangar->AddChild(capture, 0);
    // A van whose trunk is in reach: the trunk's code unless the building
    // speaks.
    GameObject* van = Jeep(97, {5, 0, 0}, 1, "van");
    // The van must be a child of the hangar, since the hint finds the building as the vehicle's
    // parent.
    hangar->AddChild(van, 1);
    ASSERT_EQ(van->GetParent(), hangar);
    struct Case {
        int32_t infoKind;
        bool capturing;
        int32_t code;
    };
    // The capture row has to stay last: nothing ends the capture, so a row after it would still
    // find the hangar being captured.
    const Case cases[] = {
        {0, false, KorvaneGameUseHints::kUseHintTrunk},
        {1, false, KorvaneGameUseHints::kUseHintInBay},
        {0, true, KorvaneGameUseHints::kUseHintBuildingCaptured},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        placed.infoKind = c.infoKind;
        if (c.capturing) {
            capture->SetCapturingEmpire(0, 60000, 0, false);
            ASSERT_TRUE(hangar->IsBeingCaptured());
        }
        game->UseHints().UpdateVehicleUseHint({van});
        EXPECT_EQ(game->UseHints().GetUseHintCode(), c.code);
        // The building's codes leave no vehicle behind.
        EXPECT_EQ(game->GetUseHintVehicle() == nullptr,
                  c.code != KorvaneGameUseHints::kUseHintTrunk);
        game->UseHints().ClearUseHintVehicle();
    }
    // The replacement is a local of this test while the game lives on in the fixture, so the game
    // must not be left pointing at it.
    game->SetClientObjects(&clientObjects);
}

TEST_F(KorvaneGameUseHintsTest, AVehicleUnderAnotherForceDomeOrWithItsHintHiddenGivesNoCode) {
    PlacedClientObjects placed;
    game->SetClientObjects(&placed);
    GameObject* jeep = Jeep(98, {5, 0, 0}, 1);
    // The avatar's dome stays 0, so 70 against 0 counts as another dome.
    placed.vehicleDome = 70;
    game->UseHints().UpdateVehicleUseHint({jeep});
    EXPECT_EQ(game->UseHints().GetUseHintCode(), 0);
    // The vehicle is still the one the hint keeps.
    EXPECT_EQ(game->GetUseHintVehicle(), jeep);
    // Nor does one whose client hides its hint.
    placed.vehicleDome = 0;
    // The jeep has not moved, so the mount code now shows that the dome alone had held it back.
    game->UseHints().UpdateVehicleUseHint({jeep});
    EXPECT_EQ(game->UseHints().GetUseHintCode(), KorvaneGameUseHints::kUseHintMount);
    placed.hidesHint = true;
    game->UseHints().UpdateVehicleUseHint({jeep});
    EXPECT_EQ(game->UseHints().GetUseHintCode(), 0);
    game->UseHints().ClearUseHintVehicle();
    game->SetClientObjects(&clientObjects);
}

// Client objects that refuse restricted equipment and keep equipment
// closed as a test says.
class EquipmentClientObjects : public gametest::RecordingClientObjects {
public:
    // Answers alike for any object. Whether it matters depends on the record, which must ask for
    // the owner's permission.
    bool RefusesEquipmentAccess(GameObject&) override { return refuses; }
    // Other bits read as false, so closing the equipment cannot switch on another client state by
    // accident.
    bool TestClientStateBit(GameObject&, uint32_t bit) override {
        return closed && bit == KorvaneGameUseHints::kClientBitEquipmentClosed;
    }
    bool refuses = false;
    bool closed = false;
};

TEST_F(KorvaneGameUseHintsTest, AnEquipmentZoneNearerThanAnySeatGivesItsCode) {
    EquipmentClientObjects equipment;
    game->SetClientObjects(&equipment);
    // Builds a vehicle record with one equipment zone and no seats. A null flag leaves the zone
    // open to use, while a name is joined to the zone's prefix, so "requiresdeployment" becomes
    // "equipmentmountzone1_requiresdeployment". With either flag the vehicle is also made
    // deployable, which the deployer needs to reach the deployed state.
    auto depot = [](const char* flag) {
        std::vector<std::pair<std::string, std::string>> fields = {
            {"type", "vehicle"},
            {"equipmentmountpoint1_name", "pad"},
            {"equipmentmountzone1_equipmentmountpointindexes", "1"},
            {"equipmentmountzone1_location", "-4 0 0"},
            {"equipmentmountzone1_usableradius", "3"}};
        if (flag != nullptr) {
            fields.push_back({std::string("equipmentmountzone1_") + flag, "true"});
            fields.push_back({"canvehiclebedeployed", "true"});
        }
        return fields;
    };
    objects.AddRecords({
        {"depot", depot(nullptr)},
        {"deployer", depot("requiresdeployment")},
        {"guarded", depot("requiresownerpermission")},
    });
    struct Case {
        const char* type;
        int32_t deployState;
        bool refuses;
        bool closed;
        int32_t code;
    };
    // The rows form pairs that differ in one input: the two deployer rows in deploy state, the two
    // guarded rows in the refusal, and the first and last depot rows in the closed bit. A change
    // of code within a pair therefore has one cause.
    const Case cases[] = {
        {"depot", 0, false, false, KorvaneGameUseHints::kUseHintMount},
        {"deployer", 0, false, false, KorvaneGameUseHints::kUseHintNotDeployed},
        {"deployer", Vehicle::kDeployed, false, false, KorvaneGameUseHints::kUseHintMount},
        {"guarded", 0, true, false, KorvaneGameUseHints::kUseHintEquipmentRefused},
        {"guarded", 0, false, false, KorvaneGameUseHints::kUseHintMount},
        {"depot", 0, false, true, 0},
    };
    uint16_t guid = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.code));
        auto* vehicle = static_cast<Vehicle*>(Jeep(guid++, {5, 0, 0}, 1, c.type));
        ASSERT_NE(vehicle, nullptr);
        // Guards the table: with a misread record and no zone, the closed row would get its code 0
        // for the wrong reason.
        ASSERT_EQ(vehicle->GetEquipmentZoneCount(), 1u);
        vehicle->SetDeployState(c.deployState);
        equipment.refuses = c.refuses;
        equipment.closed = c.closed;
        game->UseHints().UpdateVehicleUseHint({vehicle});
        EXPECT_EQ(game->UseHints().GetUseHintCode(), c.code);
        // A zone that is refused or waits for deployment is still remembered along with its code.
        // Just the closed one is passed over, leaving neither code nor zone.
        EXPECT_EQ(game->UseHints().GetUseHintEquipmentZone() != nullptr, c.code != 0);
        EXPECT_EQ(game->UseHints().GetUseHintSeatZone(), nullptr);
        game->UseHints().ClearUseHintVehicle();
        EXPECT_EQ(game->UseHints().GetUseHintEquipmentZone(), nullptr);
    }
    game->SetClientObjects(&clientObjects);
}

// Client objects whose carriers answer the cargo check as a test says.
class CargoClientObjects : public gametest::RecordingClientObjects {
public:
    CargoFit CheckCargoFit(GameObject&) override { return fit; }
    bool HasCargoInTransit() override { return transit; }
    // Keeps the object with the action, so a test can tell whether the driven vehicle or the
    // carrier was told to act.
    void DoObjectAction(GameObject& object, int32_t action) override {
        actions.emplace_back(&object, action);
    }
    CargoFit fit = CargoFit::kFits;
    bool transit = false;
    std::vector<std::pair<GameObject*, int32_t>> actions;
};

TEST_F(KorvaneGameUseHintsTest, ADriverNearACarriersCargoPlaceLearnsWhetherItFits) {
    CargoClientObjects cargo;
    game->SetClientObjects(&cargo);
    objects.AddRecords({
        // Only aircraft carry cargo.
        {"hauler",
         {{"type", "flightvehicle"},
          {"cargomountpoint1_name", "bay"},
          {"cargomountzone1_cargomountpointindexes", "1"},
          {"cargomountzone1_location", "-1 0 0"},
          {"cargomountzone1_usableradius", "3"}}},
        {"pad",
         {{"type", "vehicle"},
          {"equipmentmountpoint1_name", "pad"},
          {"equipmentmountzone1_equipmentmountpointindexes", "1"},
          {"equipmentmountzone1_location", "-1 0 0"},
          {"equipmentmountzone1_usableradius", "3"},
          {"equipmentmountzone1_usablebyvehicles", "true"}}},
    });
    GameObject* jeep = Jeep(91, {0, 0, 0}, 1);
    // Slot 0 is the driver's seat here, as the next check confirms. With the avatar driving, the
    // hint looks for cargo places and vehicle equipment zones.
    jeep->AddChild(avatar, 0);
    ASSERT_EQ(static_cast<Vehicle*>(jeep)->GetDriver(), avatar);
    GameObject* hauler = Jeep(92, {2, 0, 0}, 1, "hauler");
    using Fit = VehiclePort::CargoFit;
    struct Case {
        Fit fit;
        int32_t code;
    };
    // The hauler at x 2 has its cargo place at 2 - 1 = 1, in reach of the jeep at the origin. The
    // fit check's answer is therefore all that differs between the rows.
    const Case cases[] = {
        {Fit::kFits, KorvaneGameUseHints::kUseHintMount},
        {Fit::kClassRefused, KorvaneGameUseHints::kUseHintCargoClassRefused},
        {Fit::kVehicleRefuses, KorvaneGameUseHints::kUseHintCargoVehicleRefuses},
        {Fit::kRefused1, KorvaneGameUseHints::kUseHintCargoRefused1},
        {Fit::kRefused2, KorvaneGameUseHints::kUseHintCargoRefused2},
        {Fit::kRefused, KorvaneGameUseHints::kUseHintCargoRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        cargo.fit = c.fit;
        // The driven jeep is in the list as well and must not be picked, even though it is the
        // nearest vehicle.
        game->UseHints().UpdateVehicleUseHint({jeep, hauler});
        EXPECT_EQ(game->UseHints().GetUseHintCode(), c.code);
        EXPECT_EQ(game->GetUseHintVehicle(), hauler);
        // A refusal keeps the carrier and gives its own code but sets no cargo zone, so code and
        // zone must be read separately.
        EXPECT_EQ(game->UseHints().GetUseHintCargoZone() != nullptr, c.fit == Fit::kFits);
    }
    // An aircraft with cargo on the way shows its place but no code.
    cargo.fit = Fit::kFits;
    cargo.transit = true;
    game->UseHints().UpdateVehicleUseHint({hauler});
    EXPECT_EQ(game->GetUseHintVehicle(), hauler);
    EXPECT_EQ(game->UseHints().GetUseHintCode(), 0);
    cargo.transit = false;
    // Beyond 2.5 units, or of another empire, a carrier offers nothing.
    game->UseHints().ClearUseHintVehicle();
    // The cargo place now lies at 3.6 - 1 = 2.6, past the limit although still inside the zone's
    // own radius of 3.
    hauler->SetPosition({3.6f, 0, 0});
    game->UseHints().UpdateVehicleUseHint({hauler});
    EXPECT_EQ(game->GetUseHintVehicle(), nullptr);
    hauler->SetPosition({2, 0, 0});
    // Back at x 2 the place is in reach again, so the empire alone rules the hauler out.
    hauler->SetEmpire(2);
    game->UseHints().UpdateVehicleUseHint({hauler});
    EXPECT_EQ(game->GetUseHintVehicle(), nullptr);
    // An equipment zone for vehicles in reach.
    GameObject* pad = Jeep(93, {2, 0, 0}, 1, "pad");
    // The avatar still drives the jeep, so the pad counts because its record has usablebyvehicles
    // set. Its zone lies at 2 - 1 = 1.
    game->UseHints().UpdateVehicleUseHint({pad});
    EXPECT_EQ(game->UseHints().GetUseHintCode(), KorvaneGameUseHints::kUseHintMount);
    EXPECT_EQ(game->GetUseHintVehicle(), pad);
    EXPECT_NE(game->UseHints().GetUseHintEquipmentZone(), nullptr);
    game->UseHints().ClearUseHintVehicle();
    jeep->RemoveChild(avatar);
    game->SetClientObjects(&clientObjects);
}

// The use key at a carrier's cargo place hands the use to the vehicle the
// player drives; at an equipment place reached on foot the player uses the
// vehicle himself.
TEST_F(KorvaneGameUseHintsTest, TheUseKeyWorksACargoPlaceFromTheDrivenVehicle) {
    CargoClientObjects cargo;
    game->SetClientObjects(&cargo);
    objects.AddRecords({
        {"hauler",
         {{"type", "flightvehicle"},
          {"cargomountpoint1_name", "bay"},
          {"cargomountzone1_cargomountpointindexes", "1"},
          {"cargomountzone1_location", "-1 0 0"},
          {"cargomountzone1_usableradius", "3"}}},
        {"depot",
         {{"type", "vehicle"},
          {"equipmentmountpoint1_name", "pad"},
          {"equipmentmountzone1_equipmentmountpointindexes", "1"},
          {"equipmentmountzone1_location", "-4 0 0"},
          {"equipmentmountzone1_usableradius", "3"}}},
    });
    GameObject* jeep = Jeep(94, {0, 0, 0}, 1);
    jeep->AddChild(avatar, 0);
    GameObject* hauler = Jeep(95, {2, 0, 0}, 1, "hauler");
    game->UseHints().UpdateVehicleUseHint({jeep, hauler});
    ASSERT_NE(game->UseHints().GetUseHintCargoZone(), nullptr);
    // The mode is set by hand to the code a fitting cargo place gives, as the use action is tested
    // here and not the step from hint to mode.
    game->SetUseMode(KorvaneGameUseHints::kUseHintMount);
    game->Actions().DoAction(KorvaneGameActions::kActionUse);
    using Action = std::pair<GameObject*, int32_t>;
    // Comparing the whole list also proves that the hauler got no action and the jeep got just
    // one.
    EXPECT_EQ(cargo.actions, std::vector<Action>{Action(jeep, KorvaneGameActions::kActionUse)});
    game->UseHints().ClearUseHintVehicle();
    // The player must be on foot for the second half, because the depot's zone is not marked for
    // vehicles.
    jeep->RemoveChild(avatar);

    GameObject* depot = Jeep(96, {5, 0, 0}, 1, "depot");
    game->UseHints().UpdateVehicleUseHint({depot});
    ASSERT_NE(game->UseHints().GetUseHintEquipmentZone(), nullptr);
    // With no seat zone set, the use below can come just from the equipment zone.
    ASSERT_EQ(game->UseHints().GetUseHintSeatZone(), nullptr);
    game->SetUseMode(KorvaneGameUseHints::kUseHintMount);
    game->Actions().DoAction(KorvaneGameActions::kActionUse);
    ASSERT_EQ(cargo.uses.size(), 1u);
    EXPECT_EQ(cargo.uses[0].target, depot);
    game->UseHints().ClearUseHintVehicle();
    game->SetClientObjects(&clientObjects);
}

TEST(KorvaneGameUseHintCodes, SeatRefusalsMapToTheirCodes) {
    struct Case {
        int32_t reason;
        int32_t code;
    };
    // The codes follow no fixed offset from the reasons: 3 gives 60 but 4 gives 75, so each pair
    // is listed. Reasons 2 and 11 stand for those without a hint and give 0.
    const Case cases[] = {{3, 60},  {4, 75},  {12, 59}, {13, 61}, {14, 63}, {15, 64}, {16, 65},
                          {17, 66}, {18, 67}, {21, 73}, {22, 74}, {28, 78}, {2, 0},   {11, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(KorvaneGameUseHints::SeatRefusalHint(c.reason), c.code) << c.reason;
    }
}

}  // namespace
