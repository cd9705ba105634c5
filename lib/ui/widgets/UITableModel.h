#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/UIBaseObject.h"
#include "ui/UINotificationServer.h"

class UIImageStyle;
class UIWidget;

// The cells a table shows, asked for by display row: the model keeps the
// display order of its rows, the list of columns the user sorted by and a
// cache of column types, and tells its observers when any of them changes.
class UITableModel : public UIBaseObject, public UINotificationServer {
public:
    enum ColumnType : int32_t {
        kTypeNone = 0,
        kTypeText = 1,
        kTypeImage = 2,
        kTypeBool = 3,
        kTypeWidget = 4,
        kTypeInteger = 5,
        kTypeFloat = 6,
    };
    enum Direction : int32_t { kAscending = 0, kDescending = 1, kToggle = 2 };
    // Codes sent to the observers, the model as context.
    enum Code : int32_t { kCodeRefreshed = 5, kCodeSorted = 6, kCodeColumnTypes = 7 };
    // The only display-text format.
    static constexpr int32_t kFormatPlain = 1;

    struct SortKey {
        int32_t column = 0;
        int32_t direction = kAscending;
    };

    int32_t TypeId() const override { return UITypeId::TableModel; }

    virtual bool GetCellText(int32_t row, int32_t column, std::u16string& out) const;
    virtual bool GetCellImage(int32_t row, int32_t column, UIImageStyle*& out) const;
    virtual bool GetCellBool(int32_t row, int32_t column, bool& out) const;
    virtual bool GetCellWidget(int32_t row, int32_t column, UIWidget*& out) const;
    virtual bool GetCellInteger(int32_t row, int32_t column, int32_t& out) const;
    virtual bool GetCellFloat(int32_t row, int32_t column, float& out) const;
    // Format 1 only: the cell's text, or an empty one.
    virtual bool GetCellDisplayText(int32_t row, int32_t column, int32_t format,
                                    std::u16string& out) const;
    // 64-bit so that a float key (value x 10000) never overflows and an
    // identity key holds a whole object identity.
    virtual bool GetCellSortKey(int32_t row, int32_t column, int32_t type, int64_t& out) const;
    virtual bool GetColumnLabel(int32_t column, std::u16string& out) const = 0;
    virtual void SortRows(int32_t column, int32_t direction);
    virtual int32_t GetColumnType(int32_t column) const = 0;
    virtual int32_t GetColumnCount() const = 0;
    virtual int32_t GetRowCount() const = 0;

    int32_t GetCachedColumnType(int32_t column) const;
    int32_t GetCachedColumnCount() const { return static_cast<int32_t>(mColumnTypes.size()); }
    // -1 outside the row order.
    int32_t GetModelRow(int32_t displayRow) const;
    // -1 when the model row is not shown.
    int32_t GetDisplayRow(int32_t modelRow) const;
    // Records the key (a toggle flips the column's last direction, ascending
    // first) and sorts; the most recent key decides first.
    void SortByColumn(int32_t column, int32_t direction);
    void RefreshColumnTypes();
    void Refresh();
    const std::vector<SortKey>& GetSortKeys() const { return mSortKeys; }

    // The type code of a name, matched whole without regard to case; 0 for
    // anything else.
    static int32_t ColumnTypeFromName(std::u16string_view name);

private:
    void FillColumnTypes();
    void ResetRowOrder();

    std::vector<int32_t> mColumnTypes;
    std::vector<SortKey> mSortKeys;
    bool mResorting = false;
    std::vector<int32_t> mRowOrder;
};
