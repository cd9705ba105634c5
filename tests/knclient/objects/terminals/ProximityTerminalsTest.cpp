// The terminals that work on whoever stands near them: the server's use
// flag through the session, the "active" key, the start and stop sounds in
// the frame's queue, the loop on a real sound system over a null device, and
// the repair terminal's count and delayed fade-in on the session's timers.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../MapObjectTestSupport.h"
#include "game_engine/SwapPackage.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/MeshItem.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/TerminalPort.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/objects/terminals/ClientPainTerminal.h"
#include "knclient/objects/terminals/ClientProximityTerminals.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/terminals/AncientWeaponRechargeTerminal.h"
#include "knobjects/shared/terminals/BFMTerminal.h"
#include "knobjects/shared/terminals/RearmTerminal.h"
#include "knobjects/shared/terminals/RepairTerminal.h"
#include "knobjects/shared/terminals/Terminal.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"

using mapobjtest::MapObjectFixture;

namespace {

gametest::ObjectRecord TerminalRecord(const char* name, const char* type) {
    return {name,
            {{"type", type},
             {"soundkey_activate", "term_on.wav 1 40"},
             {"soundkey_active", "term_loop.wav 0.5 30"},
             {"soundkey_deactivate", "term_off.wav 1 40"}}};
}

gametest::ObjectRecord PainRecord() {
    gametest::ObjectRecord record = TerminalRecord("pain", "pain_terminal");
    record.second.push_back({"pain_terminal_emits_low_level_damage", "true"});
    record.second.push_back({"soundkey_damage", "pain_buzz.wav 1 20"});
    record.second.push_back({"pain_terminal_swap_package", "pain_armed"});
    return record;
}

// A repair terminal that asks for all three companions, and the
// companions' own records.
gametest::ObjectRecord RepairWithCompanionsRecord(const char* name, bool crystal) {
    gametest::ObjectRecord record = TerminalRecord(name, "repair_terminal");
    for (const char* key : {"has_aggregate_rearm_terminal", "has_aggregate_bfm_terminal",
                            "has_aggregate_recharge_terminal", "can_repair_ground_vehicles",
                            "can_repair_flight_vehicles"}) {
        record.second.push_back({key, "true"});
    }
    if (crystal) {
        record.second.push_back({"is_crystal", "true"});
    }
    return record;
}

class ProximityTerminalsTest : public MapObjectFixture {
protected:
    ProximityTerminalsTest()
        : MapObjectFixture(
              {TerminalRecord("medic", "medical_terminal"),
               TerminalRecord("recharger", "recharge_terminal"),
               TerminalRecord("repairer", "repair_terminal"),
               RepairWithCompanionsRecord("crystal_repairer", true),
               RepairWithCompanionsRecord("plain_repairer", false),
               {"multivehicle_rearm_terminal", {{"type", "rearm_terminal"}}},
               {"bfm_rearm_terminal", {{"type", "bfm_terminal"}}},
               {"crystals_vehicle_recharge_terminal", {{"type", "recharge_terminal"}}},
               PainRecord(),
               {"soldier_charger",
                {{"type", "recharge_terminal"}, {"can_recharge_ancient_avatar_weapons", "true"}}},
               {"ancient_rifle", {{"type", "weapon"}, {"ancient_weapon", "true"}}},
               {"plain_rifle", {{"type", "weapon"}}},
               gametest::AvatarRecord(),
               {"hq", {{"type", "building"}, {"radius", "40"}}}},
              {Rigid("repair_mesh")}) {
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
    // The link and the sound system go before the session's objects do.
    ~ProximityTerminalsTest() override {
        game->SetClientObjects(&clientObjects);
        manager->GetServices().sound = nullptr;
    }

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
        game->Receiver().OnReceive(ProximityTerminalUseMessage(70, terminal, on ? 1 : 0));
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
    ClientObjectLink link;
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

TEST_F(ProximityTerminalsTest, TheSessionAsksTheTerminalWhetherItServesAnObject) {
    auto* medic = Make<ClientMedicalTerminal>("medic", 60, true);
    ASSERT_NE(medic, nullptr);
    GameObject* terminal = medic->GetGameObject();
    terminal->SetEmpire(0);
    auto* player = static_cast<Avatar*>(MapObjectFixture::Make("avatar", 70));
    ASSERT_NE(player, nullptr);
    player->SetActive(true);
    player->SetEmpire(0);
    const auto* shared = dynamic_cast<const Terminal*>(terminal);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(link.TerminalOf(*terminal).TestProximityTerminal(*player),
              static_cast<int32_t>(shared->CheckUser(player)));
    // Anything that is no terminal serves nobody.
    EXPECT_EQ(link.TerminalOf(*player).TestProximityTerminal(*terminal), -1);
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

// The companions the record asks for are made with the repair terminal,
// linked both ways, adopted as children when it is activated and kept where
// it stands and turns (a crystal's recharge companion half a turn round); a
// use of the recharge companion counts as a use of the repair terminal.
TEST_F(ProximityTerminalsTest, ARepairTerminalMakesLinksAndMovesItsCompanions) {
    auto* repair = Make<ClientRepairTerminal>("crystal_repairer", 60, true);
    ASSERT_NE(repair, nullptr);
    auto* shared = dynamic_cast<RepairTerminal*>(repair->GetGameObject());
    ASSERT_NE(shared, nullptr);
    auto* rearm = dynamic_cast<RearmTerminal*>(shared->GetAggregateRearmTerminal());
    auto* frames = dynamic_cast<BFMTerminal*>(shared->GetAggregateBFMTerminal());
    auto* recharge =
        dynamic_cast<AncientWeaponRechargeTerminal*>(shared->GetAggregateRechargeTerminal());
    ASSERT_NE(rearm, nullptr);
    ASSERT_NE(frames, nullptr);
    ASSERT_NE(recharge, nullptr);
    EXPECT_STREQ(rearm->GetClassName().c_str(), "multivehicle_rearm_terminal");
    EXPECT_STREQ(recharge->GetClassName().c_str(), "crystals_vehicle_recharge_terminal");
    EXPECT_EQ(rearm->GetAggregateOwner(), shared);
    EXPECT_EQ(frames->GetAggregateOwner(), shared);
    EXPECT_EQ(recharge->GetAggregateOwner(), shared);
    // Local guids, each its own.
    std::set<uint16_t> guids{shared->GetGuid(), rearm->GetGuid(), frames->GetGuid(),
                             recharge->GetGuid()};
    EXPECT_EQ(guids.size(), 4u);
    // Made active (as the map does), it adopts them.
    for (GameObject* companion : {static_cast<GameObject*>(rearm), static_cast<GameObject*>(frames),
                                  static_cast<GameObject*>(recharge)}) {
        EXPECT_EQ(companion->GetParent(), shared) << companion->GetClassName().c_str();
    }
    shared->SetPosition(Vector3d(12, -4, 3));
    shared->SetOrientation(0, 0, 1000);
    for (GameObject* companion : {static_cast<GameObject*>(rearm), static_cast<GameObject*>(frames),
                                  static_cast<GameObject*>(recharge)}) {
        EXPECT_EQ(companion->GetPosition(), Vector3d(12, -4, 3))
            << companion->GetClassName().c_str();
    }
    EXPECT_EQ(rearm->GetOrientation()[2], 1000);
    EXPECT_EQ(frames->GetOrientation()[2], 1000);
    EXPECT_EQ(recharge->GetOrientation()[2] % 16384, 9192);

    // The recharge companion's use expands the repair terminal; both uses
    // must end before it retracts.
    Clear();
    recharge->SetProximityUseActive(true);
    EXPECT_EQ(repair->GetInUseCount(), 1);
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{"- TriggerAnimation expand"}));
    Use(60, true);
    EXPECT_EQ(repair->GetInUseCount(), 2);
    Use(60, false);
    recharge->SetProximityUseActive(false);
    EXPECT_EQ(repair->GetInUseCount(), 0);
    EXPECT_EQ(StateCalls(), (std::vector<std::string>{"- TriggerAnimation expand",
                                                      "- TriggerAnimation retract"}));
}

// A turn of the repair terminal turns its companions; its own meshes keep
// the angles they were placed with.
TEST_F(ProximityTerminalsTest, ATurnedRepairTerminalTurnsOnlyItsCompanions) {
    BindMeshState(61, "repair_mesh");
    auto* repair = Make<ClientRepairTerminal>("crystal_repairer", 61, false);
    ASSERT_NE(repair, nullptr);
    ASSERT_GT(repair->GetMeshSequenceCount(), 0u);
    auto* shared = dynamic_cast<RepairTerminal*>(repair->GetGameObject());
    ASSERT_NE(shared, nullptr);
    auto* frames = dynamic_cast<BFMTerminal*>(shared->GetAggregateBFMTerminal());
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->GetCreationPad(), nullptr);
    engine3d::Engine3d* engine = engine3d::test::SequenceFixture::engine.get();
    int32_t before[3] = {};
    ASSERT_TRUE(engine->GetBoneLocalRot(repair->GetMeshSequence(0), 0, before));

