#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "knobjects/shared/avatar/AvatarBot.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObjectStateAutoTargeting.h"
#include "knobjects/shared/registry/GameObjectStates.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

namespace autotargeting_test {

// A turret that writes down every order to its weapons.
class FiringTurret : public GameObject {
public:
    using GameObject::GameObject;
    void SetWeaponsFiring(bool firing) override { orders.push_back(firing); }
    std::vector<bool> orders;
};

constexpr uint32_t kTurretTypeId = 56;

}  // namespace autotargeting_test

class AutoTargetingTest : public ObjectModelTest {
protected:
    using Keys = TestObjectDatabase::Keys;

    // A turret whose autofire keys are the given ones, at the origin, and a
    // target of the given radius 10 m along +y on the same height.
    void Build(const Keys& autofire, const char* targetRadius = "0") {
        manager.SetCreateFunction(
            autotargeting_test::kTurretTypeId,
            [this](void* memory, StringRef name, uint16_t guid, const TypeRecord&) {
                return new (memory)
                    autotargeting_test::FiringTurret(manager.GetGenericProperties(name), guid);
            });
        manager.AddType("turret", autotargeting_test::kTurretTypeId);
        GameObjectProperties* record = manager.GetGenericProperties(InternName("turret"));
        ASSERT_NE(record, nullptr);
        for (const auto& [key, value] : autofire) {
            ASSERT_TRUE(record->SetProperty(InternName(key.c_str()), value.c_str())) << key;
        }
        turret = static_cast<autotargeting_test::FiringTurret*>(manager.Create("turret", 1));
        manager.AddRecord("mark", {{"type", "generic"}, {"radius", targetRadius}});
        target = manager.Create("mark", 2);
        ASSERT_NE(turret, nullptr);
        ASSERT_NE(target, nullptr);
        target->SetPosition(Vector3d(0.0f, 10.0f, 0.0f));
        state = turret->StartAutoTargeting(2);
        ASSERT_NE(state, nullptr);
    }

    // The defaults of the state, given as the turret's properties.
    void BuildWithDefaults() {
        Build({{"autofire_turnrate", "10000"},
               {"autofire_turnrate_shooting", "18000"},
               {"autofire_accuracy", "0.8"},
               {"autofire_charge_duration", "50"},
               {"autofire_shooting_duration", "550"},
               {"autofire_damage_duration", "0"},
               {"autofire_shooting_rate", "250"},
               {"autofire_orientation_duration", "250"}});
    }

    // One tick of the turret's states lasting whole milliseconds.
    void Step(uint32_t milliseconds) {
        // A quarter of a millisecond more, so that the truncation to whole
        // milliseconds lands on the intended count.
        const float seconds = (static_cast<float>(milliseconds) + 0.25f) / 1000.0f;
        ASSERT_EQ(static_cast<uint32_t>(seconds * 1000.0f), milliseconds);
        turret->GetStates().Tick(seconds);
    }

    int32_t SubState() const { return state->GetSubState(); }
    // Whether the last tick ordered the weapons to fire.
    bool Fired() const { return !turret->orders.empty() && turret->orders.back(); }

    autotargeting_test::FiringTurret* turret = nullptr;
    GameObject* target = nullptr;
    GameObjectStateAutoTargeting* state = nullptr;
};

TEST_F(AutoTargetingTest, DefaultsStepThroughAimingChargingAndABurst) {
    BuildWithDefaults();
    EXPECT_EQ(turret->GetAutoTargetGuid(), 2);
    EXPECT_EQ(SubState(), 0);
    Step(10);
    EXPECT_EQ(SubState(), 1);
    Step(250);  // exactly at the orientation time: still aiming
    EXPECT_EQ(SubState(), 1);
    Step(1);
    EXPECT_EQ(SubState(), 2);
    Step(50);  // exactly at the charge time: still charging
    EXPECT_EQ(SubState(), 2);
    Step(1);
    EXPECT_EQ(SubState(), 3);

    // In the burst: a shot as soon as more than 250 ms passed since the last.
    Step(1);
    EXPECT_TRUE(Fired());
    Step(250);
    EXPECT_FALSE(Fired());
    Step(1);
    EXPECT_TRUE(Fired());
    Step(250);
    EXPECT_FALSE(Fired());
    Step(1);
    EXPECT_TRUE(Fired());
    EXPECT_EQ(SubState(), 3);
    Step(47);  // exactly 550 ms into the burst
    EXPECT_EQ(SubState(), 3);
    EXPECT_FALSE(Fired());
    Step(1);
    EXPECT_EQ(SubState(), 0);
    EXPECT_FALSE(Fired());
    // Three shots in the burst.
    int shots = 0;
    for (bool order : turret->orders) {
        shots += order ? 1 : 0;
    }
    EXPECT_EQ(shots, 3);
    // The next round starts over.
    Step(1);
    EXPECT_EQ(SubState(), 1);
}

