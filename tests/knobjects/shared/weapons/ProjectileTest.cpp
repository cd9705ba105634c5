/*
 * Drives projectiles through their life in a scripted engine: launch, flight in steps, path checks
 * by ray trace, impacts, detonation, expiry and removal. Tests define a projectile type by keys,
 * make one with Make, and move time with Frame or call Advance and OnImpact directly. A watcher
 * records the notices, and most expectations are the exact sequence of codes for one projectile.
 * The engine holds ray requests until a test delivers a hit or a miss, so the order of flight and
 * answer is under the test's control.
 */
#include "knobjects/shared/weapons/Projectile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/BitStream.h"
#include "knobjects/shared/buildings/Door.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/weapons/ProjectileMessages.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "support/ObjectTestFixture.h"

namespace projectile_test {

using objtest::ScriptedEngine;
using Keys = objtest::TestObjectDatabase::Keys;

// The codes a projectile announces about itself.
bool IsProjectileCode(uint32_t code) {
    return code >= Projectile_Fired && code <= Projectile_Finished;
}

// Records the projectile codes of every object it watches, with the payload
// kinds the tests look at.
class ProjectileWatcher : public GameObjectObserver {
public:
    void NotifyObjectChanged(GameObjectMessage* message) override {
        codes.push_back(message->mCode);
        subjects.push_back(message->mSubject);
        if (auto* detonated = dynamic_cast<ProjectileDetonatedMessage*>(message)) {
            // Copied, so that a test can read the payload after the delivery has ended.
            detonations.push_back(*detonated);
        }
        if (auto* spawned = dynamic_cast<ProjectileSlaveSpawnedMessage*>(message)) {
            slaves.push_back(spawned->mSlave);
        }
        // Runs last, after the notice is recorded. Notices that the hook itself sets off are
        // therefore listed behind the one that caused them.
        if (onNotice) {
            onNotice(message);
        }
    }
    // codes and subjects grow together, and the same index in both describes one notice. CodesOf
    // relies on that.
    std::vector<uint32_t> codes;
    std::vector<GameObject*> subjects;
    std::vector<ProjectileDetonatedMessage> detonations;
    // Plain pointers, not owned. They are good only as long as the slaves themselves exist.
    std::vector<Projectile*> slaves;
    std::function<void(GameObjectMessage*)> onNotice;
};

// Fixture whose watcher hears the projectile codes of every object of the manager, so slaves are
// covered without being registered one by one.
class ProjectileTest : public objtest::ObjectModelTest {
protected:
    ProjectileTest() {
        // Walks the codes as numbers, which requires the projectile codes to lie in one unbroken
        // range from Projectile_Fired to Projectile_Finished.
        for (uint32_t code = Projectile_Fired; code <= Projectile_Finished; ++code) {
            manager.AddCodeObserver(&watcher, code);
        }
        // The clock's first update measures no frame.
        clock.Advance(10);
    }
    // The watcher is a member here and dies before the manager in the base class, so it must be
    // unregistered first or the manager would keep pointers to a dead observer.
    ~ProjectileTest() override {
        for (uint32_t code = Projectile_Fired; code <= Projectile_Finished; ++code) {
            manager.RemoveCodeObserverAll(&watcher, code);
        }
    }

    // A projectile type: no gravity, not authoritative, two seconds of life,
    // unless the keys say otherwise.
    void AddProjectileType(const std::string& name, const Keys& keys) {
        Keys all = {{"type", "projectile"},
                    {"hasgravity", "false"},
                    {"authoritative", "false"},
                    {"lifespan", "2"}};
        // The caller's keys go behind the defaults and win because they are applied later: a type
        // given lifespan 0.05 holds both 2 and 0.05, and 0.05 counts.
        all.insert(all.end(), keys.begin(), keys.end());
        manager.AddRecord(name, all);
    }

    Projectile* Make(const std::string& name, uint16_t guid, const Vector3d& position,
                     const Vector3d& velocity) {
        GameObject* object = manager.Create(name, guid);
        EXPECT_NE(object, nullptr) << name;
        // The kind is checked before the static cast below, since a record of another type would
        // make that cast invalid. Callers get null in that case.
        if (object == nullptr || !object->IsKindOf(Projectile::kTypeId)) {
            return nullptr;
        }
        auto* projectile = static_cast<Projectile*>(object);
        projectile->SetPosition(position);
        projectile->SetVelocity(velocity);
        return projectile;
    }

    // The watcher hears all projectiles, so the codes are filtered by subject. They stay in the
    // order in which they were delivered.
    std::vector<uint32_t> CodesOf(GameObject* subject) const {
        std::vector<uint32_t> codes;
        for (size_t i = 0; i < watcher.codes.size(); ++i) {
            if (watcher.subjects[i] == subject) {
                codes.push_back(watcher.codes[i]);
            }
        }
        return codes;
    }

    // One frame of the given length.
    void Frame(uint32_t milliseconds) {
        // The clock moves first, so that the frame sees the new time.
        clock.Advance(milliseconds);
        manager.ProcessFrame();
    }