    shared->SetOrientation(0, 0, 4096);
    EXPECT_EQ(frames->GetOrientation()[2], 4096);
    ASSERT_NE(shared->GetAggregateRechargeTerminal(), nullptr);
    EXPECT_EQ(shared->GetAggregateRechargeTerminal()->GetOrientation()[2] % 16384, 12288);
    int32_t after[3] = {};
    ASSERT_TRUE(engine->GetBoneLocalRot(repair->GetMeshSequence(0), 0, after));
    EXPECT_EQ(std::vector<int32_t>(after, after + 3), std::vector<int32_t>(before, before + 3));
}

// The nearby-object scan asks the session's link whether a recharge
// terminal recharges each of the player's weapons: only the ancient ones
// its record offers to soldiers.
TEST_F(ProximityTerminalsTest, ARechargeTerminalAnswersForTheAncientWeaponsItServes) {
    auto* charger = Make<ClientAncientWeaponRechargeTerminal>("soldier_charger", 60, false);
    auto* medic = Make<ClientMedicalTerminal>("medic", 61, false);
    ASSERT_NE(charger, nullptr);
    ASSERT_NE(medic, nullptr);
    auto* player = static_cast<Avatar*>(MapObjectFixture::Make("avatar", 70));
    ASSERT_NE(player, nullptr);
    player->SetActive(true);
    GameObject* ancient = MapObjectFixture::Make("ancient_rifle", 71);
    GameObject* plain = MapObjectFixture::Make("plain_rifle", 72);
    ASSERT_NE(ancient, nullptr);
    ASSERT_NE(plain, nullptr);
    player->AddChild(ancient, 0);
    player->AddChild(plain, 1);
    GameObject& terminal = *charger->GetGameObject();
    EXPECT_TRUE(link.TerminalOf(terminal).CanRecharge(*ancient));
    EXPECT_FALSE(link.TerminalOf(terminal).CanRecharge(*plain));
    EXPECT_FALSE(link.TerminalOf(*medic->GetGameObject()).CanRecharge(*ancient))
        << "no recharge terminal";
}

// Which rearm and recharge companions a record asks for.
TEST_F(ProximityTerminalsTest, TheRecordPicksTheCompanionsKinds) {
    auto* plain = Make<ClientRepairTerminal>("plain_repairer", 60, false);
    auto* bare = Make<ClientRepairTerminal>("repairer", 61, false);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(plain->RearmCompanionType(), "multivehicle_rearm_terminal");
    EXPECT_EQ(plain->RechargeCompanionType(), "ground_vehicle_recharge_terminal");
    EXPECT_EQ(bare->RearmCompanionType(), "");
    EXPECT_EQ(bare->RechargeCompanionType(), "");
    // No record for the plain recharge companion: it is simply not linked.
    const auto* shared = dynamic_cast<const RepairTerminal*>(plain->GetGameObject());
    ASSERT_NE(shared, nullptr);
    EXPECT_NE(shared->GetAggregateRearmTerminal(), nullptr);
    EXPECT_EQ(shared->GetAggregateRechargeTerminal(), nullptr);
    const auto* none = dynamic_cast<const RepairTerminal*>(bare->GetGameObject());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetAggregateRearmTerminal(), nullptr);
    EXPECT_EQ(none->GetAggregateBFMTerminal(), nullptr);
}

