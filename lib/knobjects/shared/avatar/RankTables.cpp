/*
 * Converts experience to battle and command ranks and back through two tables shared by the whole
 * process. The tables start from built-in thresholds, LoadRankTables overwrites them from a
 * record, and ResetRankTables restores them. Lookups scan from the lowest row and stop at the
 * first that is too high, so rows must stay in ascending order, which loading enforces for the
 * thresholds.
 */
#include "knobjects/shared/avatar/RankTables.h"

#include <cstdio>
#include <string>

#include "core/FileLocal.h"
#include "knobjects/shared/properties/Properties.h"

namespace {
namespace FILE_LOCAL {
struct RankRow {
    uint32_t rank;
    uint32_t threshold;
};

constexpr RankRow kDefaultBattleRanks[40] = {
    {1, 0},         {2, 1000},      {3, 3000},      {4, 7500},      {5, 15000},     {6, 30000},
    {7, 45000},     {8, 67500},     {9, 101250},    {10, 126563},   {11, 158203},   {12, 197754},
    {13, 247192},   {14, 308990},   {15, 386238},   {16, 482798},   {17, 603497},   {18, 754371},
    {19, 942964},   {20, 1178705},  {21, 1473381},  {22, 1841727},  {23, 2302158},  {24, 2877698},
    {25, 3597122},  {26, 4496403},  {27, 5620503},  {28, 7025629},  {29, 8782036},  {30, 10977545},
    {31, 10977546}, {32, 10977547}, {33, 10977548}, {34, 10977549}, {35, 10977550}, {36, 10977551},
    {37, 10977552}, {38, 10977553}, {39, 10977554}, {40, 10977555},
};
// Command ranks start at 0, battle ranks at 1, so no experience gives command rank 0 but battle
// rank 1.
constexpr RankRow kDefaultCommandRanks[6] = {{0, 0},      {1, 50000},  {2, 100000},
                                             {3, 175000}, {4, 300000}, {5, 500000}};

struct RankTableSet {
    RankRow battle[40];
    RankRow command[6];
    RankTableSet() { Reset(); }
    void Reset() {
        for (int i = 0; i < 40; ++i) {
            battle[i] = kDefaultBattleRanks[i];
        }
        for (int i = 0; i < 6; ++i) {
            command[i] = kDefaultCommandRanks[i];
        }
    }
};

// Built with the defaults on the first call, so lookups work before any record is loaded.
RankTableSet& Tables() {
    static RankTableSet tables;
    return tables;
}

template <size_t N>
uint32_t RankOf(const RankRow (&rows)[N], uint32_t experience) {
    uint32_t rank = rows[0].rank;
    for (const RankRow& row : rows) {
        // 5000 battle experience passes 0, 1000 and 3000 and stops at 7500, giving rank 3. Among
        // rows with equal thresholds the highest rank wins.
        if (row.threshold > experience) {
            break;
        }
        rank = row.rank;
    }
    return rank;
}

// A rank above the table gives the last threshold, and one below it the first.
template <size_t N>
uint32_t ExperienceOf(const RankRow (&rows)[N], uint32_t rank) {
    uint32_t threshold = rows[0].threshold;
    for (const RankRow& row : rows) {
        if (row.rank > rank) {
            break;
        }
        threshold = row.threshold;
    }
    return threshold;
}

template <size_t N>
void LoadRows(RankRow (&rows)[N], const Properties& record, const char* format) {
    uint32_t highest = 0;
    for (RankRow& row : rows) {
        char key[32];
        // The key is made from the row's rank, such as "battle_rank_02" or "command_rank_3", so
        // loading must not alter the ranks.
        std::snprintf(key, sizeof(key), format, static_cast<unsigned>(row.rank));
        std::string text;
        uint32_t threshold = 0;
        // A row without a usable value keeps its present threshold, which may come from an earlier
        // load; call ResetRankTables first to start from the defaults.
        if (record.GetPropertyText(InternName(key), text) &&
            Properties::ParseUnsigned(text.c_str(), threshold)) {
            row.threshold = threshold;
        }
        // Lifts a threshold to the highest before it. If rank 2 is loaded as 4000 and rank 3 is
        // not given, rank 3 rises from 3000 to 4000 and rank 4 stays at 7500.
        if (row.threshold < highest) {
            row.threshold = highest;
        }
        highest = row.threshold;
    }
}
}  // namespace FILE_LOCAL
}  // namespace

uint32_t GetBattleRank(uint32_t experience) {
    return FILE_LOCAL::RankOf(FILE_LOCAL::Tables().battle, experience);
}

uint32_t GetCommandRank(uint32_t experience) {
    return FILE_LOCAL::RankOf(FILE_LOCAL::Tables().command, experience);
}

uint32_t GetBattleRankExperience(uint32_t rank) {
    return FILE_LOCAL::ExperienceOf(FILE_LOCAL::Tables().battle, rank);
}

uint32_t GetCommandRankExperience(uint32_t rank) {
    return FILE_LOCAL::ExperienceOf(FILE_LOCAL::Tables().command, rank);
}

uint32_t GetMaxBattleRank() {
    // The last row holds the top rank; the index must follow the table size.
    return FILE_LOCAL::Tables().battle[39].rank;
}

uint32_t GetMaxCommandRank() {
    return FILE_LOCAL::Tables().command[5].rank;
}

void LoadRankTables(const Properties& record) {
    FILE_LOCAL::LoadRows(FILE_LOCAL::Tables().battle, record, "battle_rank_%02u");
    FILE_LOCAL::LoadRows(FILE_LOCAL::Tables().command, record, "command_rank_%u");
}

void ResetRankTables() {
    FILE_LOCAL::Tables().Reset();
}