    ProjectileWatcher watcher;
};

TEST_F(ProjectileTest, CollisionMaskFollowsTheImpactActionsAndTheEmpire) {
    struct Case {
        const char* name;
        Keys keys;
        int32_t empire;
        uint32_t mask;
    };
    // The lowest hex digit of the mask follows the impact actions: F when nothing is passed, 4
    // when avatars are the one thing left to hit, 0 when the listed kinds are passed. The two
    // shield keys leave that digit at F and change higher ones.
    const std::vector<Case> cases = {
        // Passes objects, hits avatars, ignores terrain, water and domes.
        {"avatar_only",
         {{"on_impact_object", "nothing"},
          {"on_impact_avatar", "detonate"},
          {"on_impact_terrain", "nothing"},
          {"on_impact_water", "nothing"},
          {"on_impact_force_dome", "nothing"}},
         0,
         0x27010004},
        {"plain", {}, 3, 0x1791000F},
        {"passes_all",
         {{"on_impact_object", "nothing"},
          {"on_impact_vehicle", "nothing"},
          {"on_impact_terrain", "nothing"},
          {"on_impact_water", "nothing"},
          {"on_impact_force_dome", "nothing"}},
         1,
         0x26810000},
        {"permeates", {{"bfm_permeate_shield", "true"}}, 2, 0x1011000F},
        {"inside_shield", {{"bfm_travel_inside_shield", "true"}}, 2, 0x3191000F},
    };
    uint16_t guid = 100;
    for (const Case& c : cases) {
        AddProjectileType(c.name, c.keys);
        Projectile* projectile = Make(c.name, guid++, {}, {});
        ASSERT_NE(projectile, nullptr);
        // The empire is part of the mask, so it is set before the mask is read.
        projectile->SetEmpire(c.empire);
        EXPECT_EQ(projectile->GetCollisionFlags(), c.mask) << c.name;
    }
}

TEST_F(ProjectileTest, FramesRunFixedSubStepsAndKeepTheRemainder) {
    AddProjectileType("shell", {});
    Projectile* projectile = Make("shell", 10, {100, 100, 50}, {30, 0, 0});
    ASSERT_NE(projectile, nullptr);
    projectile->Launch(nullptr);

    // A frame shorter than a step runs one step of the frame's own time.
    Frame(20);
    EXPECT_FLOAT_EQ(projectile->GetAge(), 0.02f);
    // 30 units/s for 0.02 s moves it 0.6 along x, and nothing is left in the accumulator.
    EXPECT_NEAR(projectile->GetPosition().x, 100.6f, 1e-4f);
    EXPECT_NEAR(projectile->GetTimeAccumulator(), 0.0f, 1e-6f);

    // 80 ms: two steps of 1/30 s, the rest waits for the next frame.
    Frame(80);
    EXPECT_NEAR(projectile->GetAge(), 0.02f + 2 * Projectile::kStepSeconds, 1e-6f);
    // Two steps use 66.7 of the 80 ms, and 13.3 ms stay in the accumulator.
    EXPECT_NEAR(projectile->GetTimeAccumulator(), 0.08f - 2 * Projectile::kStepSeconds, 1e-6f);

    // The engine's time scale applies to the frame time.
    manager.engine.timeScale = 0.5f;
    const float before = projectile->GetAge();
    Frame(10);
    // 10 ms at half speed count as 5 ms. That is again shorter than a step and runs at its own
    // length, so the age grows by 5 ms and the waiting 13.3 ms are not spent here.
    EXPECT_NEAR(projectile->GetAge() - before, 0.005f, 1e-6f);
}

TEST_F(ProjectileTest, GravityAndThrustChangeTheVelocityOnlyForTheTimeAdvanced) {
    AddProjectileType("rocket", {{"hasgravity", "true"},
                                 {"gravity", "10"},
                                 {"acceleration", "20"},
                                 {"acceleration_until", "0.05"},
                                 {"lifespan", "0.1"}});
    // Advance is called directly, without Launch or frames, so the test chooses the step lengths.
    // It returns the time it really advanced, which can be less than asked for.
    Projectile* projectile = Make("rocket", 10, {10, 10, 10}, {0, 0, 0});
    ASSERT_NE(projectile, nullptr);
    EXPECT_TRUE(projectile->TestProjectileFlag(Projectile::kFlagAccelerating));
    // Orientation 0: thrust along +x.
    EXPECT_FLOAT_EQ(projectile->Advance(0.04f), 0.04f);
    // One step of 0.04 s adds 20 x 0.04 = 0.8 along x by thrust and 10 x 0.04 = 0.4 downward by
    // gravity.
    EXPECT_NEAR(projectile->GetVelocity().x, 0.8f, 1e-5f);
    EXPECT_NEAR(projectile->GetVelocity().z, -0.4f, 1e-5f);
    // Thrust stops at 0.05 s: only 0.01 s of it in this step.
    EXPECT_FLOAT_EQ(projectile->Advance(0.04f), 0.04f);
    // 0.8 from the first step plus 20 x 0.01 = 0.2 for the rest of the thrust time.
    EXPECT_NEAR(projectile->GetVelocity().x, 1.0f, 1e-5f);
    // The flag outlives the step in which the thrust ran out; the next Advance clears it.
    EXPECT_TRUE(projectile->TestProjectileFlag(Projectile::kFlagAccelerating));
    // The age stops at the lifespan.
    EXPECT_NEAR(projectile->Advance(0.04f), 0.02f, 1e-5f);
    EXPECT_FALSE(projectile->TestProjectileFlag(Projectile::kFlagAccelerating));
    EXPECT_FLOAT_EQ(projectile->Advance(0.04f), 0.0f);
    EXPECT_FLOAT_EQ(projectile->GetAge(), 0.1f);
}

TEST_F(ProjectileTest, BounceCountZeroStopsAndExpiresAtTheFirstCountedImpact) {
    AddProjectileType("grenade", {{"on_impact_terrain", "bounce"}});
    AddProjectileType("grenade2", {{"on_impact_terrain", "bounce"}, {"bounce_count", "1"}});
    Projectile* grenade = Make("grenade", 10, {50, 50, 1}, {10, 0, -10});
    ASSERT_NE(grenade, nullptr);
    // No object is passed, so this counts as a terrain hit. The arguments that follow are the hit
    // point, the surface normal, the hit value and the impact flags.
    EXPECT_FALSE(grenade->OnImpact(nullptr, {50, 50, 0}, {0, 0, 1}, 0, 0));
    // bounce_count is absent and thus 0, so the first hit already exceeds it. The type is not
    // authoritative, which is why the end is announced as expired and not as finished.
    EXPECT_EQ(CodesOf(grenade), (std::vector<uint32_t>{Projectile_Impacted, Projectile_Expired}));
    EXPECT_EQ(grenade->GetVelocity(), Vector3d());
    EXPECT_TRUE(grenade->TestProjectileFlag(Projectile::kFlagFinished));
    EXPECT_FALSE(grenade->TestProjectileFlag(Projectile::kFlagDetonated));
    EXPECT_EQ(grenade->GetHitCount(), 1u);

    // With one bounce allowed the first one flies on: friction on the
    // tangential part, restitution on the normal one, 0.01 off the surface.
    Projectile* second = Make("grenade2", 11, {50, 50, 1}, {10, 0, -10});
    ASSERT_NE(second, nullptr);
    second->OnImpact(nullptr, {50, 50, 0}, {0, 0, 1}, 0, 0);
    EXPECT_FALSE(second->TestProjectileFlag(Projectile::kFlagFinished));
    // With the default friction 0.2 the tangential speed drops from 10 to 8, and with restitution
    // 0.5 the normal speed -10 turns into +5.
    EXPECT_NEAR(second->GetVelocity().x, 8.0f, 1e-5f);
    EXPECT_NEAR(second->GetVelocity().z, 5.0f, 1e-5f);
    EXPECT_GT(second->GetPosition().z, 0.0f);
    // The second counted hit exceeds the one bounce allowed and ends the flight.
    second->OnImpact(nullptr, {60, 50, 0}, {0, 0, 1}, 0, 0);
    EXPECT_TRUE(second->TestProjectileFlag(Projectile::kFlagFinished));
}

// The result of OnImpact says whether the flight goes on past the hit point. Actions that go on
// leave the hit count alone, so they do not use up bounces; the others raise it to 1 here.
TEST_F(ProjectileTest, ImpactActionsThatGoOnDoNotCount) {
    struct Case {
        const char* action;
        Vector3d normal;
        uint32_t hitCount;
        bool goesOn;
        std::vector<uint32_t> codes;
        bool stuck;
    };
    // The last fireball row hits a wall as weakly as the bounce row hits the ground, yet it does
    // not stick: the fireball announces the impact and stays free.
    const std::vector<Case> cases = {
        {"nothing", {0, 0, 1}, 0, true, {}, false},
        {"damage", {0, 0, 1}, 0, true, {}, false},
        {"stick", {0, 0, 1}, 1, false, {}, true},
        // Too weak to bounce (|0.5 * 1| < 1): it sticks instead.
        {"bounce", {0, 0, 1}, 1, false, {Projectile_Impacted}, true},
        // Fireball: detonates on flat ground, bounces on steep walls.
        {"fireball", {0, 0, 1}, 1, false, {Projectile_Detonated, Projectile_Finished}, false},
        {"fireball", {1, 0, 0}, 1, false, {Projectile_Impacted}, false},
        // A dud says so and ends at once.
        {"dud", {0, 0, 1}, 1, false, {Projectile_Dud, Projectile_Finished}, false},
    };
    uint16_t guid = 20;
    for (const Case& c : cases) {
        // The GUID goes into the name because fireball occurs twice and the two need records of
        // their own.
        const std::string name = std::string("p_") + c.action + std::to_string(guid);
        // Five bounces are allowed, so no row ends merely because the count ran out.
        AddProjectileType(name, {{"on_impact_terrain", c.action}, {"bounce_count", "5"}});
        Projectile* projectile = Make(name, guid++, {5, 5, 5}, {-1, 0, -1});
        ASSERT_NE(projectile, nullptr);
        EXPECT_EQ(projectile->OnImpact(nullptr, {5, 5, 4}, c.normal, 0, 0), c.goesOn) << name;
        EXPECT_EQ(projectile->GetHitCount(), c.hitCount) << name;
        EXPECT_EQ(CodesOf(projectile), c.codes) << name;
        EXPECT_EQ(projectile->TestProjectileFlag(Projectile::kFlagStuck), c.stuck) << name;
    }

    // A splash moves past the hit point, does not count and stops the check.
    AddProjectileType("diver", {});
    Projectile* diver = Make("diver", 40, {5, 5, 5}, {0, 0, -2});
    // The type has no water key, so the default splash applies.
    EXPECT_FALSE(diver->OnImpact(nullptr, {5, 5, 4}, {0, 0, 1}, 0, Projectile::kImpactWater));
    EXPECT_EQ(CodesOf(diver), std::vector<uint32_t>{Projectile_Splashed});
    EXPECT_EQ(diver->GetHitCount(), 0u);
    EXPECT_TRUE(diver->TestProjectileFlag(Projectile::kFlagHitWater));
    // 0.01 beyond the hit point along the flight, under the surface at z = 4. The next stretch of
    // path therefore starts below the water and not on it.
    EXPECT_NEAR(diver->GetPosition().z, 3.99f, 1e-5f);
}

// The dud flag is looked at after the detonation notice has been delivered, so an observer can
// still turn the detonation into a dud from inside that notice. The dud is then announced between
// the detonation and the end.
TEST_F(ProjectileTest, DudSetByAnObserverOfTheDetonation) {
    AddProjectileType("shell", {});
    Projectile* shell = Make("shell", 10, {20, 20, 5}, {0, 0, -5});
    ASSERT_NE(shell, nullptr);
    ProjectileWatcher session;
    session.onNotice = [shell](GameObjectMessage* message) {
        if (message->mCode == Projectile_Detonated) {
            shell->AssignProjectileFlag(Projectile::kFlagDud, true);
        }
    };
    // Registered for this object and this code alone, next to the watcher that hears everything.
    manager.AddObjectObserver(&session, shell, Projectile_Detonated);
    EXPECT_FALSE(shell->OnImpact(nullptr, {20, 20, 0}, {0, 0, 1}, 77, 0));
    EXPECT_EQ(CodesOf(shell),
              (std::vector<uint32_t>{Projectile_Detonated, Projectile_Dud, Projectile_Finished}));
    ASSERT_EQ(watcher.detonations.size(), 1u);
    // The message keeps the detonated bit although the projectile ends as a dud, because the dud
    // is announced by a notice of its own.
    EXPECT_EQ(watcher.detonations[0].mBits, ProjectileDetonatedMessage::kBitDetonated);
    EXPECT_EQ(watcher.detonations[0].mHitValue, 77u);
    // The manager no longer finds it by GUID, though the object itself is still read below. No
    // frame runs in between.
    EXPECT_EQ(manager.GetObject(10), nullptr);
    EXPECT_TRUE(shell->TestProjectileFlag(Projectile::kFlagFinished));
    // Detonating a finished projectile does nothing.
    shell->Detonate(nullptr, 0, nullptr, false, 0);
    EXPECT_EQ(CodesOf(shell).size(), 3u);
    // session is a local and goes away before the manager, so it has to be taken off again.
    manager.RemoveObjectObserver(&session, shell, Projectile_Detonated);
}

TEST_F(ProjectileTest, DetonationsThatKeepTheProjectile) {
    struct Case {
        const char* name;
        Keys keys;
        bool localPlayer;
        bool kept;
    };
    // Two reasons keep a projectile after its detonation: splash damage together with the local
    // player flag, and multiple stages. The second and third rows each lack one half of the first
    // reason and are removed at once.
    const std::vector<Case> cases = {
        // The local player's splash shot waits for the server.
        {"splashy", {{"damage_type", "splash"}}, true, true},
        {"splashy_remote", {{"damage_type", "splash"}}, false, false},
        {"direct_local", {{"damage_type", "direct"}}, true, false},
        // A multi-stage projectile stays while its second stages are made.
        {"staged", {{"multi_stage", "true"}}, false, true},
    };
    uint16_t guid = 70;
    for (const Case& c : cases) {
        AddProjectileType(c.name, c.keys);
        Projectile* projectile = Make(c.name, guid, {5, 5, 5}, {1, 0, 0});
        ASSERT_NE(projectile, nullptr);
        projectile->AssignProjectileFlag(Projectile::kFlagLocalPlayer, c.localPlayer);
        // The engine's counter runs on over the rows, so each row compares with its own starting
        // value.
        const int cancels = manager.engine.cancelCalls;
        projectile->Detonate(nullptr, 0, nullptr, false, 0);
        std::vector<uint32_t> expected{Projectile_Detonated};
        // Projectile_Finished goes with the removal from the manager. A kept projectile has its
        // finished flag set below but has not sent that notice yet.
        if (!c.kept) {
            expected.push_back(Projectile_Finished);
        }
        EXPECT_EQ(CodesOf(projectile), expected) << c.name;
        EXPECT_EQ(manager.GetObject(guid) != nullptr, c.kept) << c.name;
        EXPECT_TRUE(projectile->TestProjectileFlag(Projectile::kFlagFinished)) << c.name;
        EXPECT_TRUE(projectile->TestProjectileFlag(Projectile::kFlagDetonated)) << c.name;
        // Detonating a multi-stage projectile makes one cancel call to the engine; the other rows
        // make none.
        EXPECT_EQ(manager.engine.cancelCalls - cancels, projectile->IsMultiStage() ? 1 : 0);
        ++guid;
    }
    // Removal ends a kept projectile at once.
    auto* kept = static_cast<Projectile*>(manager.GetObject(70));
    kept->Remove();
    EXPECT_EQ(CodesOf(kept).back(), Projectile_Finished);
    EXPECT_EQ(manager.GetObject(70), nullptr);
}

TEST_F(ProjectileTest, TheFirersDetonateCommand) {
    const std::pair<const char*, std::vector<uint32_t>> cases[] = {
        {"nothing", {}},
        {"detonate", {Projectile_Detonated, Projectile_Finished}},
        {"secondary_detonate", {Projectile_Detonated, Projectile_Finished}},
    };
    uint16_t guid = 80;
    for (const auto& [action, codes] : cases) {
        const std::string name = std::string("remote_") + action;
        AddProjectileType(name, {{"on_user_input", action}});
        Projectile* projectile = Make(name, guid++, {5, 5, 5}, {1, 0, 0});
        projectile->OnUserInput();
        EXPECT_EQ(CodesOf(projectile), codes) << action;
    }
    // The nothing row made no detonation, so index 0 belongs to detonate and index 1 to
    // secondary_detonate. Their code sequences are equal, and just the message tells them apart.
    ASSERT_EQ(watcher.detonations.size(), 2u);
    EXPECT_FALSE(watcher.detonations[0].IsSecondary());
    EXPECT_TRUE(watcher.detonations[1].IsSecondary());
}

TEST_F(ProjectileTest, LifeRunningOutEndsByAuthority) {
    struct Case {
        const char* name;
        Keys keys;
        std::vector<uint32_t> codes;
        bool destroyed;
        bool detonatedFlag;
    };
    // Without authority the projectile announces that it expired and stays in the manager. With
    // authority it is removed, and on_life_expired can make it detonate first.
    const std::vector<Case> cases = {
        {"waits", {}, {Projectile_Fired, Projectile_Expired}, false, false},
        {"ends", {{"authoritative", "true"}}, {Projectile_Fired, Projectile_Finished}, true, false},
        {"bursts",
         {{"authoritative", "true"}, {"on_life_expired", "detonate"}},
         {Projectile_Fired, Projectile_Detonated, Projectile_Finished},
         true,
         true},
    };
    uint16_t guid = 30;
    for (const Case& c : cases) {
        Keys keys = c.keys;
        keys.push_back({"lifespan", "0.05"});
        AddProjectileType(c.name, keys);
        Projectile* projectile = Make(c.name, guid, {5, 5, 5}, {1, 0, 0});
        ASSERT_NE(projectile, nullptr);
        projectile->Launch(nullptr);
        // The first frame brings the age to 0.03 of 0.05 s, so the projectile must still be alive.
        // The second would reach 0.06 and is cut at 0.05, and by the end of the third the expiry
        // has been carried out.
        Frame(30);
        EXPECT_FALSE(projectile->TestProjectileFlag(Projectile::kFlagFinished)) << c.name;
        Frame(30);
        Frame(30);
        EXPECT_EQ(CodesOf(projectile), c.codes) << c.name;
        EXPECT_EQ(manager.GetObject(guid) == nullptr, c.destroyed) << c.name;
        EXPECT_TRUE(projectile->TestProjectileFlag(Projectile::kFlagFinished)) << c.name;
        // Bit 3 alone: the life ran out on a projectile that waits.
        EXPECT_EQ(projectile->TestProjectileFlag(Projectile::kFlagDetonated), c.detonatedFlag)
            << c.name;
        // Expiring again does nothing.
        projectile->Expire();
        EXPECT_EQ(CodesOf(projectile), c.codes) << c.name;
        ++guid;
    }
}

TEST_F(ProjectileTest, PathChecksQueueTheFlownSegmentAndApplyTheResult) {
    AddProjectileType("checked", {{"multi_stage_spawn_server_side", "true"}});
    Projectile* shell = Make("checked", 10, {100, 100, 10}, {90, 0, 0});
    ASSERT_NE(shell, nullptr);
    // The multi_stage_spawn_server_side key is what turns path checks on for this type. The other
    // tests that wait for pending rays set it for the same reason.
    ASSERT_TRUE(shell->TestProjectileFlag(Projectile::kFlagChecksPath));
    shell->Launch(nullptr);

    // 33 ms at 90 units/s: nearly 3 units, enough for a check.
    Frame(33);
    ASSERT_EQ(manager.engine.pending.size(), 1u);
    const objtest::TracedRay& ray = manager.engine.pending[0];
    EXPECT_EQ(ray.start, Vector3d(100, 100, 10));
    EXPECT_NEAR(ray.end.x, 102.97f, 1e-3f);
    EXPECT_EQ(ray.kind, 2);
    EXPECT_EQ(ray.collisionMask, shell->GetCollisionFlags());
    // The cast matters: the engine holds the callback base, whose address can differ from that of
    // the whole Projectile.
    EXPECT_EQ(ray.callback, static_cast<E3D_RayTraceCallback*>(shell));
    EXPECT_TRUE(shell->TestProjectileFlag(Projectile::kFlagTraceOutstanding));

    // While the check is out no other one is queued.
    Frame(33);
    EXPECT_EQ(manager.engine.queued.size(), 1u);

    // A wall at x = 101: detonation there, backed off along the flight.
    ASSERT_TRUE(manager.engine.DeliverHit(ScriptedEngine::MakeHit({101, 100, 10}, {-1, 0, 0})));
    EXPECT_FALSE(shell->TestProjectileFlag(Projectile::kFlagTraceOutstanding));
    EXPECT_EQ(CodesOf(shell),
              (std::vector<uint32_t>{Projectile_Fired, Projectile_Detonated, Projectile_Finished}));
    // The late answer pulls the shell back from where it had flown to the wall at 101, less the
    // default detonation backoff of 0.01.
    EXPECT_NEAR(shell->GetPosition().x, 100.99f, 1e-4f);
}

TEST_F(ProjectileTest, CheckedLifeEndsOnlyAfterThePathIsChecked) {
    AddProjectileType("checked", {{"multi_stage_spawn_server_side", "true"}, {"lifespan", "0.05"}});
    Projectile* shell = Make("checked", 10, {100, 100, 10}, {90, 0, 0});
    ASSERT_NE(shell, nullptr);
    shell->Launch(nullptr);
    Frame(33);
    ASSERT_EQ(manager.engine.pending.size(), 1u);
    Frame(33);
    Frame(33);
    EXPECT_FLOAT_EQ(shell->GetAge(), 0.05f);
    // The age has reached the lifespan, but a check is still out and could report a hit on the
    // way, so the life must not end yet.
    EXPECT_FALSE(shell->TestProjectileFlag(Projectile::kFlagFinished));
    ASSERT_TRUE(manager.engine.DeliverMiss());
    // The rest of the path goes out next, then the life ends.
    Frame(33);
    ASSERT_EQ(manager.engine.pending.size(), 1u);
    // The first request ended at x = 102.97. This one runs to the final position, 100 + 90 x 0.05
    // = 104.5, so no part of the path stays unchecked before the expiry.
    EXPECT_EQ(manager.engine.pending[0].end, shell->GetPosition());
    ASSERT_TRUE(manager.engine.DeliverMiss());
    Frame(33);
    EXPECT_EQ(CodesOf(shell), (std::vector<uint32_t>{Projectile_Fired, Projectile_Expired}));
    // Refused requests are tried again by the next step.
    AddProjectileType("again", {{"multi_stage_spawn_server_side", "true"}});
    Projectile* again = Make("again", 11, {100, 100, 10}, {90, 0, 0});
    manager.engine.refuseQueue = true;
    again->Launch(nullptr);
    Frame(33);
    // A refused request must not count as outstanding, or the projectile would wait for an answer
    // that cannot come.
    EXPECT_FALSE(again->TestProjectileFlag(Projectile::kFlagTraceOutstanding));
    manager.engine.refuseQueue = false;
    Frame(33);
    ASSERT_EQ(manager.engine.pending.size(), 1u);
    // The start is still the launch point, so the refused stretch is covered by the next request
    // and not lost.
    EXPECT_EQ(manager.engine.pending[0].start, Vector3d(100, 100, 10));
}

TEST_F(ProjectileTest, PassingThroughRetracesTheRestAtOnce) {
    manager.AddRecord("dummy", {{"type", "generic"}, {"projectile_impact", "true"}});
    AddProjectileType("piercing", {{"multi_stage_spawn_server_side", "true"},
                                   {"on_impact_object", "damage"},
                                   {"on_impact_terrain", "detonate"}});
    GameObject* target = manager.Create("dummy", 50);
    ASSERT_NE(target, nullptr);
    Projectile* shell = Make("piercing", 10, {100, 100, 10}, {90, 0, 0});
    shell->Launch(nullptr);
    Frame(33);
    ASSERT_EQ(manager.engine.pending.size(), 1u);
    // Saved now, because delivering the hit takes the request out of the pending list.
    const Vector3d end = manager.engine.pending[0].end;
    // Behind the dummy, the wall.
    manager.engine.ScriptRayTrace(ScriptedEngine::MakeHit({101.5f, 100, 10}, {-1, 0, 0}));
    // The wall had to be scripted before this call: the rest of the path is traced while this hit
    // is still being handled.
    ASSERT_TRUE(manager.engine.DeliverHit(ScriptedEngine::MakeHit({101, 100, 10}, {-1, 0, 0}, 50)));
    ASSERT_EQ(manager.engine.immediate.size(), 1u);
    // The new trace runs from the hit point to the old end and leaves out the object just passed,
    // which would otherwise be hit again at its start.
    EXPECT_EQ(manager.engine.immediate[0].start, Vector3d(101, 100, 10));
    EXPECT_EQ(manager.engine.immediate[0].end, end);
    EXPECT_EQ(manager.engine.immediate[0].ignoreId, 50u);
    EXPECT_EQ(shell->GetIgnoreGuids().count(50), 1u);
    ASSERT_EQ(watcher.detonations.size(), 2u);
    EXPECT_EQ(watcher.detonations[0].mHitObject, target);
    // Passing through with damage is reported as a detonation without the detonated bit. The
    // wall's report carries the bit and is the real end.
    EXPECT_EQ(watcher.detonations[0].mBits, 0u);
    EXPECT_EQ(watcher.detonations[1].mBits, ProjectileDetonatedMessage::kBitDetonated);
    // The dummy is now ignored by the filter.
    EXPECT_FALSE(shell->FilterHit(50, {}));
}

TEST_F(ProjectileTest, NestedResultsPastTheLimitStopTheProgram) {
    AddProjectileType("ghost", {{"on_impact_terrain", "nothing"}});
    Projectile* ghost = Make("ghost", 10, {100, 100, 10}, {60, 0, 0});
    ASSERT_NE(ghost, nullptr);
    // Each scripted terrain hit is passed because of the nothing action, and the rest is traced
    // from inside the handling of the hit before. The calls nest one level per answer, and 60
    // answers go past the limit.
    for (int i = 0; i < 60; ++i) {
        manager.engine.ScriptRayTrace(
            ScriptedEngine::MakeHit({101.0f + 0.1f * static_cast<float>(i), 100, 10}, {-1, 0, 0}));
    }
    // The death test runs its statement in a child process, so the scripted answers used up there
    // are still in place here afterwards.
    EXPECT_EXIT(
        ghost->OnRayTraceResult(true, ScriptedEngine::MakeHit({100.5f, 100, 10}, {-1, 0, 0})),
        ::testing::KilledBySignal(SIGTRAP),
        "REF100100 Ignore Count=0 Class=ghost HitGuid=0 pos=\\(100.00, 100.00, 10.00\\)");
    // Fifty levels are allowed.
    manager.engine.answers.resize(49);
    // This hit is the first level and the 49 scripted ones are the rest, 50 in all. The nesting
    // count must be back at 0 at the end, or later results would reach the limit too early.
    ghost->OnRayTraceResult(true, ScriptedEngine::MakeHit({100.5f, 100, 10}, {-1, 0, 0}));
    EXPECT_EQ(Projectile::GetResultNesting(), 0u);
    EXPECT_TRUE(manager.engine.answers.empty());
}

TEST_F(ProjectileTest, TheFirerIsIgnoredUntilItGoesAway) {
    manager.AddRecord("rifle", {{"type", "weapon"}});
    manager.AddType("soldier", 0);
    manager.AddRecords(
        {{"recharge_terminal_weapon_module", {{"type", "recharge_terminal"}}},
         {"medical_terminal_healing_module", {{"type", "medical_terminal"}}},
         {"tower", {{"type", "building"}, {"basetype", "tower_a"}, {"soi_radius", "50"}}}});
    AddProjectileType("bullet", {});
    GameObject* soldier = manager.Create("soldier", 60);
    GameObject* rifle = manager.Create("rifle", 61);
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(rifle, nullptr);
    ASSERT_TRUE(rifle->IsKindOf(Weapon::kTypeId));
    soldier->AddChild(rifle, 0);
    Projectile* bullet = Make("bullet", 10, {}, {1, 0, 0});
    // Launch starts at the weapon and goes up to its parent, so the soldier holding the rifle
    // becomes the firer and the rifle is kept just as the weapon.
    bullet->Launch(static_cast<Weapon*>(rifle));
    EXPECT_EQ(bullet->GetWeaponGuid(), 61);
    EXPECT_EQ(bullet->GetFirer(), soldier);
    // False means the trace passes through. The firer (60) and the bullet itself (10) are passed,
    // while 0, which stands for no object, counts as a hit. The rifle (61) counts too, because the
    // firer's own GUID is what is compared.
    EXPECT_FALSE(bullet->FilterHit(60, {}));
    EXPECT_TRUE(bullet->FilterHit(0, {}));
    EXPECT_FALSE(bullet->FilterHit(10, {}));
    EXPECT_TRUE(bullet->FilterHit(61, {}));
    manager.DestroyGameObject(soldier, false);
    Frame(10);
    EXPECT_EQ(bullet->GetFirer(), nullptr);
    EXPECT_EQ(bullet->GetFirerGuid(), 0);
    // With the firer gone its GUID is reset to 0, so 60 is no longer passed over and an object
    // given that number later can be hit.
    EXPECT_TRUE(bullet->FilterHit(60, {}));

    // A building is not a firer: the search stops below it.
    GameObject* tower = manager.Create("tower", 62);
    ASSERT_NE(tower, nullptr);
    tower->AddChild(rifle, 0);
    Projectile* second = Make("bullet", 11, {}, {1, 0, 0});
    second->Launch(static_cast<Weapon*>(rifle));
    // The rifle now hangs below a building, so the rifle itself is the highest object that can be
    // the firer.
    EXPECT_EQ(second->GetFirer(), rifle);
}

TEST_F(ProjectileTest, TheFilterPassesWreckedObjectsUnlessFlyingToAGuidePoint) {
    manager.AddType("dummy", 0);
    AddProjectileType("bullet", {});
    GameObject* wreck = manager.Create("dummy", 50);
    ASSERT_NE(manager.Create("dummy", 51), nullptr);
    wreck->SetDestroyedSubState(true);
    Projectile* bullet = Make("bullet", 10, {}, {1, 0, 0});
    EXPECT_FALSE(bullet->FilterHit(50, {}));
    EXPECT_TRUE(bullet->FilterHit(51, {}));
    // A GUID the manager does not know counts as a hit, not as something to pass.
    EXPECT_TRUE(bullet->FilterHit(52, {}));  // no such object
    bullet->AssignProjectileFlag(Projectile::kFlagGuidePoint, true);
    // Flying to a guide point accepts the wreck and even the bullet's own GUID, both of which
    // would be passed otherwise.
    EXPECT_TRUE(bullet->FilterHit(50, {}));
    EXPECT_TRUE(bullet->FilterHit(10, {}));
}

TEST_F(ProjectileTest, SlavesFlyInMirroredPairsAndReportThroughTheMaster) {
    AddProjectileType("pellet", {});
    AddProjectileType("spread", {{"slave_count", "2"},
                                 {"slave_type", "pellet"},
                                 {"slave_x", "1"},
                                 {"multi_stage_spawn_server_side", "true"}});
    Projectile* master = Make("spread", 10, {100, 100, 10}, {50, 0, 0});
    ASSERT_NE(master, nullptr);
    // Set before Launch, because the slaves are made during it and take over the scale from the
    // master.
    master->SetDamageScale(1.5f);
    master->Launch(nullptr);
    // slave_count counts pairs, so 2 makes four slaves.
    ASSERT_EQ(watcher.slaves.size(), 4u);
    // The flight is along x, so slave_x spreads the slaves along y. The first pair sits 1 to
    // either side of y = 100, the second pair 2.
    const float expectedY[] = {99, 101, 98, 102};
    for (size_t i = 0; i < 4; ++i) {
        Projectile* slave = watcher.slaves[i];
        EXPECT_NEAR(slave->GetPosition().y, expectedY[i], 1e-4f) << i;
        EXPECT_EQ(slave->GetController(), master);
        EXPECT_TRUE(slave->TestProjectileFlag(Projectile::kFlagSlave));
        // The pellet type does not ask for path checks; the slaves take that from their master.
        EXPECT_TRUE(slave->TestProjectileFlag(Projectile::kFlagChecksPath));
        EXPECT_FLOAT_EQ(slave->GetDamageScale(), 1.5f);
        EXPECT_EQ(slave->GetVelocity(), Vector3d(50, 0, 0));
    }
    EXPECT_EQ(
        CodesOf(master),
        (std::vector<uint32_t>{Projectile_Fired, Projectile_SlaveSpawned, Projectile_SlaveSpawned,
                               Projectile_SlaveSpawned, Projectile_SlaveSpawned}));
    // A slave's detonation is announced by the master, which then ends; its
    // end takes the other slaves with it.
    Projectile* first = watcher.slaves[0];
    first->Detonate(nullptr, 5, nullptr, false, 0);
    // The master's notice is heard first: it is sent while the slave's is
    // being delivered.
    ASSERT_EQ(watcher.detonations.size(), 2u);
    EXPECT_EQ(watcher.detonations[0].mSubject, master);
    EXPECT_EQ(watcher.detonations[0].mHitValue, 5u);
    EXPECT_EQ(watcher.detonations[1].mSubject, first);
    EXPECT_EQ(CodesOf(master).back(), Projectile_Finished);
    // The loop includes the slave that detonated. The pointers are still readable because no frame
    // has run since.
    for (Projectile* slave : watcher.slaves) {
        EXPECT_TRUE(slave->IsBeingDestroyed());
    }
}

TEST_F(ProjectileTest, HomingTurnsTowardsTheTarget) {
    manager.AddType("dummy", 0);
    AddProjectileType("seeker", {{"autolock_turnrate", "0.25"}, {"lifespan", "4"}});
    GameObject* target = manager.Create("dummy", 50);
    target->SetPosition({200, 200, 10});
    Projectile* seeker = Make("seeker", 10, {100, 200, 10}, {0, 40, 0});
    auto state =
        std::make_unique<GameObjectState>(GameObjectState::kGuidanceTarget, "GuidanceTarget");
    state->SetTarget(target);
    // The target has to be in place before the first frame, since that frame already turns the
    // velocity.
    seeker->GetStates().AddState(std::move(state));
    seeker->Launch(nullptr);
    Frame(20);
    // Far away and young: a quarter of the way from +y towards +x.
    const Vector3d velocity = seeker->GetVelocity();
    EXPECT_NEAR(velocity.Length(), 40.0f, 1e-3f);
    EXPECT_GT(velocity.x, 0.0f);
    // The angle is measured from +y, where the flight began. The target lies exactly along +x, a
    // quarter turn away, and a turn rate of 0.25 covers a quarter of that, about 0.39 rad. The
    // speed stays 40.
    EXPECT_NEAR(std::atan2(velocity.x, velocity.y), 0.25f * 1.5707963f, 0.02f);

    // A guide point turns the velocity fully onto it.
    seeker->SetGuidePoint({100, 300, 10});
    seeker->AssignProjectileFlag(Projectile::kFlagGuidePoint, true);
    Frame(20);
    // The guide point wins although the guidance target is still set. The seeker has drifted about
    // 0.3 units in x by now, so the direction is not exactly +y and the tolerance is wide.
    EXPECT_NEAR(seeker->GetVelocity().x, 0.0f, 0.5f);
    seeker->ClearGuidanceTarget();
    EXPECT_FALSE(seeker->GetStates().Has(GameObjectState::kGuidanceTarget));
}

TEST_F(ProjectileTest, StreamCarriesTheLifespanAndRecordQueries) {
    AddProjectileType("lasher", {{"lash_interval", "0.2505"},
                                 {"lash_delay", "1.5"},
                                 {"lasher_projectile", "true"},
                                 {"bounce_count", "3"}});
    Projectile* lasher = Make("lasher", 10, {100, 100, 10}, {});
    ASSERT_NE(lasher, nullptr);
    lasher->SetLifespanScale(1.25f);
    // The record's 2 s times the scale 1.25.
    EXPECT_FLOAT_EQ(lasher->GetLifespan(), 2.5f);
    // Seconds become whole milliseconds with the fraction cut off: 0.2505 s is 250.5 ms and gives
    // 250.
    EXPECT_EQ(lasher->GetLashInterval(), 250u);
    EXPECT_EQ(lasher->GetLashDelay(), 1500u);
    // Times outside the 32-bit millisecond range are kept within it.
    AddProjectileType("odd_lasher", {{"lash_interval", "-1"}, {"lash_delay", "1e10"}});
    Projectile* odd = Make("odd_lasher", 12, {}, {});
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetLashInterval(), 0u);
    EXPECT_EQ(odd->GetLashDelay(), UINT32_MAX);
    EXPECT_TRUE(lasher->IsLasherProjectile());
    EXPECT_FALSE(lasher->IsHasgravity());
    EXPECT_EQ(lasher->GetBounceCount(), 3);
    EXPECT_EQ(lasher->GetDamageTypeSecondary(), -1);
    EXPECT_FALSE(lasher->AcceptsPropertiesReload());
    // A flag index outside the set throws instead of answering false.
    EXPECT_THROW(lasher->TestProjectileFlag(13), std::out_of_range);

