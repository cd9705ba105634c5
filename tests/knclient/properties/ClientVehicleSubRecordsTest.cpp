/*
 * Checks the small records that a vehicle makes for its numbered wheels and deploy parts, here set
 * directly by subkey. Each typed subkey updates its field and whatever is derived from it, while a
 * subkey the record doesn't know is accepted and kept as text. The wheel cases need reciprocals to
 * stay finite and in step; the deploy cases fix how far a value of three words is stored when part
 * of it is bad.
 */
#include <gtest/gtest.h>

#include "RecordTestSupport.h"
#include "knclient/properties/ClientDeployProperties.h"
#include "knclient/properties/ClientWheelProperties.h"

namespace proptest {
namespace {

TEST(ClientWheelTest, RadiusAndRepeatLengthKeepTheirReciprocals) {
    objtest::LogCapture logs;
    ClientWheelProperties wheel;
    EXPECT_FLOAT_EQ(wheel.inverseRadius, 1.0f);
    EXPECT_TRUE(wheel.SetProperty(N("radius"), "0.5"));
    EXPECT_FLOAT_EQ(wheel.inverseRadius, 2.0f);
    // The reciprocal is worked out again at each accepted radius: 1 / 2 = 0.5 replaces the earlier
    // 2.
    EXPECT_TRUE(wheel.SetProperty(N("radius"), "2"));
    EXPECT_FLOAT_EQ(wheel.radius, 2.0f);
    EXPECT_FLOAT_EQ(wheel.inverseRadius, 0.5f);
    // 0 or less would give an infinite reciprocal: refused, nothing changes.
    for (const char* bad : {"0", "-1.5", "wide"}) {
        EXPECT_FALSE(wheel.SetProperty(N("radius"), bad)) << bad;
        EXPECT_FLOAT_EQ(wheel.radius, 2.0f) << bad;
        EXPECT_FLOAT_EQ(wheel.inverseRadius, 0.5f) << bad;
        EXPECT_FALSE(wheel.SetProperty(N("rollmatlen"), bad)) << bad;
        EXPECT_FLOAT_EQ(wheel.inverseRollMaterialLength, 1.0f) << bad;
    }
    // Three bad values for two keys make six refusals, but "wide" is no number and fails without
    // this message. That leaves "0" and "-1.5" for both keys: 2 x 2 = 4.
    EXPECT_EQ(logs.log->CountContaining("must be above 0"), 4);
    EXPECT_TRUE(wheel.SetProperty(N("rollmatlen"), "4"));
    EXPECT_FLOAT_EQ(wheel.inverseRollMaterialLength, 0.25f);
}

TEST(ClientWheelTest, TreadFloatFollowsEverySubkey) {
    ClientWheelProperties wheel;
    EXPECT_EQ(wheel.tread, 0);
    EXPECT_FLOAT_EQ(wheel.treadAsFloat, 0.0f);
    EXPECT_TRUE(wheel.SetProperty(N("tread"), "3"));
    EXPECT_FLOAT_EQ(wheel.treadAsFloat, 3.0f);
    EXPECT_TRUE(wheel.SetProperty(N("righttread"), "false"));
    EXPECT_FALSE(wheel.rightTread);
    // An unknown subkey isn't an error; its text stays readable by name.
    EXPECT_TRUE(wheel.SetProperty(N("unknown_subkey"), "7"));
    std::string text;
    EXPECT_TRUE(wheel.GetPropertyText(N("unknown_subkey"), text));
    EXPECT_EQ(text, "7");
    EXPECT_EQ(wheel.constraint, StringRef::NullName());
    EXPECT_TRUE(wheel.SetProperty(N("constraint"), "wheel_f_l"));
    EXPECT_EQ(wheel.constraint, N("wheel_f_l"));
    // Without a running engine a material name keeps no handle.
    EXPECT_TRUE(wheel.SetProperty(N("rollmatname"), "tread"));
    EXPECT_EQ(wheel.rollMaterialName, N("tread"));
    EXPECT_TRUE(wheel.rollMaterial.IsNull());
}

TEST(ClientDeployTest, ThreeValueSubkeysNeedThreeWords) {
    ClientDeployProperties deploy;
    // The words are counted before anything is stored, so with two words even the first component
    // keeps its 0.
    EXPECT_FALSE(deploy.SetProperty(N("rotmaxangle"), "90 45"));
    EXPECT_EQ(deploy.rotMaxAngle[0], 0);
    EXPECT_FALSE(deploy.SetProperty(N("transmaxdist"), "1 2"));
    EXPECT_FLOAT_EQ(deploy.transMaxDist[0], 0.0f);
    // A bad second word leaves only the first component stored.
    EXPECT_FALSE(deploy.SetProperty(N("transmaxdist"), "1 up 3"));
    EXPECT_FLOAT_EQ(deploy.transMaxDist[0], 1.0f);
    EXPECT_FLOAT_EQ(deploy.transMaxDist[1], 0.0f);
    EXPECT_TRUE(deploy.SetProperty(N("rotmaxangle"), "90 45 -10"));
    // With 16,384 units to the turn, 90 degrees gives 4096, 45 gives 2048, and -10 gives -455.1,
    // stored as -455.
    EXPECT_EQ(deploy.rotMaxAngle[0], 4096);
    EXPECT_EQ(deploy.rotMaxAngle[1], 2048);
    EXPECT_EQ(deploy.rotMaxAngle[2], -455);
    EXPECT_TRUE(deploy.SetProperty(N("ischildobject"), "true"));
    EXPECT_TRUE(deploy.isChildObject);
    EXPECT_TRUE(deploy.SetProperty(N("childname"), "ramp"));
    EXPECT_EQ(deploy.childName, N("ramp"));
    ClientPhysicsDeployProperties physics;
    EXPECT_TRUE(physics.SetProperty(N("rotendangle"), "0 180 0"));
    EXPECT_EQ(physics.rotEndAngle[1], 8192);
    EXPECT_TRUE(physics.SetProperty(N("transendval"), "0 0 1.5"));
    EXPECT_FLOAT_EQ(physics.transEndVal[2], 1.5f);
    EXPECT_EQ(physics.fixedPhysicsName, StringRef::EmptyName());
    EXPECT_TRUE(physics.SetProperty(N("rotmaxangle"), "1 2 3"));  // not a physics deploy key
    std::string text;
    // The subkey belongs to the other deploy record, so this one just keeps its text.
    EXPECT_TRUE(physics.GetPropertyText(N("rotmaxangle"), text));
}

}  // namespace
}  // namespace proptest
