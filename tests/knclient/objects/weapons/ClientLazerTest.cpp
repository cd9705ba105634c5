#include "knclient/game/objects/WeaponPort.h"
#include "knclient/objects/weapons/ClientLazer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "WeaponTestSupport.h"
#include "knclient/game/links/GameSquadHost.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {

// The weapon HUD that also keeps the action progress bar.
class LazerHud : public weapontest::WeaponHud {
public:
    // The on and off calls are kept as a history, so a test can tell a bar that was hidden from
    // one that was never shown.
    void ShowActionProgressBar(bool on, int32_t type) override {
        bar.push_back(on);
        types.push_back(type);
    }
    void SetActionProgressValue(int32_t percent) override { progress.push_back(percent); }
    void ShowActionText(const std::string& key) override { texts.push_back(key); }
    std::vector<bool> bar;
    std::vector<int32_t> types;
    std::vector<int32_t> progress;
    std::vector<std::string> texts;
};

// The squad handler's laze waypoint requests.
class LazeSquads : public GameSquadHost {
public:
    // Accepting each request lets the tests count how often the designator asks, not only whether
    // it did.
    bool RequestSetLazeWaypoint(int32_t zone, const Vector3d& position) override {
        requests.emplace_back(zone, position);
        return true;
    }
    std::vector<std::pair<int32_t, Vector3d>> requests;
};

// The world of the fixture with a camera standing where the test puts it.
class CameraWorld : public GameWorldHost {
public:
    // SetWorld replaces the fixture's host entirely, so the frame queue and the engine are passed
    // on from the previous one and the camera position alone is the test's own.
    explicit CameraWorld(GameWorldHost* previous) : mPrevious(previous) {}
    bool GetCameraPosition(Vector3d& position) override {
        position = at;
        return true;
    }
    DeferredCommandQueue* GetFrameQueue() override {
        return mPrevious != nullptr ? mPrevious->GetFrameQueue() : nullptr;
    }
    engine3d::Engine3d* GetEngine() override {
        return mPrevious != nullptr ? mPrevious->GetEngine() : nullptr;
    }
    Vector3d at;

private:
    GameWorldHost* mPrevious;
};

class ClientLazerTest : public weapontest::WeaponFixture {
protected:
    // The acquisition time is in the clock's units, so advancing by 3000 completes it. The buggy's
    // radius of 2 decides where a beam that hits it stops.
    ClientLazerTest()
        : WeaponFixture({{"designator",
                          {{"type", "lazer"},
                           {"meshsequence", "crate_mesh"},
                           {"lazer_acquisition_time", "3000"}}},
                         {"buggy", {{"type", "vehicle"}, {"radius", "2"}}}}) {
        // The objects' sphere packs are the universe's: traced.
        EXPECT_TRUE(Engine().SetUniverse("map01", manager->GetSpherePackFactory(), {}, {}, {}));
        game->SetHud(&hud);
        game->SetClientObjects(&link);
        // Read before it is replaced, so that the destructor can put it back.
        previousSquads = game->GetSquadHandler();
        game->SetSquadHandler(&squads);
    }
    // The derived fixture's members are destroyed before the base fixture, which still holds the
    // game. The game must therefore stop pointing at squads and link here.
    ~ClientLazerTest() override {
        game->SetSquadHandler(previousSquads);
        game->SetClientObjects(&clientObjects);
    }

    // Uses two guids, the given one for the designator and the next for its holder. The holder is
    // made as the player's own soldier, without which no acquisition starts.
    ClientLazer* Designator(uint16_t guid) {
        Avatar* owner = Soldier(static_cast<uint16_t>(guid + 1), true);
        auto* client = dynamic_cast<ClientLazer*>(MakeWeapon("designator", guid, owner));
        EXPECT_NE(client, nullptr);
        return client;
    }

    LazerHud hud;
    ClientObjectLink link;
    LazeSquads squads;
    GameSquadHost* previousSquads = nullptr;
};

TEST_F(ClientLazerTest, HeldToTheEndTheTargetIsTakenOnceAndFiringStops) {
    ClientLazer* lazer = Designator(400);
    ASSERT_NE(lazer, nullptr);
    Weapon& weapon = *lazer->GetWeapon();
    weapon.StartFiring();
    ASSERT_TRUE(lazer->IsAcquiring());
    EXPECT_EQ(hud.bar, std::vector<bool>{true});
    EXPECT_EQ(hud.types.front(), ClientLazer::kProgressBarType);
    EXPECT_EQ(hud.texts, std::vector<std::string>{"@AcquiringTargetPosition"});
    EXPECT_TRUE(lazer->HasTargetPosition());

    clock.Advance(1500);
    (void)lazer->Update(0.016f);
    EXPECT_EQ(hud.progress.back(), 50) << "half the time: half the bar";
    clock.Advance(1500);
    (void)lazer->Update(0.016f);
    // The Update that reaches 3000 does everything at once: it reports the target, releases the
    // trigger and hides the bar. Nothing but Update has run since the halfway check.
    EXPECT_EQ(lazer->GetReportCount(), 1);
    // The spot goes to the squad as the player's laze waypoint in his zone.
    ASSERT_EQ(squads.requests.size(), 1u);
    EXPECT_EQ(squads.requests[0].first, game->GetZone());
    EXPECT_EQ(squads.requests[0].second, lazer->GetTargetPosition());
    EXPECT_FALSE(weapon.IsFiring());
    EXPECT_FALSE(lazer->IsAcquiring());
    EXPECT_EQ(hud.bar.back(), false);
    (void)lazer->Update(0.016f);
    // The trigger was released by the completion itself, so a further Update finds no acquisition
    // to finish and must not send the waypoint again.
    EXPECT_EQ(lazer->GetReportCount(), 1) << "once";
    EXPECT_EQ(squads.requests.size(), 1u);
}

