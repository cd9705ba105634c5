#include <gtest/gtest.h>

#include <cmath>

#include "ZoneMapFixture.h"
#include "knclient/map/ClientBuildingInfo.h"
#include "knclient/ui/overlay/UIOverlayText.h"
#include "mapcontentswriter/MapContentsWriter.h"

namespace {

// Zone 1 with an amp station (guid 1), and warpgates turned by a quarter
// turn either way (guids 2, 3) and by an eighth (guid 4); no warpgate links.
class ClientBuildingOverlaysTest : public maptest::ZoneMapFixture {
protected:
    // The contents file and the radii must be in place before a test calls Load. Tests find the
    // buildings by guid, and these follow the order in which the objects are added here, so a new
    // object belongs at the end.
    ClientBuildingOverlaysTest() {
        mapcontentswriter::MapContentsWriter writer;
        writer.AddObject("amp_station", 100, 100, 0, "Tarsen_Amp");
        writer.AddObject("warpgate", 500, 500, 0, "GateA").orientation[2] = 16384;
        writer.AddObject("warpgate", 900, 500, 0, "GateB").orientation[2] = -16384;
        writer.AddObject("warpgate", 900, 900, 0, "GateC").orientation[2] = 2048;
        content.Write("contents_map01.mpo", writer.Build());
        zones->radii["amp_station"] = 150.0f;
        zones->radii["warpgate"] = 200.0f;
        MapLayerSource::Install(&layers);
        for (const char* name : {"ShieldedVehicle", "Repair", "SpawnTube", "Radar",
                                 "AssaultVehicle", "ZureModule", "CircleImage", "Hack", "Generator",
                                 "SpawnTubeState", "Soi", "SoiTR", "SoiNC", "SoiVS"}) {
            // The expected icon positions are worked out from this size of 20 by 10.
            layers.AddImage(MapImagePage::kMisc, name, 20, 10);
        }
        layers.AddImage(MapImagePage::kBuildings, "warpgate", 40, 40);
        layers.AddImage(MapImagePage::kBuildings, "amp_station", 60, 50);
    }
    // The map window lets the zone data drop its overlays before its
    // trees go.
    ~ClientBuildingOverlaysTest() override {
        // The layers are a member and die after this body, so the overlays that use their images
        // are dropped first and the installed pointer is cleared after that.
        zones->DestroyMapOverlays();
        MapLayerSource::Install(nullptr);
    }

    maptest::StandInMapLayers layers;
};

TEST_F(ClientBuildingOverlaysTest, ANeutralFacilityShowsNoBenefitIcons) {
    Load();
    ClientBuildingInfo& amp = Building(1, 1);
    zones->CreateZoneOverlays(1);
    ASSERT_NE(amp.mBenefitIcons[0], nullptr);
    // The mask has all of its five low bits set, so it is the missing empire alone that keeps the
    // icons hidden.
    amp.SetBenefitMask(0x1F);
    for (UIOverlayImage* icon : amp.mBenefitIcons) {
        EXPECT_FALSE(icon->IsVisible());
    }
    amp.SetEmpire(1);
    // With an owner, bit 0 shows icon 0 and the clear bit 1 leaves icon 1 hidden.
    amp.SetBenefitMask(0x01);
    EXPECT_TRUE(amp.mBenefitIcons[0]->IsVisible());
    EXPECT_FALSE(amp.mBenefitIcons[1]->IsVisible());
    // One icon (20 x 0.55 = 11 px) is centred on its own width.
    EXPECT_FLOAT_EQ(amp.mBenefitIcons[0]->mPixelExtent[UIOverlayImage::kLeft], -5.0f);
    // Half of 11 px is cut to 5, so the icon runs from -5 to 6 and keeps its full width.
    EXPECT_FLOAT_EQ(amp.mBenefitIcons[0]->mPixelExtent[UIOverlayImage::kRight], 6.0f);
    // The 2.75 is half the icon's scaled height, 10 x 0.55 = 5.5.
    EXPECT_FLOAT_EQ(amp.mBenefitIcons[0]->mPixelExtent[UIOverlayImage::kTop], 35.0f + 2.75f);
}

TEST_F(ClientBuildingOverlaysTest, AQuarterTurnEitherWayDrawsUnrotated) {
    Load();
    zones->CreateZoneOverlays(1);
    for (uint32_t guid : {2u, 3u}) {
        ASSERT_NE(Building(1, guid).mStructureImage, nullptr);
        EXPECT_EQ(Building(1, guid).mStructureImage->GetRotation(), 0.0f) << guid;
    }
    // The angle changes sign on its way to the image: a positive orientation gives a negative
    // rotation.
    EXPECT_FLOAT_EQ(Building(1, 4).mStructureImage->GetRotation(), -0.125f);
    EXPECT_TRUE(Building(1, 4).mStructureImage->mFollowMapTransform);
    EXPECT_FLOAT_EQ(Building(1, 4).mStructureImage->GetScale(), 2.0f);
}

TEST_F(ClientBuildingOverlaysTest, AWarpgateWithoutLinksHasAnUnstyledRingAndAnInactiveLabel) {
    Load();
    // The ring comes from the global overlays and the name text from the zone's, so both calls are
    // needed.
    zones->CreateGlobalMapOverlays();
    zones->CreateZoneOverlays(1);
    ClientBuildingInfo& gate = Building(1, 2);
    ASSERT_NE(gate.mWarpgateRing, nullptr);
    EXPECT_EQ(gate.mWarpgateRing->mStyle, nullptr);
    ASSERT_NE(gate.mNameText, nullptr);
    const std::u16string& text = gate.mNameText->mText;
    const std::u16string inactive = u"@Inactive";
    // Checked first because the subtraction below is unsigned: with a shorter text it would wrap
    // round and substr would throw.
    ASSERT_GE(text.size(), inactive.size());
    EXPECT_EQ(text.substr(text.size() - inactive.size()), inactive);
    // The zone's overlays go with the zone; the ring stays.
    zones->DestroyZoneOverlays(1);
    // Destroying overlays also resets the building's pointers to null, so code can test them to
    // see whether an overlay exists.
    EXPECT_EQ(gate.mNameText, nullptr);
    EXPECT_NE(gate.mWarpgateRing, nullptr);
    zones->DestroyMapOverlays();
    EXPECT_EQ(gate.mWarpgateRing, nullptr);
}

TEST_F(ClientBuildingOverlaysTest, AnOutfitNameIsShownLiterally) {
    Load();
    host.zone = 1;
    zones->CreateZoneOverlays(1);
    ClientBuildingInfo& amp = Building(1, 1);
    amp.SetClaimingOutfit(12);
    // The name holds a single backslash, doubled here only for the C++ literal. The overlay shows
    // two, so what looks like a colour tag stays plain text.
    amp.SetOutfitName(u"\\#00FF00Greens");
    ASSERT_NE(amp.mOutfitNameText, nullptr);
    EXPECT_TRUE(amp.mOutfitNameText->IsVisible());
    EXPECT_FALSE(amp.mOutfitNameText->mReadTags);
    EXPECT_EQ(amp.mOutfitNameText->ShownText(), u"\\\\#00FF00Greens");
}

}  // namespace
