/*
 * Keeps the elements in one array and threads them on an in-use and a free list through links
 * stored inside the elements. Take prefers a given-back element to an untouched one and pushes it
 * on the in-use list; Give unlinks it there and pushes it on the free list. Reset must run before
 * the first Take, because capacity is 0 until then.
 */
#include "core/memory/Pool.h"

#include <cstring>

#include "core/memory/MyMem.h"

Pool::Pool(MemCategory category, int32_t elementSize, uint32_t nextOffset, uint32_t prevOffset)
    : category_(category),
      elementSize_(elementSize),
      nextOffset_(nextOffset),
      prevOffset_(prevOffset) {}

uint32_t Pool::LinkOf(const void* element) const {
    if (element == nullptr) {
        return 0;
    }
    const auto offset = static_cast<size_t>(static_cast<const uint8_t*>(element) -
                                            static_cast<const uint8_t*>(elements));
    // Numbering from 1 leaves 0 for none: with 40-byte elements, offset 80 gives link 3, and
    // ElementOf(3) leads back to offset 80.
    return static_cast<uint32_t>(offset / static_cast<size_t>(elementSize_)) + 1;
}

void* Pool::ElementOf(uint32_t link) const {
    if (link == 0) {
        return nullptr;
    }
    return static_cast<uint8_t*>(elements) + static_cast<size_t>(link - 1) * elementSize_;
}

void* Pool::NextOf(const void* element) const {
    uint32_t link;
    std::memcpy(&link, static_cast<const uint8_t*>(element) + nextOffset_, 4);
    return ElementOf(link);
}

void* Pool::PrevOf(const void* element) const {
    uint32_t link;
    std::memcpy(&link, static_cast<const uint8_t*>(element) + prevOffset_, 4);
    return ElementOf(link);
}

void Pool::SetNext(void* element, const void* next) {
    const uint32_t link = LinkOf(next);
    std::memcpy(static_cast<uint8_t*>(element) + nextOffset_, &link, 4);
}

void Pool::SetPrev(void* element, const void* prev) {
    const uint32_t link = LinkOf(prev);
    std::memcpy(static_cast<uint8_t*>(element) + prevOffset_, &link, 4);
}

bool Pool::Owns(const void* element) const {
    const auto* p = static_cast<const uint8_t*>(element);
    const auto* base = static_cast<const uint8_t*>(elements);
    return elements != nullptr && p >= base &&
           p < base + static_cast<size_t>(capacity) * elementSize_ &&
           static_cast<size_t>(p - base) % static_cast<size_t>(elementSize_) == 0;
}

void Pool::DropArray() {
    if (elements == nullptr) {
        return;
    }
    MyMem& mem = *MyMem::Instance();
    const MyMem::BlockHeader* header = MyMem::HeaderOf(elements);
    mem.CheckTag(header);
    if (cleanUp_ != nullptr) {
        // Elements from touched_ on were never cleared, so the hook must not see them. It does see
        // elements on the free list, and has to cope with ones already given back.
        for (int32_t i = 0; i < touched_ && i < header->count; ++i) {
            cleanUp_(static_cast<uint8_t*>(elements) + static_cast<size_t>(i) * elementSize_);
        }
    }
    mem.Free(elements);
    elements = nullptr;
}

void Pool::Reset(int32_t newCapacity) {
    // The old array goes before the new one is allocated, so pointers from earlier takes end here.
    DropArray();
    capacity = newCapacity < 0 ? 0 : newCapacity;
    elements = MyMem::Instance()->Alloc(category_, elementSize_, capacity);
    touched_ = 0;
    freeHead = nullptr;
    usedHead = nullptr;
    free = capacity;
    cursor = nullptr;
    used = 0;
}

void* Pool::Take() {
    void* e = freeHead;
    if (e != nullptr) {
        // A recycled element keeps its old bytes apart from the links; only a first hand-out is
        // cleared.
        freeHead = NextOf(e);
    } else if (touched_ < capacity) {
        // First hand-out of an untouched element: it starts cleared.
        e = static_cast<uint8_t*>(elements) + static_cast<size_t>(touched_) * elementSize_;
        std::memset(e, 0, static_cast<size_t>(elementSize_));
        touched_ += 1;
    } else {
        return nullptr;
    }
    SetNext(e, usedHead);
    if (usedHead != nullptr) {
        SetPrev(usedHead, e);
    }
    SetPrev(e, nullptr);
    usedHead = e;
    CountTaken();
    return e;
}

void Pool::Give(void* e) {
    // Both neighbours are read first because the same link fields are reused for the free list
    // below.
    void* next = NextOf(e);
    void* prev = PrevOf(e);
    // Stepping the cursor on lets a walk continue when the element it would visit next is given
    // back.
    if (e == cursor) {
        cursor = next;
    }
    if (prev != nullptr) {
        SetNext(prev, next);
    } else {
        usedHead = next;
    }
    if (next != nullptr) {
        SetPrev(next, prev);
    }
    SetNext(e, freeHead);
    freeHead = e;
    SetPrev(e, nullptr);
    CountGiven();
}

void* Pool::Next() {
    if (usedHead == nullptr) {
        return nullptr;
    }
    void* e = cursor != nullptr ? cursor : usedHead;
    // After the last element the cursor is null and the following call starts again at usedHead: a
    // list of A and B answers A, B, A. A caller therefore ends its walk on a null cursor, not on a
    // null answer.
    cursor = NextOf(e);
    return e;
}

void Pool::Destroy() {
    DropArray();
}

void Pool::Report(const char* name, int64_t& usedTotal, int64_t& freeTotal,
                  int64_t& reservedTotal) const {
    ReportCounts("Pool", name, capacity, elementSize_, usedTotal, freeTotal, reservedTotal);
}