TEST_F(AutoTargetingTest, TargetFlagTwelveEndsTheBurstAtOnce) {
    BuildWithDefaults();
    Step(10);
    Step(251);
    Step(51);
    ASSERT_EQ(SubState(), 3);
    Step(1);
    ASSERT_TRUE(Fired());
    target->SetFlag12(true);
    Step(1);
    EXPECT_EQ(SubState(), 0);
    EXPECT_FALSE(Fired());
    EXPECT_EQ(state->GetPhaseMs(), 0u);
}

TEST_F(AutoTargetingTest, RestingReturnsToAimingOnceTheRestIsOver) {
    Build({{"autofire_damage_duration", "100"}, {"autofire_orientation_duration", "1000"}});
    Step(10);
    ASSERT_EQ(SubState(), 1);
    state->SetSubState(GameObjectStateAutoTargeting::kResting);
    Step(50);
    EXPECT_EQ(SubState(), 4);
    Step(50);  // exactly the rest
    EXPECT_EQ(SubState(), 4);
    Step(1);
    EXPECT_EQ(SubState(), 1);
    EXPECT_EQ(state->GetPhaseMs(), 0u);
}

TEST_F(AutoTargetingTest, RestingWithoutARestShootsAtOnce) {
    BuildWithDefaults();
    Step(10);
    state->SetSubState(GameObjectStateAutoTargeting::kResting);
    Step(1);
    EXPECT_EQ(SubState(), 3);
}

TEST_F(AutoTargetingTest, DestroyedTargetEndsTheStateAndStopsTheWeapons) {
    BuildWithDefaults();
    Step(10);
    Step(251);
    Step(51);
    Step(1);
    ASSERT_TRUE(Fired());
    target->AssignFlag(GameObject::kFlagDestroyed, true);
    Step(1);
    EXPECT_FALSE(turret->IsAutoTargeting());
    EXPECT_EQ(turret->GetAutoTargetGuid(), 0);
    EXPECT_FALSE(Fired());
}

TEST_F(AutoTargetingTest, TargetLeavingTheRegistryEndsTheState) {
    BuildWithDefaults();
    Step(10);
    target->DestroySelf();
    manager.ProcessFrame();
    EXPECT_FALSE(turret->IsAutoTargeting());
}

TEST_F(AutoTargetingTest, PropertiesAreTakenInWholeMilliseconds) {
    Build({{"autofire_turnrate", "12.5"},
           {"autofire_turnrate_shooting", "40"},
           {"autofire_accuracy", "0.5"},
           {"autofire_charge_duration", "50.9"},
           {"autofire_shooting_duration", "700.2"},
           {"autofire_damage_duration", "99.99"},
           {"autofire_shooting_rate", "125.7"},
           {"autofire_orientation_duration", "10.5"}});
    EXPECT_EQ(state->GetTurnRate(), 12.5f);
    EXPECT_EQ(state->GetTurnRateShooting(), 40.0f);
    EXPECT_EQ(state->GetAccuracy(), 0.5f);
    EXPECT_EQ(state->GetChargeMs(), 50u);
    EXPECT_EQ(state->GetShootingMs(), 700u);
    EXPECT_EQ(state->GetRestMs(), 99u);
    EXPECT_EQ(state->GetShotIntervalMs(), 125u);
    EXPECT_EQ(state->GetOrientationMs(), 10u);
    EXPECT_FALSE(state->IsMannedTurret());
}

TEST_F(AutoTargetingTest, TurnFractionFollowsTheRateOfTheSubStateAndIsCappedAtOne) {
    Build({{"autofire_turnrate", "10"},
           {"autofire_turnrate_shooting", "1000000"},
           {"autofire_orientation_duration", "0"},
           {"autofire_charge_duration", "0"}});
    turret->GetStates().Tick(0.1f);
    EXPECT_FLOAT_EQ(state->GetTurnFraction(), 0.1f * 10.0f * 0.2777778f);
    turret->GetStates().Tick(0.1f);
    turret->GetStates().Tick(0.1f);
    ASSERT_EQ(SubState(), 3);
    turret->GetStates().Tick(0.1f);
    EXPECT_EQ(state->GetTurnFraction(), 1.0f);
}

TEST_F(AutoTargetingTest, FastTargetsAreAimedAboveTheirCentreAndSlowOnesBelow) {
    Build({}, "1");
    Step(10);  // at rest: a fifth of the radius below the centre
    EXPECT_EQ(turret->GetAimAngles()[1], -52 & 0x3FFF);
    target->SetVelocity(Vector3d(2.0f, 0.0f, 0.0f));  // not more than twice the radius
    Step(10);
    EXPECT_EQ(turret->GetAimAngles()[1], -52 & 0x3FFF);
    target->SetVelocity(Vector3d(0.0f, 0.0f, 2.5f));
    Step(10);
    EXPECT_EQ(turret->GetAimAngles()[1], 52);
}

