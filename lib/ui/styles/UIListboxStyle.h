#pragma once
#include "ui/styles/UIWidgetStyle.h"

class UIGridStyle;

// The look of a list box: its orientation and the cell grid behind its rows.
class UIListboxStyle : public UIWidgetStyle {
public:
    int32_t TypeId() const override { return UITypeId::ListboxStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIListboxStyle>(); }
    void GetPropertyNames(UIPropertyNameSet& names) const override;
    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override;
    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override;

    int32_t GetLayout() const { return mLayout; }
    UIGridStyle* GetGridStyle() const;

private:
    int32_t mLayout = 1;
    UIRef<UIBaseObject> mGridStyle;
};
