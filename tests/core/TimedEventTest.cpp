/*
 * Feeds TimedEventManager made-up clock values and checks when callbacks run, how repeats end and
 * where finished events go. Update(now) calls the callback given to AddTimedEvent, and its answer
 * decides whether a repeating event goes on: false continues, true ends it. A finished event
 * leaves the callback's list and goes to the scheduler's free list for reuse. Callback and manager
 * may be destroyed in either order, so each has to let go of the other's events.
 */
#include "core/TimedEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/diagnostics/CrashContext.h"
#include "core/diagnostics/LogDeviceManager.h"

namespace timed_event_test_detail {

// Records every call and answers with `reply` (or runs `action`).
class Recorder : public TimedEventCallbackInterface {
public:
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override {
        calls.push_back(now);
        // Copied during the call, because the event may be recycled as soon as the callback
        // returns.
        lastType = event->type;
        if (action) {
            return action(now, event);
        }
        return reply;
    }
    const char* GetName() const override { return "Recorder"; }

    std::vector<uint32_t> calls;
    int lastType = 0;
    bool reply = true;
    // When set, it replaces `reply`; tests use it to remove the event or to throw from within the
    // callback.
    std::function<bool(uint32_t, TimedEvent*)> action;
};

}  // namespace timed_event_test_detail

using timed_event_test_detail::Recorder;

TEST(TimedEvents, DelayZeroFiresAtTheNextUpdate) {
    TimedEventManager manager(1000);
    Recorder recorder;
    // The arguments are type, delay, repeat interval, repeat count, user value and callback.
    TimedEvent* event = manager.AddTimedEvent(7, 0, 0, 0, 42, &recorder);
    EXPECT_EQ(recorder.manager, &manager);
    EXPECT_EQ(event->userValue, 42);
    manager.Update(1016);
    ASSERT_EQ(recorder.calls, (std::vector<uint32_t>{1016}));
    EXPECT_EQ(recorder.lastType, 7);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(manager.GetScheduler().freeList.size(), 1u);
}

TEST(TimedEvents, LateRepeatingEventCatchesUp) {
    TimedEventManager manager(0);
    Recorder recorder;
    recorder.reply = false;
    manager.AddTimedEvent(1, 100, 100, -1, 0, &recorder);
    manager.Update(100);
    EXPECT_EQ(recorder.calls.size(), 1u);
    manager.Update(550);  // due 200, 300, 400, 500 have passed
    EXPECT_EQ(recorder.calls.size(), 5u);
    // The missed firings all happen in one Update, and the last one gets the time of that Update,
    // 550, not its due time of 500. The next is due at 600, so 599 adds nothing.
    EXPECT_EQ(recorder.calls.back(), 550u);
    manager.Update(599);
    EXPECT_EQ(recorder.calls.size(), 5u);
}

TEST(TimedEvents, RepeatCountsLimitTheFirings) {
    struct Case {
        int repeatCount;
        bool reply;
        size_t firings;
    };
    // The count is of repeats after the first firing, so 2 gives three calls. A count of -1 does
    // not run out; there only the reply of true ends the event.
    const Case cases[] = {{0, false, 1}, {0, true, 1}, {2, false, 3}, {2, true, 1}, {-1, true, 1}};
    for (const Case& c : cases) {
        TimedEventManager manager(0);
        Recorder recorder;
        recorder.reply = c.reply;
        manager.AddTimedEvent(1, 10, 10, c.repeatCount, 0, &recorder);
        for (uint32_t t = 10; t <= 100; t += 10) {
            manager.Update(t);
        }
        EXPECT_EQ(recorder.calls.size(), c.firings) << c.repeatCount << " " << c.reply;
        EXPECT_TRUE(recorder.events.empty());
    }
}

