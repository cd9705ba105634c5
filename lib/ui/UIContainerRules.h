#pragma once
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/UIBaseObject.h"

// Rules the containers (namespaces, pages, data sources) share.

// CanMoveChild over a child's position in a list of `count` (-1 when it is
// not there): the first child cannot move up or to the front, the last one
// (when not also the first) not down or to the back.
bool UICanMoveChildAt(int32_t index, int32_t count, int32_t code);

// Where MoveChild puts the child at `index` of `count`: one up, one down (the
// last child stays where it is), to the front or to the back; -1 for a code
// that is no move, and for the first child asked to go up or to the front.
int32_t UIMoveChildTarget(int32_t index, int32_t count, int32_t code);

// Takes the reference at `index` out of the list, closing the gap.
template <class T>
UIRef<T> UITakeEntry(std::vector<UIRef<T>>& list, int32_t index) {
    UIRef<T> held = std::move(list[static_cast<size_t>(index)]);
    list.erase(list.begin() + index);
    return held;
}

// Moves the reference at `from` to position `to` of the list.
template <class T>
void UIMoveEntry(std::vector<UIRef<T>>& list, int32_t from, int32_t to) {
    UIRef<T> held = UITakeEntry(list, from);
    list.insert(list.begin() + to, std::move(held));
}

// The position of `child` in the list; -1 when it is not there.
template <class T>
int32_t UIIndexOfEntry(const std::vector<UIRef<T>>& list, const UIBaseObject* child) {
    if (child == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].Get() == child) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// The entry at `index`; null when the index is negative or not below the count.
template <class T>
T* UIEntryAt(const std::vector<UIRef<T>>& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        return nullptr;
    }
    return list[static_cast<size_t>(index)].Get();
}

// The first entry of that name, or null.
template <class T>
T* UIFindNamedEntry(const std::vector<UIRef<T>>& list, std::string_view name) {
    for (const UIRef<T>& entry : list) {
        if (entry->NameEquals(name)) {
            return entry.Get();
        }
    }
    return nullptr;
}

// Relocalizes every entry, walking a copy: an entry may change the list.
template <class T>
void UIResetEntryStrings(const std::vector<UIRef<T>>& list) {
    const std::vector<UIRef<T>> entries = list;
    for (const UIRef<T>& entry : entries) {
        entry->ResetLocalizedStrings();
    }
}

// Lets every entry of an observing owner go without announcing anything:
// the owner stops observing it, unparents it and drops its reference.
template <class T, class Observer>
void UIDropObservedEntries(std::vector<UIRef<T>>& list, Observer* owner) {
    std::vector<UIRef<T>> entries = std::move(list);
    list.clear();
    for (UIRef<T>& entry : entries) {
        entry->RemoveObserver(owner);
        entry->SetParent(nullptr);
        entry.Reset();
    }
}

// The dotted-path lookup of GetChild: in pass k the candidate is the part of
// the path before its k-th '.', in the last pass the whole path; a child
// whose name has the candidate's length and equals it without regard to case
// resolves the rest behind that '.', so names that hold dots are found too.
// Children is any list of the container's own (raw pointers or references),
// so a lookup never copies the list.
inline UIBaseObject* UIChildPointer(UIBaseObject* child) {
    return child;
}
template <class T>
UIBaseObject* UIChildPointer(const UIRef<T>& child) {
    return child.Get();
}
template <class Children>
UIBaseObject* UIFindDottedChild(const Children& children, std::string_view path) {
    for (size_t dot = path.find('.');; dot = path.find('.', dot + 1)) {
        const bool last = dot == std::string_view::npos;
        const std::string_view candidate = last ? path : path.substr(0, dot);
        for (const auto& entry : children) {
            UIBaseObject* child = UIChildPointer(entry);
            if (!child->NameEqualsPrefix(candidate, candidate.size())) {
                continue;
            }
            if (last) {
                return child;
            }
            if (UIBaseObject* found = child->GetChild(path.substr(dot + 1))) {
                return found;
            }
        }
        if (last) {
            return nullptr;
        }
    }
}
