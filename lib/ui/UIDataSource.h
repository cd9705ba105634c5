#pragma once
#include <string>

#include "ui/UIData.h"
#include "ui/UIDataSourceList.h"

// An ordered, optionally sorted list of records.  Each record is attached,
// parented to the source and observed by it.  While a sort order is set,
// adding and updating a record sort the list again; moving a record by hand
// or inserting at a position ends automatic sorting.
class UIDataSource : public UIDataSourceList<UIData> {
public:
    enum SortOrder : int32_t { kSortNone = 0, kSortAscending = 1, kSortDescending = 2 };
    enum SortKind : int32_t { kSortText = 0, kSortInteger = 1, kSortFloat = 2 };

    UIDataSource() = default;
    // Lets every record go without announcing anything.
    ~UIDataSource() override;

    int32_t TypeId() const override { return UITypeId::DataSource; }
    UIRef<UIBaseObject> Clone() const override;
    // Records only: attach, parent, observe, append, sort, code 1.
    [[nodiscard]] bool AddChild(UIBaseObject* object) override;
    // Code 2, then the record's parent link and reference go.
    [[nodiscard]] bool RemoveChild(UIBaseObject* object) override;
    // Appends the records in order.
    void GetChildren(UIObjectList& out) const override;
    bool CanMoveChild(const UIBaseObject* child, int32_t code) const override;
    // Ends automatic sorting; sends nothing.
    [[nodiscard]] bool MoveChild(UIBaseObject* child, int32_t code) override;
    void Clear() override;

    UIData* GetChildById(int32_t id) const;
    [[nodiscard]] bool RemoveChildById(int32_t id);
    // Adds the record as AddChild does, but before the record at that
    // position (at the end past the count), and ends automatic sorting.
    [[nodiscard]] bool InsertChildAt(UIData* record, int32_t index);
    // The record takes over the source object's properties; sort; code 3.
    void UpdateChild(UIData* record, const UIBaseObject& source);
    // Sets the primary key, clears the secondary one, sorts.
    void SetSortKey(int32_t order, int32_t kind, std::string_view property);
    void SetSortKeys(int32_t order, int32_t kind, std::string_view property, int32_t order2,
                     int32_t kind2, std::string_view property2);
    // The primary key as last set.
    int32_t GetSortOrder() const { return mPrimary.order; }
    int32_t GetSortKind() const { return mPrimary.kind; }
    const std::string& GetSortProperty() const { return mPrimary.property; }
    // By the secondary key, then stably by the primary; code 8.  Nothing
    // without an order or with fewer than two records.
    void Sort();
    // Takes the record out and puts it back before the record at that
    // position of the rest (at the end past it).
    bool MoveChildToIndex(UIData* record, int32_t index);

private:
    struct SortKey {
        int32_t order = kSortNone;
        int32_t kind = kSortText;
        std::string property;
    };

    // Attach, parent, observe, then put the record at the position.
    void Adopt(UIData* record, size_t position);
    // Unobserve, unparent, then the reference goes (which may destroy it).
    void Release(UIRef<UIData> record);
    void SortBy(const SortKey& key, bool stable);

    SortKey mPrimary;
    SortKey mSecondary;
};