TEST_F(ClientLazerTest, ReleasedOneFrameEarlyNothingIsTakenAndTheBarHides) {
    ClientLazer* lazer = Designator(400);
    ASSERT_NE(lazer, nullptr);
    Weapon& weapon = *lazer->GetWeapon();
    weapon.StartFiring();
    // 2984 is one frame of 16 short of the full 3000, the latest release that must still take
    // nothing.
    clock.Advance(2984);
    (void)lazer->Update(0.016f);
    weapon.StopFiring();
    EXPECT_EQ(lazer->GetReportCount(), 0);
    EXPECT_TRUE(squads.requests.empty());
    EXPECT_FALSE(lazer->IsAcquiring());
    EXPECT_EQ(hud.bar, (std::vector<bool>{true, false}));
}

TEST_F(ClientLazerTest, AnotherSoldiersDesignatorShowsNoBarAndTakesNoTarget) {
    // The player's soldier exists as well, so the designator is ignored because of who holds it
    // and not for want of a player.
    Soldier(399, true);
    Avatar* other = Soldier(401, false);
    auto* lazer = dynamic_cast<ClientLazer*>(MakeWeapon("designator", 402, other));
    ASSERT_NE(lazer, nullptr);
    Weapon& weapon = *lazer->GetWeapon();
    weapon.StartFiring();
    EXPECT_FALSE(lazer->IsAcquiring());
    EXPECT_TRUE(hud.bar.empty());
    auto* soldier = dynamic_cast<ClientAvatar*>(ClientGameObject::Of(other));
    ASSERT_NE(soldier, nullptr);
    EXPECT_FALSE(soldier->GetStateBits().Test(ClientAvatar::kBitInteraction));
    // The whole acquisition time passes with the trigger held, which would have sent a request had
    // the acquisition been running.
    clock.Advance(3000);
    (void)lazer->Update(0.016f);
    weapon.StopFiring();
    EXPECT_TRUE(squads.requests.empty());
}

TEST_F(ClientLazerTest, AcquiringHoldsTheSoldierStillUntilItEnds) {
    // How each acquisition ends: held to its end, released early, the
    // soldier destroyed, the soldier going away.
    const struct {
        const char* end;
        uint32_t code;  // 0: the trigger
        uint32_t heldFor;
        int32_t reports;
    } rows[] = {{"held", 0, 3000, 1},
                {"released", 0, 1000, 0},
                {"destroyed", GameObject_Destroyed, 1000, 0},
                {"going", GameObject_Deleting, 1000, 0}};
    // Goes up by two for each row because Designator also uses the guid after the one it is given.
    uint16_t guid = 420;
    for (const auto& row : rows) {
        ClientLazer* lazer = Designator(guid);
        guid = static_cast<uint16_t>(guid + 2);
        ASSERT_NE(lazer, nullptr) << row.end;
        GameObject* holder = lazer->GetGameObject()->GetParent();
        auto* soldier = dynamic_cast<ClientAvatar*>(ClientGameObject::Of(holder));
        ASSERT_NE(soldier, nullptr) << row.end;
        // Set before firing, because the end of the acquisition is expected to clear this bit
        // along with the interaction bit.
        soldier->GetStateBits().Set(ClientAvatar::kControlHalt);
        Weapon& weapon = *lazer->GetWeapon();
        weapon.StartFiring();
        ASSERT_TRUE(lazer->IsAcquiring()) << row.end;
        EXPECT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitInteraction)) << row.end;
        clock.Advance(row.heldFor);
        // The message goes to the soldier and not to the weapon: the designator has to notice the
        // loss of its holder by itself.
        if (row.code != 0) {
            holder->SendMessage(row.code);
        } else if (row.heldFor < 3000) {
            weapon.StopFiring();
        } else {
            (void)lazer->Update(0.016f);
        }
        EXPECT_FALSE(lazer->IsAcquiring()) << row.end;
        EXPECT_EQ(lazer->GetReportCount(), row.reports) << row.end;
        EXPECT_FALSE(soldier->GetStateBits().Test(ClientAvatar::kBitInteraction)) << row.end;
        EXPECT_FALSE(soldier->GetStateBits().Test(ClientAvatar::kControlHalt)) << row.end;
        EXPECT_EQ(hud.bar.back(), false) << row.end;
        // Completion and release have already ended the firing. After the other endings the
        // trigger may still be held, so it is let go before the next row.
        if (weapon.IsFiring()) {
            weapon.StopFiring();
        }
    }
}

