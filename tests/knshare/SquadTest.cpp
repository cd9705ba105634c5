/*
 * Checks how squads, members, waypoints, platoons and the squad manager keep their pointers to
 * each other in step. A link made or cut from one side has to show on the other, whether the call
 * goes to the container, to the contained object or to a destructor. The tests build small object
 * graphs on the heap, change them and read the result from both ends. Order matters in them,
 * because slots, positions and numbers depend on what was added, removed or moved before.
 */
#include <gtest/gtest.h>

#include <vector>

#include "knshare/social/Squad.h"
#include "knshare/social/SquadManager.h"
#include "knshare/social/SquadMember.h"
#include "knshare/social/SquadPlatoon.h"
#include "knshare/zones/Waypoint.h"

namespace {

// Adds nothing to its base. It gives the tests a type to declare as a local, so each manager
// starts and ends with its scope.
class TestSquadManager : public SquadManager {};

// Counts destructions so ownership can be checked.
class CountedMember : public SquadMember {
public:
    // The counter is borrowed, so it must outlive the member: the destructor writes through the
    // pointer.
    explicit CountedMember(int* deaths) : deaths_(deaths) {}
    ~CountedMember() override { ++*deaths_; }

private:
    int* deaths_;
};

class CountedWaypoint : public Waypoint {
public:
    explicit CountedWaypoint(int* deaths) : deaths_(deaths) {}
    ~CountedWaypoint() override { ++*deaths_; }

private:
    int* deaths_;
};

TEST(SquadTest, ManagerRegistersOnceAndKeepsBothSides) {
    TestSquadManager manager;
    EXPECT_EQ(SquadManager::GetInstance(), &manager);
    {
        // A second manager neither replaces the registered instance while it lives nor clears it
        // when it ends.
        TestSquadManager second;
        EXPECT_EQ(SquadManager::GetInstance(), &manager);
    }
    EXPECT_EQ(SquadManager::GetInstance(), &manager);

    auto* squad = new Squad();
    EXPECT_FALSE(manager.AddSquad(nullptr, 1));
    EXPECT_TRUE(manager.AddSquad(squad, 5));
    EXPECT_TRUE(manager.AddSquad(squad, 9));  // already here: the old id stays
    EXPECT_EQ(squad->GetId(), 5);
    EXPECT_EQ(manager.FindSquad(5), squad);
    EXPECT_EQ(manager.FindSquad(9), nullptr);

    auto* other = new Squad();
    EXPECT_FALSE(manager.AddSquad(other, 5));  // id taken
    // The refused squad gets no manager, so a failed add leaves no half-made link.
    EXPECT_EQ(other->GetManager(), nullptr);

    TestSquadManager elsewhere;
    // This registers from the squad's side. It must also enter the squad in the manager's table,
    // or the lookup of id 3 below would find nothing.
    other->SetManager(&elsewhere, 3);
    EXPECT_EQ(elsewhere.FindSquad(3), other);
    EXPECT_TRUE(manager.AddSquad(other, 6));  // moves it here
    EXPECT_EQ(elsewhere.FindSquad(3), nullptr);
    EXPECT_EQ(other->GetManager(), &manager);
    EXPECT_EQ(other->GetId(), 6);

    EXPECT_TRUE(manager.RemoveSquad(other));
    EXPECT_FALSE(manager.RemoveSquad(other));
    EXPECT_EQ(other->GetId(), 0);
    // A removed squad belongs to no manager, so the test deletes it itself.
    delete other;
}

TEST(SquadTest, ManagerLimitsItsEntries) {
    TestSquadManager manager;
    std::vector<Squad*> squads;
    // Ids start at 0, which is also the id a removed squad reports. An id of 0 therefore doesn't
    // tell whether a squad is registered; GetManager does.
    for (int32_t id = 0; id < static_cast<int32_t>(SquadManager::kMaxEntries); ++id) {
        squads.push_back(new Squad());
        ASSERT_TRUE(manager.AddSquad(squads.back(), id));
    }
    Squad extra;
    EXPECT_FALSE(manager.AddSquad(&extra, 99999));
    EXPECT_EQ(extra.GetManager(), nullptr);
}

TEST(SquadTest, MembersTakeTheLowestFreeSlotAndAFullSquadLeavesThemOut) {
    Squad first;
    Squad full;
    std::vector<SquadMember*> fill;
    for (int i = 0; i < Squad::kMemberSlots; ++i) {
        fill.push_back(new SquadMember());
        ASSERT_TRUE(full.AddMember(fill.back()));
    }
    auto* member = new SquadMember();
    ASSERT_TRUE(first.AddMember(member));
    EXPECT_EQ(first.GetMemberCount(), 1);
    EXPECT_TRUE(member->IsSquadLeader());

    // The add fails, yet the member has already left its old squad. Callers can't count on a
    // failed AddMember to keep the former membership.
    EXPECT_FALSE(full.AddMember(member));
    EXPECT_EQ(member->GetSquad(), nullptr);
    EXPECT_EQ(first.GetMemberCount(), 0);
    EXPECT_EQ(first.GetMember(0), nullptr);

    EXPECT_TRUE(full.RemoveMember(fill[3]));
    // Slot 0 here is only the reset value. The leader's slot is 0 as well, so a slot has meaning
    // only together with a squad.
    EXPECT_EQ(fill[3]->GetSlot(), 0);
    EXPECT_TRUE(full.AddMember(member));
    EXPECT_EQ(member->GetSlot(), 3);
    // Removal hands the member back to the caller, and the squad will no longer delete it.
    delete fill[3];

    // Moving swaps with whoever holds the target slot.
    EXPECT_TRUE(full.MoveMember(member, 0));
    EXPECT_EQ(full.GetMember(0), member);
    EXPECT_EQ(fill[0]->GetSlot(), 3);
    EXPECT_EQ(full.GetMember(3), fill[0]);
    // Slots run from 0 to 9, so 10 is out of range. The next call fails because the member sits in
    // another squad.
    EXPECT_FALSE(full.MoveMember(member, 10));
    EXPECT_FALSE(first.MoveMember(member, 1));

    std::vector<SquadMember*> members;
    EXPECT_EQ(full.GetMembers(members), 10u);
    EXPECT_EQ(members[0], member);
}

TEST(SquadTest, NameAndIdLookups) {
    Squad squad;
    auto* leader = new SquadMember();
    leader->SetName(u"Raven");
    leader->SetCharacterId(77);
    auto* other = new SquadMember();
    other->SetName(u"kite");
    squad.AddMember(leader);
    squad.AddMember(other);
    // Lookups ignore case but need the whole name, so "Kit" doesn't find "kite". IsLeaderNamed
    // differs: it compares case exactly.
    EXPECT_EQ(squad.FindMemberByName(u"RAVEN"), leader);
    EXPECT_EQ(squad.FindMemberByName(u"Kite"), other);
    EXPECT_EQ(squad.FindMemberByName(u"Kit"), nullptr);
    EXPECT_EQ(squad.FindMemberById(77), leader);
    EXPECT_TRUE(squad.IsLeaderNamed(u"Raven"));
    EXPECT_FALSE(squad.IsLeaderNamed(u"raven"));
    EXPECT_TRUE(other->MatchesName(u"KITE"));
}

TEST(SquadTest, WaypointNumbering) {
    Squad squad;
    Waypoint* w[4];
    for (int i = 0; i < 3; ++i) {
        w[i] = new Waypoint();
        ASSERT_TRUE(squad.AddWaypoint(w[i], i));
        EXPECT_EQ(w[i]->GetNumber(), static_cast<uint32_t>(i));
    }
    EXPECT_TRUE(squad.RemoveWaypoint(w[1]));
    EXPECT_EQ(w[0]->GetNumber(), 0u);
    // Removing number 1 closes the gap, so the waypoint in slot 2 drops from number 2 to 1.
    // FindSquadWaypoint goes by that number, not by the slot.
    EXPECT_EQ(w[2]->GetNumber(), 1u);
    EXPECT_EQ(w[1]->GetSquad(), nullptr);
    EXPECT_EQ(squad.FindSquadWaypoint(1), w[2]);

    // Placed in slot 1 again, it is numbered after the others.
    EXPECT_TRUE(squad.AddWaypoint(w[1], 1));
    EXPECT_EQ(w[1]->GetNumber(), 2u);

    // Moving keeps numbers; an occupied target swaps.
    EXPECT_TRUE(squad.MoveWaypoint(w[1], 3));
    EXPECT_EQ(w[1]->GetSlot(), 3);
    EXPECT_EQ(w[1]->GetNumber(), 2u);
    EXPECT_TRUE(squad.MoveWaypoint(w[1], 0));
    EXPECT_EQ(w[0]->GetSlot(), 3);

    w[3] = new Waypoint();
    EXPECT_TRUE(squad.AddWaypoint(w[3], 9));
    // From here the number follows the slot instead of the count: slot 9 gives 3 and slot 15 gives
    // 9, which is the slot minus 6. GetMemberWaypoint(3) reaches slot 9 the same way.
    EXPECT_EQ(w[3]->GetNumber(), 3u);
    EXPECT_EQ(squad.GetMemberWaypoint(3), w[3]);
    auto* last = new Waypoint();
    EXPECT_TRUE(squad.AddWaypoint(last, 15));
    EXPECT_EQ(last->GetNumber(), 9u);
    last->SetNumber(10);
    EXPECT_EQ(last->GetNumber(), 9u);
    // Slot 16 is out of range and slot 15 is taken; adding doesn't swap as moving does. Both adds
    // must fail, since the squad would otherwise own a local object.
    Waypoint loose;
    EXPECT_FALSE(squad.AddWaypoint(&loose, 16));
    EXPECT_FALSE(squad.AddWaypoint(&loose, 15));
    EXPECT_EQ(squad.GetWaypoint(16), nullptr);
}

TEST(SquadTest, FollowWaypoints) {
    Squad squad;
    EXPECT_EQ(squad.GetWaypointState(4), 0);
    EXPECT_FALSE(squad.HasFollowWaypoint());
    auto* follow = new Waypoint();
    ASSERT_TRUE(squad.AddWaypoint(follow, 5));
    // It is the only waypoint in the squad and still gets number 1, so the number comes from its
    // slot and not from a count.
    EXPECT_EQ(follow->GetNumber(), 1u);
    EXPECT_TRUE(follow->IsFollowWaypoint());
    EXPECT_EQ(squad.GetWaypointState(5), 1);
    EXPECT_TRUE(squad.HasFollowWaypoint());
    auto* plain = new Waypoint();
    ASSERT_TRUE(squad.AddWaypoint(plain, 3));
    EXPECT_EQ(squad.GetWaypointState(3), -1);

    // Starting at 7 shows that a failed lookup overwrites the output with -1.
    int32_t slot = 7;
    EXPECT_FALSE(squad.GetFollowedMemberSlot(5, slot));
    EXPECT_EQ(slot, -1);
    follow->SetFollowedMemberSlot(2);
    EXPECT_TRUE(squad.GetFollowedMemberSlot(5, slot));
    EXPECT_EQ(slot, 2);
    EXPECT_FALSE(squad.GetFollowedMemberSlot(3, slot));
    EXPECT_EQ(slot, -1);
}

TEST(SquadTest, PlatoonPositionsAndMemberIndexes) {
    TestSquadManager manager;
    auto* platoon = new SquadPlatoon();
    ASSERT_TRUE(manager.AddPlatoon(platoon, 1));
    Squad* squads[3];
    for (int i = 0; i < 3; ++i) {
        squads[i] = new Squad();
        manager.AddSquad(squads[i], 10 + i);
        for (int m = 0; m < 6; ++m) {
            squads[i]->AddMember(new SquadMember());
        }
        // Position -1 asks for the next free place. With three squads the platoon is full, so the
        // fourth is refused with -1 as well as with 3.
        ASSERT_TRUE(platoon->AddSquad(squads[i], -1));
        EXPECT_EQ(squads[i]->GetPlatoonPosition(), i);
    }
    Squad fourth;
    EXPECT_FALSE(platoon->AddSquad(&fourth, -1));
    EXPECT_FALSE(platoon->AddSquad(&fourth, 3));

    // The index is ten times the squad's position plus the member's slot: 25 is squad 2, slot 5.
    // Slot 6 is empty, so 26 gives null, and 30 lies past the third squad.
    EXPECT_EQ(platoon->GetMemberByIndex(25), squads[2]->GetMember(5));
    EXPECT_EQ(platoon->GetMemberByIndex(26), nullptr);
    EXPECT_EQ(platoon->GetMemberByIndex(30), nullptr);
    EXPECT_EQ(platoon->GetMemberByIndex(-1), nullptr);
    EXPECT_EQ(platoon->GetLeader(), squads[0]->GetMember(0));
    EXPECT_TRUE(squads[0]->GetMember(0)->IsPlatoonLeader());
    EXPECT_FALSE(squads[1]->GetMember(0)->IsPlatoonLeader());
    EXPECT_EQ(squads[1]->GetPlatoonLeader(), platoon->GetLeader());
    EXPECT_EQ(platoon->GetSquadPosition(12), 2);
    EXPECT_EQ(platoon->FindSquadById(11), squads[1]);

    // Taking an occupied position swaps the two squads, so the first one ends up in position 2.
    squads[2]->SetPlatoonPosition(0);
    EXPECT_EQ(platoon->GetSquad(0), squads[2]);
    EXPECT_EQ(squads[0]->GetPlatoonPosition(), 2);
    squads[2]->SetHomeBase(4, 1200);
    // The second call pushes zone 4 into the previous value and marks the base as changed.
    squads[2]->SetHomeBase(5, 1300);
    EXPECT_EQ(platoon->GetHomeBaseZone(), 5);
    EXPECT_EQ(platoon->GetHomeBaseBuilding(), 1300u);
    EXPECT_EQ(squads[2]->GetPreviousHomeBaseZone(), 4);
    EXPECT_TRUE(squads[2]->IsHomeBaseChanged());

    // Destroying the platoon leaves its squads alive and platoon-less.
    delete platoon;
    EXPECT_EQ(manager.FindPlatoon(1), nullptr);
    for (Squad* squad : squads) {
        EXPECT_EQ(squad->GetPlatoon(), nullptr);
        EXPECT_EQ(squad->GetPlatoonPosition(), 0);
    }
    EXPECT_EQ(squads[0]->GetMember(0)->GetPlatoonPosition(), 0);
}

TEST(SquadTest, SquadOwnsMembersAndWaypoints) {
    // The counters are declared before the manager and the squads, so they are destroyed after
    // them and every counted destructor still finds its counter.
    int memberDeaths = 0;
    int waypointDeaths = 0;
    TestSquadManager manager;
    auto* squad = new Squad();
    manager.AddSquad(squad, 4);
    for (int i = 0; i < 3; ++i) {
        squad->AddMember(new CountedMember(&memberDeaths));
    }
    squad->AddWaypoint(new CountedWaypoint(&waypointDeaths), 0);
    squad->AddWaypoint(new CountedWaypoint(&waypointDeaths), 7);
    delete squad;
    EXPECT_EQ(memberDeaths, 3);
    EXPECT_EQ(waypointDeaths, 2);
    // The squad's destructor also takes it out of the manager, which would otherwise return a
    // dangling pointer.
    EXPECT_EQ(manager.FindSquad(4), nullptr);

    // A member deleted on its own leaves its slot.
    Squad other;
    auto* member = new CountedMember(&memberDeaths);
    other.AddMember(member);
    delete member;
    EXPECT_EQ(other.GetMemberCount(), 0);
    EXPECT_EQ(other.GetMember(0), nullptr);
}

TEST(SquadTest, MemberValuesAndVoiceHost) {
    Squad squad;
    auto* member = new SquadMember();
    // A maximum of 0 gives 0 percent instead of a division by zero.
    member->SetHealth(50, 0);
    EXPECT_EQ(member->GetHealthPercent(), 0.0f);
    member->SetHealth(30, 120);
    EXPECT_FLOAT_EQ(member->GetHealthPercent(), 25.0f);
    const float xyz[3] = {1.0f, 2.0f, 3.0f};
    member->SetPosition(xyz);
    EXPECT_EQ(member->GetPositionRecord()[2], 3.0f);
    EXPECT_EQ(member->GetPlatoonPosition(), -1);
    EXPECT_FALSE(member->IsSquadLeader());

    EXPECT_FALSE(squad.SetVoiceHost(0));
    // Setting the squad on the member also fills slot 0 of the squad, which is why the same
    // SetVoiceHost call now succeeds.
    member->SetSquad(&squad);
    EXPECT_TRUE(squad.SetVoiceHost(0));
    EXPECT_EQ(squad.GetVoiceHost(), member);
    // The result tells whether there was a host to clear, so the second call returns false.
    EXPECT_TRUE(squad.ClearVoiceHost());
    EXPECT_FALSE(squad.ClearVoiceHost());
    EXPECT_EQ(squad.GetVoicePort(), 37000);

    EXPECT_EQ(Squad::GetUplinkTimerForOrder(3), 4);
    EXPECT_EQ(Squad::GetUplinkTimerForOrder(7), 5);
    EXPECT_EQ(Squad::GetUplinkTimerForOrder(0), 6);
}

}  // namespace