TEST_F(ProximityTerminalsTest, OnlyTheNearestHostilePainTerminalOfARoomAffectsThePlayer) {
    auto* building = static_cast<Building*>(MapObjectFixture::Make("hq", 10));
    ASSERT_NE(building, nullptr);
    building->SetActive(true);
    building->SetEmpire(0);
    auto place = [&](uint16_t guid, const Vector3d& at, int32_t empire) {
        GameObject* object = MapObjectFixture::Make("pain", guid, at);
        EXPECT_NE(object, nullptr);
        object->SetActive(true);
        building->AddChild(object, guid);
        object->SetEmpire(empire);
        object->SetPosition(at);
        return dynamic_cast<ClientPainTerminal*>(Client(object));
    };
    ClientPainTerminal* near = place(60, Vector3d(5, 0, 0), 0);
    ClientPainTerminal* far = place(61, Vector3d(15, 0, 0), 0);
    ClientPainTerminal* neutral = place(62, Vector3d(25, 0, 0), GameObject::kNeutralEmpire);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    ASSERT_NE(neutral, nullptr);
    auto* player = static_cast<Avatar*>(MapObjectFixture::Make("avatar", 70));
    ASSERT_NE(player, nullptr);
    player->SetActive(true);
    player->SetEmpire(1);
    game->SetPlayerObject(player, 0, 0);
    // All three in the player's room.
    NextFrame();
    const int32_t room = Engine().GetLocationId(Vector3d(0, 0, 1));
    for (ClientPainTerminal* terminal : {near, far, neutral}) {
        terminal->SetTerminalLocationId(room);
    }
    // The nearest hostile one alone; the neutral one never.
    EXPECT_TRUE(near->IsPlayerAffected());
    EXPECT_FALSE(far->IsPlayerAffected());
    EXPECT_FALSE(neutral->IsPlayerAffected());
    bool inField = false;
    bool inWarning = false;
    near->TestPainField(inField, inWarning);
    EXPECT_TRUE(inField);
    EXPECT_TRUE(inWarning);
    EXPECT_STREQ(near->GetAmbientSound().c_str(), "pain_buzz.wav");
    EXPECT_TRUE(far->GetAmbientSound().IsNull());
    // The nearby-object scan asks the same through the session's link.
    EXPECT_TRUE(link.TerminalOf(*near->GetGameObject()).PainTerminalAffects(*player));
    EXPECT_TRUE(link.TerminalOf(*near->GetGameObject()).PainTerminalDamages(*player));
    EXPECT_FALSE(link.TerminalOf(*far->GetGameObject()).PainTerminalAffects(*player));
    EXPECT_FALSE(link.TerminalOf(*neutral->GetGameObject()).PainTerminalDamages(*player));
    EXPECT_FALSE(link.TerminalOf(*building).PainTerminalAffects(*player)) << "no pain terminal";
    // Another room: the far terminal no longer competes.
    far->SetTerminalLocationId(near->GetTerminalLocationId() + 1);
    EXPECT_FALSE(far->IsPlayerAffected());
    // A friend, or an unpowered building, is never hurt.
    player->SetEmpire(0);
    EXPECT_FALSE(near->IsPlayerAffected());
    player->SetEmpire(1);
    building->SetPowerState(1);
    EXPECT_FALSE(near->IsPlayerAffected());
}

