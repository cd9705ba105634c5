// The radar's frame over the session's own objects, each with its client
// object: what covers the player, what blinds or jams the radar, the
// battle frame's sensors, the automatic range, the revive and medic blips,
// the vehicle kinds and the heading.
#include <gtest/gtest.h>

#include <functional>

#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/radar/Radar.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/options/Settings.h"
#include "knclient/ui/overlay/UIOverlayImage.h"
#include "knclient/ui/overlay/UIOverlayLayer.h"
#include "knclient/world/ZipLineManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/BuildingManager.h"
#include "knobjects/shared/buildings/generators/ShieldGenerator.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/registry/ObjectPath.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"

namespace {

const gametest::ObjectRecord kDriven(const char* name) {
    return {name,
            {{"type", "vehicle"},
             {"maxforward", "20"},
             {"mountpoint1_name", "driver"},
             {"mountpoint1_isdriver", "true"}}};
}

// The HUD's radar over objects the session's own manager makes.
class RadarFrameTest : public hudtest::HUDFixture {
protected:
    RadarFrameTest() {
        objects.Initialize();
        objects.AddRecords(
            {gametest::AvatarRecord(),
             kDriven("jeep"),
             kDriven("lightning"),
             {"ams",
              {{"type", "vehicle"},
               {"canvehiclebedeployed", "true"},
               {"mountpoint1_name", "driver"},
               {"mountpoint1_isdriver", "true"}}},
             {"shield", {{"type", "sensor_shield"}, {"radius", "30"}}},
             {"amp_station",
              {{"type", "building"}, {"basetype", "amp_station"}, {"soi_radius", "100"}}},
             {"silo", {{"type", "resource_silo"}}},
             {"mainframe", {{"type", "main_terminal"}, {"hackable", "true"}}},
             {"medapp", {{"type", "applicator"}}},
             {"walker_ar",
              {{"type", "framevehicle"},
               {"maxhealth", "100"},
               {"mountpoint1_name", "driver"},
               {"mountpoint1_isdriver", "true"}}},
             {"generator", {{"type", "shield_generator"}, {"maxradarcharge", "10"}}}});
        EXPECT_TRUE(game->CreateObjectManager());
        owned = game->GetOwnedObjectManager();
        radar = hud != nullptr ? hud->GetWindowAs<Radar>(HUDRole::kRadar) : nullptr;
        map = hud != nullptr ? hud->GetOverheadMap() : nullptr;
        savedAuto = Settings::GetInstance().GetBool("game radar auto");
    }
    ~RadarFrameTest() override {
        (void)Settings::GetInstance().SetBool("game radar auto", savedAuto);
        game->SetPlayerObject(nullptr, 0, 0);
    }

    GameObject* Make(const char* type, uint16_t guid, float x, float y, int32_t empire) {
        GameObject* object = owned->CreateGameObject(StringRef(type), guid, 0);
        EXPECT_NE(object, nullptr) << type;
        if (object != nullptr) {
            object->SetActive(true);
            object->SetEmpire(empire);
            object->SetPosition(Vector3d(x, y, 0.0f));
        }
        return object;
    }
    Avatar* MakeSoldier(uint16_t guid, float x, float y, int32_t empire) {
        return static_cast<Avatar*>(Make("avatar", guid, x, y, empire));
    }
    Avatar* MakePlayerAt(float x, float y, int32_t empire) {
        Avatar* avatar = MakeSoldier(10, x, y, empire);
        game->SetPlayerObject(avatar, 0, 0);
        return avatar;
    }
    // A moving soldier of another empire: the facility's radar shows him,
    // the stealth test alone does not.
    Avatar* MakeRunningEnemy(uint16_t guid, float x, float y) {
        Avatar* enemy = MakeSoldier(guid, x, y, 2);
        enemy->AssignAvatarFlag(Avatar::kMoving, true);
        return enemy;
    }
    // A facility of the empire with its silo, centred at (x, y).
    Building* MakeFacility(float x, float y, int32_t empire) {
        auto* building = static_cast<Building*>(Make("amp_station", 100, x, y, empire));
        building->SetClientAttachment(building);
        building->AddChild(Make("silo", 101, x, y, empire), 0);
        owned->GetBuildingManager()->RecomputeLinkGroups();
        return building;
    }
    size_t Blips() {
        EXPECT_TRUE(radar->Update(owned, 0.016f));
        return radar->GetBlips().size();
    }
    void SeatIn(GameObject* vehicle, Avatar* avatar) {
        VehicleAvatarMountPoint* seat =
            static_cast<Vehicle*>(vehicle)->FindMountPointByName("driver");
        ASSERT_NE(seat, nullptr);
        vehicle->AddChild(avatar, static_cast<uint32_t>(seat->mSlotIndex));
    }
    UIWidget* MapPageChild(const char* name) {
        return static_cast<UIWidget*>(radar->GetWidget()->GetObjectFromPathTyped(
            (std::string("MapPage.") + name).c_str(), UITypeId::Widget));
    }

