#include "ui/styles/UIListStyle.h"

#include <algorithm>

#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

namespace {

constexpr std::string_view kListCellPadding = "CellPadding";
constexpr std::string_view kListCellHeight = "CellHeight";
constexpr std::string_view kListGridColor = "GridColor";
constexpr std::string_view kListDefaultTextStyle = "DefaultTextStyle";
constexpr std::string_view kListDefaultTextColor = "DefaultTextColor";
constexpr std::string_view kListSelectionColorBackground = "SelectionColorBackground";
constexpr std::string_view kListSelectionColorRect = "SelectionColorRect";
constexpr std::string_view kTreeImageStyleCollapsed = "ImageStyleCollapsed";
constexpr std::string_view kTreeImageStyleExpanded = "ImageStyleExpanded";
constexpr std::string_view kTreeIndentation = "Indentation";

// The text widget's own names for the two defaults.
constexpr std::string_view kTextFont = "Font";
constexpr std::string_view kTextTextColor = "TextColor";

}  // namespace

UIListStyle::UIListStyle() : mText(MakeUIRef<UIText>()), mImage(MakeUIRef<UIImage>()) {}

UIListStyle::~UIListStyle() = default;

void UIListStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    for (std::string_view name :
         {kListCellPadding, kListCellHeight, kListGridColor, kListDefaultTextStyle,
          kListDefaultTextColor, kListSelectionColorBackground, kListSelectionColorRect}) {
        names.emplace(name);
    }
    UIWidgetStyle::GetPropertyNames(names);
}

bool UIListStyle::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kListCellPadding)) {
        return UIUtils::ParsePoint(value, mCellPadding);
    }
    if (UIUtils::EqualsNoCase(name, kListCellHeight)) {
        return UIUtils::ParseLong(value, mCellHeight);
    }
    if (UIUtils::EqualsNoCase(name, kListGridColor)) {
        return UIUtils::ParseColor(value, mGridColor);
    }
    if (UIUtils::EqualsNoCase(name, kListSelectionColorBackground)) {
        return UIUtils::ParseColor(value, mSelectionColorBackground);
    }
    if (UIUtils::EqualsNoCase(name, kListSelectionColorRect)) {
        return UIUtils::ParseColor(value, mSelectionColorRect);
    }
    if (UIUtils::EqualsNoCase(name, kListDefaultTextStyle)) {
        const bool set = WithParent(*mText, [&] { return mText->SetProperty(kTextFont, value); });
        (void)UIWidgetStyle::SetProperty(name, value);
        return set;
    }
    if (UIUtils::EqualsNoCase(name, kListDefaultTextColor)) {
        const bool set = mText->SetProperty(kTextTextColor, value);
        (void)UIWidgetStyle::SetProperty(name, value);
        return set;
    }
    return UIWidgetStyle::SetProperty(name, value);
}

bool UIListStyle::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kListCellPadding)) {
        return UIUtils::FormatPoint(mCellPadding, out);
    }
    if (UIUtils::EqualsNoCase(name, kListCellHeight)) {
        return UIUtils::FormatLong(mCellHeight, out);
    }
    if (UIUtils::EqualsNoCase(name, kListGridColor)) {
        return UIUtils::FormatColor(mGridColor, out);
    }
    if (UIUtils::EqualsNoCase(name, kListSelectionColorBackground)) {
        return UIUtils::FormatColor(mSelectionColorBackground, out);
    }
    if (UIUtils::EqualsNoCase(name, kListSelectionColorRect)) {
        return UIUtils::FormatColor(mSelectionColorRect, out);
    }
    if (UIUtils::EqualsNoCase(name, kListDefaultTextStyle)) {
        return WithParent(*mText, [&] { return mText->GetProperty(kTextFont, out); });
    }
    if (UIUtils::EqualsNoCase(name, kListDefaultTextColor)) {
        return mText->GetProperty(kTextTextColor, out);
    }
    return UIWidgetStyle::GetProperty(name, out);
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

void UITreeViewStyle::GetPropertyNames(UIPropertyNameSet& names) const {
    for (std::string_view name :
         {kTreeImageStyleCollapsed, kTreeImageStyleExpanded, kTreeIndentation}) {
        names.emplace(name);
    }
    UIListStyle::GetPropertyNames(names);
}

bool UITreeViewStyle::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kTreeImageStyleCollapsed)) {
        return UIStyleReference::Set(*this, name, value, UITypeId::ImageStyle, mCollapsed);
    }
    if (UIUtils::EqualsNoCase(name, kTreeImageStyleExpanded)) {
        return UIStyleReference::Set(*this, name, value, UITypeId::ImageStyle, mExpanded);
    }
    if (UIUtils::EqualsNoCase(name, kTreeIndentation)) {
        return UIUtils::ParseLong(value, mIndentation);
    }
    return UIListStyle::SetProperty(name, value);
}

bool UITreeViewStyle::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kTreeImageStyleCollapsed) &&
        UIStyleReference::Get(*this, mCollapsed.Get(), out)) {
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kTreeImageStyleExpanded) &&
        UIStyleReference::Get(*this, mExpanded.Get(), out)) {
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kTreeIndentation)) {
        return UIUtils::FormatLong(mIndentation, out);
    }
    return UIListStyle::GetProperty(name, out);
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
