#pragma once
// Projectiles on the client-object fixture, with a client projectile that
// answers the homing state a test sets and records the splash feedback it
// is asked for.
#include <vector>

#include "../MapObjectTestSupport.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/objects/weapons/ClientProjectileState.h"
#include "knobjects/shared/weapons/Projectile.h"

namespace projtest {

class TestProjectileClient : public ClientGameObject, public ClientProjectileState {
public:
    using ClientGameObject::ClientGameObject;
    bool IsHoming() const override { return homing; }
    uint16_t GetHomingTargetGuid() const override { return targetGuid; }
    Vector3d GetHomingTargetPoint() const override { return targetPoint; }
    void ShowSplashHitFeedback(GameObject& target) override {
        feedback.push_back(target.GetGuid());
    }
    Projectile* GetProjectile() const override { return static_cast<Projectile*>(GetGameObject()); }

    bool homing = false;
    uint16_t targetGuid = 0;
    Vector3d targetPoint;
    std::vector<uint16_t> feedback;
};

class ProjectileFixture : public mapobjtest::MapObjectFixture {
protected:
    explicit ProjectileFixture(std::vector<gametest::ObjectRecord> records)
        : MapObjectFixture(std::move(records)) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::Projectile),
            &ClientObjectRegistry::ConstructInPlace<TestProjectileClient>);
    }

    Projectile* MakeProjectile(const char* type, uint16_t guid, const Vector3d& position,
                               const Vector3d& velocity) {
        auto* projectile = static_cast<Projectile*>(Make(type, guid, position));
        EXPECT_NE(projectile, nullptr);
        if (projectile != nullptr) {
            projectile->SetVelocity(velocity);
        }
        return projectile;
    }
    static TestProjectileClient& ClientOf(Projectile* projectile) {
        auto* client = dynamic_cast<TestProjectileClient*>(Client(projectile));
        EXPECT_NE(client, nullptr);
        return *client;
    }
};

}  // namespace projtest
