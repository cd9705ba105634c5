// What the soldier does with its weapons and tools beyond the shot: a
// destroyed or repaired weapon's rebuilt meshes and animation systems, the
// planting of a held deployable, the use of objects (with a tool or plainly),
// the zoom keys in vehicle seats and the zoom implant's levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../avatar/AvatarUpstreamSupport.h"
#include "WeaponTestSupport.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {

using weapontest::Gun;

// A handle as what it names: its record and the record's generation.
using Named = std::pair<const void*, uint32_t>;
Named NameOf(const engine3d::E3DHandle& handle) {
    return {handle.record, handle.generation};
}

class WeaponSoldierTest : public weapontest::WeaponFixture {
protected:
    WeaponSoldierTest()
        : WeaponFixture({
              Gun("advanced_ace", {{"advanced_ace", "true"}}),
              Gun("plain", {}),
              {"nano", {{"type", "nano_dispenser"}, {"meshsequence", "crate_mesh"}}},
              {"bare", {{"type", "order_terminal"}}},
              // A driver's seat and a passenger's bench.
              {"bus",
               {{"type", "vehicle"},
                {"mountpoint1_name", "driver"},
                {"mountpoint1_isdriver", "true"},
                {"mountpoint2_name", "bench"}}},
              // A gunner's seat that works the gun on the first mount.
              {"gunwagon",
               {{"type", "vehicle"},
                {"mountpoint1_name", "gunner"},
                {"mountpoint1_isgunner", "true"},
                {"mountpoint1_weaponmountpointindexes", "1"},
                {"weaponpoint1_AttachBones", "Bip01"}}},
              {"range_magnifier",
               {{"type", "implant"},
                {"automatic", "true"},
                {"effect_data0", "2"},
                {"effect_data1", "4"},
                {"effect_data2", "6"}}},
          }) {
        game->SetHost(&upstream.host);
        game->SetClientObjects(&link);
        // Logged in: requests go to the world server.
        game->SetStateBit(KorvaneGame::kBitOffline, false);
    }
    ~WeaponSoldierTest() override {
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
    }

    ClientAvatar* Player(uint16_t guid) {
        Avatar* shared = Soldier(guid, true);
        auto* soldier = dynamic_cast<ClientAvatar*>(Client(shared));
        EXPECT_NE(soldier, nullptr);
        return soldier;
    }
    // The soldier's zoom once its smooth step has caught up.
    static float Zoom(ClientAvatar& soldier) {
        soldier.Arms().UpdateZoom();
        return soldier.Arms().GetZoomFactor();
    }

    avatartest::UpstreamCapture upstream{host};
    ClientObjectLink link;
};

// A weapon destroyed and repaired again rebuilds its meshes: each time the
// animation systems bound to the old meshes go to the frame's release list
// and new ones are bound to the new meshes, one per mesh.
TEST_F(WeaponSoldierTest, ARebuiltWeaponBindsNewAnimationSystemsAndReleasesTheOld) {
    engine3d::AnimationPackageFactory& packages = *Engine().GetAnimationPackageFactory();
    const char* begin[] = {"ap_begin", "crate_mesh"};
    packages.HandleToken(0, 2, begin);
    const char* end[] = {"ap_end"};
    packages.HandleToken(3, 1, end);
    ClientWeapon* gun = MakeWeapon("plain", 10, Soldier(11, true));
    ASSERT_NE(gun, nullptr);
    ASSERT_EQ(gun->GetAnimationSystemCount(), gun->GetMeshSequenceCount());
    ASSERT_GE(gun->GetAnimationSystemCount(), 1u);
    for (bool destroyed : {true, false}) {
        std::vector<Named> old;
        for (size_t i = 0; i < gun->GetAnimationSystemCount(); ++i) {
            ASSERT_TRUE(gun->GetAnimationSystem(i).IsLive());
            old.push_back(NameOf(gun->GetAnimationSystem(i)));
        }
        const Named oldMesh = NameOf(gun->GetMeshSequence(0));
        queue.Reset();
        if (destroyed) {
            gun->GetWeapon()->SetComponentDamage(Weapon::kComponentDestroyed, 1, 1.0f, false);
        } else {
            gun->GetWeapon()->ClearComponentDamage(Weapon::kComponentDestroyed);
        }
        EXPECT_NE(NameOf(gun->GetMeshSequence(0)), oldMesh) << destroyed;
        ASSERT_EQ(gun->GetAnimationSystemCount(), gun->GetMeshSequenceCount()) << destroyed;
        std::vector<Named> released;
        for (size_t i = 0; i < queue.GetReleaseCount(); ++i) {
            if (queue.GetRelease(i).kind == ReleaseRequest::kAnimationSystem) {
                released.push_back(NameOf(queue.GetRelease(i).system));
            }
        }
        EXPECT_EQ(released, old) << destroyed;
        for (size_t i = 0; i < gun->GetAnimationSystemCount(); ++i) {
            EXPECT_TRUE(gun->GetAnimationSystem(i).IsLive()) << destroyed;
            EXPECT_EQ(std::count(old.begin(), old.end(), NameOf(gun->GetAnimationSystem(i))), 0)
                << "no system outlives its mesh";
        }
    }
}

