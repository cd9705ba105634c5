#include "ui/styles/UIFontCharacter.h"

#include "ui/UICanvas.h"
#include "ui/UIManager.h"

namespace {

constexpr std::string_view kCharCode = "Code";
constexpr std::string_view kCharAdvance = "Advance";
constexpr std::string_view kCharSourceRect = "SourceRect";
constexpr std::string_view kCharSourceFile = "SourceFile";

}  // namespace

void UIFontCharacter::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace(kCharCode);
    names.emplace(kCharAdvance);
    names.emplace(kCharSourceRect);
    names.emplace(kCharSourceFile);
    UIBaseObject::GetPropertyNames(names);
}

bool UIFontCharacter::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kCharCode)) {
        int32_t code = 0;
        if (!UIUtils::ParseLong(value, code)) {
            return false;
        }
        mCode = static_cast<uint16_t>(code);
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kCharAdvance)) {
        return UIUtils::ParseLong(value, mAdvance);
    }
    if (UIUtils::EqualsNoCase(name, kCharSourceRect)) {
        UIRect rect;
        if (!UIUtils::ParseRect(value, rect)) {
            return false;
        }
        mSourceRect = UIRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kCharSourceFile)) {
        UICanvas* canvas = UIManager::GetInstance()->GetCanvas(value);
        if (canvas == nullptr) {
            return false;
        }
        SetSource(canvas);
        return true;
    }
    return UIBaseObject::SetProperty(name, value);
}

bool UIFontCharacter::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kCharCode)) {
        return UIUtils::FormatLong(mCode, out);
    }
    if (UIUtils::EqualsNoCase(name, kCharAdvance)) {
        return UIUtils::FormatLong(mAdvance, out);
    }
    if (UIUtils::EqualsNoCase(name, kCharSourceRect)) {
        return UIUtils::FormatRect(
            UIRect(mSourceRect.left, mSourceRect.top, mSourceRect.left + mSourceRect.right,
                   mSourceRect.top + mSourceRect.bottom),
            out);
    }
    if (UIUtils::EqualsNoCase(name, kCharSourceFile) && mSource) {
        GetPathToWide(mSource.Get(), out);
        return true;
    }
    return UIBaseObject::GetProperty(name, out);
}

UICanvas* UIFontCharacter::GetSource() const {
    return static_cast<UICanvas*>(mSource.Get());
}

void UIFontCharacter::SetSource(UICanvas* source) {
    mSource.Reset(source);
}
