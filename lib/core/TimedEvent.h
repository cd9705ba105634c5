#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class TimedEventCallbackInterface;
class TimedEventManager;

// One delayed or repeating call.  Owned by the scheduler of its manager; a
// pointer handed to a caller stays a valid handle while the manager lives.
class TimedEvent {
public:
    // Fills in a free event; refused (with an Error line) while the event
    // still has a callback.
    void Initialize(int type, uint32_t due, uint32_t interval, int repeatCount, int userValue,
                    TimedEventCallbackInterface* callback);
    // Calls the callback once; true when the event is finished.
    bool Fire(uint32_t now);

    // The event fired most recently (for the crash log); null when none or
    // when it has been deleted.
    static const TimedEvent* GetCurrent();

    ~TimedEvent();

    int type = 0;
    uint32_t due = 0;
    uint32_t interval = 0;
    int repeatCount = 0;
    int userValue = 0;
    TimedEventCallbackInterface* callback = nullptr;
    // Run-time type name of the callback object when it was scheduled.
    const char* callbackClassName = nullptr;
};

// Base of every object that is called back by timed events.
class TimedEventCallbackInterface {
public:
    TimedEventCallbackInterface() = default;
    // Detaches every event still waiting for this object.
    virtual ~TimedEventCallbackInterface();
    TimedEventCallbackInterface(const TimedEventCallbackInterface&) = delete;
    TimedEventCallbackInterface& operator=(const TimedEventCallbackInterface&) = delete;

    // True: finished; false: go on (see TimedEvent::Fire).
    virtual bool OnTimedEvent(uint32_t now, TimedEvent* event);
    virtual const char* GetName() const { return "TimedEventCallbackInterface"; }

    // Detaches every event in the list and empties it.
    void ClearTimedEvents();

    TimedEventManager* manager = nullptr;
    std::vector<TimedEvent*> events;
};

// A min-heap of events by due time, with a free list for reuse.
class TimedEventScheduler {
public:
    explicit TimedEventScheduler(uint32_t now);
    ~TimedEventScheduler();
    TimedEventScheduler(const TimedEventScheduler&) = delete;
    TimedEventScheduler& operator=(const TimedEventScheduler&) = delete;

    TimedEvent* AddEvent(int type, uint32_t delay, uint32_t interval, int repeatCount,
                         int userValue, TimedEventCallbackInterface* callback);
    void Update(uint32_t now);

    // Removes the event from its callback's list and clears its callback.
    static void Detach(TimedEvent* event);

    struct Entry {
        uint32_t due;
        TimedEvent* event;
    };

    static constexpr uint32_t kSweepInterval = 60000;

    uint32_t nextDue = 0;
    uint32_t now = 0;
    uint32_t lastSweep = 0;
    uint32_t sweepInterval = kSweepInterval;
    std::vector<Entry> heap;
    std::vector<TimedEvent*> freeList;
    // Every event ever made; the heap and the free list borrow from here, so
    // an event is reused, never destroyed, until the scheduler goes.
    std::vector<std::unique_ptr<TimedEvent>> allEvents;

private:
    void PushEntry(Entry entry);
    Entry PopEntry();
    void Sweep();
};

// Delayed and repeating calls in game milliseconds.
class TimedEventManager {
public:
    explicit TimedEventManager(uint32_t now);
    ~TimedEventManager();

    // Due at the time of the latest update plus delay, then every interval
    // while the callback asks to go on (repeat count: 0 once, negative until
    // the callback returns true, N at most N + 1 times).
    TimedEvent* AddTimedEvent(int type, uint32_t delay, uint32_t interval, int repeatCount,
                              int userValue, TimedEventCallbackInterface* callback);
    void RemoveTimedEvent(TimedEvent* event, TimedEventCallbackInterface* callback);
    uint32_t GetTimeRemaining(const TimedEvent* event) const;
    uint32_t GetRemainingTime(const TimedEvent* event) const { return GetTimeRemaining(event); }
    void Update(uint32_t now);

    TimedEventScheduler& GetScheduler() { return *scheduler_; }

private:
    std::unique_ptr<TimedEventScheduler> scheduler_;
};
