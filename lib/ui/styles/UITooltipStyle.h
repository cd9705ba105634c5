#pragma once
#include <string>

#include "ui/UIPropertyTable.h"
#include "ui/styles/UIStyle.h"
#include "ui/templates/UITemplateCache.h"

class UICanvas;
class UIGridStyle;
class UIShadowStyle;
class UITextStyle;

// The look of the tooltip box the manager draws beside the mouse, and of
// list-box row tooltips: a grid frame around either a padded text (wrapped
// at MaxWidth when that is above 0) or the widgets a template builds for
// one record of a data source.
class UITooltipStyle : public UIWithProperties<UITooltipStyle, UIStyle> {
public:
    UITooltipStyle();
    ~UITooltipStyle() override;

    int32_t TypeId() const override { return UITypeId::TooltipStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UITooltipStyle>(); }
    static const UIPropertyTable<UITooltipStyle>& Properties();

    // A new index drops the widgets built for the previous record.
    void SetItemIndex(int32_t index);
    int32_t GetItemIndex() const { return mItemIndex; }
    // The template's size; (0, 0) without a template.
    UIPoint GetTemplateSize() const;
    // The text's measured size plus the padding; (0, 0) without a font.
    UIPoint GetTextSize(const std::u16string& text) const;
    void RenderText(UICanvas& canvas, const std::u16string& text, uint32_t ticks) const;
    void RenderTemplate(UICanvas& canvas, uint32_t ticks);

    int32_t GetMaxWidth() const { return mMaxWidth; }
    const UIRect& GetTextPadding() const { return mTextPadding; }
    UIColor GetTextColor() const { return mTextColor; }

private:
    void RenderFrame(UICanvas& canvas, UIPoint size, uint32_t ticks) const;

    UIRef<UIBaseObject> mGridStyle;
    UIRef<UIBaseObject> mDataSource;
    UIRef<UIBaseObject> mTemplate;
    UIRef<UIBaseObject> mTextStyle;
    UIRef<UIBaseObject> mTextShadowStyle;
    int32_t mItemIndex = 0;
    UITemplateCache mTemplateCache;
    int32_t mMaxWidth = -1;
    UIRect mTextPadding{0, 0, 0, 0};
    UIColor mTextColor{255, 255, 255, 255};
};
