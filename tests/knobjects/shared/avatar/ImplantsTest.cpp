/*
 * Exercises the three implant slots, numbered 0 to 2, and the values they read from implant
 * records. SetImplant puts a type in a slot, SetEnabled makes it ready, and the begin and finish
 * calls take it through activation to active and through deactivation back to ready. Disabling
 * returns it to installed. The ImplantsSlotsTest cases run without a manager, while the
 * ImplantsTest cases call OpenImplants first. Speed values are cached outside any one Implants
 * object, so they are refreshed whenever the records come or go.
 */
#include "knobjects/shared/avatar/Implants.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "knobjects/shared/avatar/ImplantNameTable.h"
#include "knobjects/shared/avatar/ImplantProperties.h"
#include "support/GameObjectsFixture.h"

namespace implants_test {

using Entry = GameObjectsDatabase::Entry;

// Implant records of the types 0 (advanced_regen), 1 (targeting), 3
// (shadowsight_vision, automatic) and 9 (surge); type 2 has no record.
class ImplantsTest : public PropertiesTestBase {
protected:
    // Call this before using records in a test. The keys passed in go to the game record, which is
    // where the slot ranks are read from.
    void OpenImplants(std::vector<std::pair<std::string, std::string>> gameKeys = {}) {
        gameKeys.insert(gameKeys.begin(), {"type", "game"});
        database.Add("game_properties", Entry{"", gameKeys});
        // Index 1 is left out of both the intervals and the effect data, so the tests can tell a
        // filled gap from a value that was set.
        database.Add("advanced_regen", Entry{"",
                                             {{"type", "implant"},
                                              {"init_delay", "30"},
                                              {"activation_delay", "1500"},
                                              {"deactivation_delay", "250"},
                                              {"weapon_OK", "false"},
                                              {"stamina_consumption_interval", "4"},
                                              {"stamina_consumption_interval2", "9"},
                                              {"effect_data", "1.5"},
                                              {"effect_data2", "4.25"}}});
        database.Add("targeting", Entry{"", {{"type", "implant"}, {"autoactivate", "true"}}});
        database.Add(
            "shadowsight_vision",
            Entry{"", {{"type", "implant"}, {"automatic", "true"}, {"cloak_OK", "false"}}});
        database.Add("surge", Entry{"",
                                    {{"type", "implant"},
                                     {"stamina_consumption_interval0", "100"},
                                     {"stamina_consumption_interval1", "200"}}});
        Open();
        // Has to follow Open, because the values come from the surge record.
        Implants::RefreshSpeedImplantRecord();
    }

