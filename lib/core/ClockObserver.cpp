/*
 * Ticks registered observers from fixed per-category pools, so registering allocates nothing. Each
 * pool threads its nodes onto two lists: a free list linked through older, and a live list linked
 * both ways from newest. Register moves a node from the first to the second, and Unregister moves
 * it back. Update visits the live lists in table order, and UpdateLate then serves a few
 * categories again with another callback. The observer's registration pointer and the node's
 * observer pointer must stay in step, since unlinking starts from the former.
 */
#include "core/ClockObserver.h"

#include <cstdio>

#include "core/FileLocal.h"
#include "core/diagnostics/Output.h"

namespace {
namespace FILE_LOCAL {

using Category = ClockObserverManager::Category;

// In first-pass order; category 1 is last and not ticked.
const Category kCategories[ClockObserverManager::kCategoryCount] = {
    {2, "Projectiles", 1024, 73, __LINE__},       {8, "Avatar", 1024, 83, __LINE__},
    {18, "VehicleCreationPad", 64, 94, __LINE__}, {19, "AnimatedBarrier", 64, 95, __LINE__},
    {10, "Vehicle", 2048, 85, __LINE__},          {11, "FlightVehicle", 2048, 86, __LINE__},
    {12, "HoverVehicle", 2048, 87, __LINE__},     {26, "FrameVehicle", 2048, 88, __LINE__},
    {13, "ImplantTerminal", 128, 89, __LINE__},   {14, "MannedTurret", 256, 90, __LINE__},
    {15, "SpitfireTurret", 2048, 91, __LINE__},   {9, "Weapon", 4096, 84, __LINE__},
    {16, "Building", 64, 92, __LINE__},           {17, "Warpgate", 16, 93, __LINE__},
    {20, "MiscGameObject", 4096, 96, __LINE__},   {21, "OrbitalShuttlePad", 16, 97, __LINE__},
    {22, "MiscWeapon", 2048, 98, __LINE__},       {23, "Mine", 4096, 99, __LINE__},
    {25, "RearmTerminalUI", 8, 74, __LINE__},     {3, "CertTerminalUI", 8, 75, __LINE__},
    {4, "OrderTerminalUI", 8, 76, __LINE__},      {27, "BFMTerminalUI", 8, 77, __LINE__},
    {28, "MainTerminalUI", 8, 78, __LINE__},      {29, "AmmoTerminalUI", 8, 79, __LINE__},
    {5, "PlayerInterface", 8, 80, __LINE__},      {6, "UI", 8, 81, __LINE__},
    {7, "HudCrosshair", 32, 82, __LINE__},        {1, nullptr, 512, -1, __LINE__},
};

// Category ids, not table rows: the vehicle kinds come first, then the two turret kinds.
const int kSecondPass[ClockObserverManager::kSecondPassCount] = {10, 11, 12, 26, 14, 15};

}  // namespace FILE_LOCAL
}  // namespace

// Takes the observer off its live list before its memory goes, or the next pass would call a dead
// object. A registration already cleared by a pool reset is skipped, so an observer may outlive
// its manager.
ClockObserver::~ClockObserver() {
    if (registration != nullptr && registration->manager != nullptr) {
        registration->manager->Unregister(this);
    }
    registration = nullptr;
}

const ClockObserverManager::Category* ClockObserverManager::FindCategory(int categoryId) {
    for (const Category& category : FILE_LOCAL::kCategories) {
        if (category.id == categoryId) {
            return &category;
        }
    }
    return nullptr;
}

ClockObserverManager::ClockObserverManager() {
    for (const Category& category : FILE_LOCAL::kCategories) {
        // Pools are indexed by id rather than by table row. Ids without a row keep null nodes,
        // which is how PoolOf recognises them.
        ClockObserverPool& pool = pools_[category.id];
        pool.capacity = category.capacity;
        pool.nodes = std::make_unique<ClockObserverNode[]>(category.capacity);
        ResetPool(pool);
    }
}

// Clears the registration of observers that are still listed, before the node arrays they point
// into are freed.
ClockObserverManager::~ClockObserverManager() {
    Reset();
}

ClockObserverPool* ClockObserverManager::PoolOf(int categoryId) {
    if (categoryId < 0 || categoryId >= static_cast<int>(pools_.size()) ||
        !pools_[categoryId].nodes) {
        return nullptr;
    }
    return &pools_[categoryId];
}

const ClockObserverPool* ClockObserverManager::GetPool(int categoryId) const {
    return const_cast<ClockObserverManager*>(this)->PoolOf(categoryId);
}

void ClockObserverManager::ResetPool(ClockObserverPool& pool) {
    // Observers still registered lose their registration, so that a later
    // unregister can't unlink a slot that someone else holds by then.
    for (int i = 0; i < pool.capacity; ++i) {
        ClockObserverNode& node = pool.nodes[i];
        if (node.observer != nullptr && node.observer->registration == &node) {
            node.observer->registration = nullptr;
        }
        node.observer = nullptr;
        // Chains the slots into the free list in index order, with a null link after the last one.
        node.older = i + 1 < pool.capacity ? &pool.nodes[i + 1] : nullptr;
        node.newer = nullptr;
        node.manager = this;
    }
    pool.freeHead = pool.capacity > 0 ? &pool.nodes[0] : nullptr;
    pool.newest = nullptr;
    // A reset made from inside a callback also ends the running pass, because VisitPool stops at a
    // null cursor.
    pool.cursor = nullptr;
    pool.count = 0;
    // highWaterMark is left alone, so the reported maximum spans resets.
    pool.freeCount = pool.capacity;
}

