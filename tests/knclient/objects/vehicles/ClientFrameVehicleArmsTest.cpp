// The pilot arms and disarms the frame's arm weapons by the weapon actions:
// the server hears each change, the last armed weapon stays armed. The arms
// aim where the pilot's sight line meets something, never nearer than 5 m,
// and shots fired from the pilot's seat take that point.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../avatar/AvatarUpstreamSupport.h"
#include "ClientFrameVehicleTestSupport.h"
#include "game_engine/animation/MeshSequence.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace frametest {
namespace {

// Fixture for all the tests here. MakeArmed and MakeAiming build a frame, its pilot and three
// cannons and refill weapons, so Armed, Sent and Arm speak of the last frame built. Arms count
// from 0 and mounts from 1: Arm(0) is the weapon on Mount(frame, 1).
class ClientFrameArmsTest : public ClientFrameVehicleTest {
protected:
    void SetUp() override {
        ClientFrameVehicleTest::SetUp();
        // The base fixture must have set up game first; its host is then swapped for the capturing
        // one, so that the messages a test causes can be read back through upstream.
        game->SetHost(&upstream.host);
        game->SetStateBit(SessionFace::kBitOffline, false);
    }
    void TearDown() override {
        // Put back before the base tears down. upstream belongs to this class and is destroyed
        // before the base's members, so game must not go on pointing at its host.
        game->SetHost(&host);
        ClientFrameVehicleTest::TearDown();
    }
    // A frame with a cannon on each arm mount, armed as told, and the
    // player in the pilot's seat unless on foot.
    ScriptedFrame* MakeArmed(uint16_t guid, const std::array<bool, 3>& armed, bool seated) {
        ScriptedFrame* frame = MakeDriven("armstrider", guid);
        auto* pilot = static_cast<Avatar*>(Make("avatar", static_cast<uint16_t>(guid + 1)));
        if (frame == nullptr || pilot == nullptr) {
            return nullptr;
        }
        pilot->SetActive(true);
        if (seated) {
            // Child index 0 is the pilot's seat; the cannons below take 1 to 3.
            frame->GetVehicle()->AddChild(pilot, 0);
        }
        // The pilot becomes the player even when left on foot, so the unseated rows test a player
        // outside the frame and not a missing one.
        game->SetPlayerObject(pilot, 0, 0);
        // A test may build several frames; without this the indexes would still lead to the first
        // frame's cannons.
        weapons.clear();
        for (int32_t i = 0; i < 3; ++i) {
            auto* cannon =
                static_cast<Weapon*>(Make("cannon", static_cast<uint16_t>(guid + 2 + i)));
            EXPECT_NE(cannon, nullptr);
            if (cannon == nullptr) {
                return nullptr;
            }
            frame->GetVehicle()->AddChild(cannon, static_cast<uint32_t>(i + 1));
            EXPECT_EQ(frame->GetVehicle()->GetWeaponMountPoint(i + 1)->GetWeapon(), cannon);
            // Set straight on the weapon, before the caller takes its message and chat counts, so
            // that only the action under test shows in the differences.
            cannon->SetEnabled(armed[static_cast<size_t>(i)], false);
            weapons.push_back(cannon);
        }
        return frame;
    }
    // Reads indexes 0 to 2 unchecked, so it needs a MakeArmed that succeeded.
    std::array<bool, 3> Armed() const {
        return {weapons[0]->IsEnabled(), weapons[1]->IsEnabled(), weapons[2]->IsEnabled()};
    }
    // The weapon actions sent from the nth on, as "index armed|disarmed".
    std::vector<std::string> Sent(size_t from) const {
        const std::vector<std::string> lines = upstream.Sent("GenericObjectActionMessage");
        std::vector<std::string> out;
        for (size_t n = from; n < lines.size(); ++n) {
            const std::string& line = lines[n];
            for (size_t i = 0; i < weapons.size(); ++i) {
                if (line.find(std::to_string(weapons[i]->GetGuid())) == std::string::npos) {
                    continue;
                }
                const size_t code = line.find("actionCode");
                // The search for the code starts at "actionCode", so digits earlier in the line,
                // such as those of a guid, cannot pass for 38 or 39. Without that word the whole
                // line is searched.
                const std::string rest = code != std::string::npos ? line.substr(code) : line;
                out.push_back(std::to_string(i) + (rest.find("38") != std::string::npos ? " armed"
                                                   : rest.find("39") != std::string::npos
                                                       ? " disarmed"
                                                       : " ?"));
            }
        }
        return out;
    }

