// The sample content's buggy driven on the real physics kit: its record,
// mesh and physics model as the sample content tool writes them, standing on
// the sample plateau's ground where the vehicle terminal's pad makes it.  A
// soldier sits in its driver's seat, the client takes control of it as the
// session does for a seated player, and the driver's keys go through the
// vehicle's key pass each frame before the object's update and the physics
// step, as the program's frame runs them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../avatar/AvatarUpstreamSupport.h"
#include "ClientVehicleTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "knclient/game/links/OxygenMeter.h"
#include "knclient/game/view/ViewForward.h"
#include "knclient/objects/vehicles/ground/ClientWheel.h"
#include "knclient/objects/vehicles/ground/DriveKeys.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsSession.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientWheelProperties.h"
#include "knclient/world/WaterMap.h"
#include "meshchunkwriter/MeshFileWriter.h"
#include "packwriter/PackWriter.h"
#include "samplecontent/SampleContent.h"
#include "worldwriter/WorldWriter.h"

namespace {

// Held keys by action: the sample ground key map's W (forward, 0), A
// (strafe left, which steers left, 4) and space (brake, 22).
class HeldDriveKeys : public DriveKeys {
public:
    bool IsActionActive(int32_t action) const override { return held.count(action) != 0; }
    bool WasActionActive(int32_t action) const override { return before.count(action) != 0; }
    void NextFrame() { before = held; }
    std::set<int32_t> held, before;
};
constexpr int32_t kForwardKey = 0;
constexpr int32_t kSteerLeftKey = 4;
constexpr int32_t kBrakeKey = 22;

// The session as the physics step reads it in a served zone: the player's
// client object (his soldier, seated) and the client objects near a point.
class SeatedSession : public PhysicsSession {
public:
    PhysicsOwner* GetPhysicsPlayer() override { return player; }
    bool HasObjectManager() override { return true; }
    void FindOwnersInRadius(const Vector3d&, float, std::vector<PhysicsOwner*>& out) override {
        out.insert(out.end(), owners.begin(), owners.end());
    }
    PhysicsOwner* player = nullptr;
    std::vector<PhysicsOwner*> owners;
};

// The buggy's record as the sample content writes it, with the test's keys
// after its own.
std::vector<gametest::ObjectRecord> SampleBuggyRecords(
    const gametest::ObjectRecord::second_type& extra = {}) {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    gametest::ObjectRecord::second_type keys;
    for (const auto& [key, value] : samplecontent::BuggyRecordKeys()) {
        keys.push_back({key, value});
    }
    keys.insert(keys.end(), extra.begin(), extra.end());
    records.push_back({samplecontent::kVehicleType, keys});
    return records;
}

class SampleBuggyDriveTest : public vehicletest::ClientVehicleFixture {
protected:
    explicit SampleBuggyDriveTest(const gametest::ObjectRecord::second_type& extraKeys = {})
        : ClientVehicleFixture(SampleBuggyRecords(extraKeys), {samplecontent::BuggyMeshFile()}) {}
    void SetUp() override {
        PackWriter pack;
        for (const samplecontent::PhysicsFile& file : samplecontent::BuildPhysicsFiles()) {
            pack.AddFile(file.name, std::vector<uint8_t>(file.text.begin(), file.text.end()));
        }
        ASSERT_TRUE(pack.Write(content / "physics.pak"));
        ASSERT_TRUE(DataBaseManager::GetInstance().OpenPack(InternName("physics")));
        factory = PhysicsFactory_C::Instance();
        ASSERT_NE(factory, nullptr);
        factory->SetGameSession(&session);
        // The plateau's ground round the pad, as far as the buggy gets, at
        // the map's heights.
        constexpr float kReach = 100.0f, kCell = 4.0f;
        for (float x = -kReach; x < kReach; x += kCell) {
            for (float y = -kReach; y < kReach; y += kCell) {
                auto at = [&](float dx, float dy) {
                    const float gx = kPad.x - 1024.0f + x + dx, gy = kPad.y - 1024.0f + y + dy;
                    return Vector3d(1024.0f + gx, 1024.0f + gy,
                                    100.0f + samplecontent::GroundHeight(gx, gy));
                };
                ground.AddQuad(at(0, 0), at(kCell, 0), at(kCell, kCell), at(0, kCell), 0,
                               groundMaterial);
            }
        }
        Engine().GetUniverse().SetWorld("sample", nullptr, nullptr, &ground, nullptr);
    }
    void TearDown() override {
        session.player = nullptr;
        session.owners.clear();
        if (buggy != nullptr) {
            buggy->DestroyPhysics();
        }
        PhysicsFactory_C::DestroyInstance();
        Engine().GetUniverse().SetWorld(nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    // The buggy the terminal's pad makes, facing north, and the player's
    // soldier in its driver's seat, in control of it.
    void OrderAndBoard() {
        const samplecontent::ScriptVehicle ordered = samplecontent::ScriptOrderedVehicle();
        buggy = MakeVehicle(samplecontent::kVehicleType, 0x1006, kPad);
        ASSERT_NE(buggy, nullptr);
        buggy->GetGameObject()->SetOrientation(0, 0, ordered.heading);
        buggy->GetGameObject()->SetHealth(1000.0f);
        session.owners.push_back(buggy);
        Avatar* soldier = MakeSoldier(0x0E01, kPad + Vector3d(0, -2, 0));
        ASSERT_NE(soldier, nullptr);
        driver = Client(soldier);
        ASSERT_TRUE(Seat(soldier, buggy, 0));
        ASSERT_TRUE(buggy->GetVehicle()->IsChildInDriverSeat(soldier));
        session.player = driver;
        // What the session's TakeLocalControl does for the seated player.
        if (buggy->GetPhysics() == nullptr && buggy->WantsPhysics()) {
            buggy->CreatePhysics();
        }
        buggy->DropNetworkBehavior();
        ASSERT_NE(buggy->GetPhysics(), nullptr) << "the record names its physics model";
        ASSERT_TRUE(buggy->IsControlledLocally());
    }
    // Frames of 1/60 s: the driver's key pass, the vehicle's update (its
    // drive input and local behaviour) and the physics step.
    void Drive(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i) {
            buggy->UpdateSeatWeaponFire(keys, *driver);
            (void)buggy->Update(Physics_C::kTimeStep);
            factory->Process(Physics_C::kTimeStep);
            keys.NextFrame();
        }
    }
    Vector3d Position() const { return buggy->GetGameObject()->GetPosition(); }
    int32_t Heading() const { return buggy->GetGameObject()->GetOrientation()[2]; }

    const Vector3d kPad = [] {
        const samplecontent::ScriptVehicle ordered = samplecontent::ScriptOrderedVehicle();
        return Vector3d(
            ordered.x, ordered.y,
            100.0f + samplecontent::GroundHeight(ordered.x - 1024.0f, ordered.y - 1024.0f));
    }();
    SeatedSession session;
    PhysicsFactory_C* factory = nullptr;
    // What the plateau's ground is made of (none unless a test says).
    engine3d::Material* groundMaterial = nullptr;
    engine3d::TriangleSet ground;
    ClientVehicle* buggy = nullptr;
    ClientGameObject* driver = nullptr;
    HeldDriveKeys keys;
};

TEST_F(SampleBuggyDriveTest, TheBuggysWheelsAreItsPhysicsJointsAndItsMeshBones) {
    OrderAndBoard();
    ASSERT_FALSE(HasFatalFailure());
    const auto& wheels = buggy->GetWheels();
    ASSERT_EQ(wheels.size(), 4u);
    int steering = 0, driving = 0, braking = 0;
    for (const auto& wheel : wheels) {
        SCOPED_TRACE(wheel->properties->constraint.c_str());
        EXPECT_NE(wheel->jointPart, nullptr) << "a joint of the physics model";
        EXPECT_NE(wheel->modelPart, nullptr);
        EXPECT_NE(wheel->positionCode, ClientWheel::kNoCorner);
        EXPECT_GT(wheel->boneIndex, 0) << "a bone of the buggy's mesh";
        steering += wheel->steers, driving += wheel->drives, braking += wheel->brakes;
    }
    // The ground the physics gathers round it reaches under every wheel
    // (the default box stopped a metre from its middle, short of the front
    // and rear wheels), whichever way it faces.
    PhysicsOwner::ZoneRegion region;
    buggy->GetCollisionZoneRegion(region);
    for (const samplecontent::BuggyWheel& wheel : samplecontent::kBuggyWheels) {
        const float reach = std::hypot(wheel.x, wheel.y) + samplecontent::kBuggyWheelRadius;
        EXPECT_GE(region.high.x, reach) << wheel.corner;
        EXPECT_GE(region.high.y, reach) << wheel.corner;
        EXPECT_LE(region.low.x, -reach) << wheel.corner;
        EXPECT_LE(region.low.y, -reach) << wheel.corner;
    }
    EXPECT_EQ(steering, 2) << "the front pair";
    EXPECT_EQ(driving, 2) << "the rear pair";
    EXPECT_EQ(braking, 2);
}

TEST_F(SampleBuggyDriveTest, ASeatedDriversForwardKeyDrivesItNorthAndTheBrakeStopsIt) {
    OrderAndBoard();
    ASSERT_FALSE(HasFatalFailure());
    Drive(1.0f);  // settles on its wheels
    const Vector3d start = Position();
    EXPECT_NEAR(start.z, kPad.z, 1.5f) << "held up by the plateau";
    EXPECT_NEAR(start.x, kPad.x, 0.2f) << "standing where it was made";
    EXPECT_NEAR(start.y, kPad.y, 0.2f);

    keys.held = {kForwardKey};
    Drive(3.0f);
    const Vector3d rolled = Position();
    EXPECT_GT(rolled.y - start.y, 5.0f) << "north, the way it faces";
    EXPECT_LT(std::fabs(rolled.x - start.x), 1.0f) << "straight on";
    EXPECT_NEAR(rolled.z, start.z, 0.3f) << "still on the ground";
    EXPECT_GT(buggy->GetForwardSpeed(), 3.0f);
    EXPECT_LE(buggy->GetForwardSpeed(), 10.5f) << "no faster than its 36 km/h";

    keys.held = {kBrakeKey};
    Drive(3.0f);
    const Vector3d stopped = Position();
    EXPECT_LT(buggy->GetGameObject()->GetVelocity().Length(), 0.3f) << "at rest";
    keys.held.clear();
    Drive(0.5f);
    EXPECT_LT((Position() - stopped).Length(), 0.1f) << "and it stays there";
}

// The seated driver's view: from above the buggy's roof (not from its mesh's
// origin, where the wheels meet the ground, which its springs sink below
// the ground's top), looking north the way it faces, level.
TEST_F(SampleBuggyDriveTest, ASeatedDriverLooksOutAboveTheRoofAlongItsHeading) {
    OrderAndBoard();
    ASSERT_FALSE(HasFatalFailure());
    Drive(1.0f);
    Vector3d eye;
    std::array<int32_t, 3> angles{};
    buggy->GetOccupantEyePose(driver, eye, angles);
    constexpr float kRoof = 1.35f;
    EXPECT_GT(eye.z, Position().z + kRoof) << "above the roof";
    EXPECT_GT(eye.z, kPad.z + 1.0f) << "well above the ground";
    EXPECT_LT((Vector3d(eye.x, eye.y, 0) - Vector3d(Position().x, Position().y, 0)).Length(), 1.0f)
        << "over the seat";
    const Vector3d forward = ViewForward(angles);
    EXPECT_NEAR(forward.x, 0.0f, 0.05f);
    EXPECT_NEAR(forward.y, 1.0f, 0.05f) << "north";
    EXPECT_NEAR(forward.z, 0.0f, 0.05f) << "level";
}

// A buggy another player drives (moved by the server's states, no physics
// of this client's): its wheels roll on their axles as it travels, one turn
// per 2 pi r, forward rolling the tops ahead.
TEST_F(SampleBuggyDriveTest, ARemotelyDrivenBuggysWheelsRollWithItsTravel) {
    ClientVehicle* remote = MakeVehicle(samplecontent::kVehicleType, 0x1007, kPad);
    ASSERT_NE(remote, nullptr);
    ASSERT_FALSE(remote->IsControlledLocally());
    ASSERT_EQ(remote->GetPhysics(), nullptr);
    ASSERT_FALSE(remote->GetMeshSequence(0).IsNull());
    remote->GetGameObject()->SetOrientation(0, 0, 0);  // facing east, +x
    remote->SetVelocityVector(Vector3d(1, 0, 0));
    constexpr float kSeconds = 0.5f;
    remote->UpdateWheels(kSeconds);
    remote->OnClockTick();
    const auto expected = static_cast<int32_t>(
        std::lround(kSeconds / (6.2831853f * samplecontent::kBuggyWheelRadius) * 16384.0f));
    ASSERT_EQ(remote->GetWheels().size(), 4u);
    for (const auto& wheel : remote->GetWheels()) {
        SCOPED_TRACE(wheel->properties->boneName.c_str());
        EXPECT_NEAR(wheel->spinAngle, expected, 2);
        int32_t angles[3] = {0, 0, 0};
        ASSERT_TRUE(Engine().GetBoneRot(remote->GetMeshSequence(0), wheel->boneIndex, angles));
        EXPECT_NEAR(WrapHeading(angles[0]), 0, 8) << "no tumble about the forward axis";
        EXPECT_NEAR(WrapHeading(angles[1]), expected, 8) << "rolled about the axle";
        EXPECT_NEAR(WrapHeading(angles[2]), 0, 8);
    }
    // Backwards the same way home.
    remote->SetVelocityVector(Vector3d(-1, 0, 0));
    remote->UpdateWheels(kSeconds);
    remote->OnClockTick();
    for (const auto& wheel : remote->GetWheels()) {
        EXPECT_EQ(wheel->spinAngle, 0);
    }
}

TEST_F(SampleBuggyDriveTest, TheLeftKeyTurnsItsHeadingLeftWhileItDrives) {
    OrderAndBoard();
    ASSERT_FALSE(HasFatalFailure());
    Drive(1.0f);
    const int32_t heading = Heading();
    keys.held = {kForwardKey, kSteerLeftKey};
    Drive(3.0f);
    EXPECT_NE(buggy->GetSteeringAngle(), 0);
    const int32_t turned = (Heading() - heading + 24576) % 16384 - 8192;
    EXPECT_GT(turned, 900) << "more than about 20 degrees to the left, not " << turned;
}

}  // namespace

namespace {

// The same plateau with a wall across the buggy's way, 30 m north of the
// pad, and a world session that keeps what the client sends.
class SampleBuggyCrashTest : public SampleBuggyDriveTest {
protected:
    void SetUp() override {
        constexpr float kAhead = 30.0f, kHalfWidth = 12.0f;
        const float y = kPad.y + kAhead;
        const Vector3d a(kPad.x - kHalfWidth, y, kPad.z - 3.0f);
        const Vector3d b(kPad.x + kHalfWidth, y, kPad.z - 3.0f);
        const Vector3d c(kPad.x + kHalfWidth, y, kPad.z + 6.0f);
        const Vector3d d(kPad.x - kHalfWidth, y, kPad.z + 6.0f);
        ground.AddQuad(a, b, c, d);
        ground.AddQuad(d, c, b, a);
        SampleBuggyDriveTest::SetUp();
        game->SetHost(&upstream.host);
        game->SetStateBit(KorvaneGame::kBitOffline, false);
    }
    void TearDown() override {
        game->SetHost(&host);
        SampleBuggyDriveTest::TearDown();
    }
    std::vector<std::string> Reports() const { return upstream.Sent("GenericCollisionMsg"); }

