#include "knclient/objects/weapons/NetworkProjectileBehavior.h"

#include <gtest/gtest.h>

#include <memory>

#include "ProjectileTestSupport.h"
#include "game_engine/Engine3d.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/WireTrianglePool.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/messages/VehicleStateMessage.h"

namespace {

using projtest::TestProjectileClient;

class NetworkProjectileBehaviorTest : public projtest::ProjectileFixture {
protected:
    NetworkProjectileBehaviorTest()
        : ProjectileFixture({{"shell",
                              {{"type", "projectile"},
                               {"initial_velocity", "100"},
                               {"hasgravity", "false"},
                               {"lifespan", "10"}}},
                             {"target", {{"type", "generic"}, {"radius", "4"}}}}) {}

    // A remote projectile at the position flying with the velocity, moved by
    // a fresh behaviour.
    NetworkProjectileBehavior& Fly(const Vector3d& position, const Vector3d& velocity) {
        shell = MakeProjectile("shell", 300, position, velocity);
        auto behavior = std::make_unique<NetworkProjectileBehavior>();
        NetworkProjectileBehavior& kept = *behavior;
        Client(shell)->SetBehavior(std::move(behavior));
        return kept;
    }
    // Messages are not copied: each report is its own.
    static std::unique_ptr<ProjectileStateMessage> Report(const Vector3d& position,
                                                          const Vector3d& velocity,
                                                          uint32_t sequence) {
        auto made = std::make_unique<ProjectileStateMessage>();
        ProjectileStateMessage& message = *made;
        message.mObjectGuid = 300;
        message.mPosition[0] = position.x, message.mPosition[1] = position.y;
        message.mPosition[2] = position.z;
        message.mVelocity[0] = velocity.x, message.mVelocity[1] = velocity.y;
        message.mVelocity[2] = velocity.z;
        message.mValue1 = sequence;
        return made;
    }

