// Teleport pads over the client-object fixture: phase effects from the
// engine's own effect package lines, the "router_telepad" package with clips
// of our animation writer, the session's timed events on the injected clock
// and the frame's queue.
#include <memory>
#include <string>
#include <vector>

#include "MapObjectTestSupport.h"
#include "game_engine/Engine3d.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/AnimationTestSupport.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/buildings/ClientTeleportPad.h"
#include "knobjects/shared/buildings/pads/TeleportPad.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "support/NoticeCounter.h"

namespace {

using PadCodeCounter = testsupport::NoticeCounter;

// Takes a teleport pad through its deploy, charge and active phases and watches the effects it
// fades, the sounds it queues and the animation it played last. Time passes only through Advance,
// which moves the clock and then runs the timed events, so a test can stop one millisecond before
// a deadline. The effect package, the clip pack and the animation package are set up in the
// constructor, before a pad is made.
class TeleportPadTest : public mapobjtest::MapObjectFixture {
protected:
    TeleportPadTest()
        : MapObjectFixture({
              {"telepad",
               {{"type", "teleport_pad"},
                {"meshsequence", "tank_mesh"},
                {"ambient_sound", "pad_hum.wav"},
                {"soundkey_teleport_away", "pad_away.wav 0.7 40"},
                {"soundkey_teleport_in", "pad_in.wav 0.6 35"},
                {"soundkey_activate", "pad_ready.wav 0.9 50"}}},
          }) {
        // The effect package is named after the record's meshsequence, tank_mesh. All five entries
        // use the same effect, pad_fx, so a fade can be told from another only by its index in the
        // package, and TakeFades relies on that.
        EXPECT_TRUE(Engine().ExecuteCommands(
            "ef_begin pad_fx\nef_end\n"
            "efp_begin tank_mesh\nefp_effect deploy pad_fx\nefp_effect charge pad_fx\n"
            "efp_effect active_au pad_fx\nefp_effect active_ol pad_fx\n"
            "efp_effect active_zu pad_fx\nefp_end\n"));
        links.files = &files;
        links.contentRoot = folder.Path();
        links.writableFolder = folder.Path();
        std::vector<animwriter::PackAnimation> clips;
        for (const char* name : {"deploy", "charge", "active"}) {
            clips.push_back(engine3d::test::OneBone(name, 0, "Bip01_Spine"));
        }
        animwriter::WriteAnimationPack(folder.Join("telepad.ubr"), clips);
        animations = std::make_unique<engine3d::AnimationFactory>(links);
        animations->OpenPack(InternName("telepad"), 0);
        engine3d::AnimationPackageFactory& packages = *Engine().GetAnimationPackageFactory();
        // The animation package is called router_telepad, although the record is telepad and the
        // pack file is telepad.ubr. It must match the name that GetAnimationPackageName returns.
        const char* begin[] = {"ap_begin", "router_telepad"};
        packages.HandleToken(0, 2, begin);
        for (const char* name : {"deploy", "charge", "active"}) {
            const char* add[] = {"ap_add", name, name, "false", "0", "play_once", "1.0"};
            packages.HandleToken(1, 7, add);
        }
        const char* end[] = {"ap_end"};
        packages.HandleToken(3, 1, end);
    }
    ~TeleportPadTest() override {
        // The engine's instances hold clips of the animation cache.
        manager->Reset();
        manager->ProcessFrame();
    }

