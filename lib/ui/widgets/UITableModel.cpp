/*
 * Keeps a table's display order as a permutation of row numbers and sorts it by one or more
 * columns. A sort reads cells through the virtual getters by display row, turns them into text or
 * 64-bit keys, and writes the reordered row numbers back to mRowOrder. SortByColumn maintains the
 * list of remembered keys, and Refresh rebuilds the column type cache and the row order and then
 * replays that list. Sorting and range checks use the cached column types, so the cache has to be
 * filled before a sort can have an effect.
 */
#include "ui/widgets/UITableModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <string_view>
#include <utility>

#include "ui/UIUtils.h"
#include "ui/UIWidget.h"

namespace {
namespace FILE_LOCAL {

// The position of a name is its ColumnType value, so the order must match the enum: "float" at
// index 6 is kTypeFloat.
constexpr std::array<std::string_view, 7> kColumnTypeNames = {"none",   "text",    "image", "bool",
                                                              "widget", "integer", "float"};

// Code units compared as unsigned numbers, a proper prefix first.
bool TextLess(const std::u16string& a, const std::u16string& b) {
    // Case matters and no locale is applied: "Z" (90) sorts before "a" (97), and "ab" before
    // "abc".
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char16_t x, char16_t y) { return static_cast<uint16_t>(x) < static_cast<uint16_t>(y); });
}