    avatartest::UpstreamCapture upstream{host};
};

TEST_F(SampleBuggyCrashTest, RollingOnTheGroundReportsNothingAndTheWallOneImpact) {
    OrderAndBoard();
    ASSERT_FALSE(HasFatalFailure());
    // The driver has sat 3 s: impacts count.  (The session seats him with
    // the vehicle's AddChild, which starts this timer; the fixture's seat
    // is his parent link alone.)
    buggy->StartTimedEvent(ClientVehicle::kEventCollisionArmed, 3.0f);
    clock.Advance(3000);
    manager->GetTimedEventManager()->Update(clock.Now());
    Drive(1.0f);
    keys.held = {kForwardKey};
    Drive(2.0f);
    EXPECT_TRUE(Reports().empty()) << "driving on its wheels is no impact";
    Drive(6.0f);
    keys.held.clear();
    Drive(2.0f);
    EXPECT_LT(Position().y, kPad.y + 30.0f) << "stopped by the wall";
    // One report of the blow at full speed against the world, its speed
    // that of the moment it began; the slow bounces after it are no impact.
    const std::vector<std::string> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("object1Guid=4102 object2Guid=0"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("object1VelocityY=9."), std::string::npos) << reports[0];
}

}  // namespace

namespace {

// The plateau's ground made of a structure material whose name marks a
// roof, a world session that keeps what the client sends, and a buggy
// whose type checks the ground it stands on.  The kit's contacts carry the
// ground's material to the buggy each step.
class SampleBuggySurfaceTest : public SampleBuggyDriveTest {
protected:
    SampleBuggySurfaceTest() : SampleBuggyDriveTest({{"check_invalid_terrain", "true"}}) {}
    void SetUp() override {
        groundMaterial = Engine().GetMaterialFactory().LocateMaterial(InternName("bunker_roof"));
        ASSERT_NE(groundMaterial, nullptr);
        groundMaterial->surfaceType = kStructureKind;
        SampleBuggyDriveTest::SetUp();
        game->SetHost(&upstream.host);
        game->SetStateBit(KorvaneGame::kBitOffline, false);
    }
    void TearDown() override {
        game->SetHost(&host);
        groundMaterial->surfaceType = 0;
        SampleBuggyDriveTest::TearDown();
    }
    std::vector<std::string> Reports() const { return upstream.Sent("InvalidTerrainMessage"); }