    ClientWeapon* Arm(size_t i) const {
        return dynamic_cast<ClientWeapon*>(ClientGameObject::Of(weapons[i]));
    }
    ClientVehicleWeaponMountPoint* Mount(ScriptedFrame& frame, int32_t n) const {
        return ClientVehicleWeaponMountPoint::Of(frame.GetVehicle()->GetWeaponMountPoint(n));
    }
    // The armed frame with the pilot's eye 2 m up looking along +x, its
    // sight line scripted, and each arm turning about a point 1 m left of
    // and 1 m below the eye.
    ScriptedFrame* MakeAiming(uint16_t guid) {
        // Only the first arm is armed, yet the aiming tests expect a tracked point on all three:
        // aiming does not depend on a weapon being armed.
        ScriptedFrame* frame = MakeArmed(guid, {true, false, false}, true);
        if (frame == nullptr) {
            return nullptr;
        }
        frame->script->sightScripted = true;
        frame->SetEyePose(Vector3d(0.0f, 0.0f, 2.0f), {0, 0, 0});
        for (Weapon* weapon : weapons) {
            weapon->SetPosition(Vector3d(0.0f, 1.0f, 1.0f));
        }
        return frame;
    }

    avatartest::UpstreamCapture upstream{host};
    // Index i holds the cannon on weapon mount i + 1.
    std::vector<Weapon*> weapons;
};

// Radians to the angle units of the mounts, 16384 to a full turn, so 2607.5945 is 16384 / 2π. The
// mask wraps negative angles into 0..16383: a quarter turn to the right, -π/2, gives -4096 and
// comes out as 12288.
int32_t Units(double radians) {
    return static_cast<int32_t>(std::lround(radians * 2607.5945)) & 16383;
}

// Each row builds a fresh frame, sends one action and checks four things: the armed states, the
// messages sent, their order and the refusals in the chat. Action 155 toggles the first arm and
// 157 the third; 158 would be a fourth and does nothing, as does 154 just below the range.
TEST_F(ClientFrameArmsTest, TheWeaponActionsArmAndDisarmKeepingTheLastArmed) {
    const struct {
        const char* what;
        std::array<bool, 3> before;
        int32_t action;
        bool seated;
        std::array<bool, 3> after;
        std::vector<std::string> sent;
        // How many times the chat must say that the weapon cannot be deactivated. Only disarming
        // the last armed weapon is refused aloud; the other rows without effect stay silent.
        size_t refusals;
    } rows[] = {
        {"disarm one of two",
         {true, true, false},
         155,
         true,
         {false, true, false},
         {"0 disarmed"},
         0},
        {"the last armed", {true, false, false}, 155, true, {true, false, false}, {}, 1},
        {"arm the third", {true, false, false}, 157, true, {true, false, true}, {"2 armed"}, 0},
        {"no fourth mount", {true, false, false}, 158, true, {true, false, false}, {}, 0},
        {"the player on foot", {true, false, false}, 156, false, {true, false, false}, {}, 0},
        {"another action", {true, false, false}, 154, true, {true, false, false}, {}, 0},
    };
    uint16_t guid = 200;
    for (const auto& row : rows) {
        ScriptedFrame* frame = MakeArmed(guid, row.before, row.seated);
        guid = static_cast<uint16_t>(guid + 10);
        ASSERT_NE(frame, nullptr) << row.what;
        // The capture and the chat run on through all rows, so each row counts from where the one
        // before left off.
        const size_t sentBefore = upstream.Sent("GenericObjectActionMessage").size();
        const size_t refusedBefore = CountChat("@CantDeactivateVehicleWeapon");
        frame->HandleControlAction(row.action);
        EXPECT_EQ(Armed(), row.after) << row.what;
        EXPECT_EQ(Sent(sentBefore), row.sent) << row.what;
        EXPECT_EQ(CountChat("@CantDeactivateVehicleWeapon") - refusedBefore, row.refusals)
            << row.what;
    }
}

// The display is refreshed once even when the disarming is refused and nothing has changed. An
// action that finds no mount, or a player who is not in the frame, refreshes nothing.
TEST_F(ClientFrameArmsTest, EveryArmToggleRefreshesTheVehicleWeaponDisplay) {
    const struct {
        const char* what;
        std::array<bool, 3> before;
        int32_t action;
        bool seated;
        int refreshes;
    } rows[] = {
        {"disarm one of two", {true, true, false}, 155, true, 1},
        {"the last armed, refused", {true, false, false}, 155, true, 1},
        {"arm the third", {true, false, false}, 157, true, 1},
        {"no fourth mount", {true, false, false}, 158, true, 0},
        {"the player on foot", {true, false, false}, 156, false, 0},
    };
    uint16_t guid = 400;
    for (const auto& row : rows) {
        ScriptedFrame* frame = MakeArmed(guid, row.before, row.seated);
        guid = static_cast<uint16_t>(guid + 10);
        ASSERT_NE(frame, nullptr) << row.what;
        const int before = hud.activeItemRefreshes;
        frame->HandleControlAction(row.action);
        EXPECT_EQ(hud.activeItemRefreshes - before, row.refreshes) << row.what;
    }
}

// Each row scripts what the sight line meets, runs one aim update and compares the tracked point
// of every arm and the target angles of the first mount. The hit at the eye itself matters because
// eye to hit then has no length to take a direction from; the aim must still come out 5 m along
// the view.
TEST_F(ClientFrameArmsTest, TheArmsAimWhereThePilotLooksNeverNearerThanFiveMetres) {
    const struct {
        const char* what;
        bool hit;
        Vector3d at;
        // The object the sight line hits, 0 for none. The weapon must hand the same number back as
        // its tracked point value.
        uint32_t object;
        Vector3d target;  // x < 0: the end of the weapon's range
    } rows[] = {
        {"a wall 3 m ahead", true, {3.0f, 0.0f, 2.0f}, 0, {5.0f, 0.0f, 2.0f}},
        {"a wall 20 m ahead", true, {20.0f, 0.0f, 2.0f}, 0, {20.0f, 0.0f, 2.0f}},
        {"a hit at the eye itself", true, {0.0f, 0.0f, 2.0f}, 0, {5.0f, 0.0f, 2.0f}},
        {"a soldier 30 m ahead", true, {30.0f, 0.0f, 2.0f}, 77, {30.0f, 0.0f, 2.0f}},
        {"nothing in range", false, {}, 0, {-1.0f, 0.0f, 2.0f}},
    };
    uint16_t guid = 300;
    for (const auto& row : rows) {
        ScriptedFrame* frame = MakeAiming(guid);
        guid = static_cast<uint16_t>(guid + 10);
        ASSERT_NE(frame, nullptr) << row.what;
        // A default RayTraceHit stands for a line that meets nothing.
        frame->script->sight = row.hit ? objtest::ScriptedEngine::MakeHit(
                                             row.at, Vector3d(-1.0f, 0.0f, 0.0f), row.object)
                                       : RayTraceHit();
        frame->UpdateWeaponAim(1.0f / 60.0f);

        const float range = Arm(0)->GetMaxRange();
        // One sight line for each arm, as far as its own weapon reaches.
        ASSERT_EQ(frame->script->sightLines.size(), weapons.size()) << row.what;
        // The eye is at x = 0 and looks along +x, so the x of the line's end is the range itself.
        EXPECT_NEAR(frame->script->sightLines[0].second.x, range, 1e-3f) << row.what;
        // The range is known only once the weapon exists, so the table marks that row with a
        // negative x and the real end point is filled in here.
        const Vector3d target = row.target.x < 0.0f ? Vector3d(range, 0.0f, 2.0f) : row.target;
        for (size_t i = 0; i < weapons.size(); ++i) {
            ASSERT_TRUE(Arm(i)->TestWeaponFlag(ClientWeapon::kTrackedPoint)) << row.what << i;
            const Vector3d t = Arm(i)->GetTrackedPoint();
            EXPECT_NEAR(t.x, target.x, 1e-3f) << row.what << i;
            EXPECT_NEAR(t.y, target.y, 1e-3f) << row.what << i;
            EXPECT_NEAR(t.z, target.z, 1e-3f) << row.what << i;
            EXPECT_EQ(Arm(i)->GetTrackedPointValue(), row.object) << row.what << i;
        }
        // The arm turns about its own point toward the target: yaw from the
        // horizontal offset, pitch down positive.
        const double dx = target.x, dy = target.y - 1.0, dz = 1.0 - target.z;
        const std::array<int32_t, 3> expected = {0, Units(std::atan2(dz, std::hypot(dx, dy))),
                                                 Units(std::atan2(dy, dx))};
        EXPECT_EQ(Mount(*frame, 1)->targetAngles, expected) << row.what;
    }
}

// With the eye turned and the view turned again, this shows which angles add up and which are
// taken off: the sight line uses eye plus view, while the mount's target is relative to the eye.
TEST_F(ClientFrameArmsTest, TheSightLineFollowsTheViewAndTheArmsTurnAgainstTheEye) {
    ScriptedFrame* frame = MakeAiming(400);
    ASSERT_NE(frame, nullptr);
    // The pilot looks a quarter turn left of an eye already turned 45°.
    static_cast<Avatar*>(game->GetPlayerAvatar())->SetViewOrientation(0, 0, 4096);
    // The eye's 2048 units and the view's 4096 make 6144, which is 135°. Its cosine is -0.7071 and
    // its sine 0.7071, the factors expected for the end of the line below, and the scripted hit at
    // (-10, 10) lies in that direction.
    frame->SetEyePose(Vector3d(0.0f, 0.0f, 2.0f), {0, 0, 2048});
    frame->script->sight = objtest::ScriptedEngine::MakeHit(Vector3d(-10.0f, 10.0f, 2.0f),
                                                            Vector3d(1.0f, -1.0f, 0.0f));
    frame->UpdateWeaponAim(1.0f / 60.0f);
    ASSERT_EQ(frame->script->sightLines.size(), weapons.size());
    const Vector3d end = frame->script->sightLines[0].second;
    const float range = Arm(0)->GetMaxRange();
    EXPECT_NEAR(end.x, -range * 0.70710677f, range * 1e-4f);
    EXPECT_NEAR(end.y, range * 0.70710677f, range * 1e-4f);
    // Targets are the arm's angles less the eye's.
    const int32_t yaw = Units(std::atan2(10.0 - 1.0, -10.0));
    const int32_t pitch = Units(std::atan2(1.0 - 2.0, std::hypot(-10.0, 9.0)));
    const std::array<int32_t, 3> expected = {0, pitch, (yaw - 2048) & 16383};
    EXPECT_EQ(Mount(*frame, 1)->targetAngles, expected);
}

// Two cases that look alike but differ: while the occupant is still mounting, the old target
// angles are kept, whereas an empty seat sets them to zero. In both no sight line is cast.
TEST_F(ClientFrameArmsTest, ASeatInItsMountAnimationDoesNotAimAndAnEmptyMountCentres) {
    ScriptedFrame* frame = MakeAiming(420);
    ASSERT_NE(frame, nullptr);
    frame->script->sight =
        objtest::ScriptedEngine::MakeHit(Vector3d(30.0f, 0.0f, 2.0f), Vector3d(-1.0f, 0.0f, 0.0f));
    // Values no aim would leave behind by chance, so that untouched angles can be told from
    // recomputed ones.
    Mount(*frame, 1)->targetAngles = {1, 2, 3};
    VehicleAvatarMountPoint* seat = frame->GetVehicle()->GetMountPoint(0);
    ASSERT_NE(seat, nullptr);
    seat->mFlags |= ClientFrameVehicle::kSeatMountAnimating;
    frame->UpdateWeaponAim(1.0f / 60.0f);
    EXPECT_TRUE(frame->script->sightLines.empty());
    EXPECT_FALSE(Arm(0)->TestWeaponFlag(ClientWeapon::kTrackedPoint));
    EXPECT_EQ(Mount(*frame, 1)->targetAngles, (std::array<int32_t, 3>{1, 2, 3}));

    // Nobody in the seat: the arms point straight ahead.
    ScriptedFrame* empty = MakeArmed(440, {true, false, false}, false);
    ASSERT_NE(empty, nullptr);
    empty->script->sightScripted = true;
    // Mount 2 carries a disarmed cannon, so centring is shown to reach arms that are not armed.
    Mount(*empty, 2)->targetAngles = {5, 6, 7};
    empty->UpdateWeaponAim(1.0f / 60.0f);
    EXPECT_TRUE(empty->script->sightLines.empty());
    EXPECT_EQ(Mount(*empty, 2)->targetAngles, (std::array<int32_t, 3>{0, 0, 0}));
}

// An aligning occupant holds the aim as the mount animation does: no sight line, no tracked point,
// angles kept. Clearing him is enough for the next update to aim again.
TEST_F(ClientFrameArmsTest, AnOccupantWaitingForHisTurretToGoHomeAimsNothing) {
    ScriptedFrame* frame = MakeAiming(480);
    ASSERT_NE(frame, nullptr);
    frame->script->sight =
        objtest::ScriptedEngine::MakeHit(Vector3d(30.0f, 0.0f, 2.0f), Vector3d(-1.0f, 0.0f, 0.0f));
    auto* pilot = dynamic_cast<ClientAvatar*>(ClientGameObject::Of(game->GetPlayerAvatar()));
    ASSERT_NE(pilot, nullptr);
    frame->GetTurretAim().SetAligningOccupant(pilot);
    Mount(*frame, 1)->targetAngles = {1, 2, 3};
    frame->UpdateWeaponAim(1.0f / 60.0f);
    EXPECT_TRUE(frame->script->sightLines.empty());
    EXPECT_FALSE(Arm(0)->TestWeaponFlag(ClientWeapon::kTrackedPoint));
    EXPECT_EQ(Mount(*frame, 1)->targetAngles, (std::array<int32_t, 3>{1, 2, 3}));
    frame->GetTurretAim().SetAligningOccupant(nullptr);
    frame->UpdateWeaponAim(1.0f / 60.0f);
    EXPECT_FALSE(frame->script->sightLines.empty()) << "aims again once he has gone";
}

// The order matters: the link has no target until UpdateWeaponAim has run once. The point it then
// gives is the arms' point with the 5 m minimum applied, so a hit at 3 m is reported at x = 5.
TEST_F(ClientFrameArmsTest, ShotsFromThePilotsSeatTakeTheArmsAimPoint) {
    ScriptedFrame* frame = MakeAiming(460);
    ASSERT_NE(frame, nullptr);
    GameObject* pilot = game->GetPlayerAvatar();
    ASSERT_NE(pilot, nullptr);
    ClientObjectLink link;
    Vector3d point;
    EXPECT_FALSE(link.GetBattleFrameTarget(*pilot, point)) << "before the arms have aimed";
    frame->script->sight =
        objtest::ScriptedEngine::MakeHit(Vector3d(3.0f, 0.0f, 2.0f), Vector3d(-1.0f, 0.0f, 0.0f));
    frame->UpdateWeaponAim(1.0f / 60.0f);
    ASSERT_TRUE(link.GetBattleFrameTarget(*pilot, point));
    EXPECT_NEAR(point.x, 5.0f, 1e-4f);
    EXPECT_NEAR(point.z, 2.0f, 1e-4f);
    // A soldier on foot sits in no frame.
    auto* walker = static_cast<Avatar*>(Make("avatar", 470));
    ASSERT_NE(walker, nullptr);
    EXPECT_FALSE(link.GetBattleFrameTarget(*walker, point));
}

TEST_F(ClientFrameArmsTest, EachTurningBoneComesFromTheSourceItsMountNames) {
    ScriptedFrame* frame = MakeDriven("sourcedstrider", 9800);
    ASSERT_NE(frame, nullptr);
    // Guns on the first two mounts; the third stays empty.
    for (int32_t i = 0; i < 2; ++i) {
        GameObject* gun = Make("armgun", static_cast<uint16_t>(9801 + i));
        ASSERT_NE(gun, nullptr);
        frame->GetVehicle()->AddChild(gun, static_cast<uint32_t>(i + 1));
        ASSERT_EQ(frame->GetVehicle()->GetWeaponMountPoint(i + 1)->GetWeapon(), gun);
    }
    // Called after the guns are on their mounts, since some of the bones expected below come from
    // the gun and not from the frame.
    frame->BindTurretBones();
    // The three-bone mesh: Bip01 0, Bip01_Spine 1, Bip01_Head 2.
    const struct {
        int32_t mount;
        // Bones and states run in parallel, one entry for each bone. In the cases below state 1
        // goes with a bone of the gun and 0 with one of the frame. The index alone would not tell:
        // on mount 2 both bones are number 2, the pitch bone the gun's and the yaw bone the
        // frame's.
        std::vector<int32_t> pitchBones, pitchStates, yawBones, yawStates;
    } cases[] = {
        // Yaw from the gun's own yaw bone (its spine) for both pairs, the
        // source list's last entry standing for the second.
        {1, {1, 2}, {0, 0}, {1, 1}, {1, 1}},
        // The pitch bone from the gun (its head), the yaw bone the frame's.
        {2, {2}, {1}, {2}, {0}},
        // The gun's pitch bone without a gun: nothing.
        {3, {}, {}, {2}, {0}},
    };
    for (const auto& c : cases) {
        const ClientVehicleWeaponMountPoint* mount = Mount(*frame, c.mount);
        ASSERT_NE(mount, nullptr) << c.mount;
        EXPECT_EQ(mount->pitchBones, c.pitchBones) << c.mount;
        EXPECT_EQ(mount->pitchStates, c.pitchStates) << c.mount;
        EXPECT_EQ(mount->yawBones, c.yawBones) << c.mount;
        EXPECT_EQ(mount->yawStates, c.yawStates) << c.mount;
    }
}

TEST_F(ClientFrameArmsTest, AGunnersOwnWeaponLeavesTheArmForHisFirstPersonViewAndGoesBack) {
    // Another drives (no local behaviour): the player in the arm seat is the
    // frame's gunner.
    ScriptedFrame* frame = MakeFrame("armstrider", 9900, Vector3d(10.0f, 0.0f, 0.0f));
    auto* gunner = static_cast<Avatar*>(Make("avatar", 9901));
    auto* cannon = static_cast<Weapon*>(Make("cannon", 9902));
    ASSERT_TRUE(frame && gunner && cannon);
    gunner->SetActive(true);
    cannon->SetActive(true);
    game->SetPlayerObject(gunner, 0, 0);
    frame->GetVehicle()->AddChild(gunner, 0);
    frame->GetVehicle()->AddChild(cannon, 1);
    ASSERT_FALSE(frame->IsControlledLocally());
    ClientGameObject* gun = ClientGameObject::Of(cannon);
    ASSERT_NE(gun, nullptr);
    ASSERT_FALSE(gun->GetMeshSequence(0).IsNull());
    // Fetches the mesh anew at each call, so it shows whether the gun hangs on something at that
    // moment. Null means it is off the arm.
    const auto parent = [&] {
        return static_cast<engine3d::MeshSequence*>(gun->GetMeshSequence(0).record->object)
            ->GetParent();
    };
    ASSERT_NE(parent(), nullptr) << "the gun hangs on its arm";
    CameraManager camera;
    game->SetCameraManager(&camera);
    // ToggleView switches between the two views, so it is called only when the camera starts in
    // the third person.
    if (camera.IsThirdPerson()) {
        camera.ToggleView();
    }
    ASSERT_FALSE(camera.IsThirdPerson());
    // Pitch 300 and heading 1200. Only the heading is compared with the gun's orientation after
    // the draw, within 2 units for rounding.
    gunner->SetViewOrientation(0, 300, 1200);
    // Set beforehand, so that the check after Render can show the frame's draw has not left the
    // flag cleared.
    gun->GetFlags().Set(ClientObjectFlags::kVisible);

    ClientRenderContext context;
    frame->Render(context);
    // In his own view the gun is drawn by the frame, off the arm, at the
    // gunner's root turned to his heading; the frame's pass leaves it.
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kGunnerWeaponsHidden));
    EXPECT_EQ(parent(), nullptr);
    EXPECT_NEAR((cannon->GetPosition() - frame->GetGameObject()->GetPosition()).Length(), 0.0f,
                1e-4f);
    EXPECT_NEAR(cannon->GetOrientation()[2] & 16383, 1200, 2);
    EXPECT_TRUE(gun->TestFlag(ClientObjectFlags::kVisible)) << "restored after the frame's draw";

    // Back in the third person the gun is on the arm again.
    camera.ToggleView();
    ASSERT_TRUE(camera.IsThirdPerson());
    frame->Render(context);
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kGunnerWeaponsHidden));
    EXPECT_NE(parent(), nullptr);
    EXPECT_TRUE(gun->TestFlag(ClientObjectFlags::kVisible));
    // camera is a local of this test, so game must let go of it before it goes out of scope.
    game->SetCameraManager(nullptr);
}