template <class Key, class Less>
void StableSortOrder(std::vector<std::pair<Key, int32_t>>& pairs, bool descending, Less less) {
    // Descending swaps the arguments instead of reversing the result, so rows with equal keys keep
    // their earlier order in both directions. Sorting by several columns depends on that.
    if (descending) {
        std::stable_sort(pairs.begin(), pairs.end(),
                         [&](const auto& a, const auto& b) { return less(b.first, a.first); });
    } else {
        std::stable_sort(pairs.begin(), pairs.end(),
                         [&](const auto& a, const auto& b) { return less(a.first, b.first); });
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// The lengths must agree before the characters are compared, so "int" does not match "integer". An
// unknown name gives the same 0 as "none".
int32_t UITableModel::ColumnTypeFromName(std::u16string_view name) {
    for (size_t i = 0; i < FILE_LOCAL::kColumnTypeNames.size(); ++i) {
        const std::string_view candidate = FILE_LOCAL::kColumnTypeNames[i];
        if (!name.empty() && name.size() == candidate.size() &&
            UIUtils::CompareNoCaseRange(name, candidate, 0, name.size())) {
            return static_cast<int32_t>(i);
        }
    }
    return kTypeNone;
}

// The base getters report no value and leave the output untouched. A model overrides the ones for
// the cell types it holds; callers must set a default before the call or test the result.
bool UITableModel::GetCellText(int32_t, int32_t, std::u16string&) const {
    return false;
}
bool UITableModel::GetCellImage(int32_t, int32_t, UIImageStyle*&) const {
    return false;
}
bool UITableModel::GetCellBool(int32_t, int32_t, bool&) const {
    return false;
}
bool UITableModel::GetCellWidget(int32_t, int32_t, UIWidget*&) const {
    return false;
}
bool UITableModel::GetCellInteger(int32_t, int32_t, int32_t&) const {
    return false;
}
bool UITableModel::GetCellFloat(int32_t, int32_t, float&) const {
    return false;
}

// A cell without text still succeeds, with the output cleared. Only another format returns false,
// and then the output is not touched.
bool UITableModel::GetCellDisplayText(int32_t row, int32_t column, int32_t format,
                                      std::u16string& out) const {
    if (format != kFormatPlain) {
        return false;
    }
    if (!GetCellText(row, column, out)) {
        out.clear();
    }
    return true;
}

bool UITableModel::GetCellSortKey(int32_t row, int32_t column, int32_t type, int64_t& out) const {
    switch (type) {
        case kTypeImage: {
            // Images are ordered by address, which brings rows with the same image together but
            // gives no meaningful sequence. A cell without an image keeps the null pointer as its
            // key.
            UIImageStyle* image = nullptr;
            (void)GetCellImage(row, column, image);
            out = static_cast<int64_t>(reinterpret_cast<uintptr_t>(image));
            return true;
        }
        case kTypeBool: {
            bool value = false;
            // A missing value gets its own key, so ascending order is missing (-1), false (0),
            // true (1).
            out = GetCellBool(row, column, value) ? (value ? 1 : 0) : -1;
            return true;
        }
        case kTypeWidget: {
            UIWidget* widget = nullptr;
            if (!GetCellWidget(row, column, widget) || widget == nullptr) {
                out = -1;
                return true;
            }
            int32_t value = 0;
            // A widget that offers a "WidgetValue" sorts by that number; one that does not falls
            // back to its address as an identity.
            out = widget->GetPropertyLong("WidgetValue", value)
                      ? value
                      : static_cast<int64_t>(reinterpret_cast<uintptr_t>(widget));
            return true;
        }
        case kTypeInteger: {
            int32_t value = 0;
            // Unlike the bool and widget cases, a missing number is reported as a failure, and
            // SortRows then substitutes the key 0.
            if (!GetCellInteger(row, column, value)) {
                return false;
            }
            out = value;
            return true;
        }
        case kTypeFloat: {
            // Four decimals take part in the order: 1.23456 becomes 12345, and values that differ
            // only beyond that tie and keep their previous order.
            float value = 0.0f;
            if (!GetCellFloat(row, column, value)) {
                return false;
            }
            // Truncation toward zero, as the keys always were.
            out = static_cast<int64_t>(std::trunc(static_cast<double>(value) * 10000.0));
            return true;
        }
        default:
            return false;
    }
}

// Answers from the cache, so a column whose type changes is seen here only after FillColumnTypes
// has run again. Out-of-range columns read as kTypeNone.
int32_t UITableModel::GetCachedColumnType(int32_t column) const {
    if (column < 0 || column >= GetCachedColumnCount()) {
        return kTypeNone;
    }
    return mColumnTypes[static_cast<size_t>(column)];
}

int32_t UITableModel::GetModelRow(int32_t displayRow) const {
    if (displayRow < 0 || displayRow >= static_cast<int32_t>(mRowOrder.size())) {
        return -1;
    }
    return mRowOrder[static_cast<size_t>(displayRow)];
}

// The inverse of GetModelRow, found by a linear search over the row order, so its cost grows with
// the number of rows.
int32_t UITableModel::GetDisplayRow(int32_t modelRow) const {
    const auto found = std::find(mRowOrder.begin(), mRowOrder.end(), modelRow);
    return found == mRowOrder.end() ? -1 : static_cast<int32_t>(found - mRowOrder.begin());
}

void UITableModel::SortByColumn(int32_t column, int32_t direction) {
    if (column < 0 || column >= GetCachedColumnCount()) {
        return;
    }
    // While Refresh replays the stored keys the list must not be edited, so recording is skipped
    // and only the sort runs.
    if (!mResorting) {
        int32_t previous = kToggle;
        const auto found =
            std::find_if(mSortKeys.begin(), mSortKeys.end(),
                         [column](const SortKey& key) { return key.column == column; });
        // A column appears at most once in the list. Sorting by 2, then 0, then 2 again leaves 0
        // followed by 2, with column 2 now the newest.
        if (found != mSortKeys.end()) {
            previous = found->direction;
            mSortKeys.erase(found);
        }
        // With no earlier key, previous is still kToggle and the result is ascending; after
        // ascending comes descending, then ascending again.
        if (direction == kToggle) {
            direction = previous == kAscending ? kDescending : kAscending;
        }
        mSortKeys.push_back({column, direction});
    }
    SortRows(column, direction);
}

void UITableModel::SortRows(int32_t column, int32_t direction) {
    const int32_t type = GetCachedColumnType(column);
    // The smaller count keeps the loops inside mRowOrder when the model's row count has changed
    // since the last ResetRowOrder.
    const int32_t count = std::min(GetRowCount(), static_cast<int32_t>(mRowOrder.size()));
    const bool descending = direction != kAscending;
    if (column >= 0 && column < GetCachedColumnCount() && type == kTypeText) {
        // Keys for all rows are collected before mRowOrder is written, because a getter may map
        // its display row through that order. With order {2, 0, 1} and texts "b", "c", "a", the
        // pairs sort to a new order of {1, 2, 0}.
        std::vector<std::pair<std::u16string, int32_t>> pairs(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            (void)GetCellDisplayText(i, column, kFormatPlain, pairs[static_cast<size_t>(i)].first);
            pairs[static_cast<size_t>(i)].second = mRowOrder[static_cast<size_t>(i)];
        }
        FILE_LOCAL::StableSortOrder(pairs, descending, FILE_LOCAL::TextLess);
        for (int32_t i = 0; i < count; ++i) {
            mRowOrder[static_cast<size_t>(i)] = pairs[static_cast<size_t>(i)].second;
        }
    } else if (column >= 0 && column < GetCachedColumnCount() && type >= kTypeImage &&
               type <= kTypeFloat) {
        std::vector<std::pair<int64_t, int32_t>> pairs(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            int64_t key = 0;
            // A cell without a key is sorted as 0, among the real zeros.
            if (!GetCellSortKey(i, column, type, key)) {
                key = 0;
            }
            pairs[static_cast<size_t>(i)] = {key, mRowOrder[static_cast<size_t>(i)]};
        }
        FILE_LOCAL::StableSortOrder(pairs, descending, [](int64_t a, int64_t b) { return a < b; });
        for (int32_t i = 0; i < count; ++i) {
            mRowOrder[static_cast<size_t>(i)] = pairs[static_cast<size_t>(i)].second;
        }
    }
    // Sent even when the column has no sortable type and the order did not change.
    SendNotification(kCodeSorted, this);
}

void UITableModel::FillColumnTypes() {
    mColumnTypes.clear();
    const int32_t count = GetColumnCount();
    for (int32_t column = 0; column < count; ++column) {
        mColumnTypes.push_back(GetColumnType(column));
    }
}

// Restores the identity order, where display row and model row are equal. A negative row count is
// treated as no rows.
void UITableModel::ResetRowOrder() {
    mRowOrder.resize(static_cast<size_t>(std::max(GetRowCount(), 0)));
    std::iota(mRowOrder.begin(), mRowOrder.end(), 0);
}

void UITableModel::RefreshColumnTypes() {
    FillColumnTypes();
    SendNotification(kCodeColumnTypes, this);
}

void UITableModel::Refresh() {
    FillColumnTypes();
    ResetRowOrder();
    // Set for the whole replay so that SortByColumn takes each stored direction as it is and
    // leaves mSortKeys to this loop.
    mResorting = true;
    if (mSortKeys.empty()) {
        ResetRowOrder();
    } else {
        // A key whose column went is dropped; the rest are applied oldest
        // first, so the newest decides first again.
        const std::vector<SortKey> keys = mSortKeys;
        // The list is rebuilt from the copy, since surviving keys are pushed back while the loop
        // runs.
        mSortKeys.clear();
        for (const SortKey& key : keys) {
            // Only the upper bound needs a test: SortByColumn rejects negative columns before it
            // records a key.
            if (key.column < GetCachedColumnCount()) {
                mSortKeys.push_back(key);
                SortByColumn(key.column, key.direction);
            }
        }
    }
    mResorting = false;
    SendNotification(kCodeRefreshed, this);
}
