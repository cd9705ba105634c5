/*
 * Joins and unlinks objects through the link each one carries, keeping the head and the count in
 * step.
 */
#include "knobjects/shared/registry/GameObjectTypeList.h"

#include "knobjects/shared/registry/GameObject.h"

GameObjectTypeList::const_iterator& GameObjectTypeList::const_iterator::operator++() {
    mObject = mObject->mTypeLink.next;
    return *this;
}

void GameObjectTypeList::PushFront(GameObject* object) {
    GameObjectTypeLink& link = object->mTypeLink;
    link.prev = nullptr;
    link.next = mHead;
    if (mHead != nullptr) {
        mHead->mTypeLink.prev = object;
    }
    mHead = object;
    ++mSize;
}

void GameObjectTypeList::Erase(GameObject* object) {
    GameObjectTypeLink& link = object->mTypeLink;
    // Without a previous object this one is the head, so the head moves on.
    if (link.prev != nullptr) {
        link.prev->mTypeLink.next = link.next;
    } else {
        mHead = link.next;
    }
    if (link.next != nullptr) {
        link.next->mTypeLink.prev = link.prev;
    }
    // Leaves no stale neighbours behind in the object.
    link = GameObjectTypeLink{};
    --mSize;
}
