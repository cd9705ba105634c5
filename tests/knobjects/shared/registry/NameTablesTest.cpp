/*
 * Pins down the lookup tables that turn names into numbers and back: empires, armour, awards,
 * damage types, object classes, ranks and certifications. The checks concentrate on the edges,
 * where an unknown word, a null or an index outside the table must give an agreed fallback instead
 * of failing. Rank and certification tables can be changed at run time and are shared by the whole
 * process, so their tests run in fixtures that reset them afterwards. The remaining tables are
 * just read and need no fixture.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/BitStream.h"
#include "knobjects/shared/avatar/AwardTables.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/avatar/RankTables.h"
#include "knobjects/shared/buildings/zure/ZureModuleTypes.h"
#include "knobjects/shared/properties/Properties.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/registry/ObjectClassNames.h"
#include "knobjects/shared/weapons/DamageTypes.h"

namespace {

// Values outside the table fall back to the neutral empire: codes 7 and -1 both read "NE", and a
// null code gives 3.
TEST(EmpireNames, CodesKeysAndArmorWords) {
    EXPECT_STREQ(EmpireCode(7), "NE");
    EXPECT_STREQ(EmpireCode(-1), "NE");
    EXPECT_STREQ(EmpireCode(2), "ZU");
    EXPECT_EQ(EmpireFromCode("ne"), 3);
    EXPECT_EQ(EmpireFromCode("zu"), 2);
    EXPECT_EQ(EmpireFromCode(nullptr), 3);
    EXPECT_STREQ(EmpireNameKey(1), "@NewConglomerate");
    EXPECT_STREQ(EmpireAbbreviationKey(9), "@NeutralAbbreviation");
    EXPECT_EQ(ArmorTypeFromName("MED"), 1u);
    // An unknown word and a null pointer are told apart: 4 for "bogus", 5 for null. The heavy
    // armour subtypes follow the same pattern one number lower, with 3 and 4.
    EXPECT_EQ(ArmorTypeFromName("bogus"), 4u);
    EXPECT_EQ(ArmorTypeFromName(nullptr), 5u);
    EXPECT_EQ(ArmorTypeName(5), nullptr);
    EXPECT_STREQ(ArmorTypeName(3), "sth");
    EXPECT_EQ(HeavyArmorSubtypeFromName("bogus"), 3u);
    EXPECT_EQ(HeavyArmorSubtypeFromName(nullptr), 4u);
    EXPECT_STREQ(HeavyArmorSubtypeName(3), "air");
    EXPECT_EQ(GetNameValidationMode("CN"), 1);
    // This comparison is case-sensitive, unlike the empire codes above: "CN" gives 1 but "cn"
    // gives 2. Null counts as mode 1.
    EXPECT_EQ(GetNameValidationMode("cn"), 2);
    EXPECT_EQ(GetNameValidationMode(nullptr), 1);
}

TEST(ZureModuleTypes, NamesKeysColoursAndBits) {
    EXPECT_STREQ(ZureModuleTypeTextKey(1, true), "@ZureModuleEmpty");
    EXPECT_STREQ(ZureModuleTypeTextKey(1, false), "@ZureModuleEmpty");
    EXPECT_STREQ(ZureModuleTypeTextKey(0, true), "invalid");
    EXPECT_STREQ(ZureModuleTypeTextKey(7, false), "@ZureModulePainUncharged");
    EXPECT_EQ(ZureModuleTypeBit(1), 0u);
    // The mask is 1 shifted by the type, so type 9 gives 0x200. Type 1, the empty module, has no
    // bit at all.
    EXPECT_EQ(ZureModuleTypeBit(9), 0x200u);
    EXPECT_STREQ(ZureModuleTypeName(8), "bind_point");
    EXPECT_STREQ(ZureModuleTypeName(10), "invalid");
    EXPECT_EQ(ZureModuleTypeColor(4), 0x500ADCu);
}

TEST(AwardTables, Lookups) {
    EXPECT_EQ(AwardTypeFromName("Weapons_Light"), 2);
    // Unknown names give the number after the last real entry, 9 for types and 6 for levels, while
    // an unknown statistic gives 0.
    EXPECT_EQ(AwardTypeFromName("unknown"), 9);
    EXPECT_EQ(AwardStatisticFromName("KILLWITH"), 2);
    EXPECT_EQ(AwardStatisticFromName("none"), 0);
    EXPECT_EQ(AwardStatisticFromName("killblackops"), 29);
    EXPECT_EQ(AwardLevelFromName("master"), 5);
    EXPECT_EQ(AwardLevelFromName(""), 6);
    EXPECT_STREQ(AwardTypeText(9), "@AwardTypeGeneral");
    EXPECT_STREQ(AwardTypeText(-1), "@AwardTypeGeneral");
    EXPECT_STREQ(AwardLevelText(1), "@AwardLevelBasic");
    EXPECT_STREQ(AwardLevelText(4), "@AwardLevelElite");
    EXPECT_STREQ(AwardProgressText(4), "@AwardProgressNotQualified");
    EXPECT_STREQ(AwardStatisticName(29), "killblackops");
}

TEST(DamageTypes, Words) {
    EXPECT_EQ(DamageTypeFromName(InternName("Siphon")), 5);
    EXPECT_EQ(DamageTypeFromName(InternName("direct")), 0);
    EXPECT_EQ(DamageTypeFromName(InternName("tickle")), -1);
    EXPECT_EQ(GetDamageTypeIndex(InternName("Splash")), 1);
    EXPECT_EQ(GetDamageTypeIndex(InternName("blunt")), -1);
    // The null name and a prefix of a table word are no damage type.
    EXPECT_EQ(GetDamageTypeIndex(StringRef()), -1);
    EXPECT_EQ(GetDamageTypeIndex(InternName("splas")), -1);
    EXPECT_EQ(GetDamageTypeIndex(InternName("RADIATION")), 3);
}

TEST(ObjectClassNames, TableShape) {
    const auto& table = GetObjectClassTable();
    // The size of the name set equals the row count, which proves that no class name occurs twice.
    // Class ids get no such check; just three gaps in their numbering are fixed.
    ASSERT_EQ(table.size(), 95u);
    std::set<StringRef> names;
    std::set<int32_t> ids;
    for (const ObjectClassEntry& row : table) {
        names.insert(row.name);
        ids.insert(row.classId);
    }
    EXPECT_EQ(names.size(), 95u);
    for (int32_t missing : {23, 63, 87}) {
        EXPECT_EQ(ids.count(missing), 0u) << missing;
    }
    EXPECT_EQ(table[94].name, InternName("skydome"));
    EXPECT_EQ(table[94].classId, 0);
    EXPECT_STREQ(TypeKeyName().c_str(), "type");
}

class RankTablesTest : public ::testing::Test {
protected:
    // LoadRankTables changes tables that outlive the test, so the defaults must be restored or
    // later tests would see overridden thresholds.
    void TearDown() override { ResetRankTables(); }
};

TEST_F(RankTablesTest, DefaultThresholds) {
    // The pairs sit on both sides of a threshold: 999 is still rank 1 and 1000 is already rank 2.
    // The largest 32-bit value stays at the top rank.
    const std::pair<uint32_t, uint32_t> battle[] = {
        {0, 1}, {999, 1}, {1000, 2}, {10977545, 30}, {10977555, 40}, {0xFFFFFFFFu, 40}};
    for (const auto& [experience, rank] : battle) {
        EXPECT_EQ(GetBattleRank(experience), rank) << experience;
    }
    const std::pair<uint32_t, uint32_t> command[] = {
        {0, 0}, {49999, 0}, {50000, 1}, {500000, 5}, {0xFFFFFFFFu, 5}};
    for (const auto& [experience, rank] : command) {
        EXPECT_EQ(GetCommandRank(experience), rank) << experience;
    }
    EXPECT_EQ(GetBattleRankExperience(0), 0u);
    EXPECT_EQ(GetBattleRankExperience(2), 1000u);
    // A rank above the maximum is treated as the maximum, so 50 gives the threshold of rank 40.
    EXPECT_EQ(GetBattleRankExperience(50), 10977555u);
    EXPECT_EQ(GetCommandRankExperience(3), 175000u);
    EXPECT_EQ(GetMaxBattleRank(), 40u);
    EXPECT_EQ(GetMaxCommandRank(), 5u);
}

TEST_F(RankTablesTest, RecordOverridesNeverDecrease) {
    Properties record;
    // An override of 100 for rank 5 would fall below the ranks before it and has no effect, and
    // "junk" leaves 500000 in place. The 2000 for rank 2 is taken, so 1999 experience is still
    // rank 1.
    record.SetProperty(InternName("battle_rank_05"), "100");
    record.SetProperty(InternName("battle_rank_02"), "2000");
    record.SetProperty(InternName("command_rank_5"), "junk");
    LoadRankTables(record);
    EXPECT_EQ(GetBattleRankExperience(5), 7500u);
    EXPECT_EQ(GetBattleRankExperience(2), 2000u);
    EXPECT_EQ(GetBattleRank(1999), 1u);
    EXPECT_EQ(GetCommandRankExperience(5), 500000u);
}

class CertificationTableTest : public ::testing::Test {
protected:
    // The first test changes a cost and a conflict list in shared tables, hence the reset.
    void TearDown() override { ResetCertificationTables(); }
};

TEST_F(CertificationTableTest, NumbersNamesAndFlags) {
    EXPECT_EQ(GetCertificationId(InternName("empire_issue")), 26);
    EXPECT_EQ(GetCertificationId(InternName("bfm_aa_gunnery")), 24);
    // Valid numbers run from 0 to 45, so 46 doubles as the answer for an unknown name, and asking
    // for its name gives the null name.
    EXPECT_EQ(GetCertificationId(InternName("juggling")), 46);
    EXPECT_TRUE(GetCertificationName(46).IsNull());
    EXPECT_EQ(GetCertificationName(5), InternName("sniper"));
    std::vector<StringRef> names;
    GetCertificationNames(names);
    EXPECT_EQ(names.size(), 46u);
    EXPECT_TRUE(IsDefaultCertification(InternName("standard_assault")));
    EXPECT_TRUE(IsEmpireSpecificCertification(InternName("max_all")));
    EXPECT_TRUE(NeedsImprintCertification(InternName("bfm_basic")));
    EXPECT_EQ(GetCertificationCategory(InternName("juggling")), -1);

    // A negative cost is stored as 0.
    SetCertificationCost(InternName("Repair"), -4);
    EXPECT_EQ(GetCertificationCost(InternName("repair")), 0);
    AddCertificationConflict(InternName("flail"), InternName("phantasm"));
    // An unknown partner is ignored, which leaves one conflict, the one with "phantasm".
    AddCertificationConflict(InternName("flail"), InternName("juggling"));
    EXPECT_EQ(GetCertificationInfo(InternName("flail")).conflicts.count(), 1u);
}

TEST_F(CertificationTableTest, WireFormOfASet) {
    CertificationSet set;
    // Bits 0 and 45 are the two ends of the set, so a stream that dropped either end would fail
    // the comparison below.
    SetCertificationBit(set, 0);
    SetCertificationBit(set, 45);
    EXPECT_THROW(SetCertificationBit(set, 46), std::out_of_range);
    BitStream stream(16);
    WriteCertificationSet(stream, set);
    CertificationSet back;
    ReadCertificationSet(stream, back);
    EXPECT_EQ(back, set);
}

}  // namespace
