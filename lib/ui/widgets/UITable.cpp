/*
 * Lays out a model's rows and columns, keeps the row selection, and turns mouse, key and model
 * events into changes to both. The counts are cached from the model by SetModel and ReadCounts;
 * the scroll extent and column widths are worked out from them and from the size and padding.
 * mSelection holds display rows and mSelectedModelRows the matching model rows, so the methods
 * here change the two lists together. Input enters through ProcessMessage and ends in the
 * selection methods. Listeners such as a table header follow by notification: kCodeColumns after
 * the widths are rebuilt, kCodeResized after a new size or a divider move.
 */
#include "ui/widgets/UITable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/FileLocal.h"
#include "ui/UICanvas.h"
#include "ui/UIMessage.h"
#include "ui/UIUtils.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UITextStyle.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIReferenceProperty.h"
#include "ui/widgets/UITableModel.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The smallest width a divider drag leaves a column.
constexpr int32_t kMinimumColumnWidth = 4;

// Takes out the entries equal to value and tells whether there were some. The rest keep their
// order, which matters because the last selected row is the one scrolled to after a sort.
bool Erase(std::vector<int32_t>& list, int32_t value) {
    const auto end = std::remove(list.begin(), list.end(), value);
    const bool found = end != list.end();
    list.erase(end, list.end());
    return found;
}

// The widget's own property, with the child parented to the table while it
// resolves, so that its paths start from the table.
template <class Action>
void AsChild(UIBaseObject& table, UIWidget& child, Action action) {
    // The parent is set for the length of the action and then taken off, because the text and
    // image are shared drawing objects held by reference, not entries in the table's child list.
    child.SetParent(&table);
    action();
    child.SetParent(nullptr);
}

// A property of the default text, set with the table as its parent (and
// also kept as text, for Link to set again); UITable::GetProperty reports it
// from the text.
template <const std::string_view& Own>
UIPropertyRow<UITable> DefaultTextProperty(std::string_view name) {
    return {name,
            [](UITable& table, std::string_view propertyName, const std::u16string& value) {
                UIText& text = table.GetDefaultText();
                AsChild(table, text, [&] { (void)text.SetProperty(Own, value); });
                // The qualified call stores the text in the widget. A plain SetProperty would be
                // the table's own override, which would find this row again and recurse without
                // end.
                return table.UIWidget::SetProperty(propertyName, value);
            },
            nullptr};
}

// Named objects instead of literals, because DefaultTextProperty takes its name as a reference
// template argument, which must refer to an object with static storage.
constexpr std::string_view kFont = "Font";
constexpr std::string_view kTextColor = "TextColor";
// Pairs the table's property name with the text's own. The names must match the
// DefaultTextProperty rows in Properties: those rows have no getter, so GetProperty answers for
// them from this list.
constexpr std::pair<std::string_view, const std::string_view&> kDefaultTextNames[] = {
    {"DefaultTextStyle", kFont},
    {"DefaultTextColor", kTextColor},
};

}  // namespace FILE_LOCAL
}  // namespace

// Both objects exist from construction on. GetDefaultText and Link rely on that and dereference
// them without a check.
UITable::UITable() : mDefaultText(MakeUIRef<UIText>()), mImage(MakeUIRef<UIImage>()) {
    mDefaultText->SetMargin(2, 1, 2, 1);
}

// Unbinding through SetModel, instead of just dropping the reference, also ends the observing, so
// the model is not left pointing at a table that is gone.
UITable::~UITable() {
    SetModel(nullptr);
}

