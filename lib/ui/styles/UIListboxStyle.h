#pragma once
#include "ui/UIPropertyTable.h"
#include "ui/styles/UIWidgetStyle.h"

class UIGridStyle;

// The look of a list box: its orientation and the cell grid behind its rows.
class UIListboxStyle : public UIWithProperties<UIListboxStyle, UIWidgetStyle> {
public:
    int32_t TypeId() const override { return UITypeId::ListboxStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIListboxStyle>(); }
    static const UIPropertyTable<UIListboxStyle>& Properties();

    int32_t GetLayout() const { return mLayout; }
    UIGridStyle* GetGridStyle() const;

private:
    int32_t mLayout = 1;
    UIRef<UIBaseObject> mGridStyle;
};
