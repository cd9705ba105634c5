// Mouse look: the game's mouse reaches the played soldier (in every view but
// the cameras' own), turns him the way the arrows do and looks down when
// moved down; the user options give the mouse's flag word.
#include <cmath>

#include "AvatarTestSupport.h"
#include "core/math/Angle.h"
#include "knclient/game/links/ClientSessions.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/avatar/LocalPlayerBehavior.h"
#include "knclient/options/RecordingOptionsHost.h"
#include "knclient/options/Settings.h"

namespace {

using avatartest::AvatarFixture;

class MouseLookTest : public AvatarFixture {
protected:
    // The player's soldier with its local behaviour.
    std::pair<ClientAvatar*, LocalPlayerBehavior*> Player(uint16_t guid) {
        ClientAvatar* avatar = MakeSoldier(guid, Vector3d());
        if (avatar == nullptr) {
            return {nullptr, nullptr};
        }
        avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
        avatar->DropNetworkBehavior();
        return {avatar, dynamic_cast<LocalPlayerBehavior*>(avatar->GetBehavior())};
    }
    // Body and view yaw together: where the soldier looks.
    static int32_t Facing(const ClientAvatar& avatar) {
        const Avatar& shared = *avatar.GetAvatar();
        return MaskHeading(shared.GetOrientation()[2] + shared.GetViewOrientation()[2]);
    }
    static int32_t Turned(int32_t from, int32_t to) { return WrapHeading(to - from); }
};

TEST_F(MouseLookTest, TheMouseTurnsTheSoldierAsTheArrowsDoAndLooksDownWhenMovedDown) {
    auto [avatar, behavior] = Player(520);
    ASSERT_NE(behavior, nullptr);
    // 30 to the right: 3.3333 x 30 = 99.999, truncated.
    int32_t before = Facing(*avatar);
    avatar->Controls().HandleAxisInput(30, 0.0f);
    EXPECT_TRUE(avatar->TestClientStateBit(ClientAvatar::kControlMouseLook));
    (void)behavior->Update(0.016f);
    EXPECT_EQ(Turned(before, Facing(*avatar)), -99);
    EXPECT_EQ(behavior->GetMouseYawInput(), 0.0f) << "the frame used it up";
    // The right arrow turns the same way.
    before = Facing(*avatar);
    avatar->SetClientStateBit(ClientAvatar::kControlTurnRight, true);
    (void)behavior->Update(0.1f);
    avatar->SetClientStateBit(ClientAvatar::kControlTurnRight, false);
    EXPECT_LT(Turned(before, Facing(*avatar)), 0);
    // Two moves before a frame add up.
    before = Facing(*avatar);
    avatar->Controls().HandleAxisInput(-15, 0.0f);
    avatar->Controls().HandleAxisInput(-15, 0.0f);
    (void)behavior->Update(0.016f);
    EXPECT_EQ(Turned(before, Facing(*avatar)), 99);
    // Down by 12 looks down (a positive pitch) by 39.
    avatar->GetAvatar()->SetViewOrientation(0, 0, avatar->GetAvatar()->GetViewOrientation()[2]);
    avatar->Controls().HandleAxisInput(0, 12.0f);
    (void)behavior->Update(0.016f);
    EXPECT_EQ(avatar->GetAvatar()->GetViewOrientation()[1], 39);
    // A report without movement clears the bit; a view turn takes nothing.
    avatar->Controls().HandleAxisInput(0, 0.0f);
    EXPECT_FALSE(avatar->TestClientStateBit(ClientAvatar::kControlMouseLook));
    avatar->SetClientStateBit(ClientAvatar::kBitViewTurn, true);
    avatar->Controls().HandleAxisInput(30, 5.0f);
    EXPECT_EQ(behavior->GetMouseYawInput(), 0.0f);
    EXPECT_EQ(behavior->GetMousePitchInput(), 0.0f);
    EXPECT_FALSE(avatar->TestClientStateBit(ClientAvatar::kControlMouseLook));
}

TEST_F(MouseLookTest, TheDeadDropTheMouseTheyMoved) {
    auto [avatar, behavior] = Player(521);
    ASSERT_NE(behavior, nullptr);
    avatar->Controls().HandleAxisInput(30, 4.0f);
    avatar->GetAvatar()->AssignFlag(GameObject::kFlagDestroyed, true);
    (void)behavior->Update(0.016f);
    EXPECT_EQ(behavior->GetMouseYawInput(), 0.0f);
    EXPECT_EQ(behavior->GetMousePitchInput(), 0.0f);
}

TEST_F(MouseLookTest, TheGamesMouseReachesThePlayerInEveryViewButTheCamerasOwn) {
    auto [avatar, behavior] = Player(522);
    ASSERT_NE(behavior, nullptr);
    ClientObjectLink link;
    ClientObjectHost* previous = game->GetClientObjects();
    game->SetClientObjects(&link);
    game->SetPlayerObject(avatar->GetGameObject(), 0, 0);
    CameraManager camera;
    // The session's sideways movement counts leftwards: -30 is 30 to the
    // right, the soldier's yaw input -30.
    const struct {
        int32_t mode;
        uint32_t buttons;
        float yaw;
    } rows[] = {
        {CameraManager::kFirstPerson, 0, -30.0f},
        {CameraManager::kOrbitDriver, 0, -30.0f},
        {CameraManager::kOrbitGunner, 0x1, -30.0f},
        {CameraManager::kOrbit, 0, -30.0f},
        // The orbit turns itself while the second button is held.
        {CameraManager::kOrbit, 0x2, 0.0f},
        {CameraManager::kFixed, 0, 0.0f},
    };
    for (const auto& row : rows) {
        (void)camera.SetMode(row.mode);
        behavior->SetMouseInput(0.0f, 0.0f);
        ClientSessions::ApplyMouseLookToGame(camera, game.get(), -30, 6, row.buttons);
        EXPECT_EQ(behavior->GetMouseYawInput(), row.yaw) << row.mode << " " << row.buttons;
        EXPECT_EQ(behavior->GetMousePitchInput(), row.yaw != 0.0f ? 6.0f : 0.0f) << row.mode;
    }
    game->SetClientObjects(previous);
}

TEST_F(MouseLookTest, TheMouseFlagsComeFromTheUserOptions) {
    RecordingOptionsHost host;
    Settings options(host);
    EXPECT_EQ(ClientSessions::MouseFlagsOf(options), 0u);
    EXPECT_TRUE(options.GetBool("mouse freelook")) << "freelook starts on";
    ASSERT_TRUE(options.SetBool("mouse invert", true));
    EXPECT_EQ(ClientSessions::MouseFlagsOf(options), KorvaneUISessions::kMouseInvertFlag);
    ASSERT_TRUE(options.SetBool("mouse smooth", true));
    ASSERT_TRUE(options.SetBool("mouse invert", false));
    EXPECT_EQ(ClientSessions::MouseFlagsOf(options), KorvaneUISessions::kMouseSmoothFlag);
}

}  // namespace
