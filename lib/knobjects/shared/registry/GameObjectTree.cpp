// Parent and child slots, controllers and the links an object keeps to others.
#include <algorithm>

#include "core/GameClock.h"
#include "core/diagnostics/DebugLog.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"

// Tests only whether the slot is free; one past the end of the table counts as free because
// PlaceChild grows the table. AddChild does not ask this and evicts the occupant instead.
bool GameObject::CanAddChild(GameObject* candidate, uint32_t slot) const {
    (void)candidate;
    if (slot < mSlots.size() && mSlots[slot] != nullptr) {
        return false;
    }
    // Inventory grids are answered by the classes that have one.
    return true;
}

// Writes the child into the slot, evicting another occupant if needed. The child's parent fields
// and its share of mChildCount are left to the callers, AddChild and ChangeChildSlotIndex.
void GameObject::PlaceChild(GameObject* child, uint32_t slot, const char* method) {
    // With 2 slots and slot 5, the table grows to 6 entries and slots 2 to 5 start out null.
    if (mSlots.size() <= slot) {
        mSlots.resize(static_cast<size_t>(slot) + 1, nullptr);
    }
    GameObject* existing = mSlots[slot];
    if (existing != nullptr && existing != child) {
        UnexpectedExistingChildMessage message(this, existing, slot);
        Deliver(message);
        // Handlers of the message may have moved the occupant or changed the table, so the slot is
        // read again.
        existing = slot < mSlots.size() ? mSlots[slot] : nullptr;
        if (existing != nullptr && existing != child) {
            klog::Error(
                "GameObject", method,
                "Trying to add object %d of class '%s' in slot index %d, existing object %d of "
                "class '%s'",
                static_cast<int>(child->mGuid), child->mClassName.c_str(), static_cast<int>(slot),
                static_cast<int>(existing->mGuid), existing->mClassName.c_str());
            // The occupant leaves the slot properly, so that it does not keep
            // a parent that no longer holds it.
            RemoveChild(existing);
        }
        // RemoveChild delivers messages too; if a handler cleared the table, the write below would
        // land past its end.
        if (mSlots.size() <= slot) {
            mSlots.resize(static_cast<size_t>(slot) + 1, nullptr);
        }
    }
    mSlots[slot] = child;
}

void GameObject::AddChild(GameObject* child, uint32_t slot) {
    if (child == nullptr) {
        return;
    }
    // IsDescendantOf counts the object itself, so adding an object to itself is refused too.
    // Testing before the child leaves its old parent means that a refusal changes nothing.
    if (IsDescendantOf(child)) {
        klog::Error(
            "GameObject", "AddChild",
            "Refusing to add object %d of class '%s' to its own descendant %d of class '%s'",
            static_cast<int>(child->mGuid), child->mClassName.c_str(), static_cast<int>(mGuid),
            mClassName.c_str());
        return;
    }
    if (child->mParent != nullptr && (child->mParent != this || child->mSlotIndex != slot)) {
        // The child passes straight to this object: it is loose only for
        // the moment between the two parents.
        child->mChangingParent = true;
        child->mParent->RemoveChild(child);
        child->mChangingParent = false;
    }
    // Must be read before PlaceChild fills the slot. Adding a child again in place leaves the
    // count alone; when B replaces A, RemoveChild counts A down and B is counted up here.
    bool alreadyThere = slot < mSlots.size() && mSlots[slot] == child;
    PlaceChild(child, slot, "AddChild");
    // Through the child's own SetParent: carried objects and linked devices
    // react to their new parent there.
    child->SetParent(this, slot);
    child->SetController(this);
    if (!alreadyThere) {
        ++mChildCount;
    }
    GameObjectChildAddedMessage message(this, child, slot);
    Deliver(message);
}

void GameObject::ChangeChildSlotIndex(GameObject* child, uint32_t slot) {
    if (child == nullptr || child->mParent != this) {
        return;
    }
    uint32_t oldSlot = child->mSlotIndex;
    if (oldSlot == slot) {
        return;
    }
    // The old slot is counted down first to balance the count up after PlaceChild: 3 children stay
    // 3 after a move to an empty slot.
    if (oldSlot < mSlots.size() && mSlots[oldSlot] == child) {
        mSlots[oldSlot] = nullptr;
        --mChildCount;
    }
    PlaceChild(child, slot, "ChangeChildSlotIndex");
    ++mChildCount;
    child->SetParent(this, slot);
    child->SetController(this);
    GameObjectChildSlotChangedMessage slotChanged(child, oldSlot, slot);
    child->Deliver(slotChanged);
    GameObjectChildMovedMessage moved(this, child, oldSlot, slot);
    Deliver(moved);
}

