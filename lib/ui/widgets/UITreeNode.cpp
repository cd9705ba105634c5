#include "ui/widgets/UITreeNode.h"

#include <utility>

UITreeNode::UITreeNode(UITreeNode* parent, std::u16string label)
    : mLabel(std::move(label)), mParent(parent) {}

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
    : mVisibleOnly(visibleOnly) {
    if (start != nullptr) {
        mPending.push_back(start);
    }
}

UITreeNode* UITreeNodeIterator::Next() {
    if (mPending.empty()) {
        return nullptr;
    }
    UITreeNode* node = mPending.back();
    mPending.pop_back();
    mCurrent = mNext;
    ++mNext;
    if (!mVisibleOnly || node->IsExpanded()) {
        const auto& children = node->GetChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            mPending.push_back(it->get());
        }
    } else {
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
    return mCurrent == from + n ? node : nullptr;
}