// A weapon type read again (a property override) while the player holds a
// weapon of it shows his active items afresh; another soldier's does not.
TEST_F(WeaponSoldierTest, AWeaponTypeReadAgainInThePlayersHandsRefreshesHisActiveItems) {
    ClientWeapon* mine = MakeWeapon("plain", 20, Soldier(21, true));
    ClientWeapon* theirs = MakeWeapon("plain", 22, Soldier(23, false));
    ASSERT_TRUE(mine && theirs);
    weaponHud.activeItemRefreshes = 0;
    manager->RefreshPropertiesByName(InternName("plain"));
    EXPECT_EQ(weaponHud.activeItemRefreshes, 1);
}

// The planting notice plays the planting animation and watches it for 3 s:
// its reported end sets the deployable down at once (and ends the watch);
// without an end the watch sets it down.  Any other held item plants nothing.
TEST_F(WeaponSoldierTest, ThePlantingIsWatchedUntilItsAnimationEndsOrThreeSecondsPass) {
    const struct {
        const char* what;
        const char* type;
        int endAtMs;  // -1: the animation's end is never reported
        bool planting;
        int downAtMs;  // -1: stays in the hand
    } cases[] = {
        {"end reported", "advanced_ace", 1000, true, 1000},
        {"no end reported", "advanced_ace", -1, true, 3000},
        {"another item", "plain", -1, false, -1},
    };
    uint16_t guid = 20;
    for (const auto& c : cases) {
        ClientAvatar* soldier = Player(guid);
        ASSERT_NE(soldier, nullptr);
        ClientWeapon* item = MakeWeapon(c.type, static_cast<uint16_t>(guid + 1),
                                        static_cast<Avatar*>(soldier->GetGameObject()));
        ASSERT_NE(item, nullptr);
        soldier->GetGameObject()->SendMessage(Avatar_AdvancedAceChanged);
        EXPECT_EQ(soldier->Body().GetQueuedAnimation() == ClientAvatar::kPlantingAnimation,
                  c.planting)
            << c.what;
        EXPECT_EQ(soldier->Arms().IsPlantingWatched(), c.planting) << c.what;
        for (int ms = 500; ms <= 3500; ms += 500) {
            Advance(500);
            if (ms == c.endAtMs) {
                soldier->Body().OnAnimationEvent(ClientAvatar::kPlantingAnimation);
                EXPECT_FALSE(soldier->Arms().IsPlantingWatched()) << c.what;
            }
            const bool down = c.downAtMs >= 0 && ms >= c.downAtMs;
            EXPECT_EQ(item->GetWeapon()->GetParent() == nullptr, down) << c.what << " at " << ms;
        }
        EXPECT_FALSE(soldier->Arms().IsPlantingWatched()) << c.what;
        guid = static_cast<uint16_t>(guid + 2);
    }
}

