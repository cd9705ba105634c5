/*
 * Shows the records of a data source as text rows of equal pitch and turns presses, moves and keys
 * into changes of the selection. Rows are known by their position in the source, so a changed
 * source drops the selection and is laid out again. Points go through GetRowFromPoint, and keys
 * through ProcessKey to MoveCurrentRow, which keeps the current row, the anchor and the scroll
 * position in step. Render draws the highlights first and the row texts over them.
 */
#include "ui/widgets/UIList.h"

#include <algorithm>

#include "ui/UICanvas.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/styles/UIListStyle.h"
#include "ui/widgets/UIReferenceProperty.h"
#include "ui/widgets/UIText.h"

UIList::UIList() = default;

UIList::~UIList() {
    // The source goes first, relaying out with no rows while the style is
    // still held.
    SetDataSource(nullptr);
}

UIBaseObject* UIList::GetBound() const {
    return mDataSource.Get();
}

void UIList::SetBound(UIBaseObject* object) {
    SetDataSource(static_cast<UIDataSource*>(object));
}

void UIList::SetDataSource(UIDataSource* source) {
    if (RebindObserved(mDataSource, source, this)) {
        Relayout();
    }
}

int32_t UIList::GetRowCount() const {
    return mDataSource ? mDataSource->GetChildCount() : 0;
}

void UIList::Relayout() {
    if (!mStyle) {
        return;
    }
    // The content is as high as all the rows together: 10 rows with a pitch of 20 give 200.
    ApplyContentSize(UIPoint(GetWidth(), GetRowCount() * Pitch()));
}

void UIList::SetSelectedRow(int32_t row) {
    if (row == -1 && mSelection.empty()) {
        return;
    }
    // When several rows are held in single-selection mode, the early return is skipped even for a
    // selected row, so the list shrinks to that one row.
    const bool replace = !mMultiSelect && mSelection.size() > 1;
    if (!replace && IsRowSelected(row)) {
        return;
    }
    ClearSelectionList();
    if (row >= 0) {
        AppendRow(row);
    }
    FireSelectionChanged();
}

void UIList::AddRowToSelection(int32_t row) {
    if (row < 0) {
        return;
    }
    if (mMultiSelect) {
        // Taking the row out before appending it avoids a duplicate and moves an already selected
        // row to the end of the selection.
        EraseRow(row);
        AppendRow(row);
    } else {
        SetSelectedRow(row);
    }
    FireSelectionChanged();
}

void UIList::RemoveRowFromSelection(int32_t row) {
    if (row < 0) {
        return;
    }
    if (mMultiSelect) {
        EraseRow(row);
    } else {
        SetSelectedRow(-1);
    }
    FireSelectionChanged();
}

bool UIList::GetRowFromPoint(UIPoint point, int32_t& row) const {
    row = -1;
    const int32_t pitch = Pitch();
    const int32_t count = GetRowCount();
    if (!mStyle || !mDataSource || pitch <= 0) {
        return false;
    }
    // With pitch 20, a scroll of 30 and a point at y 25, y is 55 and the row is 2. The test for y
    // below 0 is needed because integer division would turn -5 / 20 into row 0.
    const int32_t y = GetScrollLocation().y + point.y;
    if (y >= 0 && count > 0) {
        // Below the last row the row is still set to the last one while the result is false. The
        // mouse-move case uses that row and ignores the result.
        row = std::min(y / pitch, count - 1);
    }
    return point.y >= 0 && point.y < GetHeight() && y >= 0 && y < mContentSize.y;
}

void UIList::ScrollRowIntoView(int32_t row) {
    const int32_t top = row * Pitch();
    ScrollBandIntoView(top, top + Pitch());
}

bool UIList::MoveCurrentRow(int32_t target, bool byArrow, bool extend) {
    const int32_t count = GetRowCount();
    // An empty list gives target 0, as std::clamp must not be called with an upper bound of -1.
    target = count > 0 ? std::clamp(target, 0, count - 1) : 0;
    // Extending leaves the anchor where it is; a plain move takes the anchor along. Without
    // byArrow the current row moves and scrolls into view but the selection stays.
    if (extend) {
        if (!mMultiSelect || target == mCurrentRow) {
            return false;
        }
        ExtendSelectionTo(target);
    } else {
        mAnchorRow = target;
        if (byArrow) {
            SetSelectedRow(target);
        }
    }
    mCurrentRow = target;
    ScrollRowIntoView(target);
    return true;
}

bool UIList::ProcessPress(const UIMessage& message) {
    int32_t row = -1;
    if (!GetRowFromPoint(message.location, row)) {
        return false;
    }
    SelectByPress(row, message);
    BeginDrag(row);
    return true;
}

