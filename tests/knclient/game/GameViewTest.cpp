// The frame's view of the game: the camera manager at the player's eye, the
// sound listener at the camera.
#include "knclient/game/view/GameView.h"

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "platform/sound/NullAudioDevice.h"
#include "support/TempFolder.h"

using gametest::GameFixture;

namespace {

// Puts a player avatar into the game, draws the frame's view and compares the eye, the camera mode
// and the sound listener with where the player stands. The constructor adds the avatar record
// before a test makes a player, and gives the view a sound system that runs on a null device. Draw
// carries the player's position and heading to the camera and on to the listener, so a change to
// the player or the camera can be checked only after another Draw.
class GameViewTest : public GameFixture {
protected:
    GameViewTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        sound = std::make_unique<SoundSystem>(std::make_unique<platform::sound::NullAudioDevice>(),
                                              folder.Path());
        view.SetSoundSystem(sound.get());
    }
    // Releases the view while the sound system it was given still exists. The members go after
    // this body, in reverse order: view, sound, folder.
    ~GameViewTest() override { view.Release(); }

    TempFolder folder;
    std::unique_ptr<SoundSystem> sound;
    GameView view;
};

TEST_F(GameViewTest, TheListenerFollowsTheCameraAtThePlayersEye) {
    Avatar* player = MakePlayer(10);
    const Vector3d steps[] = {{10, 20, 0}, {11, 25, 3}, {-4, 0, 7}};
    for (const Vector3d& at : steps) {
        player->SetPosition(at);
        view.Draw(0.05f, game.get());
        EXPECT_EQ(view.GetCamera().GetMode(), CameraManager::kFirstPerson);
        // The eye is the avatar's position raised by kEyeHeight: the step {11, 25, 3} puts the
        // listener at x 11, y 25 and z 3 + kEyeHeight.
        const Vector3d eye = at + Vector3d(0, 0, KorvaneGameFire::kEyeHeight);
        EXPECT_FLOAT_EQ(view.GetEye().z, eye.z);
        EXPECT_FLOAT_EQ(sound->GetListenerPosition().x, eye.x);
        EXPECT_FLOAT_EQ(sound->GetListenerPosition().y, eye.y);
        EXPECT_FLOAT_EQ(sound->GetListenerPosition().z, eye.z);
        EXPECT_EQ(sound->GetListenerLocation(), GameView::kOutside);
    }
    // The camera turns with the player's view, and so does the listener.
    player->SetViewOrientation(0, 0, 4096);
    view.Draw(0.05f, game.get());
    EXPECT_EQ(sound->GetListenerHeading(), 4096);
    EXPECT_NEAR((view.GetLookPoint() - view.GetEye()).Length(), 1.0f, 1e-4f);
}

TEST_F(GameViewTest, AnExternalViewMovesTheListenerOffThePlayer) {
    Avatar* player = MakePlayer(10);
    player->SetPosition({100, 100, 0});
    view.Draw(0.05f, game.get());
    view.GetCamera().ToggleView();
    view.Draw(0.05f, game.get());
    EXPECT_NE(view.GetCamera().GetMode(), CameraManager::kFirstPerson);
    const Vector3d eye(100, 100, KorvaneGameFire::kEyeHeight);
    const Vector3d d = sound->GetListenerPosition() - eye;
    EXPECT_GT(d.Length(), 1.0f);
}

}  // namespace
