/*
 * Checks outfits, their members, the manager that finds outfits by id, and the rules for who may
 * do what. Adding a member gives it an entry number and a link back to its outfit, and removing it
 * frees the entry for the next one. Timers are measured against the shared GameClock, which the
 * fixture replaces with one that a test moves by hand. The permission rules are plain functions of
 * ids, titles and points, so their test needs no clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/GameClock.h"
#include "knshare/social/Outfit.h"
#include "knshare/social/OutfitManager.h"
#include "knshare/social/OutfitMember.h"

namespace {

class OutfitTest : public ::testing::Test {
protected:
    // The clock must be in place before a test builds an Outfit or an OutfitMember, since both
    // take deadlines from it when they are made.
    void SetUp() override {
        GameClock::ReplaceInstance(
            std::make_unique<GameClock>(GameClockCounter{}, int64_t{1000000}, false));
        clock = GameClock::Get();
        // The two times are separate: now drives the formation, base and offline timers, while
        // wallSeconds is what last-online times are compared with.
        clock->now = 10000;
        clock->wallSeconds = 5000;
    }
    // Runs after the test body has destroyed its local outfits, so they still have a clock while
    // they go away.
    void TearDown() override { GameClock::DestroyInstance(); }

    GameClock* clock = nullptr;
};

TEST_F(OutfitTest, PointsAndCreditsAreCapped) {
    Outfit outfit;
    outfit.SetPoints(1500000000u);
    EXPECT_EQ(outfit.GetPoints(), 1000000000u);
    // As an unsigned value -5 is 4294967291, so it lands on the cap and not on 0. Member points
    // are signed, and there -5 becomes 0.
    outfit.SetPoints(static_cast<uint32_t>(-5));
    EXPECT_EQ(outfit.GetPoints(), 1000000000u);
    outfit.SetPoints(999);
    EXPECT_EQ(outfit.GetPoints(), 999u);
    outfit.SetCredits(0x80000000u);
    EXPECT_EQ(outfit.GetCredits(), 1000000000u);

    OutfitMember member;
    member.SetPoints(-5);
    EXPECT_EQ(member.GetPoints(), 0);
}

TEST_F(OutfitTest, RemovedEntriesAreReused) {
    Outfit outfit;
    OutfitMember* members[3];
    for (auto*& member : members) {
        member = new OutfitMember();
        ASSERT_TRUE(outfit.AddMember(member));
    }
    outfit.SetLeader(members[1]);
    EXPECT_EQ(outfit.GetLeader(), members[1]);
    // Removing the leader also clears the leader, so no pointer to the member is left behind
    // before the test deletes it. Members that stay in an outfit are left for it to destroy.
    EXPECT_TRUE(outfit.RemoveMember(members[1]));
    EXPECT_EQ(outfit.GetLeader(), nullptr);
    EXPECT_EQ(outfit.GetMember(1), nullptr);
    EXPECT_EQ(outfit.GetMemberCount(), 2);
    delete members[1];

    auto* added = new OutfitMember();
    EXPECT_TRUE(outfit.AddMember(added));
    // The new member takes the gap at entry 1 instead of a fourth entry. The entry count therefore
    // stays at 3, while the member count had dropped to 2.
    EXPECT_EQ(added->GetEntry(), 1);
    EXPECT_EQ(outfit.GetEntryCount(), 3u);
    EXPECT_EQ(outfit.GetMember(3), nullptr);
    EXPECT_EQ(outfit.GetMember(-1), nullptr);

    // A member of another outfit moves and stops leading there.
    Outfit other;
    other.AddMember(members[0]);
    EXPECT_EQ(outfit.GetMember(0), nullptr);
    EXPECT_EQ(members[0]->GetOutfit(), &other);

    OutfitMember stranger;
    // Naming someone who isn't a member as leader leaves the outfit without one.
    outfit.SetLeader(&stranger);
    EXPECT_EQ(outfit.GetLeader(), nullptr);
}

TEST_F(OutfitTest, LookupsTitlesAndLeader) {
    Outfit outfit;
    auto* member = new OutfitMember();
    member->SetName(u"Warden");
    member->SetCharacterId(42);
    outfit.AddMember(member);
    // The name search ignores case.
    EXPECT_EQ(outfit.FindMemberByName(u"wARDEN"), member);
    EXPECT_EQ(outfit.FindMemberById(42), member);
    EXPECT_EQ(outfit.FindMemberById(43), nullptr);

    outfit.SetTitle(7, u"Boss");
    outfit.SetTitle(8, u"Nope");
    EXPECT_EQ(outfit.GetTitle(7), u"Boss");
    // Titles run from 0 to 7. Comparing addresses shows that indices off either end share one
    // empty string, which SetTitle(8) must not have written to.
    EXPECT_EQ(&outfit.GetTitle(8), &outfit.GetTitle(-1));
    EXPECT_TRUE(outfit.GetTitle(8).empty());

    member->SetTitleIndex(7);
    EXPECT_TRUE(member->IsLeader());
    OutfitMember loner;
    loner.SetTitleIndex(7);
    // Title 7 alone isn't enough: a member without an outfit leads nothing.
    EXPECT_FALSE(loner.IsLeader());
}

TEST_F(OutfitTest, FormationAndBaseTimers) {
    Outfit outfit;
    EXPECT_EQ(outfit.GetFormationTimeLeft(), 300000u);
    clock->now += 100000;
    EXPECT_EQ(outfit.GetFormationTimeLeft(), 200000u);
    clock->now += 400000;
    // 500000 have passed against a limit of 300000. The result stops at 0, since an unsigned
    // difference would otherwise wrap to a huge time.
    EXPECT_EQ(outfit.GetFormationTimeLeft(), 0u);
    outfit.SetFormationTimeLeft(5000);
    EXPECT_EQ(outfit.GetFormationTimeLeft(), 5000u);
    // Forming the outfit ends the countdown at once, although 5000 were left.
    outfit.SetFormed();
    EXPECT_EQ(outfit.GetFormationTimeLeft(), 0u);

    outfit.SetBaseTimer(1000);
    EXPECT_EQ(outfit.GetBaseTimeLeft(), 0u);  // no base yet
    // The base has to be set before its timer, because a timer set without a base reads as 0.
    outfit.SetBase(12, 3400);
    outfit.SetBaseTimer(60000);
    clock->now += 10000;
    EXPECT_EQ(outfit.GetBaseTimeLeft(), 50000u);
    // Zone 0 means no base, so the building number 77 is discarded and the running timer is
    // cleared.
    outfit.SetBase(0, 77);
    EXPECT_EQ(outfit.GetBaseZone(), 0);
    EXPECT_EQ(outfit.GetBaseBuilding(), 0u);
    EXPECT_EQ(outfit.GetBaseTimeLeft(), 0u);
}

TEST_F(OutfitTest, MemberOnlineState) {
    Outfit outfit;
    auto* member = new OutfitMember();
    outfit.AddMember(member);
    // A new member starts offline, with 10000 + 300000 as its deadline. Going offline later starts
    // the same span again from 20000.
    EXPECT_EQ(member->GetOfflineDeadline(), 310000u);
    member->SetOnline(true);
    EXPECT_EQ(outfit.GetOnlineCount(), 1);
    clock->now = 20000;
    member->SetOnline(false);
    EXPECT_EQ(member->GetOfflineDeadline(), 320000u);
    EXPECT_EQ(outfit.GetOnlineCount(), 0);

    EXPECT_EQ(member->GetSecondsSinceLastOnline(), 0u);
    member->SetLastOnline(4000);
    EXPECT_EQ(member->GetSecondsSinceLastOnline(), 1000u);
    // 6000 is ahead of the clock's 5000, which gives 0 and not a wrapped difference.
    member->SetLastOnline(6000);
    EXPECT_EQ(member->GetSecondsSinceLastOnline(), 0u);
}

TEST_F(OutfitTest, ManagerOwnsAndRenumbers) {
    int before = 0;
    {
        OutfitManager manager;
        EXPECT_EQ(OutfitManager::GetInstance(), &manager);
        auto* outfit = new Outfit();
        EXPECT_TRUE(manager.AddOutfit(outfit, 3));
        // Adding an outfit that is already registered succeeds but keeps its id, so 4 is ignored.
        EXPECT_TRUE(manager.AddOutfit(outfit, 4));
        EXPECT_EQ(outfit->GetId(), 3);
        // Renumbering a registered outfit also moves it within the manager: the old id finds
        // nothing afterwards.
        outfit->SetId(8);
        EXPECT_EQ(manager.FindOutfit(3), nullptr);
        EXPECT_EQ(manager.FindOutfit(8), outfit);
        auto* second = new Outfit();
        // Id 8 is taken, so the manager refuses the outfit and it stays unregistered until
        // SetManager below.
        EXPECT_FALSE(manager.AddOutfit(second, 8));
        second->SetId(5);  // unregistered: keeps its id
        EXPECT_EQ(second->GetId(), 0);
        second->SetManager(&manager, 9);
        EXPECT_EQ(manager.FindOutfit(9), second);
        before = static_cast<int>(manager.GetOutfits().size());
        // Nothing is deleted by hand. The end of this scope destroys the manager, which is left to
        // clean up its outfits and, through them, this member.
        second->AddMember(new OutfitMember());
    }
    EXPECT_EQ(before, 2);
    EXPECT_EQ(OutfitManager::GetInstance(), nullptr);
}

TEST(OutfitRulesTest, Permissions) {
    EXPECT_TRUE(CanInviteToOutfit(1, 4));
    EXPECT_FALSE(CanInviteToOutfit(1, 3));

    struct RemoveCase {
        int32_t ownTitle;
        uint32_t targetId;
        int32_t targetTitle;
        bool expected;
    };
    // The acting member has id 1, so target id 1 means removing oneself, which title 7 may not do.
    // Title 5 may remove a 3 but not a 4, while 7 may remove a 6.
    const RemoveCase removes[] = {
        {7, 2, 6, true}, {7, 1, 7, false}, {2, 1, 2, true},  {2, 2, 0, false},
        {5, 1, 5, true}, {5, 2, 3, true},  {5, 2, 4, false}, {5, 0, 0, false},
    };
    for (const RemoveCase& c : removes) {
        EXPECT_EQ(CanRemoveFromOutfit(1, c.ownTitle, c.targetId, c.targetTitle), c.expected)
            << c.ownTitle << " " << c.targetId << " " << c.targetTitle;
    }

    EXPECT_TRUE(CanLeaveOutfit(1, 6));
    EXPECT_FALSE(CanLeaveOutfit(1, 7));
    EXPECT_FALSE(CanLeaveOutfit(0, 1));

    struct TitleCase {
        int32_t ownTitle;
        uint32_t targetId;
        int32_t targetTitle;
        int32_t newTitle;
        bool expected;
    };
    // Title 6 may raise a member to 5 but not to its own 6. Changing one's own title, or setting
    // the title already held, is refused even for 7.
    const TitleCase titles[] = {
        {7, 2, 1, 6, true},  {7, 2, 6, 1, true},  {6, 2, 1, 5, true},  {6, 2, 1, 6, false},
        {6, 2, 3, 1, false}, {3, 2, 0, 1, false}, {7, 2, 3, 3, false}, {7, 1, 3, 4, false},
    };
    for (const TitleCase& c : titles) {
        EXPECT_EQ(CanChangeOutfitTitle(1, c.ownTitle, c.targetId, c.targetTitle, c.newTitle),
                  c.expected)
            << c.ownTitle << " " << c.targetTitle << " " << c.newTitle;
    }

    EXPECT_TRUE(CanSetOutfitDecal(1, 7, 1000000));
    EXPECT_FALSE(CanSetOutfitDecal(1, 7, 999999));
    EXPECT_FALSE(CanSetOutfitDecal(1, 6, 2000000));
    EXPECT_TRUE(IsOutfitLeaderTitle(1, 7));
    EXPECT_FALSE(IsLeaderTitle(6));
}

}  // namespace
