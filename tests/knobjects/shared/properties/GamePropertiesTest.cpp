/*
 * Feeds key and text pairs to a GameProperties record and checks how each kind of key lands in its
 * fields. The plain tests build a bare record and call SetProperty through a small helper, so they
 * need no database. The last two go the whole way: entries are added to a database, Open makes
 * them available, and the manager builds the game-wide record from the entry and its ancestor.
 * Much of the checking concerns input that must change nothing, such as bad numbers, unknown
 * empires and indices out of range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knobjects/shared/properties/GameProperties.h"
#include "support/GameObjectsFixture.h"

namespace {

// Interns the key first, because SetProperty takes a StringRef. Interned names compare without
// regard to case, which is why the tests can mix spellings such as LAVA_DAMAGE and lava_damage.
void SetGameKey(Properties& record, const char* key, const char* text) {
    record.SetProperty(InternName(key), text);
}

// Builds the expected lists as interned names, so that they compare directly with the StringRef
// vectors in the record, order included.
std::vector<StringRef> GameNames(std::initializer_list<const char*> texts) {
    std::vector<StringRef> names;
    for (const char* text : texts) {
        names.push_back(InternName(text));
    }
    return names;
}

TEST(GameProperties, FreshRecordDefaults) {
    GameProperties record;
    // 0x800 is bit 11 alone, so the flag tested on the next line is the one that starts set.
    EXPECT_EQ(record.gameFlags, 0x800u);
    EXPECT_TRUE(record.TestGameFlag(GameProperties::kContinentLockFlipsTowers));
    EXPECT_EQ(record.lavaDamage, (std::vector<int32_t>{0}));
    EXPECT_EQ(record.implantSlotRanks, (std::vector<uint32_t>{6, 12, 18}));
    // 0.6 has no exact binary form, so this check allows a few units of rounding. The values
    // compared with EXPECT_EQ, such as 5.0 and 10800.0, are exact.
    EXPECT_FLOAT_EQ(record.resecureXpMultiplier, 0.6f);
    EXPECT_EQ(record.squadLargeSize, 10u);
    EXPECT_EQ(record.griefDecrementRateSeconds, 1728);
    EXPECT_EQ(record.uplinkOrbitalStrikeResetTimeSeconds, 10800.0f);
    EXPECT_EQ(record.zipLineSpeedMps, 5.0f);
    EXPECT_EQ(record.baseOwnBenefitPingMinutes, 900000u);
    EXPECT_EQ(record.baseOwnReleaseDelay, 900000u);
    EXPECT_EQ(record.empireChangeDelay, 86400u);
    EXPECT_EQ(record.bfmNumKillsToImprint, 250u);
    EXPECT_EQ(record.zoneSpamSeconds, 300u);
    EXPECT_EQ(record.deployableOwnershipLostSeconds, 300u);
    EXPECT_TRUE(record.awardCompletedSound.IsNull());
    EXPECT_TRUE(record.firstTrainingMission.IsEmpty());
    EXPECT_TRUE(record.globalStatusZuMailText.IsEmpty());
    EXPECT_TRUE(record.startCerts.empty() && record.appealUrl.empty());
    // The module timer factors have no value of their own: they are neutral.
    EXPECT_EQ(record.zureModuleMaxTimerMultiplier, 1.0f);
    EXPECT_EQ(record.zureModuleVehicleTimerMultiplier, 1.0f);
    // Runs one past the last empire on purpose. The per-empire arrays hold three elements, 0 to 2,
    // and the getters must still answer for 3.
    for (int32_t empire = 0; empire <= 3; ++empire) {
        EXPECT_EQ(record.GetBfmCapsToImprint(empire), 10u);
        EXPECT_TRUE(record.GetPurchaseExemptItems(empire).empty());
    }
    EXPECT_TRUE(record.tacticsDataRefreshRates.empty());
}

TEST(GameProperties, PlainKeysAndFlags) {
    GameProperties record;
    SetGameKey(record, "use_cowboy_hats", "1");
    EXPECT_TRUE(record.TestGameFlag(GameProperties::kUseCowboyHats));
    SetGameKey(record, "use_cowboy_hats", "false");
    EXPECT_FALSE(record.TestGameFlag(GameProperties::kUseCowboyHats));
    SetGameKey(record, "use_cowboy_hats", "1");
    // A text that is no boolean leaves the flag as it was. The flag is set again just before, so
    // that an unchanged flag can be told from a cleared one.
    SetGameKey(record, "use_cowboy_hats", "maybe");
    EXPECT_TRUE(record.TestGameFlag(GameProperties::kUseCowboyHats));
    SetGameKey(record, "continent_lock_flips_towers", "0");
    SetGameKey(record, "surge_event", "TRUE");
    // Compares the whole word, to show that setting one flag disturbs no other. Bit 11 was on by
    // default and is now cleared, which leaves the hats flag from above and the surge flag.
    EXPECT_EQ(record.gameFlags, (1u << 13) | (1u << 20));

    SetGameKey(record, "grief_bonus_death_pedestrian", "-20");
    EXPECT_EQ(record.griefBonusDeathPedestrian, -20);
    SetGameKey(record, "squad_small_size", "6");
    EXPECT_EQ(record.squadSmallSize, 6u);
    // As with flags, a text that does not parse keeps the earlier number, here 6, and does not
    // reset it to zero or to the default.
    SetGameKey(record, "squad_small_size", "several");
    EXPECT_EQ(record.squadSmallSize, 6u);
    SetGameKey(record, "zure_module_vehicle_timer_multiplier", "0.5");
    EXPECT_EQ(record.zureModuleVehicleTimerMultiplier, 0.5f);
    SetGameKey(record, "award_completed_sound", "null");
    EXPECT_TRUE(record.awardCompletedSound.IsNull());
    SetGameKey(record, "award_qualified_sound", "ding.wav");
    EXPECT_STREQ(record.awardQualifiedSound.c_str(), "ding.wav");
    SetGameKey(record, "appeal_url", "http://appeals.example/form?a=1");
    EXPECT_EQ(record.appealUrl, "http://appeals.example/form?a=1");

    // Keys of no table stay as text: the rank thresholds, the certification
    // settings and anything unknown.
    SetGameKey(record, "battle_rank_05", "100");
    SetGameKey(record, "cert_cost_sniper", "2");
    std::string text;
    EXPECT_TRUE(record.GetPropertyText(InternName("battle_rank_05"), text));
    EXPECT_EQ(text, "100");
    EXPECT_TRUE(record.GetPropertyText(InternName("cert_cost_sniper"), text));
    // A key that has a field of its own is used up by it, so it cannot be read back as text. Only
    // the keys without a field can.
    EXPECT_FALSE(record.GetPropertyText(InternName("squad_small_size"), text));
}

TEST(GameProperties, ImprintCapturesPerEmpire) {
    GameProperties record;
    SetGameKey(record, "bfm_num_caps_to_imprint", "5");
    // One number is spread over all three empires.
    EXPECT_EQ(record.bfmNumCapsToImprint, (std::array<uint32_t, 3>{5, 5, 5}));
    SetGameKey(record, "bfm_num_caps_to_imprint", "3 4 5");
    EXPECT_EQ(record.bfmNumCapsToImprint, (std::array<uint32_t, 3>{3, 4, 5}));
    EXPECT_EQ(record.GetBfmCapsToImprint(1), 4u);
    // An empire outside 0 to 2 gets the last element. With 3 4 5 stored, both 3 and -1 answer 5,
    // so callers need no range check of their own.
    EXPECT_EQ(record.GetBfmCapsToImprint(3), 5u);
    EXPECT_EQ(record.GetBfmCapsToImprint(-1), 5u);
    SetGameKey(record, "bfm_num_caps_to_imprint", "none");
    EXPECT_EQ(record.bfmNumCapsToImprint, (std::array<uint32_t, 3>{3, 4, 5}));
    SetGameKey(record, "bfm_num_caps_to_imprint", "7 8");
    // Only a full set of three is taken per empire. With two numbers the first one goes to every
    // empire and the 8 is dropped.
    EXPECT_EQ(record.bfmNumCapsToImprint, (std::array<uint32_t, 3>{7, 7, 7}));
}

TEST(GameProperties, LavaDamageLevels) {
    GameProperties record;
    // Level 7 is refused although the list could grow to it, and so is a negative level. Neither
    // may lengthen the list.
    SetGameKey(record, "lava_damage7", "50");
    SetGameKey(record, "lava_damage-1", "50");
    EXPECT_EQ(record.lavaDamage, (std::vector<int32_t>{0}));
    SetGameKey(record, "lava_damage3", "40");
    // Setting level 3 grows the list from one element to four and fills the skipped levels 1 and 2
    // with 0.
    EXPECT_EQ(record.lavaDamage, (std::vector<int32_t>{0, 0, 0, 40}));
    // The key without a number means level 0. The text hot on the next line is no number, so level
    // 1 keeps its 0.
    SetGameKey(record, "LAVA_DAMAGE", "9");
    SetGameKey(record, "lava_damage1", "hot");
    EXPECT_EQ(record.lavaDamage, (std::vector<int32_t>{9, 0, 0, 40}));
    // Consumed keys are never kept as text.
    std::string text;
    EXPECT_FALSE(record.GetPropertyText(InternName("lava_damage7"), text));
}

TEST(GameProperties, Favourites) {
    GameProperties record;
    // The key carries the empire and the slot: ZU is empire 2 and the digit is slot 2, so the list
    // grows to three with empty slots 0 and 1. In the text, the first word becomes the name and
    // the rest, spaces included, the description.
    SetGameKey(record, "fav_start_ZU2", "sniper Long range kit");
    ASSERT_EQ(record.favStart[2].size(), 3u);
    EXPECT_EQ(record.favStart[2][0].name, "");
    EXPECT_EQ(record.favStart[2][1].text, "");
    EXPECT_EQ(record.favStart[2][2].name, "sniper");
    EXPECT_EQ(record.favStart[2][2].text, "Long range kit");
    SetGameKey(record, "fav_start_au0", "medic");
    ASSERT_EQ(record.favStart[0].size(), 1u);
    EXPECT_EQ(record.favStart[0][0].name, "medic");
    // With a single word there is no rest to use, so the word serves as both name and text.
    EXPECT_EQ(record.favStart[0][0].text, "medic");
    // These have, in turn, an unknown empire, a negative slot, a slot past the bound and a key too
    // short to hold an empire. The two OL keys would have filled list 1, which must stay empty.
    for (const char* key : {"fav_start_NE0", "fav_start_OL-1", "fav_start_OL4096", "fav_start_N"}) {
        SetGameKey(record, key, "x y");
    }
    EXPECT_TRUE(record.favStart[1].empty());
    SetGameKey(record, "fav_default_OL", "heavy assault");
    SetGameKey(record, "fav_default_XX", "nothing");
    // Unlike the start favourites, the default one has no slot and keeps its text whole, without
    // splitting off a first word.
    EXPECT_EQ(record.favDefault[1], "heavy assault");
    EXPECT_TRUE(record.favDefault[0].empty() && record.favDefault[2].empty());
}

TEST(GameProperties, NumberedListsGrowToTheirIndexWithinTheBound) {
    GameProperties record;
    SetGameKey(record, "implant_slot_rank3", "24");
    EXPECT_EQ(record.implantSlotRanks, (std::vector<uint32_t>{6, 12, 18, 24}));
    // Asking past the end gives the last rank in the list, so slot 9 answers with the 24 of slot
    // 3.
    EXPECT_EQ(record.GetImplantSlotRank(9), 24u);
    EXPECT_EQ(record.GetImplantSlotRank(1), 12u);
    SetGameKey(record, "implant_slot_rank1", "x");
    EXPECT_EQ(record.GetImplantSlotRank(1), 12u);
    SetGameKey(record, "implant_slot_rank0", "3");
    EXPECT_EQ(record.GetImplantSlotRank(0), 3u);

    SetGameKey(record, "grief_accumulator_multiplier_2", "bad");
    SetGameKey(record, "grief_accumulator_min_grief_points_1", "bad");
    // A bad number still grows these lists, unlike a refused index. The named slot then gets the
    // fallback of its own list, 1 for a multiplier and 0 for the minimum points, while skipped
    // slots are 0 in both.
    EXPECT_EQ(record.griefAccumulatorMultipliers, (std::vector<float>{0, 0, 1}));
    EXPECT_EQ(record.griefAccumulatorMinGriefPoints, (std::vector<float>{0, 0}));
    SetGameKey(record, "grief_accumulator_multiplier_0", "2.5");
    EXPECT_EQ(record.griefAccumulatorMultipliers[0], 2.5f);

    SetGameKey(record, "repair_level_certs2", "engineering combat_engineering");
    ASSERT_EQ(record.repairLevelCerts.size(), 3u);
    EXPECT_TRUE(record.repairLevelCerts[0].empty());
    EXPECT_EQ(record.repairLevelCerts[2], GameNames({"engineering", "combat_engineering"}));
    // Setting the same level again replaces its list. Were it to append, engineering would appear
    // more than once.
    SetGameKey(record, "repair_level_certs2", "engineering");
    EXPECT_EQ(record.repairLevelCerts[2], GameNames({"engineering"}));

    // Indices beyond the bound of numbered keys, and negative ones, are
    // consumed without growing anything.
    const char* const outOfRange[] = {
        "implant_slot_rank4096",        "implant_slot_rank99999999999999999999999",
        "implant_slot_rank-2",          "grief_accumulator_multiplier_100000",
        "repair_level_certs5000000000", "grief_accumulator_min_grief_points_-1",
    };
    for (const char* key : outOfRange) {
        SetGameKey(record, key, "1");
        std::string text;
        EXPECT_FALSE(record.GetPropertyText(InternName(key), text)) << key;
    }
    EXPECT_EQ(record.implantSlotRanks.size(), 4u);
    EXPECT_EQ(record.griefAccumulatorMultipliers.size(), 3u);
    EXPECT_EQ(record.griefAccumulatorMinGriefPoints.size(), 2u);
    EXPECT_EQ(record.repairLevelCerts.size(), 3u);
    // 4095 is the highest index accepted, so the list can reach 4096 elements and no more.
    SetGameKey(record, "implant_slot_rank4095", "40");
    EXPECT_EQ(record.implantSlotRanks.size(), 4096u);
}

TEST(GameProperties, EventsAndTheirCertifications) {
    GameProperties record;
    SetGameKey(record, "event_bash", "AU OL");
    // Looks the event up with count first, since the operator[] used below would itself insert a
    // missing entry and hide a failure.
    ASSERT_EQ(record.events.count(InternName("bash")), 1u);
    EXPECT_EQ(record.events[InternName("bash")].first, 0);
    EXPECT_EQ(record.events[InternName("bash")].second, 1);
    SetGameKey(record, "event_bash", "AU");
    // With one empire in the text only the first side is written. The second keeps the 1 left by
    // the earlier AU OL.
    EXPECT_EQ(record.events[InternName("bash")].second, 1);
    SetGameKey(record, "event_bash", "ZU zz");
    EXPECT_EQ(record.events[InternName("bash")].first, 2);
    // An unknown empire name reads as 3, one past the real empires 0 to 2.
    EXPECT_EQ(record.events[InternName("bash")].second, 3);
    SetGameKey(record, "event_bash", "NONE");
    // Only the lower-case word none removes an event. This value is case-sensitive although the
    // key is not, so NONE leaves the entry in the map.
    EXPECT_EQ(record.events.size(), 1u);
    SetGameKey(record, "event_bash", "none");
    EXPECT_TRUE(record.events.empty());

    // The longer prefix wins: these are certification lists, not events.
    SetGameKey(record, "event_override_certs_bash", "sniper medical");
    EXPECT_TRUE(record.events.empty());
    EXPECT_EQ(record.eventOverrideCerts[InternName("bash")], GameNames({"sniper", "medical"}));
    // An empty list erases the entry instead of storing an empty vector, so the map holds only
    // events that have certifications. The changed case shows that the prefix is matched without
    // regard to it.
    SetGameKey(record, "Event_Override_Certs_bash", "");
    EXPECT_TRUE(record.eventOverrideCerts.empty());
}

TEST(GameProperties, PurchaseExemptItemsPerEmpire) {
    GameProperties record;
    SetGameKey(record, "purchase_exempt_au", "rifle pistol");
    SetGameKey(record, "purchase_exempt_OL", "knife");
    SetGameKey(record, "purchase_exempt_ZU", "blade");
    SetGameKey(record, "purchase_exempt_au", "grenade");
    SetGameKey(record, "purchase_exempt_xx", "cannon");
    // The second au line replaced the first, so the rifle and pistol are gone. The unknown empire
    // xx was dropped and must not show up under any index.
    EXPECT_EQ(record.GetPurchaseExemptItems(0), GameNames({"grenade"}));
    EXPECT_EQ(record.GetPurchaseExemptItems(1), GameNames({"knife"}));
    EXPECT_EQ(record.GetPurchaseExemptItems(2), GameNames({"blade"}));
    EXPECT_TRUE(record.GetPurchaseExemptItems(3).empty());
    EXPECT_TRUE(record.GetPurchaseExemptItems(-4).empty());
}

TEST(GameProperties, ArmourRestrictedPerZone) {
    GameProperties record;
    SetGameKey(record, "armor_not_allowed_on_zone4", "light aummed light");
    ASSERT_EQ(record.armorNotAllowedOnZone.count(4), 1u);
    // The word light stands for six armours, two per empire, and expands in place. aummed is a
    // full name and is added as it is. The second light adds nothing, as names already in the list
    // are skipped.
    EXPECT_EQ(
        record.armorNotAllowedOnZone[4],
        GameNames({"auflite", "aumlite", "olflite", "olmlite", "zuflite", "zumlite", "aummed"}));
    // hev_aa expands to one suit per empire and the unknown word nobody is dropped. The line also
    // replaces the previous list of zone 4.
    SetGameKey(record, "armor_not_allowed_on_zone4", "hev_aa nobody zuhev_antivehicular");
    EXPECT_EQ(record.armorNotAllowedOnZone[4],
              GameNames({"hvytr_antiaircraft", "olhev_antiaircraft", "zuhev_antiaircraft",
                         "zuhev_antivehicular"}));
    // Zones run from 1 to 99. A missing number, a letter and an overlong run of digits are refused
    // too, even though the last one would come to 4.
    for (const char* key : {"armor_not_allowed_on_zone0", "armor_not_allowed_on_zone100",
                            "armor_not_allowed_on_zone", "armor_not_allowed_on_zonex",
                            "armor_not_allowed_on_zone00000000000000000000000000000004"}) {
        SetGameKey(record, key, "light");
    }
    EXPECT_EQ(record.armorNotAllowedOnZone.size(), 1u);
    SetGameKey(record, "armor_not_allowed_on_zone99", "stealth");
    EXPECT_EQ(record.armorNotAllowedOnZone[99].size(), 6u);
    // A blank text lifts the restriction by erasing the zone, whether it holds only a space or
    // nothing at all.
    SetGameKey(record, "armor_not_allowed_on_zone4", " ");
    SetGameKey(record, "armor_not_allowed_on_zone99", "");
    EXPECT_TRUE(record.armorNotAllowedOnZone.empty());
    // The result tells whether the key names a valid zone, so zone 0 fails and zone 7 succeeds.
    EXPECT_FALSE(record.ParseArmorNotAllowedOnZone("armor_not_allowed_on_zone0", "light"));
    EXPECT_TRUE(record.ParseArmorNotAllowedOnZone("armor_not_allowed_on_zone7", "medium"));
}

using Entry = GameObjectsDatabase::Entry;

class GamePropertiesRecordTest : public PropertiesTestBase {};

TEST_P(GamePropertiesRecordTest, TheGameWideEntry) {
    database.Add("game_base", Entry{"",
                                    {{"type", "game"},
                                     {"tactics_data_refresh_rates", "5 10"},
                                     {"implant_slot_rank3", "30"},
                                     {"pickup_range", "4"}}});
    // The first member of an entry names its ancestor. This one has no type of its own and takes
    // game from game_base, along with the pickup range.
    database.Add("game_properties", Entry{"game_base",
                                          {{"tactics_data_refresh_rates", "20"},
                                           {"implant_slot_rank3", "24"},
                                           {"battle_rank_05", "100"}}});
    Open();
    GameProperties* game = manager->GetGameProperties();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(manager->GetGameProperties(), game);
    EXPECT_EQ(game->pickupRange, 4.0f);
    // Single values are overridden by the nearer entry, so the 24 wins over the 30 of the
    // ancestor.
    EXPECT_EQ(game->GetImplantSlotRank(3), 24u);
    // The list appends: the ancestor's numbers first.
    EXPECT_EQ(game->tacticsDataRefreshRates, (std::vector<uint32_t>{5, 10, 20}));
    manager->ApplyGameProperties();
    // The threshold is not the 100 of the entry: applying the record gives 7500 for rank 5.
    EXPECT_EQ(GetBattleRankExperience(5), 7500u);
}

// An entry with nothing but its type must give the same values as a record built directly, so the
// path through the database adds no changes of its own.
TEST_P(GamePropertiesRecordTest, EmptyEntryGivesTheDefaults) {
    database.Add("game_properties", Entry{"", {{"type", "game"}}});
    Open();
    GameProperties* game = manager->GetGameProperties();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameFlags, 0x800u);
    EXPECT_EQ(game->lavaDamage, (std::vector<int32_t>{0}));
    EXPECT_EQ(game->implantSlotRanks, (std::vector<uint32_t>{6, 12, 18}));
    EXPECT_EQ(game->zureModuleMaxTimerMultiplier, 1.0f);
}

// Runs each record test twice, with true for loose and false for compiled files, and both must
// give the same results.
INSTANTIATE_TEST_SUITE_P(LooseAndCompiled, GamePropertiesRecordTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Loose" : "Compiled"; });

}  // namespace