    BitStream stream(64);
    lasher->WriteStateToStream(stream, false);
    Projectile* copy = Make("lasher", 11, {}, {});
    copy->ReadStateFromStream(stream, false, false);
    // The copy was made without a scale and would answer 2, so 2.5 can only have come from the
    // stream.
    EXPECT_EQ(copy->GetLifespan(), 2.5f);
    EXPECT_EQ(stream.GetReadPosition(), stream.GetWritePosition());
}

TEST_F(ProjectileTest, OpenDoorsLetProjectilesThroughAndClosedOnesStopThem) {
    manager.AddRecord("plain_door", {{"type", "door"}});
    AddProjectileType("slug", {{"multi_stage_spawn_server_side", "true"},
                               {"on_impact_object", "damage"},
                               {"on_impact_terrain", "detonate"}});
    GameObject* door = manager.Create("plain_door", 50);
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(door->IsKindOf(Door::kTypeId));
    // Closed first, then open. Event 16 opens the door and 17 closes it, which the assertion
    // confirms before the shot.
    for (const bool open : {false, true}) {
        door->HandleEvent(open ? 16 : 17, 0, 0);
        ASSERT_EQ(static_cast<Door*>(door)->IsOpen(), open);
        // The requests of the first round would otherwise be counted in the second.
        manager.engine.pending.clear();
        manager.engine.immediate.clear();
        Projectile* slug = Make("slug", open ? 11 : 10, {100, 100, 10}, {90, 0, 0});
        slug->Launch(nullptr);
        Frame(33);
        ASSERT_EQ(manager.engine.pending.size(), 1u);
        // The closed door leaves this answer unused, so the second round finds two. Both describe
        // the same wall hit, so it does not matter which of them the retrace takes.
        manager.engine.ScriptRayTrace(ScriptedEngine::MakeHit({101.5f, 100, 10}, {-1, 0, 0}));
        ASSERT_TRUE(
            manager.engine.DeliverHit(ScriptedEngine::MakeHit({101, 100, 10}, {-1, 0, 0}, 50)));
        // Only a projectile that passes the door traces on behind it.
        EXPECT_EQ(manager.engine.immediate.size(), open ? 1u : 0u) << open;
        // The type passes objects with damage, yet a closed door still stops it: nothing is traced
        // behind the door and its GUID is not added to the ignored ones.
        EXPECT_EQ(slug->GetIgnoreGuids().count(50), open ? 1u : 0u) << open;
    }
}

}  // namespace projectile_test
