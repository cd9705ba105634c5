/*
 * Mirrors a tree of data source containers as rows, and turns mouse and key messages into
 * selection, expansion and scrolling. Rows are numbered over the whole tree, hidden ones included,
 * so expanding or collapsing never renumbers the selection; only positions on screen count visible
 * rows. Rebuilding replaces every node, after which the content size is computed again. Painting
 * and hit testing both walk the visible rows from the root, stepping past the root itself with
 * Begin.
 */
#include "ui/widgets/UITreeView.h"

#include <algorithm>

#include "ui/UICanvas.h"
#include "ui/UIDataSourceContainer.h"
#include "ui/styles/UIListStyle.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIReferenceProperty.h"
#include "ui/widgets/UIText.h"

UITreeView::UITreeView() = default;

UITreeView::~UITreeView() {
    // The container holds a plain pointer to this view as observer, so it has to be withdrawn
    // before the view goes away.
    if (mContainer) {
        mContainer->RemoveObserver(this);
    }
}

UIBaseObject* UITreeView::GetBound() const {
    return mContainer.Get();
}

// The cast is unchecked: the caller must pass a data source container or null.
void UITreeView::SetBound(UIBaseObject* object) {
    SetContainer(static_cast<UIDataSourceContainer*>(object));
}

void UITreeView::SetContainer(UIDataSourceContainer* container) {
    // The old container is left while mContainer still refers to it; after the Reset there would
    // be nothing to unregister from.
    if (mContainer) {
        mContainer->RemoveObserver(this);
    }
    mContainer.Reset(container);
    if (container != nullptr) {
        container->AddObserver(this);
    }
    RebuildNodes();
}

void UITreeView::RebuildNodes() {
    // Node pointers obtained earlier dangle from here on, and the expansion state goes with the
    // old nodes: new rows start collapsed.
    mRoot.reset();
    if (mContainer) {
        mRoot = std::make_unique<UITreeNode>();
        // A visible-only walk does not enter a collapsed start node, so without this no row would
        // ever show.
        mRoot->SetExpanded(true);
        BuildNodes(*mRoot, *mContainer);
    }
    Relayout();
}

void UITreeView::BuildNodes(UITreeNode& node, UIDataSourceContainer& container) {
    UIObjectList children;
    container.GetChildren(children);
    for (UIBaseObject* child : children) {
        // A child of another type is left out together with everything below it; the check also
        // makes the cast further down valid.
        if (!child->IsA(UITypeId::DataSourceContainer)) {
            continue;
        }
        std::u16string label;
        // An empty LocalText counts as missing and falls back to Text; with neither, the row stays
        // in the tree with an empty label.
        if (!child->GetProperty("LocalText", label) || label.empty()) {
            if (!child->GetProperty("Text", label)) {
                label.clear();
            }
        }
        UITreeNode& row = node.AddChild(std::move(label));
        BuildNodes(row, *static_cast<UIDataSourceContainer*>(child));
        bool underline = false;
        if (child->GetPropertyBoolean("Underline", underline)) {
            row.SetUnderline(underline);
        }
    }
}

void UITreeView::Relayout() {
    if (!mStyle) {
        return;
    }
    const int32_t rows = mRoot ? mRoot->CountVisibleDescendants() : 0;
    // Only the height depends on the rows: 12 visible rows at a pitch of 20 make the content 240
    // high.
    ApplyContentSize(UIPoint(GetWidth(), rows * Pitch()));
}

UITreeNode* UITreeView::GetNode(int32_t row) const {
    if (!mRoot || row < 0) {
        return nullptr;
    }
    // The walk covers collapsed subtrees too, so a hidden row's number also finds its node. The
    // cost grows with the row number.
    UITreeNodeIterator walk(mRoot.get(), false);
    walk.Begin();
    while (UITreeNode* node = walk.Next()) {
        if (walk.GetRow() == row) {
            return node;
        }
    }
    return nullptr;
}

