// A soldier's teleport arrival: the "teleporting" effect of the arrival's
// effect package fades in for its seconds and out with its end, on the
// sample content's soldier body whose package carries the effect.
#include <string>
#include <vector>

#include "AvatarTestSupport.h"
#include "knclient/engine/ClientSettings.h"
#include "samplecontent/SampleContent.h"

namespace {

using avatartest::AvatarFixture;

// Drives a soldier's teleport from start to end and reads the effect fades it leaves in the
// fixture's command queue. The constructor gives the engine a small effect package; a test then
// calls Teleport on the shared game object, moves the clock with Advance so that the timed events
// run, and collects the fades with TakeFades. TakeFades empties the queue, so its order among the
// other calls decides which step a fade is counted for.
class AvatarTeleportTest : public AvatarFixture {
protected:
    AvatarTeleportTest() : AvatarFixture({}, {}, {}, samplecontent::SoldierMeshFiles()) {
        EXPECT_TRUE(Engine().ExecuteCommands(
            "ef_begin arrival_fx\nef_end\n"
            "efp_begin aumlite\nefp_effect teleporting arrival_fx\nefp_effect jump arrival_fx\n"
            "efp_end\n"));
    }
    void Advance(uint32_t ms) {
        clock.Advance(ms);
        manager->GetTimedEventManager()->Update(clock.Now());
    }
    // The effects of the soldier's first package faded since the last call:
    // "+name" in, "-name" out.
    std::vector<std::string> TakeFades(const ClientAvatar& soldier) {
        // A command carries just an effect index, so both known names are looked up in the
        // soldier's own package and compared with it. Fades of another soldier's package are
        // skipped by the record. Because "jump" is looked up too, a result of exactly
        // "+teleporting" also shows that the package's other effect stayed out.
        std::vector<std::string> fades;
        const engine3d::E3DHandle package = soldier.GetEffectPackage(0);
        for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
            const EffectPackageCommand& c = queue.GetCommand(i);
            if (c.package.record != package.record ||
                (c.kind != EffectPackageCommand::kFadeInEffect &&
                 c.kind != EffectPackageCommand::kFadeOutEffect)) {
                continue;
            }
            for (const char* name : {"teleporting", "jump"}) {
                if (Engine().GetEffectIndex(package, InternName(name)) == c.index) {
                    fades.push_back((c.kind == EffectPackageCommand::kFadeInEffect ? "+" : "-") +
                                    std::string(name));
                }
            }
        }
        queue.Reset();
        return fades;
    }
};

TEST_F(AvatarTeleportTest, AnArrivalFadesItsEffectInForItsSecondsAndOutAtItsEnd) {
    ClientSettings& settings = ClientSettings::Get();
    // The settings are shared by the whole process, so the flags are kept here and put back at the
    // end.
    const uint32_t stateWas = settings.stateFlags;
    settings.stateFlags &= ~ClientSettings::kStateTeleportView;
    ClientAvatar* player = MakeSoldier(760);
    ClientAvatar* other = MakeSoldier(761);
    ASSERT_TRUE(player != nullptr && other != nullptr);
    ASSERT_FALSE(player->GetEffectPackage(0).IsNull()) << "the body has its effect package";
    player->GetFlags().Set(ClientObjectFlags::kPlayerObject);
    game->SetPlayerObject(player->GetGameObject(), 0, 0);
    for (ClientAvatar* soldier : {player, other}) {
        const bool own = soldier == player;
        queue.Reset();
        soldier->GetGameObject()->Teleport(0, Vector3d(4, 5, 6), 2);
        EXPECT_EQ(TakeFades(*soldier), std::vector<std::string>{"+teleporting"});
        // The view bit belongs to the session's player: the other soldier's arrival shows the
        // effect but leaves the bit clear.
        EXPECT_EQ((settings.stateFlags & ClientSettings::kStateTeleportView) != 0, own);
        Advance(1999);
        EXPECT_TRUE(TakeFades(*soldier).empty()) << "the arrival lasts its two seconds";
        Advance(1);
        EXPECT_FALSE(soldier->GetGameObject()->TestFlag(GameObject::kFlagTeleporting));
        EXPECT_EQ(TakeFades(*soldier), std::vector<std::string>{"-teleporting"});
        EXPECT_EQ(settings.stateFlags & ClientSettings::kStateTeleportView, 0u);
    }
    // A package the body lacks shows nothing and ends quietly.
    player->GetGameObject()->Teleport(3, Vector3d(), 1);
    Advance(1000);
    EXPECT_TRUE(TakeFades(*player).empty());
    EXPECT_FALSE(player->GetGameObject()->TestFlag(GameObject::kFlagTeleporting));
    settings.stateFlags = stateWas;
}

}  // namespace
