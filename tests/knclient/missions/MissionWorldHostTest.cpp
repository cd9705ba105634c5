// The program's world host over the engine: the game session's frame steps
// the running mission, its zone entry polls the mission's triggers, its
// server messages reach the mission first, and leaving the world ends it.
#include <gtest/gtest.h>

#include "../../game_engine/world/WorldFacadeFixture.h"
#include "MissionTestSupport.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/messages/ReplicationStreamMessage.h"
#include "knclient/missions/EscapeMissionLink.h"
#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionWorldHost.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/ui/StringTable.h"

namespace {

class MissionWorldHostTest : public engine3d::test::WorldFacadeFixture {
protected:
    // Members are initialised in the order they are declared, so savedLoose has already kept the
    // old setting when the body changes it, and records exists before scoped registers it.
    MissionWorldHostTest() : scoped(&records) {
        ClientSettings::Get().debugFlags = 0;
        AsciiDatabaseReader::SetLooseText(true);
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
    }
    ~MissionWorldHostTest() override {
        // The mission is stopped while the records, the objects and the host are still alive, as
        // the members are destroyed after this body.
        StopActiveMission();
        StringTable::DestroyInstance();
        AsciiDatabaseReader::SetLooseText(savedLoose);
    }

    bool savedLoose = AsciiDatabaseReader::IsLooseText();
    objtest::ManualClock clock;
    objtest::LogCapture capture;
    missiontest::MissionLogReader log;
    objtest::MountingObjectManager objects;
    missiontest::MissionGameHost host;
    TempFolder root;
    ClientMissionDataManager records{root.Path()};
    ScopedService<ClientMissionDataManager> scoped;
};

TEST_F(MissionWorldHostTest, TheSessionDrivesTheMissionThroughItsWorldHost) {
    root.Write("missions/missions_hosted.lst",
               "mission_begin hosted\n"
               "mission_step start\nmission_action goto next\n"
               "mission_step next\nmission_action lock_warpgates\nmission_action block_recall\n"
               "mission_end\n");
    // The records were built with the fixture, before this file was written, so the index has to
    // be read again to find the mission.
    records.RefreshIndex();
    Start();
    KorvaneGame* game = KorvaneGame::GetInstance();
    game->SetHost(&host);
    game->SetObjectManager(&objects);
    {
        // The world lives in an inner block so that it goes before the game does. The game's
        // pointer to it is cleared at the end of the block, before the destructor runs.
        MissionWorldHost world(*engine, nullptr);
        game->SetWorld(&world);
        GameObject* player = objects.Create("avatar", 10);
        ASSERT_NE(player, nullptr);
        game->SetPlayerObject(player, 0, 0);

        ASSERT_EQ(StartMission(InternName("hosted")), Mission::kStarted);
        Mission* mission = GetActiveMission();
        EXPECT_FALSE(world.IsWarpgateLockedByMission());
        // The same link is asked before and after the block is set, so it has to look up the
        // mission's state at each call.
        const EscapeMissionLink escape;
        EXPECT_FALSE(escape.IsRecallBlocked());
        clock.Advance(16);
        game->Update(0.016f);
        // The goto of the first step does not land in the update that runs it. The first update
        // still ends in "start"; the second enters "next" and runs its lock and block actions.
        EXPECT_EQ(mission->GetCurrentStep(), mission->FindStep(InternName("start")));
        clock.Advance(16);
        game->Update(0.016f);
        EXPECT_EQ(mission->GetCurrentStep(), mission->FindStep(InternName("next")));
        EXPECT_TRUE(world.IsWarpgateLockedByMission());
        EXPECT_TRUE(escape.IsRecallBlocked()) << "the escape menu sees the mission's block";

        game->MapLoad().LeaveWorld(false);
        EXPECT_FALSE(IsMissionRunning());
        EXPECT_EQ(log.Count("'hosted' mission canceled."), 1);
        game->SetWorld(nullptr);
    }
    // The host went with the world: nothing is left to start a mission on.
    EXPECT_EQ(GetMissionHost(), nullptr);
    EXPECT_EQ(GetActiveMission(), nullptr);
    // The game is parted from the object manager and the host before it is destroyed, because both
    // belong to the fixture and outlive it.
    game->SetObjectManager(nullptr);
    game->SetHost(nullptr);
    objects.Reset();
    objects.ProcessFrame();
    KorvaneGame::DestroyInstance();
}

TEST_F(MissionWorldHostTest, LeavingTheWorldForgetsTheSquadFinderFavourites) {
    Start();
    KorvaneGame* game = KorvaneGame::GetInstance();
    game->SetHost(&host);
    game->SetObjectManager(&objects);
    {
        MissionWorldHost world(*engine, nullptr);
        game->SetWorld(&world);
        ClientSquadDefinitionManager* squads = game->Managers().GetSquadDefinitions();
        ASSERT_NE(squads, nullptr);
        GameObject* player = objects.Create("avatar", 10);
        ASSERT_NE(player, nullptr);
        game->SetPlayerObject(player, 0, 0);
        SquadDefinitionActionMessage favorite(7);
        favorite.SetIndex(2);
        favorite.SetText1(u"Night raid");
        squads->HandleAction(favorite);
        std::u16string name;
        // This proves the name was stored, so that the failed lookup after leaving the world can
        // be put down to the leaving. The manager itself must survive it, as the same pointer is
        // used again.
        ASSERT_TRUE(squads->GetFavoriteName(2, name));

        game->MapLoad().LeaveWorld(false);

        EXPECT_FALSE(squads->GetFavoriteName(2, name));
        game->SetWorld(nullptr);
    }
    game->SetObjectManager(nullptr);
    game->SetHost(nullptr);
    objects.Reset();
    objects.ProcessFrame();
    KorvaneGame::DestroyInstance();
}

}  // namespace
