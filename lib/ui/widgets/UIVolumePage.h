#pragma once
#include "ui/UIEventCallback.h"
#include "ui/UIPage.h"
#include "ui/UIPropertyTable.h"

// A page whose widget children are the cells of a grid, laid out left to
// right and top to bottom at one cell size, scrolled when they do not fit.
// Cells are selected (their Activated flag) by clicks, Control and Shift
// clicks and the arrow keys; selected cells get an overlay or an outline.
class UIVolumePage : public UIWithProperties<UIVolumePage, UIPage>, public UIEventCallback {
public:
    enum Alignment : int32_t { kStart = 0, kCenter = 1, kEnd = 2 };

    UIVolumePage();
    ~UIVolumePage() override;

    int32_t TypeId() const override { return UITypeId::VolumePage; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIVolumePage>(); }
    static const UIPropertyTable<UIVolumePage>& Properties();
    // Refused beyond CellMax cells.
    [[nodiscard]] bool AddChild(UIBaseObject* child) override;
    [[nodiscard]] bool RemoveChild(UIBaseObject* child) override;
    void SetSize(UIPoint size) override;
    void GetScrollSizes(UIPoint& page, UIPoint& line) const override;
    bool ProcessMessage(const UIMessage& message) override;
    void Render(UICanvas& canvas) override;
    [[nodiscard]] bool InsertChildBefore(UIBaseObject* child, UIBaseObject* sibling) override;
    [[nodiscard]] bool InsertChildAfter(UIBaseObject* child, UIBaseObject* sibling) override;
    void Pack() override { PackCells(); }
    void RemoveAllChildren() override;

    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;

    void PackCells();
    void SetMultiSelection(bool on);
    void ScrollCellIntoView(UIWidget* cell);
    void SetCellsVisible(bool visible);
    UIWidget* GetCurrentCell() const { return mCurrentCell; }
    UIPoint GetCellSize() const { return mCellSize; }
    UIPoint GetCellCount() const { return mCellCount; }

private:
    // The checks and set-up that every way of adding a child shares; false
    // when the child is refused.
    bool AcceptChild(UIBaseObject* child);
    void AdoptCell(UIBaseObject* child);
    int32_t CountCells() const;
    UIWidget* CellAtIndex(int32_t index);
    UIWidget* CellAtPoint(UIPoint point);
    UIWidget* ArrowTarget(uint16_t key);
    void SelectCell(UIWidget* target, const UIMessage& message);
    void DeactivateAll();
    void FireSelect();
    // The child's rectangle meets the page's visible area.
    bool IsCellVisible(const UIWidget& cell) const;

    UIPoint mCellSize{32, 32};
    UIPoint mCellPadding{2, 2};
    UIPoint mCellCount;
    UIPoint mCellCountFixed;
    int32_t mCellMax = 16384;
    int32_t mCells = 0;
    bool mPacking = false;
    bool mForwarding = false;
    UIWidget* mCurrentCell = nullptr;
    bool mMultiSelection = true;
    bool mForceDragable = false;
    bool mSelectable = true;
    int32_t mAlignV = kStart;
    int32_t mAlignH = kCenter;
    // Held: markup may drop the style the page was given.
    UIRef<UIBaseObject> mSelectionOverlay;
};
