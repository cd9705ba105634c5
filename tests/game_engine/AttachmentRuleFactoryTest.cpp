/*
 * Checks that ar_begin and ar_rot file three angles under a key of four names joined by plus
 * signs, and that FindRule looks up the exact key before the one starting with "default".
 */
#include "game_engine/resources/AttachmentRuleFactory.h"

#include <gtest/gtest.h>

#include "EngineScriptFixture.h"

namespace engine3d {
namespace {

class AttachmentRuleFactoryTest : public ::testing::Test, public test::EngineScriptFixture {
protected:
    AttachmentRuleFactory rules;
    // Starts at 7 so that a lookup that writes nothing can be told from one that writes zeros.
    AttachmentRuleFactory::Angles angles{7, 7, 7};
};

TEST_F(AttachmentRuleFactoryTest, RotationWordsAreHexadecimal) {
    Record("arule", "tank+hand+gun+grip", "ar_begin tank+hand+gun+grip\nar_rot 1000 0 0\nar_end\n");
    ASSERT_TRUE(rules.FindRule("tank", "hand", "gun", "grip", angles));
    EXPECT_EQ(angles, (AttachmentRuleFactory::Angles{4096, 0, 0}));

    Script("ar_begin a+b+c+d\nar_rot 1fff FFFFFFFF 0x40\nar_rot 1 2\nar_end");
    ASSERT_TRUE(rules.FindRule("a", "b", "c", "d", angles));
    // FFFFFFFF becomes -1 as a signed 32-bit value, and 0x40 stops at the x and gives 0. The
    // two-number ar_rot is ignored instead of replacing these angles.
    EXPECT_EQ(angles, (AttachmentRuleFactory::Angles{8191, -1, 0}));
}

TEST_F(AttachmentRuleFactoryTest, RotationBeforeAnyBeginIsFiledUnderNull) {
    Script("ar_rot 10 20 30");
    ASSERT_TRUE(rules.FindByKey(StringRef(), angles));
    EXPECT_EQ(angles, (AttachmentRuleFactory::Angles{16, 32, 48}));
}

TEST_F(AttachmentRuleFactoryTest, SpecificRuleBeatsTheDefault) {
    Record("arule", "default+hand+gun+grip", "ar_begin default+hand+gun+grip\nar_rot 2000 0 0\n");
    Record("arule", "tank+hand+gun+grip", "ar_begin tank+hand+gun+grip\nar_rot 1000 0 0\n");
    ASSERT_TRUE(rules.FindRule("tank", "hand", "gun", "grip", angles));
    EXPECT_EQ(angles[0], 4096);
    // No rule names buggy, so the default one answers: 2000 in hexadecimal is 8192.
    ASSERT_TRUE(rules.FindRule("buggy", "hand", "gun", "grip", angles));
    EXPECT_EQ(angles[0], 8192);
    EXPECT_FALSE(rules.FindRule("buggy", "foot", "gun", "grip", angles));
    // A miss clears the angles rather than leaving the last result in them.
    EXPECT_EQ(angles, (AttachmentRuleFactory::Angles{0, 0, 0}));
}

}  // namespace
}  // namespace engine3d
