#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "game_engine/GeometrySearch.h"
#include "game_engine/world/RayTraceTask.h"
#include "game_engine/world/SpherePack.h"

namespace engine3d {

class PerformanceMonitorLink;

class RangeSearch;
class SearchMessenger;
class SpherePackFactory;

// Implemented by every object that listens to the range search.
class E3D_SpherePackMessageInterface {
public:
    virtual ~E3D_SpherePackMessageInterface() = default;
    virtual void Receive(int32_t code, const SpherePackInfo* info, int32_t value) = 0;
    // Set when the listener is registered.
    SearchMessenger* messenger = nullptr;
};

// Message codes.
namespace searchcode {
constexpr int32_t kEntered = 0, kLeft = 1, kRemovedFromResults = 2, kNewObject = 5,
                  kObjectRemoved = 6;
}
// Listener flags.
namespace listenflag {
constexpr uint32_t kEnterLeave = 0x1, kNewObjects = 0x2;
}

// A fixed pool of records linked into an active and a free list, with the
// round-robin cursor of the searches.  A record is built when first handed
// out, not with the pool: the two pools of searches hold some 4 MB, of which
// an engine uses a few records, and every engine makes them.  The hand-out
// order is that of a list of every record: given-back records first (the
// last given back first), then the untouched ones in storage order.
template <typename T>
struct SearchPool {
    explicit SearchPool(int32_t size);
    ~SearchPool();
    SearchPool(const SearchPool&) = delete;
    SearchPool& operator=(const SearchPool&) = delete;
    // Every record free again, handed out from the first; records keep what
    // they held.
    void Reset();
    T* Take();
    void Give(T* item);

    int32_t capacity;
    T* cursor = nullptr;
    T* newest = nullptr;
    // Given back since the last reset, the last first.
    T* firstFree = nullptr;
    int32_t active = 0, freeCount = 0, largestActive = 0;

private:
    T* storage_;
    // Records below handedOut_ were handed out since the last reset; records
    // below built_ are constructed.
    int32_t handedOut_ = 0, built_ = 0;
};

// A sphere pack's registration with the range search.  Messengers queue no
// traces; the base only gives them the life mark.
class SearchMessenger : public E3D_RayTraceCallback {
public:
    void OnRayTraceResult(bool, RayTraceTask&) override {}

    SearchMessenger* next = nullptr;      // older
    SearchMessenger* previous = nullptr;  // newer
    SpherePack* spherePack = nullptr;
    E3D_SpherePackMessageInterface* listener = nullptr;
    uint32_t listenerFlags = 0;
    uint32_t searchMask = 0;
    uint32_t categoryMask = 0;
    struct SearchMessengerReference* reference = nullptr;
    RangeSearch* rangeSearch = nullptr;
};

struct SearchMessengerReference {
    SearchMessengerReference* next = nullptr;
    SearchMessengerReference* previous = nullptr;
    SearchMessenger* messenger = nullptr;
};

class RangeSearch {
public:
    static constexpr int kMaxResults = 128;

    RangeSearch* next = nullptr;
    RangeSearch* previous = nullptr;
    SpherePack* spherePack = nullptr;
    SearchMessenger* messenger = nullptr;
    uint32_t searchMask = 0;
    float radius = 0;
    int32_t kind = 0;
    int32_t count = 0;
    SpherePackInfo results[kMaxResults];
    Vector3d origin;
};

struct SearchMessage {
    SearchMessenger* messenger = nullptr;
    int32_t code = 0;
    SpherePackInfo info;
    int32_t value = 0;
};

// Tells moving objects which objects of given kinds are near, from a 2-D
// k-d tree of the listeners' sphere packs rebuilt once a second; searches
// run a few per frame in a round robin, and listeners hear of objects
// entering and leaving their range through paced messages.
class RangeSearchManager {
public:
    static constexpr int32_t kMessengers = 4096, kReferences = 512, kSearches = 256,
                             kMessagesPerUpdate = 32, kTreeItems = 4096;

    RangeSearchManager();
    ~RangeSearchManager();
    RangeSearchManager(const RangeSearchManager&) = delete;
    RangeSearchManager& operator=(const RangeSearchManager&) = delete;

    void SetSpherePackFactory(SpherePackFactory* factory) { factory_ = factory; }
    // The next update rebuilds the tree.
    void RequestRebuild() { timer_ = 10.0f; }
    // The monitor whose search timer each update runs; none by default.
    void SetMonitor(PerformanceMonitorLink* monitor) { monitor_ = monitor; }

    [[nodiscard]] bool SetSpherePackListener(SpherePack& pack,
                                             E3D_SpherePackMessageInterface* listener,
                                             uint32_t flags, uint32_t searchMask,
                                             uint32_t categoryMask);
    [[nodiscard]] bool SetSpherePackRangeSearch(SpherePack& pack, uint32_t searchMask, float radius,
                                                int32_t kind);
    const SpherePackInfo* GetInRange(const SpherePack& pack, uint32_t filter, int32_t& count);
    void Update(float dt);
    int32_t FindInRadius(const Vector3d& point, float radius, uint32_t mask, SpherePackInfo* out,
                         int32_t max, bool flat);
    void ForgetSpherePack(SearchMessenger* messenger, SpherePack& pack);
    void Reset();

    size_t QueuedMessages() const { return queue_.size(); }
    int32_t ActiveMessengers() const { return messengers_->active; }

private:
    void Rebuild();
    void Run(RangeSearch& search);
    void RunKind(SearchPool<RangeSearch>& pool, int32_t perUpdate);
    void Queue(SearchMessenger* to, int32_t code, const SpherePackInfo* info, int32_t value);
    static void Deliver(const SearchMessage& message);
    void GiveSearch(RangeSearch* search);
    SearchPool<RangeSearch>& PoolOf(int32_t kind) { return kind == 1 ? *kind1_ : *kind2_; }

    std::unique_ptr<SearchPool<SearchMessenger>> messengers_;
    std::unique_ptr<SearchPool<SearchMessengerReference>> references_;
    std::unique_ptr<SearchPool<RangeSearch>> kind2_, kind1_;
    std::deque<SearchMessage> queue_;
    std::vector<SearchMessage> immediate_;
    float timer_ = 10.0f;
    // The tree: nodes, the captured bodies and their sphere packs, by index.
    std::vector<SpherePackSearchNode> nodes_;
    std::vector<SpherePackObject> bodies_;
    std::vector<SpherePack*> treePacks_;
    SpherePackTree tree_;
    SpherePackFactory* factory_ = nullptr;
    PerformanceMonitorLink* monitor_ = nullptr;
    uint32_t generation_ = 0;
    std::vector<SpherePackResult> found_;
    std::vector<SpherePackInfo> filtered_;
};

}  // namespace engine3d
