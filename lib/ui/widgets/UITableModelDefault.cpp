/*
 * Serves table cells out of a data source container, whose children are the columns and whose
 * grandchildren are the cells. A cell request passes through GetCell, which checks the cached
 * column type, finds the column's source and maps the display row to a record; the typed getters
 * then read that record's properties. Replacing the container or receiving a notification from it
 * rebuilds the type cache, the row order and the sort inherited from the base model.
 */
#include "ui/widgets/UITableModelDefault.h"

#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIDataSourceContainer.h"
#include "ui/UIUtils.h"
#include "ui/UIWidget.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIReferenceProperty.h"

// Runs while this class is still whole, so the virtual calls made by the refresh reach the
// overrides here. If no container is set, the setter returns at once and observers are sent
// nothing.
UITableModelDefault::~UITableModelDefault() {
    SetDataSourceContainer(nullptr);
}

const UIPropertyTable<UITableModelDefault>& UITableModelDefault::Properties() {
    using C = UITableModelDefault;
    // A path that names nothing yet, and a container no path reaches, are
    // left to the base (kept and reported as stored text).
    static const UIPropertyTable<C> table{
        UIProperty::ReferenceThrough<&C::mContainer, &C::SetDataSourceContainer,
                                     UITypeId::DataSourceContainer>("DataSourceContainer"),
    };
    return table;
}

void UITableModelDefault::SetDataSourceContainer(UIDataSourceContainer* container) {
    // Setting the same container again is a no-op: no rebinding, no refresh and no notifications.
    if (mContainer.Get() == container) {
        return;
    }
    RebindObserved(mContainer, container, static_cast<UINotification*>(this));
    // Must follow the rebinding, since both calls read the columns from mContainer. Observers are
    // sent code 7 first, then a 6 for each sort key that is kept, and finally a 5.
    RefreshColumnTypes();
    Refresh();
}

void UITableModelDefault::Notify(UINotificationServer* server, UIBaseObject*, int32_t) {
    // Both pointers are compared as UINotificationServer, because with multiple inheritance that
    // base may sit at another address than the object itself. The notification code is not
    // examined.
    if (mContainer && server == static_cast<UINotificationServer*>(mContainer.Get())) {
        RefreshColumnTypes();
        Refresh();
    }
}

UIDataSource* UITableModelDefault::GetColumnSource(int32_t column) const {
    if (!mContainer) {
        return nullptr;
    }
    UIDataSourceBase* child = mContainer->GetChildByIndex(column);
    // The type is checked before the downcast. A child of another kind still counts in
    // GetColumnCount, but it has no label, its type is kTypeNone and its cells are empty.
    if (child == nullptr || !child->IsA(UITypeId::DataSource)) {
        return nullptr;
    }
    return static_cast<UIDataSource*>(child);
}

UIData* UITableModelDefault::GetCell(int32_t row, int32_t column, int32_t type) const {
    // Asking for the wrong type yields no cell, so a text getter on an integer column fails rather
    // than converting.
    if (GetCachedColumnType(column) != type) {
        return nullptr;
    }
    const UIDataSource* source = GetColumnSource(column);
    if (source == nullptr) {
        return nullptr;
    }
    // The row is a display row and must go through the sort order: with an order of {2, 0, 1},
    // display row 0 reads record 2 of the column.
    return source->GetChildByIndex(GetModelRow(row));
}

bool UITableModelDefault::GetCellText(int32_t row, int32_t column, std::u16string& out) const {
    const UIData* cell = GetCell(row, column, kTypeText);
    // "Value" is read only when "LocalValue" cannot be.
    return cell != nullptr &&
           (cell->GetProperty("LocalValue", out) || cell->GetProperty("Value", out));
}

// Success does not imply a non-null image, so callers have to test both, as UITable::RenderCell
// does.
bool UITableModelDefault::GetCellImage(int32_t row, int32_t column, UIImageStyle*& out) const {
    const UIData* cell = GetCell(row, column, kTypeImage);
    std::string path;
    if (cell == nullptr || !cell->GetPropertyNarrow("Value", path)) {
        return false;
    }
    // True even when the path names nothing: the cell has an image value.
    out = static_cast<UIImageStyle*>(cell->GetObjectFromPathTyped(path, UITypeId::ImageStyle));
    return true;
}

bool UITableModelDefault::GetCellBool(int32_t row, int32_t column, bool& out) const {
    const UIData* cell = GetCell(row, column, kTypeBool);
    return cell != nullptr && cell->GetPropertyBoolean("Value", out);
}

bool UITableModelDefault::GetCellWidget(int32_t row, int32_t column, UIWidget*& out) const {
    const UIData* cell = GetCell(row, column, kTypeWidget);
    std::string path;
    if (cell == nullptr || !cell->GetPropertyNarrow("Value", path)) {
        return false;
    }
    out = static_cast<UIWidget*>(cell->GetObjectFromPathTyped(path, UITypeId::Widget));
    // Stricter than the image getter: a path that leads to no widget counts as a missing value.
    return out != nullptr;
}

bool UITableModelDefault::GetCellInteger(int32_t row, int32_t column, int32_t& out) const {
    const UIData* cell = GetCell(row, column, kTypeInteger);
    return cell != nullptr && cell->GetPropertyLong("Value", out);
}

bool UITableModelDefault::GetCellFloat(int32_t row, int32_t column, float& out) const {
    const UIData* cell = GetCell(row, column, kTypeFloat);
    return cell != nullptr && cell->GetPropertyFloat("Value", out);
}

bool UITableModelDefault::GetColumnLabel(int32_t column, std::u16string& out) const {
    const UIDataSource* source = GetColumnSource(column);
    return source != nullptr && source->GetProperty("Label", out);
}

// Reads the "Type" property afresh each time; FillColumnTypes stores the result for the cached
// lookups.
int32_t UITableModelDefault::GetColumnType(int32_t column) const {
    const UIDataSource* source = GetColumnSource(column);
    std::u16string name;
    if (source == nullptr || !source->GetProperty("Type", name)) {
        return kTypeNone;
    }
    return ColumnTypeFromName(name);
}

int32_t UITableModelDefault::GetColumnCount() const {
    return mContainer ? mContainer->GetChildCount() : 0;
}

// If the first child is not a data source the table has no rows, whatever the other columns hold.
int32_t UITableModelDefault::GetRowCount() const {
    const UIDataSource* first = GetColumnSource(0);
    return first != nullptr ? first->GetChildCount() : 0;
}
