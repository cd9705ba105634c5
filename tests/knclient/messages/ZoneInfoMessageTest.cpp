/*
 * Checks the zone-level messages: building updates, respawn points, warpgate links, flags,
 * modules, locks, population, hot spots and weather. Optional building fields depend on an outfit
 * id or an infection type, and lists are preceded by a count whose width limits how many entries
 * can be added. Fixed layouts are checked by bit count alone, while variable ones are also read
 * back, where the bits consumed must match the bits expected.
 */
#include "knclient/messages/ZoneInfoMessage.h"

#include <gtest/gtest.h>

#include "knclient/messages/SocialMessageTestSupport.h"

namespace {
// Every fixed field of a building update, without outfit or infection fields.
constexpr int kBuildingBaseBits =
    16 + 16 + 4 + 1 + 2 + 32 + 2 + 32 + 2 + 1 + 1 + 5 + 10 + 4 + 32 + 1 + 4 + 1 + 1;
}  // namespace

// The outfit name and claim age are set without an outfit id, and the infection empire without an
// infection type, so none of them is sent. The reader must also reset the stale name and value,
// and give the infection empire its kNoEmpire default.
TEST(ZoneInfoMessageTest, BuildingWithoutOutfitOrInfectionCarriesNeither) {
    BuildingInfoUpdateMessage sent(4, 300, 7);
    sent.mOutfitName = u"ignored";
    sent.mClaimAge = 5;
    sent.mInfectionEmpire = 1;
    EXPECT_EQ(BitsAfterOpcode(sent), kBuildingBaseBits);
    BuildingInfoUpdateMessage received;
    received.mOutfitName = u"stale";
    received.mOutfitValue = 9;
    RoundTrip(sent, received);
    EXPECT_TRUE(received.mOutfitName.empty());
    EXPECT_EQ(received.mOutfitValue, 0u);
    EXPECT_EQ(received.mClaimAge, 0u);
    EXPECT_EQ(received.mInfectionEmpire, kNoEmpire);
    EXPECT_EQ(received.mResourceLevel, 7u);
    EXPECT_EQ(received.mStatusFlagA, 1);
}

TEST(ZoneInfoMessageTest, BuildingOutfitTimersAndInfectionRoundTrip) {
    BuildingInfoUpdateMessage sent(4, 300, 7);
    sent.mOutfitId = 99;
    sent.mOutfitName = u"Owls";
    sent.mOutfitValue = 3;
    sent.mClaimAge = 1000;
    // The indexes have gaps on purpose, so a reader that numbered the timers by list position
    // would fail here.
    sent.mTimers = {{0, 500}, {9, 900}, {12, 1}};
    sent.mInfectionType = 2;
    sent.mInfectionDetailed = 1;
    sent.mInfectionEmpire = 1;
    BuildingInfoUpdateMessage received;
    const int bits = RoundTrip(sent, received);
    // Equal counts show that the reader consumes exactly what was written; one missed optional
    // field would shift everything after it.
    EXPECT_EQ(bits, BitsAfterOpcode(sent));
    EXPECT_EQ(received.mOutfitName, u"Owls");
    EXPECT_EQ(received.mClaimAge, 1000u);
    ASSERT_EQ(received.mTimers.size(), 3u);
    EXPECT_EQ(received.mTimers[1].mIndex, 9u);
    EXPECT_EQ(received.mTimers[2].mIndex, 12u);
    EXPECT_TRUE(received.HasInfection());
    EXPECT_EQ(received.mInfectionEmpire, 1u);
}

// With no point list the 7-bit field holds 64 plus the count, so 5 is sent as 69 and read back as
// 5. Values below 64 announce that many points instead. A count of 100 would need 164, so it is
// limited to 63 and sent as 127.
TEST(ZoneInfoMessageTest, RespawnCountIsBiasedWhenNoEntriesFollow) {
    RespawnAMSInfoMessage sent(12, 1, 5);
    sent.Write();
    sent.GetStream().SetReadPosition(8 + 16 + 1);
    EXPECT_EQ(sent.GetStream().ReadUnsigned(7), 69u);
    RespawnAMSInfoMessage received;
    EXPECT_EQ(RoundTrip(sent, received), 24);
    EXPECT_EQ(received.GetCount(), 5u);
    EXPECT_TRUE(received.GetPoints().empty());

    // A count that would wrap the 7-bit field goes out as its largest value.
    RespawnAMSInfoMessage large(12, 1, 100);
    RoundTrip(large, received);
    EXPECT_EQ(received.GetCount(), 63u);

    RespawnAMSInfoMessage points(12, 0, 0);
    RespawnPoint point;
    point.mPosition[0] = 100.0f;
    point.mAvailable = 1;
    ASSERT_TRUE(points.AddPoint(point));
    ASSERT_TRUE(points.AddPoint(RespawnPoint{}));
    // The 24 header bits are followed by two 56-bit positions and two availability bits, 138 in
    // total.
    EXPECT_EQ(RoundTrip(points, received), 24 + 2 * 56 + 2);
    ASSERT_EQ(received.GetPoints().size(), 2u);
    EXPECT_EQ(received.GetPoints()[0].mPosition[0], 100.0f);
    EXPECT_EQ(received.GetPoints()[0].mAvailable, 1);
    EXPECT_EQ(received.GetPoints()[1].mAvailable, 0);
}

