/*
 * Keeps live effects in one node array threaded by a used and a free chain, so taking and freeing
 * nodes allocates nothing. Rebuild resets the whole array, so node pointers handed out before it
 * must not be used afterwards.
 */
#include "game_engine/effects/EffectTierList.h"

namespace engine3d {

void EffectTierList::Rebuild(uint32_t capacity) {
    nodes_.assign(capacity, Node());
    capacity_ = capacity;
    used_ = cursor_ = nullptr;
    free_ = capacity > 0 ? &nodes_[0] : nullptr;
    for (uint32_t i = 0; i < capacity; ++i) {
        nodes_[i].list = this;
        nodes_[i].next = i + 1 < capacity ? &nodes_[i + 1] : nullptr;
    }
    usedCount_ = 0;
    highest_ = 0;
}

EffectTierList::Node* EffectTierList::TakeFree() {
    Node* node = free_;
    if (node == nullptr) {
        return nullptr;
    }
    free_ = node->next;
    node->previous = nullptr;
    node->next = used_;
    if (used_ != nullptr) {
        used_->previous = node;
    }
    used_ = node;
    ++usedCount_;
    if (usedCount_ > highest_) {
        highest_ = usedCount_;
    }
    return node;
}

void EffectTierList::Free(Node* node) {
    // VisitUsed has already moved the cursor past the visited node; this covers a visit that frees
    // the following node.
    if (cursor_ == node) {
        cursor_ = node->next;
    }
    if (node->previous != nullptr) {
        node->previous->next = node->next;
    } else {
        used_ = node->next;
    }
    if (node->next != nullptr) {
        node->next->previous = node->previous;
    }
    node->effect = nullptr;
    node->previous = nullptr;
    node->next = free_;
    free_ = node;
    --usedCount_;
}

}  // namespace engine3d
