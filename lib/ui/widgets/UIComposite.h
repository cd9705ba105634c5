#pragma once
#include <array>

#include "ui/UIPage.h"
#include "ui/UIPropertyTable.h"

// A page that lines its visible children up in one column or one row, like
// a box layout: each child at its own content length or all sharing the
// whole length, with spacing between or around them, spread or aligned in
// the room left.  The cross axis is left alone.  It lays out whenever the
// page packs and asks for a pack whenever its children or settings change.
class UIComposite : public UIWithProperties<UIComposite, UIPage> {
public:
    enum SpacingType : int32_t { kFill = 0, kSpread = 1, kConstant = 2 };
    enum Alignment : int32_t { kFront = 0, kCenter = 1, kBack = 2 };
    enum Padding : int32_t { kInternal = 0, kExternal = 1, kBoth = 2 };

    int32_t TypeId() const override { return UITypeId::Composite; }
    UIRef<UIBaseObject> Clone() const override;
    static const UIPropertyTable<UIComposite>& Properties();
    [[nodiscard]] bool AddChild(UIBaseObject* child) override;
    [[nodiscard]] bool RemoveChild(UIBaseObject* child) override;
    [[nodiscard]] bool MoveChild(UIBaseObject* child, int32_t direction) override;
    void Link() override;
    [[nodiscard]] bool InsertChildBefore(UIBaseObject* child, UIBaseObject* sibling) override;
    [[nodiscard]] bool InsertChildAfter(UIBaseObject* child, UIBaseObject* sibling) override;
    void Pack() override;
    void SetScrollExtent(UIPoint extent) override;

    bool IsVertical() const { return mVertical; }
    int32_t GetSpacing() const { return mSpacing; }

private:
    std::vector<UIWidget*> CountingChildren() const;
    int32_t Main(UIPoint point) const { return mVertical ? point.y : point.x; }
    UIPoint WithMain(UIPoint point, int32_t value) const;
    void SetMainLocation(UIWidget& child, int32_t value) const;
    void SetMainSize(UIWidget& child, int32_t value) const;
    bool SpacingBetween() const { return mPadding == kInternal || mPadding == kBoth; }
    bool SpacingAround() const { return mPadding == kExternal || mPadding == kBoth; }
    int32_t LayoutSequential(const std::vector<UIWidget*>& children, int32_t gap);
    int32_t LayoutFill(const std::vector<UIWidget*>& children);
    void Spread(const std::vector<UIWidget*>& children, int32_t spare);
    void Align(const std::vector<UIWidget*>& children, int32_t spare);
    // Sets a member and asks for a pack when it changed.
    void Change(int32_t& member, int32_t value);
    void Change(bool& member, bool value);
    // A setting named by one of its keywords.
    template <auto Member, const std::array<const char*, 3>* Keywords>
    static UIPropertyRow<UIComposite> KeywordSetting(std::string_view name);

    bool mVertical = true;
    int32_t mSpacing = 0;
    int32_t mSpacingType = kSpread;
    int32_t mAlignment = kFront;
    int32_t mPadding = kInternal;
    bool mPacking = false;
};
