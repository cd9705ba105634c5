/*
 * Measures and draws a tooltip box with its top left corner at the canvas origin. RenderText sizes
 * the box from the text and padding, while RenderTemplate takes the template's size and draws
 * widgets built for the record at the item index. Both draw the frame first, so the content lies
 * on top of it. The built widgets stay in the template cache between draws, until the index
 * changes or the cache drops them because their record changed.
 */
#include "ui/styles/UITooltipStyle.h"

#include "ui/UICanvas.h"
#include "ui/UIDataSource.h"
#include "ui/UIWidget.h"
#include "ui/styles/UIGridStyle.h"
#include "ui/styles/UIShadowStyle.h"
#include "ui/styles/UITextStyle.h"
#include "ui/templates/UITemplate.h"

UITooltipStyle::UITooltipStyle() = default;

// The cached widgets were built with this style as their parent, so they are let go while the
// style is still whole.
UITooltipStyle::~UITooltipStyle() {
    mTemplateCache.Clear();
}

const UIPropertyTable<UITooltipStyle>& UITooltipStyle::Properties() {
    using C = UITooltipStyle;
    static const UIPropertyTable<C> table{
        UIProperty::Reference<&C::mGridStyle, UITypeId::GridStyle>("GridStyle"),
        UIProperty::Reference<&C::mDataSource, UITypeId::DataSource>("DataSource"),
        UIProperty::Reference<&C::mTemplate, UITypeId::Template>("Template"),
        // Empty text means "no wrap width" and is refused; that reads back
        // as nothing written.
        UIPropertyRow<C>{"MaxWidth",
                         [](C& o, std::string_view, const std::u16string& value) {
                             if (value.empty()) {
                                 o.mMaxWidth = -1;
                                 return false;
                             }
                             return UIUtils::ParseLong(value, o.mMaxWidth);
                         },
                         [](const C& o, std::u16string& out) {
                             // A width of 0 or less, which also means no wrapping, leaves the
                             // output untouched and still counts as a successful read.
                             if (o.mMaxWidth > 0) {
                                 (void)UIUtils::FormatLong(o.mMaxWidth, out);
                             }
                             return true;
                         }},
        UIProperty::Rect<&C::mTextPadding>("TextPadding"),
        UIProperty::Color<&C::mTextColor>("TextColor"),
        UIProperty::Reference<&C::mTextStyle, UITypeId::TextStyle>("TextStyle"),
        UIProperty::Reference<&C::mTextShadowStyle, UITypeId::ShadowStyle>("TextShadowStyle"),
    };
    return table;
}

void UITooltipStyle::SetItemIndex(int32_t index) {
    // Setting the same index again keeps the built widgets, so a caller may do it before each draw
    // without a rebuild.
    if (index != mItemIndex) {
        mTemplateCache.Clear();
        mItemIndex = index;
    }
}

UIPoint UITooltipStyle::GetTemplateSize() const {
    const auto* source = static_cast<const UITemplate*>(mTemplate.Get());
    return source != nullptr ? source->GetSize() : UIPoint(0, 0);
}

// The wrap width limits the text and not the box, because the padding is added afterwards: a text
// of 80 x 12 with padding 4 left and right and 2 top and bottom gives 88 x 16.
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
    // Without a font the size is (0, 0), so not even the frame is drawn.
    const UIPoint size = GetTextSize(text);
    if (size.x < 1 || size.y < 1) {
        return;
    }
    RenderFrame(canvas, size, ticks);
    const auto* font = static_cast<const UITextStyle*>(mTextStyle.Get());
    if (font == nullptr) {
        return;
    }
    // The saved state brings back the caller's origin and colour at PopState, so no return may
    // come between the two.
    canvas.PushState();
    canvas.Translate(mTextPadding.left, mTextPadding.top);
    // Red, green and blue are replaced but alpha is not, so the text keeps the opacity already set
    // on the canvas.
    UIColor& color = canvas.GetState().color;
    color.r = mTextColor.r;
    color.g = mTextColor.g;
    color.b = mTextColor.b;
    // This has to choose wrapping by the same limit as GetTextSize, or the text would not fit the
    // frame measured for it. Null stands for no wrapping.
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
    // The frame is drawn before the record is looked up, so a missing data source or an index
    // without a record leaves an empty box.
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
    // The first draw of a record builds its widgets and later draws reuse them. Build returns
    // nothing, so the list is asked for again.
    if (widgets == nullptr) {
        mTemplateCache.Build(record, *source, this);
        widgets = mTemplateCache.GetWidgets(record);
    }
    if (widgets == nullptr) {
        return;
    }
    // These are plain pointers; the cache's entry keeps the widgets alive during the drawing.
    UIObjectList children;
    children.reserve(widgets->size());
    for (const UIRef<UIWidget>& widget : *widgets) {
        children.push_back(widget.Get());
    }
    UIWidget::RenderChildren(canvas, children);
}
