// The squad link the HUD installs for the map, radar and chat: waypoints by
// slot, squad and platoon mates (never the player himself), the player's own
// ring values, and an active squad only while the player is in one.
#include <gtest/gtest.h>

#include <memory>

#include "knclient/hud/HUD.h"
#include "knclient/hud/map/HUDMapSquadLink.h"
#include "knclient/hud/support/SquadTestKit.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace hudtest {
namespace {

class HUDMapSquadLinkTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the handler already has its host when it is
    // initialized.
    HUDMapSquadLinkTest() { squads.Initialize(); }

    // The player (1000) with Bob (42) in squad 7.
    void JoinSquadSeven() {
        AddSquadMember(squads, 7, RecordingSquadHost::kSelf, 0, u"Me");
        AddSquadMember(squads, 7, 42, 1, u"Bob");
    }
    // The soldier is new on each call and differs only in its database id, so the answer depends
    // on that id and not on the object id 9.
    bool IsMate(uint32_t databaseId) {
        Avatar soldier(nullptr, 9);
        soldier.SetDatabaseId(databaseId);
        return link.IsSquadOrPlatoonMate(soldier);
    }

    RecordingSquadHost host;
    // The handler is built from the host, so the host must be declared first. The link is given
    // neither of them.
    ClientSquadHandler squads{host};
    HUDMapSquadLink link;
};

TEST_F(HUDMapSquadLinkTest, MatesAreTheOtherMembersOfThePlayersSquad) {
    EXPECT_FALSE(IsMate(42));
    EXPECT_FALSE(link.IsPlayerInActiveSquad());
    JoinSquadSeven();
    EXPECT_TRUE(IsMate(42));
    EXPECT_FALSE(IsMate(RecordingSquadHost::kSelf));
    EXPECT_FALSE(IsMate(77));
    // A soldier whose database id is 0 is nobody's mate, even while the player is in a squad.
    EXPECT_FALSE(IsMate(0));
    EXPECT_TRUE(link.IsPlayerInActiveSquad());
}

TEST_F(HUDMapSquadLinkTest, TheRingIsThePlayersOwnRecordsRadarValues) {
    // Choice and range start at -1, so the 1 and 2 expected below must have been written by the
    // link.
    int32_t choice = -1;
    int32_t range = -1;
    bool flashing = true;
    EXPECT_FALSE(link.GetPlayerSquadRing(choice, range, flashing));
    JoinSquadSeven();
    SquadState built;
    built.SetSquadId(7);
    SquadMemberState me;
    me.mCharacterId = RecordingSquadHost::kSelf;
    me.mRadarState1 = 1;
    me.mRadarState2 = 2;
    me.mRadarFlag = 1;
    ASSERT_TRUE(built.AddMember(me));
    // The state is written out and read back into a second object, so the handler sees only what
    // survives the wire format. Write() has to come before GetData() and GetSize() are used.
    built.Write();
    KorvaneBitStream wire(built.GetData(), built.GetSize());
    SquadState received;
    received.ReadFrom(wire);
    squads.HandleSquadState(received);
    ASSERT_TRUE(link.GetPlayerSquadRing(choice, range, flashing));
    EXPECT_EQ(choice, 1);
    EXPECT_EQ(range, 2);
    EXPECT_TRUE(flashing);
}

TEST_F(HUDMapSquadLinkTest, WaypointsAreTheHandlersSlots) {
    MapWaypoint found;
    const float home[3] = {1500.0f, 2500.0f, 30.0f};
    EXPECT_FALSE(link.GetWaypoint(56, found));
    squads.SetWaypoint(56, home, 4);
    ASSERT_TRUE(link.GetWaypoint(56, found));
    EXPECT_EQ(found.zone, 4u);
    EXPECT_FLOAT_EQ(found.x, 1500.0f);
    EXPECT_FLOAT_EQ(found.y, 2500.0f);
    // Slots -1 and 59 were never set and must give false, not another slot's waypoint.
    EXPECT_FALSE(link.GetWaypoint(-1, found));
    EXPECT_FALSE(link.GetWaypoint(59, found));
    squads.ClearWaypoint(56);
    EXPECT_FALSE(link.GetWaypoint(56, found));
}

TEST(HUDMapSquadLinkInstallTest, TheHudInstallsItsLinkForItsLifetimeUnlessOneIsThere) {
    ASSERT_EQ(MapSquadLink::Get(), nullptr);
    {
        HUD hud;
        // The cast gives null both when no link is installed and when it is of another type.
        EXPECT_NE(dynamic_cast<HUDMapSquadLink*>(MapSquadLink::Get()), nullptr);
    }
    EXPECT_EQ(MapSquadLink::Get(), nullptr);
    HUDMapSquadLink earlier;
    MapSquadLink::Install(&earlier);
    {
        HUD hud;
        // A link that is already installed is kept, and it also outlasts this HUD.
        EXPECT_EQ(MapSquadLink::Get(), &earlier);
    }
    EXPECT_EQ(MapSquadLink::Get(), &earlier);
    // The installed pointer refers to a local object, so it is taken out before that object goes
    // out of scope.
    MapSquadLink::Install(nullptr);
}

}  // namespace
}  // namespace hudtest
