#include "ui/widgets/UICaptionedWidget.h"

#include "core/FileLocal.h"
#include "ui/UIManager.h"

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
