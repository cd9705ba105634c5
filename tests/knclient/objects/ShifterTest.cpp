// Shifters over the client-object fixture: a package of clips from our
// animation writer under the type's name, the frame's queue, the session's
// clock, and the process generator seeded per case.
#include <memory>
#include <string>
#include <vector>

#include "MapObjectTestSupport.h"
#include "core/math/CRandom.h"
#include "game_engine/Engine3d.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/AnimationSystem.h"
#include "game_engine/animation/AnimationTestSupport.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/objects/items/ClientShifter.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/registry/GameObject.h"

namespace {

// Drives client shifters through direct calls and reads the outcome from the frame's queue, the
// shifter's getters and the session's feedback. The constructor puts the clips on disk, opens them
// and registers an animation package, all of which must be done before MakeShifter is called.
// Whether a shifter counts as seen is set by hand through its kDrawn flag. The Take helpers empty
// the queue as they read it, so each call reports only what was queued since the last reset.
class ShifterTest : public mapobjtest::MapObjectFixture {
protected:
    // The records differ in what they leave out. shifter_a has a neck and gets a package below,
    // shifter_neckless has neither, and shifter_unpacked has a neck but no package. The avatar and
    // implant records serve the amplifier test. MinSize 1.0 and MaxSize 2.0 keep the expected
    // sizes simple: one plus a fraction.
    ShifterTest()
        : MapObjectFixture({
              {"shifter_a",
               {{"type", "shifter"},
                {"meshsequence", "tank_mesh"},
                {"MinSize", "1.0"},
                {"MaxSize", "2.0"},
                {"neck_bone", "Bip01_Spine -30 30 -20 20"},
                {"sounds_pain", "yelp.wav"},
                {"sound_pain_interval", "2.0"},
                {"sound_pain_volume", "0.7"},
                {"sounds_death", "whimper.wav"},
                {"sound_footstep_walk_volume", "0.25"},
                {"sound_footstep_walk_range", "20"},
                {"sound_footstep_run_volume", "0.45"},
                {"sound_footstep_run_range", "28"}}},
              {"shifter_neckless", {{"type", "shifter"}, {"meshsequence", "tank_mesh"}}},
              gametest::AvatarRecord(),
              {"audio_amplifier", {{"type", "implant"}}},
              {"shifter_unpacked",
               {{"type", "shifter"},
                {"meshsequence", "tank_mesh"},
                {"neck_bone", "Bip01_Spine -30 30 -20 20"}}},
          }) {
        // The links have to be filled in before the AnimationFactory is constructed from them.
        // They point at the files member, which therefore has to outlive the factory.
        links.files = &files;
        links.contentRoot = folder.Path();
        links.writableFolder = folder.Path();
        std::vector<animwriter::PackAnimation> clips;
        // One clip per slot, named by SlotName, so that no slot lacks a clip. Each has the bone
        // Bip01_Spine, the one that the neck_bone lines of the records name.
        for (int32_t slot = 0; slot < ClientShifter::kSlotCount; ++slot) {
            clips.push_back(
                engine3d::test::OneBone(ClientShifter::SlotName(slot), 0, "Bip01_Spine"));
        }
        // The pack must be on disk before OpenPack asks for it. The file carries the extension,
        // the interned pack name does not.
        animwriter::WriteAnimationPack(folder.Join("shifter.ubr"), clips);
        animations = std::make_unique<engine3d::AnimationFactory>(links);
        animations->OpenPack(InternName("shifter"), 0);
        engine3d::AnimationPackageFactory& packages = *Engine().GetAnimationPackageFactory();
        // The package bears the type name shifter_a, not the pack name shifter. That is why
        // shifter_unpacked finds none. In each HandleToken call the second argument is the length
        // of the word array, command word included: 2, 7 and 1.
        const char* begin[] = {"ap_begin", "shifter_a"};
        packages.HandleToken(0, 2, begin);
        for (int32_t slot = 0; slot < ClientShifter::kSlotCount; ++slot) {
            const char* name = ClientShifter::SlotName(slot);
            const char* add[] = {"ap_add", name, name, "false", "0", "play_once", "1.0"};
            packages.HandleToken(1, 7, add);
        }
        const char* end[] = {"ap_end"};
        packages.HandleToken(3, 1, end);
    }
    // This body runs before the members of this class are destroyed, and those go before the base
    // class. Releasing the objects here means that no shifter still refers to an animation when
    // the factory is gone.
    ~ShifterTest() override {
        manager->Reset();
        manager->ProcessFrame();
    }

