/*
 * Registers small observers with a ClockObserverManager and checks from a shared trace which of
 * them a pass visits and in what order. Observers sit in pools chosen by category id; a pass takes
 * the categories in a fixed order and each pool from newest to oldest. Each manager is declared
 * before its observers, so the observers are destroyed first, while the pools they leave still
 * exist. Other tests cover pool limits, reset, and the timers and count lines sent to a monitor.
 */
#include "core/ClockObserver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameClock.h"

namespace clock_observer_test_detail {

// Appends its name to a shared trace on every tick; may run an action.
class Named : public ClockObserver {
public:
    Named(std::string name_, std::vector<std::string>* trace_) : name(name_), trace(trace_) {}
    void OnClock(GameClock*) override {
        // The name goes in before the action runs, so the visit is on record even when the action
        // unregisters this observer.
        trace->push_back(name);
        if (action) {
            action();
        }
    }
    void OnLateClock(int value) override { trace->push_back(name + ":" + std::to_string(value)); }

    std::string name;
    std::vector<std::string>* trace;
    std::function<void()> action;
};

class RecordingMonitor : public ClockObserverMonitor {
public:
    uint32_t GetDebugFlags() override { return flags; }
    void Printf(const char* text) override { lines.push_back(text); }
    void StartTimer(int id) override { timers.push_back(id); }
    // Stops are stored negated, so one list shows starts and stops in order: 73, -73 is one
    // complete pair.
    void StopTimer(int id) override { timers.push_back(-id); }

    uint32_t flags = 0;
    std::vector<std::string> lines;
    std::vector<int> timers;
};

}  // namespace clock_observer_test_detail

using clock_observer_test_detail::Named;
using clock_observer_test_detail::RecordingMonitor;

TEST(ClockObservers, NewestFirstAndCategoriesInPassOrder) {
    ClockObserverManager manager;
    std::vector<std::string> trace;
    Named a("A", &trace), b("B", &trace), c("C", &trace), w("W", &trace), p("P", &trace);
    Named hidden("H", &trace);
    manager.Register(&a, 9);
    manager.Register(&b, 9);
    manager.Register(&c, 9);
    manager.Register(&w, 7);       // HudCrosshair: last of the pass
    manager.Register(&p, 2);       // Projectiles: first
    manager.Register(&hidden, 1);  // accepted, never ticked
    manager.Update(nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"P", "C", "B", "A", "W"}));
    // Registration succeeded although Update does not tick this category; a refused id would have
    // left the pointer null.
    EXPECT_NE(hidden.registration, nullptr);
}

TEST(ClockObservers, SecondPassVisitsVehicleAndTurretCategories) {
    ClockObserverManager manager;
    std::vector<std::string> trace;
    // The registration order differs from the expected one, so the trace can match just if the
    // pass sorts by category. That order is not numeric: frame, id 26, comes between hover, 12,
    // and manned, 14.
    const std::pair<const char*, int> observers[] = {
        {"turret", 15}, {"manned", 14},  {"frame", 26}, {"hover", 12},
        {"flight", 11}, {"vehicle", 10}, {"weapon", 9}};
    std::vector<std::unique_ptr<Named>> made;
    for (const auto& [name, id] : observers) {
        made.push_back(std::make_unique<Named>(name, &trace));
        manager.Register(made.back().get(), id);
    }
    // The weapon observer, id 9, leaves no entry: this pass does not visit its category.
    manager.UpdateLate(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"vehicle:3", "flight:3", "hover:3", "frame:3",
                                               "manned:3", "turret:3"}));
}

TEST(ClockObservers, UnregisteringDuringAPassVisitsNobodyTwice) {
    ClockObserverManager manager;
    std::vector<std::string> trace;
    Named a("A", &trace), b("B", &trace), c("C", &trace), d("D", &trace);
    manager.Register(&a, 20);
    manager.Register(&b, 20);
    manager.Register(&c, 20);
    // C (newest) unregisters itself, then B unregisters the older A.
    c.action = [&] { manager.Unregister(&c); };
    b.action = [&] { manager.Unregister(&a); };
    // The pool shrinks while it is being walked. C drops out during its own call, yet B still gets
    // its one visit; A is removed before its turn and gets none.
    manager.Update(nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(manager.GetPool(20)->count, 1);

    // One registered during a pass waits for the next pass.
    trace.clear();
    b.action = [&] { manager.Register(&d, 20); };
    manager.Update(nullptr);
    // Cleared so that the next pass does not register d a second time.
    b.action = nullptr;
    EXPECT_EQ(trace, (std::vector<std::string>{"B"}));
    trace.clear();
    manager.Update(nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"D", "B"}));
}

TEST(ClockObservers, UnknownIdsAndDoubleUnregisterDoNothing) {
    ClockObserverManager manager;
    std::vector<std::string> trace;
    Named a("A", &trace);
    // An id without a category leaves the observer unregistered and has no pool. 24 is such a gap,
    // although 23 < 24 < 25 lies inside the range of ids.
    for (int id : {0, 24, 30, -1}) {
        manager.Register(&a, id);
        EXPECT_EQ(a.registration, nullptr) << id;
        EXPECT_EQ(manager.GetPool(id), nullptr);
    }
    manager.Register(&a, 3);
    manager.Unregister(&a);
    manager.Unregister(&a);
    EXPECT_EQ(manager.GetPool(3)->count, 0);
    // All 8 slots are free, and not 9: the second Unregister gave nothing back.
    EXPECT_EQ(manager.GetPool(3)->freeCount, 8);
}

