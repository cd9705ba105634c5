// Seats, cargo and path rides as the server decides them.
#include <cmath>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"

using gametest::GameFixture;

namespace {

// Holds real avatars, jeeps and lifters in the object manager, while clientObjects records the
// calls that seating and cargo cause. Messages go in through the hub's receiver, and the tests
// read the result from the avatar's event queue or from those records.
class KorvaneGameMountingTest : public GameFixture {
protected:
    KorvaneGameMountingTest() {
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            gametest::DrivenJeepRecord(),
            {"lifter", {{"type", "flightvehicle"}}},
            {"cannon", {{"type", "weapon"}}},
        });
    }
    Avatar* MakeAvatar(uint16_t guid) {
        auto* avatar = static_cast<Avatar*>(objects.Create("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        avatar->SetActive(true);
        // A busy avatar keeps its posted events queued, so they can be read.
        avatar->AssignFlag(GameObject::kFlagBusy, true);
        // The guid is kept rather than the pointer, so the destructor can look the avatar up and
        // skip one that has gone.
        busy.push_back(guid);
        return avatar;
    }
    // A driver in a jeep carried by a lifter.
    struct Convoy {
        Avatar* driver;
        GameObject* jeep;
        GameObject* lifter;
    };
    // Links are made from the inside out, each in slot 0, so the driver's parent is the jeep and
    // the jeep's parent is the lifter. Cargo tests rely on the guids 10, 11 and 12.
    Convoy MakeConvoy() {
        Convoy convoy{MakeAvatar(10), objects.Create("jeep", 11), objects.Create("lifter", 12)};
        convoy.jeep->AddChild(convoy.driver, 0);
        convoy.lifter->AddChild(convoy.jeep, 0);
        return convoy;
    }
    std::vector<uint16_t> busy;
    // Runs before the base fixture's own teardown, so no avatar is still marked busy when that
    // begins.
    ~KorvaneGameMountingTest() override {
        for (uint16_t guid : busy) {
            if (GameObject* object = objects.GetObject(guid); object != nullptr) {
                object->AssignFlag(GameObject::kFlagBusy, false);
            }
        }
    }
};

TEST_F(KorvaneGameMountingTest, AMountPostsTheSeatUnlessTheSoldierAlreadySits) {
    Avatar* avatar = MakeAvatar(20);
    objects.Create("jeep", 21);
    // The seat travels in 8 bits: 0x100 names the jeep's only seat, 0.
    game->Receiver().OnReceive(MountVehicleMsg(20, 21, 0x100));
    ASSERT_EQ(avatar->GetEvents().size(), 1u);
    EXPECT_EQ(avatar->GetEvents()[0].kind, KorvaneGameMounting::kEventMount);
    // The event carries the vehicle's guid in a and the seat in b.
    EXPECT_EQ(avatar->GetEvents()[0].a, 21);
    EXPECT_EQ(avatar->GetEvents()[0].b, 0);

    GameObject* other = objects.Create("jeep", 22);
    other->AddChild(avatar, 0);
    // Counted after the seating, so anything AddChild itself may post is not mistaken for the
    // message's doing.
    const size_t before = avatar->GetEvents().size();
    game->Receiver().OnReceive(MountVehicleMsg(20, 21, 0));
    EXPECT_EQ(avatar->GetEvents().size(), before);
    // An unknown soldier changes nothing either.
    game->Receiver().OnReceive(MountVehicleMsg(99, 21, 0));
}

TEST_F(KorvaneGameMountingTest, ADismountPostsBailOrLeaveAfterTheSeatLetsTheAvatarOut) {
    struct Case {
        uint8_t bail;
        int32_t event;
        uint16_t guid;
    };
    // Each case has its own guids, the avatar's and the next one for its jeep (20 and 21, then 22
    // and 23), so the second round never meets the first round's objects.
    for (const Case& c : {Case{1, KorvaneGameMounting::kEventBail, 20},
                          Case{0, KorvaneGameMounting::kEventDismount, 22}}) {
        SCOPED_TRACE(static_cast<int>(c.bail));
        Avatar* avatar = MakeAvatar(c.guid);
        GameObject* jeep = objects.Create("jeep", static_cast<uint16_t>(c.guid + 1));
        jeep->AddChild(avatar, 0);
        clientObjects.exits.clear();
        clientObjects.eventsAtExit.clear();
        game->Receiver().OnReceive(DismountVehicleMsg(c.guid, c.bail, 0));
        EXPECT_EQ(clientObjects.exits, std::vector<GameObject*>{jeep});
        // The recorder notes how many events the avatar had queued when it was let out. Zero means
        // the exit came first and the event was posted after it; the reverse order would record 1.
        EXPECT_EQ(clientObjects.eventsAtExit, std::vector<size_t>{0});
        ASSERT_EQ(avatar->GetEvents().size(), 1u);
        EXPECT_EQ(avatar->GetEvents()[0].kind, c.event);
    }
    // Nobody to leave: nothing posted.
    Avatar* standing = MakeAvatar(24);
    game->Receiver().OnReceive(DismountVehicleMsg(24, 0, 0));
    EXPECT_TRUE(standing->GetEvents().empty());
}

TEST_F(KorvaneGameMountingTest, ACargoDismountWithBailChangesNothing) {
    Convoy convoy = MakeConvoy();
    // Puts the jeep on the lifter's mount point 0, so the second message has an occupied point to
    // release.
    clientObjects.carrierPoints[0].occupant = convoy.jeep;
    game->Receiver().OnReceive(DismountVehicleCargoMsg(10, 11, 1, 0, 0));
    EXPECT_TRUE(clientObjects.cargoOut.empty());
    EXPECT_EQ(clientObjects.carrierPoints[0].state, 0);
    EXPECT_TRUE(host.centerMessages.empty());

    // The same message with bail 0 goes through, so the bail flag alone made the difference.
    game->Receiver().OnReceive(DismountVehicleCargoMsg(10, 11, 0, 0, 0));
    EXPECT_EQ(clientObjects.cargoOut, std::vector<GameObject*>{convoy.jeep});
    EXPECT_EQ(clientObjects.carrierPoints[0].state, 1);
    EXPECT_EQ(host.centerMessages, std::vector<std::string>{"@CargoIsDismountingMessage|2000"});
}

TEST_F(KorvaneGameMountingTest, CargoMountFromTheVehicleSideChecksItsLinks) {
    Convoy convoy = MakeConvoy();
    // The jeep already hangs under the lifter: refused.
    game->Mounting().MountVehicle(10, 11, 12, 3);
    EXPECT_TRUE(clientObjects.cargoIn.empty());

    // With the old link gone, the same call that was refused above is accepted.
    convoy.jeep->RemoveFromParent();
    // Gives the carrier a mount point 3 with a recognisable state: the 4 must move to
    // previousState when the state becomes 1.
    clientObjects.carrierPoints[3].state = 4;
    game->Mounting().MountVehicle(10, 11, 12, 3);
    EXPECT_EQ(clientObjects.cargoIn, std::vector<GameObject*>{convoy.jeep});
    EXPECT_EQ(clientObjects.carrierPoints[3].previousState, 4);
    EXPECT_EQ(clientObjects.carrierPoints[3].state, 1);
    // A mount point the carrier lacks changes nothing more.
    game->Mounting().MountVehicle(10, 11, 12, 9);
    // Asked with count, because indexing the map with 9 would create the very entry that must not
    // exist.
    EXPECT_EQ(clientObjects.carrierPoints.count(9), 0u);
}

TEST_F(KorvaneGameMountingTest, CargoStatusForAFlightVehicleCarrier) {
    Convoy convoy = MakeConvoy();
    clientObjects.carrierPoints[3].state = 2;
    CargoMountPointStatusMessage status;
    status.mCarrierGuid = 12;
    // The jeep is named as mounting, not yet as cargo, so the first status reports it on its way
    // in.
    status.mMountingGuid = 11;
    status.mMountPoint = 3;
    status.mStatus = 7;
    status.mOrientation = 1;
    game->Receiver().OnReceive(status);
    // Orientation 1 turns the door at +4096, and orientation 2 below at -4096.
    EXPECT_EQ(clientObjects.carrierPoints[3].angularRate, 4096);
    EXPECT_EQ(clientObjects.carrierPoints[3].state, 7);
    EXPECT_EQ(clientObjects.carrierPoints[3].previousState, 2);
    EXPECT_EQ(clientObjects.cargoIn, std::vector<GameObject*>{convoy.jeep});

    // The cargo in its place: both directions are cleared; the door closes.
    clientObjects.cargoIn.clear();
    clientObjects.carrierPoints[3].occupant = convoy.jeep;
    status.mCargoGuid = 11;
    status.mOrientation = 2;
    game->Receiver().OnReceive(status);
    // A null entry is a recorded call that passed no cargo. cargoOut was not cleared beforehand,
    // so its single entry also shows that the first status left that direction alone.
    EXPECT_EQ(clientObjects.cargoIn, std::vector<GameObject*>{nullptr});
    EXPECT_EQ(clientObjects.cargoOut, std::vector<GameObject*>{nullptr});
    EXPECT_EQ(clientObjects.carrierPoints[3].angularRate, -4096);

    // Mount point 9 the carrier lacks: only a refresh.
    status.mMountPoint = 9;
    game->Receiver().OnReceive(status);
    // The list was never cleared, so its one entry shows that the two earlier statuses, which
    // found their mount point, asked for no refresh.
    EXPECT_EQ(clientObjects.refreshed, std::vector<GameObject*>{convoy.lifter});
    EXPECT_EQ(clientObjects.carrierPoints.count(9), 0u);
}

TEST_F(KorvaneGameMountingTest, CargoStatusForAWeaponUnderAVehicleSetsItsAngle) {
    GameObject* jeep = objects.Create("jeep", 30);
    GameObject* cannon = objects.Create("cannon", 31);
    jeep->AddChild(cannon, 0);
    ASSERT_EQ(cannon->GetParent(), jeep);
    clientObjects.mountedObject = cannon;
    // Starts away from zero so that the reset checked at the end can be seen.
    clientObjects.mountedPoint.progress = 0.75f;
    CargoMountPointStatusMessage status;
    status.mCarrierGuid = 30;
    status.mCargoGuid = 31;
    status.mStatus = 2;
    status.mOrientation = 16389;
    game->Receiver().OnReceive(status);
    // Angles wrap at a full turn of 16384 units, so 16389 becomes 5. The path poses below use the
    // same scale, with 4096 for a quarter turn.
    EXPECT_EQ(clientObjects.mountedPoint.angle, 5);
    EXPECT_EQ(clientObjects.mountedPoint.state, 2);
    EXPECT_EQ(clientObjects.mountedPoint.progress, 0.0f);
}

TEST_F(KorvaneGameMountingTest, APathRideStartsFourUnitsBeyondItsFirstPoint) {
    struct Case {
        Vector3d p0;
        Vector3d p1;
        Vector3d start;
        int32_t yaw;
    };
    // The start lies four units from the first point, on the side away from the second, and the
    // yaw faces along the path. From (0,0,0) to (0,10,0) the direction is (0,1,0), so the start is
    // (0,-4,0) with yaw 4096. Facing -y gives 12288 rather than -4096, as yaw stays non-negative.
    const Case cases[] = {
        // Coinciding points: the start is the first point, facing yaw 0.
        {{5, 6, 7}, {5, 6, 7}, {5, 6, 7}, 0},       {{0, 0, 0}, {10, 0, 0}, {-4, 0, 0}, 0},
        {{0, 0, 0}, {0, 10, 0}, {0, -4, 0}, 4096},  {{0, 0, 0}, {-10, 0, 0}, {4, 0, 0}, 8192},
        {{0, 0, 0}, {0, -10, 0}, {0, 4, 0}, 12288},
    };
    for (const Case& c : cases) {
        Vector3d start;
        std::array<int32_t, 3> angles{};
        KorvaneGameMounting::ComputePathMountPose(c.p0, c.p1, start, angles);
        EXPECT_NEAR(start.x, c.start.x, 1e-4f);
        EXPECT_NEAR(start.y, c.start.y, 1e-4f);
        EXPECT_NEAR(start.z, c.start.z, 1e-4f);
        // Only the third angle carries the heading; the other two stay zero in each case.
        EXPECT_EQ(angles, (std::array<int32_t, 3>{0, 0, c.yaw}));
    }
}

TEST_F(KorvaneGameMountingTest, ADelayedPathMountNeedsBothPointsOfAKnownPath) {
    Avatar* avatar = MakeAvatar(20);
    DelayedPathMountMsg mount;
    mount.mAvatarGuid = 20;
    mount.mPathIndex = 4;
    game->Receiver().OnReceive(mount);
    // Without the path's points no pose is set, and the refusal is logged once with the path's
    // index.
    EXPECT_TRUE(clientObjects.pathPoses.empty());
    EXPECT_EQ(logs.log->CountContaining("names path 4 without two points"), 1);

    world.knownPath = 4;
    // Coinciding points make the expected pose simple: the start is the first point itself and the
    // yaw is 0, as in the first case of the test above.
    world.pathPoints = {{1, 2, 3}, {1, 2, 3}};
    game->Receiver().OnReceive(mount);
    ASSERT_EQ(clientObjects.pathPoses.size(), 1u);
    EXPECT_EQ(clientObjects.pathPoses[0].avatar, avatar);
    EXPECT_EQ(clientObjects.pathPoses[0].start, Vector3d(1, 2, 3));
    EXPECT_EQ(clientObjects.pathPoses[0].angles, (std::array<int32_t, 3>{0, 0, 0}));
}

}  // namespace
