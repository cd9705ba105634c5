#pragma once
#include "ui/UINotification.h"
#include "ui/UIPropertyTable.h"
#include "ui/widgets/UITableModel.h"

class UIData;
class UIDataSource;
class UIDataSourceContainer;

// The table model of markup: each data source of a container is a column
// ("Label" its header, "Type" its type name) and each record of a column a
// cell ("Value", text cells preferring "LocalValue").  The first column
// decides the row count; any change in the container refreshes the model.
class UITableModelDefault : public UIWithProperties<UITableModelDefault, UITableModel>,
                            public UINotification {
public:
    UITableModelDefault() = default;
    // Lets the container go and refreshes to empty.
    ~UITableModelDefault() override;

    int32_t TypeId() const override { return UITypeId::TableModelDefault; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UITableModelDefault>(); }
    static const UIPropertyTable<UITableModelDefault>& Properties();

    bool GetCellText(int32_t row, int32_t column, std::u16string& out) const override;
    bool GetCellImage(int32_t row, int32_t column, UIImageStyle*& out) const override;
    bool GetCellBool(int32_t row, int32_t column, bool& out) const override;
    bool GetCellWidget(int32_t row, int32_t column, UIWidget*& out) const override;
    bool GetCellInteger(int32_t row, int32_t column, int32_t& out) const override;
    bool GetCellFloat(int32_t row, int32_t column, float& out) const override;
    bool GetColumnLabel(int32_t column, std::u16string& out) const override;
    int32_t GetColumnType(int32_t column) const override;
    int32_t GetColumnCount() const override;
    int32_t GetRowCount() const override;

    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override;

    // Null clears; the model is refreshed whenever the container changes.
    void SetDataSourceContainer(UIDataSourceContainer* container);
    UIDataSourceContainer* GetDataSourceContainer() const { return mContainer.Get(); }

private:
    UIDataSource* GetColumnSource(int32_t column) const;
    // The record of a cell when the column's cached type is `type`.
    UIData* GetCell(int32_t row, int32_t column, int32_t type) const;

    UIRef<UIDataSourceContainer> mContainer;
};