    static constexpr int32_t kStructureKind = 2;
    static constexpr int32_t kDirtKind = 17;
    avatartest::UpstreamCapture upstream{host};
};

TEST_F(SampleBuggySurfaceTest, StandingOnARoofIsReportedOnceAndLeavingItClearsTheReport) {
    OrderAndBoard();
    ASSERT_FALSE(HasFatalFailure());
    game->SetPlayerObject(driver->GetGameObject(), 0, 0);
    Drive(1.0f);
    EXPECT_EQ(buggy->GetSurfaces().GetStepContactSurface(), ClientVehicle::kSurfaceStructure)
        << "the wheels' contacts name the roof";
    EXPECT_EQ(buggy->GetSurfaces().GetStepContactMaterial(), nullptr)
        << "each step ends without a material";
    EXPECT_TRUE(Reports().empty()) << "the checks are not armed yet";
    // The checks arm 2.5 s after the driver sat down (the session seats him
    // with the vehicle's AddChild, which starts this timer; the fixture's
    // seat is his parent link alone), and ask for a trace of the ground.
    buggy->StartTimedEvent(ClientVehicle::kEventTerrainChecks, 2.5f);
    clock.Advance(2500);
    manager->GetTimedEventManager()->Update(clock.Now());
    Drive(1.0f);
    std::vector<std::string> reports = Reports();
    ASSERT_EQ(reports.size(), 1u) << "once while it stands there";
    EXPECT_NE(reports[0].find("onInvalidTerrain=1"), std::string::npos) << reports[0];
    EXPECT_TRUE(buggy->GetVehicleFlags().Test(ClientVehicle::kInvalidTerrainPending));
    // The same ground as plain dirt: the first step on it clears the report.
    groundMaterial->surfaceType = kDirtKind;
    Drive(0.5f);
    reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[1].find("onInvalidTerrain=0"), std::string::npos) << reports[1];
    EXPECT_FALSE(buggy->GetVehicleFlags().Test(ClientVehicle::kInvalidTerrainPending));
}

}  // namespace

