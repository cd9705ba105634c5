/*
 * Runs delayed and repeating callbacks from a heap ordered by due time. AddTimedEvent takes an
 * event from the free list or makes one, and Update pops the entries that are due, fires them and
 * puts each back, holds it over or recycles it. Cancelling doesn't search the heap: it only clears
 * the event's callback, and the entry stays until it comes due or Sweep takes it out. An event
 * therefore reaches the free list only as its heap entry goes, which keeps one event from being
 * queued twice. Fire also records the event for the crash log.
 */
#include "core/TimedEvent.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "core/FileLocal.h"
#include "core/diagnostics/CrashContext.h"
#include "core/diagnostics/Log.h"

namespace {
namespace FILE_LOCAL {

// Readable class names, made once per class so that scheduling doesn't
// allocate on the steady path.
const char* ReadableClassName(const std::type_info& type) {
    // Keyed by the pointer that type.name() returns, not by its text. The map's nodes don't move
    // on a rehash, so the c_str() handed out stays usable for the life of the map.
    static std::unordered_map<const char*, std::string> names;
    auto found = names.find(type.name());
    if (found == names.end()) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        found =
            names
                .emplace(type.name(), status == 0 && demangled != nullptr ? demangled : type.name())
                .first;
        // __cxa_demangle allocates with malloc and returns null on failure, which free accepts.
        std::free(demangled);
    }
    return found->second.c_str();
}

// What the crash log prints of the last timed event.
void DescribeTimedEvent(const TimedEvent* event, int32_t& type, const char*& className) {
    type = event->type;
    className = event->callbackClassName;
}

// The standard heap functions put the largest element in front, so the comparison is turned round:
// of the due times 100 and 300, 100 is in front.
struct LaterDue {
    bool operator()(const TimedEventScheduler::Entry& a,
                    const TimedEventScheduler::Entry& b) const {
        return a.due > b.due;
    }
};
}  // namespace FILE_LOCAL
}  // namespace

TimedEvent::~TimedEvent() {
    if (CrashContext::lastTimedEvent == this) {
        CrashContext::lastTimedEvent = nullptr;
    }
}

const TimedEvent* TimedEvent::GetCurrent() {
    return CrashContext::lastTimedEvent;
}

void TimedEvent::Initialize(int type_, uint32_t due_, uint32_t interval_, int repeatCount_,
                            int userValue_, TimedEventCallbackInterface* callback_) {
    if (callback != nullptr) {
        klog::Error(
            "TimedEvent", "Init",
            "Initializing TimedEvent that has a callback interface (%p, %s, Due=%d, Type=%d, "
            "RepeatCount=%d, RepeatInterval=%d",
            static_cast<void*>(callback), callback->GetName(), static_cast<int>(due), type,
            repeatCount, static_cast<int>(interval));
        return;
    }
    type = type_;
    due = due_;
    interval = interval_;
    repeatCount = repeatCount_;
    userValue = userValue_;
    callback = callback_;
    callbackClassName =
        callback_ != nullptr ? FILE_LOCAL::ReadableClassName(typeid(*callback_)) : nullptr;
}

bool TimedEvent::Fire(uint32_t now) {
    CrashContext::describeTimedEvent = FILE_LOCAL::DescribeTimedEvent;
    CrashContext::lastTimedEvent = this;
    if (callback == nullptr) {
        return true;
    }
    if (repeatCount > 0) {
        // Counted down before the call, so a count of 2 gives calls with 1 and 0 left and then a
        // last one through the branch below: three in all.
        --repeatCount;
        const bool finished = callback->OnTimedEvent(now, this);
        due += interval;
        return finished;
    }
    bool finished = false;
    try {
        finished = callback->OnTimedEvent(now, this);
    } catch (...) {
        // An exception here counts as not finished: an event with count 0 still ends, one with a
        // negative count goes on at its next due time.
        finished = false;
    }
    // Steps from the old due time, not from now, so a late update causes no drift. With due 1000,
    // interval 100 and a negative count, an Update at 1250 fires for 1000, 1100 and 1200 and
    // leaves 1300 queued.
    due += interval;
    return finished || repeatCount == 0;
}

TimedEventCallbackInterface::~TimedEventCallbackInterface() {
    ClearTimedEvents();
}

bool TimedEventCallbackInterface::OnTimedEvent(uint32_t, TimedEvent*) {
    return true;
}

void TimedEventCallbackInterface::ClearTimedEvents() {
    // Clears the pointers directly, since Detach would erase from the list being walked.
    for (TimedEvent* event : events) {
        event->callback = nullptr;
    }
    events.clear();
}

TimedEventScheduler::TimedEventScheduler(uint32_t now_) : now(now_), lastSweep(now_) {}

TimedEventScheduler::~TimedEventScheduler() {
    // Callbacks that outlive the manager must not keep pointers to its events.
    for (const Entry& entry : heap) {
        Detach(entry.event);
    }
}

