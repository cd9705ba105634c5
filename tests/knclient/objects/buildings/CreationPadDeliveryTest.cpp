// The creation pad's delivery: a vehicle added to the pad, the bay's sound
// and notices, the server's close, the vehicle's fade and the pad's own
// close while the developer switch is on.
#include <memory>
#include <string>
#include <vector>

#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/AnimationSystem.h"
#include "game_engine/animation/AnimationTestSupport.h"
#include "game_engine/animation/MeshControl.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/WireTrianglePool.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/MapObjectTestSupport.h"
#include "knclient/objects/buildings/ClientVehicleCreationPad.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knclient/sound/SoundRequest.h"
#include "knobjects/shared/buildings/pads/VehicleCreationPad.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "support/ObjectTestFixture.h"

using mapobjtest::MapObjectFixture;

namespace {

class CreationPadDeliveryTest : public MapObjectFixture {
protected:
    CreationPadDeliveryTest()
        : MapObjectFixture({
              {"jeep", {{"type", "vehicle"}, {"meshsequence", "tank_mesh"}}},
              {"pad",
               {{"type", "vehicle_creation_pad"},
                {"meshsequence", "crate_mesh"},
                {"animattachbonename", "Bip01_Spine"},
                {"animname_open", "no_such_open"},
                {"active_effect", "pad_glow"},
                {"child_fadein_rate", "0.2"}}},
              {"local_pad",
               {{"type", "vehicle_creation_pad"}, {"server_triggers_close_anim", "false"}}},
              {"bare_pad", {{"type", "vehicle_creation_pad"}}},
              gametest::AvatarRecord(),
              {"debug_pad",
               {{"type", "vehicle_creation_pad"},
                {"kill_extents_x", "8"},
                {"kill_extents_y", "6"},
                {"vehiclepadcleanupradiusXY", "10"},
                {"vehiclepadcleanupheight", "5"}}},
              // Pads whose package holds real clips of our animation writer:
              // the open clip runs 3 s against the pad's 2 s open time.
              {"clip_pad",
               {{"type", "vehicle_creation_pad"},
                {"meshsequence", "crate_mesh"},
                {"animattachbonename", "Bip01_Spine"},
                {"desired_anim_open_duration", "2.0"},
                {"animname_open", "pad_open"},
                {"activeanim_name", "pad_active"},
                {"active_effect", "pad_glow"},
                {"child_fadein_rate", "0.2"}}},
              {"blink_pad",
               {{"type", "vehicle_creation_pad"},
                {"meshsequence", "crate_mesh"},
                {"animattachbonename", "Bip01_Spine"},
                {"animname_open", "pad_open"},
                {"animname_close", "pad_close"},
                {"activeanim_name", "pad_blink"},
                {"server_triggers_close_anim", "false"}}},
          }) {
        (void)manager->AddCodeObserver(&watcher, Door_Opened);
        (void)manager->AddCodeObserver(&watcher, Door_Closed);
    }
    ~CreationPadDeliveryTest() override {
        manager->RemoveCodeObserver(&watcher, Door_Opened);
        manager->RemoveCodeObserver(&watcher, Door_Closed);
    }

    ClientVehicleCreationPad* MakePad(const char* type, uint16_t guid,
                                      const Vector3d& at = Vector3d()) {
        return dynamic_cast<ClientVehicleCreationPad*>(Client(Make(type, guid, at)));
    }
    size_t PadSounds() const {
        size_t count = 0;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            count += queue.GetSound(i).name == StringRef(ClientVehicleCreationPad::kActivateSound);
        }
        return count;
    }

    objtest::RecordingObserver watcher;
};

