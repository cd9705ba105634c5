// The front-end services over the running program's game session: the
// empires' incentives as the character list and the empire choice show
// them.
#include "knclient/frontend/GameFrontEndServices.h"

#include <gtest/gtest.h>

#include "knclient/game/session/KorvaneGame.h"
#include "knshare/zones/EmpireIncentives.h"

namespace {

// Each empire's experience bonus (a fraction), health bonus (whole percent)
// and progress come from the figures the world server sent; without a game
// session there are none.
TEST(GameFrontEndServicesTest, AnEmpiresIncentiveCarriesItsHealthBonus) {
    GameFrontEndServices services;
    EXPECT_FLOAT_EQ(services.GetEmpireIncentive(1).health, 0.0f);
    services.SetSession(KorvaneGame::GetInstance());
    EmpireIncentives& figures = GetEmpireIncentives();
    const struct {
        int32_t empire;
        float values[EmpireIncentives::kValueCount];
        float health;
    } cases[] = {
        {0, {0.05f, 0.1f, 0, 0, 0, 0, 0.3f}, 10.0f},
        {1, {0.0f, -0.25f, 0, 0, 0, 0, 0.0f}, -25.0f},
        {2, {0.2f, 0.0f, 0, 0, 0, 0, 0.5f}, 0.0f},
    };
    for (const auto& c : cases) {
        figures.SetValues(0, c.empire, c.values);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.empire);
        const FrontEndServices::Incentive incentive = services.GetEmpireIncentive(c.empire);
        EXPECT_NEAR(incentive.health, c.health, 1e-4f);
        EXPECT_NEAR(incentive.experience, c.values[0], 1e-6f);
        EXPECT_NEAR(incentive.progress, c.values[6], 1e-6f);
    }
    figures.Reset();
    services.SetSession(nullptr);
    EXPECT_FLOAT_EQ(services.GetEmpireIncentive(1).health, 0.0f) << "no session, no figures";
    KorvaneGame::DestroyInstance();
}

}  // namespace
