#pragma once
#include <cstdint>

class Properties;

// Battle ranks 1..40 and command ranks 0..5 follow from experience through
// two tables of thresholds; a rank is reached when the experience is at
// least its threshold.  The tables start with built-in thresholds and may be
// tuned once from the game-wide record.

uint32_t GetBattleRank(uint32_t experience);
uint32_t GetCommandRank(uint32_t experience);
uint32_t GetBattleRankExperience(uint32_t rank);
uint32_t GetCommandRankExperience(uint32_t rank);
uint32_t GetMaxBattleRank();
uint32_t GetMaxCommandRank();

// Takes "battle_rank_01".."battle_rank_40" and "command_rank_0".."command_rank_5"
// from the record's raw keys; each threshold is then raised to the largest
// threshold before it, so the tables never decrease.
void LoadRankTables(const Properties& record);
// Restores the built-in thresholds.
void ResetRankTables();