void TimedEventScheduler::Detach(TimedEvent* event) {
    TimedEventCallbackInterface* callback = event->callback;
    if (callback == nullptr) {
        return;
    }
    auto found = std::find(callback->events.begin(), callback->events.end(), event);
    if (found != callback->events.end()) {
        callback->events.erase(found);
    }
    event->callback = nullptr;
}

void TimedEventScheduler::PushEntry(Entry entry) {
    heap.push_back(entry);
    std::push_heap(heap.begin(), heap.end(), FILE_LOCAL::LaterDue());
}

TimedEventScheduler::Entry TimedEventScheduler::PopEntry() {
    std::pop_heap(heap.begin(), heap.end(), FILE_LOCAL::LaterDue());
    const Entry top = heap.back();
    heap.pop_back();
    return top;
}

TimedEvent* TimedEventScheduler::AddEvent(int type, uint32_t delay, uint32_t interval,
                                          int repeatCount, int userValue,
                                          TimedEventCallbackInterface* callback) {
    TimedEvent* event;
    if (!freeList.empty()) {
        event = freeList.back();
        freeList.pop_back();
    } else {
        allEvents.push_back(std::make_unique<TimedEvent>());
        event = allEvents.back().get();
    }
    if (event->callback != nullptr) {
        // Refused: the event keeps its old contents and stays where it was.
        event->Initialize(type, now + delay, interval, repeatCount, userValue, callback);
        return event;
    }
    event->Initialize(type, now + delay, interval, repeatCount, userValue, callback);
    PushEntry({event->due, event});
    nextDue = heap.front().due;
    if (callback != nullptr) {
        callback->events.push_back(event);
    }
    return event;
}

void TimedEventScheduler::Sweep() {
    std::vector<Entry> kept;
    kept.reserve(heap.size());
    for (auto it = heap.rbegin(); it != heap.rend(); ++it) {
        if (it->event->callback == nullptr) {
            freeList.push_back(it->event);
        }
    }
    for (const Entry& entry : heap) {
        if (entry.event->callback != nullptr) {
            kept.push_back(entry);
        }
    }
    heap.swap(kept);
    // Dropping entries can break the heap order, so it is rebuilt. nextDue is left alone; if it is
    // now too early, that only costs Update a pass that finds nothing due.
    std::make_heap(heap.begin(), heap.end(), FILE_LOCAL::LaterDue());
}

void TimedEventScheduler::Update(uint32_t time) {
    if (time - lastSweep > sweepInterval) {
        Sweep();
        lastSweep = time;
    }
    // Set before anything fires, so events added from a callback count their delay from this
    // update; one with a delay of 0 can still fire in the same pass.
    now = time;
    if (time < nextDue) {
        return;
    }
    // An event that goes on without moving its due time (interval 0) waits
    // for the next update instead of firing again in this one.
    std::vector<Entry> waiting;
    auto putBackWaiting = [&] {
        for (const Entry& entry : waiting) {
            PushEntry(entry);
        }
        if (!heap.empty()) {
            nextDue = heap.front().due;
        }
    };
    while (!heap.empty()) {
        const Entry top = PopEntry();
        if (top.due > time) {
            PushEntry(top);
            nextDue = top.due;
            break;
        }
        // While it fires, the event is in neither the heap nor the free list, so a callback that
        // adds events can't be given this one.
        TimedEvent* event = top.event;
        bool finished;
        try {
            finished = event->Fire(time);
        } catch (...) {
            // A counted repeat threw: the event ends here and the exception
            // goes on to the caller.
            Detach(event);
            freeList.push_back(event);
            putBackWaiting();
            throw;
        }
        if (finished) {
            Detach(event);
            freeList.push_back(event);
        } else if (event->interval == 0) {
            waiting.push_back({event->due, event});
        } else {
            PushEntry({event->due, event});
            nextDue = heap.front().due;
        }
    }
    putBackWaiting();
}

TimedEventManager::TimedEventManager(uint32_t now)
    : scheduler_(std::make_unique<TimedEventScheduler>(now)) {}

TimedEventManager::~TimedEventManager() = default;

TimedEvent* TimedEventManager::AddTimedEvent(int type, uint32_t delay, uint32_t interval,
                                             int repeatCount, int userValue,
                                             TimedEventCallbackInterface* callback) {
    if (callback != nullptr) {
        callback->manager = this;
    }
    return scheduler_->AddEvent(type, delay, interval, repeatCount, userValue, callback);
}

void TimedEventManager::RemoveTimedEvent(TimedEvent* event, TimedEventCallbackInterface* callback) {
    // The callback must match, so a handle kept past its event's end can't cancel that event after
    // it was reused for another object.
    if (event == nullptr || event->callback == nullptr || event->callback != callback) {
        return;
    }
    TimedEventScheduler::Detach(event);
}

uint32_t TimedEventManager::GetTimeRemaining(const TimedEvent* event) const {
    if (event == nullptr) {
        return 0;
    }
    // Compared first because the subtraction is unsigned and would wrap for an overdue event. The
    // time used is that of the latest update.
    return event->due > scheduler_->now ? event->due - scheduler_->now : 0;
}

void TimedEventManager::Update(uint32_t now) {
    scheduler_->Update(now);
}
