// The impacts of the vehicle this client drives: contact impulses summed
// per step, an impact followed from its start to its end and reported once
// (not before the driver has sat 3 s), touched soldiers judged half a
// second after the touch, the damage the collision tables give, and the
// impact sound and hit side of a blow.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../avatar/AvatarUpstreamSupport.h"
#include "ClientVehicleTestSupport.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/objects/vehicles/behavior/LocalVehicleBehavior.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "platform/sound/NullAudioDevice.h"

namespace {

using avatartest::UpstreamCapture;

// A 1000 kg vehicle of 72 km/h (20 m/s): its horizontal bands lie at
// 0.1, 0.25, 0.5, 0.75 and 1.0 of 20 x 1000 x 60, so a blow counts from
// 600,000 on and is loudest from 1,200,000.
std::vector<gametest::ObjectRecord> ImpactRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    records.push_back({"crasher",
                       {{"type", "vehicle"},
                        {"mass", "1000"},
                        {"maxforward", "72"},
                        {"maxhealth", "1000"},
                        {"bouncesoundname", "bump"},
                        {"numbouncesounds", "1"},
                        {"headonsoundname", "crash"},
                        {"numheadonsounds", "3"},
                        {"mountpoint1_name", "Driver"},
                        {"mountpoint1_isdriver", "true"},
                        {"mountpoint2_name", "passenger"}}});
    auto checked = records.back().second;
    checked.push_back({"check_invalid_terrain", "true"});
    records.push_back({"checked_crasher", checked});
    return records;
}

constexpr float kBlow = 700000.0f;

class ClientVehicleImpactsTest : public mapobjtest::MapObjectFixture {
protected:
    ClientVehicleImpactsTest() : MapObjectFixture(ImpactRecords()) {}
    void SetUp() override {
        game->SetHost(&upstream.host);
        game->SetClientObjects(&link);
        game->SetStateBit(KorvaneGame::kBitOffline, false);
    }
    void TearDown() override {
        for (ClientVehicle* vehicle : made) {
            vehicle->SetBehavior(nullptr);
        }
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
    }

    ClientVehicle* MakeCrasher(uint16_t guid) {
        GameObject* shared = Make("crasher", guid);
        EXPECT_NE(shared, nullptr);
        shared->SetActive(true);
        shared->SetHealth(1000.0f);
        auto* vehicle = dynamic_cast<ClientVehicle*>(Client(shared));
        EXPECT_NE(vehicle, nullptr);
        made.push_back(vehicle);
        return vehicle;
    }
    // The player drives it from this client; armed waits the 3 s after
    // which impacts count.
    ClientVehicle* MakeDriven(uint16_t guid, bool armed = true) {
        ClientVehicle* vehicle = MakeCrasher(guid);
        auto* avatar = static_cast<Avatar*>(Make("avatar", static_cast<uint16_t>(guid + 1)));
        avatar->SetActive(true);
        game->SetPlayerObject(avatar, 0, 0);
        vehicle->GetVehicle()->AddChild(avatar, 0);
        vehicle->SetBehavior(std::make_unique<LocalVehicleBehavior>());
        if (armed) {
            Advance(3000);
        }
        return vehicle;
    }
    void Advance(uint32_t milliseconds) {
        clock.Advance(milliseconds);
        manager->GetTimedEventManager()->Update(clock.Now());
    }
    // One frame's tracking over one physics step's sums.
    static void Frame(ClientVehicle& vehicle, const Vector3d& blow) {
        vehicle.ResetCollisionImpulses();
        if (blow.Length() > 0.0f) {
            vehicle.OnWorldCollision(0, true, blow, Vector3d(-1.0f, 0.0f, 0.0f),
                                     vehicle.GetGameObject()->GetPosition());
        }
        vehicle.EndContactFrame();
        vehicle.UpdateImpactTracking(1.0f / 60.0f);
    }
    std::vector<std::string> Reports() const { return upstream.Sent("GenericCollisionMsg"); }
    size_t SoundCount() const { return queue.GetSoundCount(); }

    UpstreamCapture upstream{host};
    ClientObjectLink link;
    std::vector<ClientVehicle*> made;
};