const UIPropertyTable<UITable>& UITable::Properties() {
    using C = UITable;
    // Built on the first call and shared by the tables. CellPadding and CellHeight go through
    // setters because the scroll extent, and for padding the widths, must follow; the colours are
    // written straight to their members, as no cached size depends on them.
    static const UIPropertyTable<C> table{
        UIProperty::ReferenceThrough<&C::mModel, &C::SetModel, UITypeId::TableModel>("TableModel"),
        UIProperty::Stored<C>("ColumnResizePolicy"),
        UIProperty::Accessor<&C::GetSelectedRow, &C::SelectRow, &UIUtils::ParseLong,
                             &UIUtils::FormatLong, C>("SelectedRow"),
        // Reported only.
        UIPropertyRow<C>{"SelectedRowCount",
                         [](C&, std::string_view, const std::u16string&) { return false; },
                         [](const C& self, std::u16string& out) {
                             return UIUtils::FormatLong(self.GetSelectedRowCount(), out);
                         }},
        UIProperty::Boolean<&C::mSelectionAllowed>("SelectionAllowedRow"),
        UIProperty::Boolean<&C::mMultiSelect, C>("SelectionAllowedMultiRow"),
        UIProperty::Accessor<&C::GetCellPadding, &C::SetCellPadding, &UIUtils::ParsePoint,
                             &UIUtils::FormatPoint>("CellPadding"),
        UIProperty::Accessor<&C::GetCellHeight, &C::SetCellHeight, &UIUtils::ParseLong,
                             &UIUtils::FormatLong>("CellHeight"),
        UIProperty::Color<&C::mGridColorHorizontal>("GridColorHorizontal"),
        UIProperty::Color<&C::mGridColorVertical>("GridColorVertical"),
        FILE_LOCAL::DefaultTextProperty<FILE_LOCAL::kFont>("DefaultTextStyle"),
        FILE_LOCAL::DefaultTextProperty<FILE_LOCAL::kTextColor>("DefaultTextColor"),
        UIProperty::Color<&C::mSelectionColorBackground>("SelectionColorBackground"),
        UIProperty::Color<&C::mSelectionColorRect>("SelectionColorRect"),
    };
    return table;
}

// The table lists and handles the row view's names itself; the others go
// to the widget, past the row view (whose Style the table does not take).
void UITable::GetPropertyNames(UIPropertyNameSet& names) const {
    Properties().AddNames(names);
    UIWidget::GetPropertyNames(names);
}

bool UITable::SetProperty(std::string_view name, const std::u16string& value) {
    // An empty result means the name is not in the table's list and goes on to the widget. A
    // listed name is settled here even when refused: setting SelectedRowCount returns false and is
    // not stored as text.
    if (const std::optional<bool> taken = Properties().Set(*this, name, value)) {
        return *taken;
    }
    return UIWidget::SetProperty(name, value);
}

bool UITable::GetProperty(std::string_view name, std::u16string& out) const {
    // The default text's answer is final, a false one too: the text the table
    // keeps for Link is never reported in its place.
    for (const auto& [tableName, textName] : FILE_LOCAL::kDefaultTextNames) {
        if (UIUtils::EqualsNoCase(name, tableName)) {
            return mDefaultText->GetProperty(textName, out);
        }
    }
    return Properties().Get(*this, name, out) || UIWidget::GetProperty(name, out);
}

void UITable::Link() {
    UIRowView::Link();
    FILE_LOCAL::AsChild(*this, *mDefaultText, [this] { mDefaultText->Link(); });
    FILE_LOCAL::AsChild(*this, *mImage, [this] { mImage->Link(); });
    // Runs last, to catch up with what the model reports by now. When neither count has changed,
    // nothing is recomputed or sent.
    ReadCounts();
}

UIBaseObject* UITable::GetBound() const {
    return mModel.Get();
}

void UITable::SetBound(UIBaseObject* object) {
    // The cast is unchecked: the object must be null or of the type that BoundTypeId names.
    SetModel(static_cast<UITableModel*>(object));
}

void UITable::SetCellHeight(int32_t height) {
    mCellHeight = height;
    RecomputeScrollExtent();
}

void UITable::SetCellPadding(UIPoint padding) {
    // Compared before the member is overwritten. Horizontal padding takes width away from the
    // columns, while vertical padding changes just the row pitch and so the scroll extent.
    const bool xChanged = padding.x != mCellPadding.x;
    mCellPadding = padding;
    RecomputeScrollExtent();
    if (xChanged) {
        RecomputeColumnWidths();
    }
}

void UITable::SetSize(UIPoint size) {
    if (size == GetSize()) {
        return;
    }
    // The size has to be stored first, since both recomputations read it back through GetWidth.
    UIWidget::SetSize(size);
    RecomputeScrollExtent();
    RecomputeColumnWidths();
    SendNotification(kCodeResized, this);
}

void UITable::GetScrollSizes(UIPoint& page, UIPoint& line) const {
    // The widget's call supplies line.x, which is kept; the page becomes half the view and a
    // vertical line step one row.
    UIWidget::GetScrollSizes(page, line);
    page = UIPoint(GetWidth() / 2, GetHeight() / 2);
    line.y = Pitch();
}

