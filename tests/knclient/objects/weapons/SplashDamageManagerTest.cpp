#include "knclient/objects/weapons/SplashDamageManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ProjectileTestSupport.h"
#include "game_engine/world/RangeSearchManager.h"
#include "game_engine/world/RayTraceFactory.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameObjectProperties.h"

namespace {

// Every point of a standing soldier reached.
constexpr uint32_t kWholeSoldier = 0x10000000 | 0x1000000 | 0x10000 | 0x100000;

class SplashDamageManagerTest : public projtest::ProjectileFixture {
protected:
    SplashDamageManagerTest()
        : ProjectileFixture({{"grenade",
                              {{"type", "projectile"},
                               {"damage_radius", "10"},
                               {"hasgravity", "false"},
                               {"lifespan", "10"}}},
                             {"open_grenade",
                              {{"type", "projectile"},
                               {"damage_radius", "10"},
                               {"hasgravity", "false"},
                               {"lifespan", "10"},
                               {"splash_occluded_by_avatar", "false"}}},
                             {"dud", {{"type", "projectile"}, {"lifespan", "10"}}},
                             {"mine", {{"type", "he_mine"}}},
                             {"sensor", {{"type", "motion_alarm_sensor_dest"}}},
                             {"boomer", {{"type", "boomer"}}},
                             {"shield", {{"type", "sensor_shield"}}},
                             {"soldier", {{"type", "avatar"}, {"maxhealth", "100"}}},
                             {"buggy", {{"type", "vehicle"}, {"radius", "2"}}},
                             {"jeep",
                              {{"type", "vehicle"},
                               {"mountpoint1_name", "driver"},
                               {"mountpoint1_isdriver", "true"}}},
                             {"tower", {{"type", "building"}}}}) {
        // The objects' sphere packs are the universe's: traced and searched.
        EXPECT_TRUE(Engine().SetUniverse("map01", manager->GetSpherePackFactory(), {}, {}, {}));
        EXPECT_TRUE(InstallClientManagers(*game));
        splash = dynamic_cast<SplashDamageManager*>(
            game->Managers().GetManager(SessionManagerKind::kSplashDamage));
        EXPECT_NE(splash, nullptr);
    }

    Avatar* Soldier(uint16_t guid, const Vector3d& position) {
        auto* soldier = static_cast<Avatar*>(Make("soldier", guid, position));
        EXPECT_NE(soldier, nullptr);
        return soldier;
    }
    // The search tree takes in the packs made so far.
    void Settle() {
        Engine().GetRangeSearch().RequestRebuild();
        (void)Engine().UpdateSearchAndPhysics(0.0f);
    }
    // The splash as the session hands it on, through the client objects'
    // link; then the engine serves the rays.
    void Explode(Projectile* projectile, const Vector3d& at, GameObject* hit = nullptr) {
        Settle();
        link.ReportSplash(*projectile, at, hit, 3);
    }
    void ServeRays() {
        for (int i = 0; i < 20 && Engine().GetRayTraceFactory().GetPendingCount(1) > 0; ++i) {
            Engine().ServiceRayTraces();
        }
    }
    uint32_t MaskOf(size_t report, uint16_t guid) const {
        for (const auto& [target, mask] : host.splashes.at(report).targets) {
            if (target == guid) {
                return mask;
            }
        }
        return 0;
    }