TEST(ClockObservers, ResetEmptiesPoolsAndKeepsHighWaterMarks) {
    ClockObserverManager manager;
    std::vector<std::string> trace;
    Named a("A", &trace), b("B", &trace);
    manager.Register(&a, 5);
    manager.Register(&b, 5);
    // The count falls from 2 to 1 here, while the high-water mark keeps the peak of 2, even
    // through Reset.
    manager.Unregister(&a);
    EXPECT_EQ(manager.GetPool(5)->highWaterMark, 2);
    manager.Reset();
    EXPECT_EQ(manager.GetPool(5)->count, 0);
    EXPECT_EQ(manager.GetPool(5)->freeCount, 8);
    EXPECT_EQ(manager.GetPool(5)->highWaterMark, 2);
    EXPECT_EQ(manager.GetFrameCounter(), -1);
    EXPECT_EQ(b.registration, nullptr);  // reset forgets the registration
    manager.Update(nullptr);
    EXPECT_TRUE(trace.empty());
}

TEST(ClockObservers, DestroyedObserverLeavesItsPool) {
    ClockObserverManager manager;
    std::vector<std::string> trace;
    Named a("A", &trace);
    {
        Named gone("G", &trace);
        manager.Register(&gone, 16);
    }
    manager.Register(&a, 16);
    // The destructor of gone took it out of the pool; otherwise this pass would call through a
    // pointer to a dead object.
    manager.Update(nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"A"}));
    EXPECT_EQ(manager.GetPool(16)->count, 1);
}

TEST(ClockObservers, CapacitiesMatchTheCategoryTable) {
    ClockObserverManager manager;
    int total = 0;
    for (int id = 1; id <= 29; ++id) {
        // Ids without a category give null and add nothing to the sum.
        if (const ClockObserverPool* pool = manager.GetPool(id)) {
            total += pool->capacity;
            EXPECT_EQ(pool->freeCount, pool->capacity);
        }
    }
    EXPECT_EQ(total, 27840);
    EXPECT_STREQ(ClockObserverManager::FindCategory(26)->name, "FrameVehicle");
    EXPECT_EQ(ClockObserverManager::FindCategory(25)->performanceId, 74);
}

TEST(ClockObservers, CountLinesAndTimersWithTheDebugBit) {
    ClockObserverManager manager;
    RecordingMonitor monitor;
    manager.SetMonitor(&monitor);
    std::vector<std::string> trace;
    Named a("A", &trace);
    manager.Register(&a, 8);
    manager.Update(nullptr);  // debug bit clear: timers only
    EXPECT_TRUE(monitor.lines.empty());
    // The pass covers 27 categories with one start and one stop each, which makes 54 entries,
    // empty categories included.
    ASSERT_EQ(monitor.timers.size(), 54u);
    EXPECT_EQ(monitor.timers[0], 73);
    EXPECT_EQ(monitor.timers[1], -73);
    EXPECT_EQ(monitor.timers[53], -82);

    monitor.flags = 1;
    manager.Update(nullptr);  // first frame with the bit: count lines
    ASSERT_EQ(monitor.lines.size(), 27u);
    EXPECT_EQ(monitor.lines[0], "ClockObserverCount(Projectiles) => 0 Max: 0");
    EXPECT_EQ(monitor.lines[1], "ClockObserverCount(Avatar) => 1 Max: 1");
    EXPECT_EQ(monitor.lines[26], "ClockObserverCount(HudCrosshair) => 0 Max: 0");
    // These 1023 frames print nothing: count lines come on the first frame with the bit set and
    // again 1024 frames later. The earlier Update with the bit clear did not use up that first
    // frame.
    for (int frame = 1; frame < 1024; ++frame) {
        manager.Update(nullptr);
    }
    EXPECT_EQ(monitor.lines.size(), 27u);
    manager.Update(nullptr);  // the 1024th frame after the first
    EXPECT_EQ(monitor.lines.size(), 54u);
}

TEST(ClockObserversDeathTest, NinthTerminalObserverIsFatal) {
    // EXPECT_EXIT runs the block in a child process, because running out of slots ends the
    // process. The pool for id 3 holds 8, so the ninth Register exits with code 1 and prints the
    // message.
    EXPECT_EXIT(
        {
            ClockObserverManager manager;
            std::vector<std::string> trace;
            std::vector<std::unique_ptr<Named>> made;
            for (int i = 0; i < 9; ++i) {
                made.push_back(std::make_unique<Named>("T", &trace));
                manager.Register(made.back().get(), 3);
            }
        },
        testing::ExitedWithCode(1), "FATAL ERROR: Ran out of clock observers!\r\nFILE: .*Line");
}

TEST(ClockObservers, EightTerminalObserversFit) {
    ClockObserverManager manager;
    std::vector<std::string> trace;
    std::vector<std::unique_ptr<Named>> made;
    for (int i = 0; i < 8; ++i) {
        made.push_back(std::make_unique<Named>(std::to_string(i), &trace));
        manager.Register(made.back().get(), 3);
    }
    // A full pool is still legal; it takes one more Register to fail.
    EXPECT_EQ(manager.GetPool(3)->freeCount, 0);
    manager.Update(nullptr);
    EXPECT_EQ(trace.front(), "7");
    EXPECT_EQ(trace.size(), 8u);
}
