/*
 * Runs addendum scripts through an AddendumFactory and checks the tables they leave behind. A test
 * either stores addendum.lst and calls LoadAddendumFile, or hands lines straight to the parser
 * with Script. The words are stateful: addendum_package picks the current addendum, and the lines
 * after it add to that one, so line order decides where data lands. The tests also pin what
 * happens to repeated, short or misplaced lines and what failed lookups do to their outputs.
 */
#include "game_engine/resources/AddendumFactory.h"

#include <gtest/gtest.h>

#include "EngineScriptFixture.h"

namespace engine3d {
namespace {

// The script fixture is a base class, so it is built before the factory member and destroyed after
// it.
class AddendumFactoryTest : public ::testing::Test, public test::EngineScriptFixture {
protected:
    AddendumFactory addenda;
};

TEST_F(AddendumFactoryTest, ScriptFillsAddendaAliasesAndNudges) {
    // Two lines here must vanish: the "early" effect comes before any package is open, and the
    // "short" bone has too few numbers. Of the three effects, smoke and fire remain.
    Content("addendum.lst", AssetBytesOf("addendum_embedded_effect early 0 0 0 0 0 0\n"
                                         "addendum_package tank\n"
                                         "addendum_embedded_effect smoke 1 2 3 1fff FFFF 0x40\n"
                                         "addendum_bone gun hand 1 0 0 0 0 0\n"
                                         "addendum_bone short hand 1\n"
                                         "addendum_bone_reprogram hand 1 2 3 0 0 0.5 0.5\n"
                                         "addendum_material metal metal_dirty\n"
                                         "alias tank tank_a\n"
                                         "alias tank tank_b\n"
                                         "nudge tank 2 0.5\n"
                                         "nudge tank 2 0.75\n"
                                         "nudge tank 0 1\n"
                                         "addendum_package tank\n"
                                         "addendum_embedded_effect fire 0 0 0 0 0 0\n"));
    Serve();
    ASSERT_TRUE(addenda.LoadAddendumFile());
    Addendum* tank = addenda.FindAddendum("tank");
    ASSERT_NE(tank, nullptr);
    // Reopening a package keeps growing its lists.
    ASSERT_EQ(tank->embeddedEffects.size(), 2u);
    const AddendumEmbeddedEffect& smoke = tank->embeddedEffects[0];
    EXPECT_EQ(smoke.effect, StringRef("smoke"));
    EXPECT_EQ(smoke.z, 3.0f);
    // Angle words are read as hexadecimal: 1fff is 8191 and FFFF is 65535. A 0x prefix is not
    // understood, so 0x40 stops at the x and gives 0.
    EXPECT_EQ(smoke.angles[0], 8191);
    EXPECT_EQ(smoke.angles[1], 65535);
    EXPECT_EQ(smoke.angles[2], 0);
    ASSERT_EQ(tank->bones.size(), 1u);
    EXPECT_EQ(tank->bones[0].parent, StringRef("hand"));
    ASSERT_EQ(tank->boneReprograms.size(), 1u);
    EXPECT_EQ(tank->boneReprograms[0].rotation.w, 0.5f);
    ASSERT_EQ(tank->materials.size(), 1u);
    EXPECT_EQ(tank->materials[0].second, StringRef("metal_dirty"));
    // Both addendum_package lines name tank, so they share one addendum.
    EXPECT_EQ(addenda.GetAddendumCount(), 1u);

    StringRef target;
    // For aliases the last line wins: tank_b replaces tank_a.
    ASSERT_TRUE(addenda.LookupAlias("tank", target));
    EXPECT_EQ(target, StringRef("tank_b"));
    // A failed lookup must leave the caller's value as it was.
    StringRef unchanged("keep");
    EXPECT_FALSE(addenda.LookupAlias("jeep", unchanged));
    EXPECT_EQ(unchanged, StringRef("keep"));

    float value = 0;
    ASSERT_TRUE(addenda.GetNudge("tank", 2, value));
    // For nudges the first line wins, the reverse of aliases: 0.5 stays although 0.75 follows for
    // the same index. Index 0 is not found even though the script has a line for it.
    EXPECT_EQ(value, 0.5f);
    EXPECT_FALSE(addenda.GetNudge("tank", 0, value));
    EXPECT_EQ(addenda.GetNudgeCount(), 2u);
}

TEST_F(AddendumFactoryTest, OutlinePointsNeedAnOutlineAndStopAtItsCount) {
    // The 9 9 9 point precedes the outline and is dropped. The outline of 3 then takes points 1, 2
    // and 3, and the fourth has no room. The outlines with counts 0 and -2 are ignored, so count 3
    // and value 1.5 survive.
    Script(
        "addendum_package rock\naddendum_outline_point 9 9 9\naddendum_outline 3 1.5\n"
        "addendum_outline_point 1 0 0\naddendum_outline_point 2 0 0\n"
        "addendum_outline_point 3 0 0\naddendum_outline_point 4 0 0\naddendum_outline 0 7\n"
        "addendum_outline -2 7");
    int count = 0;
    float value = 0;
    const float* points = addenda.GetOutline("rock", count, value);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(value, 1.5f);
    EXPECT_EQ(points[0], 1.0f);
    // Points are packed as three floats each, so index 6 is the x of the third point.
    EXPECT_EQ(points[6], 3.0f);
    EXPECT_EQ(addenda.FindAddendum("rock")->outlineWritten, 3);

    // A second outline replaces the points and restarts the write position.
    Script("addendum_outline 2 0\naddendum_outline_point 5 0 0");
    // Fetched again, because the new outline replaces the storage the old pointer referred to.
    points = addenda.GetOutline("rock", count, value);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(points[0], 5.0f);
    // Index 3 is the x of the second point, which no line wrote; it reads 0 rather than the 2 of
    // the old outline.
    EXPECT_EQ(points[3], 0.0f);
}

TEST_F(AddendumFactoryTest, SetOutlineMakesAnAddendumAndGetOutlineCopiesBack) {
    int count = 77;
    float value = 7;
    // An unknown name gives null and leaves both outputs at their earlier values.
    EXPECT_EQ(addenda.GetOutline("wall", count, value), nullptr);
    EXPECT_EQ(count, 77);
    EXPECT_EQ(value, 7);
    float source[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(addenda.SetOutline("wall", 2, source, 0.25f));
    source[0] = 100;  // the factory keeps its own copy
    const float* points = addenda.GetOutline("wall", count, value);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(value, 0.25f);
    EXPECT_EQ(points[0], 1.0f);
    EXPECT_EQ(points[5], 6.0f);
    // The made addendum is not current: outline points go nowhere.
    Script("addendum_outline_point 9 9 9");
    // Still 0 although the outline has two points: the counter follows script points, not those
    // given to SetOutline.
    EXPECT_EQ(addenda.FindAddendum("wall")->outlineWritten, 0);
}

// A factory of other script words, to see which lines reach it.
class OtherWords : public CommandParserInterface {
public:
    // Registers one word, so lines that get past the script's owner filter are counted here.
    OtherWords() { AddToken("other_word", 0); }
    void HandleToken(int, int, const char* const*) override { ++lines; }
    int lines = 0;
};

TEST_F(AddendumFactoryTest, TheScriptRunsOnlyAddendumWordsAndLeavesTheParserOpen) {
    OtherWords other;
    Content("addendum.lst", AssetBytesOf("other_word 1\n"
                                         "addendum_package rock\n"
                                         "alias rock rock_b\n"
                                         "other_word 2\n"));
    Serve();
    ASSERT_TRUE(addenda.LoadAddendumFile());
    // Both other_word lines in the file were passed over, while the addendum and alias lines
    // around them took effect.
    EXPECT_EQ(other.lines, 0);
    EXPECT_NE(addenda.FindAddendum("rock"), nullptr);
    EXPECT_EQ(addenda.GetAliasCount(), 1u);
    // After the script the parser takes every owner's words again.
    EXPECT_EQ(parser.GetScriptOwner(), nullptr);
    Script("other_word 3");
    EXPECT_EQ(other.lines, 1);
}

TEST_F(AddendumFactoryTest, WithoutTheScriptEveryTableStaysEmpty) {
    Serve();
    EXPECT_FALSE(addenda.LoadAddendumFile());
    EXPECT_EQ(addenda.GetAddendumCount(), 0u);
    EXPECT_EQ(addenda.GetNudgeCount(), 0u);
    EXPECT_EQ(addenda.GetAliasCount(), 0u);
}

}  // namespace
}  // namespace engine3d