void UITable::RecomputeScrollExtent() {
    // The content is as wide as the table and as high as its rows: with the default height 16 and
    // padding 1, ten rows make 10 * 17 = 170.
    const UIPoint extent(GetWidth(), mRowCount * Pitch());
    SetScrollExtent(extent);
    ApplyContentSize(extent);
}

void UITable::ReadCounts() {
    const int32_t columns = mModel ? mModel->GetCachedColumnCount() : 0;
    const int32_t rows = mModel ? mModel->GetRowCount() : 0;
    const bool rowsChanged = rows != mRowCount;
    const bool columnsChanged = columns != mColumnCount;
    // Both counts are stored before either recomputation, because RecomputeColumnWidths notifies
    // listeners, who may then read the counts from the table.
    mColumnCount = columns;
    mRowCount = rows;
    if (rowsChanged) {
        RecomputeScrollExtent();
    }
    if (columnsChanged) {
        RecomputeColumnWidths();
    }
}

void UITable::SetModel(UITableModel* model) {
    if (!RebindObserved(mModel, model, static_cast<UINotification*>(this))) {
        return;
    }
    // Empty widths make RecomputeColumnWidths see a changed column count, so a new model with
    // columns starts from an equal split and not from the former model's proportions.
    mColumnWidths.clear();
    mColumnCount = 0;
    mSelection.clear();
    mSelectedModelRows.clear();
    mColumnCount = mModel ? mModel->GetCachedColumnCount() : 0;
    const int32_t rows = mModel ? mModel->GetRowCount() : 0;
    if (rows != mRowCount) {
        mRowCount = rows;
        RecomputeScrollExtent();
    }
    if (mColumnCount != 0) {
        RecomputeColumnWidths();
    }
    SendNotification(UITableModel::kCodeRefreshed, mModel.Get());
    // Sent even when the new model is null or has no columns, a case where RecomputeColumnWidths
    // was not called, so that a header can drop its buttons.
    SendNotification(kCodeColumns, this);
}

// Shares the width out by the stored proportions when the column count is unchanged, and equally
// otherwise. The widths then add up to the table's width less one horizontal padding per column.
// Without columns it stops before the notification.
void UITable::RecomputeColumnWidths() {
    const size_t kept = mColumnWidths.size();
    mColumnWidths.clear();
    const auto count = static_cast<size_t>(std::max(mColumnCount, 0));
    if (kept != count) {
        mColumnProportions.clear();
    }
    if (count == 0) {
        return;
    }
    const int32_t available = GetWidth() - mColumnCount * mCellPadding.x;
    const bool proportional = kept == count && mColumnProportions.size() == count;
    for (size_t c = 0; c < count; ++c) {
        mColumnWidths.push_back(proportional
                                    ? static_cast<int32_t>(std::trunc(
                                          static_cast<double>(available) * mColumnProportions[c]))
                                    : available / mColumnCount);
    }
    // Truncation leaves a remainder. A width of 103 with three columns and padding 1 has 100
    // available: 33 each, 1 spare, so the result is 33, 33, 34. A negative remainder is taken off
    // in the same way.
    int32_t spare = available;
    for (int32_t width : mColumnWidths) {
        spare -= width;
    }
    // Spare pixels go one per column from the last towards the first.
    for (size_t c = count; c-- > 0 && spare != 0;) {
        const int32_t step = spare > 0 ? 1 : -1;
        mColumnWidths[c] += step;
        spare -= step;
    }
    // Proportions are recorded from a fresh equal split but left alone after a proportional one.
    // Recording them each time would let the rounding build up over repeated size changes.
    if (!proportional) {
        mColumnProportions.clear();
        for (int32_t width : mColumnWidths) {
            mColumnProportions.push_back(
                available != 0 ? static_cast<float>(width) / static_cast<float>(available) : 0.0f);
        }
    }
    SendNotification(kCodeColumns, this);
}