    // The empire is set after creation and selects which of the active effects the pad uses. The
    // default position matters to the sound checks, which expect x to be 5. Null is returned after
    // a recorded failure.
    ClientTeleportPad* MakePad(uint16_t guid, int32_t empire = 0,
                               const Vector3d& at = Vector3d(5, 6, 7)) {
        GameObject* object = Make("telepad", guid, at);
        EXPECT_NE(object, nullptr);
        if (object == nullptr) {
            return nullptr;
        }
        object->SetEmpire(empire);
        auto* pad = dynamic_cast<ClientTeleportPad*>(Client(object));
        EXPECT_NE(pad, nullptr);
        queue.Reset();
        return pad;
    }
    void Advance(uint32_t ms) {
        // The clock has to move first, because the events are run against its new time. A large
        // step can make several events due in one Update.
        clock.Advance(ms);
        manager->GetTimedEventManager()->Update(clock.Now());
    }
    // The effects faded since the last call: "+name" in, "-name" out.
    std::vector<std::string> TakeFades(const ClientTeleportPad& pad) {
        std::vector<std::string> fades;
        const engine3d::E3DHandle package = pad.GetEffectPackage(0);
        for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
            const EffectPackageCommand& c = queue.GetCommand(i);
            // The queue is shared, so commands for other packages and of other kinds are passed
            // over. The rest keep their queue order, which the tests compare exactly.
            if (c.package.record != package.record ||
                (c.kind != EffectPackageCommand::kFadeInEffect &&
                 c.kind != EffectPackageCommand::kFadeOutEffect)) {
                continue;
            }
            for (const char* name : {"deploy", "charge", "active_au", "active_ol", "active_zu"}) {
                if (Engine().GetEffectIndex(package, InternName(name)) == c.index) {
                    fades.push_back((c.kind == EffectPackageCommand::kFadeInEffect ? "+" : "-") +
                                    std::string(name));
                }
            }
        }
        // This empties the sounds and creations too, not just the fades.
        queue.Reset();
        return fades;
    }
    std::vector<std::string> TakeSounds() {
        std::vector<std::string> sounds;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            sounds.push_back(queue.GetSound(i).name.c_str());
        }
        // The queue is not reset here, unlike in TakeFades. A test can go on to read the volume,
        // range and position of the same sound, and then has to reset the queue itself.
        return sounds;
    }
    static std::string Last(const ClientTeleportPad& pad) {
        return pad.GetAnimationSystem()->GetLastAnimation().c_str();
    }

    TempFolder folder;
    engine3d::test::FolderFiles files{folder};
    engine3d::AnimationFactoryLinks links;
    std::unique_ptr<engine3d::AnimationFactory> animations;
};

TEST_F(TeleportPadTest, OfflineDeploymentRunsChargeAndTheServersTimerItself) {
    // The offline bit is set before the pad deploys, because deploying is what schedules the
    // activation and its sound in place of the server.
    game->SetStateBit(SessionFace::kBitOffline, true);
    ClientTeleportPad* pad = MakePad(400, 1);
    ASSERT_NE(pad, nullptr);
    ASSERT_FALSE(pad->GetEffectPackage(0).IsNull());
    GameObject& shared = *pad->GetGameObject();
    EXPECT_TRUE(pad->GetAmbientSound().IsNull()) << "an undeployed pad is silent";
    ASSERT_TRUE(pad->HandleAction(ClientTeleportPad::kActionDeploy));
    ASSERT_TRUE(shared.TestFlag(GameObject::kFlag18));
    // Entering a phase fades its effect in and the other two out. Empire 1 has active_ol as its
    // active effect, hence that name in the list.
    EXPECT_EQ(TakeFades(*pad), (std::vector<std::string>{"+deploy", "-charge", "-active_ol"}));
    EXPECT_EQ(Last(*pad), "deploy");
    const float deploy = pad->GetAnimationSystem()->GetDuration(InternName("deploy"));
    ASSERT_GT(deploy, 0.0f);
    ASSERT_NE(pad->GetActivateEvent(), nullptr);
    ASSERT_NE(pad->GetActivateSoundEvent(), nullptr);
    // Charging starts after 1.1 times the length of the deploy clip, cut to whole milliseconds. A
    // clip of one second would give 1100.
    const auto charge = static_cast<uint32_t>(1.1f * deploy * 1000.0f);
    Advance(charge - 1);
    EXPECT_TRUE(TakeFades(*pad).empty());
    Advance(1);
    EXPECT_EQ(TakeFades(*pad), (std::vector<std::string>{"-deploy", "+charge", "-active_ol"}));
    EXPECT_EQ(Last(*pad), "charge");
    // The activation sound ten seconds before the pad goes active.
    Advance(ClientTeleportPad::kActivateDelayMs - ClientTeleportPad::kActivateWarningMs - charge -
            1);
    // The steps since deployment add up to kActivateDelayMs - kActivateWarningMs - 1, because the
    // charge time already spent was subtracted. One more millisecond makes the sound due.
    EXPECT_TRUE(TakeSounds().empty());
    Advance(1);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"pad_ready.wav"});
    // The volume and range come from the record's soundkey_activate line, "pad_ready.wav 0.9 50".
    EXPECT_FLOAT_EQ(queue.GetSound(0).volume, 0.9f);
    EXPECT_FLOAT_EQ(queue.GetSound(0).range, 50.0f);
    EXPECT_EQ(queue.GetSound(0).playFlags, 1u);
    EXPECT_FLOAT_EQ(queue.GetSound(0).position.x, 5.0f);
    queue.Reset();
    PadCodeCounter active(shared, TeleportPad_ActiveChanged);
    Advance(ClientTeleportPad::kActivateWarningMs - 1);
    EXPECT_FALSE(shared.TestFlag(GameObject::kFlag19));
    Advance(1);
    EXPECT_TRUE(shared.TestFlag(GameObject::kFlag19));
    EXPECT_EQ(active.count, 1);
    EXPECT_EQ(Last(*pad), "active");
    // Activation runs through the earlier phases again in one go: three fades for deploy, three
    // for charge, then deploy and charge out. Nothing is left showing at this point, since the
    // empire's effect follows only after kEmpireEffectDelayMs.
    EXPECT_EQ(TakeFades(*pad),
              (std::vector<std::string>{"+deploy", "-charge", "-active_ol", "-deploy", "+charge",
                                        "-active_ol", "-deploy", "-charge"}));
    EXPECT_FALSE(pad->GetAmbientSound().IsNull()) << "a deployed pad hums";
    Advance(ClientTeleportPad::kEmpireEffectDelayMs - 1);
    EXPECT_TRUE(TakeFades(*pad).empty());
    Advance(1);
    EXPECT_EQ(TakeFades(*pad), std::vector<std::string>{"+active_ol"});
    // Nothing more is pending.
    Advance(120000);
    EXPECT_EQ(active.count, 1);
    EXPECT_TRUE(TakeFades(*pad).empty());
}

