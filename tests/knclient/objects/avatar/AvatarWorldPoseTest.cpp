// The avatar's world pose (what the view's camera follows), the vehicle
// contacts the local player reports and the watch of the vehicle a mount
// waits for.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "AvatarTestSupport.h"
#include "AvatarUpstreamSupport.h"
#include "core/math/Angle.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/avatar/PendingVehicleWatch.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {

using avatartest::AvatarFixture;
using avatartest::UpstreamCapture;

// The game object lives in the base fixture and holds plain pointers to whatever host, object link
// and camera it is given. This class lends it its own, so that sent messages can be counted by
// name and pose questions reach the avatar family.
class AvatarWorldPoseTest : public AvatarFixture {
protected:
    // An aircraft with a cargo bay whose zone lies 6 beside its middle; its
    // model carries an effect package.
    AvatarWorldPoseTest()
        : AvatarFixture({}, {},
                        {{"bay_lifter",
                          {{"type", "flightvehicle"},
                           {"meshsequence", "tank_mesh"},
                           {"hasattachedmountzones", "true"},
                           {"cargomountpoint1_name", "bay"},
                           {"cargomountzone1_cargomountpointindexes", "1"},
                           {"cargomountzone1_location", "0 -6 0"}}}}) {
        // lifter_fx has to be defined before the package refers to it. The package bears the name
        // tank_mesh, the same as the record's meshsequence, and the carried vehicle test asserts
        // that the aircraft ends up with it.
        EXPECT_TRUE(
            Engine().ExecuteCommands("ef_begin lifter_fx\nef_end\nefp_begin tank_mesh\nefp_effect "
                                     "glow lifter_fx\nefp_end\n"));
    }
    void SetUp() override {
        game->SetHost(&upstream.host);
        game->SetClientObjects(&link);
    }
    // Members of this class are destroyed before those of the base, so the game must let go of the
    // camera, the capturing host and the link here, while they still exist. The camera goes back
    // to null because each test that needs one installs it itself.
    void TearDown() override {
        game->SetCameraManager(nullptr);
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
    }
    // Makes the new soldier the game's player, taking over from an earlier one, so a loop may call
    // this once per row. A failed creation returns null and leaves the current player in place.
    ClientAvatar* MakePlayerSoldier(uint16_t guid, const Vector3d& at) {
        ClientAvatar* avatar = MakeSoldier(guid, at);
        if (avatar != nullptr) {
            avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
            game->SetPlayerObject(avatar->GetGameObject(), 0, 0);
        }
        return avatar;
    }
    // Headings count 8192 for half a turn, so a full turn is 16384. Null comes back when the type
    // or guid yields no object.
    GameObject* Aircraft(const char* type, uint16_t guid, const Vector3d& at, int32_t heading) {
        GameObject* shared = Make(type, guid, at);
        if (shared != nullptr) {
            shared->SetActive(true);
            shared->SetOrientation(0, 0, heading);
        }
        return shared;
    }
    // The clock moves first and the timed events then run against the new time, so an event due
    // exactly at the end of the step fires within this call. Moving the clock alone would leave
    // the report guards standing.
    void Advance(uint32_t milliseconds) {
        clock.Advance(milliseconds);
        manager->GetTimedEventManager()->Update(clock.Now());
    }

    UpstreamCapture upstream{host};
    ClientObjectLink link;
    CameraManager camera;
};

