// What the hub reports when a projectile goes off.
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/HitMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileMessages.h"

using gametest::GameFixture;

namespace {

// Projectiles are created straight from their records and set off by handing the hub a detonation
// message. What the hub does then shows in the host's list of hits and in the splash counter of
// the client objects.
class KorvaneGameDetonationTest : public GameFixture {
protected:
    KorvaneGameDetonationTest() {
        objects.Initialize();
        // The records choose the path: damage type 1 goes to splash handling and 0 is reported by
        // the hub, while the grenade flag has a path of its own. Only fused_slug has a minimum
        // distance.
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"vortex", {{"type", "projectile"}, {"maelstrom_grenade", "true"}}},
            {"frag", {{"type", "projectile"}, {"damage_type", "1"}}},
            {"slug", {{"type", "projectile"}, {"damage_type", "0"}}},
            {"fused_slug",
             {{"type", "projectile"}, {"damage_type", "0"}, {"minimum_detonation_distance", "10"}}},
        });
        auto* avatar = static_cast<Avatar*>(objects.Create("avatar", 80));
        avatar->SetActive(true);
        game->SetPlayerObject(avatar, 0, 0);
    }
    Projectile* Fire(const char* type, uint16_t guid) {
        auto* projectile = static_cast<Projectile*>(objects.Create(type, guid));
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. A wrong
        // type name is therefore recorded as a failure but does not stop the test.
        EXPECT_NE(projectile, nullptr);
        return projectile;
    }
    // The detonation point is fixed at (1, 2, 3), and the distances in the minimum distance test
    // depend on it.
    void Detonate(Projectile* projectile, GameObject* hit) {
        ProjectileDetonatedMessage message(projectile, hit, Vector3d(1, 2, 3), 3, 0, 0);
        game->NotifyObjectChanged(&message);
    }
};

TEST_F(KorvaneGameDetonationTest, AMaelstromGrenadeSendsOneTargetlessHitAndGoesAtOnce) {
    Projectile* vortex = Fire("vortex", 81);
    GameObject* crate = objects.Create("crate", 82);
    Detonate(vortex, crate);
    ASSERT_EQ(host.hits.size(), 1u);
    // The crate was passed as the object hit, yet the report leaves it out.
    EXPECT_EQ(host.hits[0].target, nullptr);
    EXPECT_EQ(host.hits[0].projectile, vortex);
    // The grenade is gone from the registry as soon as the notification returns, without a
    // registry frame in between.
    EXPECT_EQ(objects.GetObject(81), nullptr);
    EXPECT_EQ(clientObjects.splashes, 0);
}

TEST_F(KorvaneGameDetonationTest, ASplashGoesToTheSplashHandlingAndTheHubSendsNoHit) {
    Projectile* frag = Fire("frag", 83);
    Detonate(frag, objects.Create("crate", 84));
    EXPECT_EQ(clientObjects.splashes, 1);
    EXPECT_TRUE(host.hits.empty());
    // A direct-damage projectile is the hub's own to report.
    Projectile* slug = Fire("slug", 85);
    GameObject* crate = objects.Create("crate", 86);
    Detonate(slug, crate);
    // Still the one splash from the frag; the slug added none.
    EXPECT_EQ(clientObjects.splashes, 1);
    ASSERT_EQ(host.hits.size(), 1u);
    EXPECT_EQ(host.hits[0].target, crate);
}

TEST_F(KorvaneGameDetonationTest, AShotThatGoesOffShortOfItsMinimumDistanceIsADudAndHitsNothing) {
    struct Case {
        const char* type;
        bool launchKnown;
        Vector3d launch;  // the detonation is at (1, 2, 3)
        bool dud;
    };
    const Case cases[] = {
        {"fused_slug", true, Vector3d(1, 2, -3), true},     // 6 units away
        {"fused_slug", true, Vector3d(1, 2, -6.9f), true},  // just short of 10
        {"fused_slug", true, Vector3d(1, 2, -8), false},    // 11 units away
        {"fused_slug", false, Vector3d(1, 2, 3), false},    // no launch position known
        {"slug", true, Vector3d(1, 2, 3), false},           // no minimum
    };
    uint16_t guid = 90;
    for (const Case& c : cases) {
        host.hits.clear();
        // When the launch is not known, its position equals the detonation point. Had it been
        // used, the distance would be 0 and the shot a dud, so the expected false shows that it is
        // ignored.
        clientObjects.hasLaunch = c.launchKnown;
        // Launches differ from the detonation in z alone, so the distance is the difference in z:
        // from -6.9 to 3 is 9.9, just under the minimum of 10.
        clientObjects.launch = c.launch;
        Projectile* shot = Fire(c.type, guid++);
        GameObject* crate = objects.Create("crate", guid++);
        Detonate(shot, crate);
        EXPECT_EQ(shot->TestProjectileFlag(Projectile::kFlagDud), c.dud) << c.launch.z;
        ASSERT_EQ(host.hits.size(), 1u) << c.launch.z;
        // A dud still reports, but with nothing hit.
        EXPECT_EQ(host.hits[0].target, c.dud ? nullptr : crate) << c.launch.z;
    }
}

}  // namespace
