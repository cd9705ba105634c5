/*
 * Tracks which sphere packs are near one another and tells their listeners about changes. A pack
 * is registered first, which gives it a messenger, and may then ask for a range search. Update
 * drives the rest: it delivers waiting messages, refreshes the tree when due and runs a few
 * searches, whose findings become messages for a later update. Messengers, references and searches
 * come from fixed pools and point at each other and at the packs, so a pack has to go through
 * ForgetSpherePack before it dies, or those pointers dangle.
 */
#include "game_engine/world/RangeSearchManager.h"

#include <algorithm>

#include "core/math/CRandom.h"
#include "game_engine/render/RenderSeams.h"
#include "game_engine/world/SpherePackFactory.h"

namespace engine3d {

// A negative size becomes zero, and such a pool refuses every Take. The storage is raw memory:
// Take constructs a record in place the first time it reaches it. The allocation size depends on
// capacity being declared ahead of storage_ in the struct.
template <typename T>
SearchPool<T>::SearchPool(int32_t size)
    : capacity(std::max(size, 0)),
      storage_(std::allocator<T>().allocate(static_cast<size_t>(capacity))) {
    Reset();
}

// Destroys just the constructed prefix of the storage, since the records from built_ onwards are
// still raw memory.
template <typename T>
SearchPool<T>::~SearchPool() {
    std::destroy_n(storage_, built_);
    std::allocator<T>().deallocate(storage_, static_cast<size_t>(capacity));
}

// Drops both lists without visiting the records, so pointers to them held elsewhere must be
// cleared by the caller. built_ stays as it is, so that Take does not construct a live record a
// second time and the destructor still reaches them all.
template <typename T>
void SearchPool<T>::Reset() {
    cursor = nullptr;
    newest = nullptr;
    firstFree = nullptr;
    handedOut_ = 0;
    active = 0;
    freeCount = capacity;
}

// Returns null when the pool is exhausted. A reused record still has its old values apart from the
// links, so the caller must set the fields it relies on. Example: with two records built, a Reset
// brings handedOut_ to 0; the next two calls reuse records 0 and 1 as they are, and the third
// constructs record 2.
template <typename T>
T* SearchPool<T>::Take() {
    T* item = firstFree;
    if (item != nullptr) {
        firstFree = item->next;
    } else if (handedOut_ < capacity) {
        item = storage_ + handedOut_;
        if (handedOut_ == built_) {
            std::construct_at(item);
            ++built_;
        }
        ++handedOut_;
    } else {
        return nullptr;
    }
    item->next = newest;
    item->previous = nullptr;
    if (newest != nullptr) {
        newest->previous = item;
    }
    newest = item;
    ++active;
    --freeCount;
    if (active > largestActive) {
        largestActive = active;
    }
    return item;
}

// The item must be active in this very pool, as nothing here checks it. Its next link is rewritten
// to point into the free list, so a loop over the active list has to read next before giving a
// record back.
template <typename T>
void SearchPool<T>::Give(T* item) {
    // Moves the round robin past the leaving record while its next link still belongs to the
    // active list; otherwise the cursor would walk into the free list.
    if (cursor == item) {
        cursor = item->next;
    }
    if (item->previous != nullptr) {
        item->previous->next = item->next;
    } else {
        newest = item->next;
    }
    if (item->next != nullptr) {
        item->next->previous = item->previous;
    }
    item->previous = nullptr;
    item->next = firstFree;
    firstFree = item;
    --active;
    ++freeCount;
}

RangeSearchManager::RangeSearchManager()
    : messengers_(std::make_unique<SearchPool<SearchMessenger>>(kMessengers)),
      references_(std::make_unique<SearchPool<SearchMessengerReference>>(kReferences)),
      kind2_(std::make_unique<SearchPool<RangeSearch>>(kSearches)),
      kind1_(std::make_unique<SearchPool<RangeSearch>>(kSearches)) {
    found_.resize(RangeSearch::kMaxResults);
}

RangeSearchManager::~RangeSearchManager() = default;

// The info is copied into the message, so callers may pass a local or a result slot that is
// overwritten before delivery.
void RangeSearchManager::Queue(SearchMessenger* to, int32_t code, const SpherePackInfo* info,
                               int32_t value) {
    SearchMessage m;
    m.messenger = to;
    m.code = code;
    if (info != nullptr) {
        m.info = *info;
    }
    m.value = value;
    queue_.push_back(m);
}

// Registers a pack, or updates its existing messenger in place so that a running range search
// survives. Returns false only when no messenger is free, in which case the pack is left
// untouched.
bool RangeSearchManager::SetSpherePackListener(SpherePack& pack,
                                               E3D_SpherePackMessageInterface* listener,
                                               uint32_t flags, uint32_t searchMask,
                                               uint32_t categoryMask) {
    SearchMessenger* m = pack.messenger;
    const uint32_t oldFlags = m != nullptr ? m->listenerFlags : 0;
    if (m != nullptr) {
        m->spherePack = &pack;
        m->listener = listener;
        m->listenerFlags = flags;
        m->searchMask = searchMask;
        m->categoryMask = categoryMask;
    } else {
        m = messengers_->Take();
        if (m == nullptr) {
            return false;
        }
        if (listener != nullptr) {
            listener->messenger = m;
        }
        pack.messenger = m;
        m->spherePack = &pack;
        m->listener = listener;
        m->listenerFlags = flags;
        m->searchMask = searchMask;
        m->categoryMask = categoryMask;
        m->reference = nullptr;
        m->rangeSearch = nullptr;
        SpherePackInfo info;
        SpherePackFactory::FillInfo(pack, info);
        // Announces the new pack to holders of a reference whose search mask shares a bit with its
        // category. If this pack also asks for new objects, the full round further down announces
        // it to them again, so receivers must tolerate repeats.
        for (SearchMessengerReference* r = references_->newest; r != nullptr; r = r->next) {
            if ((categoryMask & r->messenger->searchMask) != 0) {
                Queue(r->messenger, searchcode::kNewObject, &info, 0);
            }
        }
    }
    // Only a listener that starts asking takes a reference and hears of every
    // object again; one that asked before keeps what it has (none when the
    // references had run out), so a repeated registration floods no one.
    const bool had = (oldFlags & listenflag::kNewObjects) != 0;
    if ((flags & listenflag::kNewObjects) != 0 && !had) {
        SearchMessengerReference* r = references_->Take();
        if (r != nullptr) {
            r->messenger = m;
            m->reference = r;
        }
        // Every listener that asked hears of every object again.
        for (SearchMessenger* other = messengers_->newest; other != nullptr; other = other->next) {
            SpherePackInfo info;
            SpherePackFactory::FillInfo(*other->spherePack, info);
            for (SearchMessengerReference* ref = references_->newest; ref != nullptr;
                 ref = ref->next) {
                if ((other->categoryMask & ref->messenger->searchMask) != 0) {
                    Queue(ref->messenger, searchcode::kNewObject, &info, 0);
                }
            }
        }
    } else if ((flags & listenflag::kNewObjects) == 0 && m->reference != nullptr) {
        references_->Give(m->reference);
        m->reference = nullptr;
    }
    return true;
}

// The pool is chosen by the search's own kind, so kind must not change between Take and this call,
// or the record would land in the wrong pool's free list.
void RangeSearchManager::GiveSearch(RangeSearch* search) {
    search->count = 0;
    PoolOf(search->kind).Give(search);
}

bool RangeSearchManager::SetSpherePackRangeSearch(SpherePack& pack, uint32_t searchMask,
                                                  float radius, int32_t kind) {
    SearchMessenger* m = pack.messenger;
    if (m == nullptr) {
        return false;
    }
    // The old search goes back before the new request is checked, which lets its record be reused
    // when the pool is full. It also means that a bad kind leaves the pack with no search at all.
    // A mask of zero is the way to cancel.
    if (m->rangeSearch != nullptr) {
        GiveSearch(m->rangeSearch);
        m->rangeSearch = nullptr;
    }
    if (searchMask == 0) {
        return true;
    }
    if (kind != 1 && kind != 2) {
        return false;
    }
    RangeSearch* search = PoolOf(kind).Take();
    if (search == nullptr) {
        return false;
    }
    search->spherePack = &pack;
    search->searchMask = searchMask;
    search->radius = radius;
    search->messenger = m;
    search->kind = kind;
    search->origin = pack.centre;
    search->count = 0;
    m->rangeSearch = search;
    return true;
}

// With no filter the pointer leads straight into the search's results and is non-null even when
// count is 0. With a filter it leads into the shared filtered_ buffer, which the next filtered
// call overwrites. Entries may have a null spherePack if that object was forgotten since the
// search last ran.
const SpherePackInfo* RangeSearchManager::GetInRange(const SpherePack& pack, uint32_t filter,
                                                     int32_t& count) {
    count = 0;
    if (pack.messenger == nullptr || pack.messenger->rangeSearch == nullptr) {
        return nullptr;
    }
    RangeSearch& search = *pack.messenger->rangeSearch;
    if (filter == 0) {
        count = search.count;
        return search.results;
    }
    filtered_.clear();
    for (int32_t i = 0; i < search.count; ++i) {
        if ((search.results[i].categoryMask & filter) != 0) {
            filtered_.push_back(search.results[i]);
        }
    }
    count = static_cast<int32_t>(filtered_.size());
    return filtered_.empty() ? nullptr : filtered_.data();
}

// A message whose messenger was cleared by ForgetSpherePack is dropped here. One whose subject was
// forgotten still goes out with a null info, so Receive must handle null for codes that normally
// carry one.
void RangeSearchManager::Deliver(const SearchMessage& message) {
    if (message.messenger == nullptr || message.messenger->listener == nullptr) {
        return;
    }
    message.messenger->listener->Receive(
        message.code, message.info.spherePack != nullptr ? &message.info : nullptr, message.value);
}

// Rebuilding comes before the searches so that they see the fresh tree. What they queue waits for
// the next update, because delivery has already happened.
void RangeSearchManager::Update(float dt) {
    if (monitor_ != nullptr) {
        monitor_->StartCounter(perfcounter::kSearch);
    }
    // Listeners may register or release from a delivery: take the list first.
    std::vector<SearchMessage> now;
    now.swap(immediate_);
    for (const SearchMessage& m : now) {
        Deliver(m);
    }
    // Spreads bursts over several updates: 100 waiting messages go out as 32, 32, 32 and 4 if none
    // are added. The message is copied and popped before delivery, so a listener may change the
    // queue meanwhile.
    for (int32_t i = 0; i < kMessagesPerUpdate && !queue_.empty(); ++i) {
        const SearchMessage m = queue_.front();
        queue_.pop_front();
        Deliver(m);
    }
    timer_ += dt;
    if (timer_ >= 1.0f) {
        timer_ = 0.0f;
        Rebuild();
    }
    RunKind(*kind1_, 2);
    RunKind(*kind2_, 8);
    if (monitor_ != nullptr) {
        monitor_->StopCounter(perfcounter::kSearch);
    }
}

// A null cursor means the lap is over, and the next step restarts at the newest search and ends
// the call, so no search runs twice in one update. With searches A, B, C and a limit of 8, the
// first update runs A, and later ones run B, C, A.
void RangeSearchManager::RunKind(SearchPool<RangeSearch>& pool, int32_t perUpdate) {
    for (int32_t i = 0; i < perUpdate; ++i) {
        RangeSearch* search = pool.cursor;
        const bool restart = search == nullptr;
        if (restart) {
            search = pool.newest;
        }
        if (search == nullptr) {
            return;
        }
        pool.cursor = search->next;
        Run(*search);
        if (restart) {
            return;
        }
    }
}

// nodes_, bodies_ and treePacks_ are filled in step, so one index names the same pack in all
// three. Positions and masks are captured here and stay frozen until the next rebuild. Each
// collected pack must have a messenger, as its category mask is read from it.
void RangeSearchManager::Rebuild() {
    nodes_.clear();
    bodies_.clear();
    treePacks_.clear();
    tree_.SetRoot(nullptr);
    if (factory_ == nullptr) {
        return;
    }
    std::vector<SpherePack*> packs(kTreeItems);
    int32_t n = factory_->CollectSearchable(packs.data(), kTreeItems);
    nodes_.reserve(static_cast<size_t>(n));
    bodies_.reserve(static_cast<size_t>(n));
    treePacks_.reserve(static_cast<size_t>(n));
    CRandom& random = CRandom::Global();
    // Random insertion order keeps the tree balanced without sorting.
    while (n > 0) {
        // The unsigned remainder stays within 0 to n - 1 even for a negative random number. The
        // last unused pack then fills the gap: with n = 4 and pick = 1, slot 3 moves to slot 1 and
        // n becomes 3, so no pack is drawn twice.
        const int32_t pick =
            static_cast<int32_t>(static_cast<uint32_t>(random.Next()) % static_cast<uint32_t>(n));
        SpherePack* pack = packs[static_cast<size_t>(pick)];
        packs[static_cast<size_t>(pick)] = packs[static_cast<size_t>(n - 1)];
        --n;
        bodies_.push_back({pack->centre, pack->radius, 0, pack->messenger->categoryMask});
        treePacks_.push_back(pack);
        nodes_.push_back({nullptr, pack->centre.x, pack->centre.y, nullptr, nullptr});
    }
    // Linking waits until the vectors are full, because the tree holds raw pointers into nodes_
    // and bodies_ that growth would invalidate.
    for (size_t i = 0; i < nodes_.size(); ++i) {
        nodes_[i].object = &bodies_[i];
        if (i == 0) {
            continue;
        }
        SpherePackSearchNode* node = &nodes_[0];
        for (int depth = 0;; ++depth) {
            const bool onX = depth % 2 == 0;
            const float nodeValue = onX ? node->splitX : node->splitY;
            const float itemValue = onX ? nodes_[i].splitX : nodes_[i].splitY;
            // Levels alternate between x and y, starting with x at the root, and ties go low.
            // Under a root at (5, 5), an item at (5, 9) goes to the low side; if a node at (3, 4)
            // sits there, y decides and 9 sends it high. The reference lets the empty link be
            // filled in directly.
            SpherePackSearchNode*& child = nodeValue >= itemValue ? node->low : node->high;
            if (child == nullptr) {
                child = &nodes_[i];
                break;
            }
            node = child;
        }
    }
    if (!nodes_.empty()) {
        tree_.SetRoot(&nodes_[0]);
    }
}

// Matches against the captured positions but fills the output from the live packs, so a returned
// pack may have moved since the rebuild. The output needs room for max entries.
int32_t RangeSearchManager::FindInRadius(const Vector3d& point, float radius, uint32_t mask,
                                         SpherePackInfo* out, int32_t max, bool flat) {
    std::vector<SpherePackResult> results(static_cast<size_t>(max > 0 ? max : 0));
    const int32_t n = tree_.FindInRadius(mask, point, radius, results.data(), max,
                                         flat ? SpherePackTree::kIgnoreHeight : 0u);
    int32_t written = 0;
    for (int32_t i = 0; i < n; ++i) {
        // The result points into bodies_, so its distance from the start is the index of its pack.
        // Forgotten packs are null and skipped, which is why fewer entries than n may be written.
        const size_t index =
            static_cast<size_t>(results[static_cast<size_t>(i)].object - bodies_.data());
        SpherePack* pack = treePacks_[index];
        if (pack != nullptr) {
            SpherePackFactory::FillInfo(*pack, out[written++]);
        }
    }
    return written;
}

// Searches around the pack's current centre, so the range follows a moving object, and compares
// the outcome with the previous results to find who entered or left.
void RangeSearchManager::Run(RangeSearch& search) {
    SpherePackInfo found[RangeSearch::kMaxResults];
    const int32_t n = FindInRadius(search.spherePack->centre, search.radius, search.searchMask,
                                   found, RangeSearch::kMaxResults, false);
    SearchMessenger* m = search.messenger;
    const bool enterLeave = (m->listenerFlags & listenflag::kEnterLeave) != 0;
    if (enterLeave && n > 0) {
        // A fresh stamp marks old results that are still present, matched by guid. With old guids
        // 7 and 9 and new ones 9 and 12, 9 gets stamped, 12 is queued as entered, and 7, lacking
        // the stamp, is queued as left.
        const uint32_t generation = ++generation_;
        for (int32_t i = 0; i < n; ++i) {
            bool known = false;
            for (int32_t j = 0; j < search.count; ++j) {
                if (search.results[j].guid == found[i].guid) {
                    search.results[j].stamp = generation;
                    known = true;
                    break;
                }
            }
            if (!known) {
                Queue(m, searchcode::kEntered, &found[i], 0);
            }
        }
        for (int32_t j = 0; j < search.count; ++j) {
            if (search.results[j].stamp != generation) {
                Queue(m, searchcode::kLeft, &search.results[j], 0);
            }
        }
    } else if (enterLeave) {
        for (int32_t j = 0; j < search.count; ++j) {
            if (search.results[j].spherePack != nullptr) {
                Queue(m, searchcode::kLeft, &search.results[j], 0);
            }
        }
    }
    // Replacing the old results has to come after the messages, which still read them. It happens
    // without the enter and leave flag too, because GetInRange serves from here.
    for (int32_t i = 0; i < n; ++i) {
        search.results[i] = found[i];
    }
    search.count = n;
}

// Removes all ties to a pack, whose own messenger must be the one passed in. A null messenger
// means it was never registered and there is nothing to undo.
void RangeSearchManager::ForgetSpherePack(SearchMessenger* messenger, SpherePack& pack) {
    if (messenger == nullptr) {
        return;
    }
    for (size_t i = 0; i < treePacks_.size(); ++i) {
        if (treePacks_[i] == &pack) {
            treePacks_[i] = nullptr;
            // The node itself stays in place, since other nodes hang below it; it merely loses its
            // object until the next rebuild.
            nodes_[i].object = nullptr;
        }
    }
    const int32_t guid = pack.guid;
    // Blanks the pointers but keeps the entry and its guid, so indexes and count stay valid for
    // whoever reads the results.
    auto clearIn = [&](SearchMessenger& owner, bool announce) {
        RangeSearch* s = owner.rangeSearch;
        if (s == nullptr) {
            return;
        }
        for (int32_t i = 0; i < s->count; ++i) {
            if (s->results[i].guid == guid) {
                s->results[i].spherePack = nullptr;
                s->results[i].meshSequence = nullptr;
                if (announce && (owner.listenerFlags & listenflag::kEnterLeave) != 0) {
                    Queue(&owner, searchcode::kRemovedFromResults, nullptr, guid);
                }
            }
        }
    };
    if (messenger->rangeSearch != nullptr) {
        clearIn(*messenger, true);
        GiveSearch(messenger->rangeSearch);
        messenger->rangeSearch = nullptr;
    }
    for (SearchMessengerReference* r = references_->newest; r != nullptr;) {
        // Read ahead of time, because Give reuses the next link for the free list.
        SearchMessengerReference* next = r->next;
        if (r->messenger == messenger) {
            references_->Give(r);
        } else if ((r->messenger->searchMask & messenger->categoryMask) != 0) {
            // The removal goes into the immediate list, past the 32 per update limit, and names
            // the object by guid since the pack may be gone by then.
            SearchMessage m;
            m.messenger = r->messenger;
            m.code = searchcode::kObjectRemoved;
            m.value = guid;
            immediate_.push_back(m);
        }
        r = next;
    }
    messenger->reference = nullptr;
    for (SearchMessenger* other = messengers_->newest; other != nullptr;) {
        SearchMessenger* next = other->next;
        if (other != messenger) {
            clearIn(*other, true);
        }
        other = next;
    }
    messengers_->Give(messenger);
    // A listener can serve several packs, so its back pointer is cleared only if it still names
    // this messenger. Reading the record after Give is fine, as its storage stays constructed.
    if (messenger->listener != nullptr && messenger->listener->messenger == messenger) {
        messenger->listener->messenger = nullptr;
    }
    messenger->listener = nullptr;
    messenger->spherePack = nullptr;
    pack.messenger = nullptr;
    // Must follow the steps above, which may queue messages to this very messenger. Entries are
    // blanked rather than erased, and Deliver sorts them out.
    for (SearchMessage& m : queue_) {
        if (m.messenger == messenger) {
            m.messenger = nullptr;
        }
        if (m.info.spherePack == &pack) {
            m.info.spherePack = nullptr;
        }
    }
}

// Afterwards the tree is empty, and it stays so until the timer or RequestRebuild brings the next
// rebuild. Packs have to register again.
void RangeSearchManager::Reset() {
    queue_.clear();
    immediate_.clear();
    // Has to run before the pool is reset, since that drops the list by which the packs are
    // reached.
    for (SearchMessenger* m = messengers_->newest; m != nullptr; m = m->next) {
        if (m->spherePack != nullptr) {
            m->spherePack->messenger = nullptr;
        }
    }
    messengers_->Reset();
    references_->Reset();
    kind1_->Reset();
    kind2_->Reset();
    nodes_.clear();
    bodies_.clear();
    treePacks_.clear();
    tree_.SetRoot(nullptr);
}

// The member templates are defined in this source file, so other sources can link against them
// just for the types instantiated here; a pool of a new type needs its own line.
template struct SearchPool<SearchMessenger>;
template struct SearchPool<SearchMessengerReference>;
template struct SearchPool<RangeSearch>;

}  // namespace engine3d