    // Returns null after recording a failure, so callers assert on the result before using it.
    // EXPECT is used because a gtest ASSERT cannot return from a function that has a result.
    ClientShifter* MakeShifter(uint16_t guid, bool seen) {
        auto* shifter = dynamic_cast<ClientShifter*>(Client(Make("shifter_a", guid)));
        EXPECT_NE(shifter, nullptr);
        if (shifter != nullptr) {
            shifter->SetFlag(ClientObjectFlags::kDrawn, seen);
        }
        // Creating a shifter may queue work of its own. Emptying the queue here lets a test
        // attribute what it finds to its own calls.
        queue.Reset();
        return shifter;
    }
    // The animation slots queued since the last call.
    std::vector<int32_t> TakeAnimations() {
        std::vector<int32_t> slots;
        for (size_t i = 0; i < queue.GetAnimationCount(); ++i) {
            slots.push_back(queue.GetAnimation(i).index);
        }
        // The reset clears the whole queue, sounds included. A pain reaction's sound is gone once
        // its animation has been taken.
        queue.Reset();
        return slots;
    }
    std::vector<std::string> TakeSounds() {
        std::vector<std::string> sounds;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            sounds.push_back(queue.GetSound(i).name.c_str());
        }
        queue.Reset();
        return sounds;
    }
    // The handle's record is followed without a check and its object is cast unchecked, so this
    // may be called only for a shifter whose animation system handle is not null.
    static const engine3d::AnimationSystem& System(const ClientShifter& shifter) {
        return *static_cast<engine3d::AnimationSystem*>(
            shifter.GetAnimationSystem().record->object);
    }

    // The order of these members matters. files is initialised from folder and so must follow it,
    // and animations comes last so that it is destroyed first, while the links, files and folder
    // still exist.
    TempFolder folder;
    engine3d::test::FolderFiles files{folder};
    engine3d::AnimationFactoryLinks links;
    std::unique_ptr<engine3d::AnimationFactory> animations;
};

