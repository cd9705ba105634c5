/*
 * Keeps reference-counted observers in one list per code, where an observer has at most one entry
 * and a repeated Add only raises its count.
 */
#include "knobjects/shared/registry/ObserverTable.h"

bool ObserverTable::Add(GameObjectObserver* observer, uint32_t code) {
    List& list = mLists[code];
    for (ObserverEntry& entry : list) {
        if (entry.observer == observer) {
            ++entry.refCount;
            return false;
        }
    }
    list.push_back(ObserverEntry{1, observer});
    return true;
}

int64_t ObserverTable::Remove(GameObjectObserver* observer, uint32_t code, bool whateverCount) {
    auto found = mLists.find(code);
    if (found == mLists.end()) {
        return -1;
    }
    List& list = found->second;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].observer != observer) {
            continue;
        }
        // After two Adds the first Remove lowers the count to 1 and answers -1; the second erases
        // the entry.
        if (!whateverCount && list[i].refCount > 1) {
            --list[i].refCount;
            return -1;
        }
        // Later entries move down one place, so a caller walking the list by index can adjust with
        // the returned index.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return static_cast<int64_t>(i);
    }
    return -1;
}

ObserverTable::List* ObserverTable::Find(uint32_t code) {
    auto found = mLists.find(code);
    return found == mLists.end() ? nullptr : &found->second;
}