TEST(TimedEvents, RemovingInsideTheCallbackStopsIt) {
    TimedEventManager manager(0);
    Recorder recorder;
    TimedEvent* handle = nullptr;
    recorder.action = [&](uint32_t, TimedEvent* event) {
        // Returning false would let this endless event go on, so the single call counted below
        // shows that the removal wins over the reply.
        manager.RemoveTimedEvent(event, &recorder);
        return false;
    };
    handle = manager.AddTimedEvent(1, 10, 10, -1, 0, &recorder);
    manager.Update(10);
    manager.Update(20);
    manager.Update(30);
    EXPECT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(handle->callback, nullptr);
    // Removing through another callback, or a null event, does nothing.
    Recorder other;
    TimedEvent* kept = manager.AddTimedEvent(2, 10, 0, 0, 0, &recorder);
    // Removal takes effect only with the callback that the event was added with.
    manager.RemoveTimedEvent(kept, &other);
    manager.RemoveTimedEvent(nullptr, &recorder);
    EXPECT_EQ(kept->callback, &recorder);
}

TEST(TimedEvents, DestroyedCallbackIsNeverCalledAndItsEventsAreRecycled) {
    TimedEventManager manager(0);
    auto doomed = std::make_unique<Recorder>();
    manager.AddTimedEvent(1, 100, 0, 0, 0, doomed.get());
    // Due at 70000, this event is still waiting at 60001, so only the sweep, not its due time, can
    // free it.
    manager.AddTimedEvent(2, 70000, 0, 0, 0, doomed.get());
    doomed.reset();
    manager.Update(100);  // the first comes up detached and is freed
    EXPECT_EQ(manager.GetScheduler().freeList.size(), 1u);
    manager.Update(60001);  // the sweep takes the second
    EXPECT_EQ(manager.GetScheduler().freeList.size(), 2u);
    EXPECT_TRUE(manager.GetScheduler().heap.empty());
    // Recycled events serve new callbacks.
    Recorder fresh;
    manager.AddTimedEvent(3, 0, 0, 0, 0, &fresh);
    // The new event was taken from the two on the free list, leaving one.
    EXPECT_EQ(manager.GetScheduler().freeList.size(), 1u);
    manager.Update(60002);
    EXPECT_EQ(fresh.calls.size(), 1u);
}

TEST(TimedEvents, TimeRemaining) {
    TimedEventManager manager(1000);
    Recorder recorder;
    TimedEvent* event = manager.AddTimedEvent(1, 500, 0, 0, 0, &recorder);
    EXPECT_EQ(manager.GetTimeRemaining(event), 500u);
    manager.Update(1200);
    // Due at 1000 + 500 = 1500, and the last Update set the clock to 1200, which leaves 300.
    EXPECT_EQ(manager.GetTimeRemaining(event), 300u);
    EXPECT_EQ(manager.GetRemainingTime(event), 300u);
    event->due = 900;  // overdue
    // The due time is now 300 behind the clock; a plain unsigned subtraction would wrap to a huge
    // value, so the result stops at 0.
    EXPECT_EQ(manager.GetTimeRemaining(event), 0u);
    EXPECT_EQ(manager.GetTimeRemaining(nullptr), 0u);
}

TEST(TimedEvents, ExceptionsAreSwallowedExceptFromCountedRepeats) {
    TimedEventManager manager(0);
    Recorder forever;
    int thrown = 0;
    forever.action = [&](uint32_t, TimedEvent*) -> bool {
        ++thrown;
        throw std::runtime_error("boom");
    };
    manager.AddTimedEvent(1, 10, 10, -1, 0, &forever);
    manager.Update(10);
    manager.Update(20);
    EXPECT_EQ(thrown, 2);  // an exception counts as "go on"

    TimedEventManager counted(0);
    Recorder bad;
    bad.action = [](uint32_t, TimedEvent*) -> bool { throw std::runtime_error("counted"); };
    counted.AddTimedEvent(1, 10, 10, 3, 0, &bad);
    // With a counted repeat the exception does leave Update, but the event is released first: the
    // callback's list is empty, the event is on the free list, and the next Update does not call
    // it again.
    EXPECT_THROW(counted.Update(10), std::runtime_error);
    EXPECT_TRUE(bad.events.empty());
    EXPECT_EQ(counted.GetScheduler().freeList.size(), 1u);
    counted.Update(20);
    EXPECT_EQ(bad.calls.size(), 1u);
}