TEST_F(TeleportPadTest, OnlineDeploymentWaitsForTheServer) {
    game->SetStateBit(SessionFace::kBitOffline, false);
    ClientTeleportPad* pad = MakePad(401);
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->HandleAction(ClientTeleportPad::kActionDeploy));
    // Online, no activation events are scheduled. The change from deploy to charge is still timed
    // by the pad itself, as the fades below show, but flag 19 stays clear until an activation
    // arrives. The pad has the default empire 0, hence active_au.
    EXPECT_EQ(pad->GetActivateEvent(), nullptr);
    EXPECT_EQ(pad->GetActivateSoundEvent(), nullptr);
    Advance(120000);
    EXPECT_FALSE(pad->GetGameObject()->TestFlag(GameObject::kFlag19));
    EXPECT_EQ(TakeFades(*pad), (std::vector<std::string>{"+deploy", "-charge", "-active_au",
                                                         "-deploy", "+charge", "-active_au"}));
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(TeleportPadTest, TheServersActivationDropsTheOfflineTimers) {
    game->SetStateBit(SessionFace::kBitOffline, true);
    ClientTeleportPad* pad = MakePad(402, 3);
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->HandleAction(ClientTeleportPad::kActionDeploy));
    queue.Reset();
    // The activation arrives while the offline events are still pending, and it has to cancel
    // them. The fades are the same eight as on the timed path, even though no time has passed
    // since deployment and the charge phase was never reached.
    ASSERT_TRUE(pad->HandleAction(ClientTeleportPad::kActionActivate));
    EXPECT_EQ(pad->GetActivateEvent(), nullptr);
    EXPECT_EQ(Last(*pad), "active");
    EXPECT_EQ(TakeFades(*pad),
              (std::vector<std::string>{"+deploy", "-charge", "-active_zu", "-deploy", "+charge",
                                        "-active_zu", "-deploy", "-charge"}));
    Advance(ClientTeleportPad::kEmpireEffectDelayMs);
    EXPECT_EQ(TakeFades(*pad), std::vector<std::string>{"+active_zu"}) << "a neutral pad";
    // Neither the charge, nor the activation sound, nor a second activation.
    Advance(120000);
    EXPECT_TRUE(TakeFades(*pad).empty());
    EXPECT_TRUE(TakeSounds().empty());
    // Taken down: every phase effect goes.
    ASSERT_TRUE(pad->HandleAction(ClientTeleportPad::kActionDeactivate));
    EXPECT_TRUE(TakeFades(*pad).empty()) << "clearing bit 19 shows nothing";
    // Destroying the pad fades out all three phase effects with none fading in, unlike the
    // deactivation before it.
    pad->GetGameObject()->SetHealth(0.0f);
    EXPECT_EQ(TakeFades(*pad), (std::vector<std::string>{"-deploy", "-charge", "-active_zu"}));
}