TEST_F(CreationPadDeliveryTest, AVehicleAddedToThePadOpensTheBayWithItsSoundEvenWhenRefused) {
    Package("pad");
    BindMeshState(30, "crate_mesh");
    ClientVehicleCreationPad* pad = MakePad("pad", 30, Vector3d(3, 4, 0));
    ASSERT_NE(pad, nullptr);
    ASSERT_FALSE(pad->GetAnimationSystem().IsNull());
    GameObject* jeep = Make("jeep", 31);
    ASSERT_NE(jeep, nullptr);

    pad->GetGameObject()->AddChild(jeep, 0);
    // The engine has no open animation: the sound plays, no 219 follows.
    EXPECT_TRUE(pad->IsPlayed(ClientVehicleCreationPad::kOpen));
    ASSERT_EQ(PadSounds(), 1u);
    const SoundRequest& sound = queue.GetSound(queue.GetSoundCount() - 1);
    EXPECT_FLOAT_EQ(sound.range, 50.0f);
    EXPECT_EQ(sound.playFlags, 65u);
    EXPECT_FLOAT_EQ(sound.position.y, 4.0f);
    EXPECT_EQ(watcher.Count(Door_Opened), 0);
    // With an active effect the vehicle waits invisible for the active phase.
    EXPECT_FLOAT_EQ(Client(jeep)->GetAlphaScale(), 0.0f);
    EXPECT_FLOAT_EQ(pad->GetFadeProgress(), 0.0f);
    EXPECT_FLOAT_EQ(pad->GetActiveDuration(), ClientVehicleCreationPad::kNoActivePhase);

    // Marked played, the open animation does not play or sound again.
    EXPECT_FALSE(pad->PlayAnimationOnce(ClientVehicleCreationPad::kOpen, 0.0f, 1.0f));
    EXPECT_EQ(PadSounds(), 1u);

    // The vehicle leaves the pad: full alpha again.
    pad->GetGameObject()->RemoveChild(jeep);
    EXPECT_FLOAT_EQ(Client(jeep)->GetAlphaScale(), 1.0f);
    EXPECT_FLOAT_EQ(pad->GetFadeProgress(), 1.0f);
}

TEST_F(CreationPadDeliveryTest, APadWithoutAnAnimationSystemPlaysNothing) {
    ClientVehicleCreationPad* pad = MakePad("bare_pad", 32);
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->GetAnimationSystem().IsNull());
    GameObject* jeep = Make("jeep", 33);
    pad->GetGameObject()->AddChild(jeep, 0);
    EXPECT_FALSE(pad->IsPlayed(ClientVehicleCreationPad::kOpen));
    EXPECT_EQ(PadSounds(), 0u);
    EXPECT_EQ(watcher.Count(Door_Opened), 0);
    EXPECT_FLOAT_EQ(pad->GetFadeProgress(), 1.0f) << "no active effect, no fade";
}

TEST_F(CreationPadDeliveryTest, TheServersCloseActsOnlyOnAPadItClosesAndIsAlwaysAnswered) {
    ClientVehicleCreationPad* server = MakePad("bare_pad", 34);
    ClientVehicleCreationPad* local = MakePad("local_pad", 35);
    ASSERT_NE(server, nullptr);
    ASSERT_NE(local, nullptr);
    EXPECT_NE(server->GetPadFlags() & ClientVehicleCreationPad::kServerCloses, 0u);
    EXPECT_EQ(local->GetPadFlags() & ClientVehicleCreationPad::kServerCloses, 0u);
    struct Row {
        ClientVehicleCreationPad* pad;
        bool closes;
    } rows[] = {{server, true}, {local, false}};
    for (const Row& row : rows) {
        EXPECT_TRUE(row.pad->HandleAction(ClientVehicleCreationPad::kActionClose));
        // Without animations the close shows only as its finishing event,
        // which a pad whose close was never asked for does not wait for.
        clock.Advance(3000);
        manager->GetTimedEventManager()->Update(clock.Now());
    }
    EXPECT_EQ(watcher.Count(Door_Closed), 0) << "no animation system, no 220";

    // A pad that closes itself goes from the open report straight to close.
    local->OnAnimationEvent(ClientVehicleCreationPad::kOpen);
    local->OnAnimationEvent(ClientVehicleCreationPad::kClose);
    EXPECT_FALSE(local->IsPlayed(ClientVehicleCreationPad::kClose)) << "the close re-arms";
}

TEST_F(CreationPadDeliveryTest, OfflineThePadClosesItselfOnceTheBayIsClear) {
    game->SetStateBit(SessionFace::kBitOffline, true);
    ClientVehicleCreationPad* pad = MakePad("bare_pad", 36, Vector3d(100, 100, 0));
    ASSERT_NE(pad, nullptr);
    GameObject* jeep = Make("jeep", 37);
    pad->GetGameObject()->AddChild(jeep, 0);
    EXPECT_EQ(pad->GetWatchedVehicle(), jeep) << "watched while the switch is on";
    EXPECT_FALSE(pad->IsAreaClear());

    // The open report without an active phase: the countdown starts.
    pad->OnAnimationEvent(ClientVehicleCreationPad::kOpen);
    EXPECT_EQ(pad->GetWatchedVehicle(), nullptr);
    EXPECT_FLOAT_EQ(pad->GetCloseCountdown(), 2.0f);
    EXPECT_EQ(pad->GetPadFlags() & ClientVehicleCreationPad::kCloseDone, 0u);

    // The delivered vehicle drives off the pad.
    pad->GetGameObject()->RemoveChild(jeep);
    jeep->SetPosition(Vector3d(200, 200, 0));
    ASSERT_TRUE(pad->IsAreaClear());
    (void)pad->Update(1.0f);
    EXPECT_EQ(pad->GetPadFlags() & ClientVehicleCreationPad::kCloseDone, 0u);
    (void)pad->Update(1.0f);
    EXPECT_NE(pad->GetPadFlags() & ClientVehicleCreationPad::kCloseDone, 0u) << "closed";
    game->SetStateBit(SessionFace::kBitOffline, false);
}

