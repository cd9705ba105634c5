#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One row of a tree view (and the hidden root above the top-level rows).
// A node owns its children.
class UITreeNode {
public:
    explicit UITreeNode(UITreeNode* parent = nullptr, std::u16string label = {});
    // A new last child.
    UITreeNode& AddChild(std::u16string label);
    UITreeNode(const UITreeNode&) = delete;
    UITreeNode& operator=(const UITreeNode&) = delete;

    // All nodes below, expanded or not.
    int32_t CountDescendants() const;
    // The nodes below that show: a collapsed child's own subtree is hidden.
    int32_t CountVisibleDescendants() const;
    // 1 for the root; top-level rows have depth 2.
    int32_t GetDepth() const;

    const std::u16string& GetLabel() const { return mLabel; }
    bool IsExpanded() const { return mExpanded; }
    void SetExpanded(bool expanded) { mExpanded = expanded; }
    bool HasUnderline() const { return mUnderline; }
    void SetUnderline(bool underline) { mUnderline = underline; }
    UITreeNode* GetParent() const { return mParent; }
    const std::vector<std::unique_ptr<UITreeNode>>& GetChildren() const { return mChildren; }

private:
    std::u16string mLabel;
    bool mExpanded = false;
    bool mUnderline = false;
    UITreeNode* mParent;
    std::vector<std::unique_ptr<UITreeNode>> mChildren;
};

// A pre-order walk below a start node.  Row numbers count every node, so
// in visible-only mode a collapsed node's hidden rows keep their numbers
// and the walk jumps over them.
class UITreeNodeIterator {
public:
    UITreeNodeIterator(UITreeNode* start, bool visibleOnly);

    // The next node, or null at the end.
    UITreeNode* Next();
    // The start node itself; afterwards the first node below it is row 0.
    UITreeNode* Begin();
    // n steps; the node only when no hidden rows lay between, else null.
    UITreeNode* Advance(int32_t n);
    // The row number of the node Next returned last.
    int32_t GetRow() const { return mCurrent; }

private:
    // The nodes whose children the walk is in, each with the child it takes
    // next: the stack grows with the depth, not with the width of a level.
    struct Frame {
        const UITreeNode* node;
        size_t next;
    };

    UITreeNode* mStart;
    std::vector<Frame> mFrames;
    bool mVisibleOnly;
    int32_t mCurrent = -1;
    int32_t mNext = 0;
};