// Moves width between two neighbours and keeps their sum, so the other columns stay where they
// are. Divider 1 is the edge between columns 0 and 1; 0 and the table's right edge cannot be
// moved.
bool UITable::ResizeColumn(int32_t divider, int32_t dx) {
    if (dx == 0 || divider < 1 || divider >= static_cast<int32_t>(mColumnWidths.size())) {
        return false;
    }
    int32_t& left = mColumnWidths[static_cast<size_t>(divider - 1)];
    int32_t& right = mColumnWidths[static_cast<size_t>(divider)];
    const int32_t sum = left + right;
    // With widths 30 and 20, a dx of 25 asks for 55 but is held to 50 - 4 = 46, leaving 4 on the
    // right; a dx of -40 stops at 4 and 46.
    const int32_t newLeft =
        std::min(sum - FILE_LOCAL::kMinimumColumnWidth,
                 std::max(left + dx, std::min(left, FILE_LOCAL::kMinimumColumnWidth)));
    left = newLeft;
    right = sum - newLeft;
    const int32_t available = GetWidth() - mColumnCount * mCellPadding.x;
    // The two proportions follow the drag, so that a later change of the table's size keeps the
    // columns as the user set them.
    if (available != 0 && mColumnProportions.size() == mColumnWidths.size()) {
        mColumnProportions[static_cast<size_t>(divider - 1)] =
            static_cast<float>(left) / static_cast<float>(available);
        mColumnProportions[static_cast<size_t>(divider)] =
            static_cast<float>(right) / static_cast<float>(available);
    }
    // Not kCodeColumns: that would make a header rebuild its children and end the drag that is
    // under way.
    SendNotification(kCodeResized, this);
    return true;
}

bool UITable::GetColumnExtent(int32_t column, int32_t& x, int32_t& width) const {
    if (column < 0 || column >= static_cast<int32_t>(mColumnWidths.size())) {
        return false;
    }
    // Each extent includes its column's padding, so neighbours touch. Widths 33, 33, 34 with
    // padding 1 give column 1 x = 34 and width 34, and column 2 x = 68 and width 35, ending at
    // 103.
    x = column * mCellPadding.x;
    for (int32_t c = 0; c < column; ++c) {
        x += mColumnWidths[static_cast<size_t>(c)];
    }
    width = mColumnWidths[static_cast<size_t>(column)] + mCellPadding.x;
    return true;
}

bool UITable::GetRowExtent(int32_t row, int32_t& top, int32_t& bottom) const {
    if (row < 0 || row >= mRowCount) {
        return false;
    }
    // In content coordinates, before scrolling; bottom is the top of the next row. At a pitch of
    // 17, row 2 spans 34 to 51.
    top = row * Pitch();
    bottom = top + Pitch();
    return true;
}

bool UITable::GetRowFromPoint(UIPoint point, int32_t& row) const {
    const int32_t pitch = Pitch();
    // A pitch of 0 has no rows to find.
    if (pitch <= 0) {
        row = -1;
        return false;
    }
    const int32_t y = GetScrollLocation().y + point.y;
    // The row is set even when the result is false, and a drag uses it. With 10 rows of pitch 17,
    // a y of 300 gives 17, cut to row 9, and false because 300 is past 170. Without rows it is -1.
    row = std::min(y / pitch, mRowCount - 1);
    return point.y >= 0 && point.y < GetHeight() && y >= 0 && y < mRowCount * pitch;
}

int32_t UITable::ModelRowOf(int32_t row) const {
    return mModel ? mModel->GetModelRow(row) : -1;
}

void UITable::SetSelectedRow(int32_t row) {
    const bool had = !mSelection.empty();
    mSelection.clear();
    mSelectedModelRows.clear();
    if (row < 0) {
        if (had) {
            FireSelectionChanged();
        }
        return;
    }
    if (row >= mRowCount) {
        return;
    }
    // There is no comparison with the former selection, so choosing the same row again fires the
    // event again.
    mSelection.push_back(row);
    mSelectedModelRows.push_back(ModelRowOf(row));
    FireSelectionChanged();
}

void UITable::EraseSelected(int32_t row) {
    FILE_LOCAL::Erase(mSelection, row);
    // The model row is looked up in the present order. That agrees with the stored one because
    // Notify maps mSelection anew after a sort.
    FILE_LOCAL::Erase(mSelectedModelRows, ModelRowOf(row));
}

void UITable::AddRowToSelection(int32_t row) {
    if (row < 0) {
        return;
    }
    if (!mMultiSelect) {
        SetSelectedRow(row);
        return;
    }
    // Erasing first prevents a duplicate and moves a row that was already selected to the end, the
    // place of the latest choice.
    EraseSelected(row);
    mSelection.push_back(row);
    mSelectedModelRows.push_back(ModelRowOf(row));
    FireSelectionChanged();
}

void UITable::RemoveRowFromSelection(int32_t row) {
    if (row < 0) {
        return;
    }
    if (!mMultiSelect) {
        SetSelectedRow(-1);
        return;
    }
    EraseSelected(row);
    FireSelectionChanged();
}

