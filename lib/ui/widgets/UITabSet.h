#pragma once
#include <vector>

#include "ui/UIPropertyTable.h"
#include "ui/UIWidget.h"

class UIPage;
class UITabSetStyle;
class UITemplate;

// An ordered list of pages of which only the current one is drawn; its
// owner picks the page through SelectChild.  The set holds a reference on
// each page in its list and is its parent, so pages that markup put into
// it live as long as they are listed.
class UITabSet : public UIWithProperties<UITabSet, UIWidget> {
public:
    UITabSet() = default;
    // Lets every page go.
    ~UITabSet() override;

    int32_t TypeId() const override { return UITypeId::TabSet; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UITabSet>(); }
    static const UIPropertyTable<UITabSet>& Properties();
    // Pages only; the current page does not change.
    [[nodiscard]] bool AddChild(UIBaseObject* child) override;
    // The first remaining page becomes current when the current one goes.
    [[nodiscard]] bool RemoveChild(UIBaseObject* child) override;
    void SelectChild(UIBaseObject* child) override;
    UIBaseObject* GetChild(std::string_view path) const override;
    void GetChildren(UIObjectList& out) const override;
    int32_t GetChildCount() const override { return static_cast<int32_t>(mPages.size()); }
    bool CanMoveChild(const UIBaseObject* child, int32_t code) const override;
    [[nodiscard]] bool MoveChild(UIBaseObject* child, int32_t code) override;
    UIBaseObject* GetStyle() const override;
    // Without a style nothing is drawn; with one, the current page alone.
    void Render(UICanvas& canvas) override;

    UIPage* GetCurrentPage() const { return mCurrent; }

private:
    int32_t IndexOf(const UIBaseObject* child) const;

    UIRef<UITabSetStyle> mStyle;
    UIRef<UITemplate> mTemplate;
    std::vector<UIRef<UIPage>> mPages;
    UIPage* mCurrent = nullptr;
};
