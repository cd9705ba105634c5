#pragma once
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

// A vector that owns its elements but reads as a sequence of plain
// pointers: a class that owns its children says so in the member's type,
// while its loops and look-ups stay as short as over borrowed pointers.
// Slots may be empty (null), so an element can sit at a fixed index.
template <class T>
class OwningVector {
    using Storage = std::vector<std::unique_ptr<T>>;

public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        const_iterator() = default;
        explicit const_iterator(typename Storage::const_iterator it) : mIt(it) {}
        T* operator*() const { return mIt->get(); }
        const_iterator& operator++() {
            ++mIt;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++mIt;
            return before;
        }
        bool operator==(const const_iterator& other) const { return mIt == other.mIt; }
        bool operator!=(const const_iterator& other) const { return mIt != other.mIt; }

    private:
        typename Storage::const_iterator mIt;
    };
    using iterator = const_iterator;

    OwningVector() = default;
    // A vector of n empty slots.
    explicit OwningVector(size_t n) : mItems(n) {}
    OwningVector(const OwningVector&) = delete;
    OwningVector& operator=(const OwningVector&) = delete;
    OwningVector(OwningVector&&) noexcept = default;
    OwningVector& operator=(OwningVector&&) noexcept = default;

    const_iterator begin() const { return const_iterator(mItems.begin()); }
    const_iterator end() const { return const_iterator(mItems.end()); }
    size_t size() const { return mItems.size(); }
    bool empty() const { return mItems.empty(); }
    T* operator[](size_t n) const { return mItems[n].get(); }
    // Null for an index past the end (or an empty slot).
    T* at_or_null(size_t n) const { return n < mItems.size() ? mItems[n].get() : nullptr; }
    T* front() const { return mItems.front().get(); }
    T* back() const { return mItems.back().get(); }

    void push_back(std::unique_ptr<T> item) { mItems.push_back(std::move(item)); }
    // Grows with empty slots; shrinking destroys the elements cut off.
    void resize(size_t n) { mItems.resize(n); }
    // Puts the element into slot n, which must exist; the previous one is
    // destroyed.
    void reset(size_t n, std::unique_ptr<T> item) { mItems[n] = std::move(item); }
    void swap(size_t a, size_t b) { std::swap(mItems[a], mItems[b]); }
    // Gives up the element at n (the slot stays, empty) without destroying it.
    std::unique_ptr<T> release(size_t n) { return std::move(mItems[n]); }
    // Removes the slot holding the element without destroying the element;
    // null when it is not held here.
    std::unique_ptr<T> extract(const T* item) {
        for (auto it = mItems.begin(); it != mItems.end(); ++it) {
            if (it->get() == item) {
                std::unique_ptr<T> out = std::move(*it);
                mItems.erase(it);
                return out;
            }
        }
        return nullptr;
    }
    // Destroys every element the predicate (given a T*) picks; the others
    // keep their order.
    template <class Pred>
    void erase_if(Pred pred) {
        auto kept = mItems.begin();
        for (auto& item : mItems) {
            if (pred(item.get())) {
                std::unique_ptr<T> doomed = std::move(item);
            } else {
                *kept++ = std::move(item);
            }
        }
        mItems.erase(kept, mItems.end());
    }
    // Destroys the elements in order, each slot emptied before its element
    // is destroyed, so a destructor that looks back at the vector sees no
    // dangling entry; then empties the vector.
    void clear() {
        for (auto& item : mItems) {
            std::unique_ptr<T> doomed = std::move(item);
        }
        mItems.clear();
    }
    ~OwningVector() { clear(); }

private:
    Storage mItems;
};
