// The heavy exosuit's ability (the OL suit's shield mesh, the AU suit's
// capacitor), the soldier's looping sounds and the rebuild of his model
// when the suit changes or his corpse is released.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AvatarTestSupport.h"
#include "game_engine/animation/MeshSequence.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "platform/sound/NullAudioDevice.h"
#include "samplecontent/SampleContent.h"
#include "soundwriter/SoundWriter.h"

namespace {

using engine3d::E3DHandle;

// Gives an empty name for a null handle, so a missing mesh fails a name check instead of crashing.
// The cast is unchecked: pass only handles whose record holds a MeshSequence.
std::string AbilitySequenceName(E3DHandle handle) {
    if (handle.IsNull() || handle.record == nullptr) {
        return {};
    }
    return static_cast<engine3d::MeshSequence*>(handle.record->object)->GetName().c_str();
}

// A negative stamp means not drawn, and a null handle gives -1 as well. A test that expects a mesh
// to stay undrawn must therefore first assert that the mesh exists.
int32_t DrawStamp(E3DHandle handle) {
    if (handle.IsNull() || handle.record == nullptr) {
        return -1;
    }
    return static_cast<engine3d::MeshSequence*>(handle.record->object)->GetDrawStamp();
}

// Adds to the avatar fixture the suits, weapon, ball and implant that the tests use, and a sound
// system that can play loops. One-shot sounds are read from the queue by name, loops from the
// soldier's slots.
class AvatarAbilityTest : public avatartest::AvatarFixture {
protected:
    AvatarAbilityTest()
        : AvatarFixture({{"sound_fatigue_range", "30"},
                         {"sound_fatigue_volume", "0.5"},
                         {"zipline_travel", "zip_travel.wav 0.6 20"}},
                        // The AU heavy suit's ability is the capacitor; a shot ends it.
                        {{"has_overdrive", "true"},
                         {"sound_activate", "capacitor_on.wav 0.8 30"},
                         {"ability_ends_on_fire", "true"}},
                        {{"ammo_a", {{"type", "ammunition"}, {"projectile", "bullet"}}},
                         {"rifle_gun",
                          {{"type", "weapon"},
                           {"animationtype", "rifle"},
                           {"firemode0_ammo_types", "ammo_a"},
                           {"firemode0_ammo_max", "30"}}},
                         {"glow_ball", {{"type", "ball"}, {"carrier_effect", "ball_glow"}}},
                         {"surge",
                          {{"type", "implant"},
                           {"activate_sound", "surge_on.wav 0.8 30"},
                           {"deactivate_sound", "surge_off.wav 0.8 30"},
                           {"looping_active_sound", "surge_loop.wav 0.5 20"}}},
                         {"olhev",
                          {{"type", "armor"},
                           {"armortype", "heavy"},
                           {"sound_ambient", "olhev_hum.wav 0.5 20"},
                           {"sound_active_loop", "olhev_active.wav 0.5 20"},
                           {"sound_activate", "shield_up.wav 0.8 30"},
                           {"sound_deactivate", "shield_down.wav 0.8 30"},
                           {"sound_extra", "shield_empty.wav 0.8 30"}}}},
                        Models()) {
        // The loops are opened by the sound system, so their samples must exist in a bank; all
        // three panting variants are there because the choice is random. The one-shot sounds need
        // no sample, since the tests only look for their names in the queue.
        soundwriter::BankWriter bank;
        for (const char* name :
             {"olhev_hum.wav", "olhev_active.wav", "zip_travel.wav", "surge_loop.wav",
              "panting_1_male_01.wav", "panting_2_male_01.wav", "panting_3_male_01.wav"}) {
            bank.Add(name, soundwriter::MakeFill(44100, 0));
        }
        EXPECT_TRUE(bank.Write(content.Path() + "/3dsounds"));
        // The sound system reads from the content folder, so the bank has to be written before the
        // provider is selected with its name.
        sound = std::make_unique<SoundSystem>(std::make_unique<platform::sound::NullAudioDevice>(),
                                              content.Path());
        EXPECT_TRUE(
            sound->SelectProvider(platform::sound::kFallbackProviderName, "3dsounds", false));
        manager->GetServices().sound = sound.get();
        // A reference to the process-wide settings. The old value is saved before the disabled bit
        // is cleared, and the destructor puts it back, which also undoes the test that switches
        // the sound off.
        uint32_t& flags = ClientSettings::Get().systemFlags;
        mFlagsWere = flags;
        flags &= ~ClientSettings::kSystemAudioDisabled;
    }
    ~AvatarAbilityTest() override {
        // The soldiers go before the sound system their loops play on.
        DestroyObjects();
        ClientSettings::Get().systemFlags = mFlagsWere;
        manager->GetServices().sound = nullptr;
    }
    // The tests of this fixture run with their own object link. TearDown restores the base
    // fixture's one and detaches the camera before the members that both point to are destroyed.
    void SetUp() override { game->SetClientObjects(&link); }
    void TearDown() override {
        game->SetCameraManager(nullptr);
        game->SetClientObjects(&clientObjects);
    }