bool UIList::ProcessKey(const UIMessage& message) {
    const int32_t count = GetRowCount();
    const int32_t clamped = count > 0 ? std::clamp(mCurrentRow, 0, count - 1) : 0;
    // Without the scrollable flag a key just brings the anchor back to the current row and stays
    // unconsumed.
    if (!HasFlag(kUserScrollable)) {
        mAnchorRow = clamped;
        return false;
    }
    bool arrow = false;
    const int32_t target = KeyTarget(message.key, count - 1, arrow);
    const int32_t before = mCurrentRow;
    (void)MoveCurrentRow(target, arrow, message.leftShift != 0 || message.rightShift != 0);
    // An arrow counts as handled even at the end of the list, such as Up on row 0. Other keys
    // count when they moved the current row.
    return mCurrentRow != before || arrow;
}

bool UIList::ProcessMessage(const UIMessage& message) {
    if (UIWidget::ProcessMessage(message)) {
        return true;
    }
    if (!mStyle || !mDataSource) {
        return false;
    }
    // The selection events sent below can run code that releases this list; the reference keeps it
    // alive until the return.
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    switch (message.kind) {
        case UIMessage::LeftButtonDown:
            return ProcessPress(message);
        case UIMessage::LeftButtonUp:
        case UIMessage::MouseExit: {
            const bool wasDown = EndDrag();
            if (mTrackHover && message.kind == UIMessage::LeftButtonUp &&
                HitTestLocal(message.location)) {
                // Set before the event, so that a listener can read it and tell a finished choice
                // from mere hovering.
                mReleasedInside = true;
                FireSelectionChanged();
                return false;
            }
            return wasDown;
        }
        case UIMessage::MouseMove: {
            // Without a drag, a move matters just while hover is tracked and mWheelMoved is clear.
            if (!mDragging && !(mTrackHover && !mWheelMoved)) {
                return false;
            }
            int32_t row = -1;
            (void)GetRowFromPoint(message.location, row);
            if (row >= 0 && row != mCurrentRow && mMultiSelect) {
                ExtendSelectionTo(row);
            } else if (row >= 0 && !mMultiSelect) {
                SetSelectedRow(row);
            }
            // This can become -1, above the first row for instance; ProcessKey clamps it before
            // using it as the anchor.
            mCurrentRow = row;
            mLastMousePoint = message.location;
            return true;
        }
        case UIMessage::KeyDown:
        case UIMessage::KeyDownRepeat:
            return ProcessKey(message);
        case UIMessage::MouseWheel:
            return true;
        default:
            return false;
    }
}

void UIList::OnBoundChanged() {
    SetSelectedRow(-1);
    Relayout();
}

void UIList::Render(UICanvas& canvas) {
    RenderBackground(canvas);
    const int32_t count = GetRowCount();
    if (!mDataSource || !mStyle || count == 0) {
        return;
    }
    // Hands out rows 0 to count - 1 in order, one for each call, then returns false to end the
    // walk.
    int32_t next = 0;
    RenderHighlights(
        canvas,
        [&next, count](int32_t& row, bool& underline) {
            if (next >= count) {
                return false;
            }
            row = next++;
            underline = true;
            return true;
        },
        true);
    RenderRows(canvas);
}

void UIList::RenderRows(UICanvas& canvas) {
    const UIListStyle* style = GetListStyle();
    const int32_t pitch = Pitch();
    if (pitch <= 0) {
        return;
    }
    const UIPoint padding = style->GetCellPadding();
    // One text widget from the style serves all the rows, so its text, size and location are set
    // anew before each draw.
    UIText& text = style->GetTextWidget();
    UIObjectList one{&text};
    // Only the rows that meet the view: the canvas would clip the rest.
    const int32_t top = GetScrollLocation().y;
    // One row more than computed is taken at either end to cover rows that show in part. With
    // pitch 20, vertical padding 4, scroll 100 and height 60, first is 98 / 20 - 1 = 3 and last is
    // 160 / 20 + 1 = 9, so rows 3 to 8 are drawn.
    const int32_t first = std::max(0, (top - padding.y / 2) / pitch - 1);
    const int32_t last = std::min(GetRowCount(), (top + GetHeight()) / pitch + 1);
    for (int32_t r = first; r < last; ++r) {
        const UIData* record = mDataSource->GetChildByIndex(r);
        std::u16string label;
        // "LocalText" is preferred to "Text". A record with neither draws blank but keeps its
        // place, because the location comes from r.
        if (!record->GetProperty("LocalText", label) && !record->GetProperty("Text", label)) {
            label.clear();
        }
        text.SetText(label);
        text.SetSize(UIPoint(GetWidth() - padding.x, style->GetCellHeight()));
        text.SetLocation(UIPoint(padding.x / 2, padding.y / 2 + r * pitch));
        RenderChildren(canvas, one);
    }
}