// The first two draws after Seed(1) are 41 and 18467, which give sizes of about 1.0013 and 1.5636.
// The second value also fixes the number of draws: if creating a shifter took another one from the
// generator before or after its size, the second shifter would not match.
TEST_F(ShifterTest, EachShifterDrawsItsSizeFromTheGenerator) {
    CRandom::Global().Seed(1);
    ClientShifter* first = MakeShifter(500, true);
    ClientShifter* second = MakeShifter(501, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const float a = 1.0f + 41.0f / 32767.0f;
    const float b = 1.0f + 18467.0f / 32767.0f;
    // The scale has several components. Checking each against the same value shows that one draw
    // sizes the whole creature and does not stretch it along an axis.
    for (float s : first->GetGameObject()->GetScale()) {
        EXPECT_FLOAT_EQ(s, a);
    }
    for (float s : second->GetGameObject()->GetScale()) {
        EXPECT_FLOAT_EQ(s, b);
    }
    EXPECT_GE(first->GetNeckBone(), 0);
    EXPECT_FALSE(first->GetAnimationSystem().IsNull());
}

TEST_F(ShifterTest, ARecordWithoutNeckOrPackageMakesNoShifter) {
    EXPECT_EQ(Make("shifter_neckless", 510), nullptr);
    // This count has to come before the next Make, whose error message also contains the word
    // shifter. Since shifter_neckless has no package either, the empty log also shows that the
    // missing neck ends creation before an animation system failure is reported.
    EXPECT_EQ(logs.log->CountContaining("shifter"), 0) << "a missing neck fails silently";
    EXPECT_EQ(Make("shifter_unpacked", 511), nullptr);
    EXPECT_EQ(logs.log->CountContaining(
                  "Failed to create animation system for shifter of type \"shifter_unpacked\""),
              1);
}

TEST_F(ShifterTest, IdlesWhileSeenAndOneShotsAreNotReplaced) {
    CRandom::Global().Seed(3);
    ClientShifter* shifter = MakeShifter(520, true);
    ASSERT_NE(shifter, nullptr);
    // One short update is enough for kIdle1. With nothing current, the shifter does not wait for
    // the three seconds that ChooseIdle needs.
    EXPECT_TRUE(shifter->Update(0.1f));
    EXPECT_EQ(TakeAnimations(), std::vector<int32_t>{ClientShifter::kIdle1});
    EXPECT_EQ(shifter->GetCurrentAnimation(), ClientShifter::kIdle1);
    // A pain reaction takes over; the chooser leaves it alone until its end.
    shifter->HandleAction(20);
    // Either pain clip may be picked, so the test reads back which one it was and uses that slot
    // for the queue check and for AnimationDone.
    const int32_t pain = shifter->GetCurrentAnimation();
    EXPECT_TRUE(pain == ClientShifter::kPain1 || pain == ClientShifter::kPain2);
    EXPECT_EQ(TakeAnimations(), std::vector<int32_t>{pain});
    // Fifty updates of 0.1 are about five seconds, well past the three second wait of the idle
    // chooser. An idle that could replace the pain clip would have been queued by then.
    for (int i = 0; i < 50; ++i) {
        (void)shifter->Update(0.1f);
    }
    EXPECT_TRUE(TakeAnimations().empty());
    // No frame is drawn here, so the end of the clip is reported by hand. It sets the current slot
    // to -1, and that lets the next Update start kIdle1 again.
    shifter->AnimationDone(pain);
    EXPECT_EQ(shifter->GetCurrentAnimation(), -1);
    (void)shifter->Update(0.1f);
    EXPECT_EQ(TakeAnimations(), std::vector<int32_t>{ClientShifter::kIdle1});
    // A turn's end turns the creature by an eighth.
    const int32_t yaw = shifter->GetGameObject()->GetOrientation()[2];
    // The turn follows from the slot passed in, although kIdle1 is the current one. An eighth is
    // 2048, so a full circle is 16384. One left turn gives yaw + 2048, and the two right turns
    // after it give yaw + 2048 - 4096 = yaw - 2048.
    shifter->AnimationDone(ClientShifter::kTurningLeft);
    EXPECT_EQ(shifter->GetGameObject()->GetOrientation()[2], yaw + 2048);
    shifter->AnimationDone(ClientShifter::kTurningRight);
    shifter->AnimationDone(ClientShifter::kTurningRight);
    EXPECT_EQ(shifter->GetGameObject()->GetOrientation()[2], yaw - 2048);
    // Out of view it lets go of its animation.
    shifter->SetFlag(ClientObjectFlags::kDrawn, false);
    (void)shifter->Update(0.1f);
    EXPECT_EQ(shifter->GetCurrentAnimation(), -1);
}

TEST_F(ShifterTest, TheIdleChooserWaitsThreeSecondsThenDraws) {
    CRandom::Global().Seed(1);
    ClientShifter* shifter = MakeShifter(525, true);
    ASSERT_NE(shifter, nullptr);
    // The chooser adds up the time it is given: 2.0, then 3.0, then 3.5. These values are exact in
    // floating point, so the second call tests the limit itself and shows that it must be
    // exceeded, not just reached.
    EXPECT_EQ(shifter->ChooseIdle(2.0f), -1);
    EXPECT_EQ(shifter->ChooseIdle(1.0f), -1) << "three seconds are not past three seconds";
    CRandom::Global().Seed(9);
    // The test takes the draw first and then seeds again, so that ChooseIdle meets the same
    // number. Of the five remainders, 3 turns left, 4 turns right, and 0, 1 and 2 stay with
    // kIdle1.
    const int32_t draw = CRandom::Global().Next() % 5;
    CRandom::Global().Seed(9);
    const int32_t expected = draw == 3   ? ClientShifter::kTurningLeft
                             : draw == 4 ? ClientShifter::kTurningRight
                                         : ClientShifter::kIdle1;
    EXPECT_EQ(shifter->ChooseIdle(0.5f), expected);
    EXPECT_EQ(shifter->ChooseIdle(0.5f), -1) << "the timer started over";
}

TEST_F(ShifterTest, PainSoundsKeepTheirInterval) {
    ClientShifter* shifter = MakeShifter(530, false);
    ASSERT_NE(shifter, nullptr);
    // The record's sound_pain_interval is 2.0 seconds and the clock counts milliseconds. Reactions
    // come at 1000, 2900 and 3100 after the start. The second is 1.9 seconds after the first and
    // stays silent, the third is 2.1 seconds after it and sounds. The silent one does not restart
    // the interval, or the third would be only 0.2 seconds into it.
    clock.Advance(1000);
    shifter->HandleAction(20);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"yelp.wav"});
    clock.Advance(1900);
    shifter->HandleAction(20);
    EXPECT_TRUE(TakeSounds().empty());
    clock.Advance(200);
    shifter->HandleAction(20);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"yelp.wav"});
    EXPECT_TRUE(TakeAnimations().empty()) << "an unseen shifter does not flinch";
}