    void TearDown() override {
        // The base class goes first. With the manager still open, the refresh below would load the
        // surge values again and carry them into later tests.
        PropertiesTestBase::TearDown();
        Implants::RefreshSpeedImplantRecord();  // no manager: empties the cache
    }
};

TEST(ImplantsSlotsTest, FreshSlotsAreEmptyAndBadIndexesAnswerEmpty) {
    Implants implants;
    // Slots 0 to 2 exist and are empty, while 3 and 100 do not exist; both kinds must give the
    // same answers.
    for (uint32_t n : {0u, 1u, 2u, 3u, 100u}) {
        EXPECT_EQ(implants.GetImplantType(n), -1) << n;
        EXPECT_EQ(implants.GetState(n), Implants::kStateEmpty) << n;
        EXPECT_FALSE(implants.IsSlotInitialized(n));
        EXPECT_FALSE(implants.IsBusy(n));
        EXPECT_FALSE(implants.CanActivate(n));
        EXPECT_FALSE(implants.ClearImplant(n));
        EXPECT_FALSE(implants.SetEnabled(n, true));
        EXPECT_EQ(implants.GetInitDelay(n), 0u);
        EXPECT_FALSE(implants.IsAutomatic(n));
        // With no implant there is nothing to forbid weapons or cloaking, so these answer true
        // where the other checks answer false.
        EXPECT_TRUE(implants.IsWeaponOk(n));
        EXPECT_TRUE(implants.IsCloakOk(n));
        EXPECT_EQ(implants.GetStaminaConsumptionInterval(n, 0), 0.0f);
    }
    // Unchecked operations ignore a slot above 2.
    implants.BeginActivation(3);
    // The address is made up and belongs to no event. It may be stored and compared, but not
    // followed.
    implants.SetActivationTimer(5, reinterpret_cast<TimedEvent*>(0x10));
    EXPECT_EQ(implants.GetActivationTimer(5), nullptr);
    EXPECT_FALSE(implants.FinishActivation(0));  // without a begin
}

TEST(ImplantsSlotsTest, SlotCountForRank) {
    struct Case {
        uint32_t rank;
        std::vector<uint32_t> ranks;
        int32_t slots;
    };
    // The answer is the index of the first listed rank above the given one, or 3 if there is none.
    // Rank 5 in {0, 10, 20} stops at 10, index 1, so one slot. Rank 12 in {6, 12} passes the whole
    // list and gets 3, though only two ranks are listed, and an empty list gives 3 as well.
    const std::vector<uint32_t> tens{0, 10, 20};
    for (const Case& c :
         {Case{5, tens, 1}, Case{10, tens, 2}, Case{25, tens, 3}, Case{20, tens, 3},
          Case{0, {6, 12, 18}, 0}, Case{6, {6, 12, 18}, 1}, Case{30, {40}, 0}, Case{40, {40}, 3},
          Case{0, {}, 3}, Case{12, {6, 12}, 3}, Case{11, {6, 12}, 1}}) {
        EXPECT_EQ(Implants::CountImplantSlots(c.rank, c.ranks), c.slots) << c.rank;
    }
}

TEST(ImplantsSlotsTest, AllImplantNamesInTypeOrder) {
    const std::vector<StringRef>& names = Implants::GetAllImplantNames();
    ASSERT_EQ(names.size(), 10u);
    EXPECT_STREQ(names[0].c_str(), "advanced_regen");
    EXPECT_STREQ(names[9].c_str(), "surge");
    // Both calls return the same vector, not a fresh copy.
    EXPECT_EQ(&names, &Implants::GetAllImplantNames());
}

TEST(ImplantsSlotsTest, NoRecordsWithoutAManager) {
    // Without a manager the answer is 0, not the 3 that CountImplantSlots gives for an empty list.
    EXPECT_EQ(Implants::GetImplantSlotsForRank(30), 0);
    Implants::RefreshSpeedImplantRecord();
    EXPECT_EQ(Implants::GetSpeedImplantValue(0), 0.0f);
    Implants implants;
    // Type 9 and slot 0 are both valid; the install fails because no record can be found.
    EXPECT_FALSE(implants.SetImplant(0, 9));
}

TEST_P(ImplantsTest, InstallingNeedsAFreeSlotAUniqueTypeAndARecord) {
    OpenImplants();
    Implants implants;
    EXPECT_TRUE(implants.SetImplant(0, 0));
    EXPECT_EQ(implants.GetImplantType(0), 0);
    EXPECT_EQ(implants.GetState(0), Implants::kStateInstalled);
    EXPECT_NE(implants.GetProperties(0), nullptr);

    EXPECT_FALSE(implants.SetImplant(0, 1));  // occupied
    EXPECT_FALSE(implants.SetImplant(1, 0));  // type already in slot 0
    EXPECT_FALSE(implants.SetImplant(3, 1));  // no such slot
    EXPECT_FALSE(implants.SetImplant(1, 2));  // no record: stays empty
    EXPECT_EQ(implants.GetImplantType(1), -1);
    EXPECT_EQ(implants.GetState(1), Implants::kStateEmpty);
    EXPECT_FALSE(implants.SetImplant(1, 10));  // no such type
    // Slot 1 is still empty here, so slots need not be filled in order.
    EXPECT_TRUE(implants.SetImplant(2, 9));

    // Set beforehand so that the check below proves ClearImplant drops the timer along with the
    // type and the record.
    implants.SetActivationTimer(2, reinterpret_cast<TimedEvent*>(0x10));
    EXPECT_TRUE(implants.ClearImplant(2));
    EXPECT_EQ(implants.GetImplantType(2), -1);
    EXPECT_EQ(implants.GetActivationTimer(2), nullptr);
    EXPECT_EQ(implants.GetProperties(2), nullptr);
    EXPECT_FALSE(implants.ClearImplant(2));
}

TEST_P(ImplantsTest, StatesMoveThroughEnableActivateAndDeactivate) {
    OpenImplants();
    Implants implants;
    // Type 1 is not automatic, so it can be activated by hand once enabled.
    ASSERT_TRUE(implants.SetImplant(1, 1));
    std::string text;
    EXPECT_FALSE(implants.CanActivate(1, &text));
    // An installed implant that is not enabled is refused with a message for the player.
    EXPECT_EQ(text, "@ImplantNotEnabled");

    EXPECT_FALSE(implants.SetEnabled(1, false));  // already not enabled
    EXPECT_TRUE(implants.SetEnabled(1, true));
    EXPECT_TRUE(implants.IsSlotInitialized(1));
    // Emptied so that the next check shows a successful CanActivate writes no message.
    text.clear();
    EXPECT_TRUE(implants.CanActivate(1, &text));
    EXPECT_TRUE(text.empty());

    implants.BeginActivation(1);
    EXPECT_TRUE(implants.IsActivating(1));
    EXPECT_TRUE(implants.IsBusy(1));
    EXPECT_FALSE(implants.CanActivate(1, &text));
    EXPECT_TRUE(text.empty());  // untouched outside state 0
    EXPECT_TRUE(implants.FinishActivation(1));
    EXPECT_TRUE(implants.IsActive(1));
    // A finish call works only after its own begin. The slot is now active, so both are refused
    // and the state stays as it is.
    EXPECT_FALSE(implants.FinishActivation(1));
    EXPECT_FALSE(implants.FinishDeactivation(1));

    // Enabling an active implant changes nothing; disabling it sets state 0.
    EXPECT_FALSE(implants.SetEnabled(1, true));
    EXPECT_TRUE(implants.IsActive(1));
    EXPECT_TRUE(implants.SetEnabled(1, false));
    EXPECT_EQ(implants.GetState(1), Implants::kStateInstalled);

    ASSERT_TRUE(implants.SetEnabled(1, true));
    // The slot was enabled again but not activated, and BeginDeactivation still moves it.
    // Finishing leads to ready, not installed, so the implant can be used again without another
    // SetEnabled.
    implants.BeginDeactivation(1);
    EXPECT_TRUE(implants.IsDeactivating(1));
    EXPECT_TRUE(implants.FinishDeactivation(1));
    EXPECT_EQ(implants.GetState(1), Implants::kStateReady);
}

TEST_P(ImplantsTest, RecordValuesThroughTheSlots) {
    OpenImplants();
    Implants implants;
    ASSERT_TRUE(implants.SetImplant(0, 0));
    ASSERT_TRUE(implants.SetImplant(1, 3));
    ASSERT_TRUE(implants.SetImplant(2, 1));
    EXPECT_EQ(implants.GetInitDelay(0), 30u);
    EXPECT_EQ(implants.GetActivationDelay(0), 1500u);
    EXPECT_EQ(implants.GetDeactivationDelay(0), 250u);
    EXPECT_EQ(implants.GetInitDelay(2), 60u);  // the record default
    EXPECT_FALSE(implants.IsWeaponOk(0));
    EXPECT_TRUE(implants.IsHeavyArmorOk(0));
    EXPECT_TRUE(implants.IsVehicleOk(0));
    EXPECT_TRUE(implants.IsCloakOk(0));
    EXPECT_FALSE(implants.IsCloakOk(1));
    EXPECT_TRUE(implants.IsAutomatic(1));
    // Slot 2 holds type 1, whose record sets autoactivate; the record in slot 0 leaves it at
    // false.
    EXPECT_TRUE(implants.IsAutoActivate(2));
    EXPECT_FALSE(implants.IsAutoActivate(0));
    // Records keep intervals as whole numbers, but the slots hand them out as floats.
    EXPECT_FLOAT_EQ(implants.GetStaminaConsumptionInterval(0, 0), 4.0f);
    EXPECT_FLOAT_EQ(implants.GetStaminaConsumptionInterval(0, 2), 9.0f);

    // An automatic implant never activates by hand, even when enabled.
    ASSERT_TRUE(implants.SetEnabled(1, true));
    EXPECT_FALSE(implants.CanActivate(1));

    // Values are the record's effect data by index; a slot past 2, an empty
    // slot or an index past the list answers 0.
    struct ValueCase {
        uint32_t slot;
        uint32_t index;
        float value;
    };
    // Slot 0 has effect data at 0 and 2, so index 1 reads the zero that fills the gap and index 3
    // lies past the end. The record in slot 1 has no effect data at all.
    for (const ValueCase& c :
         {ValueCase{0, 0, 1.5f}, ValueCase{0, 1, 0.0f}, ValueCase{0, 2, 4.25f},
          ValueCase{0, 3, 0.0f}, ValueCase{1, 0, 0.0f}, ValueCase{3, 0, 0.0f}}) {
        EXPECT_FLOAT_EQ(implants.GetImplantValue(c.slot, c.index), c.value)
            << c.slot << "/" << c.index;
    }
    ImplantSet copy = implants;
    // Succeeds only on an occupied slot, which shows that the copy took over the contents of slot
    // 0.
    ASSERT_TRUE(copy.ClearImplant(0));
    EXPECT_FLOAT_EQ(copy.GetImplantValue(0, 0), 0.0f);

    ImplantProperties* before = implants.GetProperties(0);
    implants.RefreshProperties();
    // The records have not changed, so refreshing finds the same one again.
    EXPECT_EQ(implants.GetProperties(0), before);
}

TEST_P(ImplantsTest, SlotsForRankFromTheGameRecord) {
    OpenImplants(
        {{"implant_slot_rank0", "0"}, {"implant_slot_rank1", "10"}, {"implant_slot_rank2", "20"}});
    // Rank 5 is below 10, the second rank, so one slot is open; rank 10 reaches it exactly and
    // opens the second.
    EXPECT_EQ(Implants::GetImplantSlotsForRank(5), 1);
    EXPECT_EQ(Implants::GetImplantSlotsForRank(10), 2);
    EXPECT_EQ(Implants::GetImplantSlotsForRank(25), 3);
}

// With no rank keys in the game record, the first slot opens at rank 6 and the third at 18, while
// rank 17 still has two.
TEST_P(ImplantsTest, SlotsForRankWithTheDefaultRanks) {
    OpenImplants();
    EXPECT_EQ(Implants::GetImplantSlotsForRank(5), 0);
    EXPECT_EQ(Implants::GetImplantSlotsForRank(6), 1);
    EXPECT_EQ(Implants::GetImplantSlotsForRank(17), 2);
    EXPECT_EQ(Implants::GetImplantSlotsForRank(18), 3);
}

// These values are the surge record's stamina intervals, not its effect data: 100 at index 0, 200
// at index 1, and 0 past the end.
TEST_P(ImplantsTest, SpeedImplantValueFromTheSurgeRecord) {
    OpenImplants();
    EXPECT_FLOAT_EQ(Implants::GetSpeedImplantValue(0), 100.0f);
    EXPECT_FLOAT_EQ(Implants::GetSpeedImplantValue(1), 200.0f);
    EXPECT_EQ(Implants::GetSpeedImplantValue(7), 0.0f);
}

// No naming function is given, so the runs are told apart by index: 0 is true and 1 is false.
INSTANTIATE_TEST_SUITE_P(LooseAndCompiled, ImplantsTest, ::testing::Values(true, false));

}  // namespace implants_test