// The server's planting action reaches the soldier through the session: a
// crouched soldier plants at once; a standing player crouches first and
// plants half a second later.
TEST_F(WeaponSoldierTest, TheServersPlantingActionWaitsForTheCrouch) {
    for (bool crouched : {true, false}) {
        const auto guid = static_cast<uint16_t>(crouched ? 30 : 32);
        ClientAvatar* soldier = Player(guid);
        ASSERT_NE(soldier, nullptr);
        auto& shared = static_cast<Avatar&>(*soldier->GetGameObject());
        ASSERT_NE(MakeWeapon("advanced_ace", static_cast<uint16_t>(guid + 1), &shared), nullptr);
        shared.AssignAvatarFlag(Avatar::kCrouched, crouched);
        game->Receiver().OnReceive(GenericObjectActionMessage(guid, ClientAvatar::kActionPlant));
        EXPECT_EQ(soldier->Arms().IsPlantingWatched(), crouched) << crouched;
        if (!crouched) {
            Advance(499);
            EXPECT_FALSE(soldier->Arms().IsPlantingWatched());
            Advance(1);
            EXPECT_TRUE(soldier->Arms().IsPlantingWatched());
        }
        EXPECT_EQ(soldier->Body().GetQueuedAnimation(), ClientAvatar::kPlantingAnimation)
            << crouched;
    }
}

// The player's use of an object goes to the server by the object's kind; a
// tool's use carries the choice made in its window once.
TEST_F(WeaponSoldierTest, TheUseOfAnObjectIsAskedForByItsKind) {
    ClientAvatar* soldier = Player(40);
    ASSERT_NE(soldier, nullptr);
    GameObject& me = *soldier->GetGameObject();
    GameObject* terminal = Make("bare", 41);
    GameObject* lying = Make("plain", 42);
    GameObject* fallen = Make("avatar", 43);
    GameObject* living = Make("avatar", 44);
    GameObject* bus = Make("bus", 45);
    ASSERT_TRUE(terminal && lying && fallen && living && bus);
    fallen->SetHealth(0.0f);
    ASSERT_TRUE(fallen->IsDestroyed());
    const struct {
        const char* what;
        GameObject* target;
        std::string sent;  // the start of the one message sent, or none
    } cases[] = {
        {"a terminal", terminal, "UseItemMessage"},
        {"an item on the ground", lying, "PickupItemMessage"},
        {"a fallen soldier", fallen, "UseItemMessage"},
        {"a living soldier", living, ""},
        // Standing at its trunk: the trunk's use is asked for.
        {"a vehicle", bus, "UseItemMessage"},
    };
    for (const auto& c : cases) {
        const size_t before = upstream.All().size();
        link.SoldierOf(me).Use(c.target, nullptr, false);
        const std::vector<std::string> all = upstream.All();
        const std::vector<std::string> sent(all.begin() + static_cast<std::ptrdiff_t>(before),
                                            all.end());
        if (c.sent.empty()) {
            EXPECT_TRUE(sent.empty()) << c.what << ::testing::PrintToString(sent);
        } else {
            ASSERT_EQ(sent.size(), 1u) << c.what << ::testing::PrintToString(sent);
            EXPECT_EQ(sent[0].rfind(c.sent, 0), 0u) << c.what << sent[0];
            EXPECT_NE(sent[0].find(std::to_string(c.target->GetGuid())), std::string::npos)
                << c.what << sent[0];
        }
    }

    ClientWeapon* nano = MakeWeapon("nano", 46, static_cast<Avatar*>(&me));
    ASSERT_NE(nano, nullptr);
    nano->SetToolChoice(2);
    link.SoldierOf(me).Use(terminal, nano->GetGameObject(), true);
    link.SoldierOf(me).Use(terminal, nano->GetGameObject(), true);
    const std::vector<std::string> uses = upstream.Sent("UseItemMessage");
    ASSERT_GE(uses.size(), 2u);
    const std::string first = uses[uses.size() - 2];
    const std::string second = uses.back();
    EXPECT_NE(first.find(" value2=2"), std::string::npos) << first;
    EXPECT_NE(second.find(" value2=4294967295"), std::string::npos)
        << "the choice goes with one use only: " << second;
    EXPECT_NE(first.find(" flag=1"), std::string::npos) << first;
    EXPECT_EQ(nano->GetToolChoice(), -1);
}