TEST_F(ClientLazerTest, AnExternalCameraAimsAlongItsLineThroughTheDesignator) {
    ClientLazer* lazer = Designator(400);
    ASSERT_NE(lazer, nullptr);
    GameWorldHost* previous = game->GetWorldHost();
    CameraWorld world(previous);
    game->SetWorld(&world);
    CameraManager camera;
    game->SetCameraManager(&camera);
    // Taken before a camera mode is set below, this is the aim from the soldier's eye that the
    // rows without a camera line must match exactly.
    const Vector3d fromEye = lazer->ComputeTargetPosition();
    const Vector3d start = lazer->GetGameObject()->GetPosition();
    EXPECT_GT(fromEye.x - start.x, 19.0f) << "to the end of the range along the eye's heading";
    EXPECT_NEAR(fromEye.z - start.z, 0.0f, 1.0f);
    // An external camera counts once it stands far enough off: 10 and 14.1 units do, while 4.2
    // units falls back to the eye. In first person the camera's position is ignored even at 14.1
    // units.
    const struct {
        int32_t mode;
        Vector3d camera;  // from the designator
        bool alongCamera;
    } rows[] = {{CameraManager::kOrbit, {-10, 0, 10}, true},
                {CameraManager::kOrbit, {0, 10, 0}, true},
                {CameraManager::kOrbit, {-3, 0, 3}, false},  // 4.2 units off
                {CameraManager::kFirstPerson, {-10, 0, 10}, false}};
    for (const auto& row : rows) {
        (void)camera.SetMode(row.mode);
        world.at = start + row.camera;
        const Vector3d aimed = lazer->ComputeTargetPosition();
        if (!row.alongCamera) {
            EXPECT_EQ(aimed, fromEye) << row.camera.x << " " << row.camera.y;
            continue;
        }
        // Both directions are scaled to length 1, so their dot product is the cosine of the angle
        // between them. A value above 0.9999 keeps them within about 0.8 degrees.
        Vector3d way = aimed - start;
        way = way * (1.0f / way.Length());
        Vector3d line = start - world.at;
        line = line * (1.0f / line.Length());
        EXPECT_GT(way.Dot(line), 0.9999f) << row.camera.x << " " << row.camera.y;
    }
    // The camera manager and the world are locals of this test, so the game must let go of both
    // before it returns.
    game->SetCameraManager(nullptr);
    game->SetWorld(previous);
}

TEST_F(ClientLazerTest, TheBeamPassesAFriendlySoldierAndTheServersLazePositionMovesItsEnd) {
    ClientLazer* lazer = Designator(400);
    ASSERT_NE(lazer, nullptr);
    GameObject* friendSoldier = Soldier(410, false);
    // The friend stands at x = 8, right in the beam. A beam that he stopped would end well short
    // of the 15 required below.
    friendSoldier->SetPosition(Vector3d(8, 0, 0));
    // Friendly soldiers and vehicles let the beam through; enemies and
    // what is not a body stop it.
    GameObject* enemyBuggy = Make("buggy", 411, Vector3d(20, 0, 0));
    enemyBuggy->SetEmpire(1);
    GameObject* ownBuggy = Make("buggy", 412, Vector3d(30, 0, 0));
    ownBuggy->SetEmpire(0);
    EXPECT_FALSE(lazer->AcceptRayTraceHit(friendSoldier->GetGuid()));
    EXPECT_FALSE(lazer->AcceptRayTraceHit(ownBuggy->GetGuid()));
    EXPECT_TRUE(lazer->AcceptRayTraceHit(enemyBuggy->GetGuid()));
    // Guid 0 stands for a hit that belongs to no object.
    EXPECT_TRUE(lazer->AcceptRayTraceHit(0)) << "the ground";
    // Along the owner's view the beam passes the friend and stops at the
    // enemy vehicle's near side.
    const Vector3d aimed = lazer->ComputeTargetPosition();
    // The enemy buggy is centred at x = 20 with a radius of 2, so its near side is at about 18.
    EXPECT_GT(aimed.x, 15.0f);
    EXPECT_LE(aimed.x, 20.0f);

    // The message names the designator by its weapon guid, 400. Afterwards the link and the client
    // object must both give the position it carried.
    const float to[3] = {50.0f, 60.0f, 7.0f};
    const WeaponLazeTargetPositionMessage laze(400, to, to);
    game->Receiver().OnReceive(laze);
    Vector3d point;
    ASSERT_TRUE(link.WeaponOf(*lazer->GetWeapon()).GetLazePoint(point));
    EXPECT_EQ(point, Vector3d(50, 60, 7));
    EXPECT_EQ(lazer->GetTargetPosition(), Vector3d(50, 60, 7));
}

}  // namespace