    // Static because it is called for the base class's constructor argument, when no member of
    // this class exists yet. It adds the suits, the shield, the coffin and the shin pads to the
    // sample soldier's files.
    static std::vector<MeshFile> Models() {
        std::vector<MeshFile> models = samplecontent::SoldierMeshFiles();
        for (const char* piece : {"olhev", "auhev", "olhev_shield", "coffin_au", "aum_left_shinpad",
                                  "aum_right_shinpad"}) {
            models.push_back(Rigid(piece));
        }
        return models;
    }
    // A soldier of the empire in the suit (2 heavy).
    ClientAvatar* Wearing(uint16_t guid, int32_t empire, int32_t exosuit) {
        ClientAvatar* avatar = MakeSoldier(guid);
        if (avatar == nullptr) {
            return nullptr;
        }
        // The empire is set before the suit, so that the suit change already finds the right side:
        // suit 2 is the OL heavy suit for empire 1 and the AU heavy suit for empire 0.
        avatar->GetAvatar()->SetEmpire(empire);
        avatar->GetAvatar()->SetExosuit(exosuit, 0);
        return avatar;
    }
    // Moves the clock and then runs the timed events that have come due. With 0 the clock stands
    // still and only events already due are run.
    void Advance(uint32_t ms) {
        clock.Advance(ms);
        game->GetTimedEvents()->Update(clock.Now());
    }
    size_t QueuedSounds(const char* name) const {
        size_t count = 0;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            count += std::string(queue.GetSound(i).name.c_str()) == name ? 1 : 0;
        }
        return count;
    }
    // A loaded rifle in the soldier's hands.
    Weapon* Arm(ClientAvatar& avatar) {
        // The rifle and its rounds take guids derived from the soldier's own, 100 and 101 above
        // it; a soldier 1291 gets rifle 1391 and rounds 1392.
        const auto guid = static_cast<uint16_t>(avatar.GetGameObject()->GetGuid() + 100);
        auto* rifle = dynamic_cast<Weapon*>(Make("rifle_gun", guid));
        GameObject* rounds = Make("ammo_a", static_cast<uint16_t>(guid + 1));
        if (rifle == nullptr || rounds == nullptr) {
            return nullptr;
        }
        // Ten rounds are within the magazine's 30. Placing them as the rifle's child is what loads
        // it.
        rounds->SetQuantity(10);
        rifle->AddChild(rounds, 0);
        // The rifle must be in the soldier's slot before it is made the held object. The timed
        // events are then run once, so that whatever the change has put off to them is done before
        // the caller fires.
        avatar.GetAvatar()->AddChild(rifle, 2);
        avatar.GetAvatar()->SetHeldObject(rifle);
        Advance(0);
        return rifle;
    }
    // Delivers the fire message to the weapon directly, without input or reload logic. What
    // follows, such as the end of an ability, is the reaction of the weapon and its owner to that
    // message.
    static void Fire(Weapon& weapon) {
        Weapon::FireMessage shot(&weapon, 0.0f);
        weapon.Deliver(shot);
    }
    // An empty slot gives an empty string, so a comparison with a sample name fails cleanly
    // instead of reading through null.
    static std::string SlotSample(ClientAvatar& avatar, AvatarSounds::LoopSlot slot) {
        const SoundEmitter* emitter = avatar.Audio().GetLoopSlot(slot);
        return emitter != nullptr ? emitter->GetName().c_str() : "";
    }

    ClientObjectLink link;
    CameraManager camera;
    std::unique_ptr<SoundSystem> sound;
    uint32_t mFlagsWere = 0;
};

TEST_F(AvatarAbilityTest, OnlyTheOlHeavySuitCarriesAHiddenShield) {
    ClientAvatar* ol = Wearing(1201, 1, 2);
    ASSERT_NE(ol, nullptr);
    // The shield mesh is there from the moment the suit is put on, but with alpha 0 and without
    // its shown bit. Raising the ability later only has to show it.
    EXPECT_EQ(AbilitySequenceName(ol->Looks().GetShieldMesh()), "olhev_shield");
    EXPECT_EQ(ol->Looks().GetShieldAlpha(), 0);
    EXPECT_FALSE(ol->GetStateBits().Test(ClientAvatar::kBitShieldShown));
    ClientAvatar* au = Wearing(1202, 0, 2);
    ASSERT_NE(au, nullptr);
    EXPECT_TRUE(au->Looks().GetShieldMesh().IsNull());
    // Out of the heavy suit the shield goes.
    ol->GetAvatar()->SetEmpire(0);
    ol->GetAvatar()->SetExosuit(0, 0);
    EXPECT_TRUE(ol->Looks().GetShieldMesh().IsNull());
}

