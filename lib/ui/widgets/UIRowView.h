#pragma once
#include <functional>
#include <vector>

#include "ui/UIEventCallback.h"
#include "ui/UINotification.h"
#include "ui/UINotificationServer.h"
#include "ui/UIPropertyTable.h"
#include "ui/UIWidget.h"

class UIClock;
class UIListStyle;

// What the tree view and its flat twin, the list, share: a selection of
// row numbers in the order they were chosen (the last is the selected row),
// an anchor and a current row, drag selection with auto-scroll on the
// global clock (observed only while a drag lasts), the wheel through its
// own callback, rows of one pitch (CellHeight plus CellPadding y) and the
// highlight and grid-line pass.  A pitch of 0 finds no row anywhere and
// divides nothing.
class UIRowView : public UIWithProperties<UIRowView, UIWidget>,
                  public UINotification,
                  public UINotificationServer,
                  public UIEventCallback {
public:
    UIRowView();
    ~UIRowView() override;

    static const UIPropertyTable<UIRowView>& Properties();
    // The bound object's property, whose name each view gives, before the
    // table's.
    void GetPropertyNames(UIPropertyNameSet& names) const override;
    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override;
    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override;
    void Link() override;
    UIBaseObject* GetStyle() const override;
    void SetSize(UIPoint size) override;
    void GetScrollSizes(UIPoint& page, UIPoint& line) const override;
    // The wheel moves the current row (UserScrollable only).
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    // An announcement of the bound object reaches OnBoundChanged (the widget
    // kept alive meanwhile); the clock's ticks auto-scroll a drag.
    void Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) override;

    virtual void SetSelectedRow(int32_t row);
    virtual void AddRowToSelection(int32_t row);
    virtual void RemoveRowFromSelection(int32_t row);
    [[nodiscard]] virtual bool MoveCurrentRow(int32_t target, bool byArrow, bool extend) = 0;
    // Content size from the rows, as the scroll extent's minimum.
    virtual void Relayout() = 0;

    void SetStyle(UIListStyle* style);
    // The last selected row, or -1.
    int32_t GetSelectedRow() const { return mSelection.empty() ? -1 : mSelection.back(); }
    int32_t GetSelectedRowCount() const { return static_cast<int32_t>(mSelection.size()); }
    const std::vector<int32_t>& GetSelection() const { return mSelection; }
    bool IsRowSelected(int32_t row) const;
    void SetMultiSelection(bool on) { mMultiSelect = on; }
    bool GetMultiSelection() const { return mMultiSelect; }
    void SetTrackHover(bool on) {
        mTrackHover = on;
        mWheelMoved = false;
    }
    int32_t GetCurrentRow() const { return mCurrentRow; }
    int32_t GetAnchorRow() const { return mAnchorRow; }
    UIPoint GetContentSize() const { return mContentSize; }
    bool IsDragging() const { return mDragging; }
    bool IsWatchingClock() const { return mWatchedClock != nullptr; }

protected:
    // The style's type: tree views take tree view styles, lists list styles.
    virtual int32_t StyleTypeId() const = 0;
    // The bound object's property, type and setter: a tree view's
    // container, a list's data source.  A path that names no such object
    // is refused; an empty one unbinds.
    virtual std::string_view BoundName() const = 0;
    virtual int32_t BoundTypeId() const = 0;
    virtual UIBaseObject* GetBound() const = 0;
    virtual void SetBound(UIBaseObject* object) = 0;
    // What the bound object's announcements do (nothing here).
    virtual void OnBoundChanged() {}
    const UIListStyle* GetListStyle() const;
    // Row height plus the gap between rows; 0 finds no row.
    virtual int32_t Pitch() const;
    void FireSelectionChanged();
    void EraseRow(int32_t row);
    void AppendRow(int32_t row) { mSelection.push_back(row); }
    void ClearSelectionList() { mSelection.clear(); }
    // The rows from `row` towards the current row leave the selection, the
    // rows from the anchor to `row` join it (a shift range or a drag).
    void ExtendSelectionTo(int32_t row);
    // A left press on a row (-1: none): Control toggles it, Shift (with
    // multiple selection) adds the range from the selected row, a plain
    // press makes it the selection.
    void SelectByPress(int32_t row, const UIMessage& message);
    // The row a key moves the current row to (the key table of both views:
    // arrows by one, page keys by half the height, Home and End); arrow
    // tells whether it was Up or Down.
    int32_t KeyTarget(uint16_t key, int32_t lastRow, bool& arrow) const;
    void ApplyContentSize(UIPoint size);
    // Scrolls so the band [top, bottom) shows.
    void ScrollBandIntoView(int32_t top, int32_t bottom);
    // The press that starts a drag: the clock is observed until the release.
    void BeginDrag(int32_t row);
    // Ends a drag (release or exit); true when the button had been down.
    bool EndDrag();
    bool IsWatchedClock(const UINotificationServer* server) const;
    // Auto-scroll by how far the last drag point lies outside the widget.
    void AutoScroll();
    // Drawing pass 1 for rows given in drawing order by `next` (false at the
    // end): the selected rows' highlight and the lines between rows.  With
    // gridEveryRow each line is a grid line, else only below underlined
    // rows.
    void RenderHighlights(UICanvas& canvas, const std::function<bool(int32_t&, bool&)>& next,
                          bool gridEveryRow);
    void WatchClock(bool on);

    std::vector<int32_t> mSelection;
    bool mMultiSelect = true;
    bool mDragging = false;
    int32_t mAnchorRow = 0;
    int32_t mCurrentRow = 0;
    UIPoint mLastMousePoint;
    UIPoint mContentSize;
    UIRef<UIBaseObject> mStyle;
    bool mTrackHover = false;
    bool mWheelMoved = false;

private:
    UIClock* mWatchedClock = nullptr;
};