TEST_F(CreationPadDeliveryTest, OfflineAVehicleStillOnTheBayPutsTheCloseOffByAnotherTwoSeconds) {
    game->SetStateBit(SessionFace::kBitOffline, true);
    ClientVehicleCreationPad* pad = MakePad("bare_pad", 38, Vector3d(100, 100, 0));
    ASSERT_NE(pad, nullptr);
    // The vehicle stands 3 units from the pad; the engine's search tree is
    // rebuilt by its own step.
    GameObject* jeep = Make("jeep", 39, Vector3d(103, 100, 0));
    ASSERT_NE(jeep, nullptr);
    pad->GetGameObject()->AddChild(jeep, 0);
    pad->OnAnimationEvent(ClientVehicleCreationPad::kOpen);
    pad->GetGameObject()->RemoveChild(jeep);
    (void)Engine().UpdateSearchAndPhysics(1.0f);
    ASSERT_FALSE(pad->IsAreaClear());
    const struct {
        float dt;
        float countdown;
    } steps[] = {{1.5f, 0.5f}, {0.5f, 2.0f}, {1.0f, 1.0f}};
    for (const auto& step : steps) {
        (void)pad->Update(step.dt);
        EXPECT_FLOAT_EQ(pad->GetCloseCountdown(), step.countdown);
        EXPECT_EQ(pad->GetPadFlags() & ClientVehicleCreationPad::kCloseDone, 0u);
    }
    // It drives off: the next time the countdown runs out the pad closes.
    ASSERT_TRUE(Engine().SetSpherePackPos(Client(jeep)->GetSpherePack(), Vector3d(200, 200, 0)));
    (void)Engine().UpdateSearchAndPhysics(1.0f);
    ASSERT_TRUE(pad->IsAreaClear());
    (void)pad->Update(1.0f);
    EXPECT_NE(pad->GetPadFlags() & ClientVehicleCreationPad::kCloseDone, 0u);
    game->SetStateBit(SessionFace::kBitOffline, false);
}