    ClientGameObjectManager* owned = nullptr;
    Radar* radar = nullptr;
    OverheadMapUI* map = nullptr;
    bool savedAuto = false;
};

TEST_F(RadarFrameTest, TheFrameGathersThePlayersSurroundings) {
    ASSERT_NE(radar, nullptr);
    Avatar* player = MakePlayerAt(100.0f, 100.0f, 1);
    MakeSoldier(11, 100.0f, 150.0f, 1);
    // A friend beyond the cull radius, and an enemy that is not revealed.
    MakeSoldier(12, 100.0f, 400.0f, 1);
    Avatar* hidden = MakeSoldier(13, 120.0f, 100.0f, 2);
    ASSERT_EQ(Blips(), 1u);
    EXPECT_EQ(radar->GetBlips()[0].y, 150.0f);
    const uint32_t zone = OverheadMapUI::PlayerZone();
    EXPECT_EQ(radar->GetPoolImage(0)->GetParent(), map->GetProximitySublayer(zone, 3));
    // The player blip turns by his heading (a quarter turn facing east).
    UIWidget* blip = MapPageChild("PlayerBlip");
    ASSERT_NE(blip, nullptr);
    EXPECT_TRUE(blip->IsVisible());
    EXPECT_FLOAT_EQ(blip->GetRotation(), 0.25f);

    // A revealed enemy shows, unless a sensor shield of his empire covers him.
    hidden->AssignFlag(GameObject::kFlag11, true);
    EXPECT_EQ(Blips(), 2u);
    GameObject* shield = Make("shield", 30, 125.0f, 100.0f, 2);
    EXPECT_EQ(Blips(), 1u);
    // A shield blinded by its own status hides nobody.
    shield->AssignFlag(GameObject::kFlag11, true);
    // (The same status reveals the shield itself, which shows.)
    EXPECT_EQ(Blips(), 3u);
    shield->AssignFlag(GameObject::kFlag11, false);
    shield->SetEmpire(3);
    EXPECT_EQ(Blips(), 2u);
    hidden->AssignFlag(GameObject::kFlag11, false);

    // The player's own vehicle out of range: the finder points east at it.
    UIWidget* finder = MapPageChild("VehicleFinder");
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(radar->GetFinderColour(), 0xFF00FFFFu);
    GameObject* jeep = Make("jeep", 20, 300.0f, 100.0f, 1);
    jeep->SetOwner(player);
    EXPECT_EQ(Blips(), 1u);
    EXPECT_TRUE(finder->IsVisible());
    EXPECT_FLOAT_EQ(finder->GetRotation(), 0.25f);
    // In range it has a blip of its own (the soldier blip: the sample has
    // no picture of a "jeep"), and the finder hides.
    jeep->SetPosition(Vector3d(100.0f, 130.0f, 0.0f));
    ASSERT_EQ(Blips(), 2u);
    EXPECT_FALSE(finder->IsVisible());
    const RadarBlip& own = radar->GetBlips()[1];
    EXPECT_TRUE(own.vehicle);
    EXPECT_TRUE(own.finderTarget);
    EXPECT_EQ(own.colour, RadarColour::kOwnVehicle);
    EXPECT_EQ(radar->GetPoolImage(1)->mStyle, map->GetSoldierBlip());
    // A soldier seated in a vehicle is inside its container: no blip of
    // his own, the vehicle shows.
    Avatar* passenger = MakeSoldier(14, 100.0f, 130.0f, 1);
    SeatIn(jeep, passenger);
    EXPECT_EQ(Blips(), 2u);
}

TEST_F(RadarFrameTest, AFacilitysRadarShowsRunnersAndItsRadarVirusJams) {
    ASSERT_NE(radar, nullptr);
    Building* facility = MakeFacility(100.0f, 100.0f, 1);
    facility->SetBenefitFlags(Building::kCommStationBenefit);
    MakePlayerAt(110.0f, 100.0f, 1);
    MakeRunningEnemy(11, 130.0f, 100.0f);
    // An enemy's deployed vehicle of kind 0 takes the stealth test even
    // under the facility's radar; undeployed it shows.
    auto* ams = static_cast<Vehicle*>(Make("ams", 12, 100.0f, 130.0f, 2));
    ams->SetDeployState(2);
    EXPECT_EQ(Blips(), 1u);
    EXPECT_TRUE(radar->IsInFacilitySoi());
    EXPECT_TRUE(radar->HasFacilityRadar());
    ams->SetDeployState(0);
    EXPECT_EQ(Blips(), 2u);
    // Without the benefit the sphere alone shows the vehicle, not the runner.
    facility->SetBenefitFlags(0);
    EXPECT_EQ(Blips(), 1u);
    EXPECT_TRUE(radar->IsInFacilitySoi());
    EXPECT_FALSE(radar->HasFacilityRadar());
    facility->SetBenefitFlags(Building::kCommStationBenefit);

    // The player's status blinds the radar: no blip, the alert raised.
    GameObject* player = game->GetPlayerObject();
    player->AssignFlag(GameObject::kFlag11, true);
    EXPECT_EQ(Blips(), 0u);
    EXPECT_TRUE(radar->GetRadarAlert());
    player->AssignFlag(GameObject::kFlag11, false);
    // A radar virus in the powered main terminal jams it: no image shows and
    // the alert keeps the blinded frame's value.
    GameObject* mainframe = Make("mainframe", 102, 100.0f, 100.0f, 1);
    facility->AddChild(mainframe, 1);
    ASSERT_EQ(facility->GetMainTerminal(), mainframe);
    mainframe->SetHacked(2, nullptr, -1.0f, 0, 3);
    EXPECT_EQ(Blips(), 0u);
    EXPECT_TRUE(radar->IsJammed());
    EXPECT_EQ(radar->GetShownImageCount(), 0u);
    EXPECT_TRUE(radar->GetRadarAlert());
    // Without power the virus jams nothing; the alert drops with the blips.
    facility->SetPowerState(1);
    EXPECT_EQ(Blips(), 2u);
    EXPECT_FALSE(radar->IsJammed());
    EXPECT_FALSE(radar->GetRadarAlert());
    // Another virus never jams.
    facility->SetPowerState(0);
    mainframe->SetHacked(2, nullptr, -1.0f, 0, 4);
    EXPECT_EQ(Blips(), 2u);
}

TEST_F(RadarFrameTest, AShieldGeneratorsRadarShowsRunnersUnderItsCover) {
    ASSERT_NE(radar, nullptr);
    Avatar* player = MakePlayerAt(100.0f, 100.0f, 1);
    Avatar* runner = MakeRunningEnemy(11, 130.0f, 100.0f);
    EXPECT_EQ(Blips(), 0u);
    auto* generator = static_cast<ShieldGenerator*>(Make("generator", 40, 90.0f, 90.0f, 1));
    generator->SetRadarCharge(10);
    ClientGameObject* self = game->OwnedClientOf(player);
    ASSERT_NE(self, nullptr);
    self->SetForceFieldId(40);
    EXPECT_EQ(Blips(), 1u);
    EXPECT_TRUE(radar->HasGeneratorRadar());
    // Nor is one whose client object carries flag 0x100.
    ClientGameObject* runnerClient = game->OwnedClientOf(runner);
    ASSERT_NE(runnerClient, nullptr);
    runnerClient->SetFlag(ClientObjectFlags::kPlayerFlag, true);
    EXPECT_EQ(Blips(), 0u);
    runnerClient->SetFlag(ClientObjectFlags::kPlayerFlag, false);
    // An empty generator gives no radar.
    generator->SetRadarCharge(0);
    EXPECT_EQ(Blips(), 0u);
    EXPECT_FALSE(radar->HasGeneratorRadar());
}

TEST_F(RadarFrameTest, ABattleFramesDamagedSensorsHideEnemiesAndShortenTheReach) {
    ASSERT_NE(radar, nullptr);
    auto* frame = static_cast<FrameVehicle*>(Make("walker_ar", 10, 100.0f, 100.0f, 1));
    game->SetPlayerObject(frame, 0, 0);
    MakeSoldier(11, 100.0f, 110.0f, 1);
    MakeSoldier(12, 100.0f, 130.0f, 2)->AssignFlag(GameObject::kFlag11, true);
    EXPECT_EQ(Blips(), 2u);
    frame->SetComponentDamage(17, 1, 1.0f, false);
    ASSERT_EQ(Blips(), 1u);
    EXPECT_FALSE(radar->GetBlips()[0].enemy);
    frame->ClearComponentDamage(17);
    // Sensor range at a tenth: 20 m, the enemy 30 m away drops out.
    frame->SetComponentDamage(21, 1, 0.1f, false);
    ASSERT_EQ(Blips(), 1u);
    EXPECT_EQ(radar->GetBlips()[0].y, 110.0f);
}

TEST_F(RadarFrameTest, TheAutomaticRangeFollowsIndoorsCourtyardAndOutdoors) {
    ASSERT_NE(radar, nullptr);
    MakePlayerAt(100.0f, 100.0f, 1);
    radar->ApplyOptions({50.0f, 100.0f, 200.0f, false});
    const struct {
        bool automatic;
        bool outside;
        bool base;
        int32_t mode;
        float target;
    } steps[] = {
        {true, true, false, 3, 200.0f},  // outdoors
        {true, true, true, 2, 100.0f},   // a base's courtyard
        {true, false, false, 1, 50.0f},  // inside
        {true, false, false, 1, 50.0f},  // still inside: nothing new
        {false, true, true, 1, 50.0f},   // option off: the range stays
        {true, true, true, 2, 100.0f},   // option on again in the courtyard
    };
    for (const auto& step : steps) {
        (void)Settings::GetInstance().SetBool("game radar auto", step.automatic);
        clientObjects.outside = step.outside;
        world.baseSurface = step.base;
        EXPECT_TRUE(radar->Update(owned, 0.016f));
        EXPECT_EQ(radar->GetAutoMode(), step.mode) << step.outside << step.base;
        EXPECT_EQ(radar->GetTargetRange(), step.target) << step.outside << step.base;
    }
    // A seat in the implant terminal counts as indoors.
    (void)Settings::GetInstance().SetBool("game radar auto", true);
    clientObjects.outside = true;
    world.baseSurface = false;
    objects.AddRecords({kDriven("implant_terminal_mech")});
    GameObject* chair = Make("implant_terminal_mech", 20, 100.0f, 100.0f, 1);
    SeatIn(chair, static_cast<Avatar*>(game->GetPlayerObject()));
    EXPECT_TRUE(radar->Update(owned, 0.016f));
    EXPECT_EQ(radar->GetAutoMode(), 1);
}

TEST_F(RadarFrameTest, MedicsAndTheFallenGetTheReviveAndMedicBlips) {
    ASSERT_NE(radar, nullptr);
    Avatar* player = MakePlayerAt(100.0f, 100.0f, 1);
    Avatar* fallen = MakeSoldier(11, 100.0f, 120.0f, 1);
    fallen->AssignFlag(GameObject::kFlagDestroyed, true);
    ASSERT_EQ(Blips(), 1u);
    EXPECT_EQ(radar->GetBlips()[0].key, "soldier");
    // A medic with his applicator out sees the fallen to revive.
    GameObject* applicator = Make("medapp", 30, 100.0f, 100.0f, 1);
    player->AddChild(applicator, 0);
    player->SetHeldObject(applicator);
    player->AssignAvatarFlag(Avatar::kAdvancedMedical, true);
    ASSERT_EQ(Blips(), 1u);
    EXPECT_EQ(radar->GetBlips()[0].key, "avatarrevive");
    EXPECT_EQ(radar->GetBlips()[0].colour, RadarColour::kRevive);
    // Released beyond revival: no blip.
    fallen->AssignAvatarFlag(Avatar::kCorpseReleased, true);
    EXPECT_EQ(Blips(), 0u);
    // The fallen player sees the medics around him.
    player->AssignAvatarFlag(Avatar::kAdvancedMedical, false);
    player->AssignFlag(GameObject::kFlagDestroyed, true);
    Avatar* medic = MakeSoldier(12, 100.0f, 140.0f, 1);
    GameObject* tool = Make("medapp", 31, 100.0f, 140.0f, 1);
    medic->AddChild(tool, 0);
    medic->SetHeldObject(tool);
    medic->AssignAvatarFlag(Avatar::kAdvancedMedical, true);
    ASSERT_EQ(Blips(), 1u);
    EXPECT_EQ(radar->GetBlips()[0].key, "advancedmedic");
}

TEST_F(RadarFrameTest, TheVehicleKindDecidesWhoseHeadingTurnsTheRadar) {
    ASSERT_NE(radar, nullptr);
    Avatar* player = MakePlayerAt(100.0f, 100.0f, 1);
    player->SetOrientation(0, 0, 4096);
    UIWidget* blip = MapPageChild("PlayerBlip");
    ASSERT_NE(blip, nullptr);
    // In the driver's seat of an ordinary vehicle the player's view turns it;
    // a light tank turns it by its own yaw.
    const struct {
        const char* type;
        float turns;
    } cases[] = {{"jeep", 0.0f}, {"lightning", 0.25f}};
    uint16_t guid = 20;
    for (const auto& c : cases) {
        GameObject* vehicle = Make(c.type, guid++, 100.0f, 100.0f, 1);
        vehicle->SetOrientation(0, 0, 0);
        SeatIn(vehicle, player);
        EXPECT_TRUE(radar->Update(owned, 0.016f));
        EXPECT_FLOAT_EQ(blip->GetRotation(), c.turns) << c.type;
        vehicle->RemoveChild(player);
    }
}

}  // namespace

