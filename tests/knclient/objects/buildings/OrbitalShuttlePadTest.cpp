// The orbital shuttle pad: its animations in step with the shuttle codes,
// the session's shuttle time message through the family link, the world
// clock's fields and the dock time bar.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/AnimationTestSupport.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/objects/MapObjectTestSupport.h"
#include "knclient/objects/buildings/ClientOrbitalShuttlePad.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "platform/sound/NullAudioDevice.h"
#include "samplecontent/SampleContent.h"
#include "soundwriter/SoundWriter.h"
#include "support/ObjectTestFixture.h"

using mapobjtest::MapObjectFixture;
using Pad = ClientOrbitalShuttlePad;

namespace {

std::vector<gametest::ObjectRecord> PadRecords(bool withShuttleType) {
    std::vector<gametest::ObjectRecord> records = {
        {"orbital_shuttle_pad",
         {{"type", "orbital_shuttle_pad"},
          {"meshsequence", "crate_mesh"},
          {"animattachbonename", "Bip01_Spine"},
          {"animname_raise", "pad_raise"},
          {"animname_raise_duration", "4.0"},
          {"animname_closedoors", "pad_close"},
          {"animname_opendoors", "pad_openup"},
          {"animname_lower", "pad_lower"},
          {"sound_gantry_moving_delay", "3.0"}}},
        {"bare_shuttle_pad", {{"type", "orbital_shuttle_pad"}}},
        // Named after the sample pad's mesh, so the sample's package is its.
        {"lit_shuttle_pad",
         {{"type", "orbital_shuttle_pad"},
          {"meshsequence", samplecontent::kShuttlePadType},
          {"animattachbonename", "Bip01_Spine"},
          {"animname_raise", "pad_raise"}}},
        {"hangar_block", {{"type", "building"}}},
        {"loud_shuttle_pad",
         {{"type", "orbital_shuttle_pad"},
          {"meshsequence", "crate_mesh"},
          {"animattachbonename", "Bip01_Spine"},
          {"animname_raise", "pad_raise"},
          {"sound_gantry_moving", "pad_hum.wav"},
          {"sound_gantry_moving_delay", "1.0"},
          {"sound_steam_issuing", "pad_hum.wav"},
          {"sound_steam_issuing_range", "80"},
          {"sound_alert_claxon", "pad_hum.wav"},
          {"sound_ambient_shuttle_hangar", "pad_hum.wav"}}},
        {"shuttle_craft", {{"type", "flightvehicle"}, {"meshsequence", "tank_mesh"}}},
        {"mute_shuttle_pad",
         {{"type", "orbital_shuttle_pad"},
          {"meshsequence", "crate_mesh"},
          {"animattachbonename", "Bip01_Spine"}}},
    };
    if (withShuttleType) {
        records.push_back({"orbital_shuttle", {{"type", "generic"}, {"dock_duration", "120"}}});
    }
    return records;
}

class OrbitalShuttlePadTest : public MapObjectFixture {
protected:
    explicit OrbitalShuttlePadTest(bool withShuttleType = true)
        : MapObjectFixture(PadRecords(withShuttleType)) {}

    void SetUp() override {
        links.files = &files;
        links.contentRoot = folder.Path();
        links.writableFolder = folder.Path();
        // Clips of our animation writer: raise 2 s, the doors 1 s, lower 3 s.
        const struct {
            const char* name;
            float seconds;
        } lengths[] = {
            {"pad_raise", 2.0f}, {"pad_close", 1.0f}, {"pad_openup", 1.0f}, {"pad_lower", 3.0f}};
        std::vector<animwriter::PackAnimation> clips;
        for (const auto& length : lengths) {
            animwriter::PackAnimation clip = engine3d::test::OneBone(length.name, 0, "Bip01_Spine");
            clip.duration = length.seconds;
            for (float& time : clip.tracks[0].positionKeys->times) {
                time *= length.seconds;
            }
            clips.push_back(clip);
        }
        animwriter::WriteAnimationPack(folder.Join("shuttlepads.ubr"), clips);
        animations = std::make_unique<engine3d::AnimationFactory>(links);
        animations->OpenPack(InternName("shuttlepads"), 0);
        engine3d::AnimationPackageFactory& packages = *Engine().GetAnimationPackageFactory();
        for (const char* package :
             {"orbital_shuttle_pad", "mute_shuttle_pad", "loud_shuttle_pad"}) {
            const char* begin[] = {"ap_begin", package};
            packages.HandleToken(0, 2, begin);
            for (const auto& length : lengths) {
                const char* add[] = {"ap_add", length.name, length.name, "false",
                                     "0",      "play_once", "1.0"};
                packages.HandleToken(1, 7, add);
            }
            const char* end[] = {"ap_end"};
            packages.HandleToken(3, 1, end);
        }
    }
    void TearDown() override {
        manager->GetServices().sound = nullptr;
        manager->Reset();
        manager->ProcessFrame();
    }