namespace {

// The window as the vehicle sees it: shown or not, and the last fraction.
struct BuggyOxygenDisplay : OxygenDisplay {
    bool IsShown() const override { return shown; }
    void Show(bool show) override { shown = show; }
    void SetOxygen(float fraction) override { last = fraction; }
    bool shown = false;
    float last = -1.0f;
};

// The plateau under a lake: every cell of the map is water at a level the
// test sets, and the buggy's type checks the water it drives through (full
// speed down to a fifth at 2 m and deeper, 5 s of air).
class SampleBuggyWaterTest : public SampleBuggyDriveTest {
protected:
    SampleBuggyWaterTest()
        : SampleBuggyDriveTest({{"water_check_necessary", "true"},
                                {"water_maxdragdepth", "2.0"},
                                {"water_maxspeedpercentage", "0.2"},
                                {"water_underwaterlifespan", "5.0"},
                                {"water_underwaterlifespanrecovery", "10.0"},
                                {"water_disableatmaxdepth", "false"}}) {
        // Its effect package: the wheels' water is followed for a vehicle
        // with effects.
        std::string lines;
        for (const auto& [name, text] : samplecontent::VehicleEffectScripts()) {
            lines += text;
        }
        lines += samplecontent::BuggyEffectPackageText();
        EXPECT_TRUE(Engine().ExecuteCommands(lines.c_str()));
    }
    void SetUp() override {
        SampleBuggyDriveTest::SetUp();
        hud.oxygenDisplays[static_cast<size_t>(OxygenOwner::kVehicle)] = &gauge;
    }
    void TearDown() override {
        hud.oxygenDisplays = {};
        Flood(0.0f, false);
        SampleBuggyDriveTest::TearDown();
    }
    // Water `depth` above the ground at the pad (a dry map when not wet).
    void Flood(float depth, bool wet = true) {
        constexpr int32_t kMapSize = 2048, kCell = 32;
        worldwriter::WaterMapWriter writer(kMapSize, kCell);
        worldwriter::WaterMapWriter::Layer layer = writer.DryLayer({kPad.z + depth});
        for (auto& row : layer.rows) {
            row = {worldwriter::WaterMapWriter::Run{wet, 0, kMapSize / kCell}};
        }
        writer.SetFirstLayer(layer);
        const std::vector<uint8_t> bytes = writer.Build();
        ASSERT_TRUE(WaterMap::Get().ReadBytes(bytes.data(), bytes.size()));
    }
    size_t DisabledMessages() const {
        size_t n = 0;
        for (const std::string& line : host.centerMessages) {
            n += line.rfind("@VehicleIsDisabledDueToWater", 0) == 0 ? 1 : 0;
        }
        return n;
    }
    bool WheelsWet() const { return buggy->GetStateBits().Test(ClientVehicle::kWheelsWet); }

