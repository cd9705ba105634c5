#include "ui/widgets/UICaptionedWidget.h"

#include "core/FileLocal.h"
#include "ui/UIManager.h"
#include "ui/widgets/UIReferenceProperty.h"

namespace {
namespace FILE_LOCAL {

constexpr std::string_view kCaptionMouseOverSound = "MouseOverSound";

}  // namespace FILE_LOCAL
}  // namespace

void UICaptionedWidget::ResetLocalizedStrings() {
    mLocalText = UIManager::GetInstance()->CreateLocalizedString(mText);
}

void UICaptionedWidget::SetText(const std::u16string& text) {
    mText = text;
    mLocalText = UIManager::GetInstance()->CreateLocalizedString(text);
}

std::optional<bool> UICaptionedWidget::SetCaptionProperty(std::string_view name,
                                                          const std::u16string& value,
                                                          int32_t styleType) {
    if (UIUtils::EqualsNoCase(name, kStyleProperty)) {
        // A path that names no style yet is kept as text for Link.
        return ApplyReference(*this, name, value, styleType,
                              [this](UIBaseObject* found) { mStyle.Reset(found); }) ||
               UIWidget::SetProperty(name, value);
    }
    if (UIUtils::EqualsNoCase(name, kTextProperty)) {
        SetText(value);
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kLocalTextProperty)) {
        SetLocalText(value);
        return true;
    }
    return std::nullopt;
}

std::optional<bool> UICaptionedWidget::GetCaptionProperty(std::string_view name,
                                                          std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kStyleProperty) && mStyle) {
        GetPathToWide(mStyle.Get(), out);
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kTextProperty)) {
        out = mText;
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kLocalTextProperty)) {
        out = mLocalText;
        return true;
    }
    return std::nullopt;
}

void UICaptionedWidget::PlayNamedSound(std::string_view name) {
    std::u16string value;
    if (!UIBaseObject::GetProperty(name, value) && mStyle) {
        (void)mStyle->UIBaseObject::GetProperty(name, value);
    }
    if (!value.empty()) {
        UIManager::GetInstance()->PlaySound(UIUtils::WideToNarrow(value));
    }
}

void UICaptionedWidget::PlayMouseOverSound() {
    PlayNamedSound(FILE_LOCAL::kCaptionMouseOverSound);
}