void ClockObserverManager::Initialize() {
    for (const Category& category : FILE_LOCAL::kCategories) {
        ResetPool(pools_[category.id]);
    }
}

void ClockObserverManager::Reset() {
    // -1 has its low ten bits set, so the next flagged Update prints the counts at once.
    frameCounter_ = -1;
    Initialize();
}

ClockObserver* ClockObserverManager::Register(ClockObserver* observer, int categoryId) {
    ClockObserverPool* pool = PoolOf(categoryId);
    if (pool == nullptr || observer == nullptr) {
        return observer;
    }
    ClockObserverNode* node = pool->freeHead;
    if (node == nullptr) {
        // FindCategory can't return null here, since a pool gets its nodes from a table row. The
        // call must not return: the code below uses the node.
        ShowFatalError("Ran out of clock observers!", __FILE__, FindCategory(categoryId)->line);
    }
    pool->freeHead = node->older;
    // The new node goes in at the newest end, behind the start of a running pass.
    node->older = pool->newest;
    if (pool->newest != nullptr) {
        pool->newest->newer = node;
    }
    node->newer = nullptr;
    pool->newest = node;
    ++pool->count;
    if (pool->count > pool->highWaterMark) {
        pool->highWaterMark = pool->count;
    }
    --pool->freeCount;
    node->category = categoryId;
    node->observer = observer;
    node->manager = this;
    // An observer remembers one node, so it must be unregistered before it is registered again.
    observer->registration = node;
    return observer;
}

void ClockObserverManager::Unregister(ClockObserver* observer) {
    if (observer == nullptr) {
        return;
    }
    ClockObserverNode* node = observer->registration;
    if (node == nullptr) {
        return;
    }
    observer->registration = nullptr;
    ClockObserverPool* pool = PoolOf(node->category);
    if (pool == nullptr || pool->count <= 0 || node->manager != this) {
        return;
    }
    // A callback may remove the very node the pass would visit next. Moving the cursor on keeps
    // VisitPool from following a link that is about to join the free list.
    if (pool->cursor == node) {
        pool->cursor = node->older;
    }
    // With no newer neighbour the node is the head of the live list, so the head moves instead of
    // a link.
    if (node->newer != nullptr) {
        node->newer->older = node->older;
    } else {
        pool->newest = node->older;
    }
    if (node->older != nullptr) {
        node->older->newer = node->newer;
    }
    // The freed slot goes to the front of the free list and is the next one Register hands out.
    node->older = pool->freeHead;
    node->newer = nullptr;
    node->observer = nullptr;
    pool->freeHead = node;
    --pool->count;
    ++pool->freeCount;
}

// Visits the observers registered when the pass starts, newest to oldest,
// each at most once: the cursor follows the older links and steps over a
// node that is unregistered under it; observers registered during the pass
// are newer than its start and are not reached.
template <typename Visit>
void ClockObserverManager::VisitPool(ClockObserverPool& pool, Visit visit) {
    const int steps = pool.count;
    pool.cursor = pool.newest;
    for (int i = 0; i < steps; ++i) {
        ClockObserverNode* node = pool.cursor;
        if (node == nullptr) {
            break;
        }
        // Advances before the callback, because the observer may unregister or delete itself
        // there, and its node's older link would then lead into the free list.
        pool.cursor = node->older;
        visit(node->observer);
    }
    pool.cursor = nullptr;
}

void ClockObserverManager::Update(GameClock* clock) {
    bool countLineDue = false;
    if (monitor_ != nullptr && (monitor_->GetDebugFlags() & 1u) != 0) {
        // Due when the low ten bits are all set: at -1, then at 1023, 2047 and so on, which is
        // once per 1024 updates made with the flag on.
        countLineDue = (frameCounter_ & 0x3FF) == 0x3FF;
        // The unsigned addition wraps at the largest int instead of overflowing a signed value.
        frameCounter_ = static_cast<int>(static_cast<uint32_t>(frameCounter_) + 1u);
    }
    // Stopping before the last row also keeps its null name away from the %s below and its -1 away
    // from the timers.
    for (int i = 0; i < kFirstPassCount; ++i) {
        const Category& category = FILE_LOCAL::kCategories[i];
        ClockObserverPool& pool = pools_[category.id];
        if (countLineDue) {
            char line[160];
            std::snprintf(line, sizeof(line), "ClockObserverCount(%s) => %d Max: %d", category.name,
                          pool.count, pool.highWaterMark);
            monitor_->Printf(line);
        }
        if (monitor_ != nullptr) {
            monitor_->StartTimer(category.performanceId);
        }
        VisitPool(pool, [clock](ClockObserver* observer) { observer->OnClock(clock); });
        if (monitor_ != nullptr) {
            monitor_->StopTimer(category.performanceId);
        }
    }
}

// Runs without timers or count lines. Being a separate pass over the current lists, it also
// reaches observers that registered during Update.
void ClockObserverManager::UpdateLate(int value) {
    for (int id : FILE_LOCAL::kSecondPass) {
        VisitPool(pools_[id], [value](ClockObserver* observer) { observer->OnLateClock(value); });
    }
}