TEST(ClientVehicleImpactMath, AStepsImpulseIsTheVelocityTheContactStopsTimesMassAndSixty) {
    const float mass = 1000.0f;
    // Resting on level ground the contact carries the weight, whichever
    // sense the kit gives the normal.
    for (float sense : {1.0f, -1.0f}) {
        const Vector3d resting =
            ClientVehicle::ContactImpulse(Vector3d(), Vector3d(0, 0, sense), mass);
        EXPECT_NEAR(resting.z, mass * 9.81f, 0.5f) << sense;
        EXPECT_NEAR(resting.x, 0.0f, 1e-3f);
    }
    // Into a wall at 10 m/s: all of it stops, pointing back.
    const Vector3d wall =
        ClientVehicle::ContactImpulse(Vector3d(10, 0, 0), Vector3d(-1, 0, 0), mass);
    EXPECT_NEAR(wall.x, -600000.0f, 1.0f);
    // A zero normal or mass stops nothing.
    EXPECT_EQ(ClientVehicle::ContactImpulse(Vector3d(10, 0, 0), Vector3d(), mass).Length(), 0.0f);
    EXPECT_EQ(ClientVehicle::ContactImpulse(Vector3d(10, 0, 0), Vector3d(1, 0, 0), 0.0f).Length(),
              0.0f);
}

TEST(ClientVehicleImpactMath, CollisionTablesInterpolateFromTheFirstCountingBand) {
    const std::array<float, 5> speeds{0.0f, 5.0f, 10.0f, 20.0f, 40.0f};
    const std::array<float, 5> damages{0.0f, 1.0f, 5.0f, 15.0f, -1.0f};
    struct Case {
        float value;
        size_t first;
        float damage;
    } cases[] = {
        {9.99f, 2, 0.0f},   // below the first counting band
        {15.0f, 2, 10.0f},  // halfway between 10 and 20
        {20.0f, 2, 15.0f},  // equal to a speed: the segment above it
        {30.0f, 2, 7.5f},   // toward a missing (-1) entry, read as 0
        {400.0f, 2, 0.0f},  // past the last speed: its (missing) damage
        {2.5f, 0, 0.5f},    // aircraft count from the first band
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(VehicleImpacts::TableDamage(speeds, damages, c.value, c.first), c.damage, 1e-4f)
            << c.value;
    }
    // Two equal speeds give the lower damage, not a division by zero.
    const std::array<float, 5> flat{0.0f, 5.0f, 10.0f, 10.0f, 10.0f};
    EXPECT_EQ(VehicleImpacts::TableDamage(flat, damages, 10.0f, 2), 0.0f);
}

TEST(ClientVehicleImpactMath, AHitLightsTheSideItCameFrom) {
    // Facing +x (yaw 0): ahead 1, right 0, behind 3, left 2.
    const Vector3d at(0, 0, 0);
    EXPECT_EQ(VehicleImpacts::HitSideOf(0, at, Vector3d(5, 0, 0)), 1);
    EXPECT_EQ(VehicleImpacts::HitSideOf(0, at, Vector3d(0, -5, 0)), 0);
    EXPECT_EQ(VehicleImpacts::HitSideOf(0, at, Vector3d(-5, 0.01f, 0)), 3);
    EXPECT_EQ(VehicleImpacts::HitSideOf(0, at, Vector3d(0, 5, 0)), 2);
    // Turned a quarter left, what was on its left is ahead.
    EXPECT_EQ(VehicleImpacts::HitSideOf(4096, at, Vector3d(0, 5, 0)), 1);
}

TEST(ClientVehicleSurfaceNames, RoofsStairsPadsAndUpperDomesAreForbiddenGround) {
    struct Case {
        const char* name;
        bool flight;
        bool forbidden;
    } cases[] = {
        {"base_roof", false, true},
        {"cryo_shell_bits", false, true},
        {"amp_cryo_shell_bits", false, false},  // "amp_" rules, and shell bits are not among them
        {"amp_dome_top", false, true},
        {"amp_wall_pipes", false, true},
        {"tower_stairs", false, true},
        {"pavement_wall", false, true},
        {"pavement", false, false},
        {"deck01+null", false, true},
        {"landing_platform_a", false, true},
        {"landing_platform_a", true, false},  // aircraft may set down there
        {"grass", false, false},
        {"", false, false},
        {nullptr, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VehicleSurfaces::IsForbiddenStructureName(c.name, c.flight), c.forbidden)
            << (c.name != nullptr ? c.name : "(none)") << " flight " << c.flight;
    }
}

