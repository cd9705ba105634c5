/*
 * Keeps the state shared by views made of equally spaced rows and draws their highlights, while a
 * subclass supplies the layout, the bound object and MoveCurrentRow. Presses and drags edit
 * mSelection, whose last element is the selected row, and FireSelectionChanged announces the
 * edits. BeginDrag starts watching the global clock, Notify turns its ticks into AutoScroll calls,
 * and EndDrag stops the watch. Vertical positions come from Pitch, which by default is 0 without a
 * style, so code that divides by it tests it first.
 */
#include "ui/widgets/UIRowView.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "ui/UICanvas.h"
#include "ui/UIClock.h"
#include "ui/UIManager.h"
#include "ui/styles/UIListStyle.h"
#include "ui/widgets/UIReferenceProperty.h"

namespace {
namespace FILE_LOCAL {

// c x s / 255 to the nearest integer, per channel.
UIColor Modulate(const UIColor& c, const UIColor& s) {
    const auto mul = [](uint8_t a, uint8_t b) {
        // Adding 127 rounds the truncating division: 200 and 130 give 26127 / 255 = 102, where
        // 26000 / 255 would give 101.
        return static_cast<uint8_t>((static_cast<int32_t>(a) * b + 127) / 255);
    };
    return UIColor(mul(c.r, s.r), mul(c.g, s.g), mul(c.b, s.b), mul(c.a, s.a));
}

}  // namespace FILE_LOCAL
}  // namespace

UIRowView::UIRowView() {
    SetBackgroundColor(UIColor(200, 200, 200, 255));
    SetBackgroundOpacity(1.0f);
    // The view listens to its own callbacks, which is how the wheel reaches OnMessage; the
    // destructor takes the registration back.
    AddCallback(this);
}

UIRowView::~UIRowView() {
    RemoveCallback(this);
    WatchClock(false);
}

const UIPropertyTable<UIRowView>& UIRowView::Properties() {
    using C = UIRowView;
    static const UIPropertyTable<C> table{
        UIProperty::Accessor<&C::GetSelectedRow, &C::SetSelectedRow, &UIUtils::ParseLong,
                             &UIUtils::FormatLong>("SelectedRow"),
        // Reported only: the selection's size follows the selection.
        {"SelectedRowCount", [](C&, std::string_view, const std::u16string&) { return false; },
         [](const C& view, std::u16string& out) {
             return UIUtils::FormatLong(view.GetSelectedRowCount(), out);
         }},
        UIProperty::Boolean<&C::mMultiSelect>("SelectionAllowedMultiRow"),
        // A path that names no style of the view's kind is refused.
        {"Style",
         [](C& view, std::string_view name, const std::u16string& value) {
             return ApplyReference(
                 view, name, value, view.StyleTypeId(),
                 [&view](UIBaseObject* found) { view.SetStyle(static_cast<UIListStyle*>(found)); });
         },
         [](const C& view, std::u16string& out) {
             return GetReferencePath(view, view.mStyle.Get(), out);
         }},
    };
    return table;
}

void UIRowView::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace(BoundName());
    UIWithProperties::GetPropertyNames(names);
}

bool UIRowView::SetProperty(std::string_view name, const std::u16string& value) {
    // The bound object's name differs per subclass, so it cannot stand in the shared static table
    // and is compared first.
    if (UIUtils::EqualsNoCase(name, BoundName())) {
        return ApplyReference(*this, name, value, BoundTypeId(),
                              [this](UIBaseObject* found) { SetBound(found); });
    }
    return UIWithProperties::SetProperty(name, value);
}

bool UIRowView::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, BoundName()) && GetReferencePath(*this, GetBound(), out)) {
        return true;
    }
    return UIWithProperties::GetProperty(name, out);
}

void UIRowView::Link() {
    UIWidget::Link();
    if (mStyle) {
        mStyle->Link();
    }
}

UIBaseObject* UIRowView::GetStyle() const {
    return mStyle.Get();
}

void UIRowView::SetStyle(UIListStyle* style) {
    mStyle.Reset(style);
    Relayout();
}

const UIListStyle* UIRowView::GetListStyle() const {
    return static_cast<const UIListStyle*>(mStyle.Get());
}

int32_t UIRowView::Pitch() const {
    const UIListStyle* style = GetListStyle();
    return style != nullptr ? style->GetCellHeight() + style->GetCellPadding().y : 0;
}

void UIRowView::SetSize(UIPoint size) {
    if (size == GetSize()) {
        return;
    }
    UIWidget::SetSize(size);
    Relayout();
}

void UIRowView::GetScrollSizes(UIPoint& page, UIPoint& line) const {
    UIWidget::GetScrollSizes(page, line);
    if (mStyle) {
        // Half the view per page keeps the other half in sight; line.x stays as the base set it.
        page = UIPoint(GetWidth() / 2, GetHeight() / 2);
        line.y = Pitch();
    }
}

