#pragma once
#include <array>
#include <cstdint>
#include <memory>

class GameClock;
class ClockObserverManager;
struct ClockObserverNode;

// Base of every object that runs code each frame.  Registered observers are
// ticked by the ClockObserverManager, newest first within each category.
class ClockObserver {
public:
    ClockObserver() = default;
    // Unregisters the observer when it is still registered.
    virtual ~ClockObserver();
    ClockObserver(const ClockObserver&) = delete;
    ClockObserver& operator=(const ClockObserver&) = delete;

    virtual void OnClock(GameClock* clock) = 0;
    // The second pass (vehicle and turret categories).
    virtual void OnLateClock(int value) { (void)value; }

    ClockObserverNode* registration = nullptr;
};

// One registration slot.
struct ClockObserverNode {
    ClockObserverNode* older = nullptr;
    ClockObserverNode* newer = nullptr;
    int category = 0;
    ClockObserver* observer = nullptr;
    ClockObserverManager* manager = nullptr;
};

// The fixed pool of one category.
struct ClockObserverPool {
    ClockObserverNode* cursor = nullptr;
    std::unique_ptr<ClockObserverNode[]> nodes;
    int capacity = 0;
    ClockObserverNode* newest = nullptr;
    ClockObserverNode* freeHead = nullptr;
    int count = 0;
    int freeCount = 0;
    int highWaterMark = 0;
};

// What the manager uses of the engine: its debug-flag word, its message print
// and its performance timers.  Without a monitor the flags read 0 and
// nothing is timed.
class ClockObserverMonitor {
public:
    virtual ~ClockObserverMonitor() = default;
    virtual uint32_t GetDebugFlags() = 0;
    virtual void Printf(const char* text) = 0;
    virtual void StartTimer(int performanceId) = 0;
    virtual void StopTimer(int performanceId) = 0;
};

// Per-frame ticking of registered observers, category by category.
class ClockObserverManager {
public:
    struct Category {
        int id;
        const char* name;  // null for category 1
        int capacity;
        int performanceId;  // -1: not timed
        int line;           // source line of the category, for the fatal message
    };

    static constexpr int kCategoryCount = 28;
    static constexpr int kFirstPassCount = 27;
    static constexpr int kSecondPassCount = 6;

    ClockObserverManager();
    ~ClockObserverManager();
    ClockObserverManager(const ClockObserverManager&) = delete;
    ClockObserverManager& operator=(const ClockObserverManager&) = delete;

    void Initialize();
    void Reset();
    // Registers in the category's pool (an unknown id registers nothing); a
    // full pool ends the process with "Ran out of clock observers!".
    ClockObserver* Register(ClockObserver* observer, int categoryId);
    void Unregister(ClockObserver* observer);
    void Update(GameClock* clock);
    void UpdateLate(int value);

    void SetMonitor(ClockObserverMonitor* monitor) { monitor_ = monitor; }
    int GetFrameCounter() const { return frameCounter_; }
    // The pool of a category id; null when the id is not a category.
    const ClockObserverPool* GetPool(int categoryId) const;
    static const Category* FindCategory(int categoryId);

private:
    ClockObserverPool* PoolOf(int categoryId);
    void ResetPool(ClockObserverPool& pool);
    template <typename Visit>
    void VisitPool(ClockObserverPool& pool, Visit visit);

    int frameCounter_ = -1;
    // Indexed by category id (0 and 24 unused).
    std::array<ClockObserverPool, 30> pools_;
    ClockObserverMonitor* monitor_ = nullptr;
};
