#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class KorvaneGame;
class SessionFace;
class GameObject;

// The current zone's empire incentives: experience factors, incentive values
// and the health bonus they give.
class KorvaneGameIncentives {
public:
    explicit KorvaneGameIncentives(SessionFace& game) : mGame(game) {}
    KorvaneGameIncentives(const KorvaneGameIncentives&) = delete;
    KorvaneGameIncentives& operator=(const KorvaneGameIncentives&) = delete;

    // The incentives of the current zone for the empire (3: none).
    float GetExperienceFactor(int32_t empire) const;
    float GetIncentiveValue(int32_t empire) const;
    // The empire's health bonus of the current zone, in whole percent.
    float GetEmpireHealthBonus(int32_t empire) const;
    // The front end's spellings.
    float GetEmpireExperienceBonus(int32_t empire) const { return GetExperienceFactor(empire); }
    float GetEmpireIncentiveProgress(int32_t empire) const { return GetIncentiveValue(empire); }
    // Value `index` (0 to 6) of the player's empire; 0 outside.
    float GetIncentiveBaseValue(int32_t index) const;
    float GetPlayerIncentiveValue() const;
    // The player's maximum-health adjustment in the current zone, in
    // percent (0 without an avatar's empire).
    float GetMaxHealthAdjustment() const;

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    SessionFace& mGame;
};