namespace {

// Entering a zone marks its teleporters once on the radar's floor layer;
// the radar shows those of the building the player is in (none: those
// outdoors, whose portal leaf is 0).
TEST_F(RadarFrameTest, TheZonesTeleportersAreMarkedOnceAndShownOutdoors) {
    ASSERT_NE(map, nullptr);
    ZipLineManager& paths = ZipLineManager::GetInstance();
    // The manager is the process's: no path of another test stays behind,
    // and none of this one outlives it.
    auto clear = [&paths] {
        while (paths.GetPathCount() > 0) {
            (void)paths.RemovePath(0);
        }
    };
    clear();
    struct Cleanup {
        std::function<void()> run;
        ~Cleanup() { run(); }
    } cleanup{clear};
    auto add = [&paths](float x, uint32_t flag) {
        auto path = std::make_unique<ObjectPath>();
        path->AddPoint(Vector3d(x, 100.0f, 3.0f));
        path->AddPoint(Vector3d(x, 140.0f, 3.0f));
        path->SetUserFlag(flag);
        paths.AddPath(std::move(path));
    };
    add(100.0f, ZipLineManager::kTeleporterFlag);
    add(200.0f, 0);  // a zip line
    add(300.0f, ZipLineManager::kTeleporterFlag);
    const uint32_t zone = OverheadMapUI::PlayerZone();
    UIOverlayLayer* floor = map->GetProximitySublayer(zone, 1);
    ASSERT_NE(floor, nullptr);
    map->OnZoneEntered();
    ASSERT_EQ(floor->GetChildCount(), 2u);
    map->OnZoneEntered();
    EXPECT_EQ(floor->GetChildCount(), 2u);
    UIOverlayObject* first = floor->GetFirstChild();
    const OverheadMapUI::TeleporterRecord* record = map->FindTeleporterRecord(first->mKey);
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->height, 3.0f);
    // A mark without a record, and the outdoor marks, by the building shown.
    auto* stray = new UIOverlayImage(floor, true);
    radar->ShowFloorObjects(0);
    for (UIOverlayObject* mark = floor->GetFirstChild(); mark != nullptr;
         mark = mark->GetNextSibling()) {
        EXPECT_EQ(mark->IsVisible(), mark != stray);
    }
    radar->ShowFloorObjects(7);
    for (UIOverlayObject* mark = floor->GetFirstChild(); mark != nullptr;
         mark = mark->GetNextSibling()) {
        EXPECT_FALSE(mark->IsVisible());
    }
}

}  // namespace
