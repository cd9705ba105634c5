#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "knobjects/shared/registry/GameObjectObserver.h"

// Subscription lists by code, as kept by each object and by the manager for
// code-wide subscriptions.  An entry for a code stays once made, also when its
// list is empty: running dispatches hold on to the list.
class ObserverTable {
public:
    using List = std::vector<ObserverEntry>;

    // Adds one reference; true when the observer is new in the list.
    bool Add(GameObjectObserver* observer, uint32_t code);
    // Drops one reference (or the whole entry when `whateverCount`).  Returns
    // the index of the removed entry, or -1 when the entry stays or is absent.
    int64_t Remove(GameObjectObserver* observer, uint32_t code, bool whateverCount);
    List* Find(uint32_t code);
    const std::map<uint32_t, List>& GetLists() const { return mLists; }
    void Clear() { mLists.clear(); }

private:
    std::map<uint32_t, List> mLists;
};