// The surface class of a contact's material by its kind, and of a terrain
// texture by its name (grass tested first, snow and ice after it).
TEST_F(ClientVehicleImpactsTest, ContactMaterialsAndTerrainTexturesGiveTheirSurfaceClasses) {
    ClientVehicle* vehicle = MakeCrasher(390);
    ASSERT_NE(vehicle, nullptr);
    engine3d::Material* material =
        Engine().GetMaterialFactory().LocateMaterial(InternName("surface_class_probe"));
    ASSERT_NE(material, nullptr);
    const struct {
        int32_t kind;
        int32_t surface;
    } kinds[] = {
        {1, ClientVehicle::kSurfaceGround},  // terrain with no surface map loaded
        {17, ClientVehicle::kSurfaceGround},    {2, ClientVehicle::kSurfaceStructure},
        {10, ClientVehicle::kSurfaceStructure}, {27, ClientVehicle::kSurfaceStructure},
        {33, ClientVehicle::kSurfaceStructure}, {20, ClientVehicle::kSurfaceWater},
        {39, ClientVehicle::kSurfaceWater},     {0, ClientVehicle::kSurfaceNone},
        {41, ClientVehicle::kSurfaceNone},
    };
    for (const auto& row : kinds) {
        material->surfaceType = row.kind;
        EXPECT_EQ(vehicle->GetSurfaceType(material), row.surface) << row.kind;
        EXPECT_EQ(vehicle->GetSurfaces().GetContactSurfaceType(material), row.surface) << row.kind;
    }
    material->surfaceType = 0;
    EXPECT_EQ(vehicle->GetSurfaces().GetContactSurfaceType(nullptr), ClientVehicle::kSurfaceNone);
    const struct {
        const char* name;
        int32_t surface;
    } textures[] = {
        {"Arctic_Dirt", ClientVehicle::kSurfaceSnow},
        {"arctic_dirt", ClientVehicle::kSurfaceSnow},
        {"arctic_dirt2", ClientVehicle::kSurfaceGround},
        {"grass_snow", ClientVehicle::kSurfaceGrass},
        {"pack_ice", ClientVehicle::kSurfaceSnow},
        {"rock", ClientVehicle::kSurfaceGround},
        {nullptr, ClientVehicle::kSurfaceGround},
    };
    for (const auto& row : textures) {
        EXPECT_EQ(VehicleSurfaces::SurfaceClassOfTextureName(row.name), row.surface)
            << (row.name != nullptr ? row.name : "(none)");
    }
}

TEST_F(ClientVehicleImpactsTest, TheInvalidTerrainReportGoesOnceUntilItIsCleared) {
    GameObject* shared = Make("checked_crasher", 395);
    shared->SetActive(true);
    auto* vehicle = dynamic_cast<ClientVehicle*>(Client(shared));
    ASSERT_NE(vehicle, nullptr);
    auto* avatar = static_cast<Avatar*>(Make("avatar", 396));
    avatar->SetActive(true);
    game->SetPlayerObject(avatar, 0, 0);
    vehicle->GetVehicle()->AddChild(avatar, 0);
    // Leaving at once, before the terrain checks are armed: bare ground
    // (nothing under it here) is no forbidden surface.
    vehicle->GetSurfaces().CheckSurfaceBeforeDismount();
    EXPECT_FALSE(vehicle->GetVehicleFlags().Test(ClientVehicle::kInvalidTerrainPending));
    EXPECT_TRUE(upstream.Sent("InvalidTerrainMessage").empty());
    // Before the checks are armed only a forced report goes.
    vehicle->GetSurfaces().ReportInvalidTerrain(false);
    EXPECT_TRUE(upstream.Sent("InvalidTerrainMessage").empty());
    vehicle->GetSurfaces().ReportInvalidTerrain(true);
    vehicle->GetSurfaces().ReportInvalidTerrain(true);
    EXPECT_EQ(upstream.Sent("InvalidTerrainMessage").size(), 1u);
    EXPECT_FALSE(vehicle->GetSurfaces().IsOnPermittedSurface(false)) << "while the report stands";
    vehicle->GetSurfaces().ClearInvalidTerrain();
    vehicle->GetSurfaces().ClearInvalidTerrain();
    const std::vector<std::string> sent = upstream.Sent("InvalidTerrainMessage");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(vehicle->GetSurfaces().IsOnPermittedSurface(false));
}