    Projectile* shell = nullptr;
};

TEST_F(NetworkProjectileBehaviorTest, AFreshSpawnReportInTheCreationMillisecondWaitsThenMovesOn) {
    NetworkProjectileBehavior& behavior = Fly(Vector3d(0, 0, 0), Vector3d(100, 0, 0));
    behavior.ProcessStatePacket(*Report(Vector3d(0, 0, 0), Vector3d(100, 0, 0), 0));
    EXPECT_EQ(behavior.GetPacketTime(), behavior.GetAttachTime() + 200);
    // 100 ms later the report still lies 100 ms ahead: the prediction is the
    // reported position itself, never 3 s further on.
    clock.Advance(100);
    (void)behavior.Update(0.1f);
    EXPECT_NEAR(shell->GetPosition().x, 0.0f, 1e-3f);
    EXPECT_EQ(
        NetworkProjectileBehavior::ExtrapolationSeconds(clock.Now(), behavior.GetPacketTime()),
        0.0f);
    clock.Advance(200);
    (void)behavior.Update(0.1f);
    // Steered from rest towards a point 10 units on.
    EXPECT_GT(shell->GetPosition().x, 0.1f);
    EXPECT_LT(shell->GetPosition().x, 10.0f);
}

TEST_F(NetworkProjectileBehaviorTest, TheProjectileSwitchMarksEachReport) {
    NetworkProjectileBehavior& behavior = Fly(Vector3d(0, 0, 0), Vector3d(100, 0, 0));
    const engine3d::WireTrianglePool& wires =
        engine3d::Engine3d::Instance()->GetRenderCore().GetWireTriangles();
    ClientSettings& settings = ClientSettings::Get();
    for (const bool on : {false, true}) {
        if (on) {
            settings.stateFlags |= ClientSettings::kStateShowProjectiles;
        }
        const int32_t before = wires.GetActiveCount();
        behavior.ProcessStatePacket(*Report(Vector3d(1, 0, 0), Vector3d(100, 0, 0), 1));
        EXPECT_EQ(wires.GetActiveCount(), before + (on ? 3 : 0)) << on;
    }
    settings.stateFlags &= ~ClientSettings::kStateShowProjectiles;
}

TEST_F(NetworkProjectileBehaviorTest, OnlyTheFirstReportInTheCreationMillisecondLeadsAhead) {
    struct Case {
        uint32_t wait;
        uint32_t sequence;
        uint32_t lead;
    };
    const Case cases[] = {{0, 0, 200}, {0, 3, 0}, {5, 0, 0}};
    for (const Case& c : cases) {
        NetworkProjectileBehavior behavior;
        clock.Advance(c.wait);
        behavior.ProcessStatePacket(*Report(Vector3d(), Vector3d(1, 0, 0), c.sequence));
        EXPECT_EQ(behavior.GetPacketTime(), clock.Now() + c.lead) << c.wait << " " << c.sequence;
        clock.Advance(1);
    }
}

TEST_F(NetworkProjectileBehaviorTest, TheReportedVelocityGivesTheTargetOrientation) {
    struct Case {
        Vector3d velocity;
        int32_t pitch;
        int32_t yaw;
    };
    const Case cases[] = {
        {{0, 0, 5}, -4096, 0},  {{0, 0, -5}, 4096, 0}, {{3, 0, 0}, 0, 0},     {{0, 2, 0}, 0, 4096},
        {{0, -2, 0}, 0, 12288}, {{-1, 0, 0}, 0, 8192}, {{1, 0, -1}, 2048, 0}, {{0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        const auto angles = NetworkProjectileBehavior::OrientationOf(c.velocity);
        EXPECT_EQ(angles[0], 0);
        EXPECT_NEAR(angles[1], c.pitch, 1)
            << c.velocity.x << "," << c.velocity.y << "," << c.velocity.z;
        EXPECT_NEAR(angles[2], c.yaw, 1)
            << c.velocity.x << "," << c.velocity.y << "," << c.velocity.z;
    }
}

TEST_F(NetworkProjectileBehaviorTest, WithoutAReportSinceAttachNothingMovesOrSnaps) {
    // Far too fast for any report: it would snap, had a report come.
    NetworkProjectileBehavior& behavior = Fly(Vector3d(5, 5, 5), Vector3d(900, 0, 0));
    clock.Advance(500);
    for (int i = 0; i < 3; ++i) {
        (void)behavior.Update(0.1f);
    }
    EXPECT_EQ(shell->GetPosition(), Vector3d(5, 5, 5));
    EXPECT_EQ(shell->GetOrientation(), (std::array<int32_t, 3>{0, 0, 0}));
}

TEST_F(NetworkProjectileBehaviorTest, SpeedDecidesBetweenSteeringAndSnapping) {
    struct Case {
        float speed;  // the shared projectile's speed
        bool snaps;   // placed on the prediction
    };
    // Reported at 100 units/s: up to 155 steers, faster snaps; slower than
    // the type's 100 steers at 100.
    const Case cases[] = {{40.0f, false}, {150.0f, false}, {400.0f, true}};
    for (const Case& c : cases) {
        NetworkProjectileBehavior& behavior = Fly(Vector3d(0, 0, 0), Vector3d(c.speed, 0, 0));
        clock.Advance(10);
        behavior.ProcessStatePacket(*Report(Vector3d(0, 50, 0), Vector3d(100, 0, 0), 4));
        clock.Advance(1000);
        (void)behavior.Update(0.05f);
        const Vector3d at = shell->GetPosition();
        if (c.snaps) {
            EXPECT_NEAR(at.x, 100.0f, 1e-3f) << c.speed;
            EXPECT_NEAR(at.y, 50.0f, 1e-3f) << c.speed;
        } else {
            EXPECT_GT(at.y, 0.0f) << c.speed;
            EXPECT_LT(at.y, 50.0f) << c.speed;
            // Turned an eighth of the way towards the flight along x.
            EXPECT_EQ(shell->GetOrientation()[2], 0) << c.speed;
        }
        shell->GetManager()->DestroyGameObject(shell, false);
        NextFrame();
    }
}

TEST_F(NetworkProjectileBehaviorTest, TheAnglesEaseAnEighthOfTheWayTheShortWayRound) {
    struct Case {
        int32_t current;
        int32_t target;
        int32_t eased;
    };
    const Case cases[] = {{0, 800, 100}, {0, 16000, -48}, {16000, 0, -336}, {100, 100, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkProjectileBehavior::EaseAngle(c.current, c.target), c.eased)
            << c.current << " -> " << c.target;
    }
}

TEST_F(NetworkProjectileBehaviorTest, AHomingProjectileDetonatesWithinItsArrivalDistance) {
    struct Case {
        bool targetExists;
        float distance;
        bool detonates;
    };
    // The target's radius (4) against the squared distance; without the
    // target object, 9 (3 units) against the squared distance to its point.
    const Case cases[] = {
        {true, 1.9f, true}, {true, 2.1f, false}, {false, 2.9f, true}, {false, 3.1f, false}};
    uint16_t guid = 500;
    for (const Case& c : cases) {
        const Vector3d point(50, 50, 10);
        GameObject* target = c.targetExists ? Make("target", guid, point) : nullptr;
        NetworkProjectileBehavior& behavior =
            Fly(point + Vector3d(c.distance, 0, 0), Vector3d(0, 0, 0));
        TestProjectileClient& client = ClientOf(shell);
        client.homing = true;
        client.targetGuid = c.targetExists ? guid : 0;
        client.targetPoint = point;
        (void)behavior.Update(0.01f);
        EXPECT_EQ(
            shell->TestProjectileFlag(Projectile::kFlagDetonated) || shell->IsBeingDestroyed(),
            c.detonates)
            << c.targetExists << " " << c.distance;
        if (!shell->IsBeingDestroyed()) {
            shell->GetManager()->DestroyGameObject(shell, false);
        }
        if (target != nullptr) {
            target->GetManager()->DestroyGameObject(target, false);
        }
        NextFrame();
        ++guid;
    }
}

TEST_F(NetworkProjectileBehaviorTest, AHomingProjectileWhoseTargetIsGoneHeadsForTheStoredPoint) {
    NetworkProjectileBehavior& behavior = Fly(Vector3d(0, 0, 0), Vector3d(0, 0, 0));
    TestProjectileClient& client = ClientOf(shell);
    client.homing = true;
    client.targetGuid = 777;  // no such object
    client.targetPoint = Vector3d(0, 80, 0);
    clock.Advance(5);
    behavior.ProcessStatePacket(*Report(Vector3d(0, 0, 0), Vector3d(100, 0, 0), 2));
    clock.Advance(100);
    (void)behavior.Update(0.05f);
    EXPECT_GT(shell->GetPosition().y, 0.05f);
    EXPECT_NEAR(shell->GetPosition().x, 0.0f, 1e-3f);
}

TEST_F(NetworkProjectileBehaviorTest, TheLocalPlayersOwnProjectileIsNotFlownFromReports) {
    NetworkProjectileBehavior& behavior = Fly(Vector3d(0, 0, 0), Vector3d(100, 0, 0));
    shell->AssignProjectileFlag(Projectile::kFlagLocalPlayer, true);
    clock.Advance(5);
    behavior.ProcessStatePacket(*Report(Vector3d(0, 40, 0), Vector3d(100, 0, 0), 2));
    clock.Advance(100);
    (void)behavior.Update(0.05f);
    EXPECT_EQ(shell->GetPosition(), Vector3d(0, 0, 0));
}

// The session's state message reaches the behaviour through the client
// objects' link.
TEST_F(NetworkProjectileBehaviorTest, TheSessionHandsReportsToTheBehaviour) {
    NetworkProjectileBehavior& behavior = Fly(Vector3d(0, 0, 0), Vector3d(100, 0, 0));
    std::unique_ptr<ClientObjectLink> link = MakeClientObjectLink();
    game->SetClientObjects(link.get());
    clock.Advance(5);
    game->Receiver().OnReceive(*Report(Vector3d(7, 8, 9), Vector3d(0, 0, 3), 1));
    EXPECT_EQ(behavior.GetPacketPosition(), Vector3d(7, 8, 9));
    EXPECT_EQ(behavior.GetTargetOrientation()[1], -4096);
    game->SetClientObjects(&clientObjects);
}

}  // namespace
