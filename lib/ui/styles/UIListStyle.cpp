#include "ui/styles/UIListStyle.h"

#include <algorithm>

#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

namespace {

// The text widget's own names for the two defaults.
constexpr std::string_view kTextFont = "Font";
constexpr std::string_view kTextTextColor = "TextColor";

}  // namespace

UIListStyle::UIListStyle() : mText(MakeUIRef<UIText>()), mImage(MakeUIRef<UIImage>()) {}

UIListStyle::~UIListStyle() = default;

const UIPropertyTable<UIListStyle>& UIListStyle::Properties() {
    using C = UIListStyle;
    // The two defaults go to the owned text widget under its own names and
    // are kept as stored text too; they are reported as the widget has them.
    static const UIPropertyTable<C> table{
        UIProperty::Point<&C::mCellPadding>("CellPadding"),
        UIProperty::Long<&C::mCellHeight>("CellHeight"),
        UIProperty::Color<&C::mGridColor>("GridColor"),
        UIProperty::Color<&C::mSelectionColorBackground>("SelectionColorBackground"),
        UIProperty::Color<&C::mSelectionColorRect>("SelectionColorRect"),
        UIPropertyRow<C>{"DefaultTextStyle",
                         [](C& o, std::string_view name, const std::u16string& v) {
                             const bool set = o.WithParent(
                                 *o.mText, [&] { return o.mText->SetProperty(kTextFont, v); });
                             (void)o.UIWidgetStyle::SetProperty(name, v);
                             return set;
                         },
                         [](const C& o, std::u16string& out) {
                             return o.WithParent(
                                 *o.mText, [&] { return o.mText->GetProperty(kTextFont, out); });
                         }},
        UIPropertyRow<C>{"DefaultTextColor",
                         [](C& o, std::string_view name, const std::u16string& v) {
                             const bool set = o.mText->SetProperty(kTextTextColor, v);
                             (void)o.UIWidgetStyle::SetProperty(name, v);
                             return set;
                         },
                         [](const C& o, std::u16string& out) {
                             return o.mText->GetProperty(kTextTextColor, out);
                         }},
    };
    return table;
}

void UIListStyle::Link() {
    UIWidgetStyle::Link();
    WithParent(*mText, [&] {
        mText->Link();
        return true;
    });
    WithParent(*mImage, [&] {
        mImage->Link();
        return true;
    });
}

const UIPropertyTable<UITreeViewStyle>& UITreeViewStyle::Properties() {
    using C = UITreeViewStyle;
    static const UIPropertyTable<C> table{
        UIProperty::Reference<&C::mCollapsed, UITypeId::ImageStyle>("ImageStyleCollapsed"),
        UIProperty::Reference<&C::mExpanded, UITypeId::ImageStyle>("ImageStyleExpanded"),
        UIProperty::Long<&C::mIndentation>("Indentation"),
    };
    return table;
}

void UITreeViewStyle::Link() {
    UIListStyle::Link();
    if (mCollapsed) {
        mCollapsed->Link();
    }
    if (mExpanded) {
        mExpanded->Link();
    }
}

UIImage& UITreeViewStyle::GetExpanderImage(bool expanded) {
    UIImage& image = GetImageWidget();
    image.SetStyle(static_cast<UIImageStyle*>(expanded ? mExpanded.Get() : mCollapsed.Get()));
    const int32_t side = std::min(GetCellHeight(), mIndentation);
    image.SetSize(UIPoint(side, side));
    image.SetLocation(UIPoint((mIndentation - side) / 2, (GetCellHeight() - side) / 2));
    return image;
}