// The zoom keys of a seated soldier step the soldier's zoom in a driver's or
// a gunner's seat; on a passenger's bench, or in a vehicle carried in a cargo
// bay, they change nothing of the soldier's.
TEST_F(WeaponSoldierTest, SeatedZoomKeysWorkInDriversAndGunnersSeatsOnly) {
    // Without the mount help the soldier is seated at once.
    ClientSettings& settings = ClientSettings::Get();
    const bool help = settings.IsFlagSet(ClientAvatar::kUseHelpFlag);
    (void)settings.ClearFlags(ClientAvatar::kUseHelpFlag);
    GameObject* carrier = Make("lodestar", 50);
    ASSERT_NE(carrier, nullptr);
    const struct {
        const char* what;
        const char* vehicle;
        uint32_t slot;
        bool withGun;
        bool carried;
        float zoom;
    } cases[] = {
        {"driver", "bus", 0, false, false, 2.0f},
        {"bench", "bus", 1, false, false, 1.0f},
        {"gunner", "gunwagon", 0, true, false, 2.0f},
        {"driver in a cargo bay", "bus", 0, false, true, 1.0f},
    };
    uint16_t guid = 51;
    for (const auto& c : cases) {
        ClientAvatar* soldier = Player(guid);
        ASSERT_NE(soldier, nullptr);
        auto* vehicle = static_cast<Vehicle*>(Make(c.vehicle, static_cast<uint16_t>(guid + 1)));
        ASSERT_NE(vehicle, nullptr);
        if (c.withGun) {
            GameObject* gun = Make("plain", static_cast<uint16_t>(guid + 2));
            vehicle->AddChild(gun, 1);
            ASSERT_NE(vehicle->GetWeaponMountPoint(1), nullptr);
            ASSERT_EQ(vehicle->GetWeaponMountPoint(1)->GetWeapon(), gun);
        }
        if (c.carried) {
            carrier->AddChild(vehicle, 0);
        }
        vehicle->AddChild(soldier->GetGameObject(), c.slot);
        ASSERT_EQ(soldier->GetGameObject()->GetParent(), vehicle) << c.what;
        game->Actions().DoAction(74);
        EXPECT_FLOAT_EQ(Zoom(*soldier), c.zoom) << c.what;
        if (c.carried) {
            carrier->RemoveChild(vehicle);
        }
        guid = static_cast<uint16_t>(guid + 3);
    }
    (void)settings.SetFlags(ClientAvatar::kUseHelpFlag, help);
}

// With the zoom implant usable the zoom key goes through the implant's
// levels; leaving 1.0 needs stamina and no probation and asks for the
// implant's use, coming back to 1.0 ends it.
TEST_F(WeaponSoldierTest, TheZoomImplantStepsThroughItsLevels) {
    ClientAvatar* soldier = Player(60);
    ASSERT_NE(soldier, nullptr);
    auto& shared = static_cast<Avatar&>(*soldier->GetGameObject());
    ASSERT_TRUE(shared.SetMaxImplants(1));
    ASSERT_TRUE(shared.SetImplant(0, 6));
    shared.GetImplants()->BeginActivation(0);
    (void)shared.GetImplants()->FinishActivation(0);
    uint32_t slot = 99;
    ASSERT_TRUE(shared.FindUsableImplant(6, slot));
    shared.SetStamina(0.0f);
    soldier->ToggleZoom();
    EXPECT_FLOAT_EQ(Zoom(*soldier), 1.0f) << "no energy";
    shared.SetStamina(10.0f);
    shared.SetImplantProbation(true);
    soldier->ToggleZoom();
    EXPECT_FLOAT_EQ(Zoom(*soldier), 1.0f) << "on probation";
    shared.SetImplantProbation(false);
    EXPECT_TRUE(upstream.Sent("AvatarImplantMessage").empty());
    for (float level : {2.0f, 4.0f, 6.0f, 1.0f, 2.0f}) {
        soldier->ToggleZoom();
        EXPECT_FLOAT_EQ(Zoom(*soldier), level);
    }
    EXPECT_EQ(upstream.Sent("AvatarImplantMessage").size(), 3u)
        << ::testing::PrintToString(upstream.All());
    // The one-way steps stop at the ends.
    for (float level : {4.0f, 6.0f, 6.0f}) {
        soldier->ZoomIn();
        EXPECT_FLOAT_EQ(Zoom(*soldier), level);
    }
    for (float level : {4.0f, 2.0f, 1.0f, 1.0f}) {
        soldier->ZoomOut();
        EXPECT_FLOAT_EQ(Zoom(*soldier), level);
    }
    EXPECT_EQ(upstream.Sent("AvatarImplantMessage").size(), 4u);
}

}  // namespace