void GameObject::RemoveChild(GameObject* child) {
    if (child == nullptr) {
        return;
    }
    uint32_t slot = child->mSlotIndex;
    // The child's own mSlotIndex says where to look, without a search. On a mismatch the call is
    // logged and changes nothing.
    if (slot >= mSlots.size() || mSlots[slot] != child) {
        klog::Debug("GameObject", "RemoveChild",
                    "GameObject::RemoveChild() --> ChildToRemove GameObjectClassName = \"%s\", "
                    "ParentSlotIndex = %d",
                    child->mClassName.c_str(), static_cast<int>(slot));
        // The dated debug log keeps the line across a crash.
        DebugLog(
            "GameObject::RemoveChild() --> ChildToRemove GameObjectClassName = \"%s\", "
            "ParentSlotIndex = %d",
            child->mClassName.c_str(), static_cast<int>(slot));
        return;
    }
    child->AssignFlag(kFlagBeingRemoved, true);
    GameObjectChildRemovedMessage message(this, child, slot);
    // Handlers run while the child still has its slot, parent and controller. They may change
    // these, so each later step tests its own condition again.
    Deliver(message);
    if (child->mController == this) {
        child->SetController(nullptr);
    }
    if (slot < mSlots.size() && mSlots[slot] == child) {
        mSlots[slot] = nullptr;
        --mChildCount;
    }
    if (child->mParent == this) {
        child->SetParent(nullptr, 0);
    }
    child->AssignFlag(kFlagBeingRemoved, false);
}

void GameObject::RemoveAllChildren() {
    // The size is read afresh on each pass because handlers reached through RemoveChild may resize
    // the table.
    for (size_t i = 0; i < mSlots.size(); ++i) {
        if (mSlots[i] != nullptr) {
            RemoveChild(mSlots[i]);
        }
    }
    mSlots.clear();
    mChildCount = 0;
}

// Changes only this object's side of the link; the parent's slot table is kept by PlaceChild and
// RemoveChild. An object is also refused as its own parent.
bool GameObject::SetParent(GameObject* parent, uint32_t slot) {
    if (parent != nullptr && parent->IsDescendantOf(this)) {
        klog::Error(
            "GameObject", "SetParent",
            "Refusing parent %d of class '%s' for object %d of class '%s': it would form a loop",
            static_cast<int>(parent->mGuid), parent->mClassName.c_str(), static_cast<int>(mGuid),
            mClassName.c_str());
        return false;
    }
    return SetParentUnchecked(parent, slot);
}

bool GameObject::SetParentUnchecked(GameObject* parent, uint32_t slot) {
    GameObject* oldParent = mParent;
    uint32_t oldSlot = mSlotIndex;
    mParent = parent;
    mSlotIndex = slot;
    // Setting the same parent and slot again sends no message.
    if (oldParent == parent && oldSlot == slot) {
        return true;
    }
    // Only becoming loose stamps the time, and that includes the moment between two parents in
    // AddChild.
    if (parent == nullptr) {
        mLastChangeTime = GameClock::Get()->now;
    }
    GameObjectParentChangedMessage message(this, oldParent, oldSlot, parent, slot);
    Deliver(message);
    return true;
}

GameObject* GameObject::GetRootParent() {
    GameObject* object = this;
    // The walk has no step limit: it relies on the parent chain being free of loops, which
    // SetParent checks.
    while (object->mParent != nullptr) {
        object = object->mParent;
    }
    return object;
}

bool GameObject::IsDescendantOf(const GameObject* object) const {
    for (const GameObject* step = this; step != nullptr; step = step->mParent) {
        if (step == object) {
            return true;
        }
    }
    return false;
}

void GameObject::RemoveFromParent() {
    if (mParent != nullptr) {
        mParent->RemoveChild(this);
    }
}

// The index is a slot number, not a position among the children, so null can come back between two
// occupied slots.
GameObject* GameObject::GetChildAt(uint32_t index) const {
    return index < mSlots.size() ? mSlots[index] : nullptr;
}

// If A and B control each other, A's walk starts at B, steps to A and stops, because A's
// controller is where it began; A is its own root. The step cap ends walks caught in a loop
// further up that never returns to the start.
GameObject* GameObject::GetRootController() {
    GameObject* object = mController;
    if (object == nullptr) {
        return nullptr;
    }
    // A controller loop is possible (it is logged, not refused): stop when
    // the walk comes round.
    for (int32_t steps = 0;
         object->mController != nullptr && object->mController != mController && steps < 64;
         ++steps) {
        object = object->mController;
    }
    return object;
}

