// The name display's reading of the running session: the avatars' own
// states as the tags need them.
#include "knclient/hud/SessionNameTagSource.h"

#include <gtest/gtest.h>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {

class SessionNameTagSourceTest : public gametest::GameFixture {
protected:
    SessionNameTagSourceTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        player = MakePlayer(60);
        other = MakeActiveAvatar(61, Vector3d(10.0, 0.0, 0.0));
    }
    Avatar* player = nullptr;
    Avatar* other = nullptr;
};

// A searching player in a squad looks for members; one without a squad
// looks for a squad; nobody else for either.
TEST_F(SessionNameTagSourceTest, ASearchReadsAsLookingForMembersInASquadElseForASquad) {
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    struct Case {
        int32_t search;
        int32_t squad;
        bool members;
        bool squadWanted;
    };
    const Case cases[] = {
        {0, 0, false, false}, {0, 4, false, false}, {1, 4, true, false}, {1, 0, false, true}};
    SessionNameTagSource source(*game);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.search << "/" << c.squad);
        other->SetSquadId(c.squad);
        other->SetSearchState(c.search, false);
        NameTagFacts facts;
        ASSERT_TRUE(source.Describe(*other, *player, facts));
        EXPECT_TRUE(facts.avatar);
        EXPECT_EQ(facts.lookingForSquadMembers, c.members);
        EXPECT_EQ(facts.lookingForSquad, c.squadWanted);
    }
}

}  // namespace