    // A pad shown by the map's mesh state of the crate model, as the map
    // loader places it (the bare pad has none).
    Pad* MakePad(const char* type, uint16_t guid) {
        if (std::string(type) != "bare_shuttle_pad") {
            (void)BindMeshState(guid, "crate_mesh");
        }
        return dynamic_cast<Pad*>(Client(Make(type, guid, Vector3d(10, 20, 0))));
    }
    void RunEvents(uint32_t ms) {
        clock.Advance(ms);
        manager->GetTimedEventManager()->Update(clock.Now());
    }

    TempFolder folder;
    engine3d::test::FolderFiles files{folder};
    engine3d::AnimationFactoryLinks links;
    std::unique_ptr<engine3d::AnimationFactory> animations;
};

// The same with a sound system over the null device and a bank of one hum.
class ShuttlePadSoundTest : public OrbitalShuttlePadTest {
protected:
    void SetUp() override {
        OrbitalShuttlePadTest::SetUp();
        soundwriter::BankWriter bank;
        bank.Add("pad_hum.wav", soundwriter::MakeFill(44100, 0));
        EXPECT_TRUE(bank.Write(content.Path() + "/3dsounds"));
        sound = std::make_unique<SoundSystem>(std::make_unique<platform::sound::NullAudioDevice>(),
                                              content.Path());
        EXPECT_TRUE(
            sound->SelectProvider(platform::sound::kFallbackProviderName, "3dsounds", false));
        manager->GetServices().sound = sound.get();
    }

