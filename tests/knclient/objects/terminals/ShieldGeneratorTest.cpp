// The shield generator on the session's own manager and the real engine:
// the shield sphere raised on the first update, switched off by a hit for a
// time that grows with the damage, and on again after the session's timer.
#include <vector>

#include "../MapObjectTestSupport.h"
#include "game_engine/Engine3d.h"
#include "game_engine/effects/EffectFactory.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/objects/terminals/ClientShieldGenerator.h"
#include "knobjects/shared/registry/GameObject.h"

using mapobjtest::MapObjectFixture;

namespace {

TEST(ShieldDownTimeTest, TheLineThroughBothThresholdsAndItsEnds) {
    const struct {
        float minHitPoints;
        float maxHitPoints;
        float damage;
        float seconds;
    } rows[] = {
        {10, 100, 0.5f, 0.5f},  // below one hit point: the smallest hit
        {10, 100, 5, 0.25f},    // between 1 and the minimum: used as it is
        {10, 100, 55, 2.75f},
        {10, 100, 1000, 5.0f},  // capped at the maximum
        // Equal thresholds: no line, and no division by zero.
        {50, 50, 20, 0.5f},
        {50, 50, 50, 5.0f},
        {50, 50, 60, 5.0f},
    };
    for (const auto& row : rows) {
        EXPECT_FLOAT_EQ(ClientShieldGenerator::ShieldDownSeconds(0.5f, 5.0f, row.minHitPoints,
                                                                 row.maxHitPoints, row.damage),
                        row.seconds)
            << row.minHitPoints << "/" << row.maxHitPoints << " " << row.damage;
    }
}

class ShieldGeneratorTest : public MapObjectFixture {
protected:
    ShieldGeneratorTest()
        : MapObjectFixture(
              {{"shield",
                {{"type", "shield_generator"}, {"shield_radius", "10"}, {"maxhealth", "2000"}}}}) {}
    // Whether the engine's effects see the point behind an active shield.
    bool Shielded(const Vector3d& point) {
        engine3d::EffectFactory* effects = Engine().GetEffectFactory();
        EXPECT_NE(effects, nullptr);
        return effects != nullptr && effects->IsBlockedByDome(point);
    }
    void Advance(uint32_t ms) {
        clock.Advance(ms);
        game->GetTimedEvents()->Update(clock.Now());
    }
};

TEST_F(ShieldGeneratorTest, AHitDropsTheShieldAndASecondHitRestartsTheWait) {
    const Vector3d at(100, 100, 0);
    GameObject* object = MapObjectFixture::Make("shield", 60, at);
    ASSERT_NE(object, nullptr);
    object->SetActive(true);
    object->SetHealth(2000.0f);
    auto* shield = dynamic_cast<ClientShieldGenerator*>(Client(object));
    ASSERT_NE(shield, nullptr);
    const Vector3d inside(103, 100, 0);
    EXPECT_FALSE(Shielded(inside));
    (void)shield->Update(0.0f);
    EXPECT_NE(shield->GetShieldState() & ClientShieldGenerator::kShieldActive, 0u);
    EXPECT_TRUE(Shielded(inside));
    // 5 hit points: down for 0.25 s.
    object->SetHealth(1995.0f);
    EXPECT_TRUE(shield->HasPendingShieldDown());
    EXPECT_FALSE(Shielded(inside));
    Advance(200);
    // A second, heavier hit (1,000 points: 5 s) cancels the first wait.
    object->SetHealth(995.0f);
    Advance(100);
    EXPECT_FALSE(Shielded(inside)) << "the first hit's event was cancelled";
    Advance(4800);
    EXPECT_FALSE(Shielded(inside));
    Advance(200);
    EXPECT_TRUE(Shielded(inside));
    EXPECT_FALSE(shield->HasPendingShieldDown());
    // Healing is no hit.
    object->SetHealth(1500.0f);
    EXPECT_FALSE(shield->HasPendingShieldDown());
    // Destroyed: the sphere goes.
    shield->SetShieldActive(false);
    EXPECT_FALSE(Shielded(inside));
}

}  // namespace