    BuggyOxygenDisplay gauge;
};

// Ankle-deep water (two thirds of the wheels' radius): driving through it
// every wheel is wet, so the contacts count as water; at rest they do not.
TEST_F(SampleBuggyWaterTest, DrivingThroughShallowWaterMakesItsContactsWater) {
    Flood(0.3f);
    ASSERT_FALSE(HasFatalFailure());
    OrderAndBoard();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(buggy->GetVehicleEffects(), nullptr);
    Drive(1.0f);
    EXPECT_FALSE(WheelsWet()) << "standing still";
    keys.held = {kForwardKey};
    Drive(2.0f);
    EXPECT_GT(buggy->GetForwardSpeed(), 3.0f) << "shallow water hardly slows it";
    EXPECT_TRUE(WheelsWet());
    EXPECT_EQ(buggy->GetSurfaces().GetContactSurfaceType(nullptr), ClientVehicle::kSurfaceWater);
    keys.held = {kBrakeKey};
    Drive(3.0f);
    EXPECT_FALSE(WheelsWet()) << "at rest";
    EXPECT_EQ(buggy->GetSurfaces().GetContactSurfaceType(nullptr), -1);

    // The same drive on dry ground wets nothing.
    Flood(0.0f, false);
    keys.held = {kForwardKey};
    Drive(2.0f);
    EXPECT_GT(buggy->GetForwardSpeed(), 3.0f);
    EXPECT_FALSE(WheelsWet());
}

// Water deeper than the drag depth holds it to a fifth of its speed while
// it has air; with the air used up the engine drowns: it stands still
// whatever the driver holds, and says so once.
TEST_F(SampleBuggyWaterTest, DeepWaterSlowsTheDriveAndSpentAirStopsIt) {
    Flood(3.0f);
    ASSERT_FALSE(HasFatalFailure());
    OrderAndBoard();
    ASSERT_FALSE(HasFatalFailure());
    Drive(1.0f);
    EXPECT_TRUE(buggy->IsVehicleFlag27Set()) << "below the water line";
    keys.held = {kForwardKey};
    Drive(3.0f);
    const float top = 10.0f;  // its 36 km/h
    EXPECT_GT(buggy->GetForwardSpeed(), 0.5f) << "still driving";
    EXPECT_LT(buggy->GetForwardSpeed(), 0.2f * top + 0.3f) << "at most a fifth of its speed";
    EXPECT_FALSE(buggy->GetStateBits().Test(ClientVehicle::kDisabledByWater));
    EXPECT_EQ(DisabledMessages(), 0u);

    // The server says the air is gone.
    buggy->GetWater().ResetUnderwaterTimer(0.0f, true);
    keys.held = {kBrakeKey};
    Drive(2.0f);
    keys.held = {kForwardKey};
    const Vector3d stopped = Position();
    Drive(3.0f);
    EXPECT_TRUE(buggy->GetStateBits().Test(ClientVehicle::kDisabledByWater));
    EXPECT_LT((Position() - stopped).Length(), 0.3f) << "the engine drives nothing";
    EXPECT_EQ(DisabledMessages(), 1u) << "said once";
}

// The server's report of the air starts the gauge; the frame drains it
// under water and refills it out of it, shown while between 1% and 99%;
// the player getting out hides it.
TEST_F(SampleBuggyWaterTest, TheAirGaugeDrainsUnderWaterAndRefillsOutOfIt) {
    buggy = MakeVehicle(samplecontent::kVehicleType, 0x1009, kPad);
    ASSERT_NE(buggy, nullptr);
    Avatar* soldier = MakeSoldier(0x0E02, kPad);
    ASSERT_NE(soldier, nullptr);
    buggy->GetVehicle()->AddChild(soldier, 0);
    game->SetPlayerObject(soldier, 0, 0);
    EXPECT_FALSE(buggy->GetStateBits().Test(ClientVehicle::kUnderwaterGauge));
    buggy->GetWater().ResetUnderwaterTimer(1.0f, true);
    EXPECT_FLOAT_EQ(buggy->GetWater().GetUnderwaterTimeLeft(), 5.0f);
    EXPECT_FALSE(gauge.shown) << "full";
    for (int i = 0; i < 60; ++i) {
        (void)buggy->Update(1.0f / 60.0f);
    }
    EXPECT_NEAR(buggy->GetWater().GetUnderwaterTimeLeft(), 4.0f, 0.01f);
    EXPECT_TRUE(gauge.shown);
    EXPECT_NEAR(gauge.last, 0.8f, 0.01f);
    // Out of the water it refills 5 s of air over 10 s.
    buggy->GetWater().ResetUnderwaterTimer(0.5f, false);
    for (int i = 0; i < 120; ++i) {
        (void)buggy->Update(1.0f / 60.0f);
    }
    EXPECT_NEAR(buggy->GetWater().GetUnderwaterTimeLeft(), 3.5f, 0.01f);
    EXPECT_NEAR(gauge.last, 0.7f, 0.01f);
    (void)buggy->Update(10.0f);
    EXPECT_FLOAT_EQ(buggy->GetWater().GetUnderwaterTimeLeft(), 5.0f) << "never above the lifespan";
    EXPECT_FALSE(gauge.shown) << "full again";
    buggy->GetWater().ResetUnderwaterTimer(0.0f, true);
    EXPECT_FALSE(gauge.shown) << "empty";
    buggy->GetWater().ResetUnderwaterTimer(0.5f, true);
    EXPECT_TRUE(gauge.shown);
    buggy->GetVehicle()->RemoveChild(soldier);
    EXPECT_FALSE(gauge.shown) << "the player got out";
    EXPECT_FALSE(buggy->GetStateBits().Test(ClientVehicle::kUnderwaterGauge));
}

}  // namespace

