/*
 * Checks how waiting TransientObjects are ordered, when they expire and how they leave the list. A
 * test gives objects a lifetime or an absolute expiry, moves the clock and calls ProcessExpired,
 * which runs OnExpired on those that are due. One subclass writes its name to a journal, so the
 * order of expiry can be read back; the other counts destructor runs. The list is reached through
 * static calls, so it is not rebuilt for each test.
 */
#include "knclient/ui/TransientObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameClock.h"
#include "support/ObjectTestFixture.h"

namespace {

// Records its expiry into a shared journal instead of deleting itself.
class Marker : public TransientObject {
public:
    Marker(std::string name, std::vector<std::string>* journal)
        : mName(std::move(name)), mJournal(journal) {}
    // The default expiry would delete the object, and the tests keep their markers on the stack.
    void OnExpired() override { mJournal->push_back(mName); }
    // Takes an absolute clock value, where SetLifetime counts from now, so a test can put an
    // expiry on either side of the wrap.
    void ExpireAt(uint32_t expiry) {
        SetExpiry(expiry);
        Schedule();
    }

private:
    std::string mName;
    std::vector<std::string>* mJournal;
};

// Counts its deletion (the default expiry deletes the object).
class Counted : public TransientObject {
public:
    explicit Counted(int* deleted) : mDeleted(deleted) {}
    ~Counted() override { ++*mDeleted; }

private:
    int* mDeleted;
};

class TransientObjectTest : public ::testing::Test {
protected:
    objtest::ManualClock clock;
    std::vector<std::string> journal;
};

TEST_F(TransientObjectTest, LifetimesExpireInTheirOrderAndEqualOnesNewestFirst) {
    Marker late("300", &journal), early("100", &journal), middle("200", &journal);
    late.SetLifetime(300);
    early.SetLifetime(100);
    middle.SetLifetime(200);
    Marker older("older", &journal), newer("newer", &journal);
    older.SetLifetime(400);
    newer.SetLifetime(400);

    clock.Advance(99);
    TransientObject::ProcessExpired();
    EXPECT_TRUE(journal.empty());
    // An object is due as soon as the clock reaches its expiry: nothing ran at 99, "100" runs at
    // exactly 100.
    clock.Advance(1);
    TransientObject::ProcessExpired();
    EXPECT_EQ(journal, (std::vector<std::string>{"100"}));
    EXPECT_FALSE(early.IsScheduled());
    clock.Advance(500);
    TransientObject::ProcessExpired();
    EXPECT_EQ(journal, (std::vector<std::string>{"100", "200", "300", "newer", "older"}));
    EXPECT_EQ(TransientObject::GetFirst(), nullptr);
}

TEST_F(TransientObjectTest, RemainingTimeAndAZeroLifetime) {
    Marker marker("m", &journal);
    EXPECT_EQ(marker.GetTimeRemaining(), 2147483647);
    marker.SetLifetime(250);
    EXPECT_EQ(marker.GetTimeRemaining(), 250);
    clock.Advance(300);
    // 250 - 300 would be -50, but an overdue object reports 0.
    EXPECT_EQ(marker.GetTimeRemaining(), 0);
    marker.ClearLifetime();
    EXPECT_EQ(marker.GetTimeRemaining(), 2147483647);
    EXPECT_EQ(marker.GetExpiry(), 0u);

    for (int32_t lifetime : {0, -5}) {
        journal.clear();
        // A lifetime of zero or less still schedules the object, and it is due without the clock
        // moving.
        marker.SetLifetime(lifetime);
        EXPECT_TRUE(marker.IsScheduled());
        TransientObject::ProcessExpired();
        EXPECT_EQ(journal, (std::vector<std::string>{"m"})) << lifetime;
    }
}

TEST_F(TransientObjectTest, OrderHoldsAcrossTheWrapOfTheClock) {
    // From here 0xFFFFFF00 is 256 ms ahead and 0x100 is 768 ms ahead, past the wrap. A plain
    // unsigned comparison would put 0x100 first and take it for overdue.
    GameClock::Get()->now = 0xFFFFFE00u;
    Marker after("0x100", &journal), before("0xFFFFFF00", &journal);
    after.ExpireAt(0x100u);
    before.ExpireAt(0xFFFFFF00u);
    EXPECT_EQ(TransientObject::GetFirst(), &before);
    TransientObject::ProcessExpired();
    EXPECT_TRUE(journal.empty());
    GameClock::Get()->now = 0xFFFFFF80u;
    TransientObject::ProcessExpired();
    EXPECT_EQ(journal, (std::vector<std::string>{"0xFFFFFF00"}));
    GameClock::Get()->now = 0x100u;
    TransientObject::ProcessExpired();
    EXPECT_EQ(journal, (std::vector<std::string>{"0xFFFFFF00", "0x100"}));
}

TEST_F(TransientObjectTest, TheDefaultExpiryDeletesAndADeletedObjectLeavesTheList) {
    int deleted = 0;
    auto* owned = new Counted(&deleted);
    owned->SetLifetime(10);
    {
        // Destroyed with its lifetime still running, it must take itself off the list, or
        // ProcessExpired would reach a dead object.
        Counted gone(&deleted);
        gone.SetLifetime(5);
    }
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(TransientObject::GetFirst(), owned);
    clock.Advance(10);
    TransientObject::ProcessExpired();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(TransientObject::GetFirst(), nullptr);
}

TEST_F(TransientObjectTest, RescheduleMovesAnObjectAndUnscheduleTakesItOut) {
    Marker a("a", &journal), b("b", &journal), c("c", &journal);
    a.SetLifetime(10);
    b.SetLifetime(20);
    c.SetLifetime(30);
    a.SetLifetime(25);
    ASSERT_EQ(TransientObject::GetFirst(), &b);
    EXPECT_EQ(b.GetNext(), &a);
    EXPECT_EQ(a.GetNext(), &c);
    // Takes out the head and then the tail, so a must become first and lose its next link.
    b.Unschedule();
    c.Unschedule();
    EXPECT_EQ(TransientObject::GetFirst(), &a);
    EXPECT_EQ(a.GetNext(), nullptr);
    clock.Advance(100);
    TransientObject::ProcessExpired();
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

}  // namespace