// The world announces its objects after the map has loaded, so a pain
// terminal it makes never hears the map's notice: it takes its room when
// first asked, once the map is there, and then hurts the player in it.
TEST_F(ProximityTerminalsTest, APainTerminalMadeAfterTheMapLoadedTakesItsRoomWhenAsked) {
    auto* building = static_cast<Building*>(MapObjectFixture::Make("hq", 10));
    ASSERT_NE(building, nullptr);
    building->SetActive(true);
    building->SetEmpire(0);
    GameObject* object = MapObjectFixture::Make("pain", 60, Vector3d(5, 0, 0));
    ASSERT_NE(object, nullptr);
    object->SetActive(true);
    building->AddChild(object, 60);
    object->SetEmpire(0);
    object->SetPosition(Vector3d(5, 0, 0));
    auto* pain = dynamic_cast<ClientPainTerminal*>(Client(object));
    ASSERT_NE(pain, nullptr);
    auto* player = static_cast<Avatar*>(MapObjectFixture::Make("avatar", 70));
    ASSERT_NE(player, nullptr);
    player->SetActive(true);
    player->SetEmpire(1);
    game->SetPlayerObject(player, 0, 0);
    NextFrame();
    const int32_t room = Engine().GetLocationId(Vector3d(0, 0, 1));
    ASSERT_NE(room, 0) << "the room must differ from the id before the map";
    // No map yet: no room either.
    game->SetStateBit(SessionFace::kBitMapLoaded, false);
    EXPECT_EQ(pain->GetTerminalLocationId(), 0);
    EXPECT_FALSE(pain->IsPlayerAffected());
    game->SetStateBit(SessionFace::kBitMapLoaded, true);
    EXPECT_EQ(pain->GetTerminalLocationId(), room);
    EXPECT_TRUE(pain->IsPlayerAffected());
    EXPECT_TRUE(link.TerminalOf(*object).PainTerminalDamages(*player));
}