TEST_F(AvatarAbilityTest, TheShieldRisesFlashesOnAHitFallsBackAndDropsAfterItsFade) {
    ClientAvatar* soldier = Wearing(1211, 1, 2);
    ASSERT_NE(soldier, nullptr);
    soldier->SetFlag(ClientObjectFlags::kDrawn, true);
    Avatar& avatar = *soldier->GetAvatar();
    // The ability needs energy, so the capacitor is filled halfway before it is engaged. Half is
    // also enough for the first switch-off below to count as one with energy left.
    avatar.SetCapacitor(0.5f);
    queue.Reset();
    avatar.SetCapacitorEngaged(true);
    EXPECT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitShieldUp));
    EXPECT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitArmorActive));
    EXPECT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitShieldShown));
    EXPECT_EQ(soldier->Looks().GetShieldAlpha(), 50);
    EXPECT_EQ(QueuedSounds("shield_up.wav"), 1u);
    // A hit is the shield's: it flashes to 200 and the soldier stays quiet.
    queue.Reset();
    soldier->Audio().OnDamaged();
    EXPECT_EQ(soldier->Looks().GetShieldAlpha(), 200);
    EXPECT_EQ(queue.GetSoundCount(), 0u);
    // The flash fades by 150 a second down to the resting 50. From 200, half a second leaves 125,
    // a quarter more leaves 87.5, read as 87, and the next quarter reaches 50, where it stays.
    const struct {
        float dt;
        int32_t alpha;
    } steps[] = {{0.5f, 125}, {0.25f, 87}, {0.25f, 50}, {0.5f, 50}};
    for (const auto& step : steps) {
        soldier->Looks().UpdateCapacitorAbility(step.dt);
        EXPECT_EQ(soldier->Looks().GetShieldAlpha(), step.alpha) << step.dt;
    }
    // Switched off with energy left: the deactivation sound, then the fade.
    queue.Reset();
    avatar.SetCapacitorEngaged(false);
    EXPECT_FALSE(soldier->GetStateBits().Test(ClientAvatar::kBitShieldUp));
    EXPECT_FALSE(soldier->GetStateBits().Test(ClientAvatar::kBitArmorActive));
    EXPECT_EQ(QueuedSounds("shield_down.wav"), 1u);
    EXPECT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitShieldShown));
    // The shown bit outlives the up bit by one second, so that the fade can be seen: at 990 ms the
    // shield is still shown and at 1010 ms it is gone.
    Advance(990);
    EXPECT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitShieldShown));
    Advance(20);
    EXPECT_FALSE(soldier->GetStateBits().Test(ClientAvatar::kBitShieldShown));
    // A drained capacitor switches the ability off with its own sound; the
    // clear that follows is nothing.
    avatar.SetCapacitorEngaged(true);
    queue.Reset();
    // Emptying the capacitor ends the ability at once. The later request to disengage finds it
    // already ended, so the ordinary switch-off sound must not follow the one for an empty shield.
    avatar.SetCapacitor(0.0f);
    EXPECT_FALSE(soldier->GetStateBits().Test(ClientAvatar::kBitShieldUp));
    avatar.SetCapacitorEngaged(false);
    EXPECT_EQ(QueuedSounds("shield_empty.wav"), 1u);
    EXPECT_EQ(QueuedSounds("shield_down.wav"), 0u);
}

