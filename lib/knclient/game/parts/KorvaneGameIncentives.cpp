// The empire incentives of the player's zone: experience, progress and the
// health bonus of each empire.
#include "knclient/game/parts/KorvaneGameIncentives.h"
#include "knclient/game/session/SessionFace.h"
#include "knshare/zones/EmpireIncentives.h"

float KorvaneGameIncentives::GetExperienceFactor(int32_t empire) const {
    return GetEmpireIncentives().GetExperienceModifier(static_cast<uint32_t>(mGame.GetZone()),
                                                       empire);
}

float KorvaneGameIncentives::GetIncentiveValue(int32_t empire) const {
    return GetEmpireIncentives().GetProgress(static_cast<uint32_t>(mGame.GetZone()), empire);
}

float KorvaneGameIncentives::GetEmpireHealthBonus(int32_t empire) const {
    // The record keeps the modifier as a fraction.
    return GetEmpireIncentives().GetMaxHealthModifier(static_cast<uint32_t>(mGame.GetZone()),
                                                      empire) *
           100.0f;
}

float KorvaneGameIncentives::GetIncentiveBaseValue(int32_t index) const {
    if (index < 0 || index >= EmpireIncentives::kValueCount) {
        return 0.0f;
    }
    float values[EmpireIncentives::kValueCount] = {};
    GetEmpireIncentives().GetValues(static_cast<uint32_t>(mGame.GetZone()), mGame.GetPlayerEmpire(),
                                    values);
    return values[index];
}

float KorvaneGameIncentives::GetPlayerIncentiveValue() const {
    return GetIncentiveValue(mGame.GetPlayerEmpire());
}

float KorvaneGameIncentives::GetMaxHealthAdjustment() const {
    // The record keeps the modifier as a fraction.
    return GetEmpireIncentives().GetMaxHealthModifier(static_cast<uint32_t>(mGame.GetZone()),
                                                      mGame.GetPlayerEmpire()) *
           100.0f;
}
