// The warning tones of enemy weapons locking onto the player, played by the
// sound system over the null audio device from a pack made by our tools.
#include <memory>

#include "core/files/DataBaseManager.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "packwriter/PackWriter.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"
#include "support/AssetTestFolder.h"

using gametest::GameFixture;

namespace {

class LockSoundObjects : public gametest::RecordingClientObjects {
public:
    // The answer depends on the weapon in portSubject: the silent guid gets the name "null", which
    // the game treats as having no tone.
    std::string GetLockSound(bool locked) override {
        if (portSubject->GetGuid() == kSilentGuid) {
            return "null";
        }
        return locked ? "locked.wav" : "locking.wav";
    }
    static constexpr uint16_t kSilentGuid = 59;
};

class KorvaneGameLockTonesTest : public GameFixture {
protected:
    // The order matters: the pack must be on disk before it is opened, and the sounds must be
    // available before a tone is asked for. Both files hold the same samples, so the tests tell
    // the tones apart by state bits and handles.
    void SetUp() override {
        PackWriter pack;
        const auto tone = soundwriter::MakeTone(22050, 16, 1, 500);
        pack.AddFile("locking.wav", soundwriter::BuildWav(tone, 22050, 16, 1));
        pack.AddFile("locked.wav", soundwriter::BuildWav(tone, 22050, 16, 1));
        ASSERT_TRUE(pack.Write(folder / "sounds.pak"));
        ASSERT_TRUE(DataBaseManager::CreateInstance(folder.Path()).OpenPack("sounds"));
        sound = std::make_unique<SoundSystem>(std::make_unique<platform::sound::NullAudioDevice>(),
                                              folder.Path());
        GameSoundLinks links;
        // The link is a raw pointer; the fixture keeps ownership of the sound system.
        links.sound = sound.get();
        game->SetSound(links);
        game->SetClientObjects(&lockObjects);

        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"launcher", {{"type", "weapon"}}},
        });
        avatar = static_cast<Avatar*>(objects.Create("avatar", 50));
        avatar->SetActive(true);
        game->SetPlayerObject(avatar, 0, 0);
        first = static_cast<Weapon*>(objects.Create("launcher", 51));
        second = static_cast<Weapon*>(objects.Create("launcher", 52));
    }
    // The game goes first because it still points to the sound system. The database manager, from
    // which the pack was opened, goes last.
    void TearDown() override {
        game.reset();
        sound.reset();
        DataBaseManager::DestroyInstance();
    }
    // Which tone plays: "", "locking" or "locked".
    std::string Tone() const {
        // Besides naming the tone, each call checks the rules that tie the state together: the two
        // bits are never set at once, the handle is non-zero exactly when one of them is set, and
        // a non-zero handle belongs to a sample that is playing.
        const bool locking = game->TestStateBit(KorvaneGameLockOn::kBitLockingTone);
        const bool locked = game->TestStateBit(KorvaneGameLockOn::kBitLockedTone);
        EXPECT_FALSE(locking && locked);
        EXPECT_EQ(locking || locked, game->LockOn().GetLockToneHandle() != 0);
        if (game->LockOn().GetLockToneHandle() != 0) {
            EXPECT_TRUE(sound->IsSamplePlaying(game->LockOn().GetLockToneHandle()));
        }
        return locking ? "locking" : locked ? "locked" : "";
    }

    AssetTestFolder folder;
    std::unique_ptr<SoundSystem> sound;
    LockSoundObjects lockObjects;
    Avatar* avatar = nullptr;
    Weapon* first = nullptr;
    Weapon* second = nullptr;
};

TEST_F(KorvaneGameLockTonesTest, TwoWeaponsLockingPlayOneToneThatALockReplaces) {
    game->LockOn().OnWeaponLocking(*first);
    const uint32_t locking = game->LockOn().GetLockToneHandle();
    game->LockOn().OnWeaponLocking(*second);
    EXPECT_EQ(Tone(), "locking");
    // The handle is unchanged, so the second weapon was counted without the tone being started
    // again.
    EXPECT_EQ(game->LockOn().GetLockToneHandle(), locking);
    EXPECT_EQ(game->LockOn().GetLockingWeaponCount(), 2u);

    game->LockOn().OnWeaponLocked(*first);
    EXPECT_EQ(Tone(), "locked");
    // The handle saved earlier shows that the old tone really stopped and does not go on under the
    // new one.
    EXPECT_FALSE(sound->IsSamplePlaying(locking));
    // The other weapon still locking keeps the locked tone.
    game->LockOn().OnWeaponLocking(*second);
    EXPECT_EQ(Tone(), "locked");

    // The first weapon had locked and the second was still locking; the same release call serves
    // both, and the tone ends once neither is left.
    game->LockOn().OnWeaponLockReleased(*first);
    game->LockOn().OnWeaponLockReleased(*second);
    EXPECT_EQ(Tone(), "");
    EXPECT_EQ(game->LockOn().GetLockingWeaponCount(), 0u);
    EXPECT_EQ(game->LockOn().GetLockedWeaponCount(), 0u);
}

TEST_F(KorvaneGameLockTonesTest, LeavingTheWorldStopsTheToneAndForgetsTheLocks) {
    game->LockOn().OnWeaponLocking(*first);
    game->LockOn().OnWeaponLocked(*second);
    // Saved before the reset because the game's own handle is 0 afterwards. The assertion makes
    // sure that a tone was playing at all, otherwise the check that it stopped would prove
    // nothing.
    const uint32_t tone = game->LockOn().GetLockToneHandle();
    ASSERT_NE(tone, 0u);
    game->ResetWorldState();
    // An empty name also means that both state bits and the handle were cleared, since Tone checks
    // them against each other.
    EXPECT_EQ(Tone(), "");
    EXPECT_FALSE(sound->IsSamplePlaying(tone));
    EXPECT_EQ(game->LockOn().GetLockingWeaponCount(), 0u);
    EXPECT_EQ(game->LockOn().GetLockedWeaponCount(), 0u);
}

TEST_F(KorvaneGameLockTonesTest, AWeaponWithoutASoundOrAPlayerWithoutAvatarHearsNothing) {
    Weapon* silent =
        static_cast<Weapon*>(objects.Create("launcher", LockSoundObjects::kSilentGuid));
    game->LockOn().OnWeaponLocking(*silent);
    EXPECT_EQ(Tone(), "");
    // The weapon is counted although it has no tone, so the count follows the locks and not the
    // sounds.
    EXPECT_EQ(game->LockOn().GetLockingWeaponCount(), 1u);
    // The next lock change tries again with a weapon that has a tone.
    game->LockOn().OnWeaponLocking(*first);
    EXPECT_EQ(Tone(), "locking");
    // Both weapons are released first, so that the count of 0 at the end can only mean that the
    // dead player's new lock was not recorded.
    game->LockOn().OnWeaponLockReleased(*first);
    game->LockOn().OnWeaponLockReleased(*silent);

    // The avatar is still there but destroyed, which is enough to keep both the tone and the count
    // away.
    avatar->AssignFlag(GameObject::kFlagDestroyed, true);
    game->LockOn().OnWeaponLocking(*first);
    EXPECT_EQ(Tone(), "");
    EXPECT_EQ(game->LockOn().GetLockingWeaponCount(), 0u);
}

}  // namespace