// Finds the row under a point in the view's coordinates. True with a null node means the point met
// no row, which lets a press on empty space go on with row -1; false means there is nothing to hit
// or the point is outside the view or the content.
bool UITreeView::GetRowFromPoint(UIPoint point, int32_t& row, UITreeNode*& node) const {
    row = -1;
    node = nullptr;
    const int32_t pitch = Pitch();
    if (!mStyle || !mRoot || pitch <= 0) {
        return false;
    }
    const int32_t y = GetScrollLocation().y + point.y;
    const int32_t first = GetListStyle()->GetCellPadding().y / 2;
    // Division truncates toward zero, so without this test a point just above the first row would
    // count as index 0. With scroll 30, point 15, cell padding 4 and pitch 20, y is 45 and the
    // index (45 - 2) / 20 = 2, the third visible row.
    if (y >= first) {
        const int32_t index = (y - first) / pitch;
        UITreeNodeIterator walk(mRoot.get(), true);
        walk.Begin();
        int32_t i = 0;
        for (UITreeNode* at = walk.Next(); at != nullptr; at = walk.Next(), ++i) {
            if (i == index) {
                // The index counts visible rows, while the row reported counts hidden ones as
                // well.
                row = walk.GetRow();
                node = at;
                break;
            }
        }
    }
    if (node == nullptr) {
        return true;
    }
    return point.y >= 0 && point.y < GetHeight() && y >= 0 && y < mContentSize.y;
}

// Gives the band of a row in content coordinates, measured in visible rows above it; false for a
// row inside a collapsed subtree.
bool UITreeView::GetRowExtent(int32_t row, int32_t& top, int32_t& bottom) const {
    if (!mRoot || row < 0 || row >= mRoot->CountDescendants()) {
        return false;
    }
    const int32_t pitch = Pitch();
    UITreeNodeIterator walk(mRoot.get(), true);
    walk.Begin();
    int32_t sum = 0;
    while (walk.Next() != nullptr) {
        if (walk.GetRow() == row) {
            top = sum;
            bottom = sum + pitch;
            return true;
        }
        // Row numbers only rise along the walk, so having passed the wanted one means it is
        // hidden.
        if (walk.GetRow() > row) {
            return false;
        }
        sum += pitch;
    }
    return false;
}

void UITreeView::ScrollRowIntoView(int32_t row) {
    int32_t top = 0;
    int32_t bottom = 0;
    if (GetRowExtent(row, top, bottom)) {
        ScrollBandIntoView(top, bottom);
    }
}

// Moves to the visible row nearest the target in the direction of travel. With rows 0, 1 and 4
// visible and 2 and 3 hidden under 1, going down from 1 to target 2 lands on 4, and going up from
// 4 to target 3 lands on 1.
bool UITreeView::MoveCurrentRow(int32_t target, bool byArrow, bool extend) {
    if (!mContainer || !mRoot) {
        return false;
    }
    const int32_t count = mRoot->CountDescendants();
    target = count > 0 ? std::clamp(target, 0, count - 1) : 0;
    int32_t landing = -1;
    int32_t lastVisible = -1;
    UITreeNodeIterator walk(mRoot.get(), true);
    walk.Begin();
    while (walk.Next() != nullptr) {
        const int32_t row = walk.GetRow();
        if (target > mCurrentRow) {
            if (row >= target) {
                landing = row;
                break;
            }
            lastVisible = row;
        } else if (row <= target) {
            // Moving up keeps overwriting the landing, so the last visible row not beyond the
            // target wins.
            landing = row;
        } else {
            break;
        }
    }
    // Moving on past the last visible row (a collapsed subtree at the end)
    // stays on that row instead of landing nowhere and dropping the
    // selection.
    if (landing < 0 && target > mCurrentRow) {
        landing = lastVisible;
    }
    // Extending leaves the anchor row alone and needs multiple selection; an unchanged or absent
    // landing reports the key as unhandled.
    if (extend) {
        if (!mMultiSelect || landing == mCurrentRow || landing < 0) {
            return false;
        }
        ExtendSelectionTo(landing);
        mCurrentRow = landing;
        ScrollRowIntoView(landing);
        return true;
    }
    bool changed = false;
    if (landing != mAnchorRow) {
        mAnchorRow = landing;
        // Only arrow moves replace the selection; other moves shift just the anchor and the
        // current row.
        if (byArrow) {
            ClearSelectionList();
            if (landing >= 0) {
                AppendRow(landing);
            }
            FireSelectionChanged();
            changed = true;
        }
    }
    if (landing != mCurrentRow) {
        mCurrentRow = landing;
        ScrollRowIntoView(landing);
        return true;
    }
    return changed;
}