namespace {

// The player's vehicle shows its air gauge from 99 % of its air down, and
// not at 99.5 %.
TEST_F(SampleBuggyWaterTest, TheVehiclesAirGaugeShowsAtNinetyNinePercentNotAtNinetyNineAndAHalf) {
    buggy = MakeVehicle(samplecontent::kVehicleType, 0x100A, kPad);
    ASSERT_NE(buggy, nullptr);
    Avatar* soldier = MakeSoldier(0x0E03, kPad);
    ASSERT_NE(soldier, nullptr);
    buggy->GetVehicle()->AddChild(soldier, 0);
    game->SetPlayerObject(soldier, 0, 0);
    for (const auto& [share, shown] : {std::pair{0.99f, true}, std::pair{0.995f, false},
                                       std::pair{0.5f, true}, std::pair{1.0f, false}}) {
        buggy->GetWater().ResetUnderwaterTimer(share, true);
        EXPECT_EQ(gauge.shown, shown) << share;
    }
    buggy->GetVehicle()->RemoveChild(soldier);
}

// The drive's factor at points of the lake 1 m deep over the ground at the
// pad: full speed above it, falling linearly to a fifth at 2 m below its
// surface, a fifth deeper while air is left, nothing once it is used up
// (the vehicle then drowns, once).
TEST_F(SampleBuggyWaterTest, TheWaterSpeedFactorFallsWithDepthToItsFloor) {
    Flood(1.0f);
    ASSERT_FALSE(HasFatalFailure());
    ClientVehicle* vehicle = MakeVehicle(samplecontent::kVehicleType, 0x1008, kPad);
    ASSERT_NE(vehicle, nullptr);
    const float surface = kPad.z + 1.0f;
    struct Case {
        float below;  // under the surface; negative above it
        bool underWater;
        float factor;
    };
    const Case cases[] = {
        {-0.5f, false, 1.0f}, {0.0f, false, 1.0f}, {0.5f, true, 0.8f},
        {1.0f, true, 0.6f},   {2.0f, true, 0.2f},  {3.5f, true, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.below);
        bool underWater = !c.underWater;
        float depth = -1.0f;
        const float factor = vehicle->GetWater().GetWaterSpeedFactor(
            Vector3d(kPad.x, kPad.y, surface - c.below), underWater, depth);
        EXPECT_EQ(underWater, c.underWater);
        EXPECT_NEAR(depth, c.underWater ? c.below : -c.below, 1e-4f);
        EXPECT_NEAR(factor, c.factor, 1e-4f);
    }
    EXPECT_FALSE(vehicle->GetStateBits().Test(ClientVehicle::kDisabledByWater));
    // Away from the map's water nothing slows it.
    bool underWater = true;
    float depth = -1.0f;
    EXPECT_EQ(
        vehicle->GetWater().GetWaterSpeedFactor(Vector3d(5000.0f, kPad.y, 0.0f), underWater, depth),
        1.0f);
    EXPECT_FALSE(underWater);

    // The air used up: shallow water still only drags; past the drag depth
    // nothing drives, and the vehicle is disabled with one message.
    vehicle->GetWater().ResetUnderwaterTimer(0.0f, true);
    EXPECT_NEAR(vehicle->GetWater().GetWaterSpeedFactor(Vector3d(kPad.x, kPad.y, surface - 1.0f),
                                                        underWater, depth),
                0.6f, 1e-4f);
    EXPECT_FALSE(vehicle->GetStateBits().Test(ClientVehicle::kDisabledByWater));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(vehicle->GetWater().GetWaterSpeedFactor(Vector3d(kPad.x, kPad.y, surface - 3.0f),
                                                          underWater, depth),
                  0.0f);
    }
    EXPECT_TRUE(vehicle->GetStateBits().Test(ClientVehicle::kDisabledByWater));
    EXPECT_EQ(DisabledMessages(), 1u);
}

}  // namespace
