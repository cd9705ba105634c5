/*
 * Checks that zone messages end up as state in the zone tables, and empire messages in records
 * shared by the whole process. The fixture holds a zone manager with one building, number 12 in
 * zone 4, and an applier bound to that manager. A test fills a message by hand, applies it and
 * reads the result back from the zone or building, with no packet involved. Times are measured
 * against a game clock set to 1000, so the clock has to exist before messages are applied.
 */
#include "knclient/session/ZoneDataMessageApplier.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/GameClock.h"
#include "knclient/messages/EmpireBenefitsMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/session/EmpireRecordsUpdate.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneDataManager.h"
#include "knshare/zones/ZoneDataRecord.h"
#include "knshare/zones/ZoneWarpgateLink.h"

namespace zonedataapplitest {

class ZoneDataMessageApplierTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter always returns 0, so no real time enters the tests and the time set on the
        // next line stays put.
        GameClock::ReplaceInstance(std::make_unique<GameClock>(
            GameClockCounter{[] { return uint64_t{0}; }, 1000}, 0, false));
        GameClock::Get()->now = 1000;
        // A fatal failure here or below skips the test body, so the tests can use building without
        // checking it; TearDown still runs.
        ASSERT_TRUE(zones.Initialize(nullptr));
        building = zones.AddGenericBuildingInformation(4, 12, 4, 0, 0, 0);
        ASSERT_NE(building, nullptr);
    }
    void TearDown() override { GameClock::DestroyInstance(); }

    ZoneDataManager zones;
    // The applier is built from zones, which must therefore be declared before it.
    ZoneDataMessageApplier applier{zones};
    ZoneBuildingInfo* building = nullptr;
};

TEST_F(ZoneDataMessageApplierTest, BuildingUpdatesReachTheRecord) {
    BuildingInfoUpdateMessage message(4, 12, 7);
    message.mEmpire = 2;
    message.mHackTimeLeft = 500;
    message.mOutfitId = 33;
    message.mOutfitName = u"Claimers";
    message.mClaimAge = 400;
    message.mStatusFlagA = 0;
    message.mBenefits = 0x10;
    message.mTimers = {{4, 2000}};
    message.mInfectionType = 2;
    message.mInfectionEmpire = 1;
    // Module 5 has a timer beforehand but is absent from the message. It must be gone afterwards,
    // which shows that the update replaces the timers and does not merge them.
    building->SetModuleTimer(5, 10);
    applier.HandleMessage(message, false);
    EXPECT_EQ(building->GetLevel(), 7);
    EXPECT_EQ(building->GetEmpire(), 2);
    EXPECT_EQ(building->GetHackTimeLeft(), 500u);
    EXPECT_EQ(building->GetClaimId(), 33);
    EXPECT_EQ(building->GetClaimantName(), u"Claimers");
    // The message carries an age and the record keeps a start time: 1000 now less an age of 400
    // gives 600.
    EXPECT_EQ(building->GetClaimStart(), 600u);
    EXPECT_TRUE(building->IsCaptureTheFlag());
    EXPECT_TRUE(building->HasModule(4));
    EXPECT_EQ(building->GetModuleTimeLeft(4), 2000);
    EXPECT_FALSE(building->HasModuleTimer(5));
    EXPECT_EQ(building->GetStatusCode(), 2);
    EXPECT_EQ(building->GetStatusEmpire(), 1);
}

TEST_F(ZoneDataMessageApplierTest, ZoneNumbersOutsideTheTableAreDropped) {
    ZonePopulationUpdateMessage population;
    population.mZoneId = 65535;
    population.mCapacity = 100;
    applier.HandleMessage(population);  // no record, nothing sized by it
    // The same message is reused, so the capacity of 100 set for the dropped zone number is what
    // zone 4 receives.
    population.mZoneId = 4;
    population.mEmpireLimit[1] = 40;
    population.mEmpirePopulation[1] = 30;
    applier.HandleMessage(population);
    EXPECT_EQ(zones.FindZone(4)->populationLimit, 100);
    EXPECT_EQ(zones.FindZone(4)->empirePopulations[1], 30);

    ZoneInfoMessage info;
    info.SetInfo(4, false, 3000);
    applier.HandleMessage(info);
    EXPECT_FALSE(zones.IsZoneActive(4));
    EXPECT_EQ(zones.FindZone(4)->GetActiveTimeLeft(), 3000u);
    ContinentalLockUpdateMessage lock(4, 1);
    applier.HandleMessage(lock);
    EXPECT_TRUE(zones.IsZoneHeldByEmpire(4, 1));
    BroadcastWarpgateUpdateMessage broadcast;
    broadcast.mZoneId = 4;
    broadcast.mBuildingGuid = 12;
    broadcast.mBroadcast[2] = 1;
    applier.HandleMessage(broadcast);
    EXPECT_TRUE(building->IsBroadcastBitSet(2));
}

TEST(EmpireRecordsUpdateTest, FiguresArriveAsFloatBits) {
    // Copies the four bytes of the float unchanged, because the message fields are integers; a
    // plain cast would turn 0.25 into 0.
    auto bits = [](float f) {
        uint32_t b = 0;
        std::memcpy(&b, &f, 4);
        return b;
    };
    EmpireIncentivesMessage message;
    message.SetFigure(0, 1, bits(0.25f));
    EmpireIncentivesZone zone;
    zone.mZoneId = 6;
    zone.mFlag1 = 1;
    zone.mFlag2 = 1;
    zone.mFigures[0][1] = bits(0.5f);
    message.AddZone(zone);
    ApplyEmpireIncentivesMessage(message);
    EXPECT_FLOAT_EQ(GetEmpireIncentives().GetExperienceModifier(0, 1), 0.25f);
    // Zone 6 adds its own figure to the general one, 0.25 + 0.5 = 0.75, while zone 0 above gives
    // the general 0.25 alone.
    EXPECT_FLOAT_EQ(GetEmpireIncentives().GetExperienceModifier(6, 1), 0.75f);
    // These records outlive the test, so they are emptied here and again after the benefits to
    // keep later tests from seeing them.
    GetEmpireIncentives().Reset();

    EmpireBenefitsMessage benefits;
    benefits.AddFacility(2, "AmpStationFLB");
    benefits.AddBenefit(2, 1);
    ApplyEmpireBenefitsMessage(benefits);
    // The facility was added in mixed case and is found by its lower-case name.
    EXPECT_TRUE(EmpireBenefits::HasFacility(2, InternName("ampstationflb")));
    EXPECT_TRUE(EmpireBenefits::HasBenefit(2, 1));
    EmpireBenefits::Clear();
}

}  // namespace zonedataapplitest