// The gun taken off its arm for the first-person view of the gunner (in a
// seat of his own, another driving) goes back on it, drawn by the normal
// pass again, when he leaves his seat and when the rendering device is lost
// (nothing draws it off the arm then); a gun his seat gets while it is off
// leaves the placing to the next draw.
TEST_F(ClientFrameArmsTest, TheGunnersWeaponGoesBackOnItsArmWhenHeLeavesOrTheDeviceIsLost) {
    enum class Event { kLeaves, kDeviceLost, kNewGun };
    const struct {
        const char* name;
        Event event;
        // Whether the gun must hang on the arm at the end; the hidden bit must then be the
        // opposite.
        bool onArm;
    } rows[] = {
        {"the gunner leaves his seat", Event::kLeaves, true},
        {"the device is lost", Event::kDeviceLost, true},
        {"a gun joins his seat", Event::kNewGun, false},
    };
    CameraManager camera;
    game->SetCameraManager(&camera);
    if (camera.IsThirdPerson()) {
        camera.ToggleView();
    }
    uint16_t guid = 9910;
    for (const auto& row : rows) {
        ScriptedFrame* frame = MakeFrame("gunstrider", guid++, Vector3d(10.0f, 0.0f, 0.0f));
        auto* gunner = static_cast<Avatar*>(Make("avatar", guid++));
        auto* cannon = static_cast<Weapon*>(Make("cannon", guid++));
        ASSERT_TRUE(frame && gunner && cannon) << row.name;
        gunner->SetActive(true);
        cannon->SetActive(true);
        game->SetPlayerObject(gunner, 0, 0);
        frame->GetVehicle()->AddChild(gunner, 1);
        frame->GetVehicle()->AddChild(cannon, 2);
        ASSERT_EQ(frame->GetVehicle()->GetMountPointOfChild(gunner),
                  frame->GetVehicle()->GetMountPoint(1))
            << row.name;
        ASSERT_EQ(frame->GetVehicle()->FindWeaponMountOfWeapon(cannon),
                  frame->GetVehicle()->GetWeaponMountPoint(2))
            << row.name;
        ASSERT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kGunnerView)) << row.name;
        ClientGameObject* gun = ClientGameObject::Of(cannon);
        ASSERT_TRUE(gun != nullptr && !gun->GetMeshSequence(0).IsNull()) << row.name;
        // Captures gun by reference: once the new-gun row points gun at the spare, parent() speaks
        // of the spare.
        const auto parent = [&] {
            return static_cast<engine3d::MeshSequence*>(gun->GetMeshSequence(0).record->object)
                ->GetParent();
        };
        ClientRenderContext context;
        frame->Render(context);
        ASSERT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kGunnerWeaponsHidden))
            << row.name;
        ASSERT_EQ(parent(), nullptr) << row.name;
        // Cleared by hand, so that finding the flag set at the end proves that putting the gun
        // back sets it, and not that it was merely never cleared.
        gun->GetFlags().Clear(ClientObjectFlags::kVisible);

        switch (row.event) {
            case Event::kLeaves:
                frame->GetVehicle()->RemoveChild(gunner);
                EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kGunnerView));
                break;
            case Event::kDeviceLost:
                // Sent through the object manager and not to the frame directly, so the row also
                // covers the message reaching the frame.
                frame->GetGameObject()->GetManager()->BroadcastCode(Game_DeviceLost);
                break;
            case Event::kNewGun: {
                auto* spare = static_cast<Weapon*>(Make("cannon", guid++));
                ASSERT_NE(spare, nullptr);
                spare->SetActive(true);
                frame->GetVehicle()->RemoveChild(cannon);
                frame->GetVehicle()->AddChild(spare, 2);
                // The old gun has left the frame; the new one hangs on the
                // arm until the next draw takes it off.
                gun = ClientGameObject::Of(spare);
                ASSERT_TRUE(gun != nullptr && !gun->GetMeshSequence(0).IsNull()) << row.name;
                EXPECT_NE(parent(), nullptr) << row.name;
                EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kGunnerWeaponsHidden))
                    << row.name;
                // The swap alone puts the frame back to the unhidden state; this draw, still in
                // the first person, takes the spare off the arm and sets the bit again.
                frame->Render(context);
                break;
            }
        }
        EXPECT_EQ(frame->GetFrameBits().Test(ClientFrameVehicle::kGunnerWeaponsHidden), !row.onArm)
            << row.name;
        EXPECT_EQ(parent() != nullptr, row.onArm) << row.name;
        if (row.onArm) {
            EXPECT_TRUE(gun->TestFlag(ClientObjectFlags::kVisible)) << row.name;
        }
    }
    game->SetCameraManager(nullptr);
}

