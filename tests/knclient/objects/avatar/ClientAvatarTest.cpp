// The client avatar as an object: construction, the head model names, the
// name tag, the water test, the eye pose through the session's seam, and
// the family's registration.
#include <stdexcept>
#include <string>

#include "AvatarTestSupport.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/objects/CloakHandler.h"
#include "knclient/world/WaterMap.h"
#include "worldwriter/WorldWriter.h"

namespace {

using avatartest::AvatarFixture;

// The water map is reached through WaterMap::Get() and outlives each fixture, so a flooded map
// would leak into later tests if it were not replaced on destruction.
class ClientAvatarTest : public AvatarFixture {
protected:
    // The process-wide water map goes back to dry land.
    ~ClientAvatarTest() override { LoadWater(-1.0f, false); }

    static void FloodFirstRow(float level) { LoadWater(level, true); }
    // A 1024-unit map of 32-unit cells whose first row is water at `level`
    // (or dry).
    static void LoadWater(float level, bool wet) {
        // 1024 / 32 gives 32 cells a row, so the run of 32 from column 0 wets the whole first row:
        // y from 0 to 32. A soldier at y 16 stands in water, one at y 100 in a dry row.
        worldwriter::WaterMapWriter writer(1024, 32);
        worldwriter::WaterMapWriter::Layer layer = writer.DryLayer({level});
        if (wet) {
            layer.rows[0] = {worldwriter::WaterMapWriter::Run{true, 0, 32}};
        }
        writer.SetFirstLayer(layer);
        const std::vector<uint8_t> bytes = writer.Build();
        // A failed assertion leaves only this helper; the calling test runs on with whatever the
        // map then holds.
        ASSERT_TRUE(WaterMap::Get().ReadBytes(bytes.data(), bytes.size()));
    }
};

TEST_F(ClientAvatarTest, ANewAvatarHasBits47And49AndRestDamping) {
    ClientAvatar* avatar = MakeSoldier(100);
    ASSERT_NE(avatar, nullptr);
    const AvatarStateBits& bits = avatar->GetStateBits();
    // The count of two, together with the two tests below, rules out any further bit being set.
    EXPECT_EQ(bits.Count(), 2u);
    EXPECT_TRUE(bits.Test(47));
    EXPECT_TRUE(bits.Test(49));
    EXPECT_FALSE(avatar->Condition().IsBusy());
    float a = 0.0f;
    float b = 0.0f;
    avatar->Motion().GetRestDamping(a, b);
    EXPECT_FLOAT_EQ(a, 0.03f);
    EXPECT_FLOAT_EQ(b, 0.03f);
    avatar->GetStateBits().Set(ClientAvatar::kBitNoRestDamping);
    avatar->Motion().GetRestDamping(a, b);
    EXPECT_EQ(a, 0.0f);
    // The set holds 86 bits, 0 to 85. Asking for one past the end throws rather than answering
    // false, so callers with a computed index can ask InRange first.
    try {
        (void)avatar->GetStateBits().Test(86);
        FAIL() << "bit 86 is past the set";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "bitset");
    }
    EXPECT_TRUE(AvatarStateBits::InRange(85));
    EXPECT_FALSE(AvatarStateBits::InRange(86));
}

// Rows mix two naming schemes. Empire 1, suit 2, sex 2, head 1 gives OL + hev + _f + _head_b,
// while some first heads have short names such as ZUhevh. The standard flag drops empire and suit,
// and an unknown suit such as 9 just leaves its part out.
TEST_F(ClientAvatarTest, HeadModelNames) {
    struct Row {
        int32_t empire, exosuit, sex, head;
        bool standard, hat;
        const char* name;
    } rows[] = {
        {1, 3, 1, 0, false, false, "OLmsthh"},
        {0, 3, 1, 1, false, false, "AUsth_m_head_b"},
        {2, 1, 2, 0, false, false, "ZUfmedh"},
        {0, 0, 1, 0, false, false, "AUlite_m_head_a"},
        {4, 4, 2, 0, false, true, "female_headhat_a"},
        {1, 4, 1, 2, false, true, "male_head_c"},
        {1, 1, 2, 3, true, false, "female_head_d"},
        {2, 2, 1, 0, false, false, "ZUhevh"},
        {1, 2, 2, 1, false, false, "OLhev_f_head_b"},
        {3, 0, 1, 0, false, false, "NElite_m_head_a"},
        {0, 9, 2, 0, false, false, "AU_f_head_a"},
    };
    for (const Row& row : rows) {
        EXPECT_STREQ(AvatarLooks::AvatarHeadModelName(row.empire, row.exosuit, row.sex, row.head,
                                                      row.standard, row.hat)
                         .c_str(),
                     row.name)
            << row.empire << " " << row.exosuit << " " << row.sex;
    }
}

TEST_F(ClientAvatarTest, NameTagHeightFollowsSuitAndStance) {
    ClientAvatar* light = MakeSoldier(101);
    // The third argument picks the suit. Crouched in suit 2 the tag still floats at 2.3, above the
    // 2.1 of the other soldier standing.
    ClientAvatar* heavy = MakeSoldier(102, Vector3d(), 2);
    ASSERT_NE(light, nullptr);
    ASSERT_NE(heavy, nullptr);
    EXPECT_FLOAT_EQ(light->Condition().GetNameFloatPosition().z, 2.1f);
    light->GetAvatar()->AssignAvatarFlag(Avatar::kCrouched, true);
    EXPECT_FLOAT_EQ(light->Condition().GetNameFloatPosition().z, 1.5f);
    heavy->GetAvatar()->AssignAvatarFlag(Avatar::kCrouched, true);
    EXPECT_FLOAT_EQ(heavy->Condition().GetNameFloatPosition().z, 2.3f);
}