// The frame's draw walk reaches the player's own soldier also while he is
// out of sight; then only his raised shield is drawn.  Another soldier out
// of sight is not drawn at all.
TEST_F(AvatarAbilityTest, OutOfSightThePlayersSoldierDrawsOnlyHisRaisedShield) {
    ClientAvatar* player = Wearing(1231, 1, 2);
    ClientAvatar* other = Wearing(1232, 1, 2);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    // Both soldiers wear the same suit with the shield raised. This flag is what separates them,
    // so any difference in the draw comes from being the player's object.
    player->GetFlags().Set(ClientObjectFlags::kPlayerObject);
    // Watched from outside, his body would be drawn were he in sight.
    (void)camera.SetMode(CameraManager::kOrbit);
    game->SetCameraManager(&camera);
    for (ClientAvatar* soldier : {player, other}) {
        soldier->GetAvatar()->SetCapacitor(0.5f);
        soldier->GetAvatar()->SetCapacitorEngaged(true);
        // These checks come first because a missing mesh also reads as undrawn, and a shield that
        // was never raised would make the comparison below meaningless.
        ASSERT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitShieldShown));
        ASSERT_FALSE(soldier->Looks().GetShieldMesh().IsNull());
        ASSERT_FALSE(soldier->GetMeshSequence(0).IsNull());
        // Without their sphere packs the engine reports no visibility
        // change of its own: both stay in the walk.
        manager->ReleaseSpherePack(soldier);
        // Both are put in the active list and then marked hidden. The order keeps them in the
        // walk, so the draw itself has to decide what to leave out.
        ASSERT_TRUE(manager->Activate(soldier));
        soldier->MarkHidden();
        ASSERT_FALSE(soldier->TestFlag(ClientObjectFlags::kAutoTargetTouched));
    }
    manager->UpdateActiveObjects(Vector3d(), 0, player, 0);
    // With both still in the list, an undrawn soldier was passed over and not merely absent.
    ASSERT_EQ(manager->GetActiveList()->activeCount, 2);
    EXPECT_GE(DrawStamp(player->Looks().GetShieldMesh()), 0);
    EXPECT_LT(DrawStamp(player->GetMeshSequence(0)), 0) << "his body stays undrawn";
    EXPECT_LT(DrawStamp(other->Looks().GetShieldMesh()), 0);
    EXPECT_LT(DrawStamp(other->GetMeshSequence(0)), 0);
    // The other soldier in sight is drawn whole.
    other->MarkVisible();
    // A second walk with the other soldier in sight draws body and shield, which shows that
    // nothing but his visibility kept them undrawn before.
    manager->UpdateActiveObjects(Vector3d(), 0, player, 0);
    EXPECT_GE(DrawStamp(other->GetMeshSequence(0)), 0);
    EXPECT_GE(DrawStamp(other->Looks().GetShieldMesh()), 0);
}

TEST_F(AvatarAbilityTest, TheAuCapacitorShowsNoShieldAndAnotherSoldiersEnergyRunsFull) {
    ClientAvatar* soldier = Wearing(1221, 0, 2);
    ASSERT_NE(soldier, nullptr);
    Avatar& avatar = *soldier->GetAvatar();
    avatar.SetCapacitor(0.25f);
    queue.Reset();
    avatar.SetCapacitorEngaged(true);
    // The up bit stands for the ability of either suit, while the shown bit belongs to the shield
    // mesh, which the AU suit does not have. Code that asks whether a hit is absorbed must look at
    // the first.
    EXPECT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitShieldUp));
    EXPECT_FALSE(soldier->GetStateBits().Test(ClientAvatar::kBitShieldShown));
    // This soldier is not the player's, and engaging the ability set his energy from 0.25 to full.
    EXPECT_FLOAT_EQ(avatar.GetCapacitor(), 1.0f);
    EXPECT_EQ(QueuedSounds("capacitor_on.wav"), 1u);
    // A hit on a raised ability brings no grunt and no flinch either.
    soldier->SetFlag(ClientObjectFlags::kDrawn, true);
    queue.Reset();
    soldier->Audio().OnDamaged();
    EXPECT_EQ(queue.GetSoundCount(), 0u);
}

TEST(AvatarPantingTable, VoiceSexAndVariantChooseThePantingSample) {
    // Sex 1 is male; 0 and 2 both give female. The voice is held within 1 to 5, so 0 becomes 01
    // and 7 becomes 05. The random number picks one of three: 4 leaves 1 after division by 3,
    // hence variant 2, and -1 gives variant 1.
    const struct {
        int32_t sex, voice, random;
        const char* name;
    } rows[] = {
        {1, 1, 0, "panting_1_male_01.wav"},   {1, 5, 2, "panting_3_male_05.wav"},
        {1, 3, 4, "panting_2_male_03.wav"},   {0, 0, 4, "panting_2_female_01.wav"},
        {2, 7, 0, "panting_1_female_05.wav"}, {2, 2, -1, "panting_1_female_02.wav"},
    };
    for (const auto& row : rows) {
        EXPECT_STREQ(AvatarSounds::PantingSampleName(row.sex, row.voice, row.random).c_str(),
                     row.name)
            << row.name;
    }
}