TEST_F(AutoTargetingTest, TurretAimIsTheTargetDirectionRelativeToItsBody) {
    BuildWithDefaults();
    turret->SetOrientation(0, 0, 100);
    turret->SetAimAngles({1, 2, 3});
    Step(10);
    // A quarter turn is 4096 units; the conversion truncates just below it.
    EXPECT_EQ(turret->GetAimAngles(), (std::array<int32_t, 3>{0, 0, 3995}));
    EXPECT_EQ(state->GetPreviousAim(), (std::array<int32_t, 3>{1, 2, 3}));
    target->SetPosition(Vector3d(10.0f, 0.0f, 10.0f));
    Step(10);
    EXPECT_EQ(turret->GetAimAngles(), (std::array<int32_t, 3>{0, 2047, -100}));
    EXPECT_EQ(state->GetPreviousAim(), (std::array<int32_t, 3>{0, 0, 3995}));
    EXPECT_EQ(turret->GetAimOrigin().x, turret->GetPosition().x);
}

TEST_F(AutoTargetingTest, StartingPointsTheAimAlongTheBodyAndNeedsARegisteredTarget) {
    manager.AddType("plain", 0);
    GameObject* plain = manager.Create("plain", 5);
    plain->SetOrientation(4, 5, 6);
    EXPECT_EQ(plain->StartAutoTargeting(999), nullptr);
    EXPECT_FALSE(plain->IsAutoTargeting());
    GameObject* other = manager.Create("b", 6);
    ASSERT_NE(plain->StartAutoTargeting(other->GetGuid()), nullptr);
    EXPECT_EQ(plain->GetAimAngles(), (std::array<int32_t, 3>{4, 5, 6}));
    plain->StopAutoTargeting();
    EXPECT_FALSE(plain->IsAutoTargeting());
}

TEST_F(AutoTargetingTest, BotTurnsByTheFractionFromItsPreviousAim) {
    manager.AddRecords({{"bot",
                         {{"type", "avatar_bot"},
                          {"maxhealth", "100"},
                          {"autofire_turnrate", "180"},
                          {"autofire_orientation_duration", "0"}}},
                        {"mark", {{"type", "generic"}, {"radius", "0"}}}});
    auto* bot = static_cast<AvatarBot*>(manager.Create("bot", 1));
    GameObject* mark = manager.Create("mark", 2);
    ASSERT_NE(bot, nullptr);
    ASSERT_NE(mark, nullptr);
    mark->SetPosition(Vector3d(0.0f, 10.0f, 0.0f));
    auto* bots = bot->StartAutoTargeting(2);
    ASSERT_NE(bots, nullptr);
    bot->GetStates().Tick(0.01f);
    EXPECT_NEAR(bots->GetTurnFraction(), 0.5f, 1e-5f);
    // Half of the quarter turn to the target, the body turned with the aim.
    EXPECT_NEAR(bot->GetAimAngles()[2], 2048, 2);
    EXPECT_EQ(bot->GetOrientation()[2], bot->GetAimAngles()[2]);
    // The view takes the pitch only (level here), the previous aim the
    // angles the bot had before this turn.
    EXPECT_EQ(bot->GetViewOrientation(), (std::array<int32_t, 3>{0, bot->GetAimAngles()[1], 0}));
    EXPECT_EQ(bots->GetPreviousAim(), (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(bots->GetSubState(), 1);
    // Still turning: not on target with an accuracy of 0.8 until it is close.
    for (int i = 0; i < 20; ++i) {
        bot->GetStates().Tick(0.01f);
    }
    EXPECT_NEAR(bot->GetAimAngles()[2], 4095, 8);
    EXPECT_GE(bots->GetSubState(), 2);
}

TEST_F(AutoTargetingTest, MannedTurretsAreNoted) {
    manager.AddRecords({{"manned_turret", {{"type", "vehicle"}, {"maxhealth", "100"}}},
                        {"mark", {{"type", "generic"}}}});
    GameObject* turret = manager.Create("manned_turret", 1);
    GameObject* plainTarget = manager.Create("mark", 2);
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(plainTarget, nullptr);
    GameObjectStateAutoTargeting* manned = turret->StartAutoTargeting(2);
    ASSERT_NE(manned, nullptr);
    EXPECT_TRUE(manned->IsMannedTurret());
    EXPECT_EQ(turret->GetAutoTargetGuid(), 2);
}

}  // namespace objtest
