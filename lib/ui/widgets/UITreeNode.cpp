/*
 * Builds the tree of rows and walks it in pre-order with an explicit stack. Next hands out the
 * start node once, then descends through the frames; Begin consumes that first step and shifts the
 * counters back, so it must come before any row number is read.
 */
#include "ui/widgets/UITreeNode.h"

#include <utility>

UITreeNode::UITreeNode(UITreeNode* parent, std::u16string label)
    : mLabel(std::move(label)), mParent(parent) {}

// Children are held by pointer, so the returned reference stays valid when later siblings make the
// vector grow.
UITreeNode& UITreeNode::AddChild(std::u16string label) {
    return *mChildren.emplace_back(std::make_unique<UITreeNode>(this, std::move(label)));
}

int32_t UITreeNode::CountDescendants() const {
    int32_t count = 0;
    for (const auto& child : mChildren) {
        count += 1 + child->CountDescendants();
    }
    return count;
}

int32_t UITreeNode::CountVisibleDescendants() const {
    int32_t count = 0;
    for (const auto& child : mChildren) {
        count += 1 + (child->mExpanded ? child->CountVisibleDescendants() : 0);
    }
    return count;
}

int32_t UITreeNode::GetDepth() const {
    return mParent == nullptr ? 1 : mParent->GetDepth() + 1;
}

UITreeNodeIterator::UITreeNodeIterator(UITreeNode* start, bool visibleOnly)
    : mStart(start), mVisibleOnly(visibleOnly) {}

UITreeNode* UITreeNodeIterator::Next() {
    UITreeNode* node = std::exchange(mStart, nullptr);
    while (node == nullptr && !mFrames.empty()) {
        Frame& frame = mFrames.back();
        const auto& children = frame.node->GetChildren();
        if (frame.next < children.size()) {
            node = children[frame.next++].get();
        } else {
            mFrames.pop_back();
        }
    }
    if (node == nullptr) {
        return nullptr;
    }
    mCurrent = mNext;
    ++mNext;
    if (!mVisibleOnly || node->IsExpanded()) {
        if (!node->GetChildren().empty()) {
            mFrames.push_back(Frame{node, 0});
        }
    } else {
        // The collapsed node's whole subtree is skipped but counted: if it has row 2 and five
        // descendants, the next node gets row 8.
        mNext += node->CountDescendants();
    }
    return node;
}

UITreeNode* UITreeNodeIterator::Begin() {
    UITreeNode* start = Next();
    --mCurrent;
    --mNext;
    return start;
}

UITreeNode* UITreeNodeIterator::Advance(int32_t n) {
    if (n <= 0) {
        return nullptr;
    }
    const int32_t from = mCurrent;
    UITreeNode* node = nullptr;
    for (int32_t i = 0; i < n; ++i) {
        node = Next();
        if (node == nullptr) {
            return nullptr;
        }
    }
    // A jump over hidden rows makes the row number rise by more than n, which gives null.
    return mCurrent == from + n ? node : nullptr;
}