bool GameObject::IsControlledBy(const GameObject* object) const {
    const GameObject* step = mController;
    // Stopping at this object means that it never counts as controlled by itself, even in a loop.
    for (int32_t steps = 0; step != nullptr && step != this && steps <= 64; ++steps) {
        if (step == object) {
            return true;
        }
        step = step->mController;
    }
    return false;
}

void GameObject::SetController(GameObject* controller) {
    // Only logged; the assignment below still goes ahead.
    if (controller == this) {
        klog::Error("GameObject", "SetController", "Controller set to self.  Object is %d (%s)",
                    static_cast<int>(mGuid), mClassName.c_str());
    }
    GameObject* old = mController;
    // mControlled is the reverse of mController, so the old controller's list must drop this
    // object before the pointer is overwritten.
    if (old != nullptr) {
        std::erase(old->mControlled, this);
    }
    mController = controller;
    if (controller != nullptr &&
        std::find(controller->mControlled.begin(), controller->mControlled.end(), this) ==
            controller->mControlled.end()) {
        controller->mControlled.push_back(this);
    }
    // Report a loop once; the change stands.
    std::vector<GameObject*> chain;
    // If B is controlled by A and A is now given B, the chain collects B, then meets A and logs
    // the loop with B as entry 1.
    for (GameObject* step = mController; step != nullptr && chain.size() <= 64;
         step = step->mController) {
        if (step == this) {
            klog::Error("GameObject", "SetController",
                        "Loop formed in controller relationship.  Object is %d (%s)",
                        static_cast<int>(mGuid), mClassName.c_str());
            for (size_t i = 0; i < chain.size(); ++i) {
                klog::Error("GameObject", "SetController", "\t%d. Object is %d (%s)",
                            static_cast<int>(i + 1), static_cast<int>(chain[i]->mGuid),
                            chain[i]->mClassName.c_str());
            }
            break;
        }
        if (std::find(chain.begin(), chain.end(), step) != chain.end()) {
            break;  // a loop further up that does not include this object
        }
        chain.push_back(step);
    }
    GameObjectControllerChangedMessage message(this, old);
    Deliver(message);
}

void GameObject::ReleaseControlledObjects() {
    // SetController takes the object off this list, so the list shrinks until it is empty. No
    // iterator is held across the call, since its message may change the list.
    while (!mControlled.empty()) {
        GameObject* first = mControlled.front();
        // SetController would take such an entry off another controller's list, not this one, and
        // the loop would never end.
        if (first->mController != this) {
            mControlled.erase(mControlled.begin());
            continue;
        }
        first->SetController(nullptr);
    }
}

// Moves this object's observer registration for one message code from the old object to the new;
// either may be null.
void GameObject::WatchLink(GameObject* oldObject, GameObject* newObject, uint32_t code) {
    if (oldObject != nullptr) {
        oldObject->RemoveObserver(this, code);
    }
    if (newObject != nullptr) {
        newObject->AddObserver(this, code);
    }
}

void GameObject::SetOwner(GameObject* owner) {
    if (owner == mOwner) {
        return;
    }
    GameObject* old = mOwner;
    WatchLink(old, owner, GameObject_Deleting);
    mOwner = owner;
    // Sent after the owner is stored, so handlers that read it find the new one.
    GameObjectOwnerChangedMessage message(this, old, owner);
    Deliver(message);
}

void GameObject::SetTarget(GameObject* target, bool force) {
    GameObject* old = mTarget;
    if (old != target) {
        WatchLink(old, target, GameObject_Deleting);
        WatchLink(old, target, GameObject_Destroyed);
        mTarget = target;
    }
    // Forcing repeats the message for an unchanged target, with old and new equal, but leaves the
    // observers as they are.
    if (force || old != target) {
        GameObjectTargetChanging message(this, old, target);
        Deliver(message);
    }
}

void GameObject::SetDestroyedBy(GameObject* object) {
    if (object != mDestroyedBy) {
        WatchLink(mDestroyedBy, object, GameObject_Deleting);
        mDestroyedBy = object;
    }
}

void GameObject::SetDestroyedWith(GameObject* object) {
    if (object != mDestroyedWith) {
        WatchLink(mDestroyedWith, object, GameObject_Deleting);
        mDestroyedWith = object;
    }
}

void GameObject::SetDestroyInfo(GameObject* first, GameObject* second, uint32_t value1,
                                uint32_t value2) {
    SetDestroyedBy(first);
    SetDestroyedWith(second);
    mDestroyInfo = {value1, value2};
}