    TempFolder content;
    std::unique_ptr<SoundSystem> sound;
};

class ShuttlePadWithoutShuttleTypeTest : public OrbitalShuttlePadTest {
protected:
    ShuttlePadWithoutShuttleTypeTest() : OrbitalShuttlePadTest(false) {}
};

TEST_F(OrbitalShuttlePadTest, ThePadIsMadeByClassTellsTheSessionAndBindsItsAnimations) {
    game->SetStateBit(SessionFace::kBitSanctuaryLoad, false);
    Pad* pad = MakePad("orbital_shuttle_pad", 30);
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(game->TestStateBit(SessionFace::kBitSanctuaryLoad));
    ASSERT_FALSE(pad->GetAnimationSystem().IsNull());
    // The raise's 2 s clip stretched to the record's 4 s; the others their own.
    const struct {
        int32_t index;
        float duration;
        float speed;
    } expected[] = {{Pad::kRaise, 4.0f, 0.5f},
                    {Pad::kCloseDoors, 1.0f, 1.0f},
                    {Pad::kOpenDoors, 1.0f, 1.0f},
                    {Pad::kLower, 3.0f, 1.0f}};
    for (const auto& row : expected) {
        EXPECT_NEAR(pad->GetDuration(row.index), row.duration, 1e-4f) << row.index;
        EXPECT_NEAR(pad->GetSpeed(row.index), row.speed, 1e-4f) << row.index;
    }
    EXPECT_FLOAT_EQ(pad->GetDockDuration(), 120.0f);
    EXPECT_EQ(pad->GetShuttleState(), Pad::kInitialShuttleState);
    EXPECT_FLOAT_EQ(pad->GetAnimTimeOffset(), -1.0f);
}

TEST_F(OrbitalShuttlePadTest, TheShuttleCodesPlayTheCycleAndACloseCutsTheRaiseShort) {
    Pad* pad = MakePad("orbital_shuttle_pad", 30);
    ASSERT_NE(pad, nullptr);
    manager->BroadcastCode(Pad::kCodeRaise);
    EXPECT_EQ(pad->GetCurrentAnimation(), Pad::kRaise);
    EXPECT_EQ(pad->GetPadFlags(), Pad::kRunningMask);
    // The gantry delay of 3 s over the raise's speed 0.5.
    EXPECT_FLOAT_EQ(pad->GetGantryDelay(), 6.0f);
    // A second raise in the same cycle is refused.
    EXPECT_FALSE(pad->PlayAnimation(Pad::kRaise, 0.0f));
    EXPECT_EQ(pad->GetCurrentAnimation(), Pad::kRaise);

    // The doors close while the raise still plays: the raise's end event is
    // gone, the close plays and only the claxon runs.
    RunEvents(1000);
    manager->BroadcastCode(Pad::kCodeCloseDoors);
    EXPECT_EQ(pad->GetCurrentAnimation(), Pad::kCloseDoors);
    EXPECT_FALSE(pad->IsFinished(Pad::kRaise));
    EXPECT_EQ(pad->GetPadFlags(), Pad::kClaxon);
    RunEvents(5000);
    // Only the close's end came: the raise stays unfinished, everything stops.
    EXPECT_TRUE(pad->IsFinished(Pad::kCloseDoors));
    EXPECT_FALSE(pad->IsFinished(Pad::kRaise));
    EXPECT_EQ(pad->GetCurrentAnimation(), -1);
    EXPECT_EQ(pad->GetPadFlags(), 0u);
    // The doors do not close twice in one cycle; the next raise starts a new one.
    EXPECT_FALSE(pad->PlayAnimation(Pad::kCloseDoors, 0.0f));
    manager->BroadcastCode(Pad::kCodeRaise);
    EXPECT_EQ(pad->GetCurrentAnimation(), Pad::kRaise);
    EXPECT_FALSE(pad->IsStarted(Pad::kCloseDoors));
}

TEST_F(OrbitalShuttlePadTest, EachAnimationEndLeavesItsSounds) {
    // Online: the server, not the pad, closes the doors after the raise.
    game->SetStateBit(SessionFace::kBitOffline, false);
    Pad* pad = MakePad("orbital_shuttle_pad", 30);
    ASSERT_NE(pad, nullptr);
    const struct {
        uint32_t code;
        uint32_t ms;
        uint32_t playing;
        uint32_t after;
    } steps[] = {
        {Pad::kCodeRaise, 4000, Pad::kRunningMask, Pad::kClaxon},
        {Pad::kCodeOpenDoors, 1000, Pad::kClaxon, Pad::kClaxon},
        {Pad::kCodeLower, 3000, Pad::kGantryMoving | Pad::kClaxon, 0u},
    };
    for (const auto& step : steps) {
        manager->BroadcastCode(step.code);
        EXPECT_EQ(pad->GetPadFlags(), step.playing) << step.code;
        RunEvents(step.ms);
        EXPECT_EQ(pad->GetPadFlags(), step.after) << step.code;
        EXPECT_EQ(pad->GetCurrentAnimation(), -1) << step.code;
    }
}

TEST_F(OrbitalShuttlePadTest, APadWithoutAnimationNamesOrMeshesNeverStartsOne) {
    Pad* mute = MakePad("mute_shuttle_pad", 30);
    Pad* bare = MakePad("bare_shuttle_pad", 31);
    ASSERT_NE(mute, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->GetAnimationSystem().IsNull());
    manager->BroadcastCode(Pad::kCodeLower);
    // The unbound lower is marked finished at once; the bare pad never heard.
    EXPECT_TRUE(mute->IsFinished(Pad::kLower));
    EXPECT_EQ(mute->GetPadFlags(), Pad::kGantryMoving | Pad::kClaxon);
    EXPECT_FALSE(bare->IsStarted(Pad::kLower));
    EXPECT_FALSE(mute->PlayAnimation(-1, 0.0f));
    EXPECT_FALSE(mute->PlayAnimation(4, 0.0f));
}

TEST_F(OrbitalShuttlePadTest, CatchingUpRunsThePassedAnimationsToTheirEnds) {
    const struct {
        int32_t state;
        std::vector<int32_t> finished;
    } rows[] = {{1, {}},
                {2, {Pad::kRaise}},
                {3, {Pad::kRaise, Pad::kCloseDoors}},
                {4, {Pad::kRaise, Pad::kOpenDoors}},
                {5, {Pad::kRaise, Pad::kCloseDoors}}};
    uint16_t guid = 40;
    for (const auto& row : rows) {
        Pad* pad = MakePad("orbital_shuttle_pad", guid++);
        ASSERT_NE(pad, nullptr);
        pad->SyncToState(row.state);
        for (int32_t i = 0; i < Pad::kAnimationCount; ++i) {
            const bool expected =
                std::find(row.finished.begin(), row.finished.end(), i) != row.finished.end();
            EXPECT_EQ(pad->IsFinished(i), expected) << row.state << " " << i;
        }
    }
}

TEST(OrbitalShuttlePadClock, TheWorldClockShowsMinutesHeldTo99AndTheSecondsLeft) {
    const struct {
        float seconds;
        int32_t minutes;
        int32_t remainder;
    } rows[] = {{6000.0f, 99, 0}, {5999.0f, 99, 59}, {125.0f, 2, 5}, {59.6f, 1, 0},
                {59.4f, 0, 59},   {0.0f, 0, 0},      {-3.0f, 0, 0}};
    for (const auto& row : rows) {
        int32_t minutes = -1;
        int32_t remainder = -1;
        Pad::ClockFields(row.seconds, minutes, remainder);
        EXPECT_EQ(minutes, row.minutes) << row.seconds;
        EXPECT_EQ(remainder, row.remainder) << row.seconds;
    }
}

TEST_F(OrbitalShuttlePadTest, TheSessionsShuttleTimesReachThePadTheShuttleSitsOn) {
    ClientObjectLink link;
    game->SetClientObjects(&link);
    Pad* pad = MakePad("orbital_shuttle_pad", 500);
    ASSERT_NE(pad, nullptr);
    GameObject* shuttle = Make("crate", 501);
    ASSERT_NE(shuttle, nullptr);
    pad->GetGameObject()->AddChild(shuttle, 0);

    OrbitalShuttleTimeMsg message(1);
    message.mShuttleState = 3;
    message.mTime1 = 1999;
    message.mTime2 = 60000;
    message.mTime3 = 30000;
    message.mEntries[0] = {500, 501, 7};
    game->Receiver().OnReceive(message);
    EXPECT_FLOAT_EQ(pad->GetDepartureCountdown(), 2.0f);
    EXPECT_FLOAT_EQ(pad->GetDockCountdown(), 60.0f);
    EXPECT_NE(pad->GetTimerFlags() & Pad::kTimersRunning, 0u);
    EXPECT_EQ(pad->GetShuttleState(), 3);
    EXPECT_NEAR(pad->GetPadValue(), 0.7f, 1e-6f);
    EXPECT_EQ(pad->GetPadPosition(), 1);
    // The first message's offset, and the catch-up to state 3.
    EXPECT_FLOAT_EQ(pad->GetAnimTimeOffset(), 30.0f);
    EXPECT_TRUE(pad->IsFinished(Pad::kRaise));
    EXPECT_TRUE(pad->IsFinished(Pad::kCloseDoors));

    // The departure passes: the dock time counts down from the shuttle's 120 s.
    (void)pad->Update(1.0f);
    EXPECT_FLOAT_EQ(pad->GetDockCountdown(), 120.0f);
    EXPECT_FLOAT_EQ(pad->GetAnimTimeOffset(), 0.0f);
    (void)pad->Update(1.0f);
    EXPECT_FLOAT_EQ(pad->GetDockCountdown(), 119.0f);
    (void)pad->Update(59.0f);
    EXPECT_FLOAT_EQ(pad->GetDepartureCountdown(), 0.0f);
    EXPECT_FLOAT_EQ(pad->GetDockCountdown(), 60.0f);
    EXPECT_EQ(pad->DockPercent(), 50);
    // Nobody sits in a shuttle: no bar.
    EXPECT_TRUE(hud.progress.empty());
    (void)pad->Update(100.0f);
    EXPECT_FLOAT_EQ(pad->GetDockCountdown(), 0.0f);
    EXPECT_EQ(pad->DockPercent(), 0);
    game->SetClientObjects(&clientObjects);
}

TEST_F(ShuttlePadWithoutShuttleTypeTest, WithoutADockTimeTheBarShowsNothingAndNothingDivides) {
    Pad* pad = MakePad("orbital_shuttle_pad", 30);
    ASSERT_NE(pad, nullptr);
    EXPECT_FLOAT_EQ(pad->GetDockDuration(), 0.0f);
    pad->SetTimers(0.0f, 60.0f);
    (void)pad->Update(0.0f);
    EXPECT_EQ(pad->DockPercent(), 0);
}

TEST_F(OrbitalShuttlePadTest, DockingAndLaunchingNeedOfflinePlay) {
    Pad* pad = MakePad("orbital_shuttle_pad", 30);
    ASSERT_NE(pad, nullptr);
    GameObject* shuttle = Make("shuttle_craft", 31);
    ASSERT_NE(shuttle, nullptr);
    ASSERT_NE(Client(shuttle), nullptr);
    game->SetStateBit(SessionFace::kBitOffline, false);
    pad->DockShuttle(shuttle);
    EXPECT_EQ(pad->GetDockedShuttle(), nullptr);
    EXPECT_EQ(shuttle->GetParent(), nullptr);
    pad->BeginLaunch();
    EXPECT_EQ(pad->GetCurrentAnimation(), -1);

    game->SetStateBit(SessionFace::kBitOffline, true);
    pad->DockShuttle(shuttle);
    EXPECT_EQ(pad->GetDockedShuttle(), shuttle);
    EXPECT_EQ(shuttle->GetParent(), pad->GetGameObject());
    EXPECT_EQ(pad->GetCurrentAnimation(), Pad::kLower);
    EXPECT_EQ(pad->GetPadFlags(), Pad::kGantryMoving | Pad::kClaxon);
    RunEvents(3000);
    // The launch: every pad raises and the shuttle hears its step; at the
    // raise's end it is told it is up, set free at the attach bone, and the
    // doors close.
    pad->BeginLaunch();
    EXPECT_EQ(pad->GetCurrentAnimation(), Pad::kRaise);
    EXPECT_EQ(pad->GetToldStep(), Pad::kShuttleLaunchStep);
    RunEvents(4000);
    EXPECT_EQ(pad->GetToldStep(), Pad::kShuttleRaisedStep);
    EXPECT_EQ(shuttle->GetParent(), nullptr);
    EXPECT_EQ(pad->GetDockedShuttle(), nullptr);
    EXPECT_EQ(pad->GetCurrentAnimation(), Pad::kCloseDoors);
    game->SetStateBit(SessionFace::kBitOffline, false);
}

TEST_F(ShuttlePadSoundTest, TheSoundsFollowTheRunningBitsAndTheHangarHumsAlways) {
    game->SetStateBit(SessionFace::kBitOffline, false);
    Pad* pad = MakePad("loud_shuttle_pad", 30);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->GetPadFlags(), 0xFu);
    (void)pad->Update(0.1f);
    const auto on = [&] {
        std::vector<bool> states;
        for (int32_t i = 0; i < Pad::kSoundCount; ++i) {
            states.push_back(pad->IsSoundOn(i));
        }
        return states;
    };
    EXPECT_EQ(on(), (std::vector<bool>{false, false, false, true}));
    // The raise: steam and claxon at once, the gantry after its delay of
    // 1 s over the raise's own speed.
    manager->BroadcastCode(Pad::kCodeRaise);
    (void)pad->Update(0.5f);
    EXPECT_EQ(on(), (std::vector<bool>{false, true, true, true}));
    (void)pad->Update(0.6f);
    EXPECT_EQ(on(), (std::vector<bool>{true, true, true, true}));
    // The doors close: only the claxon and the hangar stay.
    manager->BroadcastCode(Pad::kCodeCloseDoors);
    (void)pad->Update(0.1f);
    EXPECT_EQ(on(), (std::vector<bool>{false, false, true, true}));
}