bool UIRowView::IsRowSelected(int32_t row) const {
    return std::find(mSelection.begin(), mSelection.end(), row) != mSelection.end();
}

void UIRowView::EraseRow(int32_t row) {
    // The rows that stay keep their order, so the last element is still the latest chosen of them.
    // An absent row changes nothing.
    mSelection.erase(std::remove(mSelection.begin(), mSelection.end(), row), mSelection.end());
}

void UIRowView::FireSelectionChanged() {
    SendCallback(kOnGenericSelectionChanged, this, nullptr);
}

void UIRowView::SetSelectedRow(int32_t row) {
    mSelection.clear();
    // A negative row leaves the selection empty, which GetSelectedRow reports as -1. The
    // announcement follows even if the same row was selected before.
    if (row >= 0) {
        mSelection.push_back(row);
    }
    FireSelectionChanged();
}

void UIRowView::AddRowToSelection(int32_t row) {
    if (row < 0) {
        return;
    }
    if (mMultiSelect) {
        // Erasing first keeps a row from being listed twice and moves it to the end: {3, 5, 7}
        // plus 3 becomes {5, 7, 3}, and 3 is the selected row.
        EraseRow(row);
        mSelection.push_back(row);
    } else {
        SetSelectedRow(row);
    }
    FireSelectionChanged();
}

void UIRowView::RemoveRowFromSelection(int32_t row) {
    if (row < 0) {
        return;
    }
    if (mMultiSelect) {
        EraseRow(row);
    } else {
        mSelection.clear();
    }
    FireSelectionChanged();
}

// Takes back part of the old range, then adds the new one from the anchor. With anchor 2, current
// row 5 and target 3, rows 3, 4 and 5 leave, then 2 and 3 join, and 3 ends up last as the selected
// row. mCurrentRow is read but not moved, so updating it is left to the caller.
void UIRowView::ExtendSelectionTo(int32_t row) {
    const int32_t step = mCurrentRow > row ? 1 : -1;
    for (int32_t r = row;; r += step) {
        RemoveRowFromSelection(r);
        if (r == mCurrentRow) {
            break;
        }
    }
    const int32_t join = row >= mAnchorRow ? 1 : -1;
    for (int32_t r = mAnchorRow;; r += join) {
        AddRowToSelection(r);
        if (r == row) {
            break;
        }
    }
}

void UIRowView::SelectByPress(int32_t row, const UIMessage& message) {
    if (message.leftControl != 0 || message.rightControl != 0) {
        if (IsRowSelected(row)) {
            RemoveRowFromSelection(row);
        } else if (!mMultiSelect) {
            SetSelectedRow(row);
        } else if (row >= 0) {
            AppendRow(row);
            FireSelectionChanged();
        }
    } else if (mMultiSelect && (message.leftShift != 0 || message.rightShift != 0)) {
        // An empty selection starts the range at row 0. With row 4 selected, a press on row 2 adds
        // 4, 3, 2 in that order, so 2 becomes the selected row. For a press on no row the loop
        // does not run.
        const int32_t from = std::max(GetSelectedRow(), 0);
        const int32_t step = row >= from ? 1 : -1;
        for (int32_t r = from; row >= 0; r += step) {
            AddRowToSelection(r);
            if (r == row) {
                break;
            }
        }
    } else {
        SetSelectedRow(row);
    }
}

// Computes a target without moving anything or clamping, so the result can be -1 or lie beyond
// lastRow. A view 200 high with a pitch of 20 pages by 100 / 20 = 5 rows.
int32_t UIRowView::KeyTarget(uint16_t key, int32_t lastRow, bool& arrow) const {
    const int32_t pitch = Pitch();
    // A pitch of 0 lets the page keys move one row.
    const int32_t page = pitch > 0 ? (GetHeight() / 2) / pitch : 1;
    arrow = key == UIKey::Down || key == UIKey::Up;
    switch (key) {
        case UIKey::Down:
            return mCurrentRow + 1;
        case UIKey::Up:
            return mCurrentRow - 1;
        case UIKey::PageDown:
            return mCurrentRow + page;
        case UIKey::PageUp:
            return mCurrentRow - page;
        case UIKey::Home:
            return 0;
        case UIKey::End:
            return lastRow;
        default:
            return mCurrentRow;
    }
}

void UIRowView::ApplyContentSize(UIPoint size) {
    mContentSize = size;
    SetMinimumScrollExtent(size);
}

void UIRowView::ScrollBandIntoView(int32_t top, int32_t bottom) {
    const int32_t scroll = GetScrollLocation().y;
    // A band below the view is aligned with the bottom edge, one above it with the top: at scroll
    // 0 and height 100, the band 90 to 110 scrolls to 10. Both calls set x to 0.
    if (bottom >= scroll + GetHeight()) {
        ScrollToPoint(UIPoint(0, bottom - GetHeight()));
    } else if (top < scroll) {
        ScrollToPoint(UIPoint(0, top));
    }
}

