#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>

class GameObject;

// The links of an object inside its class id's list.  They live in the object
// itself, so joining and leaving the list allocate nothing and cost the same
// however many objects there are.
struct GameObjectTypeLink {
    GameObject* prev = nullptr;
    GameObject* next = nullptr;
};

// The registered objects of one class id, newest first: an intrusive doubly
// linked list over GameObjectTypeLink.  An object is in at most one list.
class GameObjectTypeList {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = GameObject*;
        using difference_type = std::ptrdiff_t;
        using pointer = GameObject* const*;
        using reference = GameObject* const&;

        const_iterator() = default;
        reference operator*() const { return mObject; }
        const_iterator& operator++();
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return mObject == other.mObject; }
        bool operator!=(const const_iterator& other) const { return mObject != other.mObject; }

    private:
        friend class GameObjectTypeList;
        explicit const_iterator(GameObject* object) : mObject(object) {}
        GameObject* mObject = nullptr;
    };

    GameObjectTypeList() = default;
    // The links belong to the objects: a copy would share them.
    GameObjectTypeList(const GameObjectTypeList&) = delete;
    GameObjectTypeList& operator=(const GameObjectTypeList&) = delete;

    void PushFront(GameObject* object);
    // The object must be in this list.
    void Erase(GameObject* object);

    GameObject* front() const { return mHead; }
    bool empty() const { return mHead == nullptr; }
    size_t size() const { return mSize; }
    const_iterator begin() const { return const_iterator(mHead); }
    const_iterator end() const { return const_iterator(); }

private:
    GameObject* mHead = nullptr;
    size_t mSize = 0;
};