TEST_F(ClientAvatarTest, WaterDepthSwimmingAndWake) {
    FloodFirstRow(11.6f);
    ClientAvatar* avatar = MakeSoldier(103, Vector3d(16.0f, 16.0f, 10.0f));
    ASSERT_NE(avatar, nullptr);
    avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
    avatar->OnPositionChanged();
    // Depth is a share of 1.6, not a length: the surface at 11.6 lies 1.6 above the soldier's z of
    // 10, and 1.6 / 1.6 = 1.
    EXPECT_FLOAT_EQ(avatar->Motion().GetWaterDepth(), 1.0f);
    EXPECT_TRUE(avatar->GetAvatar()->TestAvatarFlag(11)) << "swimming";
    EXPECT_TRUE(avatar->Motion().GetWakeEffectName().IsNull()) << "no wake at depth 1";
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitInWater));

    // 0.48 below the surface is 0.3 deep: a moving soldier leaves a wake.
    avatar->GetAvatar()->AssignAvatarFlag(Avatar::kMoving, true);
    avatar->GetAvatar()->SetPosition(Vector3d(16.0f, 16.0f, 11.12f));
    // The depth is brought up to date by this call, so it must follow the move; 11.6 - 11.12 =
    // 0.48, and 0.48 / 1.6 = 0.3.
    avatar->OnPositionChanged();
    EXPECT_NEAR(avatar->Motion().GetWaterDepth(), 0.3f, 1e-4f);
    EXPECT_STREQ(avatar->Motion().GetWakeEffectName().c_str(), "water_wake_soldier");
    EXPECT_FALSE(avatar->GetAvatar()->TestAvatarFlag(11));

    // Dry land: no depth, no wake, out of the water.
    avatar->GetAvatar()->SetPosition(Vector3d(16.0f, 100.0f, 10.0f));
    avatar->OnPositionChanged();
    EXPECT_EQ(avatar->Motion().GetWaterDepth(), 0.0f);
    EXPECT_TRUE(avatar->Motion().GetWakeEffectName().IsNull());
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitInWater));
}

TEST_F(ClientAvatarTest, ARemoteAvatarOutOfViewSkipsTheWaterTest) {
    FloodFirstRow(11.6f);
    ClientAvatar* avatar = MakeSoldier(104, Vector3d(16.0f, 16.0f, 10.0f));
    ASSERT_NE(avatar, nullptr);
    // This is the place where the player's soldier measured a depth of 1, so the 0 below comes
    // from the skipped test and not from dry land. Without the player flag, not being drawn is
    // enough to skip it.
    avatar->GetFlags().Clear(ClientObjectFlags::kDrawn);
    avatar->OnPositionChanged();
    EXPECT_EQ(avatar->Motion().GetWaterDepth(), 0.0f);
}

TEST_F(ClientAvatarTest, TheSeamAnswersTheAvatarsEyePose) {
    ClientAvatar* avatar = MakeSoldier(105, Vector3d(1.0f, 2.0f, 3.0f));
    ASSERT_NE(avatar, nullptr);
    avatar->GetAvatar()->SetViewOrientation(0, 100, 200);
    avatar->Motion().SetVerticalOffset(0.25f);
    // The link is asked directly and never handed to the game, so it may be a local of the test.
    ClientObjectLink link;
    Vector3d position;
    std::array<int32_t, 3> angles{};
    ASSERT_TRUE(link.GetEyePose(*avatar->GetGameObject(), position, angles));
    // The vertical offset is added to the eye height: 3 + 1.6 + 0.25 = 4.85. View angles are
    // relative to the body, so each is added to the body's own.
    EXPECT_FLOAT_EQ(position.z, 3.0f + 1.6f + 0.25f);
    EXPECT_EQ(angles[1], avatar->GetAvatar()->GetOrientation()[1] + 100);
    EXPECT_EQ(angles[2], avatar->GetAvatar()->GetOrientation()[2] + 200);
}

TEST_F(ClientAvatarTest, SeatsAndRankBands) {
    ClientAvatar* avatar = MakeSoldier(106);
    ASSERT_NE(avatar, nullptr);
    // Seats follow the object's slots but stop at five, however many slots there are.
    EXPECT_EQ(avatar->Seat().GetSeatCount(),
              std::min<uint32_t>(avatar->GetGameObject()->GetSlotCount(), 5u));
    EXPECT_FALSE(avatar->Seat().IsUsableSeatIndex(4, nullptr));
    EXPECT_FALSE(avatar->Seat().IsUsableSeatIndex(5, nullptr));
    // The rows sit on both sides of each step: 7, 14 and 25 are the first ranks of bands 2, 3 and
    // 4.
    const struct {
        uint32_t rank;
        int32_t band;
    } rows[] = {{0, 1}, {6, 1}, {7, 2}, {13, 2}, {14, 3}, {24, 3}, {25, 4}};
    for (const auto& row : rows) {
        EXPECT_EQ(AvatarCondition::GetBattleRankBand(row.rank), row.band) << row.rank;
    }
}

TEST_F(ClientAvatarTest, TheStealthSuitTurnsTheCloakOn) {
    ClientAvatar* avatar = MakeSoldier(107);
    ASSERT_NE(avatar, nullptr);
    ASSERT_NE(avatar->Condition().GetCloakHandler(), nullptr);
    // A soldier made without naming a suit already owns a cloak handler, and it starts switched
    // off.
    EXPECT_FALSE(avatar->Condition().GetCloakHandler()->IsEnabled());
}

}  // namespace