TEST_F(AvatarAbilityTest, LoopsPlayWhileTheirStateHoldsAndStopWhenItEnds) {
    ClientAvatar* soldier = Wearing(1231, 1, 2);
    ASSERT_NE(soldier, nullptr);
    Avatar& avatar = *soldier->GetAvatar();
    // The suit hums from the change that put it on.
    EXPECT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitArmorAmbient));
    (void)soldier->Update(0.016f);
    // The state bit is set by the suit change itself, but the loop appears in its slot with the
    // next Update. Every loop check in this test therefore follows an update.
    EXPECT_EQ(SlotSample(*soldier, AvatarSounds::LoopSlot::kArmorAmbient), "olhev_hum.wav");
    ASSERT_NE(soldier->Audio().GetLoopSlot(AvatarSounds::LoopSlot::kArmorAmbient), nullptr);
    EXPECT_TRUE(soldier->Audio().GetLoopSlot(AvatarSounds::LoopSlot::kArmorAmbient)->IsPlaying());
    EXPECT_EQ(soldier->Audio().GetLoopSlot(AvatarSounds::LoopSlot::kPanting), nullptr);
    // Exhausted he pants, with one sample for as long as it lasts.
    avatar.SetStaminaExhausted(true);
    avatar.SetCapacitorEngaged(true);
    (void)soldier->Update(0.016f);
    // The name is remembered because the variant is picked at random. A second update must keep
    // it; choosing again in each frame would restart the panting all the time.
    const std::string panting = SlotSample(*soldier, AvatarSounds::LoopSlot::kPanting);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // name begins with the prefix.
    EXPECT_EQ(panting.rfind("panting_", 0), 0u) << panting;
    EXPECT_EQ(SlotSample(*soldier, AvatarSounds::LoopSlot::kArmorActive), "olhev_active.wav");
    (void)soldier->Update(0.016f);
    EXPECT_EQ(SlotSample(*soldier, AvatarSounds::LoopSlot::kPanting), panting);
    // Recovered and switched off: those loops end, the hum goes on.
    avatar.SetStaminaExhausted(false);
    avatar.SetCapacitorEngaged(false);
    (void)soldier->Update(0.016f);
    EXPECT_EQ(soldier->Audio().GetLoopSlot(AvatarSounds::LoopSlot::kPanting), nullptr);
    EXPECT_EQ(soldier->Audio().GetLoopSlot(AvatarSounds::LoopSlot::kArmorActive), nullptr);
    EXPECT_NE(soldier->Audio().GetLoopSlot(AvatarSounds::LoopSlot::kArmorAmbient), nullptr);
    // A suit without a hum ends it; with the sound off every loop ends.
    avatar.SetEmpire(0);
    avatar.SetExosuit(0, 0);
    EXPECT_FALSE(soldier->GetStateBits().Test(ClientAvatar::kBitArmorAmbient));
    (void)soldier->Update(0.016f);
    EXPECT_EQ(soldier->Audio().GetLoopSlot(AvatarSounds::LoopSlot::kArmorAmbient), nullptr);
    // Exhaustion would fill the panting slot in the next update. With the audio bit set the slot
    // must stay empty although the soldier's state asks for the loop.
    avatar.SetStaminaExhausted(true);
    ClientSettings::Get().systemFlags |= ClientSettings::kSystemAudioDisabled;
    (void)soldier->Update(0.016f);
    EXPECT_EQ(soldier->Audio().GetLoopSlot(AvatarSounds::LoopSlot::kPanting), nullptr);
}

TEST_F(AvatarAbilityTest, DeathReleasesEveryLoopAtOnce) {
    ClientAvatar* soldier = Wearing(1235, 1, 2);
    ASSERT_NE(soldier, nullptr);
    Avatar& avatar = *soldier->GetAvatar();
    // Sets up one reason for each slot: the suit supplies the hum, exhaustion the panting, the
    // ability the active loop and the travel bit the zip line. One update then starts the four
    // together.
    avatar.SetStaminaExhausted(true);
    avatar.SetCapacitorEngaged(true);
    soldier->GetStateBits().Set(ClientAvatar::kBitZipTravel);
    (void)soldier->Update(0.016f);
    using Slot = AvatarSounds::LoopSlot;
    const Slot slots[] = {Slot::kArmorAmbient, Slot::kArmorActive, Slot::kPanting, Slot::kZipLine};
    for (Slot slot : slots) {
        // Every slot must be filled before the death, or its being empty afterwards would prove
        // nothing.
        ASSERT_NE(soldier->Audio().GetLoopSlot(slot), nullptr) << static_cast<int>(slot);
    }
    // The fall silences the hum, the panting and the rides before any frame
    // of the corpse runs.
    soldier->Body().PlayDeath(true);
    for (Slot slot : slots) {
        EXPECT_EQ(soldier->Audio().GetLoopSlot(slot), nullptr) << static_cast<int>(slot);
    }
}