TEST(TimedEvents, ZeroIntervalRepeatFiresOncePerUpdate) {
    TimedEventManager manager(0);
    Recorder recorder;
    recorder.reply = false;
    manager.AddTimedEvent(1, 0, 0, -1, 0, &recorder);
    // With an interval of 0 the next due time never moves past the clock, so catching up as for a
    // late event would not end. One firing per Update avoids that.
    manager.Update(5);
    manager.Update(6);
    EXPECT_EQ(recorder.calls, (std::vector<uint32_t>{5, 6}));
}

TEST(TimedEvents, CurrentEventAndCallbackName) {
    TimedEventManager manager(0);
    Recorder recorder;
    TimedEvent* event = manager.AddTimedEvent(1, 0, 0, 0, 0, &recorder);
    EXPECT_STREQ(event->callbackClassName, "timed_event_test_detail::Recorder");
    manager.Update(1);
    // The current event is not cleared when Update returns; it still names the last one run, even
    // though that event is finished.
    EXPECT_EQ(TimedEvent::GetCurrent(), event);
    ASSERT_NE(CrashContext::describeTimedEvent, nullptr);
    int32_t type = 0;
    const char* className = nullptr;
    CrashContext::describeTimedEvent(event, type, className);
    EXPECT_EQ(type, 1);
    // Compares pointers, not text: the hook hands out the event's own name pointer without copying
    // the string.
    EXPECT_EQ(className, event->callbackClassName);
    TimedEventCallbackInterface base;
    EXPECT_STREQ(base.GetName(), "TimedEventCallbackInterface");
    // The base class answers true, so a callback that does not override this ends a repeating
    // event after one firing.
    EXPECT_TRUE(base.OnTimedEvent(0, nullptr));
}

TEST(TimedEvents, ReinitialisingAnAttachedEventIsRefusedWithAnError) {
    struct Sink : LogDevice {
        void Write(const LogMessage& m) override {
            lines.push_back(m.category + "|" + m.source + "|" + m.text);
        }
        std::vector<std::string> lines;
    };
    Recorder recorder;
    TimedEvent event;
    event.Initialize(1, 10, 5, 2, 0, &recorder);
    // Drops the devices that earlier tests may have left, so that the sink receives just the lines
    // of this test.
    LogDeviceManager::Destroy();
    class SinkFactory : public LogDeviceFactory {
    public:
        std::unique_ptr<LogDevice> Create(const LogDeviceProperties&) override {
            return std::make_unique<Sink>();
        }
    };
    LogDeviceManager::Get()->RegisterFactory(9100, std::make_unique<SinkFactory>());
    LogDeviceManager::Get()->CreateLogDevice("sink", 9100, {});
    LogDeviceManager::Get()->SetDefaultDevice("sink");
    // Every number differs from the first call, so any field that was overwritten would show up in
    // the checks below.
    event.Initialize(9, 99, 1, 1, 1, &recorder);
    auto* sink = static_cast<Sink*>(LogDeviceManager::Get()->FindLogDevice("sink"));
    ASSERT_EQ(sink->lines.size(), 1u);
    const std::string& line = sink->lines[0];
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test. The text between this prefix and the tail is left unchecked.
    EXPECT_EQ(
        line.rfind("TimedEvent|Init|Initializing TimedEvent that has a callback interface (", 0),
        0u);
    const std::string tail = ", Recorder, Due=10, Type=1, RepeatCount=2, RepeatInterval=5";
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
    EXPECT_EQ(event.type, 1);
    EXPECT_EQ(event.due, 10u);
    LogDeviceManager::Destroy();
}

TEST(TimedEvents, ManagerGoingFirstLeavesCallbacksClean) {
    Recorder recorder;
    {
        TimedEventManager manager(0);
        manager.AddTimedEvent(1, 10, 0, 0, 0, &recorder);
    }
    // The event was still pending when the manager went, so the manager's destruction has to take
    // it off this list; otherwise the recorder would keep a pointer to it.
    EXPECT_TRUE(recorder.events.empty());
}
