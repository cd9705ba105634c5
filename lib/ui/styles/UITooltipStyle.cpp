#include "ui/styles/UITooltipStyle.h"

#include "ui/UICanvas.h"
#include "ui/UIDataSource.h"
#include "ui/UIWidget.h"
#include "ui/styles/UIGridStyle.h"
#include "ui/styles/UIShadowStyle.h"
#include "ui/styles/UITextStyle.h"
#include "ui/templates/UITemplate.h"

namespace {

constexpr std::string_view kTipGridStyle = "GridStyle";
constexpr std::string_view kTipDataSource = "DataSource";
constexpr std::string_view kTipTemplate = "Template";
constexpr std::string_view kTipMaxWidth = "MaxWidth";
constexpr std::string_view kTipTextPadding = "TextPadding";
constexpr std::string_view kTipTextColor = "TextColor";
constexpr std::string_view kTipTextStyle = "TextStyle";
constexpr std::string_view kTipTextShadowStyle = "TextShadowStyle";

}  // namespace

UITooltipStyle::UITooltipStyle() = default;

UITooltipStyle::~UITooltipStyle() {
    mTemplateCache.Clear();
}

void UITooltipStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    for (std::string_view name :
         {kTipGridStyle, kTipDataSource, kTipTemplate, kTipMaxWidth, kTipTextPadding, kTipTextColor,
          kTipTextStyle, kTipTextShadowStyle}) {
        names.emplace(name);
    }
    UIStyle::GetPropertyNames(names);
}

bool UITooltipStyle::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kTipGridStyle)) {
        return UIStyleReference::Set(*this, name, value, UITypeId::GridStyle, mGridStyle);
    }
    if (UIUtils::EqualsNoCase(name, kTipDataSource)) {
        return UIStyleReference::Set(*this, name, value, UITypeId::DataSource, mDataSource);
    }
    if (UIUtils::EqualsNoCase(name, kTipTemplate)) {
        return UIStyleReference::Set(*this, name, value, UITypeId::Template, mTemplate);
    }
    if (UIUtils::EqualsNoCase(name, kTipTextStyle)) {
        return UIStyleReference::Set(*this, name, value, UITypeId::TextStyle, mTextStyle);
    }
    if (UIUtils::EqualsNoCase(name, kTipTextShadowStyle)) {
        return UIStyleReference::Set(*this, name, value, UITypeId::ShadowStyle, mTextShadowStyle);
    }
    if (UIUtils::EqualsNoCase(name, kTipMaxWidth)) {
        if (value.empty()) {
            mMaxWidth = -1;
            return false;
        }
        return UIUtils::ParseLong(value, mMaxWidth);
    }
    if (UIUtils::EqualsNoCase(name, kTipTextPadding)) {
        return UIUtils::ParseRect(value, mTextPadding);
    }
    if (UIUtils::EqualsNoCase(name, kTipTextColor)) {
        return UIUtils::ParseColor(value, mTextColor);
    }
    return UIStyle::SetProperty(name, value);
}

bool UITooltipStyle::GetProperty(std::string_view name, std::u16string& out) const {
    const std::pair<std::string_view, const UIRef<UIBaseObject>*> references[] = {
        {kTipGridStyle, &mGridStyle},
        {kTipDataSource, &mDataSource},
        {kTipTemplate, &mTemplate},
        {kTipTextStyle, &mTextStyle},
        {kTipTextShadowStyle, &mTextShadowStyle},
    };
    for (const auto& [key, slot] : references) {
        if (UIUtils::EqualsNoCase(name, key) && UIStyleReference::Get(*this, slot->Get(), out)) {
            return true;
        }
    }
    if (UIUtils::EqualsNoCase(name, kTipMaxWidth)) {
        // "No wrap width" reads as nothing written.
        if (mMaxWidth > 0) {
            (void)UIUtils::FormatLong(mMaxWidth, out);
        }
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kTipTextPadding)) {
        return UIUtils::FormatRect(mTextPadding, out);
    }
    if (UIUtils::EqualsNoCase(name, kTipTextColor)) {
        return UIUtils::FormatColor(mTextColor, out);
    }
    return UIStyle::GetProperty(name, out);
}

void UITooltipStyle::SetItemIndex(int32_t index) {
    if (index != mItemIndex) {
        mTemplateCache.Clear();
        mItemIndex = index;
    }
}

UIPoint UITooltipStyle::GetTemplateSize() const {
    const auto* source = static_cast<const UITemplate*>(mTemplate.Get());
    return source != nullptr ? source->GetSize() : UIPoint(0, 0);
}

UIPoint UITooltipStyle::GetTextSize(const std::u16string& text) const {
    const auto* font = static_cast<const UITextStyle*>(mTextStyle.Get());
    if (font == nullptr) {
        return UIPoint(0, 0);
    }
    UIPoint size;
    if (mMaxWidth <= 0) {
        font->GetTextSize(text, size, true, true);
    } else {
        font->GetLayoutSize(text, mMaxWidth, size, true, true);
    }
    return UIPoint(size.x + mTextPadding.left + mTextPadding.right,
                   size.y + mTextPadding.top + mTextPadding.bottom);
}

void UITooltipStyle::RenderFrame(UICanvas& canvas, UIPoint size, uint32_t ticks) const {
    if (const auto* grid = static_cast<const UIGridStyle*>(mGridStyle.Get())) {
        // The whole box is one cell.
        grid->Render(ticks, canvas, size, UIPoint(1, 1), nullptr);
    }
}

void UITooltipStyle::RenderText(UICanvas& canvas, const std::u16string& text,
                                uint32_t ticks) const {
    const UIPoint size = GetTextSize(text);
    if (size.x < 1 || size.y < 1) {
        return;
    }
    RenderFrame(canvas, size, ticks);
    const auto* font = static_cast<const UITextStyle*>(mTextStyle.Get());
    if (font == nullptr) {
        return;
    }
    canvas.PushState();
    canvas.Translate(mTextPadding.left, mTextPadding.top);
    UIColor& color = canvas.GetState().color;
    color.r = mTextColor.r;
    color.g = mTextColor.g;
    color.b = mTextColor.b;
    const int32_t wrap = mMaxWidth;
    font->DrawText(0, text, canvas, UIPoint(0, 0),
                   static_cast<const UIShadowStyle*>(mTextShadowStyle.Get()),
                   wrap >= 1 ? &wrap : nullptr, 0, false);
    canvas.PopState();
}

void UITooltipStyle::RenderTemplate(UICanvas& canvas, uint32_t ticks) {
    auto* source = static_cast<UITemplate*>(mTemplate.Get());
    if (source == nullptr) {
        return;
    }
    const UIPoint size = GetTemplateSize();
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    RenderFrame(canvas, size, ticks);
    auto* records = static_cast<UIDataSource*>(mDataSource.Get());
    if (records == nullptr) {
        return;
    }
    UIData* record = records->GetChildByIndex(mItemIndex);
    if (record == nullptr) {
        return;
    }
    const UITemplateCache::WidgetList* widgets = mTemplateCache.GetWidgets(record);
    if (widgets == nullptr) {
        mTemplateCache.Build(record, *source, this);
        widgets = mTemplateCache.GetWidgets(record);
    }
    if (widgets == nullptr) {
        return;
    }
    UIObjectList children;
    children.reserve(widgets->size());
    for (const UIRef<UIWidget>& widget : *widgets) {
        children.push_back(widget.Get());
    }
    UIWidget::RenderChildren(canvas, children);
}
