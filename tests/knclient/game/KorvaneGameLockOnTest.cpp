// The lock target a guided weapon picks among the objects in its cone.
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/weapons/Weapon.h"

using gametest::GameFixture;

namespace {

class KorvaneGameLockOnTest : public GameFixture {
protected:
    KorvaneGameLockOnTest() {
        objects.Initialize();
        objects.SetEngine(&engine);
        objects.AddRecords({
            {"avatar", {{"type", "avatar"}, {"maxhealth", "100"}}},
            {"launcher", {{"type", "weapon"}}},
            {"missile_clip", {{"type", "ammunition"}, {"projectile", "missile"}}},
            {"missile",
             {{"type", "projectile"},
              {"autolock", "true"},
              {"autolock_soldier", "true"},
              {"autolock_iff", "true"}}},
        });
        player = MakeAvatar(10, 0, Vector3d(0.0f, 0.0f, 0.0f));
        game->SetPlayerObject(player, 0, 0);
        launcher = static_cast<Weapon*>(objects.Create("launcher", 11));
        launcher->AddChild(objects.Create("missile_clip", 12), 0);
        player->AddChild(launcher, 0);
        launcher->SetController(player);
    }
    ~KorvaneGameLockOnTest() override { objects.SetEngine(nullptr); }

    Avatar* MakeAvatar(uint16_t guid, int32_t empire, const Vector3d& position) {
        auto* avatar = static_cast<Avatar*>(objects.Create("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        avatar->SetActive(true);
        avatar->SetEmpire(empire);
        avatar->SetPosition(position);
        return avatar;
    }
    GameObject* Choose(const std::vector<GameObject*>& candidates, GameObject* current) {
        return game->ChooseLockTarget(*launcher, candidates, current, Vector3d(0, 0, 1.6f),
                                      Vector3d(0, 0, 1.6f));
    }

    objtest::ScriptedEngine engine;
    Avatar* player = nullptr;
    Weapon* launcher = nullptr;
};

TEST_F(KorvaneGameLockOnTest, TheInspectedObjectWinsEvenWhenFartherAway) {
    Avatar* near = MakeAvatar(20, 1, Vector3d(10, 0, 0));
    Avatar* far = MakeAvatar(21, 1, Vector3d(100, 0, 0));
    game->SetInspectedObject(far);
    EXPECT_EQ(Choose({near, far}, nullptr), far);
    // Chosen at once: no ray was needed.
    EXPECT_TRUE(engine.immediate.empty());
    game->SetInspectedObject(nullptr);
}

TEST_F(KorvaneGameLockOnTest, TheCurrentTargetBeatsNearerCandidates) {
    Avatar* near = MakeAvatar(20, 1, Vector3d(10, 0, 0));
    Avatar* current = MakeAvatar(21, 1, Vector3d(80, 0, 0));
    EXPECT_EQ(Choose({near, current}, current), current);
    EXPECT_EQ(Choose({near, current}, nullptr), near);
}

TEST_F(KorvaneGameLockOnTest, ACandidateBehindAWallIsSkippedForTheNextOne) {
    Avatar* hidden = MakeAvatar(20, 1, Vector3d(10, 0, 0));
    Avatar* open = MakeAvatar(21, 1, Vector3d(30, 0, 0));
    engine.ScriptRayTrace(
        objtest::ScriptedEngine::MakeHit(Vector3d(5, 0, 1.6f), Vector3d(-1, 0, 0)));
    EXPECT_EQ(Choose({hidden, open}, nullptr), open);
    ASSERT_EQ(engine.immediate.size(), 2u);
    EXPECT_EQ(engine.immediate[0].ignoreId, 10u);
}

TEST_F(KorvaneGameLockOnTest, AFriendIsNeverLockedWithIff) {
    Avatar* friendly = MakeAvatar(20, 0, Vector3d(10, 0, 0));
    EXPECT_EQ(Choose({friendly}, nullptr), nullptr);
}

}  // namespace
