#pragma once
#include <cstdint>
#include <vector>

namespace engine3d {

class Effect;

// A bounded list of live effects: a fixed array of nodes with a used chain
// (most recently added first) and a free chain. The visit cursor lets the
// node being visited be removed.
class EffectTierList {
public:
    struct Node {
        Node* next = nullptr;
        Node* previous = nullptr;
        Effect* effect = nullptr;
        EffectTierList* list = nullptr;
    };

    explicit EffectTierList(uint32_t capacity = 0) { Rebuild(capacity); }
    EffectTierList(const EffectTierList&) = delete;
    EffectTierList& operator=(const EffectTierList&) = delete;

    // Empties the list with a new capacity (the caller released its effects).
    void Rebuild(uint32_t capacity);
    // A free node moved to the head of the used chain; null when none is free.
    Node* TakeFree();
    // The node back to the free chain.
    void Free(Node* node);

    Node* GetUsedHead() const { return used_; }
    uint32_t GetUsedCount() const { return usedCount_; }
    uint32_t GetHighestUsed() const { return highest_; }
    uint32_t GetFreeCount() const { return capacity_ - usedCount_; }
    uint32_t GetCapacity() const { return capacity_; }

    // Visits the used nodes present now; `visit` may free the node it is given.
    template <class Visit>
    void VisitUsed(Visit visit) {
        uint32_t count = usedCount_;
        cursor_ = used_;
        while (count-- > 0 && cursor_ != nullptr) {
            Node* node = cursor_;
            cursor_ = node->next;
            visit(node);
        }
        cursor_ = nullptr;
    }

private:
    std::vector<Node> nodes_;
    Node* used_ = nullptr;
    Node* free_ = nullptr;
    Node* cursor_ = nullptr;
    uint32_t usedCount_ = 0;
    uint32_t highest_ = 0;
    uint32_t capacity_ = 0;
};

}  // namespace engine3d