// A forbidden-terrain volume the player's vehicle touches step after step
// is reported once; the first step without the touch clears the report.
TEST_F(ClientVehicleImpactsTest, AForbiddenVolumeTouchedEveryStepKeepsItsOneReport) {
    GameObject* shared = Make("checked_crasher", 398);
    shared->SetActive(true);
    auto* vehicle = dynamic_cast<ClientVehicle*>(Client(shared));
    ASSERT_NE(vehicle, nullptr);
    made.push_back(vehicle);
    auto* avatar = static_cast<Avatar*>(Make("avatar", 399));
    avatar->SetActive(true);
    game->SetPlayerObject(avatar, 0, 0);
    vehicle->GetVehicle()->AddChild(avatar, 0);
    vehicle->SetBehavior(std::make_unique<LocalVehicleBehavior>());
    vehicle->StartTimedEvent(ClientVehicle::kEventTerrainChecks, 0.1f);
    Advance(100);
    ASSERT_NE(vehicle->GetAuxFlags() & ClientVehicle::kAuxTerrainChecks, 0u);
    constexpr int32_t kForbiddenTerrain = 10;
    for (int step = 0; step < 3; ++step) {
        vehicle->OnPhysicsStepBegin();
        EXPECT_FALSE(vehicle->FilterPhysicsContact(Vector3d(), kForbiddenTerrain, 0.0f));
        vehicle->OnPhysicsStepEnd();
    }
    std::vector<std::string> sent = upstream.Sent("InvalidTerrainMessage");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("onInvalidTerrain=1"), std::string::npos) << sent[0];
    vehicle->OnPhysicsStepBegin();
    vehicle->OnPhysicsStepEnd();
    sent = upstream.Sent("InvalidTerrainMessage");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].find("onInvalidTerrain=0"), std::string::npos) << sent[1];
}

TEST_F(ClientVehicleImpactsTest, DirectModeDamageFollowsTheThrottleBands) {
    ClientVehicle* vehicle = MakeCrasher(300);
    // Timed event 12 pending: the impulse is taken as it is.
    vehicle->StartTimedEvent(ClientVehicle::kEventTerrainReport, 5.0f);
    EXPECT_EQ(vehicle->GetImpacts().GetCollisionDamage(Vector3d(500000, 0, 0)), 0.0f);
    // Halfway between 600,000 (15) and 900,000 (30).
    EXPECT_NEAR(vehicle->GetImpacts().GetCollisionDamage(Vector3d(0, 750000, 0)), 22.5f, 0.01f);
    EXPECT_NEAR(vehicle->GetImpacts().GetCollisionDamage(Vector3d(5e6f, 0, 0)), 45.0f, 0.01f);
}

TEST_F(ClientVehicleImpactsTest, OnlyTheBodysContactsAreSummedAndEachStepStartsClear) {
    ClientVehicle* vehicle = MakeCrasher(310);
    // A wheel (ground part) pushes; it is no impact.
    vehicle->OnWorldCollision(1, true, Vector3d(0, 0, 9810), Vector3d(0, 0, 1), Vector3d());
    EXPECT_EQ(vehicle->GetImpacts().GetWorldImpulseSum().Length(), 0.0f);
    // The body takes a blow; a second contact of the same group adds nothing.
    vehicle->OnWorldCollision(0, true, Vector3d(-kBlow, 0, 0), Vector3d(-1, 0, 0), Vector3d());
    vehicle->OnWorldCollision(0, false, Vector3d(-kBlow, 0, 0), Vector3d(-1, 0, 0), Vector3d());
    EXPECT_NEAR(vehicle->GetImpacts().GetWorldImpulseSum().x, kBlow, 1.0f);
    EXPECT_FALSE(vehicle->GetVehicleFlags().Test(ClientVehicle::kNoWorldContact));
    vehicle->BeforePhysicsStep();
    EXPECT_EQ(vehicle->GetImpacts().GetWorldImpulseSum().Length(), 0.0f);
}