TEST_F(TeleportPadTest, ACarriedPadShowsNoPhasesAndCuesAtItsCarrier) {
    GameObject* carrier = Make("crate", 410, Vector3d(100, 200, 300));
    ClientTeleportPad* pad = MakePad(411);
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(pad, nullptr);
    // Being a child of another object is what gives the pad a container. The queue is emptied
    // afterwards, so only the phase changes and cues below are seen.
    carrier->AddChild(pad->GetGameObject(), 0);
    ASSERT_TRUE(pad->HasContainer());
    queue.Reset();
    pad->SetPadState(ClientTeleportPad::kDeploy, false);
    pad->SetPadState(ClientTeleportPad::kAllOut, false);
    EXPECT_TRUE(TakeFades(*pad).empty());
    ASSERT_TRUE(pad->HandleAction(ClientTeleportPad::kActionTeleportAway));
    ASSERT_EQ(queue.GetSoundCount(), 1u);
    EXPECT_EQ(std::string(queue.GetSound(0).name.c_str()), "pad_away.wav");
    // The pad was made at (5, 6, 7), so y = 200 here and z = 300 below can come only from the
    // carrier at (100, 200, 300).
    EXPECT_FLOAT_EQ(queue.GetSound(0).position.y, 200.0f);
    ASSERT_EQ(queue.GetCreationCount(), 1u);
    EXPECT_EQ(std::string(queue.GetCreation(0).name.c_str()), "router_teleport");
    EXPECT_FLOAT_EQ(queue.GetCreation(0).position.z, 300.0f);
    EXPECT_EQ(queue.GetCreation(0).flags, 1u);
    queue.Reset();
    // Set down, the pad's own effect at its own place.
    pad->GetGameObject()->RemoveFromParent();
    ASSERT_FALSE(pad->HasContainer());
    pad->GetGameObject()->SetPosition(Vector3d(1, 2, 3));
    ASSERT_TRUE(pad->HandleAction(ClientTeleportPad::kActionTeleportIn));
    ASSERT_EQ(queue.GetSoundCount(), 1u);
    EXPECT_EQ(std::string(queue.GetSound(0).name.c_str()), "pad_in.wav");
    ASSERT_EQ(queue.GetCreationCount(), 1u);
    EXPECT_EQ(std::string(queue.GetCreation(0).name.c_str()), "router_telepad_teleportation");
    EXPECT_FLOAT_EQ(queue.GetCreation(0).position.x, 1.0f);
}

TEST_F(TeleportPadTest, TheLinkAttributeAndTheEmpireEffects) {
    ClientTeleportPad* pad = MakePad(420);
    GameObject* router = Make("crate", 421);
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(router, nullptr);
    // Only the low 16 bits of the attribute name the object. 0x70000 + 421 is 459173, and its low
    // 16 bits are 421, the guid of the crate made above.
    ASSERT_TRUE(pad->SetAttribute(ClientTeleportPad::kLinkAttribute, 0x70000 + 421));
    EXPECT_EQ(pad->GetGameObject()->GetLinkedObject(), router);
    // Empires 0 and 1 have their own effects. The other values tried, -1 among them, get
    // active_zu, so an empire outside the usual range still yields a name.
    const std::pair<int32_t, const char*> rows[] = {
        {0, "active_au"}, {1, "active_ol"}, {2, "active_zu"}, {3, "active_zu"}, {-1, "active_zu"}};
    for (const auto& [empire, name] : rows) {
        EXPECT_EQ(std::string(ClientTeleportPad::EmpireEffectName(empire).c_str()), name);
    }
    EXPECT_TRUE(pad->StaysIndexedWhenAttached());
    EXPECT_EQ(std::string(pad->GetAnimationPackageName().c_str()), "router_telepad");
}

}  // namespace
