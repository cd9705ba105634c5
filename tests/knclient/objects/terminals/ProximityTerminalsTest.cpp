// The terminals that work on whoever stands near them: the server's use
// flag through the session, the "active" key, the start and stop sounds in
// the frame's queue, the loop on a real sound system over a null device, and
// the repair terminal's count and delayed fade-in on the session's timers.
#include <memory>
#include <string>
#include <vector>

#include "../MapObjectTestSupport.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/objects/ClientFamilyLink.h"
#include "knclient/objects/terminals/ClientProximityTerminals.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"

using mapobjtest::MapObjectFixture;

namespace {

gametest::ObjectRecord Record(const char* name, const char* type) {
    return {name,
            {{"type", type},
             {"soundkey_activate", "term_on.wav 1 40"},
             {"soundkey_active", "term_loop.wav 0.5 30"},
             {"soundkey_deactivate", "term_off.wav 1 40"}}};
}

class ProximityTerminalsTest : public MapObjectFixture {
protected:
    ProximityTerminalsTest()
        : MapObjectFixture({Record("medic", "medical_terminal"),
                            Record("recharger", "recharge_terminal"),
                            Record("repairer", "repair_terminal")}) {
        // The loop binds only to a sample the banks hold.
        soundwriter::BankWriter bank;
        bank.Add("term_loop.wav", soundwriter::MakeFill(44100, 0));
        EXPECT_TRUE(bank.Write(content.Path() + "/3dsounds"));
        sound = std::make_unique<SoundSystem>(std::make_unique<platform::sound::NullAudioDevice>(),
                                              content.Path());
        EXPECT_TRUE(
            sound->SelectProvider(platform::sound::kFallbackProviderName, "3dsounds", false));
        manager->GetServices().sound = sound.get();
        game->SetClientObjects(&link);
    }
    ~ProximityTerminalsTest() override { manager->GetServices().sound = nullptr; }

    template <class T>
    T* Make(const char* type, uint16_t guid, bool meshState) {
        if (meshState) {
            BindMeshState(guid);
        }
        GameObject* object = MapObjectFixture::Make(type, guid);
        EXPECT_NE(object, nullptr) << type;
        auto* client = dynamic_cast<T*>(Client(object));
        EXPECT_NE(client, nullptr) << type;
        object->SetActive(true);
        actions->shared.calls.clear();
        return client;
    }
    // The server's word through the session.
    void Use(uint16_t terminal, bool on) {
        game->OnReceive(ProximityTerminalUseMessage(70, terminal, on ? 1 : 0));
    }
    std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            names.emplace_back(queue.GetSound(i).name.c_str());
        }
        return names;
    }
    void Advance(uint32_t ms) {
        clock.Advance(ms);
        game->GetTimedEvents()->Update(clock.Now());
    }
    void Clear() {
        actions->shared.calls.clear();
        queue.Reset();
    }

    std::unique_ptr<SoundSystem> sound;
    ClientFamilyLink link;
};

TEST_F(ProximityTerminalsTest, TheServersUseFlagFadesTheKeyPlaysOnceAndLoops) {
    auto* medic = Make<ClientMedicalTerminal>("medic", 60, true);
    ASSERT_NE(medic, nullptr);
    Use(60, true);
    EXPECT_TRUE(medic->IsInUse());
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{"- FadeInKey active"}));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"term_on.wav"}));
    ASSERT_NE(medic->GetLoopSound(), nullptr);
    EXPECT_STREQ(medic->GetLoopSound()->GetName().c_str(), "term_loop.wav");
    EXPECT_TRUE(medic->TestFlag(ClientObjectFlags::kClockRegistered));
    // The same flag again changes nothing.
    Clear();
    Use(60, true);
    EXPECT_TRUE(StateCalls().empty());
    EXPECT_TRUE(Sounds().empty());
    Use(60, false);
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{"- FadeOutKey active"}));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"term_off.wav"}));
    EXPECT_EQ(medic->GetLoopSound(), nullptr);
    EXPECT_FALSE(medic->TestFlag(ClientObjectFlags::kClockRegistered));
}

TEST_F(ProximityTerminalsTest, WithoutAMeshStateOnlyTheRechargeTerminalPlays) {
    auto* medic = Make<ClientMedicalTerminal>("medic", 60, false);
    auto* recharger = Make<ClientAncientWeaponRechargeTerminal>("recharger", 61, false);
    ASSERT_NE(medic, nullptr);
    ASSERT_NE(recharger, nullptr);
    Use(60, true);
    EXPECT_TRUE(medic->IsInUse());
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(medic->GetLoopSound(), nullptr);
    Use(61, true);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"term_on.wav"}));
    ASSERT_NE(recharger->GetLoopSound(), nullptr);
    Use(61, false);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"term_on.wav", "term_off.wav"}));
    EXPECT_EQ(recharger->GetLoopSound(), nullptr);
}

TEST_F(ProximityTerminalsTest, RepairExpandsOnceRetractsAtZeroAndFadesInAfterASecond) {
    auto* repair = Make<ClientRepairTerminal>("repairer", 60, true);
    ASSERT_NE(repair, nullptr);
    GameObject* object = repair->GetGameObject();
    GameObjectMessage notice(Terminal_ProximityUseChanged, object);
    // Two users: the second start changes nothing visible.
    repair->SetInUse(true);
    repair->Notify(&notice);
    EXPECT_EQ(repair->GetInUseCount(), 2);
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{"- TriggerAnimation expand"}));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"term_on.wav"}));
    EXPECT_EQ(repair->GetUseState(),
              ClientRepairTerminal::kExpanded | ClientRepairTerminal::kLoopAllowed);
    Advance(1000);
    EXPECT_EQ(StateCalls(),
              (std::vector<std::string>{"- TriggerAnimation expand", "- FadeInKey active"}));
    EXPECT_FALSE(repair->HasPendingFadeIn());
    // One stop leaves it expanded; the second retracts and fades out.
    Clear();
    repair->SetInUse(false);
    EXPECT_EQ(repair->GetInUseCount(), 1);
    EXPECT_TRUE(StateCalls().empty());
    repair->Notify(&notice);
    EXPECT_EQ(repair->GetInUseCount(), 0);
    EXPECT_EQ(StateCalls(),
              (std::vector<std::string>{"- TriggerAnimation retract", "- FadeOutKey active"}));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"term_off.wav"}));
    EXPECT_EQ(repair->GetUseState(), 0);
    // A further stop notice does not drive the count below zero.
    repair->Notify(&notice);
    EXPECT_EQ(repair->GetInUseCount(), 0);
}

TEST_F(ProximityTerminalsTest, AStopWithinASecondCancelsThePendingFadeIn) {
    auto* repair = Make<ClientRepairTerminal>("repairer", 60, true);
    ASSERT_NE(repair, nullptr);
    Use(60, true);
    EXPECT_TRUE(repair->HasPendingFadeIn());
    Advance(500);
    Use(60, false);
    EXPECT_FALSE(repair->HasPendingFadeIn());
    Advance(1000);
    // "active" was never faded in, so it is not faded out either.
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{"- TriggerAnimation expand",
                                                      "- TriggerAnimation retract"}));
}

}  // namespace