bool UITable::MoveCurrentRow(int32_t target, bool byArrow, bool extend) {
    MoveCursor(target, byArrow, extend);
    return true;
}

void UITable::MoveCursor(int32_t row, bool select, bool extend) {
    // In an empty table this gives row 0, which ScrollRowIntoView then ignores because
    // GetRowExtent refuses it.
    row = std::clamp(row, 0, std::max(mRowCount - 1, 0));
    if (extend) {
        if (row != mCurrentRow && mMultiSelect) {
            ExtendSelectionTo(row);
        }
    } else {
        // A plain move sets the anchor anew; an extending one leaves it, so that the range can
        // grow or shrink around the same row.
        mAnchorRow = row;
        if (select) {
            SelectRow(row);
        }
    }
    mCurrentRow = row;
    ScrollRowIntoView(row);
}

void UITable::ScrollRowIntoView(int32_t row) {
    int32_t top = 0;
    int32_t bottom = 0;
    if (GetRowExtent(row, top, bottom)) {
        ScrollBandIntoView(top, bottom);
    }
}

bool UITable::ProcessPress(const UIMessage& message) {
    int32_t row = -1;
    if (!GetRowFromPoint(message.location, row)) {
        return false;
    }
    // Control adds a row that is not yet selected. Other presses, including Control on a selected
    // row, go to SelectByPress.
    if ((message.leftControl != 0 || message.rightControl != 0) && mMultiSelect &&
        !IsRowSelected(row)) {
        AddRowToSelection(row);
    } else {
        SelectByPress(row, message);
    }
    BeginDrag(row);
    return true;
}

bool UITable::ProcessMessage(const UIMessage& message) {
    if (UIWidget::ProcessMessage(message)) {
        return true;
    }
    // Selection events can run code that drops the last outside reference, so the table holds
    // itself until the handler returns.
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    switch (message.kind) {
        case UIMessage::LeftButtonDown:
            return ProcessPress(message);
        case UIMessage::LeftButtonUp:
        case UIMessage::MouseExit:
            (void)EndDrag();
            return false;
        case UIMessage::MouseMove: {
            if (!mDragging) {
                return false;
            }
            int32_t row = -1;
            (void)GetRowFromPoint(message.location, row);
            // The result of GetRowFromPoint was ignored on purpose of the drag: past the last row
            // it still yields that row. A negative row, far above the content or in an empty
            // table, changes nothing.
            if (row >= 0) {
                if (mMultiSelect && row != mCurrentRow) {
                    ExtendSelectionTo(row);
                } else if (!mMultiSelect) {
                    SelectRow(row);
                }
                mCurrentRow = row;
            }
            mLastMousePoint = message.location;
            return true;
        }
        case UIMessage::KeyDown:
        case UIMessage::KeyDownRepeat: {
            bool arrow = false;
            const int32_t target = KeyTarget(message.key, mRowCount - 1, arrow);
            // KeyTarget returns a number for whatever key it gets, so unknown keys are turned away
            // here before they can move the cursor. The paging keys, Home and End move it without
            // selecting, as arrow is false for them.
            const bool known = arrow || message.key == UIKey::PageDown ||
                               message.key == UIKey::PageUp || message.key == UIKey::Home ||
                               message.key == UIKey::End;
            if (!known) {
                return false;
            }
            MoveCursor(target, arrow, message.leftShift != 0 || message.rightShift != 0);
            return true;
        }
        default:
            return false;
    }
}

void UITable::Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) {
    (void)context;
    if (IsWatchedClock(server)) {
        AutoScroll();
        return;
    }
    if (!mModel || server != static_cast<UINotificationServer*>(mModel.Get())) {
        return;
    }
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    if (code == UITableModel::kCodeSorted) {
        // A sort moves records, not the choice: model rows stay and display rows are looked up
        // again. If model row 4 now shows first, mSelection becomes 0. No selection event is
        // fired.
        mSelection.clear();
        for (int32_t modelRow : mSelectedModelRows) {
            mSelection.push_back(mModel->GetDisplayRow(modelRow));
        }
        if (!mSelection.empty()) {
            ScrollRowIntoView(mSelection.back());
        }
    } else if (code == UITableModel::kCodeColumnTypes) {
        ReadCounts();
    }
    // The model's codes are passed on with the table as sender, so a listener receives them
    // alongside the table's own kCodeResized and kCodeColumns.
    SendNotification(code, mModel.Get());
}