TEST_F(CreationPadDeliveryTest, TheFootprintIsLaidOutOnLoadAndTheDebugAreaBlinksAroundThePlayer) {
    ClientVehicleCreationPad* pad = MakePad("debug_pad", 44, Vector3d(50, 50, 0));
    ASSERT_NE(pad, nullptr);
    const auto* shared = static_cast<const VehicleCreationPad*>(pad->GetGameObject());
    EXPECT_FLOAT_EQ(shared->GetKillBoxCorners()[1].x, 0.0f) << "not before the map's objects";
    manager->BroadcastCode(Game_MapLoaded);
    EXPECT_FLOAT_EQ(shared->GetKillBoxCorners()[1].x, 54.0f);
    EXPECT_FLOAT_EQ(shared->GetKillBoxCorners()[1].y, 47.0f);
    EXPECT_FLOAT_EQ(shared->GetKillBoxCorners()[1].z, 2.0f) << "raised by the creation offset";

    using Pad = ClientVehicleCreationPad;
    engine3d::RenderCore& core = Engine().GetRenderCore();
    (void)pad->Update(0.1f);
    EXPECT_EQ(pad->GetPadFlags() & Pad::kDebugShown, 0u) << "the debug switch is off";
    // The switches are the client's own (its second debug word for the area,
    // "showskeleton" for the footprint); the engine's render-core word, whose
    // bits mean other things there, shows nothing.
    ClientSettings& settings = ClientSettings::Get();
    const uint32_t savedState = settings.stateFlags, savedOption = settings.optionFlags;
    core.SetDebugFlags(Pad::kDebugAreaBit | (1u << 18));
    (void)pad->Update(0.1f);
    EXPECT_EQ(pad->GetPadFlags() & Pad::kDebugShown, 0u) << "the engine's word";
    core.ClearDebugFlags(Pad::kDebugAreaBit | (1u << 18));
    settings.optionFlags |= Pad::kDebugAreaBit;
    (void)pad->Update(0.1f);
    EXPECT_NE(pad->GetPadFlags() & Pad::kDebugShown, 0u) << "no player: always shown";

    GameObject* avatar = Make("avatar", 45, Vector3d(55, 50, 0));
    ASSERT_NE(avatar, nullptr);
    game->SetPlayerObject(avatar, 0, 0);
    const struct {
        Vector3d at;
        float dt;
        bool shown;
    } steps[] = {
        {{55, 50, 0}, 0.3f, false},  // inside: the blink starts hidden
        {{55, 50, 0}, 0.3f, true},   // past half a second: shown
        {{55, 50, 0}, 0.5f, false},  // wrapped round
        {{55, 50, 8}, 0.1f, true},   // above the area: shown, the blink reset
        {{55, 50, 0}, 0.3f, false}, {{75, 50, 0}, 0.1f, true},  // beyond the area's radius
    };
    for (const auto& step : steps) {
        avatar->SetPosition(step.at);
        (void)pad->Update(step.dt);
        EXPECT_EQ((pad->GetPadFlags() & Pad::kDebugShown) != 0, step.shown)
            << step.at.x << " " << step.at.z;
    }
    // The view draws the area, and under the skeleton switch the footprint's
    // two triangles, into the engine's debug lines.
    const engine3d::WireTrianglePool& wires = core.GetWireTriangles();
    const auto drawn = [&] {
        const int32_t before = wires.GetActiveCount();
        pad->DebugDraw(ClientRenderContext());
        return wires.GetActiveCount() - before;
    };
    const int32_t area = drawn();
    EXPECT_GT(area, 0) << "the trigger box";
    const struct {
        uint32_t coreBits, stateBits;
        int32_t footprint;
    } rows[] = {
        {1u << 18, 0, 0},                             // the engine's word
        {0, ClientSettings::kStateShowSkeletons, 2},  // "showskeleton"
    };
    for (const auto& row : rows) {
        core.SetDebugFlags(row.coreBits);
        settings.stateFlags = savedState | row.stateBits;
        EXPECT_EQ(drawn(), area + row.footprint) << row.coreBits << " " << row.stateBits;
        core.ClearDebugFlags(row.coreBits);
    }
    settings.stateFlags = savedState;
    settings.optionFlags = savedOption;
    (void)pad->Update(0.1f);
    EXPECT_EQ(pad->GetPadFlags() & Pad::kDebugShown, 0u);
    game->SetPlayerObject(nullptr, 0, 0);
}