    ClientObjectLink link;
    SplashDamageManager* splash = nullptr;
};

TEST_F(SplashDamageManagerTest, NoRadiusOrNoRayReportsAnEmptyListAtOnceAndReleases) {
    struct Case {
        const char* type;
        bool crateNear;
    };
    // No damage radius; a radius with only an object no ray is cast at.
    for (const Case& c : {Case{"dud", false}, Case{"grenade", true}}) {
        host.splashes.clear();
        GameObject* crate = c.crateNear ? Make("crate", 60, Vector3d(3, 0, 0)) : nullptr;
        Projectile* shell = MakeProjectile(c.type, 300, Vector3d(0, 0, 1), Vector3d(10, 0, 0));
        Explode(shell, Vector3d(0, 0, 1));
        ASSERT_EQ(host.splashes.size(), 1u) << c.type;
        EXPECT_TRUE(host.splashes[0].targets.empty());
        EXPECT_EQ(host.splashes[0].projectile, shell);
        EXPECT_TRUE(shell->IsBeingDestroyed()) << "released";
        EXPECT_EQ(splash->GetPendingCount(), 0u);
        EXPECT_EQ(shell->GetPendingStages(), 0);
        if (crate != nullptr) {
            manager->DestroyGameObject(crate, false);
        }
        NextFrame();
    }
}

TEST_F(SplashDamageManagerTest, ASoldierInTheOpenIsReachedAtAllFourPointsAfterTheRaysAnswer) {
    Avatar* soldier = Soldier(70, Vector3d(5, 0, 0));
    Projectile* shell = MakeProjectile("grenade", 300, Vector3d(0, 0, 1), Vector3d(10, 0, 0));
    Explode(shell, Vector3d(0, 0, 1));
    EXPECT_TRUE(host.splashes.empty()) << "the rays are still out";
    EXPECT_EQ(splash->GetPendingCount(), 1u);
    EXPECT_EQ(shell->GetPendingStages(), 1);
    EXPECT_EQ(Engine().GetRayTraceFactory().GetPendingCount(1), 4);
    ServeRays();
    ASSERT_EQ(host.splashes.size(), 1u);
    EXPECT_EQ(MaskOf(0, soldier->GetGuid()), kWholeSoldier);
    // Traced from 0.1 back along the flight.
    EXPECT_NEAR(host.splashes[0].origin.x, -0.1f, 1e-4f);
    EXPECT_EQ(projtest::ProjectileFixture::ClientOf(shell).feedback,
              (std::vector<uint16_t>{soldier->GetGuid()}));
    EXPECT_EQ(splash->GetPendingCount(), 0u);
    EXPECT_EQ(shell->GetPendingStages(), 0);
    EXPECT_TRUE(shell->IsBeingDestroyed());
}

TEST_F(SplashDamageManagerTest, ABystanderBlocksOnlyForTypesOccludedBySoldiers) {
    struct Case {
        bool occludedBySoldiers;
        bool targetReached;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        host.splashes.clear();
        Avatar* bystander = Soldier(71, Vector3d(4, 0, 0));
        Avatar* target = Soldier(72, Vector3d(8, 0, 0));
        Projectile* shell =
            MakeProjectile("grenade", 300, Vector3d(0, 0, 0.9f), Vector3d(10, 0, 0));
        shell->GetProperties()->objectFlags.set(GameObjectProperties::kSplashOccludedByAvatar,
                                                c.occludedBySoldiers);
        Explode(shell, Vector3d(0, 0, 0.9f));
        EXPECT_EQ(Engine().GetRayTraceFactory().GetPendingCount(1), 8) << c.occludedBySoldiers;
        ServeRays();
        ASSERT_EQ(host.splashes.size(), 1u) << c.occludedBySoldiers;
        EXPECT_EQ(MaskOf(0, bystander->GetGuid()), kWholeSoldier) << c.occludedBySoldiers;
        EXPECT_EQ(MaskOf(0, target->GetGuid()) != 0, c.targetReached) << c.occludedBySoldiers;
        // A target no ray reached is not reported at all.
        EXPECT_EQ(host.splashes[0].targets.size(), c.targetReached ? 2u : 1u)
            << c.occludedBySoldiers;
        manager->DestroyGameObject(bystander, false);
        manager->DestroyGameObject(target, false);
        NextFrame();
    }
}

// The same from the records: a type whose record says "false" lets the
// blast past a bystander; the default blocks.
TEST_F(SplashDamageManagerTest, TheRecordDecidesWhetherABystanderBlocks) {
    struct Case {
        const char* type;
        bool targetReached;
    };
    for (const Case& c : {Case{"open_grenade", true}, Case{"grenade", false}}) {
        host.splashes.clear();
        Avatar* bystander = Soldier(71, Vector3d(4, 0, 0));
        Avatar* target = Soldier(72, Vector3d(8, 0, 0));
        Projectile* shell = MakeProjectile(c.type, 300, Vector3d(0, 0, 0.9f), Vector3d(10, 0, 0));
        EXPECT_EQ(
            shell->GetProperties()->objectFlags.test(GameObjectProperties::kSplashOccludedByAvatar),
            !c.targetReached)
            << c.type;
        Explode(shell, Vector3d(0, 0, 0.9f));
        ServeRays();
        ASSERT_EQ(host.splashes.size(), 1u) << c.type;
        EXPECT_EQ(MaskOf(0, target->GetGuid()) != 0, c.targetReached) << c.type;
        manager->DestroyGameObject(bystander, false);
        manager->DestroyGameObject(target, false);
        NextFrame();
    }
}

// A soldier inside a vehicle is the vehicle's to take; inside a building
// it is a candidate of its own. (Taking a child leaves the soldier out of
// the search tree; it is put back here so the rule itself is what decides.)
TEST_F(SplashDamageManagerTest, ASeatedSoldierIsNoCandidateOneInABuildingIs) {
    struct Case {
        const char* container;
        bool reached;
    };
    uint16_t guid = 120;
    for (const Case& c : {Case{"jeep", false}, Case{"tower", true}}) {
        host.splashes.clear();
        // The container stands out of the blast's reach and its way: only
        // the soldier's own standing decides.
        GameObject* container = Make(c.container, guid++, Vector3d(60, 60, 0));
        ASSERT_NE(container, nullptr) << c.container;
        Avatar* soldier = Soldier(guid++, Vector3d(5, 0, 0));
        container->AddChild(soldier, 0);
        ASSERT_EQ(soldier->GetParent(), container) << c.container;
        soldier->SetPosition(Vector3d(5, 0, 0));
        ASSERT_TRUE(manager->AttachSpherePack(Client(soldier))) << c.container;
        Projectile* shell = MakeProjectile("grenade", 300, Vector3d(0, 0, 1), Vector3d(10, 0, 0));
        Explode(shell, Vector3d(0, 0, 1));
        EXPECT_EQ(Engine().GetRayTraceFactory().GetPendingCount(1), c.reached ? 4 : 0)
            << c.container;
        ServeRays();
        ASSERT_EQ(host.splashes.size(), 1u) << c.container;
        EXPECT_EQ(MaskOf(0, soldier->GetGuid()) != 0, c.reached) << c.container;
        container->RemoveChild(soldier);
        manager->DestroyGameObject(soldier, false);
        manager->DestroyGameObject(container, false);
        NextFrame();
    }
}

// Mines, sensors, boomers and sensor shields take one ray, at their centre.
TEST_F(SplashDamageManagerTest, SmallDevicesTakeOneRayAtTheirCentre) {
    uint16_t guid = 90;
    for (const char* type : {"mine", "sensor", "boomer", "shield"}) {
        host.splashes.clear();
        GameObject* device = Make(type, guid++, Vector3d(4, 0, 1));
        ASSERT_NE(device, nullptr) << type;
        Projectile* shell = MakeProjectile("grenade", 300, Vector3d(0, 0, 1), Vector3d(10, 0, 0));
        Explode(shell, Vector3d(0, 0, 1));
        EXPECT_EQ(Engine().GetRayTraceFactory().GetPendingCount(1), 1) << type;
        ServeRays();
        ASSERT_EQ(host.splashes.size(), 1u) << type;
        EXPECT_EQ(MaskOf(0, device->GetGuid()), SplashDamageManager::kPointBits[0]) << type;
        manager->DestroyGameObject(device, false);
        NextFrame();
    }
}

TEST_F(SplashDamageManagerTest, SoldiersBeyondTheOneStruckAreNotTested) {
    Avatar* struck = Soldier(73, Vector3d(5, 0, 0));
    Avatar* behind = Soldier(74, Vector3d(8, 1, 0));
    Avatar* beside = Soldier(75, Vector3d(3, 4, 0));
    Projectile* shell = MakeProjectile("grenade", 300, Vector3d(4.5f, 0, 1), Vector3d(10, 0, 0));
    Explode(shell, Vector3d(4.5f, 0, 1), struck);
    // The struck soldier is reported as the direct hit, not as a target.
    EXPECT_EQ(Engine().GetRayTraceFactory().GetPendingCount(1), 4);
    ServeRays();
    ASSERT_EQ(host.splashes.size(), 1u);
    EXPECT_EQ(host.splashes[0].target, struck);
    EXPECT_EQ(host.splashes[0].directGuid, struck->GetGuid());
    EXPECT_EQ(MaskOf(0, behind->GetGuid()), 0u);
    EXPECT_NE(MaskOf(0, beside->GetGuid()), 0u);
}

TEST_F(SplashDamageManagerTest, AVehicleTakesFiveRays) {
    GameObject* buggy = Make("buggy", 80, Vector3d(6, 0, 0));
    Projectile* shell = MakeProjectile("grenade", 300, Vector3d(0, 0, 0), Vector3d(10, 0, 0));
    Explode(shell, Vector3d(0, 0, 0));
    EXPECT_EQ(Engine().GetRayTraceFactory().GetPendingCount(1), 5);
    ServeRays();
    ASSERT_EQ(host.splashes.size(), 1u);
    EXPECT_NE(MaskOf(0, buggy->GetGuid()), 0u);
}

TEST_F(SplashDamageManagerTest, ASubProjectilesTargetsGoToItsParentWhichReportsAfterItsLastChild) {
    Avatar* soldier = Soldier(76, Vector3d(5, 0, 0));
    Projectile* parent = MakeProjectile("grenade", 301, Vector3d(0, 0, 50), Vector3d(0, 0, -1));
    parent->SetPendingStages(2);
    Projectile* first = MakeProjectile("grenade", 302, Vector3d(0, 0, 1), Vector3d(10, 0, 0));
    Projectile* second = MakeProjectile("dud", 303, Vector3d(90, 90, 1), Vector3d(10, 0, 0));
    first->SetParentStageGuid(parent->GetGuid());
    second->SetParentStageGuid(parent->GetGuid());
    Explode(first, Vector3d(0, 0, 1));
    ServeRays();
    EXPECT_TRUE(host.splashes.empty()) << "the parent waits for its other child";
    EXPECT_TRUE(first->IsBeingDestroyed());
    EXPECT_EQ(parent->GetPendingStages(), 1);
    Explode(second, Vector3d(90, 90, 1));
    ASSERT_EQ(host.splashes.size(), 1u);
    EXPECT_EQ(host.splashes[0].projectile, parent);
    EXPECT_EQ(MaskOf(0, soldier->GetGuid()), kWholeSoldier);
    EXPECT_TRUE(parent->IsBeingDestroyed());
}

// The client projectile's own bookkeeping, which the splash's rays and
// stages go through: a hit marks only a target the projectile recorded, and
// each stage counts its parent down once, never below zero.
TEST_F(SplashDamageManagerTest, AHitMarksOnlyARecordedTargetAndEachStageCountsItsParentDownOnce) {
    Avatar* soldier = Soldier(78, Vector3d(5, 0, 0));
    Projectile* parent = MakeProjectile("grenade", 310, Vector3d(0, 0, 50), Vector3d(0, 0, -1));
    Projectile* stage = MakeProjectile("grenade", 311, Vector3d(0, 0, 1), Vector3d(10, 0, 0));
    ClientProjectileState& stageHits = ClientOf(stage);
    stage->AddSplashTarget(soldier, 0);
    struct Mark {
        uint16_t target;
        uint32_t bits;
        bool recorded;
        uint32_t maskAfter;
    };
    const Mark marks[] = {{soldier->GetGuid(), 0x10000000, true, 0x10000000},
                          // The same point again stays marked once.
                          {soldier->GetGuid(), 0x10000000, true, 0x10000000},
                          {soldier->GetGuid(), 0x1000, true, 0x10001000},
                          // No record of the parent, nor of guid 0.
                          {parent->GetGuid(), 0x1000000, false, 0x10001000},
                          {0, 0x1000000, false, 0x10001000}};
    for (const Mark& m : marks) {
        EXPECT_EQ(stageHits.MarkComponentHit(m.target, m.bits), m.recorded) << m.target;
        ASSERT_EQ(stage->GetSplashTargets().size(), 1u);
        EXPECT_EQ(stage->GetSplashTargets()[0]->value, m.maskAfter) << m.target;
    }

    ClientProjectileState& parentHits = ClientOf(parent);
    parent->SetPendingStages(2);
    struct Apply {
        Projectile* from;
        bool due;
        int32_t pendingAfter;
        size_t targetsAfter;
    };
    const Apply applies[] = {{stage, false, 1, 1},
                             // The projectile is no stage of its own.
                             {parent, false, 1, 1},
                             {stage, true, 0, 1},
                             // A stage after the last: due at once, no count below zero.
                             {stage, true, 0, 1}};
    for (const Apply& a : applies) {
        EXPECT_EQ(parentHits.ApplyHits(*a.from), a.due) << a.pendingAfter;
        EXPECT_EQ(parent->GetPendingStages(), a.pendingAfter);
        EXPECT_EQ(parent->GetSplashTargets().size(), a.targetsAfter);
        EXPECT_TRUE(stage->GetSplashTargets().empty()) << "handed over";
    }
    EXPECT_EQ(parent->GetSplashTargets()[0]->guid, soldier->GetGuid());
    EXPECT_EQ(parent->GetSplashTargets()[0]->value, 0x10001000u);
}

TEST_F(SplashDamageManagerTest, AProjectileGoneBeforeItsRaysAnswerReportsNothing) {
    (void)Soldier(77, Vector3d(5, 0, 0));
    Projectile* shell = MakeProjectile("grenade", 300, Vector3d(0, 0, 1), Vector3d(10, 0, 0));
    Explode(shell, Vector3d(0, 0, 1));
    manager->DestroyGameObject(shell, false);
    NextFrame();
    ServeRays();
    EXPECT_TRUE(host.splashes.empty());
    EXPECT_EQ(splash->GetPendingCount(), 0u);
}

TEST_F(SplashDamageManagerTest, SoldierSidePointsDependOnTheSuitAndTheBlastsDistance) {
    struct Case {
        Vector3d origin;
        float w;
        float side;  // distance of the side points from the centre line
    };
    // The offset is divided by the 3-D distance.
    const float level = 10.0f / std::sqrt(100.0f + 0.81f);
    const Case cases[] = {{{10, 0, 0.9f}, 0.25f, 0.25f * level},
                          {{10, 0, 0.9f}, 0.5f, 0.5f * level},
                          // From above at 45 degrees the sides close in.
                          {{10, 0, 10.0f}, 0.5f, 0.5f * 10.0f / std::sqrt(100.0f + 100.0f)}};
    for (const Case& c : cases) {
        const auto points =
            SplashDamageManager::AvatarPoints(Vector3d(0, 0, 0), false, c.w, c.origin);
        ASSERT_EQ(points.size(), 4u);
        EXPECT_EQ(points[0], Vector3d(0, 0, 1.7f));
        EXPECT_EQ(points[1], Vector3d(0, 0, 0.1f));
        EXPECT_NEAR(points[2].y, c.side, 1e-4f) << c.w;
        EXPECT_NEAR(points[3].y, -c.side, 1e-4f) << c.w;
        EXPECT_NEAR(points[2].z, 0.9f, 1e-5f);
    }
    EXPECT_EQ(SplashDamageManager::AvatarPoints(Vector3d(0, 0, 0), true, 0.25f, Vector3d(5, 0, 0))
                  .front(),
              Vector3d(0, 0, 1.1f));
}

TEST_F(SplashDamageManagerTest, AVehiclesPointsComeFromItsBoxTurnedAndMoved) {
    const auto points = SplashDamageManager::BoxPoints(Vector3d(-1, -2, 0), Vector3d(1, 2, 2),
                                                       Vector3d(10, 0, 0), {0, 0, 0});
    const float half = 0.5f * std::sqrt(4.0f + 16.0f + 4.0f);
    const Vector3d expected[] = {
        {10 + half, 0, 1}, {10 - half, 0, 1}, {10, 2, 1}, {10, -2, 1}, {10, 0, 2}};
    ASSERT_EQ(points.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-4f) << i;
        EXPECT_NEAR(points[i].z, expected[i].z, 1e-4f) << i;
    }
    // A quarter turn swaps the box's sides onto the x axis.
    const auto turned = SplashDamageManager::BoxPoints(Vector3d(-1, -2, 0), Vector3d(1, 2, 2),
                                                       Vector3d(10, 0, 0), {0, 0, 4096});
    EXPECT_NEAR(std::fabs(turned[2].x - 10.0f), 2.0f, 1e-3f);
    EXPECT_NEAR(turned[2].y, 0.0f, 1e-3f);
}

}  // namespace