TEST_F(AvatarAbilityTest, AReleasedCorpseLosesItsItemsAndBecomesItsEmpiresCoffin) {
    ClientAvatar* soldier = MakeSoldier(1241);
    ASSERT_NE(soldier, nullptr);
    Avatar& avatar = *soldier->GetAvatar();
    GameObject* item = Make("crate", 1242);
    ASSERT_NE(item, nullptr);
    // A backpack slot, beyond the holsters the soldier counts.
    GameObject* packed = Make("crate", 1243);
    ASSERT_NE(packed, nullptr);
    avatar.AddChild(item, 0);
    avatar.AddChild(packed, 9);
    // Confirms that slot 9 really took the item. The release has to empty the whole inventory, and
    // this item would be missed by code that walks the holsters alone.
    ASSERT_EQ(avatar.GetChildAt(9), packed);
    // The rank brings the shin pads, which gives the release an attachment to remove. The
    // soldier's own empire, left as made, decides the coffin.
    avatar.SetCommandRank(2);
    EXPECT_FALSE(soldier->Looks().GetAttachment(ClientAvatar::kAttachLeftShin).IsNull());
    avatar.SetCorpseReleased(true);
    EXPECT_EQ(AbilitySequenceName(soldier->GetMeshSequence(0)), "coffin_au");
    EXPECT_TRUE(soldier->Looks().GetHeadMesh().IsNull());
    EXPECT_TRUE(soldier->Looks().GetAttachment(ClientAvatar::kAttachLeftShin).IsNull());
    EXPECT_EQ(avatar.GetChildAt(0), nullptr);
    EXPECT_EQ(avatar.GetChildAt(9), nullptr);
    // The items are marked for destruction but still exist until the next frame, which is why they
    // can be asked here and NextFrame comes last.
    EXPECT_TRUE(item->IsBeingDestroyed());
    EXPECT_TRUE(packed->IsBeingDestroyed());
    NextFrame();
}

TEST_F(AvatarAbilityTest, AShotEndsTheAbilityOnlyOfASuitWhoseRecordSaysSo) {
    // The AU suit's record ends its capacitor on a shot, seen or not.
    ClientAvatar* au = Wearing(1251, 0, 2);
    ASSERT_NE(au, nullptr);
    Weapon* rifle = Arm(*au);
    ASSERT_NE(rifle, nullptr);
    au->GetAvatar()->SetCapacitor(0.5f);
    au->GetAvatar()->SetCapacitorEngaged(true);
    // The ability must be running before the shot, otherwise the check after it would pass without
    // the shot having done anything.
    ASSERT_TRUE(au->GetAvatar()->TestAvatarFlag(Avatar::kCapacitorEngaged));
    Fire(*rifle);
    EXPECT_FALSE(au->GetAvatar()->TestAvatarFlag(Avatar::kCapacitorEngaged));
    EXPECT_FALSE(au->GetStateBits().Test(ClientAvatar::kBitShieldUp));
    // The OL suit's shield stays up through its shots.
    ClientAvatar* ol = Wearing(1252, 1, 2);
    ASSERT_NE(ol, nullptr);
    Weapon* other = Arm(*ol);
    ASSERT_NE(other, nullptr);
    // Same steps as for the AU soldier. This suit's record has no ability_ends_on_fire entry, so
    // the default must leave the ability running.
    ol->GetAvatar()->SetCapacitor(0.5f);
    ol->GetAvatar()->SetCapacitorEngaged(true);
    Fire(*other);
    EXPECT_TRUE(ol->GetAvatar()->TestAvatarFlag(Avatar::kCapacitorEngaged));
}

TEST_F(AvatarAbilityTest, TheSurgeImplantSoundsLoopsAndGlowsAtTheToesUnlessCloaked) {
    ClientAvatar* soldier = MakeSoldier(1261);
    ASSERT_NE(soldier, nullptr);
    soldier->SetFlag(ClientObjectFlags::kDrawn, true);
    Avatar& avatar = *soldier->GetAvatar();
    queue.Reset();
    // Attribute 28: type 9 on.
    ASSERT_TRUE(soldier->SetAttribute(28, 19));
    // The attribute's value packs the implant type and its state as type * 2 + on: 19 is 9 * 2 +
    // 1, type 9 switched on, and 18 is the same type off.
    EXPECT_EQ(QueuedSounds("surge_on.wav"), 1u);
    const SoundEmitter* loop = soldier->Audio().GetImplantLoop(9);
    ASSERT_NE(loop, nullptr);
    EXPECT_STREQ(loop->GetName().c_str(), "surge_loop.wav");
    // The mask has one bit for each implant type, so type 9 alone gives 1 << 9 = 512.
    EXPECT_EQ(soldier->Audio().GetImplantLoopMask(), 1u << 9);
    // Keys 1 and 2 are the two toes; key 0 belongs to the glow of a carried ball. A missing effect
    // is recorded as a failure and skipped, so the other key is still checked.
    for (int32_t key : {1, 2}) {
        const AvatarLooks::KeyedEffect* effect = soldier->Looks().GetKeyedEffect(key);
        if (effect == nullptr) {
            ADD_FAILURE() << "no keyed effect " << key;
            continue;
        }
        EXPECT_STREQ(effect->name.c_str(), "surge_effect");
        EXPECT_FALSE(effect->hidden);
    }
    // Turned on again (the server's own notice): still one loop.
    soldier->Condition().OnImplantActivated(9);
    // The same emitter as before, by address: a repeated activation must neither start a second
    // loop nor replace the running one.
    EXPECT_EQ(soldier->Audio().GetImplantLoop(9), loop);
    (void)soldier->Update(0.016f);
    // Cloaked, the glow hides; uncloaked it shows again.
    const auto cloak = [&avatar](bool on) {
        // Setting the flag alone tells nobody. The message delivered after it is what makes the
        // client side look at the flag again, so the flag must be set first.
        avatar.AssignFlag(GameObject::kFlagCloaked, on);
        GameObjectMessage changed(GameObject_CloakChanged, &avatar);
        avatar.Deliver(changed);
    };
    cloak(true);
    // The pointer is tested in the same expression because an EXPECT does not end the test.
    // Cloaking keeps the effect and only hides it, so it can return without being made again.
    EXPECT_TRUE(soldier->Looks().GetKeyedEffect(1) && soldier->Looks().GetKeyedEffect(1)->hidden);
    EXPECT_TRUE(soldier->Looks().GetKeyedEffect(2) && soldier->Looks().GetKeyedEffect(2)->hidden);
    cloak(false);
    EXPECT_TRUE(soldier->Looks().GetKeyedEffect(1) && !soldier->Looks().GetKeyedEffect(1)->hidden);
    // Off: the end sound, no loop, no glow.
    queue.Reset();
    ASSERT_TRUE(soldier->SetAttribute(28, 18));
    EXPECT_EQ(QueuedSounds("surge_off.wav"), 1u);
    EXPECT_EQ(soldier->Audio().GetImplantLoop(9), nullptr);
    EXPECT_EQ(soldier->Audio().GetImplantLoopMask(), 0u);
    // Switching the implant off removes the effects altogether, unlike the cloak, which leaves
    // them in place and hidden.
    EXPECT_EQ(soldier->Looks().GetKeyedEffect(1), nullptr);
    EXPECT_EQ(soldier->Looks().GetKeyedEffect(2), nullptr);
    // A death silences a running implant.
    EXPECT_TRUE(soldier->SetAttribute(28, 19));
    EXPECT_NE(soldier->Audio().GetImplantLoop(9), nullptr);
    soldier->Body().PlayDeath(true);
    EXPECT_EQ(soldier->Audio().GetImplantLoop(9), nullptr);
}