// The pain terminal's look: its map mesh state shows the type's swap
// package once the map is there, whether the terminal was made before the
// map loaded (the map's notice does it) or after (as the world announces
// its objects; then its creation does it, for it hears no notice).
TEST_F(ProximityTerminalsTest, APainTerminalShowsItsSwapPackageOnceTheMapIsThere) {
    struct PainSwaps : engine3d::SwapPackageSource {
        const std::vector<engine3d::SwapPackageEntry>* FindSwapPackage(StringRef model,
                                                                       StringRef package) override {
            return model == StringRef("crate_mesh") && package == StringRef("pain_armed") ? &armed
                                                                                          : nullptr;
        }
        std::vector<engine3d::SwapPackageEntry> armed{
            {"plain", "pain_red", engine3d::SwapPackageEntry::kSwap}};
    } swaps;
    engine3d::MeshLinks links = Engine().GetMeshFactory()->GetLinks();
    links.swapPackages = &swaps;
    const int32_t angles[3] = {0, 0, 0};
    struct Case {
        const char* what;
        bool madeAfterTheMap;
        uint16_t guid;
    };
    for (const Case& c :
         {Case{"made before the map", false, 60}, Case{"made after it", true, 61}}) {
        SCOPED_TRACE(c.what);
        engine3d::MeshItem item;
        item.CreateRuntime(InternName("crate_mesh"), c.guid, 0, engine3d::MeshItem::kNoRegion,
                           Vector3d(), angles, false, &links);
        item.flags |= engine3d::MeshItem::kSwapPackages;
        ASSERT_TRUE(item.HasEffectKey("pain_armed"));
        engine3d::MeshState& state = BindMeshState(c.guid);
        state.Bind(&item, nullptr);
        engine3d::CustomMaterial shown;
        actions->last->material = &shown;
        game->SetStateBit(SessionFace::kBitMapLoaded, c.madeAfterTheMap);
        GameObject* object = MapObjectFixture::Make("pain", c.guid, Vector3d(5, 0, 0));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(shown.Swaps().size(), c.madeAfterTheMap ? 1u : 0u);
        game->SetStateBit(SessionFace::kBitMapLoaded, true);
        manager->BroadcastCode(Game_MapLoaded);
        ASSERT_EQ(shown.Swaps().size(), 1u) << "shown once, by the notice or the creation";
        EXPECT_TRUE((shown.flags & engine3d::CustomMaterial::kHasSwaps) != 0);
        actions->last->material = nullptr;
        state.Bind(nullptr, nullptr);
        manager->DestroyGameObject(object, true);
    }
}

}  // namespace