TEST_F(ShifterTest, DeathPlaysAtOnceWhenUnseenAndByTheQueueWhenSeen) {
    for (bool seen : {false, true}) {
        SCOPED_TRACE(seen ? "seen" : "unseen");
        ClientShifter* shifter = MakeShifter(seen ? 541 : 540, seen);
        ASSERT_NE(shifter, nullptr);
        shifter->GetGameObject()->SetActive(true);
        // Empties the queue again, so that anything SetActive queued is not taken for part of the
        // death.
        queue.Reset();
        shifter->GetGameObject()->SetHealth(0.0f);
        ASSERT_TRUE(shifter->GetGameObject()->IsDestroyed());
        const std::vector<int32_t> queued = TakeAnimations();
        // The generator is not seeded here and any of the three death clips will do. The slot read
        // back is what the queue is compared with.
        const int32_t death = shifter->GetCurrentAnimation();
        EXPECT_GE(death, ClientShifter::kDeath1);
        EXPECT_LE(death, ClientShifter::kDeath3);
        if (seen) {
            EXPECT_EQ(queued, std::vector<int32_t>{death});
            EXPECT_EQ(System(*shifter).GetOneShot(), nullptr) << "it starts with the frame";
        } else {
            // Started and run to its end on the spot.
            EXPECT_TRUE(queued.empty());
            // The one-shot is null in both cases, for different reasons: a seen shifter's clip has
            // not started, an unseen one's is already over. HasInfluence tells them apart, as the
            // finished clip still acts on the animation system.
            EXPECT_EQ(System(*shifter).GetOneShot(), nullptr);
            EXPECT_TRUE(System(*shifter).HasInfluence());
        }
    }
}