void UITreeView::ToggleNode(int32_t row, UITreeNode* node) {
    if (node == nullptr) {
        return;
    }
    const bool collapsing = node->IsExpanded();
    node->SetExpanded(!collapsing);
    if (collapsing) {
        bool anySelected = false;
        UITreeNodeIterator walk(node, false);
        walk.Begin();
        while (walk.Next() != nullptr) {
            // The walk starts at the toggled node, so its rows are relative: for a node at row 4,
            // its first descendant has row 0 and is row 4 + 1 + 0 = 5 in the view.
            const int32_t hidden = row + 1 + walk.GetRow();
            if (!IsRowSelected(hidden)) {
                continue;
            }
            anySelected = true;
            if (mMultiSelect) {
                EraseRow(hidden);
            } else {
                ClearSelectionList();
            }
            FireSelectionChanged();
        }
        // A selection that would vanish from sight passes to the collapsed row. Erasing that row
        // before appending it keeps it from being listed twice if it was already selected.
        if (anySelected && row >= 0) {
            if (mMultiSelect) {
                EraseRow(row);
                AppendRow(row);
                FireSelectionChanged();
            } else {
                SetSelectedRow(row);
            }
        }
    }
    Relayout();
}

bool UITreeView::ProcessPress(const UIMessage& message) {
    int32_t row = -1;
    UITreeNode* node = nullptr;
    if (!GetRowFromPoint(message.location, row, node)) {
        return false;
    }
    const auto* style = static_cast<const UITreeViewStyle*>(GetListStyle());
    // The toggle area reaches to the end of the row's own expander column: with indentation 16, a
    // row of depth 3 toggles for x below 32. Such a press neither selects nor starts a drag.
    if (node != nullptr && message.location.x < style->GetIndentation() * (node->GetDepth() - 1)) {
        ToggleNode(row, node);
        return true;
    }
    SelectByPress(row, message);
    BeginDrag(row);
    return true;
}

bool UITreeView::ProcessKey(const UIMessage& message) {
    if (!HasFlag(kUserScrollable)) {
        return false;
    }
    bool arrow = false;
    // The last row number is the count of all descendants less one, since hidden rows are numbered
    // too; MoveCurrentRow then settles on a visible one.
    const int32_t target = KeyTarget(message.key, mRoot->CountDescendants() - 1, arrow);
    return MoveCurrentRow(target, arrow, message.leftShift != 0 || message.rightShift != 0);
}

bool UITreeView::ProcessMessage(const UIMessage& message) {
    if (UIWidget::ProcessMessage(message)) {
        return true;
    }
    if (!mStyle || !mRoot) {
        return false;
    }
    // Selection handlers run during the cases below and may release the view; this reference keeps
    // it alive until the message is done.
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    switch (message.kind) {
        case UIMessage::LeftButtonDown:
            return ProcessPress(message);
        case UIMessage::LeftDoubleClick: {
            int32_t row = -1;
            UITreeNode* node = nullptr;
            (void)GetRowFromPoint(message.location, row, node);
            if (node == nullptr) {
                return false;
            }
            ToggleNode(row, node);
            return true;
        }
        case UIMessage::LeftButtonUp:
        case UIMessage::MouseExit: {
            // The drag ends on either message, before any handler is called.
            const bool wasDown = EndDrag();
            if (message.kind == UIMessage::LeftButtonUp && HitTestLocal(message.location)) {
                FireSelectionChanged();
                return false;
            }
            return wasDown;
        }
        case UIMessage::MouseMove: {
            // Without a drag, the pointer moves the selection only when hover tracking is on and
            // the wheel has not suspended it.
            if (!mDragging && !(mTrackHover && !mWheelMoved)) {
                return false;
            }
            int32_t row = -1;
            UITreeNode* node = nullptr;
            (void)GetRowFromPoint(message.location, row, node);
            if (row >= 0 && row != mCurrentRow) {
                if (mMultiSelect) {
                    ExtendSelectionTo(row);
                } else {
                    SetSelectedRow(row);
                }
            }
            // Off the rows this becomes -1 while the selection stays, so coming back to the same
            // row is handled as a new entry.
            mCurrentRow = row;
            mLastMousePoint = message.location;
            return true;
        }
        case UIMessage::KeyDown:
        case UIMessage::KeyDownRepeat:
            return ProcessKey(message);
        case UIMessage::Character: {
            if (message.key != UIKey::Space) {
                return false;
            }
            UITreeNode* node = GetNode(mCurrentRow);
            if (node == nullptr) {
                return false;
            }
            ToggleNode(mCurrentRow, node);
            return true;
        }
        case UIMessage::MouseWheel:
            return true;
        default:
            return false;
    }
}