// The pads' packages hold clips of our animation writer: open 3 s, close
// and active 1 s, and a blink of 0.00005 s that counts as no active phase.
class ClipPadTest : public CreationPadDeliveryTest {
protected:
    void SetUp() override {
        links.files = &files;
        links.contentRoot = folder.Path();
        links.writableFolder = folder.Path();
        std::vector<animwriter::PackAnimation> clips;
        const struct {
            const char* name;
            float seconds;
        } lengths[] = {
            {"pad_open", 3.0f}, {"pad_close", 1.0f}, {"pad_active", 1.0f}, {"pad_blink", 0.00005f}};
        for (const auto& length : lengths) {
            animwriter::PackAnimation clip = engine3d::test::OneBone(length.name, 0, "Bip01_Spine");
            clip.duration = length.seconds;
            for (float& time : clip.tracks[0].positionKeys->times) {
                time *= length.seconds;
            }
            clips.push_back(clip);
        }
        animwriter::WriteAnimationPack(folder.Join("pads.ubr"), clips);
        animations = std::make_unique<engine3d::AnimationFactory>(links);
        animations->OpenPack(InternName("pads"), 0);
        engine3d::AnimationPackageFactory& packages = *Engine().GetAnimationPackageFactory();
        for (const char* package : {"clip_pad", "blink_pad"}) {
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
        // The engine's instances hold clips of the animation cache.
        manager->Reset();
        manager->ProcessFrame();
    }
    static const engine3d::AnimationSystem& System(const ClientVehicleCreationPad& pad) {
        return *static_cast<engine3d::AnimationSystem*>(pad.GetAnimationSystem().record->object);
    }
    static engine3d::MeshSequence* Sequence(const ClientGameObject& client) {
        const engine3d::E3DHandle handle = client.GetMeshSequence(0);
        return handle.IsNull() ? nullptr
                               : static_cast<engine3d::MeshSequence*>(handle.record->object);
    }

    TempFolder folder;
    engine3d::test::FolderFiles files{folder};
    engine3d::AnimationFactoryLinks links;
    std::unique_ptr<engine3d::AnimationFactory> animations;
};

TEST_F(ClipPadTest, AVehicleOnThePadOpensTheBayAtItsSpeedThenFadesInDuringTheActivePhase) {
    BindMeshState(40, "crate_mesh");
    ClientVehicleCreationPad* pad = MakePad("clip_pad", 40, Vector3d(3, 4, 0));
    ASSERT_NE(pad, nullptr);
    ASSERT_FALSE(pad->GetAnimationSystem().IsNull());
    EXPECT_FLOAT_EQ(pad->GetActiveDuration(), 1.0f);
    GameObject* jeep = Make("jeep", 41);
    ASSERT_NE(jeep, nullptr);

    pad->GetGameObject()->AddChild(jeep, 0);
    // Attached to the pad's own mesh, the open clip of 3 s played over the
    // pad's 2 s, the sound queued and the bay told.
    ASSERT_NE(Sequence(*Client(jeep)), nullptr);
    EXPECT_EQ(Sequence(*Client(jeep))->GetParent(), Sequence(*pad));
    ASSERT_NE(System(*pad).GetOneShot(), nullptr);
    EXPECT_FLOAT_EQ(System(*pad).GetOneShot()->GetSpeed(), 1.5f);
    EXPECT_EQ(PadSounds(), 1u);
    EXPECT_EQ(watcher.Count(Door_Opened), 1);
    // Invisible until the open animation reports.
    (void)pad->Update(1.0f);
    EXPECT_FLOAT_EQ(Client(jeep)->GetAlphaScale(), 0.0f);

    // The open reports: the active phase fades the vehicle in at 0.2 a
    // second, so it is whole after five seconds and stays so.
    pad->OnAnimationEvent(ClientVehicleCreationPad::kOpen);
    EXPECT_TRUE(pad->IsPlayed(ClientVehicleCreationPad::kActive));
    const struct {
        float dt;
        float alpha;
    } steps[] = {{2.5f, 0.5f}, {2.0f, 0.9f}, {0.5f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& step : steps) {
        (void)pad->Update(step.dt);
        EXPECT_NEAR(Client(jeep)->GetAlphaScale(), step.alpha, 1e-5f) << "after " << step.dt;
    }
    EXPECT_EQ(pad->GetPadFlags() & ClientVehicleCreationPad::kFading, 0u);
    // The server closes this pad: the active report waits for its action.
    pad->OnAnimationEvent(ClientVehicleCreationPad::kActive);
    EXPECT_FALSE(pad->IsPlayed(ClientVehicleCreationPad::kClose));
    EXPECT_EQ(watcher.Count(Door_Closed), 0);
}

TEST_F(ClipPadTest, AnActiveClipOfFiftyMicrosecondsIsNoActivePhaseSoTheOpenGoesStraightToClose) {
    BindMeshState(42, "crate_mesh");
    ClientVehicleCreationPad* pad = MakePad("blink_pad", 42);
    ASSERT_NE(pad, nullptr);
    ASSERT_FALSE(pad->GetAnimationSystem().IsNull());
    EXPECT_FLOAT_EQ(pad->GetActiveDuration(), ClientVehicleCreationPad::kNoActivePhase);
    GameObject* jeep = Make("jeep", 43);
    pad->GetGameObject()->AddChild(jeep, 0);
    ASSERT_EQ(watcher.Count(Door_Opened), 1);
    EXPECT_FLOAT_EQ(pad->GetFadeProgress(), 1.0f) << "no active effect, no fade";

    pad->OnAnimationEvent(ClientVehicleCreationPad::kOpen);
    EXPECT_FALSE(pad->IsPlayed(ClientVehicleCreationPad::kActive));
    EXPECT_TRUE(pad->IsPlayed(ClientVehicleCreationPad::kClose));
    EXPECT_EQ(watcher.Count(Door_Closed), 1);
    // The close reports: every mark re-arms for the next vehicle.
    pad->OnAnimationEvent(ClientVehicleCreationPad::kClose);
    for (int32_t index : {0, 1, 2}) {
        EXPECT_FALSE(pad->IsPlayed(index)) << index;
    }
}

}  // namespace