TEST_F(ClientVehicleImpactsTest, AnImpactIsReportedOnceWhenItEndsAndNotInTheFirstThreeSeconds) {
    ClientVehicle* vehicle = MakeDriven(320, false);
    vehicle->GetGameObject()->SetVelocity(Vector3d(10, 0, 0));
    Frame(*vehicle, Vector3d(kBlow, 0, 0));
    Frame(*vehicle, Vector3d());
    EXPECT_TRUE(Reports().empty());
    Advance(3000);
    Frame(*vehicle, Vector3d(kBlow, 0, 0));
    Frame(*vehicle, Vector3d(kBlow * 1.2f, 0, 0));
    EXPECT_TRUE(Reports().empty()) << "reported while the impact runs";
    Frame(*vehicle, Vector3d());
    Frame(*vehicle, Vector3d());
    const std::vector<std::string> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    // The start velocity and the folded peak (forward plus vertical, side).
    EXPECT_NE(reports[0].find("object1Guid=320"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("object1VelocityX=10"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("value3=840000"), std::string::npos) << reports[0];
}

TEST_F(ClientVehicleImpactsTest, OnItsRoofAnyBlowCountsUprightAndSlowNone) {
    struct Case {
        int32_t pitch;
        size_t reports;
    } cases[] = {{6000, 1}, {0, 0}, {-6000, 1}};
    uint16_t guid = 330;
    for (const Case& c : cases) {
        ClientVehicle* vehicle = MakeDriven(guid);
        const size_t before = Reports().size();
        vehicle->GetGameObject()->SetVelocity(Vector3d());
        vehicle->GetGameObject()->SetOrientation(c.pitch, 0, 0);
        Frame(*vehicle, Vector3d(kBlow, 0, 0));
        vehicle->GetGameObject()->SetOrientation(0, 0, 0);
        Frame(*vehicle, Vector3d());
        EXPECT_EQ(Reports().size() - before, c.reports) << c.pitch;
        guid = static_cast<uint16_t>(guid + 10);
    }
}

TEST_F(ClientVehicleImpactsTest, ATouchedSoldierIsReportedHalfASecondLaterOnceAndOnlyWhenRunOver) {
    ClientVehicle* vehicle = MakeDriven(360);
    vehicle->GetGameObject()->SetVelocity(Vector3d(6, 0, 0));
    auto* soldier = static_cast<Avatar*>(Make("avatar", 365, Vector3d(3, 0, 0)));
    soldier->SetActive(true);
    ClientGameObject& other = *Client(soldier);
    // At 3 m/s the vehicle only brushes him.
    vehicle->SetForwardSpeed(3.0f);
    vehicle->OnObjectCollision(other, true, Vector3d(-50000, 0, 0), Vector3d(-1, 0, 0),
                               Vector3d(2, 0, 0));
    EXPECT_TRUE(vehicle->GetImpacts().GetAvatarContacts().empty());
    vehicle->SetForwardSpeed(6.0f);
    vehicle->OnObjectCollision(other, true, Vector3d(-50000, 0, 0), Vector3d(-1, 0, 0),
                               Vector3d(2, 0, 0));
    ASSERT_EQ(vehicle->GetImpacts().GetAvatarContacts().size(), 1u);
    EXPECT_TRUE(vehicle->GetImpacts().GetAvatarContacts()[0].touched);
    vehicle->GetImpacts().UpdateAvatarContacts(0.3f);
    EXPECT_TRUE(Reports().empty());
    vehicle->GetImpacts().UpdateAvatarContacts(0.2f);
    const std::vector<std::string> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("object2Guid=365"), std::string::npos) << reports[0];
    EXPECT_TRUE(vehicle->GetImpacts().GetAvatarContacts().empty());
    vehicle->GetImpacts().UpdateAvatarContacts(1.0f);
    EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(ClientVehicleImpactsTest, AnEmptyVehicleItPushesIsSetInMotionByThisClient) {
    ClientVehicle* vehicle = MakeDriven(380);
    ClientVehicle* parked = MakeCrasher(385);
    vehicle->SetForwardSpeed(1.0f);
    vehicle->OnObjectCollision(*parked, true, Vector3d(-1000, 0, 0), Vector3d(-1, 0, 0),
                               Vector3d());
    EXPECT_TRUE(game->Mounting().IsDrivenVehicle(parked->GetGameObject()));
    // Its motion holds off its own velocity a moment; the pusher's does not.
    EXPECT_FLOAT_EQ(parked->GetContactHoldTime(), 0.25f);
    EXPECT_LT(vehicle->GetContactHoldTime(), 0.0f);
    ASSERT_EQ(vehicle->GetImpacts().GetAvatarContacts().size(), 1u);
    EXPECT_NEAR(vehicle->GetImpacts().GetObjectImpulseSum().x, 1000.0f, 1e-3f);
}

TEST_F(ClientVehicleImpactsTest, AVehicleUnderTheTerrainIsReportedFromTheSecondFailedCheck) {
    ClientVehicle* vehicle = MakeDriven(390);
    EXPECT_EQ(vehicle->GetImpacts().GetUnderTerrainStrikes(), 0);
    // Fallen through: the checks of the driver's timer (one a second) fail.
    vehicle->GetGameObject()->SetPosition(Vector3d(10, 10, -5));
    Advance(1000);
    EXPECT_EQ(vehicle->GetImpacts().GetUnderTerrainStrikes(), 1);
    EXPECT_TRUE(Reports().empty());
    Advance(1000);
    std::vector<std::string> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    // The worst values: the top speed (20 m/s) as its speed.
    EXPECT_NE(reports[0].find("object1VelocityX=20"), std::string::npos) << reports[0];
    // Back above ground the count starts again.
    vehicle->GetGameObject()->SetPosition(Vector3d(10, 10, 5));
    Advance(1000);
    EXPECT_EQ(vehicle->GetImpacts().GetUnderTerrainStrikes(), 0);
    EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(ClientVehicleImpactsTest, OneImpactSoundPerOneAndAHalfSecondsLouderTheHarder) {
    ClientVehicle* vehicle = MakeCrasher(370);
    const Vector3d at(1, 2, 3);
    // Straight down: the bounce set, one sound; at the lower band's speed
    // the softest volume and the near range.
    const float low = vehicle->GetCollisionThrottleSpeed(2);
    vehicle->PlayImpactSound(Vector3d(0, 0, low), at);
    ASSERT_EQ(SoundCount(), 1u);
    EXPECT_STREQ(queue.GetSound(0).name.c_str(), "bump.wav");
    EXPECT_NEAR(queue.GetSound(0).volume, 0.5f, 1e-4f);
    EXPECT_NEAR(queue.GetSound(0).range, 45.0f, 1e-3f);
    Advance(1000);
    vehicle->PlayImpactSound(Vector3d(0, 0, low), at);
    EXPECT_EQ(SoundCount(), 1u);
    Advance(600);
    // Head-on past the loudest band: one of the three crash sounds, full.
    vehicle->PlayImpactSound(Vector3d(2e6f, 0, 0), at);
    ASSERT_EQ(SoundCount(), 2u);
    const std::string name = queue.GetSound(1).name.c_str();
    EXPECT_TRUE(name == "crash01.wav" || name == "crash02.wav" || name == "crash03.wav") << name;
    EXPECT_NEAR(queue.GetSound(1).volume, 0.8f, 1e-4f);
}

TEST_F(ClientVehicleImpactsTest, WithTheSoundOffABlowIsNotHeardAndHoldsBackNoLaterOne) {
    ClientVehicle* vehicle = MakeCrasher(375);
    SoundSystem sound(std::make_unique<platform::sound::NullAudioDevice>(), content.Path());
    manager->GetServices().sound = &sound;
    sound.SetSoundOff(true);
    const Vector3d at(1, 2, 3);
    const float low = vehicle->GetCollisionThrottleSpeed(2);
    vehicle->PlayImpactSound(Vector3d(0, 0, low), at);
    EXPECT_EQ(SoundCount(), 0u);
    // Switched on again at once, the next blow is heard.
    sound.SetSoundOff(false);
    vehicle->PlayImpactSound(Vector3d(0, 0, low), at);
    EXPECT_EQ(SoundCount(), 1u);
    manager->GetServices().sound = nullptr;
}

}  // namespace