void UITreeView::OnBoundChanged() {
    RebuildNodes();
    // Selected row numbers refer to the tree just replaced, so they are dropped before listeners
    // are told.
    ClearSelectionList();
    FireSelectionChanged();
}

void UITreeView::Render(UICanvas& canvas) {
    RenderBackground(canvas);
    if (!mRoot || !mStyle || mRoot->GetChildren().empty()) {
        return;
    }
    UITreeNodeIterator walk(mRoot.get(), true);
    walk.Begin();
    // Highlights are drawn before the rows so that labels and expanders appear on top. Each call
    // of the function yields one visible row, and false ends the sequence.
    RenderHighlights(
        canvas,
        [&walk](int32_t& row, bool& underline) {
            const UITreeNode* node = walk.Next();
            if (node == nullptr) {
                return false;
            }
            row = walk.GetRow();
            underline = node->HasUnderline();
            return true;
        },
        false);
    RenderRows(canvas);
}

void UITreeView::RenderRows(UICanvas& canvas) {
    auto* style = static_cast<UITreeViewStyle*>(mStyle.Get());
    const int32_t pitch = Pitch();
    const UIPoint padding = style->GetCellPadding();
    const int32_t indentation = style->GetIndentation();
    const int32_t top = GetScrollLocation().y;
    const int32_t bottom = top + GetHeight();
    // A single text widget from the style serves all rows, so each label must be rendered before
    // the next row changes it.
    UIText& text = style->GetTextWidget();
    UIObjectList one(1);
    UITreeNodeIterator walk(mRoot.get(), true);
    walk.Begin();
    int32_t y = padding.y / 2;
    for (UITreeNode* node = walk.Next(); node != nullptr && y < bottom;
         node = walk.Next(), y += pitch) {
        // Rows above the view draw nothing; the walk still counts them.
        if (y + pitch <= top || pitch <= 0) {
            // With no pitch y would never advance, so the loop ends here.
            if (pitch <= 0) {
                break;
            }
            continue;
        }
        // Top-level rows have depth 2 and get no indentation. With padding 8 and indentation 16, a
        // row of depth 3 has its expander at 4 + 16 = 20 and its label at 20 + 16 + 4 = 40.
        int32_t x = padding.x / 2 + indentation * (node->GetDepth() - 2);
        if (!node->GetChildren().empty()) {
            UIImage& expander = style->GetExpanderImage(node->IsExpanded());
            canvas.PushState();
            canvas.Translate(x, y);
            one[0] = &expander;
            RenderChildren(canvas, one);
            canvas.PopState();
        }
        // The expander's column is reserved for leaf rows as well, which keeps the labels of
        // siblings aligned.
        x += indentation + padding.x / 2;
        text.SetText(node->GetLabel());
        text.SetSize(UIPoint(GetWidth() - padding.x / 2 - x, style->GetCellHeight()));
        text.SetLocation(UIPoint(x, y));
        one[0] = &text;
        RenderChildren(canvas, one);
    }
}