TEST_F(ShifterTest, UnseenAndSilentItReportsNoiseOnEveryUpdate) {
    ClientShifter* shifter = MakeShifter(550, false);
    ASSERT_NE(shifter, nullptr);
    const Vector3d listener;
    // Silence adds up over the calls to 0.15, 0.30, 0.45 and 0.46. The first two stay below the
    // limit, and from the third on every update reports, however short it is. The timer is not
    // restarted by a report.
    shifter->UpdateStatusSounds(0.15f, listener);
    shifter->UpdateStatusSounds(0.15f, listener);
    EXPECT_EQ(shifter->GetNoiseReports(), 0);
    shifter->UpdateStatusSounds(0.15f, listener);
    shifter->UpdateStatusSounds(0.01f, listener);
    EXPECT_EQ(shifter->GetNoiseReports(), 2);
    EXPECT_EQ(shifter->GetLastNoise(), 1);
    // A footstep starts the silence over; being seen stops the reports.
    shifter->OnAnimationAudio(0);
    shifter->UpdateStatusSounds(0.15f, listener);
    EXPECT_EQ(shifter->GetNoiseReports(), 2);
    shifter->SetFlag(ClientObjectFlags::kDrawn, true);
    shifter->UpdateStatusSounds(1.0f, listener);
    EXPECT_EQ(shifter->GetNoiseReports(), 2);
    // The hook's values are the reverse of the noise reported: 0 gives 1 and 1 gives 0. The
    // shifter is still marked as drawn here, so being seen stops the timed reports but not those
    // from the hook. Two hooks take the count from 2 to 4.
    const std::pair<int32_t, int32_t> hooks[] = {{0, 1}, {1, 0}};
    for (const auto& [value, reported] : hooks) {
        shifter->NoiseHook(value);
        EXPECT_EQ(shifter->GetLastNoise(), reported);
    }
    shifter->NoiseHook(2);
    EXPECT_EQ(shifter->GetNoiseReports(), 4) << "other values are ignored";
}

// The reports reach the session, where a player of another empire hears
// them through his active audio amplifier.
TEST_F(ShifterTest, TheSessionHearsAnUnseenShifterThroughThePlayersAmplifier) {
    ClientShifter* shifter = MakeShifter(555, false);
    ASSERT_NE(shifter, nullptr);
    // The player is made at the origin, so these 30 units along y are the distance expected in the
    // report.
    shifter->GetGameObject()->SetPosition(Vector3d(0, 30, 0));
    shifter->GetGameObject()->SetEmpire(3);
    auto* player = static_cast<Avatar*>(Make("avatar", 556, Vector3d(0, 0, 0)));
    ASSERT_NE(player, nullptr);
    player->SetEmpire(1);
    // The amplifier is brought to its active state in order: one implant slot, the implant in it,
    // the slot enabled, then activation begun and finished.
    ASSERT_TRUE(player->SetMaxImplants(1));
    ASSERT_TRUE(player->SetImplant(0, KorvaneGameDetection::kAudioAmplifierImplantType));
    ASSERT_TRUE(player->SetImplantEnabled(0, true));
    player->GetImplants()->BeginActivation(0);
    ASSERT_TRUE(player->GetImplants()->FinishActivation(0));
    game->SetPlayerObject(player, 0, 0);
    const Vector3d listener;
    shifter->UpdateStatusSounds(0.3f, listener);
    EXPECT_EQ(game->Feedback().GetNoiseReportCount(), 0u) << "not silent long enough";
    // The silence is now 0.6 and then 0.7, so both updates report. The 0.3 before them was not
    // enough.
    shifter->UpdateStatusSounds(0.3f, listener);
    shifter->UpdateStatusSounds(0.1f, listener);
    EXPECT_EQ(game->Feedback().GetNoiseReportCount(), 2u);
    ASSERT_TRUE(game->Feedback().GetLastNoiseReport().has_value());
    EXPECT_EQ(game->Feedback().GetLastNoiseReport()->guid, 555);
    EXPECT_FLOAT_EQ(game->Feedback().GetLastNoiseReport()->distance, 30.0f);
    EXPECT_TRUE(game->Feedback().GetLastNoiseReport()->moving);
    // Its hook's quiet value is a report that it stands still.
    shifter->NoiseHook(1);
    EXPECT_EQ(game->Feedback().GetNoiseReportCount(), 3u);
    EXPECT_FALSE(game->Feedback().GetLastNoiseReport()->moving);
    // Of the player's own empire it is not heard.
    shifter->GetGameObject()->SetEmpire(1);
    // The shifter still reports, and its own count goes from 3 to 4, while the session's stays at
    // 3. The empire is thus compared in the session and not in the shifter.
    shifter->UpdateStatusSounds(0.1f, listener);
    EXPECT_EQ(game->Feedback().GetNoiseReportCount(), 3u);
    EXPECT_EQ(shifter->GetNoiseReports(), 4);
    // Takes the player out of the session before the destructor releases the objects, so that the
    // session does not keep a pointer to a deleted avatar.
    game->SetPlayerObject(nullptr, 0, 0);
}