// A 16-bit count comes first, so no links means two zero bytes after the opcode. One link takes 64
// bits.
TEST(ZoneInfoMessageTest, EmptyLinkOverrideIsSixteenZeroBits) {
    WarpgateLinkOverrideMessage empty;
    EXPECT_EQ(WrittenBytes(empty), (std::vector<uint8_t>{214, 0, 0}));
    WarpgateLinkOverrideMessage links;
    links.AddLink(WarpgateLink{1, 2, 3, 4});
    WarpgateLinkOverrideMessage received;
    EXPECT_EQ(RoundTrip(links, received), 16 + 64);
    ASSERT_EQ(received.GetLinks().size(), 1u);
    EXPECT_EQ(received.GetLinks()[0].mBuilding2, 4u);
}

// The flag count is a 4-bit field, which allows 15 flags of 107 bits each. AddFlag and AddModule
// report a full list by returning false, so callers have to check the result.
TEST(ZoneInfoMessageTest, ListsStopAtTheirCountWidth) {
    CaptureFlagUpdateMessage flags;
    for (size_t i = 0; i < CaptureFlagUpdateMessage::kMaxFlags; ++i) {
        EXPECT_TRUE(flags.AddFlag(CaptureFlagEntry{}));
    }
    EXPECT_FALSE(flags.AddFlag(CaptureFlagEntry{}));
    EXPECT_EQ(BitsAfterOpcode(flags), 16 + 4 + 15 * (2 + 32 + 40 + 32 + 1));

    ZureModuleUpdateMessage modules;
    for (size_t i = 0; i < ZureModuleUpdateMessage::kMaxModules; ++i) {
        EXPECT_TRUE(modules.AddModule(ZureModuleEntry{}));
    }
    EXPECT_FALSE(modules.AddModule(ZureModuleEntry{}));
}

// The two queue values take 64 bits and travel only when the response is kQueued; response 5 drops
// them although SetResponse received both.
TEST(ZoneInfoMessageTest, WarpQueueValuesFollowOnlyTheQueuedResponse) {
    WarpgateResponse queued;
    queued.SetResponse(WarpgateResponse::kQueued, 1, 2, 3);
    EXPECT_EQ(BitsAfterOpcode(queued), 4 + 16 + 16 + 32 + 64);
    WarpgateResponse removed;
    removed.SetResponse(5, 1, 2, 3);
    EXPECT_EQ(BitsAfterOpcode(removed), 68);
}

TEST(ZoneInfoMessageTest, ZoneStateMessagesHaveTheirWidths) {
    ZoneInfoMessage info;
    info.SetInfo(3, true, 0);
    EXPECT_EQ(BitsAfterOpcode(info), 49);
    ZoneLockInfoMessage lock;
    lock.SetLock(3, true, false);
    EXPECT_EQ(BitsAfterOpcode(lock), 18);
    ZoneForcedCavernConnectionsMessage cavern;
    cavern.SetConnections(3, 2);
    EXPECT_EQ(BitsAfterOpcode(cavern), 18);
    ContinentalLockUpdateMessage continental(3, 1);
    EXPECT_EQ(BitsAfterOpcode(continental), 18);
    // Default objects are enough for these fixed layouts, since their width does not depend on the
    // values.
    ZonePopulationUpdateMessage population;
    EXPECT_EQ(BitsAfterOpcode(population), 16 + 32 + 8 * 32);
    DensityLevelUpdateMessage density;
    EXPECT_EQ(BitsAfterOpcode(density), 32 + 24);
    ModuleLimitsMessage limits;
    EXPECT_EQ(BitsAfterOpcode(limits), 17);
    BroadcastWarpgateUpdateMessage broadcast;
    EXPECT_EQ(BitsAfterOpcode(broadcast), 35);
    HotSpotUpdateMessage spots(3);
    spots.AddSpot(HotSpot{8.0f, 16.0f, 0.0f});
    HotSpotUpdateMessage received;
    // The header takes 32 bits and one spot 60, and 16.0 must still come back exactly.
    EXPECT_EQ(RoundTrip(spots, received), 32 + 60);
    EXPECT_EQ(received.GetZoneId(), 3u);
    EXPECT_EQ(received.GetSpots()[0].mY, 16.0f);
}

// Clouds and storms have separate 32-bit counts, with one cloud taking 136 bits and one storm 80.
// The drift of -0.5 checks that the sign survives.
TEST(ZoneInfoMessageTest, WeatherListsRoundTrip) {
    WeatherMessage sent;
    sent.AddCloud(WeatherCloud{4, 1, 2, 0.25f, -0.5f});
    sent.AddStorm(WeatherStorm{10.0f, 20.0f, 3, 4});
    WeatherMessage received;
    EXPECT_EQ(RoundTrip(sent, received), 32 + 136 + 32 + 80);
    ASSERT_EQ(received.GetClouds().size(), 1u);
    EXPECT_EQ(received.GetClouds()[0].mDriftY, -0.5f);
    EXPECT_EQ(received.GetStorms()[0].mValue2, 4u);
}
