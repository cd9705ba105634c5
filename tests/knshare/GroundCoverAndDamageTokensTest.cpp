/*
 * Tests small lookup tables: the ground cover map from numbers to object type names, and the
 * functions that turn damage tokens, hit locations and facility benefit names into names, text
 * keys or numbers. The ground cover map is a singleton, so its test deletes the instance before
 * and after use.
 */
#include <gtest/gtest.h>

#include "knshare/DamageTokens.h"
#include "knshare/GroundCoverToGameObject.h"

namespace groundcovertest {

TEST(GroundCoverToGameObjectTest, FirstTypeNameWinsAndClearForgetsAll) {
    GroundCoverToGameObject::DeleteInstance();
    GroundCoverToGameObject* map = GroundCoverToGameObject::GetInstance();
    EXPECT_EQ(map, GroundCoverToGameObject::GetInstance());
    EXPECT_TRUE(map->Add(12, InternName("ams")));
    EXPECT_FALSE(map->Add(12, InternName("ant")));
    // A marker value, set again before the second lookup, shows that a failed Find leaves the
    // output alone.
    StringRef name = InternName("untouched");
    EXPECT_TRUE(map->Find(12, name));
    EXPECT_STREQ(name.c_str(), "ams");
    map->Clear();
    name = InternName("untouched");
    EXPECT_FALSE(map->Find(12, name));
    EXPECT_STREQ(name.c_str(), "untouched");
    GroundCoverToGameObject::DeleteInstance();
}

TEST(DamageTokensTest, TokensLocationsAndKeys) {
    EXPECT_STREQ(DamageTokenName(26).c_str(), "weapon_COFrecovery");
    EXPECT_TRUE(DamageTokenName(36).IsNull());
    EXPECT_EQ(DamageTokenHitLocation(2), -7);
    // An unknown token gives the same location, -7, as token 2, so the result alone doesn't show
    // whether the token was known.
    EXPECT_EQ(DamageTokenHitLocation(99), -7);
    EXPECT_EQ(DamageTokenHitLocation(13), -5);
    EXPECT_STREQ(DamageTokenTextKey(22), "@DamageToken_Destroyed");
    EXPECT_STREQ(DamageTokenTextKey(99), "@DamageToken_Undefined");
    EXPECT_STREQ(DamageTokenTextKey(-1), "@DamageToken_Undefined");
    EXPECT_STREQ(BfmHitLocationTextKey(-3), "@BFMHitLocationShieldGenerator");
    EXPECT_STREQ(BfmHitLocationTextKey(-1), "@BFMHitLocationUndefined");
    EXPECT_STREQ(BfmHitLocationTextKey(-7), "@BFMHitLocationUndefined");
}

TEST(DamageTokensTest, FacilityBenefitNames) {
    // Letter case is ignored, but the name must match in full: "TechPlant" without its ending
    // gives 0, as null does.
    EXPECT_EQ(FacilityBenefitFromName("techplantflb"), 5);
    EXPECT_EQ(FacilityBenefitFromName("VSVehicles"), 9);
    EXPECT_EQ(FacilityBenefitFromName("TechPlant"), 0);
    EXPECT_EQ(FacilityBenefitFromName(nullptr), 0);
}

}  // namespace groundcovertest