void UIRowView::WatchClock(bool on) {
    mWatchedClock = UIClock::Rewatch(mWatchedClock, this, on ? UIClock::GetGlobal() : nullptr);
}

void UIRowView::Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) {
    (void)context;
    (void)code;
    // The clock ticks often while a drag scrolls: it is asked first, and is
    // never the bound object.
    if (IsWatchedClock(server)) {
        AutoScroll();
        return;
    }
    // The bound object's class is the subclass's: its server part is found
    // at run time.
    const auto* bound = dynamic_cast<const UINotificationServer*>(GetBound());
    if (bound != nullptr && server == bound) {
        const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
        OnBoundChanged();
    }
}

bool UIRowView::IsWatchedClock(const UINotificationServer* server) const {
    return mWatchedClock != nullptr && server == mWatchedClock;
}

void UIRowView::BeginDrag(int32_t row) {
    mDragging = true;
    mAnchorRow = row;
    mCurrentRow = row;
    WatchClock(true);
    mWheelMoved = false;
}

bool UIRowView::EndDrag() {
    const bool was = mDragging;
    mDragging = false;
    WatchClock(false);
    return was;
}

void UIRowView::AutoScroll() {
    if (!mDragging) {
        return;
    }
    const auto outside = [](int32_t at, int32_t size) {
        // Inside the widget, edges included, the distance is 0. For a width of 100, x = 130 gives
        // 30 and x = -5 gives -5. The distance is added on each tick, so a pointer farther out
        // scrolls faster.
        return at < 0 ? at : (at > size ? at - size : 0);
    };
    const int32_t dx = outside(mLastMousePoint.x, GetWidth());
    const int32_t dy = outside(mLastMousePoint.y, GetHeight());
    if (dx != 0 || dy != 0) {
        const UIPoint scroll = GetScrollLocation();
        ScrollToPoint(UIPoint(scroll.x + dx, scroll.y + dy));
    }
}

bool UIRowView::OnMessage(UIWidget* widget, const UIMessage& message) {
    if (widget != this || message.kind != UIMessage::MouseWheel || !HasFlag(kUserScrollable) ||
        message.wheelDelta == 0) {
        return true;
    }
    // A negative delta aims at the next row. The target is not range-checked here; that is left to
    // MoveCurrentRow.
    const int32_t target = message.wheelDelta < 0 ? mCurrentRow + 1 : mCurrentRow - 1;
    if (MoveCurrentRow(target, true, false)) {
        mWheelMoved = true;
        return false;
    }
    return true;
}

void UIRowView::RenderHighlights(UICanvas& canvas, const std::function<bool(int32_t&, bool&)>& next,
                                 bool gridEveryRow) {
    const UIListStyle* style = GetListStyle();
    const int32_t pitch = Pitch();
    if (style == nullptr || style->GetCellPadding().y <= 0 || pitch <= 0) {
        return;
    }
    const UIPoint scroll = GetScrollLocation();
    const int32_t bottom = scroll.y + GetHeight();
    const UIColor fill =
        FILE_LOCAL::Modulate(canvas.GetState().color, style->GetSelectionColorBackground());
    // The line at y is shared by the row above and the row below, so the state of the row above is
    // carried along.
    bool aboveSelected = false;
    bool aboveUnderline = false;
    bool more = true;
    // Rows come strictly in order, so those above the view are walked too, though not drawn. Three
    // rows with a pitch of 20 can have lines at y = 0, 20, 40 and 60.
    for (int32_t y = 0; more; y += pitch) {
        int32_t row = -1;
        bool underline = false;
        // One step past the last row draws the line under it.
        more = next(row, underline);
        const bool selected = more && IsRowSelected(row);
        // With a cell height of 18 and a padding of 2, a row at y = 40 fills 41 to 59, which
        // leaves the lines at 40 and 60 uncovered.
        if (selected && y < bottom && y + pitch > scroll.y) {
            canvas.FillRect(
                fill, UIRect(scroll.x, y + style->GetCellPadding().y / 2, scroll.x + GetWidth(),
                             y + style->GetCellPadding().y / 2 + style->GetCellHeight()));
        }
        if (y >= bottom) {
            break;
        }
        if (y >= scroll.y) {
            // A line touching a selected row takes the selection colour in preference to the grid
            // colour, so a selected row is framed above and below.
            const bool rect = selected || aboveSelected;
            const bool grid = gridEveryRow || aboveUnderline;
            if (rect || grid) {
                canvas.PushState();
                canvas.SetColor(rect ? style->GetSelectionColorRect() : style->GetGridColor());
                const auto fy = static_cast<float>(y);
                canvas.DrawLine(UISegment{static_cast<float>(scroll.x), fy,
                                          static_cast<float>(scroll.x + GetWidth()), fy});
                canvas.PopState();
            }
        }
        aboveSelected = selected;
        aboveUnderline = underline;
    }
}