// A soldier who takes the gunner's seat before the player is known: the
// frame learns at the player's arrival whether he is its gunner, and asks
// only once.
TEST_F(ClientFrameArmsTest, TheGunnerWhoBoardsBeforeThePlayerIsKnownIsFoundAtHisArrival) {
    const struct {
        const char* name;
        bool otherFirst;  // another soldier is made the player first
        bool gunnerView;
    } rows[] = {
        {"the player turns out to be the gunner", false, true},
        {"someone else arrives first", true, false},
    };
    uint16_t guid = 9950;
    for (const auto& row : rows) {
        // The row before leaves its gunner as the player, so he is removed first; each frame must
        // be boarded while no player is known.
        game->SetPlayerObject(nullptr, 0, 0);
        ScriptedFrame* frame = MakeFrame("gunstrider", guid++, Vector3d(10.0f, 0.0f, 0.0f));
        auto* gunner = static_cast<Avatar*>(Make("avatar", guid++));
        auto* other = static_cast<Avatar*>(Make("avatar", guid++));
        ASSERT_TRUE(frame && gunner && other) << row.name;
        gunner->SetActive(true);
        other->SetActive(true);
        frame->GetVehicle()->AddChild(gunner, 1);
        ASSERT_EQ(frame->GetVehicle()->GetMountPointOfChild(gunner),
                  frame->GetVehicle()->GetMountPoint(1))
            << row.name;
        EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kGunnerView)) << row.name;
        if (row.otherFirst) {
            game->SetPlayerObject(other, 0, 0);
            EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kGunnerView)) << row.name;
        }
        game->SetPlayerObject(gunner, 0, 0);
        EXPECT_EQ(frame->GetFrameBits().Test(ClientFrameVehicle::kGunnerView), row.gunnerView)
            << row.name;
    }
    game->SetPlayerObject(nullptr, 0, 0);
}

}  // namespace
}  // namespace frametest