TEST_F(AvatarWorldPoseTest, OnFootTheViewAnglesCountByTheCamerasMode) {
    ClientAvatar* avatar = MakePlayerSoldier(600, Vector3d(10.0f, 20.0f, 3.0f));
    ASSERT_NE(avatar, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    // Body and view differ in each angle that is added up, so a row shows which parts went in:
    // pitch 20 + 400 = 420, yaw 300 + 500 = 800, roll 10 + 0 = 10.
    shared.SetOrientation(10, 20, 300);
    shared.SetViewOrientation(0, 400, 500);
    avatar->Motion().SetVerticalOffset(-0.25f);
    Vector3d position;
    std::array<int32_t, 3> angles{};

    // Without a camera the pose is the eye alone: no view angles.
    EXPECT_FALSE(avatar->Motion().GetWorldPose(position, angles));
    // A false result still fills both outputs: here the body's own angles and an eye at 3 + 1.6 -
    // 0.25 = 4.35.
    EXPECT_EQ(angles, (std::array<int32_t, 3>{10, 20, 300}));
    EXPECT_FLOAT_EQ(position.z, 3.0f + 1.6f - 0.25f);
    EXPECT_EQ(avatar->Seat().GetPoseCount(), 1u);

    game->SetCameraManager(&camera);
    const struct {
        int32_t mode;
        std::array<int32_t, 3> angles;
    } rows[] = {
        {CameraManager::kFirstPerson, {10, 420, 800}},
        // The plain and the gunner's orbit aim level: roll and pitch go.
        {CameraManager::kOrbit, {0, 400, 800}},
        {CameraManager::kOrbitGunner, {0, 400, 800}},
        // On foot every other mode still takes the view.
        {CameraManager::kOrbitDriver, {10, 420, 800}},
        {CameraManager::kFixed, {10, 420, 800}},
    };
    for (const auto& row : rows) {
        (void)camera.SetMode(row.mode);
        // SetMode's result is dropped above, so the mode is read back; otherwise a refused change
        // would test the previous row's mode again.
        ASSERT_EQ(camera.GetMode(), row.mode);
        // The session answers for the view through the family link.
        EXPECT_FALSE(game->GetPlayerWorldPose(position, angles)) << row.mode;
        // In the two level orbits only the body's pitch and roll fall away, giving 400 instead of
        // 420. The body's yaw still counts, hence 800 in each row.
        EXPECT_EQ(angles, row.angles) << row.mode;
        EXPECT_FLOAT_EQ(position.x, 10.0f);
        EXPECT_FLOAT_EQ(position.z, 3.0f + 1.6f - 0.25f);
    }
    // Each pose question adds one to the count, also when asked through the game: one without a
    // camera and five from the rows make six.
    EXPECT_EQ(avatar->Seat().GetPoseCount(), 1u + std::size(rows));
}

TEST_F(AvatarWorldPoseTest, TheBailOutCameraOrbitsSixBehindAtEyeHeight) {
    ClientAvatar* avatar = MakePlayerSoldier(610, Vector3d(30.0f, 30.0f, 0.0f));
    GameObject* jeep = Make("jeep", 611, Vector3d(40.0f, 50.0f, 20.0f));
    ASSERT_TRUE(avatar && jeep);
    jeep->SetOrientation(0, 0, 4096);
    ClientGameObject* client = ClientGameObject::Of(jeep);
    ASSERT_NE(client, nullptr);
    avatar->PlaceAtBailPoint(*client, nullptr);
    // The orbit pose below is expected of a soldier in this animation, so the test stops here if
    // bailing out did not start it.
    ASSERT_EQ(avatar->Body().GetFullBodyAnimation(), ClientAvatar::kBailIdle);
    game->SetCameraManager(&camera);
    Vector3d position;
    std::array<int32_t, 3> angles{};
    // Unlike the on-foot poses, this one answers true: position and angles already describe the
    // camera, and the caller adds no orbit of its own.
    EXPECT_TRUE(game->GetPlayerWorldPose(position, angles)) << "the avatar settles the camera";
    Vector3d expected = avatar->GetGameObject()->GetPosition();
    const std::array<int32_t, 3>& o = avatar->GetGameObject()->GetOrientation();
    CameraAngles turned{o[0], o[1], o[2]};
    // The point starts as the soldier's own position and is moved in place to 6 away from it; the
    // eye height is not part of it and is added in the z check.
    CameraManager::GetOrbitPoint(expected, turned, 0, 6.0f);
    EXPECT_NEAR(position.x, expected.x, 1e-4f);
    EXPECT_NEAR(position.y, expected.y, 1e-4f);
    EXPECT_NEAR(position.z, expected.z + 1.6f, 1e-4f);
    EXPECT_EQ(angles[2], turned.yaw);
    // The 6 back and the 1.6 up stand at right angles, so the distance is the root of 36 + 2.56,
    // about 6.21. This check does not lean on GetOrbitPoint for its expected value.
    EXPECT_NEAR((position - avatar->GetGameObject()->GetPosition()).Length(),
                std::sqrt(36.0f + 1.6f * 1.6f), 1e-3f);
}

TEST_F(AvatarWorldPoseTest, OnAZipLineAVehicleContactIsReportedOnceASecond) {
    ClientAvatar* avatar = MakePlayerSoldier(620, Vector3d(5.0f, 6.0f, 7.0f));
    GameObject* jeep = Make("jeep", 621, Vector3d(8.0f, 9.0f, 10.0f));
    GameObject* crate = Make("tower_a", 622, Vector3d(8.0f, 9.0f, 10.0f));
    ASSERT_TRUE(avatar && jeep && crate);
    avatar->GetAvatar()->SetZipLinePath(3, true);
    avatar->Motion().ReportVehicleContact(*crate);
    EXPECT_TRUE(upstream.Sent("GenericCollision").empty()) << "only vehicles are reported";
    avatar->Motion().ReportVehicleContact(*jeep);
    // The repeat comes at the same clock time, while the guard raised by the first report still
    // stands, so it sends nothing.
    avatar->Motion().ReportVehicleContact(*jeep);
    ASSERT_EQ(upstream.Sent("GenericCollision").size(), 1u)
        << ::testing::PrintToString(upstream.All());
    EXPECT_NE(upstream.Sent("GenericCollision")[0].find("621"), std::string::npos)
        << upstream.Sent("GenericCollision")[0];
    EXPECT_TRUE(avatar->Motion().IsReportGuarded(ClientAvatar::kEventZipContactGuard));
    // One millisecond short of the second the guard must still hold; the single millisecond
    // further down completes 1000 and lifts it.
    Advance(999);
    avatar->Motion().ReportVehicleContact(*jeep);
    EXPECT_EQ(upstream.Sent("GenericCollision").size(), 1u);
    Advance(1);
    EXPECT_FALSE(avatar->Motion().IsReportGuarded(ClientAvatar::kEventZipContactGuard));
    avatar->Motion().ReportVehicleContact(*jeep);
    EXPECT_EQ(upstream.Sent("GenericCollision").size(), 2u);

    // Another player's soldier reports nothing: its own client does.
    ClientAvatar* other = MakeSoldier(623, Vector3d(5.0f, 6.0f, 7.0f));
    ASSERT_NE(other, nullptr);
    other->GetAvatar()->SetZipLinePath(3, true);
    // A full second passes first, so the guard raised by the player's second report cannot be what
    // keeps this soldier silent.
    Advance(1000);
    other->Motion().ReportVehicleContact(*jeep);
    EXPECT_EQ(upstream.Sent("GenericCollision").size(), 2u);
}

TEST_F(AvatarWorldPoseTest, OffAZipLineOnlyTheCargoAircraftsBoxIsReported) {
    // The test records' box: 5 behind the aircraft's middle and 1 up,
    // 4 wide, 6 long, 3 high.
    const struct {
        const char* type;
        int32_t heading;
        // The offset is added in world axes and does not turn with the aircraft. At heading 8192
        // an offset of +5 along y is therefore -5 in the aircraft's own frame, the middle of the
        // box.
        Vector3d offset;
        bool reported;
    } rows[] = {
        {"lodestar", 0, Vector3d(0.0f, -5.0f, 1.0f), true},
        {"lodestar", 0, Vector3d(1.9f, -7.9f, 2.4f), true},
        {"lodestar", 0, Vector3d(2.1f, -5.0f, 1.0f), false},
        {"lodestar", 0, Vector3d(0.0f, 5.0f, 1.0f), false},
        // Turned half round, the box lies ahead of the middle.
        {"lodestar", 8192, Vector3d(0.0f, 5.0f, 1.0f), true},
        {"lodestar", 8192, Vector3d(0.0f, -5.0f, 1.0f), false},
        {"fury", 0, Vector3d(0.0f, -5.0f, 1.0f), false},
    };
    // Two guids go to each row, 640 to 653 over the seven rows, since objects of earlier rows are
    // not removed.
    uint16_t guid = 640;
    for (const auto& row : rows) {
        const Vector3d middle(100.0f, 100.0f, 50.0f);
        GameObject* aircraft = Aircraft(row.type, guid++, middle, row.heading);
        ClientAvatar* avatar = MakePlayerSoldier(guid++, middle + row.offset);
        ASSERT_TRUE(aircraft && avatar) << row.type;
        ASSERT_NE(ClientGameObject::Of(aircraft), nullptr);
        // The capture keeps messages from earlier rows, so only the growth in this row is
        // compared.
        const size_t before = upstream.Sent("GenericObjectAction2").size();
        avatar->Motion().ReportVehicleContact(*aircraft);
        avatar->Motion().ReportVehicleContact(*aircraft);
        EXPECT_EQ(upstream.Sent("GenericObjectAction2").size() - before, row.reported ? 1u : 0u)
            << row.type << " " << row.heading << " " << row.offset.x << "," << row.offset.y << ","
            << row.offset.z << ::testing::PrintToString(upstream.All());
        // The soldier is new in each row, so his guard starts clear. A contact outside the box
        // must leave it clear, or it would swallow a real one that follows.
        EXPECT_EQ(avatar->Motion().IsReportGuarded(ClientAvatar::kEventCargoContactGuard),
                  row.reported);
        EXPECT_TRUE(upstream.Sent("GenericCollision").empty());
    }
}

// Riding in a vehicle that an aircraft carries in its bay, the soldier sees
// from beside the aircraft's cargo zone, turned from the zone toward the
// aircraft's root as its model draws it, the carried vehicle's radius and 4
// more away from the zone.
TEST_F(AvatarWorldPoseTest, InACarriedVehicleTheViewLooksFromTheZoneTowardTheAircraftsModelRoot) {
    const Vector3d at(100.0f, 0.0f, 20.0f);
    ClientAvatar* avatar = MakePlayerSoldier(690, at);
    ASSERT_NE(avatar, nullptr);
    // The cargo calls belong to Vehicle, so the cast also proves that the record's type made one.
    auto* lifter = dynamic_cast<Vehicle*>(Aircraft("bay_lifter", 691, at, 0));
    GameObject* jeep = Make("jeep", 692, at);
    ASSERT_NE(lifter, nullptr);
    ASSERT_NE(jeep, nullptr);
    lifter->AddChild(jeep, 0);
    ASSERT_EQ(jeep->GetParent(), lifter);
    // Being a child is not enough: the jeep must hang on a cargo mount, because the pose is
    // measured from a cargo zone.
    ASSERT_NE(lifter->GetCargoMountOfChild(jeep), nullptr);
    jeep->AddChild(avatar->GetGameObject(), 0);
    ASSERT_EQ(avatar->GetGameObject()->GetParent(), jeep);
    const ClientGameObject* carrier = Client(lifter);
    ASSERT_NE(carrier, nullptr);
    ASSERT_FALSE(carrier->GetEffectPackage(0).IsNull());
    float distance = 0.0f;
    Vector3d zone;
    // Fills in the zone's world position. With the aircraft at (100, 0) and heading 0, the
    // record's -6 along y puts it at (100, -6).
    ASSERT_NE(lifter->FindNearestCargoMountZone(at, false, distance, &zone, true), nullptr);
    // The model's root is drawn 8 m along x from the aircraft's own place.
    const Vector3d root(zone.x + 8.0f, zone.y + 6.0f, at.z);
    // Moves only the drawn model, to (108, 0); the shared aircraft stays at x 100. A pose worked
    // out from the object's position would thus miss the expected values.
    ASSERT_TRUE(Engine().SetPos(carrier->GetMeshSequence(0), 0, root));
    Vector3d drawn;
    ASSERT_TRUE(Engine().GetBonePos(carrier->GetMeshSequence(0), 0, drawn));
    ASSERT_NE(drawn.x, lifter->GetPosition().x);

    Vector3d position;
    std::array<int32_t, 3> angles{};
    EXPECT_TRUE(avatar->Motion().GetWorldPose(position, angles));
    const float dx = drawn.x - zone.x, dy = drawn.y - zone.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // From zone to root is 8 along x and 6 along y, a length of 10, so the camera lies at the zone
    // minus (0.8, 0.6) times this reach.
    const float reach = jeep->GetRadius() + 4.0f;
    EXPECT_NEAR(position.x, zone.x - dx / length * reach, 1e-3f);
    EXPECT_NEAR(position.y, zone.y - dy / length * reach, 1e-3f);
    EXPECT_EQ(angles[0], 0);
    EXPECT_EQ(angles[1], 0);
    // The camera sits on the far side of the zone from the root, so the direction from zone to
    // root, about 36.9 degrees, is also the one it looks in.
    EXPECT_EQ(angles[2], MaskHeading(RadiansToAngleRounded(std::atan2(dy, dx))));
}

TEST_F(AvatarWorldPoseTest, TheWatchFollowsTheVehicleUntilItGoes) {
    GameObject* first = Make("jeep", 630, Vector3d());
    GameObject* second = Make("jeep", 631, Vector3d());
    ASSERT_TRUE(first && second);
    ClientGameObject* firstClient = ClientGameObject::Of(first);
    ClientGameObject* secondClient = ClientGameObject::Of(second);
    ASSERT_TRUE(firstClient && secondClient);
    {
        PendingVehicleWatch watch;
        EXPECT_EQ(watch.GetClientObject(), nullptr);
        watch.Watch(firstClient);
        EXPECT_EQ(watch.GetClientObject(), firstClient);
        // Watching another vehicle replaces the first without an explicit stop in between.
        watch.Watch(secondClient);
        EXPECT_EQ(watch.GetClientObject(), secondClient);
        // The first one going away no longer concerns the watch.
        manager->DestroyGameObject(first, true);
        NextFrame();
        EXPECT_EQ(watch.GetClientObject(), secondClient);
        manager->DestroyGameObject(second, true);
        NextFrame();
        EXPECT_EQ(watch.GetClientObject(), nullptr);
    }
    // A watch that ends before its vehicle leaves no listener behind: the
    // vehicle's going away afterwards reaches nobody (the sanitizer would
    // see a freed observer).
    GameObject* third = Make("jeep", 632, Vector3d());
    ASSERT_NE(third, nullptr);
    {
        PendingVehicleWatch watch;
        watch.Watch(ClientGameObject::Of(third));
        // Makes sure the watch had really taken hold before its scope ends; otherwise the
        // destruction below would prove nothing.
        ASSERT_NE(watch.GetObject(), nullptr);
    }
    manager->DestroyGameObject(third, true);
    NextFrame();
}

}  // namespace