TEST_F(ShifterTest, FootstepsCarryTheirPitchJitterAndLoudness) {
    ClientShifter* shifter = MakeShifter(560, true);
    ASSERT_NE(shifter, nullptr);
    shifter->GetGameObject()->SetPosition(Vector3d(3, 4, 5));
    struct Case {
        bool loud;
        bool walking;
        float range;
        float volume;
        uint32_t flags;
    };
    // The first two rows are the walk and run values of the record. A loud step doubles the range,
    // 20 to 40 and 28 to 56, and is 0.55 louder, 0.25 to 0.8 and 0.45 to 1.0.
    const Case cases[] = {
        {false, true, 20.0f, 0.25f, 0},
        {false, false, 28.0f, 0.45f, 0},
        {true, true, 40.0f, 0.8f, 10},
        {true, false, 56.0f, 1.0f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loud) + std::to_string(c.walking));
        CRandom::Global().Seed(5);
        // The jitter is one draw from 0 to 49 in steps of 0.002, so the pitch lies between 0.95
        // and 1.048. Seeding again hands PlayFootstep the same draw that was taken here.
        const int32_t draw = CRandom::Global().Next() % 50;
        CRandom::Global().Seed(5);
        queue.Reset();
        shifter->PlayFootstep(c.loud, c.walking);
        ASSERT_EQ(queue.GetSoundCount(), 1u);
        const SoundRequest& sound = queue.GetSound(0);
        EXPECT_EQ(std::string(sound.name.c_str()), "light_walk_run_01.wav");
        EXPECT_EQ(sound.kind, SoundRequest::kAttenuatedWithPitch);
        EXPECT_FLOAT_EQ(sound.pitch, 0.95f + static_cast<float>(draw) * 0.002f);
        EXPECT_FLOAT_EQ(sound.range, c.range);
        EXPECT_FLOAT_EQ(sound.volume, c.volume);
        EXPECT_EQ(sound.playFlags, c.flags);
        EXPECT_FLOAT_EQ(sound.position.z, 5.0f);
        EXPECT_EQ(shifter->TestFlag(ClientObjectFlags::kFlash), c.loud || false);
        // The flag is cleared by hand after each case. Otherwise the last row would pass on the
        // flag left by the loud step before it.
        shifter->SetFlag(ClientObjectFlags::kFlash, false);
    }
}

TEST_F(ShifterTest, ContactsGatherOverAStepAndResolveAfterIt) {
    ClientShifter* shifter = MakeShifter(570, true);
    ASSERT_NE(shifter, nullptr);
    EXPECT_TRUE(shifter->WantsPhysics());
    const Vector3d up(0, 0, 1);
    // A contact is only gathered here. The normal is read after OnPhysicsStepEnd, which resolves
    // what the step has collected.
    shifter->OnWorldContact(StringRef::NullName(), 0, true, Vector3d(0, 0, 40), Vector3d(), up,
                            Vector3d(1, 2, 3), 0);
    shifter->OnPhysicsStepEnd();
    EXPECT_FLOAT_EQ(shifter->GetWorldNormal().z, 1.0f);
    // A side push by another object resolves on its own sums.
    shifter->ResetCollisionImpulses();
    // Clearing the impulses starts new sums but leaves the resolved normals alone. This step has
    // an object contact only, so the object normal becomes x = 1 while the world normal keeps z =
    // 1 from the step before. The other object may be null.
    shifter->OnObjectContact(nullptr, true, Vector3d(30, 0, 0), Vector3d(1, 0, 0), Vector3d(), 0, 0,
                             StringRef::NullName(), StringRef::NullName(), 0, 0);
    shifter->OnPhysicsStepEnd();
    EXPECT_FLOAT_EQ(shifter->GetObjectNormal().x, 1.0f);
    EXPECT_FLOAT_EQ(shifter->GetWorldNormal().z, 1.0f) << "no world contact: its normal stays";
}

}  // namespace