// A building that adopts the pad (code 55) shows itself afresh: its visible
// bit is cleared for the next walk to set again.
TEST_F(OrbitalShuttlePadTest, ABuildingThatAdoptsThePadIsShownAfresh) {
    Pad* pad = MakePad("bare_shuttle_pad", 30);
    ASSERT_NE(pad, nullptr);
    GameObject* building = Make("hangar_block", 31, Vector3d(10, 20, 0));
    ASSERT_NE(building, nullptr);
    ClientGameObject* shown = Client(building);
    ASSERT_NE(shown, nullptr);
    shown->SetFlag(ClientObjectFlags::kVisible, true);
    building->AddChild(pad->GetGameObject(), 1);
    ASSERT_EQ(pad->GetGameObject()->GetParent(), building);
    EXPECT_FALSE(shown->TestFlag(ClientObjectFlags::kVisible));
    // Leaving it again changes nothing of the building.
    shown->SetFlag(ClientObjectFlags::kVisible, true);
    building->RemoveChild(pad->GetGameObject());
    EXPECT_TRUE(shown->TestFlag(ClientObjectFlags::kVisible));
}

// The eight pad lights of the pad's effect package come on with the raise,
// each at its own place on the pad, turned with the pad, and go out when the
// doors have closed.
TEST_F(OrbitalShuttlePadTest, ThePadLightsComeOnAtTheirPlacesTurnedWithThePad) {
    std::string lights = "ef_begin pad_light\nef_end\nefp_begin crate_mesh\n";
    for (int i = 1; i <= Pad::kLightCount; ++i) {
        lights += "efp_effect lights" + std::to_string(i) + " pad_light\n";
    }
    lights += "efp_end\n";
    ASSERT_TRUE(Engine().ExecuteCommands(lights.c_str()));
    Pad* pad = MakePad("orbital_shuttle_pad", 30);
    ASSERT_NE(pad, nullptr);
    ASSERT_FALSE(pad->GetEffectPackage(0).IsNull());
    auto lightFades = [&](uint32_t kind) {
        int count = 0;
        for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
            const EffectPackageCommand& command = queue.GetCommand(i);
            count +=
                command.kind == kind && std::string(command.key.c_str()).rfind("lights", 0) == 0;
        }
        return count;
    };
    // Unturned, light 5 stands 41.86 to the pad's right, half a unit up.
    const Vector3d right = pad->GetLightPosition(4);
    EXPECT_NEAR(right.x, 51.86f, 1e-3f);
    EXPECT_NEAR(right.y, 20.0f, 1e-3f);
    EXPECT_NEAR(right.z, 0.5f, 1e-3f);
    // A quarter turn carries it round to the pad's side, as far away.
    pad->GetGameObject()->SetOrientation(0, 0, 4096);
    const Vector3d turned = pad->GetLightPosition(4);
    EXPECT_NEAR(turned.x, 10.0f, 1e-2f);
    EXPECT_NEAR(std::abs(turned.y - 20.0f), 41.86f, 1e-2f);
    EXPECT_NEAR(turned.z, 0.5f, 1e-3f);

    (void)pad->Update(0.0f);
    queue.Reset();
    manager->BroadcastCode(Pad::kCodeRaise);
    EXPECT_EQ(lightFades(EffectPackageCommand::kFadeInKey), Pad::kLightCount);
    // Already on: the doors' close switches nothing on again.
    queue.Reset();
    manager->BroadcastCode(Pad::kCodeCloseDoors);
    EXPECT_EQ(lightFades(EffectPackageCommand::kFadeInKey), 0);
    RunEvents(5000);
    EXPECT_EQ(lightFades(EffectPackageCommand::kFadeOutKey), Pad::kLightCount);
}

// The sample content's pad lights: its package gives the pad all eight,
// each an effect that stays lit until faded out.
TEST_F(OrbitalShuttlePadTest, TheSamplePackageGivesThePadItsEightLights) {
    std::string lines;
    for (const auto& [name, text] : samplecontent::VehicleEffectScripts()) {
        lines += text;
    }
    lines += samplecontent::ShuttlePadEffectPackageText();
    ASSERT_TRUE(Engine().ExecuteCommands(lines.c_str()));
    Pad* pad = MakePad("lit_shuttle_pad", 31);
    ASSERT_NE(pad, nullptr);
    const engine3d::E3DHandle package = pad->GetEffectPackage(0);
    ASSERT_FALSE(package.IsNull());
    for (int i = 1; i <= Pad::kLightCount; ++i) {
        const std::string name = "lights" + std::to_string(i);
        const int32_t index = Engine().GetEffectIndex(package, InternName(name.c_str()));
        ASSERT_GE(index, 0) << name;
        EXPECT_TRUE(Engine().IsInfinite(package, index)) << name;
    }
}

}  // namespace
