#pragma once
#include "ui/UIPropertyTable.h"
#include "ui/styles/UIStateStyleSet.h"
#include "ui/styles/UIStyle.h"

// What every widget style has: the eight per-state background rectangle
// styles, and the show/hide sounds and effectors (ShowSound, HideSound,
// OnShowEffector, OnHideEffector, OnEnableEffector, OnDisableEffector) kept
// as stored text that widgets without their own read from their style.
class UIWidgetStyle : public UIWithProperties<UIWidgetStyle, UIStyle> {
public:
    int32_t TypeId() const override { return UITypeId::WidgetStyle; }
    static const UIPropertyTable<UIWidgetStyle>& Properties();
    // The eight RStyle names are the state set's own (it keeps their list);
    // they are taken before the table's rows.
    void GetPropertyNames(UIPropertyNameSet& names) const override;
    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override;
    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override;

    UIStateStyleSet& GetStateStyles() { return mStateStyles; }
    const UIStateStyleSet& GetStateStyles() const { return mStateStyles; }
    // The form UIWidget::RenderBackground takes as its fallback.
    const UIWidget::RectangleStyleSet* GetRectangleStyles() const {
        return &mStateStyles.GetEntries();
    }

private:
    using WithTable = UIWithProperties<UIWidgetStyle, UIStyle>;
    UIStateStyleSet mStateStyles;
};
