#include "ui/widgets/UIUnknown.h"

namespace {

constexpr std::string_view kUnknownType = "Type";

}  // namespace

const char* UIUnknown::GetTypeName() const {
    return mTypeName.empty() ? UIWidget::GetTypeName() : mTypeName.c_str();
}

void UIUnknown::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace(kUnknownType);
    UIWidget::GetPropertyNames(names);
}

bool UIUnknown::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kUnknownType)) {
        mTypeName = UIUtils::WideToNarrow(value);
        return true;
    }
    return UIWidget::SetProperty(name, value);
}

bool UIUnknown::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kUnknownType)) {
        out = UIUtils::NarrowToWide(mTypeName);
        return true;
    }
    return UIWidget::GetProperty(name, out);
}

void UIUnknown::Render(UICanvas& canvas) {
    RenderBackground(canvas);
}