TEST_F(AvatarAbilityTest, ACarriedBallGlowsOnItsCarrierUntilHeLetsItGo) {
    ClientAvatar* soldier = MakeSoldier(1271);
    ASSERT_NE(soldier, nullptr);
    GameObject* ball = Make("glow_ball", 1272);
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(soldier->Looks().GetCarrierEffectName().IsNull());
    // Adding the ball to its slot is enough to start the glow. The effect's name comes from the
    // ball's carrier_effect record entry, so another ball could glow differently.
    soldier->GetAvatar()->AddChild(ball, Avatar::kBallSlot);
    ASSERT_EQ(soldier->GetAvatar()->GetCarriedBall(), ball);
    EXPECT_STREQ(soldier->Looks().GetCarrierEffectName().c_str(), "ball_glow");
    const AvatarLooks::KeyedEffect* glow = soldier->Looks().GetKeyedEffect(0);
    ASSERT_NE(glow, nullptr);
    EXPECT_STREQ(glow->name.c_str(), "ball_glow");
    // Out of view the glow hides with him.
    soldier->RefreshVisibility(false);
    EXPECT_TRUE(soldier->Looks().GetKeyedEffect(0)->hidden);
    soldier->RefreshVisibility(true);
    EXPECT_FALSE(soldier->Looks().GetKeyedEffect(0)->hidden);
    soldier->GetAvatar()->RemoveChild(ball);
    EXPECT_EQ(soldier->Looks().GetKeyedEffect(0), nullptr);
}

// The session hiding its player (seen from inside) hides what glows on him;
// shown again, the glow shows and his head and aim are looked up afresh.
TEST_F(AvatarAbilityTest, ThePlayerHiddenAndShownBySessionHidesAndShowsHisGlow) {
    ClientAvatar* soldier = MakeSoldier(1273);
    ASSERT_NE(soldier, nullptr);
    soldier->GetFlags().Set(ClientObjectFlags::kPlayerObject);
    // The session hides and shows the object it knows as its player, so the soldier must be
    // registered there as well as carrying the player flag.
    game->SetPlayerObject(soldier->GetGameObject(), 0, 0);
    GameObject* ball = Make("glow_ball", 1274);
    ASSERT_NE(ball, nullptr);
    soldier->GetAvatar()->AddChild(ball, Avatar::kBallSlot);
    ASSERT_NE(soldier->Looks().GetKeyedEffect(0), nullptr);
    ASSERT_FALSE(soldier->Looks().GetKeyedEffect(0)->hidden);
    game->SetPlayerVisible(false);
    EXPECT_FALSE(soldier->TestFlag(ClientObjectFlags::kVisible));
    EXPECT_TRUE(soldier->Looks().GetKeyedEffect(0)->hidden);
    game->SetPlayerVisible(true);
    EXPECT_TRUE(soldier->TestFlag(ClientObjectFlags::kVisible));
    EXPECT_FALSE(soldier->Looks().GetKeyedEffect(0)->hidden);
    // Showing the player sets the head timer to 1, the value that makes the head and aim be looked
    // up afresh and not wait out a running interval.
    EXPECT_FLOAT_EQ(soldier->Body().GetHeadTimer(), 1.0f);
}

TEST_F(AvatarAbilityTest, APersonalShieldTakesTheHitWithoutGruntOrFlinch) {
    ClientAvatar* soldier = MakeSoldier(1281);
    ASSERT_NE(soldier, nullptr);
    soldier->SetFlag(ClientObjectFlags::kDrawn, true);
    // Attribute 28: type 5 on.
    ASSERT_TRUE(soldier->SetAttribute(28, 11));
    // The value 11 is 5 * 2 + 1, implant type 5 switched on. The check makes sure that the silence
    // below has the implant as its cause.
    ASSERT_TRUE(soldier->Condition().IsImplantActive(5));
    // The animation is compared with its value before the hit and not with a fixed number, so the
    // test does not depend on what a standing soldier has queued.
    const int32_t before = soldier->Body().GetQueuedAnimation();
    queue.Reset();
    soldier->Audio().OnDamaged();
    EXPECT_EQ(queue.GetSoundCount(), 0u);
    EXPECT_EQ(soldier->Body().GetQueuedAnimation(), before);
    // Without it the same hit hurts.
    ASSERT_TRUE(soldier->SetAttribute(28, 10));
    // The same call with the implant off must queue a flinch. This is the counter-check: without
    // it, a soldier who never reacted to damage would pass the first half.
    soldier->Audio().OnDamaged();
    EXPECT_NE(soldier->Body().GetQueuedAnimation(), before);
}

// How a hit shows: the body always, the heavy suit marked, and a shielded
// soldier (the suit's raised shield or the personal shield implant) marked
// as the one whose hit the shield takes.
TEST_F(AvatarAbilityTest, TheDamageEffectFlagsFollowSuitShieldAndImplant) {
    // Both belong to empire 1 and differ only in the suit, 0 against 2. The heavy mark must follow
    // the suit, whereas the shielded mark can come from either the raised ability or the implant.
    ClientAvatar* light = Wearing(1301, 1, 0);
    ClientAvatar* heavy = Wearing(1302, 1, 2);
    ASSERT_NE(light, nullptr);
    ASSERT_NE(heavy, nullptr);
    EXPECT_EQ(light->Looks().GetDamageEffectFlags(), ClientAvatar::kDamageFlagBody);
    EXPECT_EQ(heavy->Looks().GetDamageEffectFlags(),
              ClientAvatar::kDamageFlagBody | ClientAvatar::kDamageFlagHeavy);
    heavy->GetAvatar()->SetCapacitor(0.5f);
    heavy->GetAvatar()->SetCapacitorEngaged(true);
    EXPECT_EQ(heavy->Looks().GetDamageEffectFlags(), ClientAvatar::kDamageFlagBody |
                                                         ClientAvatar::kDamageFlagHeavy |
                                                         ClientAvatar::kDamageFlagShielded);
    // Attribute 28: type 5 on, then off.
    ASSERT_TRUE(light->SetAttribute(28, 11));
    EXPECT_EQ(light->Looks().GetDamageEffectFlags(),
              ClientAvatar::kDamageFlagBody | ClientAvatar::kDamageFlagShielded);
    // The value 10 is 5 * 2 + 0, so the implant goes off and the shielded mark goes with it. The
    // flags follow the present state and keep nothing from before.
    ASSERT_TRUE(light->SetAttribute(28, 10));
    EXPECT_EQ(light->Looks().GetDamageEffectFlags(), ClientAvatar::kDamageFlagBody);
}

TEST_F(AvatarAbilityTest, ASoldierDrawnInFullDetailShowsHisShots) {
    // The sample body is drawn at 100 percent of its detail: the shot shows.
    ClientAvatar* soldier = MakeSoldier(1291);
    ASSERT_NE(soldier, nullptr);
    ASSERT_FALSE(soldier->GetMeshSequence(0).IsNull());
    // The two conditions for showing the shot are set up and checked first: the soldier is drawn,
    // and his body mesh is detailed enough. The fire message then queues the firing animation.
    soldier->SetFlag(ClientObjectFlags::kDrawn, true);
    EXPECT_TRUE(soldier->Looks().IsBodyDetailed());
    Weapon* rifle = Arm(*soldier);
    ASSERT_NE(rifle, nullptr);
    Fire(*rifle);
    EXPECT_EQ(soldier->Body().GetQueuedAnimation(), 184) << "fire_rifle standing";
}

}  // namespace
